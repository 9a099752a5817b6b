/*
 * Runs a callable on a new thread whose remaining stack is cut to about a requested size: the
 * thread measures the stack left below it, uses up the excess with alloca, then calls the work. A
 * Job on the caller's stack carries the request in and the finished flag out, and the caller
 * blocks until the thread ends.
 */
#include "StackThread.h"

#include <windows.h>

#include <malloc.h>

#include <cstdint>

namespace appatlas {

namespace {

// finished stays false unless the work returns.
struct Job {
    size_t reserve;
    const std::function<void()>* work;
    bool finished = false;
};

// noinline keeps the alloca in its own frame below RunJob; the volatile write and read keep the
// block from being dropped, and finished is set only after work returns.
__attribute__((noinline)) void RunBelow(Job& job, size_t spent)
{
    volatile char* floor = static_cast<volatile char*>(alloca(spent));
    floor[0] = 0;
    (*job.work)();
    job.finished = floor[0] == 0;
}

DWORD WINAPI RunJob(void* argument)
{
    Job& job = *static_cast<Job*>(argument);
    volatile char here = 0;
    MEMORY_BASIC_INFORMATION stack = {};
    VirtualQuery(const_cast<char*>(&here), &stack, sizeof stack);
    // The stack grows down toward AllocationBase, so this difference is about the bytes still
    // usable; with no more than reserve to spare, only 16 bytes are spent.
    const size_t available = reinterpret_cast<uintptr_t>(&here) - reinterpret_cast<uintptr_t>(stack.AllocationBase);
    RunBelow(job, available > job.reserve ? available - job.reserve : 16);
    return 0;
}

}  // namespace

bool RunOnStack(size_t reserve, const std::function<void()>& work)
{
    Job job;
    job.reserve = reserve;
    job.work = &work;
    // Job may sit on this stack because the infinite wait does not end before the thread does; if
    // no thread starts, the work never runs and false is returned.
    HANDLE thread = CreateThread(nullptr, reserve, RunJob, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return job.finished;
}

}  // namespace appatlas
