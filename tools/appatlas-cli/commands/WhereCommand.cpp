/*
 * Implements the where command. It loads the product DLL and asks its AppAtlasDiagnosticText
 * export for five texts: the registry key, two branding names, the data directory and the data
 * file path. It prints them with whether the directory and the file exist, as text or JSON. Any
 * text the DLL cannot give makes the command report the DLL as unusable. A missing directory or
 * file still exits with kExitOk.
 */
#include "commands/Command.h"
#include "output/Console.h"
#include "output/JsonWriter.h"
#include "system/ProductModule.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace appatlas {

namespace {

// Two-call protocol: the first call, with no buffer, must answer TOO_SMALL and set size; the
// second must answer COPIED. Any other status on either call yields false and leaves text
// unchanged.
bool Text(PFN_APPATLAS_DIAGNOSTIC_TEXT query, int item, std::wstring& text)
{
    unsigned int size = 0;
    if (query(item, nullptr, &size) != APPATLAS_DIAG_TOO_SMALL) return false;
    std::vector<wchar_t> buffer(size);
    if (query(item, buffer.data(), &size) != APPATLAS_DIAG_COPIED) return false;
    text.assign(buffer.data());
    return true;
}

bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

const wchar_t* YesNo(bool value)
{
    return value ? L"yes" : L"no";
}

int Run(const CommandSyntax&, const ParsedArguments& args)
{
    const ProductModule module;
    if (!module.Loaded()) return ReportUnusable(module.DescribeProblem());
    const auto query = module.Export<PFN_APPATLAS_DIAGNOSTIC_TEXT>("AppAtlasDiagnosticText");
    if (query == nullptr) return ReportUnusable(module.Path() + L": does not export AppAtlasDiagnosticText");

    // The order is fixed: index 3 is DataDirectory and index 4 is DataFile, which the existence
    // checks and the extra line after index 3 rely on.
    const struct {
        int item;
        const char* name;
    } items[] = {
        {APPATLAS_DIAG_REGISTRY_KEY, "RegistryKey"},     {APPATLAS_DIAG_PRODUCT_NAME, "ProductName"},
        {APPATLAS_DIAG_THIRD_NAME, "ThirdBrandingName"}, {APPATLAS_DIAG_DATA_DIRECTORY, "DataDirectory"},
        {APPATLAS_DIAG_DATA_FILE_PATH, "DataFile"},
    };
    std::wstring texts[5];
    for (int i = 0; i < 5; ++i) {
        if (!Text(query, items[i].item, texts[i]))
            return ReportUnusable(module.Path() + L" gave no " +
                                  std::wstring(items[i].name, items[i].name + strlen(items[i].name)));
    }
    // Printed as a full path under HKEY_LOCAL_MACHINE, with one backslash joining the two.
    texts[0] = L"HKEY_LOCAL_MACHINE\\" + texts[0];
    // An empty directory (the module's own name unreadable) exists nowhere.
    const bool directoryExists = !texts[3].empty() && IsDirectory(texts[3]);
    const bool fileExists = IsFile(texts[4]);

    if (args.Has(L"json")) {
        JsonWriter out;
        out.BeginObject();
        for (int i = 0; i < 5; ++i) {
            out.Member(items[i].name, texts[i]);
            // DataDirectoryExists goes right after DataDirectory in both outputs, so each fact
            // sits beside the text it checks.
            if (i == 3) out.Member("DataDirectoryExists", directoryExists);
        }
        PrintJson(out.Member("DataFileExists", fileExists).EndObject());
        return kExitOk;
    }
    for (int i = 0; i < 5; ++i) {
        Out(std::wstring(items[i].name, items[i].name + strlen(items[i].name)) + L": " + texts[i] + L"\n");
        if (i == 3) Out(std::wstring(L"DataDirectoryExists: ") + YesNo(directoryExists) + L"\n");
    }
    Out(std::wstring(L"DataFileExists: ") + YesNo(fileExists) + L"\n");
    return kExitOk;
}

}  // namespace

const Command kWhereCommand = {
    {L"where",
     L"",
     0,
     0,
     {kJsonOption},
     L"Print where appatlas.dll beside this tool looks for its data file. With it, the branding and\n"
     L"whether the directory and the file exist. The registry value DataPath under the branding key names the\n"
     L"data directory; without it, the directory Data beside the DLL. Creates and changes nothing.",
     nullptr},
    Run};

}  // namespace appatlas
