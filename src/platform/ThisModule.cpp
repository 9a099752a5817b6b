#include "platform/ThisModule.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace appatlas {

// The linker places this symbol at the load address of the image being
// linked, which is the module's handle.

HMODULE ThisModuleHandle()
{
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

}  // namespace appatlas
