/*
 * Loads appatlas.dll from the host executable's folder and, if that fails, works out why. The
 * cause is one of: the file is missing, it is not a PE image, it is built for another architecture
 * than this tool, or the load simply failed, in which case the system error is kept. The
 * constructor decides the cause once, and DescribeProblem formats it.
 */
#include "system/ProductModule.h"

#include "environment/PathUtils.h"
#include "system/FileBytes.h"
#include "system/SystemErrorText.h"

#include <windows.h>

namespace appatlas {

std::wstring ProductModulePath()
{
    return GetHostExeDirectory() + L"\\appatlas.dll";
}

// path_ is declared before module_, so it is already set when module_ loads from it.
ProductModule::ProductModule() : path_(ProductModulePath()), module_(path_.c_str())
{
    if (module_.Loaded()) return;
    // Taken first, before the attribute and header reads below can overwrite the thread's last
    // error.
    loadError_ = GetLastError();
    if (GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES) {
        problem_ = ModuleProblem::Missing;
        return;
    }
    machine_ = ReadImageMachine(path_);
    if (machine_ == ImageMachine::NotAnImage)
        problem_ = ModuleProblem::NotAnImage;
    else if (machine_ != ImageMachine::Unreadable && machine_ != ThisToolMachine())
        problem_ = ModuleProblem::WrongArchitecture;
    else
        problem_ = ModuleProblem::LoadFailed;
}

std::wstring ProductModule::DescribeProblem() const
{
    switch (problem_) {
    case ModuleProblem::None: return path_ + L": loaded";
    case ModuleProblem::Missing: return path_ + L": no such file";
    case ModuleProblem::WrongArchitecture:
        return path_ + L": built for " + DescribeImageMachine(machine_) + L" while this tool is " +
            DescribeImageMachine(ThisToolMachine());
    case ModuleProblem::NotAnImage: return path_ + L": not a Windows DLL";
    case ModuleProblem::LoadFailed: return path_ + L": cannot be loaded: " + SystemErrorText(loadError_);
    }
    return path_;
}

}  // namespace appatlas
