#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace appatlas {

// A strict JSON reader for checking the tool's output: it throws
// std::runtime_error on anything RFC 8259 does not allow (raw control
// characters in strings, malformed UTF-8, trailing text, bad escapes).
// Strings are decoded to UTF-16, with \u escapes taken unit by unit, so an
// escaped lone surrogate comes back as that surrogate.
class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    static JsonValue Parse(const std::string& text);

    Kind Type() const { return kind_; }
    bool Boolean() const;
    long long Integer() const;
    const std::wstring& Text() const;
    const std::vector<JsonValue>& Items() const;
    bool Has(const std::string& name) const;
    // The names of an object's members, in the order the text gives them.
    const std::vector<std::string>& Keys() const { return keys_; }
    // The member of an object; throws when there is none.
    const JsonValue& operator[](const std::string& name) const;
    const JsonValue& operator[](size_t index) const { return Items().at(index); }

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    double number_ = 0;
    std::wstring text_;
    std::vector<JsonValue> items_;
    std::map<std::string, JsonValue> members_;
    std::vector<std::string> keys_;
};

}  // namespace appatlas
