#include "authoring/ExecutableFacts.h"

#include "environment/PathUtils.h"
#include "identify/DirectoryKeys.h"
#include "identify/FileCompanyName.h"
#include "identify/FileSignerName.h"
#include "platform/AsciiFold.h"

namespace appatlas {

ExecutableFacts ReadExecutableFacts(const std::wstring& path)
{
    ExecutableFacts facts;
    facts.Path = path;
    for (const wchar_t c : FileNameViewOfPath(path)) facts.Name += FoldAscii(c);
    // The two-level key tells a folder apart from every other folder of the
    // same last name, which the one-level key does not.
    facts.Directory = DirectoryKeys(path).TwoLevel();
    facts.CompanyName = GetFileCompanyName(path.c_str());
    facts.SignerName = GetFileSignerName(path.c_str());
    facts.FileDescription = GetFileVersionString(path.c_str(), L"FileDescription");
    facts.ProductName = GetFileVersionString(path.c_str(), L"ProductName");
    return facts;
}

}  // namespace appatlas
