/*
 * Builds the synthetic process library document as one string, with CRLF line endings and fixed
 * indentation that UpdatePairs' Document parser depends on. A local linear congruential generator,
 * seeded from the item count, drives every choice, so a given size yields the same text on each
 * run. Vendor turns an index into a made-up name, and Append formats each line onto the growing
 * document. The Paths, company and signer tables come first, then MaxProcessItemId set to the item
 * count, then program groups whose items take consecutive ids from 1.
 */
#include "LibraryGenerator.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace appatlas {

namespace {

// A small deterministic generator, so every run measures the same document.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    uint32_t Next(uint32_t bound)
    {
        // Unsigned arithmetic wraps the state modulo 2^32.
        state_ = state_ * 1664525u + 1013904223u;
        // The low eight bits, which cycle fastest in such a generator, are dropped before reducing
        // into [0, bound), so bound must be above zero.
        return (state_ >> 8) % bound;
    }

private:
    uint32_t state_;
};

// Names for shared groups; Next(8) picks one.
const char* const kSharedNames[] = {"setup.exe",  "update.exe",  "uninstall.exe", "launcher.exe",
                                    "helper.exe", "service.exe", "agent.exe",     "updater.exe"};
const char* const kWords[] = {"Lumen", "Corvid", "Bright",  "Wave",   "Nimbus", "Quartz",  "Harbor", "Vertex",
                              "Ember", "Solace", "Trident", "Aurora", "Mosaic", "Pioneer", "Zephyr", "Cobalt"};

std::string Vendor(int i)
{
    // Two words from the index's low and next base-16 digits, plus i/256 from 256 on: Vendor(3) is
    // "WaveLumen", Vendor(17) "CorvidCorvid" and Vendor(256) "LumenLumen1", so distinct indices
    // give distinct names.
    return std::string(kWords[i % 16]) + kWords[(i / 16) % 16] + (i >= 256 ? std::to_string(i / 256) : "");
}

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length it wanted, so a line longer than the buffer keeps its
    // first 1023 characters, and an error or empty result appends nothing.
    const int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) out.append(line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
}

}  // namespace

std::string GenerateLibrary(int items)
{
    // Each size gets its own seed and so its own sequence.
    Random random(uint32_t(items) * 2654435761u);
    // For 10000 items this gives 258 vendors and 5004 paths.
    const int vendors = items / 40 + 8;
    const int paths = items / 2 + 4;

    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ProcessLib>\r\n  <Paths>\r\n";
    for (int p = 1; p <= paths; ++p) {
        const std::string vendor = Vendor(int(random.Next(uint32_t(vendors))));
        // Every third path is a single directory named for a vendor; the others have two levels,
        // such as "<vendor>\Harbor 7" for p = 7.
        if (p % 3 == 0)
            Append(doc, "    <Path id=\"%d\" value=\"%s\"/>\r\n", p, vendor.c_str());
        else
            Append(doc, "    <Path id=\"%d\" value=\"%s\\%s %d\"/>\r\n", p, vendor.c_str(), kWords[p % 16], p);
    }
    doc += "  </Paths>\r\n  <CompanyNames>\r\n";
    for (int v = 1; v <= vendors; ++v)
        Append(doc, "    <Company id=\"%d\" Value=\"%s Software Ltd.\"/>\r\n", v, Vendor(v - 1).c_str());
    doc += "  </CompanyNames>\r\n  <SignNames>\r\n";
    for (int v = 1; v <= vendors; ++v)
        Append(doc, "    <Signer id=\"%d\" Value=\"%s Code Signing\"/>\r\n", v, Vendor(v - 1).c_str());
    // The declared highest id equals the item count, since ids run 1..items.
    Append(doc, "  </SignNames>\r\n  <MaxProcessItemId id=\"%d\"/>\r\n  <Processes>\r\n", items);

    int id = 1;
    // A group is begun only while ids remain and its inner loop also stops at items, so each group
    // holds at least one item and the last may be cut short.
    for (int group = 0; id <= items; ++group) {
        std::string name;
        // Installers and updaters shared by many programs each sit in their
        // program's directory, so the directory decides between them.
        const bool shared = random.Next(5) == 0;
        if (shared)
            name = kSharedNames[random.Next(8)];
        else
            name = Vendor(group % vendors) + kWords[group % 7] + std::to_string(group) + ".exe";
        Append(doc, "    <Process Name=\"%s\">\r\n", name.c_str());
        const int count = 1 + int(random.Next(3));
        for (int k = 0; k < count && id <= items; ++k, ++id) {
            const int vendor = 1 + int(random.Next(uint32_t(vendors)));
            // Only unshared groups can get -1, one item in ten; a shared file name always keeps a
            // directory to tell its programs apart.
            const int path = random.Next(10) == 0 && !shared ? -1 : 1 + int(random.Next(uint32_t(paths)));
            // PathLevel 1 marks the single-level paths at multiples of three; company and signer
            // use the same vendor id.
            Append(doc,
                   "      <Item id=\"%d\" DisplayName=\"%s %s\" Description=\"%s %s application\" "
                   "PathIndex=\"%d\" PathLevel=\"%d\" CompanyNameIndex=\"%d\" SignNameIndex=\"%d\" "
                   "ProcessType=\"%u\" CanClose=\"%u\" SoftId=\"sw-%d\"/>\r\n",
                   id, Vendor(vendor - 1).c_str(), kWords[id % 16], Vendor(vendor - 1).c_str(), kWords[(id / 3) % 16],
                   path, path % 3 == 0 ? 1 : 2, vendor, vendor, random.Next(4), random.Next(2), id);
        }
        doc += "    </Process>\r\n";
    }
    doc += "  </Processes>\r\n</ProcessLib>\r\n";
    return doc;
}

}  // namespace appatlas
