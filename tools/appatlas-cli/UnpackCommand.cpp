/*
 * Implements the unpack command. It checks the header of the IN data file, reads the file's
 * payload into library content, and writes that text to OUT byte for byte. The header is checked
 * first so that a bad file is reported by its verdict. A payload that still cannot be read is
 * reported together with the header's ScrambleMethod.
 */
#include "Commands.h"
#include "Console.h"
#include "FileBytes.h"

#include "library/LibraryFile.h"

namespace appatlas {

int RunUnpack(const Arguments& args)
{
    if (args.size() != 2) return UsageError(L"unpack needs IN.dat and OUT.xml");
    const std::wstring& input = args[0];
    const std::wstring& output = args[1];

    LibraryFileHeader header;
    const HeaderVerdict verdict = InspectLibraryFileHeader(input, header);
    if (verdict != HeaderVerdict::Valid) {
        Err(L"appatlas-cli: " + input + L": " + DescribeHeaderVerdict(verdict) + L"\n");
        return kExitFailure;
    }
    VqDatLibContent content;
    if (ReadLibraryFile(input, content) != kLibraryFileAccepted) {
        Err(L"appatlas-cli: " + input + L": payload cannot be read (ScrambleMethod " +
            std::to_wstring(header.ScrambleMethod) + L")\n");
        return kExitFailure;
    }
    std::wstring error;
    // Exactly TextLength bytes are written, with no conversion of the text.
    if (!WriteFileBytes(output, std::string(content.Text.get(), content.TextLength), error)) {
        Err(L"appatlas-cli: " + output + L": " + error + L"\n");
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace appatlas
