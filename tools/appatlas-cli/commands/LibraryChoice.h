#pragma once
#include "commands/Command.h"

#include <string>

namespace appatlas {

class ProductModule;
class QueryObject;

// The library a command reads: the file --library names, made absolute, or
// the installed one, where the module beside the tool loads it from.
struct LibraryChoice {
    std::wstring Path;
    bool Installed = false;
};

// False, after a usage error on stderr, when --library names no usable path.
// module, when given, says where the installed library is; without it the
// tool locates it as the module does.
bool ChooseLibrary(const CommandSyntax& syntax, const ParsedArguments& args, const ProductModule* module,
                   LibraryChoice& choice);

// "PATH: REASON" for a library that does not load, the reason from the
// same checks the module's load makes.
std::wstring DescribeLibraryFailure(const std::wstring& path);

// Has the module load the chosen library into query: kExitOk, or
// kExitUnusable after saying why the DLL or the library cannot be used.
int LoadChosenLibrary(const QueryObject& query, const LibraryChoice& library);

}  // namespace appatlas
