// appatlas-cli run as a separate process, as a publisher or host runs it.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "LibraryDocumentBuilder.h"
#include "TempDirectory.h"
#include "identify/FileCompanyName.h"
#include "library/LibraryFileBuilder.h"
#include "library/LibraryFileHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace appatlas {

namespace {

// Runs the tool from the test binary directory with the given arguments.
ChildResult Cli(const std::wstring& arguments)
{
    return RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" " + arguments);
}

// The sample library, copied beside the test program by the build.
std::wstring SampleLibrary()
{
    return TestBinaryDirectory() + L"\\cli-fixtures\\" + APPATLAS_SAMPLE_LIBRARY;
}

// The files named here do not exist; each line is still a usage error, exit 2 with usage text, and
// is not reported as a missing file.
TEST(Cli, UsageErrorsExitWithTwo)
{
    const std::wstring cases[] = {L"",
                                  L"frobnicate",
                                  L"pack only-one.xml",
                                  L"pack a b c",
                                  L"pack a.xml b.dat --key",
                                  L"pack a.xml b.dat --key 256",
                                  L"pack a.xml b.dat --key -1",
                                  L"pack a.xml b.dat --compat x",
                                  L"unpack a.dat",
                                  L"inspect",
                                  L"inspect a b",
                                  L"where x",
                                  L"apply",
                                  L"apply a.upd b.upd"};
    for (const std::wstring& args : cases) {
        const ChildResult r = Cli(args);
        // Widen turns stderr into wide text for the failure message.
        EXPECT_EQ(2u, r.ExitCode) << Widen(r.Err).c_str();
        EXPECT_NE(std::string::npos, r.Err.find("usage:"));
    }
    const ChildResult help = Cli(L"help");
    EXPECT_EQ(0u, help.ExitCode);
    // help alone succeeds and lists the commands, inspect among them.
    EXPECT_NE(std::string::npos, help.Out.find("inspect"));
}

TEST(Cli, PackWritesTheContainerAndUnpackRestoresTheDocument)
{
    TempDirectory temp;
    const std::wstring dat = temp.File(L"appatlas.dat");
    const std::wstring xml = temp.File(L"back.xml");
    // An explicit key 0x3C and compat level 1, read back from the header below.
    ASSERT_EQ(0u, Cli(L"pack " + Quote(SampleLibrary()) + L" " + Quote(dat) + L" --key 0x3C --compat 1").ExitCode);

    const std::string original = ReadBytes(SampleLibrary());
    const std::string file = ReadBytes(dat);
    // The container is an 80-byte header followed by the document, with no padding.
    ASSERT_EQ(80 + original.size(), file.size());
    LibraryFileHeader header;
    // The first 80 bytes are read as a LibraryFileHeader.
    std::memcpy(&header, file.data(), 80);
    EXPECT_EQ(kLibraryFileMagic, header.Magic);
    EXPECT_EQ(1u, header.CompatLevel);
    EXPECT_EQ(file.size(), header.FileSize);
    EXPECT_EQ(80u, header.DataOffset);
    EXPECT_EQ(original.size(), header.DataLength);
    EXPECT_EQ(1u, header.ScrambleMethod);
    EXPECT_EQ(0x3C, header.ScrambleKey);
    for (const uint8_t* unused : {header.Unused4, header.Unused20, header.Unused28, header.Unused49})
        EXPECT_EQ(0, unused[0]);
    // With scramble method 1 the first document byte is stored XORed with the key 0x3C.
    EXPECT_EQ(original[0] ^ 0x3C, file[80]);

    ASSERT_EQ(0u, Cli(L"unpack " + Quote(dat) + L" " + Quote(xml)).ExitCode);
    // unpack restores the document byte for byte.
    EXPECT_EQ(original, ReadBytes(xml));
}

TEST(Cli, InspectPrintsHeaderAndCounts)
{
    TempDirectory temp;
    const std::wstring xml = temp.File(L"lib.xml");
    const std::wstring dat = temp.File(L"appatlas.dat");
    // Two groups named alike in different case count as one name.
    WriteBytes(xml,
               LibraryDocumentBuilder()
                   .Path(3, "a")
                   .Path(9, "b")
                   .Path(9, "c")
                   .Company(2, "x")
                   .Signer(-4, "y")
                   .Signer(5, "z")
                   .MaxItemId(100)
                   .Group("Setup.exe")
                   .Item(1)
                   .Item(2)
                   .Group("SETUP.EXE")
                   .Item(7)
                   .Group("app.exe")
                   .Item(3)
                   .Xml());
    // Only --key is given, so the compat level printed below is the default 0.
    ASSERT_EQ(0u, Cli(L"pack " + Quote(xml) + L" " + Quote(dat) + L" --key 7").ExitCode);
    const ChildResult r = Cli(L"inspect " + Quote(dat));
    EXPECT_EQ(0u, r.ExitCode) << r.Err;
    for (const char* line :
         {"Magic: 0x46515752", "CompatLevel: 0", "DataOffset: 80", "ScrambleMethod: 1", "ScrambleKey: 0x00000007",
          "Paths: 2", "CompanyNames: 1", "SignNames: 2", "Groups: 2", "Items: 4", "MaxPathId: 9", "MaxCompanyNameId: 2",
          "MaxSignNameId: 5", "MaxProcessItemId: 100"})
        EXPECT_NE(std::string::npos, r.Out.find(line)) << line << "\n" << r.Out;

    const ChildResult json = Cli(L"inspect --json " + Quote(dat));
    EXPECT_EQ(0u, json.ExitCode) << json.Err;
    const JsonValue parsed = JsonValue::Parse(json.Out);
    EXPECT_EQ(dat, parsed["Library"].Text());
    // Magic is a JSON number, with its hex spelling beside it in MagicText.
    EXPECT_EQ(0x46515752, parsed["Header"]["Magic"].Integer());
    EXPECT_EQ(L"0x46515752", parsed["Header"]["MagicText"].Text());
    EXPECT_EQ(7, parsed["Header"]["ScrambleKey"].Integer());
    EXPECT_EQ(4, parsed["Contents"]["Items"].Integer());
    EXPECT_EQ(100, parsed["Contents"]["MaxProcessItemId"].Integer());
    EXPECT_TRUE(parsed["Loads"].Boolean());
    // A library that loads has Loads true and no Error key at all.
    EXPECT_FALSE(parsed.Has("Error"));

    // The sample library loads as well.
    ASSERT_EQ(0u, Cli(L"pack " + Quote(SampleLibrary()) + L" " + Quote(dat)).ExitCode);
    EXPECT_EQ(0u, Cli(L"inspect " + Quote(dat)).ExitCode);
}

TEST(Cli, FailuresNameTheFileAndTheReason)
{
    TempDirectory temp;
    const std::wstring bad = temp.File(L"bad.dat");
    const std::wstring xml = temp.File(L"doc.xml");
    WriteBytes(xml, "<ProcessLib><Paths/></ProcessLib>");
    // --force packs a document whose only content is an empty Paths element; inspect then names
    // Paths as its reason.
    ASSERT_EQ(0u, Cli(L"pack --force " + Quote(xml) + L" " + Quote(bad)).ExitCode);
    // Documents that would overflow the parser's stack or stall it.
    const std::wstring deep = temp.File(L"deep.dat"), wide = temp.File(L"wide.dat");
    std::string nested, attributes = "<e";
    // 300000 opened e elements with none closed, and one element with 100000 attributes named a0
    // to a99999.
    for (int i = 0; i < 300000; ++i) nested += "<e>";
    for (int i = 0; i < 100000; ++i) attributes += " a" + std::to_string(i) + "=''";
    WriteBytes(deep, BuildLibraryFile("<ProcessLib>" + nested, 0x21, 0));
    WriteBytes(wide, BuildLibraryFile("<ProcessLib>" + attributes + "/></ProcessLib>", 0x21, 0));

    struct Case {
        std::wstring args;
        const char* reason;
    } cases[] = {
        {L"inspect " + Quote(bad), "Paths"},
        {L"inspect " + Quote(deep), "nest deeper"},
        {L"inspect " + Quote(wide), "more attributes"},
        {L"inspect " + Quote(temp.File(L"missing.dat")), "missing.dat"},
        {L"inspect " + Quote(xml), "the first bytes are XML: use pack"},
        {L"unpack " + Quote(xml) + L" " + Quote(temp.File(L"o.xml")), "doc.xml"},
        {L"pack " + Quote(temp.File(L"missing.xml")) + L" " + Quote(temp.File(L"o.dat")), "missing.xml"},
        {L"pack " + Quote(xml) + L" " + Quote(temp.File(L"no\\such\\dir.dat")), "dir.dat"},
    };
    for (const Case& c : cases) {
        const ChildResult r = Cli(c.args);
        EXPECT_EQ(3u, r.ExitCode) << c.reason;
        // reason is a substring of stderr: the failing part of the document, or the missing file's
        // name.
        EXPECT_NE(std::string::npos, r.Err.find(c.reason)) << c.reason << ": " << r.Err;
    }

    const ChildResult json = Cli(L"inspect --json " + Quote(bad));
    EXPECT_EQ(3u, json.ExitCode);
    // With --json the reason comes on stdout under Error, still with exit 3.
    EXPECT_NE(std::wstring::npos, JsonValue::Parse(json.Out)["Error"].Text().find(L"Paths")) << json.Out;

    // Cutting the file to 90 bytes keeps the 80-byte header and 10 bytes of document, so the
    // header's FileSize no longer matches and the reason names it.
    WriteBytes(bad, ReadBytes(bad).substr(0, 90));
    const ChildResult truncated = Cli(L"inspect " + Quote(bad));
    EXPECT_EQ(3u, truncated.ExitCode);
    EXPECT_NE(std::string::npos, truncated.Err.find("FileSize")) << truncated.Err;
}

}  // namespace

namespace {

TEST(CliLint, SampleIsCleanAndABrokenLibraryIsReportedAsTextAndJson)
{
    const ChildResult sample = Cli(L"lint " + Quote(SampleLibrary()));
    EXPECT_EQ(0u, sample.ExitCode) << sample.Out;
    // The sample has no findings and exits 0.
    EXPECT_NE(std::string::npos, sample.Out.find("0 errors, 0 warnings")) << sample.Out;

    TempDirectory temp;
    const std::wstring xml = temp.File(L"broken.xml");
    const std::wstring dat = temp.File(L"broken.dat");
    WriteBytes(xml,
               "<ProcessLib>\r\n<Paths><p id='1' value='App\\'/></Paths>\r\n"
               "<CompanyNames><c id='1' Value='A'/></CompanyNames>\r\n"
               "<SignNames><s id='1' Value='S'/><s id='1' Value='T'/></SignNames>\r\n"
               "<Processes><g Name='a.exe'><i id='1' PathIndex='1' CanClose='1'/></g></Processes>\r\n"
               "</ProcessLib>");
    // --force packs the broken document, so lint can be tried on the data file.
    ASSERT_EQ(0u, Cli(L"pack --force " + Quote(xml) + L" " + Quote(dat)).ExitCode);

    const ChildResult text = Cli(L"lint " + Quote(xml));
    // Any error gives exit 3.
    EXPECT_EQ(3u, text.ExitCode);
    const std::string name(xml.begin(), xml.end());
    EXPECT_NE(std::string::npos, text.Out.find(name + ":2:8: warning: [path-never-matches]")) << text.Out;
    // Findings print as file:line:column: severity: [rule].
    EXPECT_NE(std::string::npos, text.Out.find(name + ":4:33: error: [duplicate-signer-id]")) << text.Out;

    // A data file is linted through its document.
    const ChildResult json = Cli(L"lint --json " + Quote(dat));
    EXPECT_EQ(3u, json.ExitCode);
    const JsonValue parsed = JsonValue::Parse(json.Out);
    // Two findings, the warning first and the duplicate signer second.
    ASSERT_EQ(2u, parsed["Findings"].Items().size()) << json.Out;
    EXPECT_EQ(L"duplicate-signer-id", parsed["Findings"][1]["Rule"].Text());
    EXPECT_EQ(L"error", parsed["Findings"][1]["Severity"].Text());
    EXPECT_EQ(4, parsed["Findings"][1]["Line"].Integer());
    EXPECT_EQ(1, parsed["Errors"].Integer());
    EXPECT_EQ(1, parsed["Warnings"].Integer());

    // Warnings alone are a negative answer, not a library that does not load.
    const std::wstring warned = temp.File(L"warned.xml");
    WriteBytes(warned,
               "<ProcessLib>\r\n<Paths><p id='1' value='App\\'/></Paths>\r\n"
               "<CompanyNames><c id='1' Value='A'/></CompanyNames>\r\n"
               "<SignNames><s id='1' Value='S'/></SignNames>\r\n"
               "<Processes><g Name='a.exe'><i id='1' PathIndex='1' CanClose='1'/></g></Processes>\r\n"
               "</ProcessLib>");
    const ChildResult warnings = Cli(L"lint " + Quote(warned));
    // Warnings only give exit 1, as help lint documents.
    EXPECT_EQ(1u, warnings.ExitCode) << warnings.Out;
    // The item's only Paths text matches no path, and it names no company
    // or signer: the matcher's rules find it unreachable.
    EXPECT_NE(std::string::npos, warnings.Out.find(":5:28: warning: [unreachable-item]")) << warnings.Out;
    // Two warnings in all, unreachable-item among them.
    EXPECT_NE(std::string::npos, warnings.Out.find("0 errors, 2 warnings")) << warnings.Out;

    // No operand and two operands are usage errors; a missing file is a failure.
    EXPECT_EQ(2u, Cli(L"lint").ExitCode);
    EXPECT_EQ(2u, Cli(L"lint a.xml b.xml").ExitCode);
    EXPECT_EQ(3u, Cli(L"lint " + Quote(temp.File(L"missing.xml"))).ExitCode);
}

}  // namespace

namespace {

// The version is written once; the tool prints it and the DLL's version
// resource carries it.
TEST(CliVersion, TheToolAndTheDllsVersionResourceAgree)
{
    // The tool's version must equal the DLL's, the DLL reported must be the one beside the tool,
    // and both must be the same architecture.
    const ChildResult r = Cli(L"--version --json");
    ASSERT_EQ(0u, r.ExitCode);
    const JsonValue parsed = JsonValue::Parse(r.Out);
    const std::wstring version = parsed["Version"].Text();
    EXPECT_EQ(version, parsed["Dll"]["Version"].Text());
    EXPECT_EQ(TestBinaryDirectory() + L"\\appatlas.dll", parsed["Dll"]["Path"].Text());
    EXPECT_EQ(parsed["Architecture"].Text(), parsed["Dll"]["Architecture"].Text());
    EXPECT_TRUE(parsed["Dll"]["Loads"].Boolean());
    const ChildResult plain = Cli(L"--version");
    // find returning 0 means the plain output begins with "appatlas-cli <version> (".
    EXPECT_EQ(0u, plain.Out.find("appatlas-cli " + std::string(version.begin(), version.end()) + " ("));

    const std::wstring dll = TestBinaryDirectory() + L"\\appatlas.dll";
    DWORD handle = 0;
    // GetFileVersionInfoSizeW returns 0 when the DLL has no version resource, leaving the block
    // empty and stopping the test.
    std::vector<char> block(GetFileVersionInfoSizeW(dll.c_str(), &handle));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(dll.c_str(), 0, DWORD(block.size()), block.data()));
    wchar_t* text = nullptr;
    UINT length = 0;
    // 040904B0 is the string table for US English in the Unicode code page; ProductVersion there
    // must equal the tool's version.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(version, std::wstring(text));
    // The DLL's company name is read through the module's own GetFileCompanyName.
    EXPECT_EQ(L"AppAtlas Project", GetFileCompanyName(dll.c_str()));
}

}  // namespace

}  // namespace appatlas
