#pragma once
#include <cstddef>
#include <functional>

namespace appatlas {

// The threads worth running for work that waits on the file system as much
// as it computes: the processors of the machine, at most 8.
unsigned WorkerThreads();

// Calls work(i) once for every i in [0, count), on up to `threads` threads
// with the caller's among them, and returns when every call has returned.
// Calls may run in any order and at the same time, so work must be safe to
// run concurrently. When calls throw, the first exception caught is thrown
// here once all threads have stopped; the indexes not yet taken are skipped.
void RunInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work);

}  // namespace appatlas
