#pragma once
#include "platform/UniqueResource.h"

// Owns an open registry key and closes it on every exit path.
using UniqueRegKey = UniqueResource<RegistryKeyTraits>;
