#include "update/ApplyDeltaToFile.h"

#include "platform/Boundary.h"
#include "platform/UniqueResource.h"
#include "platform/Win32Error.h"
#include "library/LibraryFile.h"
#include "update/DeltaChunks.h"
#include "update/DictionaryBuffer.h"
#include "update/Output2File2.h"
#include "vcdiff/VCDiffStreamingDecoder.h"

#include <new>

namespace appatlas {

namespace {

const HRESULT kBadFormat = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

HRESULT LoadSource(const wchar_t* sourcePath, DictionaryBuffer& dictionary)
{
    UniqueHandle source(CreateFileW(sourcePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.Valid()) return HresultFromLastError();
    const DWORD size = GetFileSize(source.Get(), nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return HresultFromLastError();
    dictionary.Allocate(size);
    if (dictionary.Size() == 0) return E_OUTOFMEMORY;
    return dictionary.ReadFrom(source.Get());
}

// Decodes into sink: None, or why the decoder refused. A failed write is
// the sink's to report.
vcdiff::DecodeRefusal Decode(const VqDatLibContent& delta, const DictionaryBuffer& dictionary, Output2File2& sink)
{
    open_vcdiff::VCDiffStreamingDecoder decoder;
    decoder.StartDecoding(dictionary.Data(), dictionary.Size());
    const bool fed = FeedDeltaChunks(delta.Text.get(), delta.TextLength, [&](const char* chunk, uint32_t length) {
        return decoder.DecodeChunkToInterface(chunk, length, &sink);
    });
    return fed && decoder.FinishDecoding() ? vcdiff::DecodeRefusal::None : decoder.Refusal();
}

// A partial output of a failed write would hold the volume full for every
// other program: it goes, and failure is the result.
HRESULT Discard(UniqueHandle& output, const wchar_t* outputPath, HRESULT failure)
{
    output.Reset();
    DeleteFileW(outputPath);
    return failure;
}

}  // namespace

HRESULT ApplyDeltaToFile(const wchar_t* outputPath, const wchar_t* sourcePath, const wchar_t* deltaPath,
                         const DeltaApplication& with)
{
    if (with.Refusal != nullptr) *with.Refusal = vcdiff::DecodeRefusal::None;
    if (outputPath == nullptr || sourcePath == nullptr || deltaPath == nullptr) return E_INVALIDARG;
    return CallAtBoundary<HRESULT>(E_FAIL, E_OUTOFMEMORY, [&]() -> HRESULT {
        VqDatLibContent delta;
        if (!ReadLibraryFile(deltaPath, delta)) return kBadFormat;
        // An empty delta decodes to an empty file, which would replace the
        // library with nothing.
        if (delta.TextLength == 0) return kBadFormat;

        DictionaryBuffer dictionary;
        const HRESULT loaded = LoadSource(sourcePath, dictionary);
        if (FAILED(loaded)) return loaded;

        UniqueHandle output(CreateFileW(outputPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!output.Valid()) return HresultFromLastError();
        const HANDLE handle = output.Get();
        Output2File2 sink(handle, with.Write);
        const vcdiff::DecodeRefusal refusal = Decode(delta, dictionary, sink);
        // A failed write comes first: the decoder may have refused only
        // because the bytes it needed back from the file were never written.
        if (FAILED(sink.WriteResult())) return Discard(output, outputPath, sink.WriteResult());
        if (refusal != vcdiff::DecodeRefusal::None) {
            if (with.Refusal != nullptr) *with.Refusal = refusal;
            return kBadFormat;
        }
        // On disk before anyone moves it over a library, and checked through
        // the same handle, so nobody can change it in between.
        if (!FlushFileBuffers(handle)) return Discard(output, outputPath, HresultFromLastError());
        return with.CheckOutput != nullptr ? with.CheckOutput(handle) : S_OK;
    });
}

}  // namespace appatlas
