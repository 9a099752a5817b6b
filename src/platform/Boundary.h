#pragma once
#include <new>

namespace appatlas {

// Runs body where the module meets its caller, which no exception may
// cross: an allocation failure answers outOfMemory, any other exception
// answers failure.
template <class Result, class Body> Result CallAtBoundary(Result failure, Result outOfMemory, Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (...) {
        return failure;
    }
}

// The same where every failure answers alike.
template <class Result, class Body> Result CallAtBoundary(Result failure, Body body) noexcept
{
    return CallAtBoundary(failure, failure, body);
}

// Runs body inside the module where running out of memory has an answer of
// its own (outOfMemory) that a caller acts on; any other exception goes on
// to the boundary. Every catch of the module is in this file.
template <class Result, class Body> Result AnswerOutOfMemory(Result outOfMemory, Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
}

}  // namespace appatlas
