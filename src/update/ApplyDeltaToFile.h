#pragma once
#include "update/Output2File2.h"
#include "vcdiff/DecodeRefusal.h"

#include <windows.h>

namespace appatlas {

// Decodes the VCDIFF delta held in the data file container at deltaPath
// against the raw bytes of the file at sourcePath and writes the target to
// outputPath, replacing any file there. 0 on success, else an HRESULT:
// 0x8007000B for a delta that is unreadable, empty or refused by the
// decoder, E_OUTOFMEMORY for an empty source or no memory, E_INVALIDARG for
// a null path, or the Win32 error of a file operation.
// A write or flush that fails (0x80070070 for a full volume) removes the
// output before returning, giving its space back; any other failure after
// the output was created leaves it behind, holding what was decoded.
// The decoded output is flushed to disk before the result is success.
struct DeltaApplication {
    // Runs on the still open, flushed output (read and write access, no
    // sharing); its failure is the result.
    HRESULT (*CheckOutput)(HANDLE) = nullptr;
    // How bytes reach the output.
    Output2File2::WriteFunction Write = ::WriteFile;
    // Receives why the decoder refused the delta when it did; None
    // otherwise. The result of a refusal stays 0x8007000B.
    vcdiff::DecodeRefusal* Refusal = nullptr;
};
HRESULT ApplyDeltaToFile(const wchar_t* outputPath, const wchar_t* sourcePath, const wchar_t* deltaPath,
                         const DeltaApplication& with = DeltaApplication());

}  // namespace appatlas
