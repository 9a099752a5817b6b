#pragma once
#include "system/ProductModule.h"

namespace appatlas {

// A query object of the product module beside this tool, destroyed through
// the module's own export.
class QueryObject {
public:
    QueryObject();
    ~QueryObject();
    QueryObject(const QueryObject&) = delete;
    QueryObject& operator=(const QueryObject&) = delete;

    // Why there is no object ("PATH: no such file", ...), empty when there is.
    const std::wstring& Problem() const { return problem_; }
    const ProductModule& Module() const { return module_; }
    IProcessLibQuery* operator->() const { return query_; }

private:
    ProductModule module_;
    PFN_APPATLAS_DESTROY_QUERY destroy_ = nullptr;
    IProcessLibQuery* query_ = nullptr;
    std::wstring problem_;
};

}  // namespace appatlas
