// Every example command of the README's tool section, run as the README runs
// it (from the clone's root, with the tool in build/x86/product/bin), and
// what it prints compared with what the README shows.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

namespace appatlas {

namespace {

// How the README names the clone's root, and where its examples find the tool.
const char kReadmeRoot[] = "Z:\\src\\appatlas";
const wchar_t kToolFolder[] = L"build\\x86\\product\\bin";

// Commands whose output depends on the machine: the processes running, the
// architecture of the tool. They still have to run.
bool MachineDependent(const std::vector<std::wstring>& words)
{
    return !words.empty() && (words[0] == L"scan" || words[0] == L"--version");
}

struct Example {
    std::string Command;  // after "appatlas-cli "
    std::vector<std::string> Output;
};

// The indented "$ appatlas-cli ..." lines of the tool section, each with the
// indented block that follows it (blank lines inside included, as Markdown
// keeps them in a code block).
std::vector<Example> ToolSectionExamples(const std::string& readme)
{
    const size_t start = readme.find("\n## The tool\n");
    const size_t end = readme.find("\n## ", start + 1);
    const std::vector<std::string> lines = Lines(readme.substr(start, end - start));
    const std::string prompt = "    $ appatlas-cli ";
    std::vector<Example> examples;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, prompt.size(), prompt) != 0) continue;
        Example example{lines[i].substr(prompt.size()), {}};
        size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            const std::string& line = lines[j];
            if (line.compare(0, 6, "    $ ") == 0) break;
            if (line.empty()) {
                example.Output.push_back("");
                continue;
            }
            if (line.compare(0, 4, "    ") != 0) break;
            example.Output.push_back(line.substr(4));
        }
        while (!example.Output.empty() && example.Output.back().empty()) example.Output.pop_back();
        examples.push_back(example);
        i = j - 1;
    }
    return examples;
}

// The shell's words: blanks separate them, single quotes keep them together.
std::vector<std::wstring> Words(const std::string& command)
{
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false, any = false;
    for (char c : command) {
        if (c == '\'') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += wchar_t((unsigned char)c);
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A path as a JSON string shows it: every backslash doubled.
std::string JsonEscaped(const std::string& path)
{
    std::string out;
    for (char c : path) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

TEST(Readme, ToolSectionExamplesPrintWhatTheReadmeShows)
{
    const std::wstring fixtures = TestBinaryDirectory() + L"\\cli-fixtures\\";
    const std::string readme = ReadBytes(fixtures + APPATLAS_README);
    const std::vector<Example> examples = ToolSectionExamples(readme);
    ASSERT_GE(examples.size(), 10u);

    // A fresh clone's root: the sample library, and the tool and its DLL
    // where the build puts them.
    TempDirectory root;
    CreateDirectoryW(root.File(L"samples").c_str(), nullptr);
    for (const wchar_t* sample : {L"library.xml", L"broken.xml", L"library-update.xml"})
        WriteBytes(root.File(std::wstring(L"samples\\") + sample), ReadBytes(fixtures + sample));
    std::wstring folder = root.Path();
    for (const wchar_t* part : {L"build", L"x86", L"product", L"bin"}) {
        folder += std::wstring(L"\\") + part;
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    for (const wchar_t* file : {L"appatlas-cli.exe", L"appatlas.dll"})
        ASSERT_TRUE(CopyFileW((TestBinaryDirectory() + L"\\" + file).c_str(),
                              (root.Path() + L"\\" + kToolFolder + L"\\" + file).c_str(), FALSE));
    const std::wstring tool = root.Path() + L"\\" + kToolFolder + L"\\appatlas-cli.exe";

    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryW(root.Path().c_str()));
    const std::string here(root.Path().begin(), root.Path().end());
    for (const Example& example : examples) {
        const std::vector<std::wstring> words = Words(example.Command);
        std::wstring line = Quote(tool);
        for (const std::wstring& word : words) line += L" " + Quote(word);
        const ChildResult r = RunChild(line);
        EXPECT_NE(2u, r.ExitCode) << example.Command << "\n" << r.Err;
        if (MachineDependent(words)) continue;
        std::string out = r.Out;
        Replace(out, here, kReadmeRoot);
        Replace(out, JsonEscaped(here), JsonEscaped(kReadmeRoot));
        const std::vector<std::string> printed = Lines(out);
        // "..." in the README stands for lines it leaves out.
        size_t at = 0;
        for (size_t i = 0; i < example.Output.size(); ++i) {
            const std::string& expected = example.Output[i];
            if (expected == "...") {
                const std::string& next = i + 1 < example.Output.size() ? example.Output[i + 1] : std::string();
                while (at < printed.size() && printed[at] != next) ++at;
                continue;
            }
            ASSERT_LT(at, printed.size()) << example.Command << ": missing \"" << expected << "\"\n" << out;
            EXPECT_EQ(expected, printed[at]) << example.Command << "\n" << out;
            ++at;
        }
        if (example.Output.empty() || example.Output.back() != "...")
            EXPECT_EQ(printed.size(), at) << example.Command << ": prints more than the README shows\n" << out;
    }
    SetCurrentDirectoryW(saved);
}

}  // namespace

}  // namespace appatlas
