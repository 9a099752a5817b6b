/*
 * Loads appatlas.dll from this executable's directory; path_ is built first.
 */
#include "ProductModule.h"

#include "environment/PathUtils.h"

namespace appatlas {

ProductModule::ProductModule() : path_(GetHostExeDirectory() + L"\\appatlas.dll"), module_(path_.c_str()) {}

}  // namespace appatlas
