#include "system/ParallelWork.h"

#include "platform/UniqueResource.h"

#include <windows.h>

#include <exception>
#include <vector>

namespace appatlas {

namespace {

// What the threads of one run share: the next index to take, and the first
// failure.
struct SharedRun {
    const std::function<void(size_t)>* Work = nullptr;
    size_t Count = 0;
    volatile LONG Next = 0;
    volatile LONG Failed = 0;
    std::exception_ptr Failure;
};

void TakeIndexes(SharedRun& run)
{
    for (;;) {
        if (run.Failed != 0) return;
        const size_t index = size_t(InterlockedIncrement(&run.Next) - 1);
        if (index >= run.Count) return;
        try {
            (*run.Work)(index);
        } catch (...) {
            // Only the first thread to fail keeps its exception.
            if (InterlockedExchange(&run.Failed, 1) == 0) run.Failure = std::current_exception();
            return;
        }
    }
}

DWORD WINAPI WorkerMain(void* shared)
{
    TakeIndexes(*static_cast<SharedRun*>(shared));
    return 0;
}

}  // namespace

unsigned WorkerThreads()
{
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    const unsigned processors = system.dwNumberOfProcessors == 0 ? 1 : unsigned(system.dwNumberOfProcessors);
    return 2 * processors < 8 ? 2 * processors : 8;
}

void RunInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work)
{
    SharedRun run;
    run.Work = &work;
    run.Count = count;
    const size_t helpers = threads <= 1 || count <= 1 ? 0 : (threads - 1 < count - 1 ? threads - 1 : count - 1);
    std::vector<UniqueHandle> started;
    started.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) {
        HANDLE thread = CreateThread(nullptr, 0, WorkerMain, &run, 0, nullptr);
        // Without another thread the caller's does the work alone.
        if (thread == nullptr) break;
        started.emplace_back(thread);
    }
    TakeIndexes(run);
    for (const UniqueHandle& thread : started) WaitForSingleObject(thread.Get(), INFINITE);
    if (run.Failure) std::rethrow_exception(run.Failure);
}

}  // namespace appatlas
