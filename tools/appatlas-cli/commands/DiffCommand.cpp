#include "commands/Command.h"
#include "commands/OutputFile.h"
#include "library/LibraryFileBuilder.h"
#include "output/Console.h"
#include "system/FileBytes.h"
#include "vcdiff/DeltaDecoder.h"
#include "vcdiff/DeltaEncoder.h"

namespace appatlas {

namespace {

// Update files are never loaded as libraries, so any key and level do.
const uint8_t kUpdateKey = 0x5A;
const uint32_t kUpdateCompatLevel = 0;

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    std::wstring oldPath, newPath, output;
    if (!ChooseInputFile(syntax, args.Operands[0], oldPath) || !ChooseInputFile(syntax, args.Operands[1], newPath) ||
        !ChooseOutputFile(syntax, args.Operands[2], output))
        return kExitUsage;
    if (IsStandardStream(oldPath) && IsStandardStream(newPath))
        return ReportUsageError(syntax, UsageProblem::Conflict, L"- as OLD.dat and - as NEW.dat");

    std::string oldBytes, newBytes;
    std::wstring error;
    if (!ReadFileBytes(oldPath, oldBytes, error)) return ReportUnusable(FileName(oldPath, false) + L": " + error);
    if (!ReadFileBytes(newPath, newBytes, error)) return ReportUnusable(FileName(newPath, false) + L": " + error);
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
     L"OLD.dat NEW.dat OUT.upd",
     3,
     3,
     {{L"checksum", 0, nullptr, L"carry the new file's checksum: the update is refused on any other file"},
      {L"force", 0, nullptr, L"write an update the module's decoder would refuse for its size"},
      kJsonOption},
     L"Write an update file that turns OLD.dat into NEW.dat (a VCDIFF delta in the data file container).\n"
     L"- as one input reads standard input; - as OUT.upd writes standard output (not a console). An\n"
     L"update whose new file exceeds the module's decoder limit is refused unless --force.",
     nullptr},
    Run};

}  // namespace appatlas
