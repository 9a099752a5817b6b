#include "identify/WinModule.h"

namespace WinMod {

void CWinModule::Unload()
{
    Module.Reset();
}

} // namespace WinMod
