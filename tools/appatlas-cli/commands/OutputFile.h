#pragma once
#include "commands/Command.h"

#include <string>

namespace appatlas {

// An output operand of pack, unpack and diff: made absolute, and "-" for
// standard output refused when that is a console. False after the usage
// error.
bool ChooseOutputFile(const CommandSyntax& syntax, const std::wstring& given, std::wstring& path);

// An input operand, made absolute ("-" stays standard input). False after
// the usage error.
bool ChooseInputFile(const CommandSyntax& syntax, const std::wstring& given, std::wstring& path);

// Writes bytes to path and reports it: "PATH: N bytes written" on stdout
// (nothing when path is standard output) or --json's object; kExitUnusable
// with the reason when the file cannot be written.
int WriteOutputFile(const ParsedArguments& args, const std::wstring& path, const std::string& bytes);

// "standard input"/"standard output" for "-", else the path.
std::wstring FileName(const std::wstring& path, bool output);

}  // namespace appatlas
