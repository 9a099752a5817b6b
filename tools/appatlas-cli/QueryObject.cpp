#include "QueryObject.h"

#include "Console.h"

QueryObject::QueryObject(const ProductModule& module)
{
    const auto create = module.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    destroy_ = module.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
    if (!module.Loaded()) {
        error_ = L"cannot load " + module.Path();
    } else if (create == nullptr || destroy_ == nullptr) {
        error_ = module.Path() + L" does not export a and b";
    } else {
        query_ = create(APPATLAS_QUERY_VERSION);
        if (query_ == nullptr) error_ = L"appatlas.dll gave no query object";
    }
}

QueryObject::~QueryObject()
{
    if (query_ != nullptr) destroy_(query_);
}

bool OpenQuery(const QueryObject& query, const std::wstring& library)
{
    if (!query.Error().empty()) {
        Err(L"appatlas-cli: " + query.Error() + L"\n");
        return false;
    }
    if (query->Init(library.empty() ? nullptr : library.c_str()) == 0) {
        Err(L"appatlas-cli: " + (library.empty() ? std::wstring(L"the installed library") : library) +
            L": library does not load\n");
        return false;
    }
    return true;
}
