#pragma once
#include <string>

namespace appatlas {

// The system folder that system DLLs are loaded from (GetSystemDirectoryW;
// for a 32-bit process on 64-bit Windows the file system shows it the
// 32-bit folder). Empty when the system does not say.
std::wstring SystemDirectory();

}  // namespace appatlas
