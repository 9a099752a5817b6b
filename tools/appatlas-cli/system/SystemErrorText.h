#pragma once
#include <string>

namespace appatlas {

// The system's text for a Win32 error code, without the trailing period
// and line end; "error N" when the system has none.
std::wstring SystemErrorText(unsigned long code);

}  // namespace appatlas
