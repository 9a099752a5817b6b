#pragma once
#include "options/CommandSyntax.h"

#include <map>
#include <string>

namespace appatlas {

// A command's arguments after parsing: the options given, by long name,
// and the operands in order.
class ParsedArguments {
public:
    bool Has(const std::wstring& name) const { return values_.count(name) != 0; }
    // The option's value; empty when it was not given.
    std::wstring Value(const std::wstring& name) const;

    void Set(const std::wstring& name, const std::wstring& value) { values_[name] = value; }

    Arguments Operands;
    bool HelpAsked = false;

private:
    std::map<std::wstring, std::wstring> values_;
};

}  // namespace appatlas
