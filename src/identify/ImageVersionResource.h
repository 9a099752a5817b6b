#pragma once
#include <windows.h>

#include <vector>

namespace appatlas {

// Copies the version resource of a PE file into buffer as
// GetFileVersionInfoW copies it (the resource's bytes, cut at the buffer's
// size, then the "FE2X" mark at the block's stated end), reading the file's
// headers and resource directory with a few reads instead of mapping it
// through the loader, whose calls from the threads of one process were seen
// to run one at a time. False, with the buffer in no particular state, for
// anything but a well-formed PE image whose VS_VERSION_INFO resource has one
// language and whose resource types are all numbered: the caller asks the
// version API, which chooses among languages and reads language files and
// the older formats.
bool ReadImageVersionResource(const wchar_t* path, std::vector<BYTE>& buffer);

}  // namespace appatlas
