#pragma once
#include "vcdiff/DecodeRefusal.h"

#include <windows.h>

#include <string>

namespace appatlas {

// What applying an update to a data file with the module's own code came to.
struct UpdateOutcome {
    HRESULT Result = E_FAIL;  // as the module's ApplyUpdate would give it
    vcdiff::DecodeRefusal Refusal = vcdiff::DecodeRefusal::None;
    std::wstring Reason;  // why it was refused, for people; empty on success
    std::wstring LeftAt;  // where the refused result stays; empty when nowhere
};

// Applies update to library as the module applies one to the installed
// data file: decodes it against library into library + ".0", checks that
// the result loads, and moves it over library.
UpdateOutcome ApplyUpdateToFile(const std::wstring& library, const std::wstring& update);

// Why the module refuses update against library, learnt by decoding it
// again into a temporary file that is removed afterwards; library is not
// touched. The reason is empty when the decode succeeds here.
UpdateOutcome TryUpdate(const std::wstring& library, const std::wstring& update);

}  // namespace appatlas
