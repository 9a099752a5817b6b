#pragma once
#include "ProductModule.h"

namespace appatlas {

// A query object of the product module beside this tool, destroyed through
// the module's own export.
class QueryObject {
public:
    QueryObject();
    ~QueryObject();
    QueryObject(const QueryObject&) = delete;
    QueryObject& operator=(const QueryObject&) = delete;

    // Loads library (or the installed one when empty); false, with the
    // reason told on stderr, when there is no object or no library.
    bool Open(const std::wstring& library) const;
    IProcessLibQuery* operator->() const { return query_; }

private:
    ProductModule module_;
    PFN_APPATLAS_DESTROY_QUERY destroy_ = nullptr;
    IProcessLibQuery* query_ = nullptr;
    std::wstring error_;  // why there is no object (empty when there is one)
};

}  // namespace appatlas
