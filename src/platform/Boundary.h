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

}  // namespace appatlas
