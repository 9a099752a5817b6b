#pragma once
#include <string>

namespace appatlas {

// The display name of the trusted signer of the file at path: the embedded
// signature's, or that of a system catalog listing the file's hash. Empty
// when nothing verifies. Answers, empty ones included, are kept per path
// text while the file keeps its identity (a replaced or re-signed file is
// verified afresh); a file that could not be opened for the moment is
// answered empty without keeping that answer.
std::wstring GetFileSignerName(const wchar_t* path);

}  // namespace appatlas
