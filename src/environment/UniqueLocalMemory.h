#pragma once
#include "platform/UniqueResource.h"

// Owns memory the system allocated with LocalAlloc for the caller and frees
// it on every exit path.
using UniqueLocalMemory = UniqueResource<LocalMemoryTraits>;
