// vcdiff-bench encode OLD NEW OUT [WINDOW] | decode OLD DELTA OUT
//              | pairs ITEMS DIR
// Our encoder and decoder as programs, timed from outside like xdelta3.
// The decoder writes every append straight to the file, as the product's
// sink does. pairs writes the library update pairs NAME.old and NAME.new.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vcdiff/DeltaEncoder.h"
#include "UpdatePairs.h"
#include "vcdiff/VCDiffStreamingDecoder.h"

namespace appatlas {

namespace {

// True only when every byte was written and the close succeeded.
bool WriteAll(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool ReadAll(const char* path, std::string* bytes)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // The size comes from seeking to the end; a negative ftell makes the read fail, and an empty
    // file gives an empty string and success.
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bytes->resize(size > 0 ? static_cast<size_t>(size) : 0);
    bool ok = size >= 0 && std::fread(&(*bytes)[0], 1, bytes->size(), f) == bytes->size();
    std::fclose(f);
    return ok;
}

// Decoder output sink that writes each append straight to the file; clear and
// ReserveAdditionalBytes do nothing.
class FileSink : public open_vcdiff::OutputStringInterface {
public:
    explicit FileSink(FILE* f) : f_(f) {}
    FileSink& append(const char* s, size_t n) override
    {
        // After the first short write ok_ stays false and the short-circuit skips all later
        // writes, though size_ still counts every byte offered.
        ok_ = ok_ && std::fwrite(s, 1, n, f_) == n;
        size_ += n;
        return *this;
    }
    void clear() override {}
    void push_back(char c) override { append(&c, 1); }
    void ReserveAdditionalBytes(size_t) override {}
    size_t size() const override { return size_; }
    bool ok() const { return ok_; }

private:
    FILE* f_;
    size_t size_ = 0;
    bool ok_ = true;
};

}  // namespace

}  // namespace appatlas

int main(int argc, char** argv)
{
    using namespace appatlas;
    // pairs takes the item count from atoi and writes NAME.old and NAME.new into DIR with a '/'
    // separator, printing each name.
    if (argc == 4 && std::strcmp(argv[1], "pairs") == 0) {
        for (const UpdatePair& pair : MakeUpdatePairs(std::atoi(argv[2]))) {
            const std::string base = std::string(argv[3]) + "/" + pair.name;
            if (!WriteAll(base + ".old", pair.oldFile) || !WriteAll(base + ".new", pair.newFile)) return 1;
            std::printf("%s\n", pair.name.c_str());
        }
        return 0;
    }
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: vcdiff-bench encode OLD NEW OUT [WINDOW] | decode OLD DELTA OUT"
                     " | pairs ITEMS DIR\n");
        return 2;
    }
    std::string source, input;
    // argv[2] is always the source; argv[3] is the new file when encoding and the delta when
    // decoding.
    if (!ReadAll(argv[2], &source) || !ReadAll(argv[3], &input)) return 1;
    FILE* out = std::fopen(argv[4], "wb");
    if (!out) return 1;
    // Unbuffered: one write per append, no buffer of our own.
    std::setvbuf(out, nullptr, _IONBF, 0);
    bool ok;
    if (std::strcmp(argv[1], "encode") == 0) {
        appatlas::vcdiff::EncodeOptions options;
        // The window size is set only when given, else EncodeOptions keeps its own.
        if (argc > 5) options.windowSize = std::strtoul(argv[5], nullptr, 10);
        std::string delta =
            appatlas::vcdiff::EncodeDelta(source.data(), source.size(), input.data(), input.size(), options);
        ok = std::fwrite(delta.data(), 1, delta.size(), out) == delta.size();
    } else {
        open_vcdiff::VCDiffStreamingDecoder decoder;
        FileSink sink(out);
        decoder.StartDecoding(source.data(), source.size());
        ok = true;
        // The delta is fed in 16 KiB chunks, e.g. 40,000 bytes as 16,384, 16,384 and 7,232; the
        // loop stops at the first chunk the decoder rejects.
        const size_t kChunk = 16384;
        for (size_t at = 0; ok && at < input.size(); at += kChunk) {
            size_t n = input.size() - at < kChunk ? input.size() - at : kChunk;
            ok = decoder.DecodeChunkToInterface(input.data() + at, n, &sink);
        }
        // Decoding counts as done only if FinishDecoding succeeds and every write reached the
        // file.
        ok = ok && decoder.FinishDecoding() && sink.ok();
    }
    // The file is closed on every path, and a failed close also fails the run.
    ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
