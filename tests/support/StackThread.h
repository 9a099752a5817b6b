#pragma once
#include <cstddef>
#include <functional>

namespace appatlas {

// Runs work on a new thread that has only about reserve bytes of stack
// left, and waits for it. Hosts often give their threads far less stack
// than the main thread's 1 MiB. Wine gives every thread at least 1 MiB
// whatever is asked, so the thread first uses up what lies beyond reserve.
// False when the work did not finish: it overflowed the stack, which ends
// the thread (or, on Windows, the process).
bool RunOnStack(size_t reserve, const std::function<void()>& work);

}  // namespace appatlas
