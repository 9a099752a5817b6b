#pragma once
#include <string>

namespace appatlas {

// Console text of the tool: UTF-8 on stdout and stderr, so output redirected
// to files and pipes stays readable on any code page.
void Out(const std::wstring& text);
void Err(const std::wstring& text);
std::string ToUtf8(const std::wstring& text);
// value as "0x" and eight upper-case hex digits (header fields, HRESULTs).
std::wstring Hex(unsigned long value);

enum class StandardStream { Input, Output, Error };
// True when the stream is a console window rather than a file, pipe or
// device: binary output is refused there, and progress shows only there.
bool IsConsole(StandardStream stream);

}  // namespace appatlas
