#pragma once
#include "platform/UniqueResource.h"

namespace appatlas {

// A directory search from FindFirstFileW, which fails with
// INVALID_HANDLE_VALUE and is closed with FindClose, not CloseHandle.
struct FindHandleTraits : KernelHandleTraits {
    static void Close(Type value) { FindClose(value); }
};
using UniqueFindHandle = UniqueResource<FindHandleTraits>;

}  // namespace appatlas
