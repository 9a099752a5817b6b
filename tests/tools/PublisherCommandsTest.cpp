// lint, pack, diff and apply --library as a library publisher runs them:
// what cannot work is found or refused, with the reason and the place.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "PublisherExampleLibrary.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"
#include "library/LibraryFileBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <utility>

namespace appatlas {

namespace {

// Runs the tool built beside the tests, with the arguments appended after one space. Returns its
// exit code and its captured stdout and stderr.
ChildResult Cli(const std::wstring& arguments)
{
    return RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" " + arguments);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each wide character is cut to its low byte, which keeps ASCII paths and rule names as they are
// for searching narrow output and for failure messages.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A library whose SignNames repeat an id: the module does not load it.
const char kRepeatedSigner[] =
    "<ProcessLib>\n<Paths><p id='1' value='App'/></Paths>\n"
    "<CompanyNames><c id='1' Value='A'/></CompanyNames>\n"
    "<SignNames><s id='1' Value='S'/><s id='1' Value='T'/></SignNames>\n"
    "<Processes><g Name='a.exe'><i id='1' PathIndex='1' CanClose='1'/></g></Processes>\n"
    "</ProcessLib>\n";

TEST(CliLint, TheExampleLibrarysMatcherFindingsComeWithTheirLinesInTextJsonAndCsv)
{
    TempDirectory temp;
    const std::wstring xml = temp.File(L"example.xml");
    WriteBytes(xml, PublisherExampleLibrary());

    const ChildResult json = Cli(L"lint --json " + Quote(xml));
    EXPECT_EQ(1u, json.ExitCode) << json.Out << json.Err;
    const JsonValue parsed = JsonValue::Parse(json.Out);
    std::set<std::pair<long long, std::wstring>> got;
    for (const JsonValue& finding : parsed["Findings"].Items()) {
        got.emplace(finding["Line"].Integer(), finding["Rule"].Text());
        EXPECT_EQ(L"warning", finding["Severity"].Text());
    }
    const std::pair<long long, std::wstring> expected[] = {
        {31, L"unreachable-item"},        {32, L"unsettled-directory-key"}, {34, L"unsettled-directory-key"},
        {35, L"duplicate-item-id"},       {38, L"unreachable-item"},        {39, L"unsettled-directory-key"},
        {39, L"unreachable-item"},        {40, L"unsettled-directory-key"}, {40, L"unreachable-item"},
        {41, L"unreachable-item"},        {56, L"invalid-group-name"},
    };
    for (const auto& finding : expected)
        EXPECT_EQ(1u, got.count(finding)) << finding.first << " " << Narrow(finding.second) << "\n" << json.Out;
    EXPECT_EQ(0, parsed["Errors"].Integer());

    const ChildResult text = Cli(L"lint " + Quote(xml));
    EXPECT_EQ(1u, text.ExitCode);
    EXPECT_NE(std::string::npos, text.Out.find(Narrow(xml) + ":56:")) << text.Out;
    EXPECT_NE(std::string::npos, text.Out.find("warning: [invalid-group-name]")) << text.Out;

    // One CSV record a finding, after the header.
    const ChildResult csv = Cli(L"lint --csv " + Quote(xml));
    EXPECT_EQ(1u, csv.ExitCode);
    EXPECT_EQ(0u, csv.Out.find("File,Line,Column,Rule,Severity,Message\r\n")) << csv.Out;
    size_t records = 0;
    // Counts every CR LF, resuming the search two bytes past each match. The header line plus one
    // line per finding gives the number of findings plus one.
    for (size_t at = csv.Out.find("\r\n"); at != std::string::npos; at = csv.Out.find("\r\n", at + 2)) ++records;
    EXPECT_EQ(parsed["Findings"].Items().size() + 1, records) << csv.Out;

    // --strict: warnings count as errors.
    EXPECT_EQ(3u, Cli(L"lint --strict " + Quote(xml)).ExitCode);
    // Asking for both --json and --csv is a usage error, exit 2, rather than a lint result.
    EXPECT_EQ(2u, Cli(L"lint --json --csv " + Quote(xml)).ExitCode);
}

TEST(CliLint, TheSampleIsCleanEvenWhenStrictAndANewerCompatLevelIsAnError)
{
    const std::wstring sample = TestBinaryDirectory() + L"\\cli-fixtures\\" + APPATLAS_SAMPLE_LIBRARY;
    EXPECT_EQ(0u, Cli(L"lint --strict " + Quote(sample)).ExitCode);
    const ChildResult csv = Cli(L"lint --csv " + Quote(sample));
    EXPECT_EQ(0u, csv.ExitCode);
    EXPECT_EQ("File,Line,Column,Rule,Severity,Message\r\n", csv.Out);

    TempDirectory temp;
    const std::wstring dat = temp.File(L"newer.dat");
    // The sample is rebuilt into a data file with 2 as the level the finding later names,
    // "CompatLevel 2". Lint then reports exactly one finding, an error, and exits 3 even without
    // --strict.
    WriteBytes(dat, BuildLibraryFile(ReadBytes(sample), 0x5A, 2));
    const ChildResult json = Cli(L"lint --json " + Quote(dat));
    EXPECT_EQ(3u, json.ExitCode) << json.Out << json.Err;
    const JsonValue parsed = JsonValue::Parse(json.Out);
    ASSERT_EQ(1u, parsed["Findings"].Items().size()) << json.Out;
    EXPECT_EQ(L"compat-level-unsupported", parsed["Findings"][0]["Rule"].Text());
    EXPECT_EQ(L"error", parsed["Findings"][0]["Severity"].Text());
    EXPECT_NE(std::wstring::npos, parsed["Findings"][0]["Message"].Text().find(L"CompatLevel 2")) << json.Out;
}

// Each input is refused with exit 3, its reason on stderr and no output file. The same command
// with --force exits 0, writes the file and repeats the reason after "warning: ". Reasons carry
// file:line:column where a position exists.
TEST(CliPack, WhatTheModuleDoesNotLoadIsRefusedWithTheReasonAndTheLineUnlessForced)
{
    TempDirectory temp;
    const std::wstring sample = TestBinaryDirectory() + L"\\cli-fixtures\\" + APPATLAS_SAMPLE_LIBRARY;
    const std::wstring repeated = temp.File(L"repeated.xml"), passwd = temp.File(L"passwd");
    WriteBytes(repeated, kRepeatedSigner);
    WriteBytes(passwd, "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n");
    struct Case {
        std::wstring input;
        std::wstring options;
        const char* reason;
    } cases[] = {
        {repeated, L"", "repeated.xml:4:33: the module does not load this document: [duplicate-signer-id]"},
        {passwd, L"", "passwd:1:1: the module does not load this document:"},
        {sample, L" --compat 2", "CompatLevel 2 is newer than this module reads (1)"},
    };
    for (const Case& c : cases) {
        const std::wstring out = temp.File(L"out.dat");
        // The forced run of the previous case leaves out.dat behind, so deleting it first keeps
        // the Exists check after the refusal meaningful.
        DeleteFileW(out.c_str());
        const std::wstring args = L"pack " + Quote(c.input) + L" " + Quote(out) + c.options;
        const ChildResult refused = Cli(args);
        EXPECT_EQ(3u, refused.ExitCode) << Narrow(args);
        EXPECT_NE(std::string::npos, refused.Err.find(c.reason)) << refused.Err;
        EXPECT_NE(std::string::npos, refused.Err.find("not written (--force packs it anyway)")) << refused.Err;
        EXPECT_FALSE(Exists(out)) << Narrow(args);

        const ChildResult forced = Cli(args + L" --force");
        EXPECT_EQ(0u, forced.ExitCode) << forced.Err;
        EXPECT_NE(std::string::npos, forced.Err.find("warning: ")) << forced.Err;
        EXPECT_NE(std::string::npos, forced.Err.find(c.reason)) << forced.Err;
        EXPECT_TRUE(Exists(out)) << Narrow(args);
    }
}

// diff refuses with exit 3 an XML source where a data file is expected, and a data file whose
// document fails to load. It refuses with exit 2 an update name not starting with "appatlas";
// "Appatlas_2.upd" shows the prefix is matched by case.
TEST(CliDiff, AnUpdateThatCannotApplyIsRefused)
{
    TempDirectory temp;
    const std::wstring oldDat = temp.File(L"old.dat"), newDat = temp.File(L"new.dat");
    const std::wstring oldXml = temp.File(L"old.xml"), broken = temp.File(L"broken.dat");
    WriteBytes(oldDat, DataFile(LibraryDocument("app.exe")));
    WriteBytes(newDat, DataFile(LibraryDocument("other.exe")));
    WriteBytes(oldXml, LibraryDocument("app.exe"));
    // broken.dat wraps kRepeatedSigner, so the refusal names the repeated SignNames id and its
    // line.
    WriteBytes(broken, DataFile(kRepeatedSigner));
    const std::wstring update = temp.File(L"appatlas_x.upd");
    struct Case {
        std::wstring args;
        unsigned exitCode;
        const char* reason;
    } cases[] = {
        {Quote(oldXml) + L" " + Quote(newDat) + L" " + Quote(update), 3, "old.xml: not a data file"},
        {Quote(oldDat) + L" " + Quote(broken) + L" " + Quote(update), 3,
         "broken.dat: the document does not load: SignNames: id 1 appears twice (line 4)"},
        {Quote(oldDat) + L" " + Quote(newDat) + L" " + Quote(temp.File(L"update2.upd")), 2,
         "begins with \"appatlas\""},
        {Quote(oldDat) + L" " + Quote(newDat) + L" " + Quote(temp.File(L"Appatlas_2.upd")), 2,
         "begins with \"appatlas\""},
    };
    for (const Case& c : cases) {
        const ChildResult r = Cli(L"diff " + c.args);
        EXPECT_EQ(c.exitCode, r.ExitCode) << Narrow(c.args);
        EXPECT_NE(std::string::npos, r.Err.find(c.reason)) << r.Err;
        // No refusal may leave either update file behind, so both names are checked after every
        // case.
        EXPECT_FALSE(Exists(update));
        EXPECT_FALSE(Exists(temp.File(L"update2.upd")));
    }
    // --force makes an update between any two files, but never under a
    // name the module refuses.
    EXPECT_EQ(0u, Cli(L"diff --force " + cases[0].args).ExitCode);
    // --force lifts the check on the source files only; the bad file name is still a usage error.
    EXPECT_EQ(2u, Cli(L"diff --force " + cases[2].args).ExitCode);
    // The same update path, already written by the forced run above, is used again, and a diff
    // between two valid data files still exits 0.
    EXPECT_EQ(0u, Cli(L"diff " + Quote(oldDat) + L" " + Quote(newDat) + L" " + Quote(update)).ExitCode);
}

// A publisher tries an update on copies of the library: applied once it
// gives the new library; applied again, or to another library, it is
// refused with the decoder's reason and the refused result stays beside.
TEST(CliApply, AnUpdateAppliesToAChosenFileAndARefusalSaysWhyAndWhereItsResultIs)
{
    TempDirectory temp;
    const std::string oldFile = DataFile(LibraryDocument("app.exe"));
    const std::string newFile = DataFile(LibraryDocument("other.exe"));
    const std::string otherFile = DataFile(LibraryDocument("unrelated-program-with-a-longer-name.exe"));
    const std::wstring copy = temp.File(L"copy.dat"), other = temp.File(L"other.dat");
    // Both names begin with "appatlas" as diff requires. checked is built with the third argument
    // true and plain with false, which is the case without a checksum below.
    const std::wstring checked = temp.File(L"appatlas_2.upd"), plain = temp.File(L"appatlas_3.upd");
    WriteBytes(copy, oldFile);
    WriteBytes(other, otherFile);
    WriteBytes(checked, UpdateFile(oldFile, newFile, true));
    WriteBytes(plain, UpdateFile(oldFile, newFile, false));

    // The first apply turns copy into the new library byte for byte. It prints result 0x00000000
    // with the path and leaves no ".0" file beside it.
    const ChildResult applied = Cli(L"apply --library " + Quote(copy) + L" " + Quote(checked));
    EXPECT_EQ(0u, applied.ExitCode) << applied.Err;
    EXPECT_EQ("0x00000000 " + Narrow(copy) + " now holds the updated library\r\n", applied.Out);
    EXPECT_EQ(newFile, ReadBytes(copy));
    EXPECT_FALSE(Exists(copy + L".0"));

    struct Case {
        std::wstring library;
        std::wstring update;
        std::string before;  // the library's bytes, unchanged by the refusal
    } cases[] = {
        {copy, checked, newFile},
        {other, checked, otherFile},
    };
    // The update was made for the old library, so it is refused both for copy, which now holds the
    // new library, and for other. Each keeps its bytes; when a ".0" result is left beside it,
    // stderr must name that file.
    for (const Case& c : cases) {
        const ChildResult refused = Cli(L"apply --library " + Quote(c.library) + L" " + Quote(c.update));
        EXPECT_EQ(3u, refused.ExitCode) << refused.Out;
        EXPECT_NE(std::string::npos, refused.Err.find("0x8007000B the decoder refused the update: ")) << refused.Err;
        EXPECT_NE(std::string::npos, refused.Err.find("the update was made for another library")) << refused.Err;
        EXPECT_EQ(c.before, ReadBytes(c.library));
        if (Exists(c.library + L".0")) {
            EXPECT_NE(std::string::npos, refused.Err.find("left in " + Narrow(c.library) + ".0")) << refused.Err;
        }
    }

    // Without a checksum, a result that does not load is what tells.
    const ChildResult plainAgain = Cli(L"apply --json --library " + Quote(copy) + L" " + Quote(plain));
    // The update without a checksum is refused with the same code 0x8007000B. The JSON names the
    // library and a non-empty meaning, and copy keeps the new library's bytes.
    EXPECT_EQ(3u, plainAgain.ExitCode);
    const JsonValue parsed = JsonValue::Parse(plainAgain.Out);
    EXPECT_FALSE(parsed["Applied"].Boolean());
    EXPECT_EQ(L"0x8007000B", parsed["ResultText"].Text());
    EXPECT_EQ(copy, parsed["Library"].Text());
    EXPECT_FALSE(parsed["Meaning"].Text().empty());
    EXPECT_EQ(newFile, ReadBytes(copy));

    // Each missing file is named as what it is.
    const ChildResult noLibrary = Cli(L"apply --library " + Quote(temp.File(L"gone.dat")) + L" " + Quote(checked));
    // apply names which input is missing, either the library file ("the data file to update") or
    // the update itself, both with exit 3.
    EXPECT_EQ(3u, noLibrary.ExitCode);
    EXPECT_NE(std::string::npos, noLibrary.Err.find("gone.dat: no such file (the data file to update)"))
        << noLibrary.Err;
    const ChildResult noUpdate = Cli(L"apply --library " + Quote(copy) + L" " + Quote(temp.File(L"appatlas_9.upd")));
    EXPECT_EQ(3u, noUpdate.ExitCode);
    EXPECT_NE(std::string::npos, noUpdate.Err.find("appatlas_9.upd: no such file (the update)")) << noUpdate.Err;
}

}  // namespace

}  // namespace appatlas
