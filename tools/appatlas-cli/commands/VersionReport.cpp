/*
 * Reports the tool's version and architecture, then the product DLL beside it, as text or as one
 * JSON object. Returns kExitOk only when that DLL loads. The DLL's architecture comes from its
 * file's machine field, and its version comes from its version resource. Both are read even when
 * loading fails, unless the module is missing.
 */
#include "commands/VersionReport.h"

#include "commands/ExitCode.h"
#include "output/Console.h"
#include "output/JsonWriter.h"
#include "system/FileVersion.h"
#include "system/ProductModule.h"

#include "AppAtlasVersion.h"

namespace appatlas {

int PrintVersion(bool json)
{
    // Widens the narrow version literal byte by byte; sizeof minus one leaves out its terminating
    // zero.
    const std::wstring version(APPATLAS_VERSION_TEXT, APPATLAS_VERSION_TEXT + sizeof APPATLAS_VERSION_TEXT - 1);
    const std::wstring tool = DescribeImageMachine(ThisToolMachine());
    const ProductModule module;
    // The file's own machine field, so that a DLL that does not load still
    // says what it is built for.
    const ImageMachine machine = ReadImageMachine(module.Path());
    const std::wstring dllVersion = module.Problem() == ModuleProblem::Missing ? L"" : ReadFileVersion(module.Path());

    if (json) {
        JsonWriter out;
        out.BeginObject()
            .Member("Version", version)
            .Member("Architecture", tool)
            .Key("Dll")
            .BeginObject()
            .Member("Path", module.Path())
            .Member("Loads", module.Loaded());
        // JSON names an architecture only for X86 or X64, while the text line below describes
        // whatever machine was read.
        if (machine == ImageMachine::X86 || machine == ImageMachine::X64)
            out.Member("Architecture", DescribeImageMachine(machine));
        if (!dllVersion.empty()) out.Member("Version", dllVersion);
        if (!module.Loaded()) out.Member("Problem", module.DescribeProblem());
        PrintJson(out.EndObject().EndObject());
    } else {
        Out(L"appatlas-cli " + version + L" (" + tool + L")\n");
        if (module.Loaded())
            Out(L"appatlas.dll " + dllVersion + L" (" + DescribeImageMachine(machine) + L"): " + module.Path() + L"\n");
        else
            Out(L"appatlas.dll cannot be loaded: " + module.DescribeProblem() + L"\n");
    }
    return module.Loaded() ? kExitOk : kExitUnusable;
}

}  // namespace appatlas
