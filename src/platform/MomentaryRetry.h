#pragma once
#include <windows.h>

namespace appatlas {

// An update replaces the data file by a rename while loads read it: either
// side may meet the other's handle for a moment and be refused. Such a
// refusal is tried again, a millisecond apart, for up to half a second, so
// loads and updates that coincide both go through. Short pauses matter:
// hosts that load in a loop leave the file free only in brief gaps.
const DWORD kMomentaryWaitMilliseconds = 500;
const DWORD kMomentaryPauseMilliseconds = 1;

// Runs attempt until isMomentary says its result is no passing refusal, or
// the wait is spent; gives the last attempt's result, with its last error
// still set.
template <class Attempt, class IsMomentary> auto RetryWhileMomentary(Attempt attempt, IsMomentary isMomentary)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const auto result = attempt();
        if (!isMomentary(result) || GetTickCount() - start >= kMomentaryWaitMilliseconds) return result;
        Sleep(kMomentaryPauseMilliseconds);
    }
}

}  // namespace appatlas
