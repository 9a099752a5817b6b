/*
 * Decides which library file a command reads and explains why one does not load. --library gives
 * an absolute path. Otherwise the installed library is chosen: its path is asked of the loaded
 * module's diagnostic export, or found beside the tool. LoadChosenLibrary has the module load it,
 * passing no path for the installed one, and on failure CheckLibraryFile describes the cause.
 */
#include "commands/LibraryChoice.h"

#include "diagnosis/LibraryFileCheck.h"
#include "environment/BrandingInfo.h"
#include "environment/DataFilePath.h"
#include "system/AbsolutePath.h"
#include "system/ProductModule.h"
#include "system/QueryObject.h"

#include <windows.h>

#include <vector>

namespace appatlas {

namespace {

// The data file the module says it loads, or empty.
std::wstring ModuleDataFilePath(const ProductModule& module)
{
    // The export is called twice. The first call, with no buffer, must return TOO_SMALL and fill
    // size. The second call copies the text. A missing export or any other result gives empty.
    const auto text = module.Export<PFN_APPATLAS_DIAGNOSTIC_TEXT>("AppAtlasDiagnosticText");
    unsigned int size = 0;
    if (text == nullptr || text(APPATLAS_DIAG_DATA_FILE_PATH, nullptr, &size) != APPATLAS_DIAG_TOO_SMALL) return {};
    std::vector<wchar_t> buffer(size);
    if (text(APPATLAS_DIAG_DATA_FILE_PATH, buffer.data(), &size) != APPATLAS_DIAG_COPIED) return {};
    // The string is taken up to the first NUL in the buffer.
    return buffer.data();
}

}  // namespace

bool ChooseLibrary(const CommandSyntax& syntax, const ParsedArguments& args, const ProductModule* module,
                   LibraryChoice& choice)
{
    if (args.Has(L"library")) {
        choice.Path = AbsolutePath(args.Value(L"library"));
        // "-" is refused because a library must be a file.
        if (choice.Path.empty() || choice.Path == L"-") {
            ReportUsageError(syntax, UsageProblem::BadValue, args.Value(L"library"), L"--library needs a file name");
            return false;
        }
        return true;
    }
    // Installed is set even when the path comes from the fallback below; the path is then used
    // only for messages.
    choice.Installed = true;
    if (module != nullptr && module->Loaded()) choice.Path = ModuleDataFilePath(*module);
    // The module beside the tool finds its Data directory beside itself, as
    // the tool's own module handle does.
    if (choice.Path.empty()) choice.Path = LocateDataFile(GetBrandingInfo(), GetModuleHandleW(nullptr)).FilePath;
    return true;
}

std::wstring DescribeLibraryFailure(const std::wstring& path)
{
    const LibraryFileCheck check = CheckLibraryFile(path, CheckDepth::Load);
    // This tool's reader accepts the file, so the failure lies in the DLL's load.
    if (check.Verdict == LibraryVerdict::Usable)
        return path + L": appatlas.dll does not load it, although this tool reads it (a module of another version?)";
    return path + L": " + DescribeLibraryVerdict(check);
}

int LoadChosenLibrary(const QueryObject& query, const LibraryChoice& library)
{
    if (!query.Problem().empty()) return ReportUnusable(query.Problem());
    // For the installed library the module gets no path and loads its own data file; library.Path
    // is used only in the message.
    if (query->Init(library.Installed ? nullptr : library.Path.c_str()) != APPATLAS_LOADED)
        return ReportUnusable(DescribeLibraryFailure(library.Path));
    return kExitOk;
}

}  // namespace appatlas
