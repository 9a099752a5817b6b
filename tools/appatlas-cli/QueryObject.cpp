/*
 * Wraps one query object made by the product module. The constructor looks up the module's create
 * and destroy exports and makes the object, keeping in error_ the reason for the first step that
 * fails. Open either reports that reason on stderr or initialises the library, with an empty name
 * meaning the installed one. The destructor hands the object back through the module's own destroy
 * export.
 */
#include "QueryObject.h"

#include "Console.h"

namespace appatlas {

QueryObject::QueryObject()
{
    const auto create = module_.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    destroy_ = module_.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
    if (!module_.Loaded()) {
        error_ = L"cannot load " + module_.Path();
    } else if (create == nullptr || destroy_ == nullptr) {
        error_ = module_.Path() + L" does not export a and b";
    } else {
        query_ = create(APPATLAS_QUERY_VERSION);
        if (query_ == nullptr) error_ = L"appatlas.dll gave no query object";
    }
}

QueryObject::~QueryObject()
{
    if (query_ != nullptr) destroy_(query_);
}

bool QueryObject::Open(const std::wstring& library) const
{
    if (!error_.empty()) {
        Err(L"appatlas-cli: " + error_ + L"\n");
        return false;
    }
    if (query_->Init(library.empty() ? nullptr : library.c_str()) != APPATLAS_LOADED) {
        Err(L"appatlas-cli: " + (library.empty() ? std::wstring(L"the installed library") : library) +
            L": library does not load\n");
        return false;
    }
    return true;
}

}  // namespace appatlas
