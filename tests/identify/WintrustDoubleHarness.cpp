/*
 * Connects the tests to the double's control exports and checks how verifications pair with their
 * closes. The constructor loads wintrust.dll once through LoadedModule and looks up every control
 * entry point. Present tests only the script setter. Calls copies the double's records out one
 * index at a time, so each call returns a snapshot of the records at that moment.
 * EveryVerifyClosedOnce walks such a snapshot in order and allows at most one verification state
 * to be open at a time.
 */
#include "WintrustDoubleHarness.h"

#include <wintrust.h>

namespace appatlas {

WintrustDouble::WintrustDouble() : module_(L"wintrust.dll")
{
    setScript_ = module_.Export<PFN_DOUBLE_SET_SCRIPT>("DoubleSetScript");
    callCount_ = module_.Export<PFN_DOUBLE_CALL_COUNT>("DoubleCallCount");
    getCall_ = module_.Export<PFN_DOUBLE_GET_CALL>("DoubleGetCall");
    openStates_ = module_.Export<PFN_DOUBLE_OPEN_COUNT>("DoubleOpenStates");
    openCatalogs_ = module_.Export<PFN_DOUBLE_OPEN_COUNT>("DoubleOpenCatalogs");
    openAdmins_ = module_.Export<PFN_DOUBLE_OPEN_COUNT>("DoubleOpenAdmins");
}

std::vector<DoubleCallRecord> WintrustDouble::Calls() const
{
    // The vector is sized from the count first and then filled slot by slot, so records the double
    // adds afterwards only show up in a later call.
    std::vector<DoubleCallRecord> calls(static_cast<size_t>(callCount_()));
    for (size_t i = 0; i < calls.size(); ++i) getCall_(int(i), &calls[i]);
    return calls;
}

std::vector<DoubleCallRecord> WintrustDouble::Calls(int function) const
{
    std::vector<DoubleCallRecord> selected;
    // The filter runs on a fresh snapshot, so positions in the result do not match positions in
    // Calls().
    for (const DoubleCallRecord& call : Calls())
        if (call.Function == function) selected.push_back(call);
    return selected;
}

::testing::AssertionResult EveryVerifyClosedOnce(const std::vector<DoubleCallRecord>& calls)
{
    // Holds the state of the verification still waiting for its close, or null when none is open.
    // For example, VERIFY 0x5701, CLOSE 0x5701, VERIFY 0x5702 ends with 0x5702 open and fails.
    HANDLE open = nullptr;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].Function != kWinVerifyTrust) continue;
        if (calls[i].StateAction == WTD_STATEACTION_VERIFY) {
            if (open != nullptr) return ::testing::AssertionFailure() << "call " << i << " verifies before a close";
            open = calls[i].StateData;
        } else if (calls[i].StateAction == WTD_STATEACTION_CLOSE) {
            // A close must carry the very handle its verification returned.
            if (open == nullptr || calls[i].StateData != open)
                return ::testing::AssertionFailure() << "call " << i << " closes no open verification";
            open = nullptr;
        } else {
            return ::testing::AssertionFailure() << "call " << i << " has state action " << calls[i].StateAction;
        }
    }
    if (open != nullptr) return ::testing::AssertionFailure() << "the last verification is never closed";
    return ::testing::AssertionSuccess();
}

DoubleScript NothingTrusted()
{
    DoubleScript script = {};
    // All other fields stay zero. With Catalogs at 0, the catalog enumeration finds nothing at
    // once, and no catalog verifies.
    script.EmbeddedResult = static_cast<LONG>(TRUST_E_NOSIGNATURE);
    return script;
}

}  // namespace appatlas
