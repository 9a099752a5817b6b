// lint's rules, one broken library per rule: each finding names the right
// line and severity, and a library draws an error exactly when the module's
// own reader refuses it.

#include "lint/LibraryLinter.h"
#include "library/ProcessLibData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace appatlas {

namespace {

// The linter finds nothing in this library and the module loads it. Each case below breaks it with
// a single replacement.
const std::string kClean =
    "<ProcessLib>\n"
    "<Paths>\n"
    "<p id='1' value='Vendor\\App'/>\n"
    "<p id='2' value='Other'/>\n"
    "</Paths>\n"
    "<CompanyNames>\n"
    "<c id='1' Value='Vendor'/>\n"
    "<c id='2' Value='Other Co'/>\n"
    "</CompanyNames>\n"
    "<SignNames>\n"
    "<s id='1' Value='Vendor Signer'/>\n"
    "<s id='2' Value='Other Signer'/>\n"
    "</SignNames>\n"
    "<Processes>\n"
    "<g Name='app.exe'>\n"
    "<i id='1' PathIndex='1' CompanyNameIndex='1' SignNameIndex='1' CanClose='1' Description='App'/>\n"
    "<i id='2' PathIndex='2' CompanyNameIndex='2' SignNameIndex='2' CanClose='1' Description='Other app'/>\n"
    "</g>\n"
    "</Processes>\n"
    "</ProcessLib>\n";

int LineOf(const std::string& text, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset; ++i) line += text[i] == '\n';
    return line;
}

// Describes one broken library: the rule expected, whether the finding must be an error, the text
// edited, its replacement, and the text that marks the finding's line.
struct Case {
    const char* rule;
    bool error;
    std::string find;     // in the clean library...
    std::string replace;  // ...replaced by this
    std::string at;       // the finding's line holds this (default: replace)
};

TEST(LibraryLinter, TheCleanLibraryHasNoFindings)
{
    EXPECT_TRUE(LintLibraryText(kClean.c_str(), kClean.size()).empty());
}

TEST(LibraryLinter, EachRuleOnALibraryThatBreaksIt)
{
    const std::string item1 =
        "<i id='1' PathIndex='1' CompanyNameIndex='1' SignNameIndex='1' CanClose='1' Description='App'/>";
    // Both multi-line snippets are found whole in kClean, so a case can swap out several lines at
    // once.
    const std::string paths = "<Paths>\n<p id='1' value='Vendor\\App'/>\n<p id='2' value='Other'/>\n</Paths>\n";
    // One case replaces the whole library with a wrongly named root. Another deletes CompanyNames
    // and expects the finding on the root's line. The zero-byte case is built with an explicit
    // length of 12, so the NUL stays inside the string.
    const Case cases[] = {
        {"xml-error", true, "</g>", "</h>", "</h>"},
        {"section-missing", true, kClean, "<ProcessLibs/>\n", ""},
        {"section-missing", true,
         "<CompanyNames>\n<c id='1' Value='Vendor'/>\n<c id='2' Value='Other Co'/>\n</CompanyNames>\n", "",
         "<ProcessLib>"},
        {"section-missing", true, "<ProcessLib>\n", "<ProcessLib>\n<!--SignNames-->\n", "<!--SignNames-->"},
        {"section-empty", true, paths, "<Paths>\n</Paths>\n", "<Paths>"},
        {"section-first-not-element", true, "<SignNames>\n", "<SignNames>\n<!-- signers -->\n", "<!-- signers -->"},
        {"section-first-not-element", true, "<Processes>\n", "<Processes>text\n", "<Processes>"},
        {"group-first-not-element", false, "<g Name='app.exe'>\n", "<g Name='app.exe'>\n<!-- items -->\n",
         "<!-- items -->"},
        {"duplicate-path-id", false, "<p id='2' value='Other'/>", "<p id='1' value='Other'/>", ""},
        {"path-never-matches", false, "<p id='2' value='Other'/>", "<p id='2' value=''/><p id='2' value='Other'/>", ""},
        {"path-never-matches", false, "value='Other'", "value='\\Other'", ""},
        {"path-never-matches", false, "value='Other'", "value='Other\\'", ""},
        {"path-never-matches", false, "value='Other'", "value='a\\b\\Other'", ""},
        {"path-never-matches", false, "value='Other'", "value=' Other'", ""},
        {"path-never-matches", false, "value='Vendor\\App'", "value='Vendor \\App'", ""},
        {"duplicate-company-id", false, "<c id='2' Value='Other Co'/>",
         "<c id='1' Value='Other Co'/><c id='2' Value='x'/>", ""},
        {"duplicate-signer-id", true, "<s id='2' Value='Other Signer'/>",
         "<s id='1' Value='Other Signer'/><s id='2' Value='x'/>", ""},
        {"company-text-shadowed", false, "Value='Other Co'", "Value='VENDOR'", ""},
        {"signer-text-shadowed", false, "Value='Vendor Signer'", "Value='other SIGNER'", "Other Signer"},
        {"unknown-path-id", false, "PathIndex='2'", "PathIndex='7'", ""},
        {"unknown-name-id", false, "CompanyNameIndex='2'", "CompanyNameIndex='9'", ""},
        {"unknown-name-id", false, "SignNameIndex='2'", "SignNameIndex='0'", ""},
        {"item-missing-attribute", false, item1,
         "<i PathIndex='1' CompanyNameIndex='1' SignNameIndex='1' CanClose='1'/>", ""},
        {"item-missing-attribute", false, item1, "<i id='1' CompanyNameIndex='1' SignNameIndex='1' CanClose='1'/>", ""},
        {"item-missing-attribute", false, item1, "<i id='1' PathIndex='1' CompanyNameIndex='1' SignNameIndex='1'/>",
         ""},
        {"group-name-not-folded", false, "Name='app.exe'", "Name='\xC3\x84rger.exe'", ""},
        {"unsettled-descriptions", false,
         "PathIndex='2' CompanyNameIndex='2' SignNameIndex='2' CanClose='1' Description='Other app'",
         "PathIndex='1' CompanyNameIndex='2' SignNameIndex='2' CanClose='1' Description='APP'", ""},
        {"unsettled-descriptions", false, "CompanyNameIndex='2' SignNameIndex='2' CanClose='1' Description='Other app'",
         "CompanyNameIndex='1' SignNameIndex='2' CanClose='1' Description='aPP'", ""},
        {"invalid-utf8", false, "Value='Other Co'", "Value='Other \xFF Co'", ""},
        {"zero-byte", false, "<Processes>", std::string("<Processes>\0", 12), ""},
    };
    for (const Case& c : cases) {
        std::string text = kClean;
        // Only the first occurrence is replaced, and the search text must exist or the case means
        // nothing.
        const size_t where = text.find(c.find);
        ASSERT_NE(std::string::npos, where) << c.find;
        text.replace(where, c.find.size(), c.replace);
        const std::string& at = c.at.empty() ? c.replace : c.at;
        const int line = LineOf(text, text.find(at));

        const std::vector<LintFinding> findings = LintLibraryText(text.c_str(), text.size());
        const LintFinding* found = nullptr;
        for (const LintFinding& f : findings)
            if (f.Rule == std::string(c.rule) && f.Line == line) found = &f;
        std::string all;
        // Lists every finding as line:column rule, so a failure shows what the linter reported
        // instead.
        for (const LintFinding& f : findings)
            all += std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " + f.Rule + "\n";
        ASSERT_NE(nullptr, found) << c.rule << " at line " << line << " in\n" << text << "\nfound:\n" << all;
        EXPECT_EQ(c.error, found->Error) << c.rule;
        EXPECT_FALSE(found->Message.empty());

        // Whether the linter reports any error anywhere must agree with the module's loader, where
        // LoadFromText returning 0 means the text was refused.
        bool anyError = false;
        for (const LintFinding& f : findings) anyError = anyError || f.Error;
        ProcessLibData store;
        EXPECT_EQ(anyError, store.LoadFromText(text.c_str(), text.size()) == 0) << c.rule << "\n" << text;
    }
}

TEST(LibraryLinter, DocumentsTheModuleRefusesForTheirShapeAreNeverParsed)
{
    // Deep enough to exhaust the stack of a parser that recursed into it,
    // wide enough to stall one, and a character cut by the end.
    std::string deep = "<ProcessLib><Paths><p id='1' value='x'>";
    // Opens 200000 nested elements and never closes them.
    for (int i = 0; i < 200000; ++i) deep += "<d>";
    std::string wide = "<ProcessLib><Paths><p id='1'";
    // Gives one element 100000 distinct attributes.
    for (int i = 0; i < 100000; ++i) wide += " a" + std::to_string(i) + "='1'";
    wide += "/></Paths></ProcessLib>";
    // Ends on the lead byte C3 with its continuation byte missing.
    const std::string cut = "<ProcessLib><Paths>\xC3";
    const std::string* const texts[] = {&deep, &wide, &cut};
    for (const std::string* text : texts) {
        const std::vector<LintFinding> findings = LintLibraryText(text->c_str(), text->size());
        const auto shape = std::find_if(findings.begin(), findings.end(), [](const LintFinding& f) {
            return std::strcmp(f.Rule, "document-shape") == 0;
        });
        // Each of the three documents must draw a document-shape finding, and that finding must be
        // an error.
        ASSERT_NE(findings.end(), shape) << text->size() << " bytes";
        EXPECT_TRUE(shape->Error);
    }
}

TEST(LibraryLinter, ColumnsCountCharactersFromOne)
{
    const std::string text = kClean;
    std::string broken = text;
    // Inserts é and a space before the second path entry without removing anything. Text in that
    // position is not a finding.
    broken.replace(broken.find("<p id='2'"), 0, "\xC3\xA9 ");  // text before the entry
    const std::vector<LintFinding> none = LintLibraryText(broken.c_str(), broken.size());
    EXPECT_TRUE(none.empty());

    broken = text;
    // Replaces the 25-character entry with one indented by two spaces whose value is empty, which
    // triggers path-never-matches.
    broken.replace(broken.find("<p id='2' value='Other'/>"), 25, "  <p id='2' value=''/>");
    const std::vector<LintFinding> findings = LintLibraryText(broken.c_str(), broken.size());
    ASSERT_FALSE(findings.empty());
    EXPECT_STREQ("path-never-matches", findings[0].Rule);
    EXPECT_EQ(4, findings[0].Line);
    EXPECT_EQ(3, findings[0].Column);
}

}  // namespace

}  // namespace appatlas
