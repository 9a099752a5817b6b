#pragma once
#include "platform/UniqueResource.h"

// Owns a kernel handle (file, event, mutex, process) and closes it on every
// exit path.
using UniqueHandle = UniqueResource<KernelHandleTraits>;
