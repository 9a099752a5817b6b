#pragma once
#include <string>

namespace appatlas {

// Library data files and update files for the update tests.

// A library document that knows one executable, exeName, in Vendor\App.
std::string LibraryDocument(const std::string& exeName);
// The document in the data file container.
std::string DataFile(const std::string& document);
// An update file: a delta from oldFile to newFile in the container.
std::string UpdateFile(const std::string& oldFile, const std::string& newFile, bool checksum);
// An installation in directory: appatlas-cli.exe and appatlas.dll copied
// from the test's own directory, dataFile installed as Data\appatlas.dat
// beside them. Returns the data file's path; throws on failure.
std::wstring InstallProduct(const std::wstring& directory, const std::string& dataFile);
// An installation (as InstallProduct makes it) whose library knows app.exe
// in Vendor\App, and the two update files that turn it into one that knows
// other.exe instead (Forward) and back again (Back).
struct AlternatingUpdates {
    explicit AlternatingUpdates(const std::wstring& directory);
    std::string OldFile, NewFile;
    std::wstring Installed, Forward, Back;
};
// Any delta body in the container.
std::string WrapDelta(const std::string& delta);

}  // namespace appatlas
