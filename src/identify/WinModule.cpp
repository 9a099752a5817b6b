#include "identify/WinModule.h"

namespace appatlas {

namespace WinMod {

void CWinModule::Unload()
{
    Module.Reset();
}

}  // namespace WinMod

}  // namespace appatlas
