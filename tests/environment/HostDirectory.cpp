/*
 * Prepares a temporary directory holding a copy of envhost.exe and, when a variant is named, that
 * variant's brandhub.dll from the test binaries' oem folder. It then runs the host as a child
 * process. Run turns each "name=value" line of the child's output into a map entry. OemLog returns
 * the lines of brandhub.log in that directory, or none when the file is absent.
 */
#include "HostDirectory.h"

#include "FileFixtures.h"

#include <windows.h>

#include <sstream>
#include <stdexcept>

namespace appatlas {

// host_ is initialised from temp_, which works only because temp_ is declared before it.
HostDirectory::HostDirectory(const std::wstring& variant, const std::wstring& hostName) : host_(temp_.File(hostName))
{
    const std::wstring bin = TestBinaryDirectory();
    if (!CopyFileW((bin + L"\\envhost.exe").c_str(), host_.c_str(), FALSE))
        throw std::runtime_error("cannot copy the host");
    // An empty variant copies no DLL, so the host runs without one.
    if (!variant.empty() &&
        !CopyFileW((bin + L"\\oem\\" + variant + L"\\brandhub.dll").c_str(), temp_.File(L"brandhub.dll").c_str(),
                   FALSE))
        throw std::runtime_error("cannot copy the OEM variant");
}

void HostDirectory::CopyIn(const std::wstring& name) const
{
    if (!CopyFileW((TestBinaryDirectory() + L"\\" + name).c_str(), temp_.File(name).c_str(), FALSE))
        throw std::runtime_error("cannot copy a product binary");
}

ChildResult HostDirectory::RunRaw(const std::wstring& arguments) const
{
    return RunChild(Quote(host_) + L" " + arguments);
}

std::map<std::wstring, std::wstring> HostDirectory::Run(const std::wstring& arguments) const
{
    const ChildResult result = RunRaw(arguments);
    // Any nonzero exit code throws, so callers only ever parse the output of a successful run.
    if (result.ExitCode != 0) throw std::runtime_error("the host failed: " + std::to_string(result.ExitCode));
    std::map<std::wstring, std::wstring> values;
    std::istringstream lines(result.Out);
    std::string line;
    while (std::getline(lines, line)) {
        // A carriage return left by CRLF line endings is dropped so that the values compare equal
        // to plain strings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t equals = line.find('=');
        // Lines without '=' are skipped, and a repeated name keeps its last value. The split is at
        // the first '=', so a value may itself contain '='.
        if (equals != std::string::npos) values[Widen(line.substr(0, equals))] = Widen(line.substr(equals + 1));
    }
    return values;
}

std::vector<std::string> HostDirectory::OemLog() const
{
    std::vector<std::string> lines;
    if (GetFileAttributesW(temp_.File(L"brandhub.log").c_str()) == INVALID_FILE_ATTRIBUTES) return lines;
    std::istringstream text(ReadBytes(temp_.File(L"brandhub.log")));
    std::string line;
    while (std::getline(text, line)) lines.push_back(line);
    return lines;
}

}  // namespace appatlas
