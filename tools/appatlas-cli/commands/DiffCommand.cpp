#include "commands/ChangesReport.h"
#include "commands/Command.h"
#include "commands/OutputFile.h"
#include "diagnosis/LibraryFileCheck.h"
#include "library/LibraryFileBuilder.h"
#include "output/Console.h"
#include "system/FileBytes.h"
#include "system/SpooledInput.h"
#include "vcdiff/DeltaDecoder.h"
#include "vcdiff/DeltaEncoder.h"

namespace appatlas {

namespace {

// Update files are never loaded as libraries, so any key and level do.
const uint8_t kUpdateKey = 0x5A;
const uint32_t kUpdateCompatLevel = 0;
// The module's ApplyUpdate refuses an update whose file name does not
// begin with this, letter for letter.
const wchar_t kUpdateNamePrefix[] = L"appatlas";

// The file name of a path, after its last backslash or slash.
std::wstring LastName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The bytes of an input of diff. False after the reason on stderr.
bool ReadInput(const SpooledInput& input, std::string& bytes)
{
    std::wstring error;
    if (input.Path().empty()) error = input.Error();
    else if (ReadFileBytes(input.Path(), bytes, error)) return true;
    ReportUnusable(input.Name() + L": " + error);
    return false;
}

// Whether the module loads an input as its data file; false after the
// reason on stderr.
bool LoadsAsDataFile(const SpooledInput& input)
{
    const LibraryFileCheck check = CheckLibraryFile(input.Path(), CheckDepth::Load);
    if (check.Verdict == LibraryVerdict::Usable) return true;
    ReportUnusable(input.Name() + L": " + DescribeLibraryVerdict(check) +
                   L": an update is made between two data files the module loads (--force makes it anyway)");
    return false;
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    // --summary shows what the update would change, as changes does, and
    // writes nothing: a review before the update is made.
    if (args.Has(L"summary")) {
        if (args.Operands.size() > 2)
            return ReportUsageError(syntax, UsageProblem::TooManyOperands, args.Operands[2],
                                    L"--summary takes OLD and NEW only");
        if (args.Has(L"checksum") || args.Has(L"force"))
            return ReportUsageError(syntax, UsageProblem::Conflict,
                                    args.Has(L"checksum") ? L"--summary and --checksum" : L"--summary and --force");
        return ReportChanges(syntax, args, args.Operands[0], args.Operands[1]);
    }
    if (args.Has(L"csv")) return ReportUsageError(syntax, UsageProblem::NeedsOther, L"--csv", L"--summary");
    if (args.Operands.size() < 3)
        return ReportUsageError(syntax, UsageProblem::TooFewOperands, std::wstring(),
                                std::wstring(L"expected ") + syntax.OperandUsage);
    std::wstring oldPath, newPath, output;
    if (!ChooseInputFile(syntax, args.Operands[0], oldPath) || !ChooseInputFile(syntax, args.Operands[1], newPath) ||
        !ChooseOutputFile(syntax, args.Operands[2], output))
        return kExitUsage;
    if (IsStandardStream(oldPath) && IsStandardStream(newPath))
        return ReportUsageError(syntax, UsageProblem::Conflict, L"- as OLD.dat and - as NEW.dat");

    if (!IsStandardStream(output) && LastName(output).compare(0, 8, kUpdateNamePrefix) != 0)
        return ReportUsageError(syntax, UsageProblem::BadValue, args.Operands[2],
                                L"the module applies only an update whose file name begins with \"appatlas\", "
                                L"in lower case");

    const SpooledInput oldInput(oldPath), newInput(newPath);
    std::string oldBytes, newBytes;
    if (!ReadInput(oldInput, oldBytes) || !ReadInput(newInput, newBytes)) return kExitUnusable;
    // The module's decoder refuses a target beyond its limit, so such an
    // update would never apply.
    const size_t limit = vcdiff::DecoderLimits().maxTargetFileSize;
    if (newBytes.size() > limit) {
        const std::wstring text = FileName(newPath, false) + L": " + std::to_wstring(newBytes.size()) +
            L" bytes, more than the " + std::to_wstring(limit) +
            L" bytes the module's decoder writes: the update would be refused";
        if (!args.Has(L"force")) return ReportUnusable(text + L" (--force writes it anyway)");
        Err(L"appatlas-cli: warning: " + text + L"\n");
    }
    if (!args.Has(L"force") && (!LoadsAsDataFile(oldInput) || !LoadsAsDataFile(newInput))) return kExitUnusable;
    vcdiff::EncodeOptions options;
    options.checksum = args.Has(L"checksum");
    // The delta covers the stored files byte for byte, header and scrambled
    // body, because the module applies it to appatlas.dat as stored.
    const std::string delta =
        vcdiff::EncodeDelta(oldBytes.data(), oldBytes.size(), newBytes.data(), newBytes.size(), options);
    return WriteOutputFile(args, output, BuildLibraryFile(delta, kUpdateKey, kUpdateCompatLevel));
}

}  // namespace

const Command kDiffCommand = {
    {L"diff",
     L"OLD.dat NEW.dat OUT.upd | --summary OLD NEW",
     2,
     3,
     {{L"checksum", 0, nullptr, L"carry the new file's checksum: the update is refused on any other file"},
      {L"force", 0, nullptr, L"write an update from files the module does not load, or too large for its decoder"},
      {L"summary", 0, nullptr, L"write nothing; show what the update would change for hosts, as changes does"},
      kJsonOption,
      kCsvOption},
     L"Write an update file that turns OLD.dat into NEW.dat (a VCDIFF delta in the data file container).\n"
     L"- as one input reads standard input; - as OUT.upd writes standard output (not a console). Both\n"
     L"inputs must be data files the module loads, and OUT.upd's file name must begin with \"appatlas\",\n"
     L"as the module's ApplyUpdate requires. An update whose new file exceeds the module's decoder limit\n"
     L"is refused unless --force. With --summary, OLD and NEW (data files or documents) are compared\n"
     L"instead and the programs and table entries the update would add, remove and change are shown;\n"
     L"--csv goes only with --summary.",
     nullptr},
    Run};

}  // namespace appatlas
