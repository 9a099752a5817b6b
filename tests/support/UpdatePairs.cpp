/*
 * Builds pairs of old and new packed library files for update measurements. Each pair starts from
 * one GenerateLibrary document; Document splits its text into head, program groups and tail, an
 * edit function removes, renames, adds or reorders group lines with its own seeded Random, and
 * Text() reassembles it with MaxProcessItemId raised to the last id handed out. Both sides are
 * packed by BuildLibraryFile with the same key and compat level, and one packed old file serves
 * every pair.
 */
#include "UpdatePairs.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "library/LibraryFileBuilder.h"
#include "LibraryGenerator.h"

namespace appatlas {

namespace {

const uint8_t kKey = 0x6B;
const uint32_t kCompatLevel = 1;

// The generator's own sequence, so that pairs are the same on every
// platform: the standard fixes this engine's output.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    // A zero modulus makes the engine wrap at 2^32, the same step as LibraryGenerator's generator,
    // with the low eight bits dropped; bound must be above zero.
    uint32_t Next(uint32_t bound) { return (engine_() >> 8) % bound; }

private:
    std::linear_congruential_engine<uint32_t, 1664525u, 1013904223u, 0u> engine_;
};

const char* const kNewWords[] = {"Studio", "Pro", "Suite", "Express", "Cloud", "Sync", "Viewer", "Manager"};

// The document split where edits happen: the head up to the first program
// group, the groups (each its lines), and the tail.
struct Document {
    std::string head;
    std::vector<std::vector<std::string>> groups;
    std::string tail;
    int maxId = 0;

    explicit Document(const std::string& text)
    {
        // Relies on GenerateLibrary's exact spelling: four-space group lines, CRLF endings and at
        // least one group. Each group keeps its opening line at index 0 and its closing line last,
        // with item lines between.
        const size_t first = text.find("    <Process Name=");
        const size_t last = text.rfind("  </Processes>");
        head = text.substr(0, first);
        tail = text.substr(last);
        for (size_t at = first; at < last;) {
            const size_t end = text.find("\r\n", at) + 2;
            std::string line = text.substr(at, end - at);
            // 18 is the length of "    <Process Name="; a line starting with it opens a new group,
            // and every later line, </Process> included, joins that group.
            if (line.compare(0, 18, "    <Process Name=") == 0) groups.emplace_back();
            groups.back().push_back(line);
            at = end;
        }
        const size_t idAt = head.find("<MaxProcessItemId id=\"");
        // 22 is the length of the searched text; stoi stops at the closing quote.
        maxId = std::stoi(head.substr(idAt + 22));
    }

    std::string Text() const
    {
        std::string h = head;
        const size_t idAt = h.find("<MaxProcessItemId id=\"") + 22;
        // Writes back maxId so the ids added by the edits stay within the declared highest id.
        h.replace(idAt, h.find('"', idAt) - idAt, std::to_string(maxId));
        std::string text = h;
        for (const auto& group : groups)
            for (const auto& line : group) text += line;
        return text + tail;
    }
};

bool IsItem(const std::string& line)
{
    // 12 is the length of the six-space item prefix.
    return line.compare(0, 12, "      <Item ") == 0;
}

std::string Attribute(const std::string& line, const char* name)
{
    // The leading space keeps "Name" from matching inside DisplayName=; the attribute must be
    // present in the line.
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = line.find(key) + key.size();
    return line.substr(at, line.find('"', at) - at);
}

void SetAttribute(std::string* line, const char* name, const std::string& value)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = line->find(key) + key.size();
    line->replace(at, line->find('"', at) - at, value);
}

// A program's new display name: a word appended, as a product renamed.
void Rename(std::string* line, Random& random)
{
    // For example "X Wave" becomes "X Wave Pro".
    SetAttribute(line, "DisplayName", Attribute(*line, "DisplayName") + " " + kNewWords[random.Next(8)]);
}

// A new program made like its neighbours: an existing item's line with a
// fresh id, name and identifier.
std::string NewItem(const Document& doc, Random& random, int id)
{
    for (;;) {
        // Picks groups at random until one yields an item: a group needs at least three lines, and
        // the chosen line lies strictly between its opening and closing lines, so the document
        // must hold at least one item.
        const auto& group = doc.groups[random.Next(uint32_t(doc.groups.size()))];
        if (group.size() < 3) continue;
        const std::string& line = group[1 + random.Next(uint32_t(group.size() - 2))];
        if (!IsItem(line)) continue;
        std::string item = line;
        // The copy keeps the source's path, company and signer indices and other fields; only id,
        // SoftId and DisplayName change.
        SetAttribute(&item, "id", std::to_string(id));
        SetAttribute(&item, "SoftId", "sw-" + std::to_string(id));
        Rename(&item, random);
        return item;
    }
}

// Removes, renames and adds programs, each share in per mille of `items`.
std::string Churn(const std::string& text, int items, int removedPm, int renamedPm, int addedPm, uint32_t seed)
{
    Document doc(text);
    Random random(seed);
    for (auto& group : doc.groups) {
        // Walks backward so that erasing line k leaves the unvisited lines below it in place;
        // index 0 is skipped and the closing line fails IsItem.
        for (size_t k = group.size(); k-- > 1;) {
            if (!IsItem(group[k])) continue;
            // With 20 and 30 per mille, rolls 0 to 19 remove and 20 to 49 rename, about 2% and 3%;
            // a group may be left with no items.
            const uint32_t roll = random.Next(1000);
            if (roll < uint32_t(removedPm))
                group.erase(group.begin() + k);
            else if (roll < uint32_t(removedPm + renamedPm))
                Rename(&group[k], random);
        }
    }
    // The 64-bit product cannot overflow int; 10000 items at 15 per mille add 150.
    const int added = int(int64_t(items) * addedPm / 1000);
    for (int n = 0; n < added; ++n) {
        auto& group = doc.groups[random.Next(uint32_t(doc.groups.size()))];
        // Inserted before the group's closing line, with ids continuing past the old maximum.
        group.insert(group.end() - 1, NewItem(doc, random, ++doc.maxId));
    }
    return doc.Text();
}

std::string RenameOne(const std::string& text)
{
    Document doc(text);
    Random random(7);
    // The middle group's first item; every generated group holds at least one.
    Rename(&doc.groups[doc.groups.size() / 2][1], random);
    return doc.Text();
}

std::string Reorder(const std::string& text)
{
    Document doc(text);
    Random random(11);
    // A Fisher–Yates shuffle of whole groups: lines inside a group, and so ids, do not move.
    for (size_t i = doc.groups.size(); i > 1; --i) std::swap(doc.groups[i - 1], doc.groups[random.Next(uint32_t(i))]);
    return doc.Text();
}

// Half as many programs again, as new groups between and after the old.
std::string Grow(const std::string& text, int items)
{
    Document doc(text);
    Random random(13);
    std::vector<std::vector<std::string>> grown;
    int added = 0;
    const size_t oldGroups = doc.groups.size();
    for (size_t g = 0; g < oldGroups; ++g) {
        grown.push_back(doc.groups[g]);
        // After about one old group in four, a new group reuses an old group's file name, so names
        // repeat across groups; NewItem still reads doc, so its one to three items copy old items
        // only.
        if (random.Next(4) == 0) {
            std::vector<std::string> group = {"    <Process Name=\"" +
                                              Attribute(doc.groups[random.Next(uint32_t(oldGroups))][0], "Name") +
                                              "\">\r\n"};
            for (uint32_t n = 1 + random.Next(3); n > 0; --n, ++added)
                group.push_back(NewItem(doc, random, ++doc.maxId));
            group.push_back("    </Process>\r\n");
            grown.push_back(group);
        }
    }
    // added counts items, not groups: GrownN.exe groups are appended until half the item count is
    // reached, overshooting by at most two.
    while (added < items / 2) {
        std::vector<std::string> group = {"    <Process Name=\"Grown" + std::to_string(added) + ".exe\">\r\n"};
        for (uint32_t n = 1 + random.Next(3); n > 0; --n, ++added) group.push_back(NewItem(doc, random, ++doc.maxId));
        group.push_back("    </Process>\r\n");
        grown.push_back(group);
    }
    doc.groups.swap(grown);
    return doc.Text();
}

}  // namespace

std::vector<UpdatePair> MakeUpdatePairs(int items)
{
    // Generated once; every pair's old side is this text packed.
    const std::string base = GenerateLibrary(items);
    const std::string old = BuildLibraryFile(base, kKey, kCompatLevel);
    auto pack = [](const std::string& text) { return BuildLibraryFile(text, kKey, kCompatLevel); };
    // Churn shares are per mille, 20 removed, 30 renamed and 15 added for the 5% pair and 120, 180
    // and 90 for the 30% one; fixed seeds keep each pair the same.
    return {
        {"one-renamed", old, pack(RenameOne(base))},
        {"churn-5pct", old, pack(Churn(base, items, 20, 30, 15, 5))},
        {"churn-30pct", old, pack(Churn(base, items, 120, 180, 90, 30))},
        {"reordered", old, pack(Reorder(base))},
        {"grown-50pct", old, pack(Grow(base, items))},
        {"identical", old, old},
    };
}

}  // namespace appatlas
