/*
 * Draws one progress line on standard error with carriage returns, estimating the time left from
 * the average rate so far; Clear blanks the line so other output starts clean.
 */
#include "commands/Progress.h"

#include "output/Console.h"

#include <windows.h>

#include <string>

namespace appatlas {

namespace {

const unsigned long kSecond = 1000;
const unsigned long kRedrawMilliseconds = 200;

}  // namespace

Progress::Progress(size_t total) : total_(total), console_(IsConsole(StandardStream::Error)), start_(GetTickCount()) {}

void Progress::Step()
{
    ++done_;
    if (!console_ || done_ >= total_) return;
    const unsigned long now = GetTickCount();
    // Unsigned subtraction stays correct across a wrap of GetTickCount.
    const unsigned long elapsed = now - start_;
    if (elapsed < kSecond || now - lastShown_ < kRedrawMilliseconds) return;
    // For example, 10 of 100 done in 2000 ms is 200 ms each, so 90 left is 18000 ms, shown as 19
    // s.
    const double left = double(elapsed) / double(done_) * double(total_ - done_);
    if (left <= kSecond) {
        Clear();
        return;
    }
    lastShown_ = now;
    const std::wstring line = std::to_wstring(done_) + L" of " + std::to_wstring(total_) + L" paths, about " +
        std::to_wstring((unsigned long)(left / kSecond) + 1) + L" s left";
    std::wstring padded = line;
    // Padding to the last width erases the tail of a longer earlier line.
    if (padded.size() < shownWidth_) padded.append(shownWidth_ - padded.size(), L' ');
    shownWidth_ = line.size();
    Err(L"\r" + padded);
}

void Progress::Clear()
{
    if (shownWidth_ == 0) return;
    Err(L"\r" + std::wstring(shownWidth_, L' ') + L"\r");
    shownWidth_ = 0;
}

}  // namespace appatlas
