#include "ProductModule.h"

#include "environment/PathUtils.h"

ProductModule::ProductModule() : path_(GetHostExeDirectory() + L"\\appatlas.dll")
{
    handle_ = LoadLibraryW(path_.c_str());
}

ProductModule::~ProductModule()
{
    if (handle_ != nullptr) FreeLibrary(handle_);
}
