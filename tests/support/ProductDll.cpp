/*
 * Loads the product DLL and resolves its three entry points, and copies the DLL into a test
 * directory so that a load from there uses that directory.
 */
#include "ProductDll.h"

#include "FileFixtures.h"

#include <stdexcept>

namespace appatlas {

ProductDll::ProductDll(const std::wstring& path) : module_(path.c_str())
{
    // The query factory and its destroyer are looked up by the export names "a" and "b".
    create = module_.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    destroy = module_.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
    createUpdate = module_.Export<PFN_APPATLAS_CREATE_UPDATE_HELPER>("CreateUpdateHelper");
}

std::wstring ProductDll::CopyInto(const std::wstring& directory)
{
    const std::wstring copy = directory + L"\\appatlas.dll";
    // FALSE lets an existing copy be overwritten; a failed copy throws instead of returning a
    // path.
    if (!CopyFileW((TestBinaryDirectory() + L"\\appatlas.dll").c_str(), copy.c_str(), FALSE))
        throw std::runtime_error("cannot copy appatlas.dll");
    return copy;
}

}  // namespace appatlas
