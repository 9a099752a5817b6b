#pragma once
#include <string>
#include <vector>

namespace appatlas {

// Builds one JSON document as UTF-8 bytes. Strings come in as UTF-16 and are
// escaped so that any input gives valid JSON: quotes, backslashes and
// control characters as escapes, surrogate pairs as their UTF-8 character,
// and a surrogate without its partner as a \u escape of itself (UTF-8 has
// no form for it). Commas are placed by the writer.
class JsonWriter {
public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    // The name of the next member of the enclosing object.
    JsonWriter& Key(const char* name);

    JsonWriter& String(const std::wstring& text);
    JsonWriter& Number(long long value);
    JsonWriter& Bool(bool value);

    // Key and value in one call.
    JsonWriter& Member(const char* name, const std::wstring& text) { return Key(name).String(text); }
    JsonWriter& Member(const char* name, const wchar_t* text) { return Key(name).String(text); }
    JsonWriter& Member(const char* name, long long value) { return Key(name).Number(value); }
    JsonWriter& Member(const char* name, int value) { return Key(name).Number(value); }
    JsonWriter& Member(const char* name, unsigned value) { return Key(name).Number(value); }
    JsonWriter& Member(const char* name, bool value) { return Key(name).Bool(value); }

    const std::string& Text() const { return text_; }

private:
    void BeforeValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);

    std::string text_;
    std::vector<bool> hasMembers_;  // per open object or array
    bool afterKey_ = false;
};

// text as a quoted JSON string, escaped as above.
std::string JsonQuote(const std::wstring& text);

// Prints the document and a line end on stdout.
void PrintJson(const JsonWriter& json);

}  // namespace appatlas
