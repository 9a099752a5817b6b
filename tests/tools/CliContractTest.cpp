// What every command of appatlas-cli promises a shell user and a script: one
// way of parsing options, help that touches nothing, paths taken as the
// shell means them, a reason for every failure, exit codes by meaning, one
// JSON vocabulary and CSV.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "LibraryDocumentBuilder.h"
#include "TempDirectory.h"
#include "library/LibraryFileBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace appatlas {

namespace {

// Full path of the tool in the test binary directory, passed through Quote so that it can stand
// first on a command line even when the directory holds spaces.
std::wstring Tool()
{
    return Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe");
}

ChildResult Cli(const std::wstring& arguments)
{
    // Runs the tool directly with the arguments after a single space; the ChildResult gives the
    // exit code and what the tool wrote to stdout (Out) and stderr (Err).
    return RunChild(Tool() + L" " + arguments);
}

// Through cmd, for standard input from a file.
ChildResult CliWithInput(const std::wstring& arguments, const std::wstring& input)
{
    // The `<` redirection is done by cmd, not by the tool, so the tool sees only its arguments and
    // finds the file's bytes on its standard input; the outer quotes keep the quoted tool path and
    // the redirection in one string for /c.
    return RunChild(L"cmd.exe /c \"" + Tool() + L" " + arguments + L" < " + Quote(input) + L"\"");
}

std::wstring SampleLibrary()
{
    // The sample library document under cli-fixtures beside the test binaries; its file name comes
    // from the APPATLAS_SAMPLE_LIBRARY macro.
    return TestBinaryDirectory() + L"\\cli-fixtures\\" + APPATLAS_SAMPLE_LIBRARY;
}

std::string Narrow(const std::wstring& text)
{
    // Truncates each wchar_t to a char, so the result matches the tool's output only for ASCII
    // text; it is used for paths the tests build and for failure messages.
    return std::string(text.begin(), text.end());
}

// True when the directory has no entries other than "." and "..", and also when it cannot be
// listed at all, a missing directory included.
bool IsEmptyDirectory(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    // The "\*" pattern lists every entry of the directory, subdirectories and the two dot entries
    // included.
    const HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        const std::wstring name = data.cFileName;
        // The dot entries are present in every listing, so only other names make the directory
        // non-empty.
        if (name != L"." && name != L"..") empty = false;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return empty;
}

// Every key of every object in value is PascalCase.
void ExpectPascalCaseKeys(const JsonValue& value, const std::string& where);

// Each test gets a fresh temporary directory holding appatlas.dat packed from the sample; the
// ASSERT in SetUp stops the test if pack does not exit 0.
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        dat = temp.File(L"appatlas.dat");
        // Pack writes the container from the sample with default options, the same bytes the stdin
        // and stdout tests compare against.
        ASSERT_EQ(0u, Cli(L"pack " + Quote(SampleLibrary()) + L" " + Quote(dat)).ExitCode);
    }
    TempDirectory temp;
    // Absolute path of the packed library; tests compare the tool's "Library" output against it to
    // show the tool reports the absolute path it loaded.
    std::wstring dat;
};

TEST_F(Library, UsageErrorsExitWithTwoNameTheReasonAndDoNothing)
{
    // A separate, empty directory that stays empty only if no rejected command writes anything.
    TempDirectory out;
    // An output operand inside out; its file must not appear after a usage error.
    const std::wstring o = Quote(out.File(L"o.dat"));
    const std::wstring lib = L" --library " + Quote(dat);
    struct Case {
        std::wstring args;
        const char* command;
        const char* reason;
    } cases[] = {
        {L"pack " + Quote(SampleLibrary()), "pack", "missing operand"},
        {L"pack " + Quote(SampleLibrary()) + L" " + o + L" extra", "pack", "unexpected operand 'extra'"},
        {L"pack " + Quote(SampleLibrary()) + L" " + o + L" --key", "pack", "--key needs a value"},
        {L"pack " + Quote(SampleLibrary()) + L" " + o + L" --key 256", "pack", "bad value '256'"},
        {L"pack " + Quote(SampleLibrary()) + L" " + o + L" --key=-1", "pack", "bad value '-1'"},
        {L"pack " + Quote(SampleLibrary()) + L" " + o + L" --compat x", "pack", "bad value 'x'"},
        {L"unpack " + Quote(dat), "unpack", "missing operand"},
        {L"unpack " + Quote(dat) + L" " + o + L" --JSON", "unpack", "unknown option '--JSON'"},
        {L"inspect", "inspect", "missing operand"},
        {L"inspect a b", "inspect", "unexpected operand 'b'"},
        {L"lint --json=1 " + Quote(SampleLibrary()), "lint", "--json takes no value"},
        {L"query" + lib, "query", "nothing to do"},
        {L"query --JSON C:\\x.exe" + lib, "query", "unknown option '--JSON'"},
        {L"query --json --csv C:\\x.exe" + lib, "query", "--json and --csv exclude each other"},
        {L"query --ext .exe C:\\x.exe" + lib, "query", "--ext needs --recurse"},
        {L"query C:\\x.exe --library", "query", "--library needs a value"},
        {L"query C:\\x.exe" + lib + lib, "query", "--library is given twice"},
        {L"explain --recurse C:\\windows" + lib, "explain", "unknown option '--recurse'"},
        {L"scan extra" + lib, "scan", "unexpected operand 'extra'"},
        {L"where x", "where", "unexpected operand 'x'"},
        {L"diff " + Quote(dat) + L" " + Quote(dat), "diff", "missing operand"},
        {L"diff " + Quote(dat) + L" " + Quote(dat) + L" " + o + L" --checksum=1", "diff", "--checksum takes no value"},
        {L"apply", "apply", "missing operand"},
        {L"apply a.upd b.upd", "apply", "unexpected operand 'b.upd'"},
        {L"changes " + Quote(dat), "changes", "missing operand"},
        {L"changes --json --csv " + Quote(dat) + L" " + Quote(dat), "changes", "--json and --csv exclude each other"},
        {L"learn", "learn", "missing operand"},
        {L"learn C:\\x.exe --out", "learn", "--out needs a value"},
    };
    // Each bad line must exit 2, print nothing on stdout, give "appatlas-cli <command>: <reason>"
    // and that command's usage on stderr, and leave out empty; for example pack with a trailing
    // "extra" must be refused before o.dat is written.
    for (const Case& c : cases) {
        const ChildResult r = Cli(c.args);
        EXPECT_EQ(2u, r.ExitCode) << Narrow(c.args) << "\n" << r.Err;
        EXPECT_EQ("", r.Out) << Narrow(c.args);
        EXPECT_NE(std::string::npos, r.Err.find(std::string("appatlas-cli ") + c.command + ": " + c.reason))
            << Narrow(c.args) << "\n"
            << r.Err;
        // The usage shown is the failing command's own, not the general one.
        EXPECT_NE(std::string::npos, r.Err.find(std::string("usage: appatlas-cli ") + c.command)) << r.Err;
        // This is the "do nothing" half of the contract: a refused pack or diff has created no
        // output file.
        EXPECT_TRUE(IsEmptyDirectory(out.Path())) << Narrow(c.args);
    }
    // No command, an unknown command, help for an unknown command, and a bad option after
    // --version all fall back to the general usage with exit 2; help for a known command exits 0
    // in the help test.
    for (const wchar_t* args : {L"", L"frobnicate", L"help frobnicate", L"--version --bogus"}) {
        const ChildResult r = Cli(args);
        EXPECT_EQ(2u, r.ExitCode) << Narrow(args);
        EXPECT_NE(std::string::npos, r.Err.find("usage: appatlas-cli")) << r.Err;
    }
}

TEST_F(Library, OptionsTakeTheirValueEitherWayAndDoubleDashEndsThem)
{
    // The joined "--library=path" form; the reported Library equals dat, the absolute path of the
    // fixture.
    const ChildResult joined = Cli(L"query --json --library=" + Quote(dat) + L" C:\\windows\\system32\\notepad.exe");
    EXPECT_EQ(0u, joined.ExitCode) << joined.Err;
    EXPECT_EQ(dat, JsonValue::Parse(joined.Out)["Library"].Text());
    // After "--", "--json" is a path (not in the library) and text is printed.
    const ChildResult ended = Cli(L"query --library " + Quote(dat) + L" -- --json");
    // Exit 1 is query's answer that a path is not in the library, not a failure.
    EXPECT_EQ(1u, ended.ExitCode) << ended.Err;
    // Text output is the path on its own line, then indented fields; seeing "--json" as that path
    // line proves it was taken as an operand.
    EXPECT_NE(std::string::npos, ended.Out.find("--json\r\n  Exists: no")) << ended.Out;
}

// Help prints on stdout and exits 0, whatever else is on the line, and
// touches nothing: a copy of the tool beside its DLL creates no Data
// directory, and apply --help applies nothing.
TEST(CliHelp, EveryCommandHasHelpThatTouchesNothing)
{
    TempDirectory temp;
    // The tool and its DLL are copied into an empty directory, so any directory or file that help
    // created would show up there.
    ASSERT_TRUE(CopyFileW((TestBinaryDirectory() + L"\\appatlas-cli.exe").c_str(),
                          temp.File(L"appatlas-cli.exe").c_str(), FALSE));
    ASSERT_TRUE(
        CopyFileW((TestBinaryDirectory() + L"\\appatlas.dll").c_str(), temp.File(L"appatlas.dll").c_str(), FALSE));
    const std::wstring tool = Quote(temp.File(L"appatlas-cli.exe"));
    // The commands as the tool's own help lists them, so that a new command
    // is held to this contract without a change here.
    std::vector<std::wstring> commands;
    // The command list is read from the copy's own help output.
    const std::string help = RunChild(tool + L" help").Out;
    // Parsing starts at the "commands:" heading so lines of the usage text above it are not taken
    // as commands.
    std::istringstream listing(help.substr(help.find("commands:")));
    for (std::string line; std::getline(listing, line);) {
        // A command line is indented by exactly two spaces, with the name up to the next space: "
        // pack <xml> <dat>" gives "pack"; lines indented further are skipped.
        if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ')
            commands.emplace_back(line.begin() + 2, line.begin() + line.find(' ', 2));
    }
    // At least twelve names, with pack first, show the listing was parsed as expected rather than
    // yielding nothing.
    ASSERT_GE(commands.size(), 12u);
    EXPECT_EQ(L"pack", commands.front());
    for (const std::wstring& command : commands) {
        // Three spellings of help for each command; the third puts -h after an operand and an
        // unknown option, and help must still win with exit 0.
        for (const std::wstring& line : {tool + L" " + command + L" --help", tool + L" help " + command,
                                         tool + L" " + command + L" appatlas_1.upd --bogus -h"}) {
            const ChildResult r = RunChild(line);
            EXPECT_EQ(0u, r.ExitCode) << Narrow(line) << r.Err;
            // find returning 0 means the usage line is the very first text on stdout.
            EXPECT_EQ(0u, r.Out.find("usage: appatlas-cli " + Narrow(command))) << r.Out;
            // Sections every command's help carries; "  3  " only requires that exit code 3 is
            // described.
            for (const char* part : {"options:", "exit codes:", "  0  success", "  2  usage error", "  3  "})
                EXPECT_NE(std::string::npos, r.Out.find(part)) << part << "\n" << r.Out;
            EXPECT_EQ("", r.Err);
        }
    }
    // No Data directory appeared beside the copied tool after all these runs.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp.File(L"Data").c_str()));
    // No file named --help was created, so --help was never taken as an output operand.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp.File(L"--help").c_str()));
    // Exit code 1 is documented per command, with a meaning fitting that command.
    EXPECT_NE(std::string::npos,
              RunChild(tool + L" help query").Out.find("  1  at least one path is not in the library"));
    EXPECT_NE(std::string::npos, RunChild(tool + L" help lint").Out.find("  1  warnings only"));
    EXPECT_EQ(0u, RunChild(tool + L" help").ExitCode);
}

// A relative library name is taken against the current directory, as the
// shell user means it, and the output names the absolute path used.
TEST_F(Library, RelativePathsAreTakenAgainstTheCurrentDirectory)
{
    wchar_t saved[MAX_PATH];
    // The working directory is saved so it can be restored at the end, as later tests in the same
    // process rely on it.
    GetCurrentDirectoryW(MAX_PATH, saved);
    // From here on, "appatlas.dat" names the fixture's dat file.
    ASSERT_TRUE(SetCurrentDirectoryW(temp.Path().c_str()));
    // sub gives the "sub\..\" form something to resolve through and receives the unpacked and
    // repacked files.
    ASSERT_TRUE(CreateDirectoryW(temp.File(L"sub").c_str(), nullptr));
    struct Case {
        const wchar_t* args;
        unsigned long exit;
    } cases[] = {
        {L"query --json --library appatlas.dat C:\\windows\\system32\\notepad.exe", 0},
        {L"query --json --library .\\appatlas.dat C:\\windows\\system32\\notepad.exe", 0},
        {L"query --json --library sub\\..\\appatlas.dat C:\\windows\\system32\\notepad.exe", 0},
        {L"explain --json --library appatlas.dat C:\\windows\\system32\\notepad.exe", 0},
        {L"scan --json --library appatlas.dat", 0},
        {L"inspect --json appatlas.dat", 0},
    };
    for (const Case& c : cases) {
        const ChildResult r = Cli(c.args);
        EXPECT_EQ(c.exit, r.ExitCode) << Narrow(c.args) << r.Err;
        // Only the first line is parsed, since query and scan may print JSON Lines; in every case
        // Library must be the absolute dat, however the name was spelled.
        EXPECT_EQ(dat, JsonValue::Parse(Lines(r.Out).at(0))["Library"].Text()) << Narrow(c.args);
    }
    // Operands too: pack and unpack by relative names, query of a relative path.
    EXPECT_EQ(0u, Cli(L"unpack appatlas.dat sub\\back.xml").ExitCode);
    // Unpack by relative names restores the sample byte for byte.
    EXPECT_EQ(ReadBytes(SampleLibrary()), ReadBytes(temp.File(L"sub\\back.xml")));
    const ChildResult packed = Cli(L"pack sub\\back.xml sub\\again.dat");
    EXPECT_EQ(0u, packed.ExitCode);
    // The container's 80-byte header, then the document.
    const std::string written = std::to_string(80 + ReadBytes(SampleLibrary()).size()) + " bytes written\r\n";
    EXPECT_EQ(Narrow(temp.File(L"sub\\again.dat")) + ": " + written, packed.Out);
    const ChildResult query = Cli(L"query --json --library appatlas.dat sub\\notepad.exe");
    // sub\notepad.exe need not exist; the tool still reports it as an absolute path resolved
    // against the working directory.
    EXPECT_EQ(temp.File(L"sub\\notepad.exe"), JsonValue::Parse(query.Out)["ExePath"].Text());
    // Restores the working directory saved at the start.
    SetCurrentDirectoryW(saved);
}

// The reason comes from the same checks inspect makes, for every command
// that reads a library, with the file named and exit code 3.
TEST(CliReasons, ALibraryThatDoesNotLoadIsNamedWithTheReason)
{
    TempDirectory temp;
    const std::wstring xml = temp.File(L"library.xml");
    // An XML document under a .dat-looking role, to check that the tool recognises XML and points
    // to pack.
    WriteBytes(xml, ReadBytes(SampleLibrary()));
    const std::wstring newer = temp.File(L"newer.dat");
    // The sample in a container built with 5 as the third argument, which the expected reason
    // reports as CompatLevel 5.
    WriteBytes(newer, BuildLibraryFile(ReadBytes(SampleLibrary()), 0x21, 5));
    const std::wstring twice = temp.File(L"twice.dat");
    WriteBytes(twice,
               BuildLibraryFile("<ProcessLib>\r\n<Paths><p id='1' value='a'/></Paths>\r\n"
                                "<CompanyNames><c id='1' Value='A'/></CompanyNames>\r\n"
                                "<SignNames><s id='1' Value='S'/><s id='1' Value='T'/></SignNames>\r\n"
                                "<Processes><g Name='a.exe'><i id='1'/></g></Processes></ProcessLib>",
                                0x21, 0));
    struct Case {
        std::wstring file;
        std::string reason;
    } cases[] = {
        {temp.File(L"missing.dat"), "no such file"},
        {xml, "not a data file (the first bytes are XML: use pack)"},
        {newer, "CompatLevel 5 is newer than this module reads (1)"},
        {twice, "the document does not load: SignNames: id 1 appears twice (line 4)"},
    };
    for (const Case& c : cases) {
        const std::string expected = "appatlas-cli: " + Narrow(c.file) + ": " + c.reason + "\r\n";
        // The four commands that read a library must give the same reason, as the comment above
        // the test states.
        for (const std::wstring& command : {L"query --library " + Quote(c.file) + L" C:\\x.exe",
                                            L"explain --library " + Quote(c.file) + L" C:\\x.exe",
                                            L"scan --library " + Quote(c.file), L"inspect " + Quote(c.file)}) {
            const ChildResult r = Cli(command);
            // Exit 3 marks a failure to do the work, as against 2 for usage and 1 for a negative
            // answer.
            EXPECT_EQ(3u, r.ExitCode) << Narrow(command);
            EXPECT_NE(std::string::npos, r.Err.find(expected)) << Narrow(command) << "\n" << r.Err;
        }
    }
}

// The DLL beside the tool: missing, or built for the other architecture
// (its PE header's machine field changed, which the loader refuses).
TEST(CliReasons, ADllThatCannotBeLoadedIsNamedWithTheReason)
{
    TempDirectory temp;
    const std::wstring tool = temp.File(L"appatlas-cli.exe");
    // Only the tool is copied; the DLL is left out so the first case finds it missing.
    ASSERT_TRUE(CopyFileW((TestBinaryDirectory() + L"\\appatlas-cli.exe").c_str(), tool.c_str(), FALSE));
    const std::wstring dll = temp.File(L"appatlas.dll");
    const std::wstring dat = temp.File(L"appatlas.dat");
    // The library is packed by the tool in the test binary directory, whose DLL loads.
    ASSERT_EQ(0u, Cli(L"pack " + Quote(SampleLibrary()) + L" " + Quote(dat)).ExitCode);

    // The test's own pointer size stands for the tool's architecture, as the expected reason names
    // ownArch as the tool's.
    const bool x64 = sizeof(void*) == 8;
    std::string image = ReadBytes(TestBinaryDirectory() + L"\\appatlas.dll");
    // In the PE format the DOS header holds at 0x3C the offset of the "PE\0\0" signature; the COFF
    // Machine field follows 4 bytes after it.
    const uint32_t peOffset = *reinterpret_cast<const uint32_t*>(&image[0x3C]);
    // 0x014C is the i386 machine value and 0x8664 the AMD64 one; the other of the two is written
    // so the loader refuses the image.
    const uint16_t other = x64 ? 0x014C : 0x8664;
    memcpy(&image[peOffset + 4], &other, sizeof other);
    const std::string otherArch = x64 ? "x86" : "x64";
    const std::string ownArch = x64 ? "x64" : "x86";

    struct Case {
        bool present;
        std::string reason;
    } cases[] = {{false, "no such file"}, {true, "built for " + otherArch + " while this tool is " + ownArch}};
    for (const Case& c : cases) {
        if (c.present) WriteBytes(dll, image);
        const std::string expected = Narrow(dll) + ": " + c.reason;
        // Commands that need the DLL in different ways, including where and --version, all exit 3
        // naming the DLL's path and the reason.
        for (const std::wstring& args : {L"query --library " + Quote(dat) + L" C:\\x.exe", std::wstring(L"where"),
                                         L"apply " + Quote(temp.File(L"appatlas_1.upd")), std::wstring(L"--version")}) {
            const ChildResult r = RunChild(Quote(tool) + L" " + args);
            EXPECT_EQ(3u, r.ExitCode) << Narrow(args);
            // Stdout and stderr are searched together, so the check holds wherever a command
            // prints the reason.
            EXPECT_NE(std::string::npos, (r.Err + r.Out).find(expected)) << Narrow(args) << "\n" << r.Err << r.Out;
        }
        // --version --json still prints a JSON document, with Dll.Loads false and the reason
        // inside Dll.Problem.
        const JsonValue version = JsonValue::Parse(RunChild(Quote(tool) + L" --version --json").Out);
        EXPECT_FALSE(version["Dll"]["Loads"].Boolean());
        EXPECT_NE(std::wstring::npos, version["Dll"]["Problem"].Text().find(Widen(c.reason)));
    }
}

// Arrays recurse into each item, objects check each key and recurse into its value, and any other
// value ends the walk.
void ExpectPascalCaseKeys(const JsonValue& value, const std::string& where)
{
    if (value.Type() == JsonValue::Kind::Array) {
        for (const JsonValue& item : value.Items()) ExpectPascalCaseKeys(item, where);
        return;
    }
    if (value.Type() != JsonValue::Kind::Object) return;
    for (const std::string& key : value.Keys()) {
        // A key must start with an ASCII capital and hold only ASCII letters and digits: "ExePath"
        // passes, "exePath", "Exe_Path" and the empty key fail.
        bool isPascal = !key.empty() && key[0] >= 'A' && key[0] <= 'Z';
        for (char c : key)
            isPascal = isPascal && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        EXPECT_TRUE(isPascal) << where << ": key " << key;
        ExpectPascalCaseKeys(value[key], where);
    }
}

TEST_F(Library, EveryCommandsJsonParsesWithPascalCaseKeysAndTypedValues)
{
    const std::wstring lib = L" --library " + Quote(dat);
    // Written by the diff case and then read by the apply run, so diff must run before apply.
    const std::wstring update = temp.File(L"appatlas_2.upd");
    struct Case {
        std::wstring args;
        bool lines;  // JSON Lines
    } cases[] = {
        {L"pack --json " + Quote(SampleLibrary()) + L" " + Quote(temp.File(L"p.dat")), false},
        {L"unpack --json " + Quote(dat) + L" " + Quote(temp.File(L"u.xml")), false},
        {L"inspect --json " + Quote(dat), false},
        {L"lint --json " + Quote(SampleLibrary()), false},
        {L"query --json C:\\windows\\regedit.exe C:\\none.exe" + lib, true},
        {L"explain --json C:\\windows\\regedit.exe C:\\none.exe" + lib, false},
        {L"scan --json" + lib, true},
        {L"where --json", false},
        {L"diff --json " + Quote(dat) + L" " + Quote(dat) + L" " + Quote(update), false},
        {L"--version --json", false},
    };
    // apply runs from a copy, so that the data file it updates is the test's own.
    const std::wstring copy = temp.File(L"installed");
    ASSERT_TRUE(CreateDirectoryW(copy.c_str(), nullptr));
    // The copied tool and DLL sit in their own directory, which apply treats as the installation
    // it updates.
    for (const wchar_t* file : {L"appatlas-cli.exe", L"appatlas.dll"})
        ASSERT_TRUE(CopyFileW((TestBinaryDirectory() + L"\\" + file).c_str(), (copy + L"\\" + file).c_str(), FALSE));
    std::vector<std::pair<std::wstring, bool>> runs;
    for (const Case& c : cases) runs.push_back({Tool() + L" " + c.args, c.lines});
    // The apply run goes last so the update file from the diff case exists by then.
    runs.push_back({Quote(copy + L"\\appatlas-cli.exe") + L" apply --json " + Quote(update), false});
    for (const auto& run : runs) {
        // Case is reused to hold the whole command line rather than the arguments.
        const Case c = {run.first, run.second};
        const ChildResult r = RunChild(c.args);
        // Any documented exit code is accepted; this test checks the shape of the output, not
        // success.
        EXPECT_LE(r.ExitCode, 3u) << Narrow(c.args);
        const std::vector<std::string> lines = Lines(r.Out);
        ASSERT_FALSE(lines.empty()) << Narrow(c.args);
        if (!c.lines) {
            // Commands that are not JSON Lines print exactly one JSON document on one line.
            ASSERT_EQ(1u, lines.size()) << Narrow(c.args);
        }
        for (const std::string& line : lines) {
            JsonValue parsed;
            // Each line must parse on its own, which is what makes the Lines output readable line
            // by line.
            ASSERT_NO_THROW(parsed = JsonValue::Parse(line)) << Narrow(c.args) << "\n" << line;
            ExpectPascalCaseKeys(parsed, Narrow(c.args));
        }
    }
    // Numbers and booleans are typed, and Library is the absolute path loaded.
    const JsonValue query = JsonValue::Parse(Cli(L"query --json C:\\windows\\regedit.exe" + lib).Out);
    // Numbers and booleans come as JSON numbers and booleans, not as quoted text.
    EXPECT_EQ(JsonValue::Kind::Number, query["Id"].Type());
    EXPECT_EQ(JsonValue::Kind::Bool, query["Exists"].Type());
    EXPECT_EQ(JsonValue::Kind::Number, query["CanClose"].Type());
    EXPECT_EQ(L"Company", query["Stage"].Text());
    EXPECT_FALSE(query["FileCompanyName"].Text().empty());
    EXPECT_EQ(dat, query["Library"].Text());
}

// CSV columns are the JSON keys, in the same order; a field with a comma is
// quoted; records end in CR LF.
TEST_F(Library, CsvHasAHeaderRowOfTheJsonKeysAndQuotesFields)
{
    // A directory whose name holds a comma; its notepad.exe need not exist for the CSV row to be
    // written.
    ASSERT_TRUE(CreateDirectoryW(temp.File(L"a,b").c_str(), nullptr));
    const std::wstring odd = temp.File(L"a,b\\notepad.exe");
    for (const wchar_t* command : {L"query", L"explain"}) {
        const std::wstring args = L" --library " + Quote(dat) + L" C:\\windows\\system32\\notepad.exe " + Quote(odd);
        const ChildResult csv = Cli(std::wstring(command) + L" --csv" + args);
        // At most 1, since the comma path is not in the library.
        ASSERT_LE(csv.ExitCode, 1u) << csv.Err;
        // No doubled CR anywhere, so each record ends in exactly one CR LF.
        EXPECT_EQ(std::string::npos, csv.Out.find("\r\r")) << csv.Out;
        const std::vector<std::string> rows = Lines(csv.Out);
        // The header row plus one row per path.
        ASSERT_EQ(3u, rows.size()) << csv.Out;
        // The field holding a comma is wrapped in double quotes.
        EXPECT_NE(std::string::npos, rows[2].find("\"" + Narrow(odd) + "\"")) << rows[2];
        // The JSON of the same path has the header's keys.
        const ChildResult json = Cli(std::wstring(command) + L" --json" + args);
        std::string keys;
        // query prints one JSON line per path, so its first line is the first path; explain prints
        // one document with the paths under Paths.
        const JsonValue first = std::wstring(command) == L"query" ? JsonValue::Parse(Lines(json.Out)[0])
                                                                  : JsonValue::Parse(json.Out)["Paths"][0];
        for (const std::string& key : first.Keys()) keys += key + ",";
        // A trailing comma lets every column, the last included, be found as "key,".
        std::string header = rows[0] + ",";
        // Every key of the row is a column; the columns come in the JSON's order.
        size_t at = 0;
        for (const std::string& key : first.Keys()) {
            // These four keys are left out of the check: they need not appear as columns.
            if (key == "CandidateItems" || key == "Stages" || key == "OneLevelDirKey" || key == "TwoLevelDirKey")
                continue;
            const size_t found = header.find(key + ",", at);
            EXPECT_NE(std::string::npos, found) << key << " in " << rows[0];
            // Each found column moves the search start to it, so the next key must come later in
            // the header; a missing key leaves the start where it was so later keys are still
            // checked.
            at = found == std::string::npos ? at : found;
        }
    }
    const ChildResult scan = Cli(L"scan --csv --library " + Quote(dat));
    // find returning 0 means the scan header starts with these five columns in this order.
    EXPECT_EQ(0u, Lines(scan.Out).at(0).find("ProcessId,ParentProcessId,Architecture,ExeName,ExePath")) << scan.Out;
}

TEST_F(Library, PathsComeFromAFileStandardInputAndAFolderWalk)
{
    const std::wstring list = temp.File(L"paths.txt");
    // CR LF line ends, an empty line, a line of spaces, an LF-only end and a last line with no
    // end: three paths in all.
    WriteBytes(list, "C:\\windows\\system32\\notepad.exe\r\n\r\n   \r\nC:\\windows\\regedit.exe\nC:\\none.exe");
    // The same list given by name and through "--from -" on standard input must give the same
    // answer.
    for (const ChildResult& r : {Cli(L"query --json --library " + Quote(dat) + L" --from " + Quote(list)),
                                 CliWithInput(L"query --json --library " + Quote(dat) + L" --from -", list)}) {
        // Exit 1 because C:\none.exe is not in the library.
        EXPECT_EQ(1u, r.ExitCode) << r.Err;
        const std::vector<std::string> lines = Lines(r.Out);
        // The empty and blank lines yield no output, leaving three records.
        ASSERT_EQ(3u, lines.size()) << r.Out;
        EXPECT_EQ(L"C:\\windows\\regedit.exe", JsonValue::Parse(lines[1])["ExePath"].Text());
        EXPECT_FALSE(JsonValue::Parse(lines[2])["Found"].Boolean());
    }
    // An unreadable list file is a failure, exit 3, not a negative answer.
    EXPECT_EQ(3u, Cli(L"query --library " + Quote(dat) + L" --from " + Quote(temp.File(L"none.txt"))).ExitCode);

    // A tree with extensions in any case, files it skips, and nested folders,
    // listed in the same order every time.
    const std::wstring root = temp.File(L"tree");
    // Folders are created parents first, as CreateDirectoryW makes one level at a time.
    for (const wchar_t* folder : {L"tree", L"tree\\b", L"tree\\A", L"tree\\A\\deep"})
        ASSERT_TRUE(CreateDirectoryW(temp.File(folder).c_str(), nullptr));
    // Mixed-case extensions, a .txt file and a .exe.bak file that the walk must skip, and files at
    // three depths.
    for (const wchar_t* file : {L"tree\\z.EXE", L"tree\\readme.txt", L"tree\\b\\x.dll", L"tree\\A\\y.Sys",
                                L"tree\\A\\deep\\s.scr", L"tree\\A\\deep\\notepad.exe", L"tree\\c.exe.bak"})
        WriteBytes(temp.File(file), "x");
    // -r is the short form of --recurse.
    const ChildResult walked = Cli(L"query --csv -r " + Quote(root) + L" --library " + Quote(dat));
    EXPECT_EQ(1u, walked.ExitCode) << walked.Err;
    std::vector<std::string> found;
    // The first CSV field of each row is ExePath, the header included.
    for (const std::string& row : Lines(walked.Out)) found.push_back(row.substr(0, row.find(',')));
    const std::string r = Narrow(root);
    // The header, then the five files whose extensions were taken in any case; readme.txt and
    // c.exe.bak are absent, and the order is fixed by this list.
    EXPECT_EQ((std::vector<std::string>{"ExePath", r + "\\A\\deep\\notepad.exe", r + "\\A\\deep\\s.scr",
                                        r + "\\A\\y.Sys", r + "\\b\\x.dll", r + "\\z.EXE"}),
              found);
    const ChildResult onlyExe = Cli(L"query --csv --recurse=" + Quote(root) + L" --ext EXE --library " + Quote(dat));
    // --ext EXE keeps z.EXE and A\deep\notepad.exe, so with the header there are 3 lines; it also
    // shows the joined --recurse= form.
    EXPECT_EQ(3u, Lines(onlyExe.Out).size()) << onlyExe.Out;
    // A folder that is not there is reported, and the answer says so.
    const ChildResult missing = Cli(L"query -r " + Quote(temp.File(L"nowhere")) + L" --library " + Quote(dat));
    // A missing folder gives exit 3 and names the folder with "cannot be read" on stderr.
    EXPECT_EQ(3u, missing.ExitCode);
    EXPECT_NE(std::string::npos, missing.Err.find(Narrow(temp.File(L"nowhere")) + ": cannot be read")) << missing.Err;
}

TEST_F(Library, DashIsStandardInputAndOutput)
{
    const std::wstring xml = temp.File(L"library.xml");
    // A plain copy of the sample, fed to the tool through cmd's redirection.
    WriteBytes(xml, ReadBytes(SampleLibrary()));
    const ChildResult packed = CliWithInput(L"pack - " + Quote(temp.File(L"in.dat")), xml);
    EXPECT_EQ(0u, packed.ExitCode) << packed.Err;
    // Packing from standard input gives the same bytes as packing the named file in SetUp.
    EXPECT_EQ(ReadBytes(dat), ReadBytes(temp.File(L"in.dat")));
    const ChildResult toStdout = Cli(L"pack " + Quote(xml) + L" -");
    // Packing to "-" puts the container's bytes on stdout unchanged, equal to the file pack
    // writes.
    EXPECT_EQ(ReadBytes(dat), toStdout.Out);
    const ChildResult unpacked = Cli(L"unpack " + Quote(dat) + L" -");
    EXPECT_EQ(ReadBytes(SampleLibrary()), unpacked.Out);
    // inspect reads a data file from standard input; "Items: 15" is the sample's item count.
    const ChildResult inspected = CliWithInput(L"inspect -", dat);
    EXPECT_EQ(0u, inspected.ExitCode) << inspected.Err;
    EXPECT_NE(std::string::npos, inspected.Out.find("Items: 15")) << inspected.Out;
    // lint accepts a data file on standard input as well.
    const ChildResult linted = CliWithInput(L"lint -", dat);
    EXPECT_EQ(0u, linted.ExitCode) << linted.Out;
    const ChildResult diffed = Cli(L"diff " + Quote(dat) + L" " + Quote(dat) + L" -");
    EXPECT_EQ(0u, diffed.ExitCode);
    // diff writes the update to stdout, which begins with the four bytes RWQF.
    EXPECT_EQ(0, diffed.Out.compare(0, 4, "RWQF"));
    // No file named "-" was created by any of these runs.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp.File(L"-").c_str()));
}

// An update whose new file the module's decoder would refuse is not written
// unless asked for.
TEST(CliDiff, AnUpdateBeyondTheDecodersTargetLimitNeedsForce)
{
    TempDirectory temp;
    const std::wstring big = temp.File(L"big.dat");
    // A document of 64 << 20 plus one bytes of 'x', 67108865 bytes; with the 80-byte header the
    // new file is 67108945 bytes, the number the message gives against the 67108864-byte limit.
    WriteBytes(big, BuildLibraryFile(std::string((64u << 20) + 1, 'x'), 0, 0));
    const std::wstring out = temp.File(L"appatlas_2.upd");
    // The same file serves as old and new, so only the size of the new file matters.
    const ChildResult refused = Cli(L"diff " + Quote(big) + L" " + Quote(big) + L" " + Quote(out));
    EXPECT_EQ(3u, refused.ExitCode);
    EXPECT_NE(std::string::npos, refused.Err.find(": 67108945 bytes, more than the 67108864 bytes")) << refused.Err;
    // The refused run leaves no update file behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.c_str()));
    const ChildResult forced = Cli(L"diff --force " + Quote(big) + L" " + Quote(big) + L" " + Quote(out));
    EXPECT_EQ(0u, forced.ExitCode) << forced.Err;
    // With --force the update is written and exits 0, but a warning still goes to stderr.
    EXPECT_NE(std::string::npos, forced.Err.find("warning:")) << forced.Err;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.c_str()));
}

}  // namespace

}  // namespace appatlas
