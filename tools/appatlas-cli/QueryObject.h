#pragma once
#include "ProductModule.h"

// A query object of the product module, destroyed through the module's own
// export.
class QueryObject {
public:
    explicit QueryObject(const ProductModule& module);
    ~QueryObject();
    QueryObject(const QueryObject&) = delete;
    QueryObject& operator=(const QueryObject&) = delete;

    // Why there is no object (empty when there is one).
    const std::wstring& Error() const { return error_; }
    IProcessLibQuery* operator->() const { return query_; }

private:
    PFN_APPATLAS_DESTROY_QUERY destroy_ = nullptr;
    IProcessLibQuery* query_ = nullptr;
    std::wstring error_;
};

// Loads library (or the installed one when empty) into the object; false,
// with the reason told on stderr, when there is no object or no library.
bool OpenQuery(const QueryObject& query, const std::wstring& library);
