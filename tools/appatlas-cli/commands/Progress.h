#pragma once
#include <cstddef>

namespace appatlas {

// A progress line on standard error for a long run over many paths,
// overwritten in place. It shows only when standard error is a console, and
// only while more than a second's work is left by the rate so far, so
// redirected output and short runs never see it.
class Progress {
public:
    explicit Progress(size_t total);
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more path done.
    void Step();
    // Removes the line, so that other output starts on a clean line.
    void Clear();

private:
    size_t total_;
    size_t done_ = 0;
    bool console_;
    unsigned long start_;
    unsigned long lastShown_ = 0;
    size_t shownWidth_ = 0;
};

}  // namespace appatlas
