// A sink that keeps what the decoder hands over and how.
#pragma once

#include <string>

#include "vcdiff/OutputReadBack.h"
#include "vcdiff/OutputStringInterface.h"

namespace appatlas {

namespace vcdiff_test {

class StringSink : public open_vcdiff::OutputStringInterface {
public:
    StringSink& append(const char* s, size_t n) override
    {
        text.append(s, n);
        ++appends;
        return *this;
    }
    void clear() override { text.clear(); }
    void push_back(char c) override { text.push_back(c); }
    void ReserveAdditionalBytes(size_t n) override { reserved += n; }
    size_t size() const override { return text.size(); }

    std::string text;
    int appends = 0;
    size_t reserved = 0;
};

// A sink that gives back what it kept, as the file sink does, so that the
// decoder forgets the target it handed over; or refuses to, when told.
class ReadBackSink : public StringSink, public vcdiff::OutputReadBack {
public:
    bool ReadBack(size_t offset, uint8_t* into, size_t count) override
    {
        ++readBacks;
        if (refuse || offset > text.size() || count > text.size() - offset) return false;
        text.copy(reinterpret_cast<char*>(into), count, offset);
        return true;
    }

    bool refuse = false;
    int readBacks = 0;
};

}  // namespace vcdiff_test

}  // namespace appatlas
