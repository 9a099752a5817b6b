#pragma once
#include <string>

namespace appatlas {

// An input file for code that reads by path. For "-", standard input is
// copied into a temporary file, removed again when this object goes away;
// any other path is used as it is.
class SpooledInput {
public:
    explicit SpooledInput(const std::wstring& path);
    ~SpooledInput();
    SpooledInput(const SpooledInput&) = delete;
    SpooledInput& operator=(const SpooledInput&) = delete;

    // The path to read; empty when standard input could not be spooled.
    const std::wstring& Path() const { return path_; }
    // How messages name the input: the path, or "standard input".
    const std::wstring& Name() const { return name_; }
    const std::wstring& Error() const { return error_; }

private:
    std::wstring path_;
    std::wstring name_;
    std::wstring error_;
    bool temporary_ = false;
};

}  // namespace appatlas
