/*
 * Builds the bytes the update tests hand to the product. A library document from
 * LibraryDocumentBuilder becomes a data file through BuildLibraryFile with 0x5C and 1. An update
 * file is an EncodeDelta delta between two data files, passed through BuildLibraryFile with 0x3A
 * and 0. InstallProduct lays out the binaries and Data\appatlas.dat in a directory, and
 * AlternatingUpdates uses all of these to install the old file and write the forward and back
 * updates.
 */
#include "UpdateFixtures.h"

#include "FileFixtures.h"
#include "LibraryDocumentBuilder.h"
#include "library/LibraryFileBuilder.h"
#include "vcdiff/DeltaEncoder.h"

#include <windows.h>

#include <stdexcept>

namespace appatlas {

std::string LibraryDocument(const std::string& exeName)
{
    return LibraryDocumentBuilder()
        .Path(1, "Vendor\\App")
        .Company(1, "Vendor")
        .Signer(1, "Vendor Inc")
        .Group(exeName)
        .Item(1, {1, 1, 1}, {{"DisplayName", "App"}})
        .Xml();
}

std::string DataFile(const std::string& document)
{
    return BuildLibraryFile(document, 0x5C, 1);
}

std::string UpdateFile(const std::string& oldFile, const std::string& newFile, bool checksum)
{
    appatlas::vcdiff::EncodeOptions options;
    options.checksum = checksum;
    return WrapDelta(
        appatlas::vcdiff::EncodeDelta(oldFile.data(), oldFile.size(), newFile.data(), newFile.size(), options));
}

std::wstring InstallProduct(const std::wstring& directory, const std::string& dataFile)
{
    for (const wchar_t* binary : {L"appatlas-cli.exe", L"appatlas.dll"}) {
        // FALSE lets the copy overwrite an existing file; if either copy fails, this throws before
        // any data file is written.
        if (!CopyFileW((TestBinaryDirectory() + L"\\" + binary).c_str(), (directory + L"\\" + binary).c_str(), FALSE))
            throw std::runtime_error("cannot copy the product's binaries");
    }
    const std::wstring data = directory + L"\\Data";
    CreateDirectoryW(data.c_str(), nullptr);
    WriteBytes(data + L"\\appatlas.dat", dataFile);
    return data + L"\\appatlas.dat";
}

// Members initialise in declaration order, so OldFile is built before Installed passes it to
// InstallProduct.
AlternatingUpdates::AlternatingUpdates(const std::wstring& directory)
    : OldFile(DataFile(LibraryDocument("app.exe"))), NewFile(DataFile(LibraryDocument("other.exe"))),
      Installed(InstallProduct(directory, OldFile)), Forward(directory + L"\\appatlas_forward.upd"),
      Back(directory + L"\\appatlas_back.upd")
{
    WriteBytes(Forward, UpdateFile(OldFile, NewFile, true));
    WriteBytes(Back, UpdateFile(NewFile, OldFile, true));
}

std::string WrapDelta(const std::string& delta)
{
    return BuildLibraryFile(delta, 0x3A, 0);
}

}  // namespace appatlas
