// Analysis benchmark: the time the analysis of the matcher's rules takes on
// synthetic libraries, beside the load that precedes it and the second read
// of the text that places its findings.
//
//   appatlas-bench-analysis.exe    one row each for 10,000 and 100,000 items
//                                  of the load benchmark's libraries (names
//                                  such as setup.exe shared by thousands of
//                                  items), and one for a library whose one
//                                  name is shared by 20,000 items, 200 of them
//                                  for any directory

#include "LibraryGenerator.h"

#include "BenchSupport.h"

#include "identify/MatchAnalysis.h"
#include "library/ItemPositions.h"

#include <cstdio>
#include <map>
#include <string>

namespace appatlas {

namespace {

// One name shared by items items: every 100th for any directory, the rest
// in one-level and two-level folders that repeat, with few companies.
std::string SharedNameLibrary(int items)
{
    std::string doc = "<ProcessLib>\n<Paths>\n";
    const int folders = items / 4;
    for (int p = 1; p <= folders; ++p) {
        doc += "<Path id=\"" + std::to_string(p) + "\" value=\"" +
            (p % 2 ? "Vendor " + std::to_string(p % 97) + "\\App " + std::to_string(p) : "App " + std::to_string(p)) +
            "\"/>\n";
    }
    doc += "</Paths>\n<CompanyNames>\n";
    for (int c = 1; c <= 50; ++c) doc += "<Company id=\"" + std::to_string(c) + "\" Value=\"Co " + std::to_string(c) + "\"/>\n";
    doc += "</CompanyNames>\n<SignNames>\n";
    for (int c = 1; c <= 50; ++c) doc += "<Signer id=\"" + std::to_string(c) + "\" Value=\"Sig " + std::to_string(c) + "\"/>\n";
    doc += "</SignNames>\n<Processes>\n<Process Name=\"setup.exe\">\n";
    for (int i = 1; i <= items; ++i) {
        const int path = i % 100 == 0 ? -1 : 1 + i % folders;
        doc += "<Item id=\"" + std::to_string(i) + "\" Description=\"Setup " + std::to_string(i % 5000) +
            "\" PathIndex=\"" + std::to_string(path) + "\" CompanyNameIndex=\"" + std::to_string(1 + i % 50) +
            "\" SignNameIndex=\"" + std::to_string(1 + i % 50) + "\" CanClose=\"1\"/>\n";
    }
    doc += "</Process>\n</Processes>\n</ProcessLib>\n";
    return doc;
}

void Row(const char* label, const std::string& text)
{
    ProcessLibData store;
    double start = Seconds();
    if (!store.LoadFromText(text.c_str(), text.size())) {
        std::printf("%-34s does not load\n", label);
        return;
    }
    const double load = Seconds() - start;
    start = Seconds();
    const ItemPositions positions = ItemPositions::Locate(store, text.data(), text.size());
    const double locate = Seconds() - start;
    start = Seconds();
    const std::vector<MatchFinding> findings = AnalyseMatchRules(store, &positions);
    const double analyse = Seconds() - start;

    std::map<std::string, int> byRule;
    for (const MatchFinding& finding : findings) ++byRule[MatchRuleId(finding.Rule)];
    std::string counts;
    for (const auto& rule : byRule) counts += " " + rule.first + "=" + std::to_string(rule.second);
    std::printf("%-34s %8zu %8.2f s %8.2f s %8.2f s %s\n", label, store.ItemsByName().size(), load, locate, analyse,
                counts.empty() ? " none" : counts.c_str());
}

}  // namespace

}  // namespace appatlas

int main()
{
    using namespace appatlas;
    std::printf("%-34s %8s %10s %10s %10s  %s\n", "library", "items", "load", "positions", "analysis", "findings");
    Row("generated, 10,000 items", GenerateLibrary(10000));
    Row("generated, 100,000 items", GenerateLibrary(100000));
    Row("one name shared by 20,000 items", SharedNameLibrary(20000));
    return 0;
}
