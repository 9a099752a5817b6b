/*
 * Parses JSON text by recursive descent into a JsonValue tree, and gives typed access that throws
 * when the kind does not match. JsonParser keeps one offset into the text. Value dispatches on the
 * first non-space character, and String, Hex4 and Utf8 build UTF-16 text. JsonParser holds the
 * text by reference, so Parse uses the parser only within its own call.
 */
#include "JsonValue.h"

#include "environment/TextUtils.h"

#include <cmath>
#include <stdexcept>

namespace appatlas {

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : text_(text) {}

    JsonValue Document()
    {
        JsonValue value = Value();
        SkipSpace();
        // Only whitespace may follow the single top-level value, so "1 2" fails here at offset 2.
        if (at_ != text_.size()) Fail("text after the document");
        return value;
    }

private:
    [[noreturn]] void Fail(const char* what)
    {
        throw std::runtime_error(std::string("JSON: ") + what + " at offset " + std::to_string(at_));
    }
    void SkipSpace()
    {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Take skips whitespace before its test, so callers that use only Take and Expect never skip
    // it themselves.
    bool Take(char c)
    {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void Expect(char c)
    {
        if (!Take(c)) Fail("unexpected character");
    }
    // Matches a literal at the current offset without skipping space. A shorter remaining text
    // compares unequal, and the result is false.
    bool Word(const char* word)
    {
        const std::string w(word);
        if (text_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }

    JsonValue Value()
    {
        SkipSpace();
        if (at_ >= text_.size()) Fail("end of text");
        JsonValue value;
        const char c = text_[at_];
        if (c == '{') {
            ++at_;
            value.kind_ = JsonValue::Kind::Object;
            if (Take('}')) return value;
            do {
                SkipSpace();
                const std::wstring key = String();
                Expect(':');
                const std::string name(key.begin(), key.end());
                // A repeated key keeps the position of its first appearance in keys_, while the
                // later value replaces the earlier one: {"a":1,"a":2} gives the keys a and a value
                // of 2.
                if (value.members_.count(name) == 0) value.keys_.push_back(name);
                value.members_[name] = Value();
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++at_;
            value.kind_ = JsonValue::Kind::Array;
            if (Take(']')) return value;
            // Only the empty forms return early, so a trailing comma, as in [1,], reaches Value
            // with ']' and fails as not a value.
            do value.items_.push_back(Value());
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.kind_ = JsonValue::Kind::String;
            value.text_ = String();
        } else if (Word("true")) {
            value.kind_ = JsonValue::Kind::Bool;
            value.boolean_ = true;
        } else if (Word("false")) {
            value.kind_ = JsonValue::Kind::Bool;
        } else if (Word("null")) {
            value.kind_ = JsonValue::Kind::Null;
        } else {
            // Only the first character is checked here. std::stod reads as much of the rest as it
            // can, and at_ moves forward by the count it used.
            size_t used = 0;
            const size_t start = at_;
            if (c != '-' && (c < '0' || c > '9')) Fail("not a value");
            value.kind_ = JsonValue::Kind::Number;
            value.number_ = std::stod(text_.substr(start), &used);
            at_ = start + used;
        }
        return value;
    }

    unsigned Hex4()
    {
        // Each hex digit adds four bits, so "00e9" gives 0xE9.
        if (at_ + 4 > text_.size()) Fail("short \\u escape");
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            unit <<= 4;
            if (h >= '0' && h <= '9')
                unit |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                unit |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                unit |= unsigned(h - 'A' + 10);
            else
                Fail("bad hex digit");
        }
        return unit;
    }

    // One UTF-8 character, strictly: no overlong forms, no surrogates.
    unsigned Utf8()
    {
        unsigned code;
        const size_t length = DecodeUtf8(text_.data() + at_, text_.size() - at_, code);
        if (length == 0) Fail("bad UTF-8");
        at_ += length;
        return code;
    }

    std::wstring String()
    {
        if (at_ >= text_.size() || text_[at_] != '"') Fail("not a string");
        ++at_;
        std::wstring out;
        for (;;) {
            if (at_ >= text_.size()) Fail("unterminated string");
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return out;
            }
            // Bytes below 0x20 must be escaped inside a string, so a raw newline fails here.
            if (c < 0x20) Fail("raw control character in a string");
            if (c == '\\') {
                ++at_;
                if (at_ >= text_.size()) Fail("unterminated escape");
                const char e = text_[at_++];
                switch (e) {
                case '"': out += L'"'; break;
                case '\\': out += L'\\'; break;
                case '/': out += L'/'; break;
                case 'b': out += L'\b'; break;
                case 'f': out += L'\f'; break;
                case 'n': out += L'\n'; break;
                case 'r': out += L'\r'; break;
                case 't': out += L'\t'; break;
                case 'u': out += wchar_t(Hex4()); break;
                default: Fail("bad escape");
                }
                continue;
            }
            const unsigned code = Utf8();
            // Characters above the BMP become a surrogate pair. U+1F600 leaves 0xF600 after the
            // subtraction, which gives the high unit 0xD800+0x3D=0xD83D and the low unit
            // 0xDC00+0x200=0xDE00.
            if (code >= 0x10000) {
                out += wchar_t(0xD800 + ((code - 0x10000) >> 10));
                out += wchar_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                out += wchar_t(code);
            }
        }
    }

    const std::string& text_;
    size_t at_ = 0;
};

JsonValue JsonValue::Parse(const std::string& text)
{
    return JsonParser(text).Document();
}

namespace {
void Require(bool ok, const char* what)
{
    if (!ok) throw std::runtime_error(std::string("JSON value is not ") + what);
}
}  // namespace

bool JsonValue::Boolean() const
{
    Require(kind_ == Kind::Bool, "a boolean");
    return boolean_;
}

long long JsonValue::Integer() const
{
    // Whole numbers only: 3.0 passes and converts to 3, while 3.5 throws.
    Require(kind_ == Kind::Number && std::floor(number_) == number_, "an integer");
    return (long long)number_;
}

const std::wstring& JsonValue::Text() const
{
    Require(kind_ == Kind::String, "a string");
    return text_;
}

const std::vector<JsonValue>& JsonValue::Items() const
{
    Require(kind_ == Kind::Array, "an array");
    return items_;
}

bool JsonValue::Has(const std::string& name) const
{
    // Returns false instead of throwing when the value is not an object.
    return kind_ == Kind::Object && members_.count(name) != 0;
}

const JsonValue& JsonValue::operator[](const std::string& name) const
{
    Require(kind_ == Kind::Object, "an object");
    const auto found = members_.find(name);
    if (found == members_.end()) throw std::runtime_error("JSON object has no member " + name);
    return found->second;
}

}  // namespace appatlas
