/*
 * Supplies a tiny library that knows one executable, and a helper that runs Init and one query on
 * a freshly created query object of the copied DLL.
 */
#include "LoadingHost.h"

namespace appatlas {

// Ends in Vendor\App\app.exe, the Paths text and group name of item 1 in SmallLibraryDocument.
const wchar_t kKnownExe[] = L"C:\\nowhere\\Vendor\\App\\app.exe";

std::string SmallLibraryDocument(const std::string& filler)
{
    return "<?xml version='1.0' encoding='utf-8'?><ProcessLib><Paths><p id='1' value='Vendor\\App'>" + filler +
        "</p></Paths><CompanyNames><c id='1' Value='Vendor'/></CompanyNames>"
        "<SignNames><s id='1' Value='Vendor Inc'/></SignNames><Processes><g Name='app.exe'>"
        "<i id='1' DisplayName='App' PathIndex='1' CompanyNameIndex='1' SignNameIndex='1'/></g>"
        "<g Name='other.exe'><i id='2' DisplayName='Other' PathIndex='1'/></g></Processes></ProcessLib>";
}

int LoadingHost::LoadAndQuery(const std::wstring& path, int* known)
{
    // create and destroy must be resolved; the object is destroyed before returning, after *known
    // receives QueryProcessInfo's result for kKnownExe.
    IProcessLibQuery* query = create(APPATLAS_QUERY_VERSION);
    const int loaded = query->Init(path.c_str());
    *known = query->QueryProcessInfo(kKnownExe, nullptr);
    destroy(query);
    return loaded;
}

}  // namespace appatlas
