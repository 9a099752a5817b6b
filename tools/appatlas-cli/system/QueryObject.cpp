/*
 * Creates the product module's query object through its export "a" and destroys it through "b".
 * When the module, an export or the object is missing, it keeps a problem text instead.
 */
#include "system/QueryObject.h"

namespace appatlas {

QueryObject::QueryObject()
{
    const auto create = module_.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    destroy_ = module_.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
    if (!module_.Loaded()) {
        problem_ = module_.DescribeProblem();
    } else if (create == nullptr || destroy_ == nullptr) {
        problem_ = module_.Path() + L": does not export a and b";
    } else {
        query_ = create(APPATLAS_QUERY_VERSION);
        if (query_ == nullptr) problem_ = module_.Path() + L": gave no query object";
    }
}

QueryObject::~QueryObject()
{
    if (query_ != nullptr) destroy_(query_);
}

}  // namespace appatlas
