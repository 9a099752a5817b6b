/*
 * Checks one data file in the order the module's load does: existence and kind, then the header,
 * then the descrambled payload, then, at CheckDepth::Load, loading the document into a store. The
 * first failing stage sets the verdict and stops. Each stage records what later describes it
 * (system error, header or payload verdict, load failure), and DescribeLibraryVerdict turns that
 * into a one-line reason. A header-valid file whose CompatLevel is above kMaxCompatLevel fails at
 * Load depth but is still read at Document depth.
 */
#include "diagnosis/LibraryFileCheck.h"

#include "system/FileBytes.h"
#include "system/SystemErrorText.h"

#include <windows.h>

#include <cstring>

namespace appatlas {

namespace {

// A library document starts with "<", after an optional byte order mark and
// white space; a data file starts with its magic.
bool StartsLikeXml(const std::wstring& path)
{
    std::string bytes;
    std::wstring error;
    if (!ReadFileBytes(path, bytes, error)) return false;
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    // A file that cannot be read, or holds only white space, does not count as XML.
    return i < bytes.size() && bytes[i] == '<';
}

}  // namespace

LibraryFileCheck CheckLibraryFile(const std::wstring& path, CheckDepth depth)
{
    LibraryFileCheck check;
    check.Path = path;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // File-not-found and path-not-found mean NoSuchFile; any other failure, such as denied access,
    // is CannotOpen with its system error kept.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        check.SystemError = GetLastError();
        check.Verdict = check.SystemError == ERROR_FILE_NOT_FOUND || check.SystemError == ERROR_PATH_NOT_FOUND
            ? LibraryVerdict::NoSuchFile
            : LibraryVerdict::CannotOpen;
        return check;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        check.Verdict = LibraryVerdict::IsFolder;
        return check;
    }
    check.Header = InspectLibraryFileHeader(path, check.Fields);
    if (check.Header == HeaderVerdict::CannotOpen) {
        // The system's last error after the failed header read is kept as the reason.
        check.SystemError = GetLastError();
        check.Verdict = LibraryVerdict::CannotOpen;
        return check;
    }
    // Only TooSmall and ShortHeaderRead mean the header bytes were not all read into Fields.
    check.HeaderRead = check.Header != HeaderVerdict::TooSmall && check.Header != HeaderVerdict::ShortHeaderRead;
    if (check.Header != HeaderVerdict::Valid) {
        // Only a wrong magic or a file too small for a header is tested for XML, so a real data
        // file with some other bad field stays BadHeader.
        check.Verdict =
            (check.Header == HeaderVerdict::BadMagic || check.Header == HeaderVerdict::TooSmall) && StartsLikeXml(path)
            ? LibraryVerdict::XmlNotDataFile
            : LibraryVerdict::BadHeader;
        return check;
    }
    // A CompatLevel this module does not read stops the load, but the
    // document is still there for those who read it (unpack, lint).
    const bool compatTooNew = check.Fields.CompatLevel > kMaxCompatLevel;
    if (compatTooNew && depth == CheckDepth::Load) {
        check.Verdict = LibraryVerdict::CompatTooNew;
        return check;
    }
    VqDatLibContent content;
    const LibraryFileRead read = InspectLibraryFile(path, content);
    if (!read.Succeeded()) {
        // The header passed a moment ago: a file replaced in between says so
        // by its header's verdict.
        check.Header = read.Header;
        check.Payload = read.Payload;
        check.Verdict = read.Header == HeaderVerdict::Valid ? LibraryVerdict::PayloadUnreadable : LibraryVerdict::BadHeader;
        return check;
    }
    // At Document depth a too-new CompatLevel still returns the document, with verdict
    // CompatTooNew; at Load depth it returned earlier.
    check.Verdict = compatTooNew ? LibraryVerdict::CompatTooNew : LibraryVerdict::Usable;
    if (depth == CheckDepth::Document) {
        check.Document.assign(content.Text.get(), content.TextLength);
        return check;
    }

    // Store is set only when this load succeeds, so it stays null for every other outcome,
    // including Document depth.
    auto store = std::make_unique<ProcessLibData>();
    if (!store->LoadFromText(content.Text.get(), content.TextLength)) {
        check.LoadFailure = store->LoadFailure();
        check.Verdict = LibraryVerdict::DocumentDoesNotLoad;
        return check;
    }
    check.Store = std::move(store);
    return check;
}

std::wstring DescribeLibraryVerdict(const LibraryFileCheck& check)
{
    switch (check.Verdict) {
    case LibraryVerdict::Usable: return L"a library the module loads";
    case LibraryVerdict::NoSuchFile: return L"no such file";
    case LibraryVerdict::IsFolder: return L"a folder, not a data file";
    case LibraryVerdict::CannotOpen: return L"cannot be opened for reading: " + SystemErrorText(check.SystemError);
    case LibraryVerdict::XmlNotDataFile: return L"not a data file (the first bytes are XML: use pack)";
    case LibraryVerdict::BadHeader: return std::wstring(L"not a data file: ") + DescribeHeaderVerdict(check.Header);
    case LibraryVerdict::CompatTooNew:
        return L"CompatLevel " + std::to_wstring(check.Fields.CompatLevel) + L" is newer than this module reads (" +
            std::to_wstring(kMaxCompatLevel) + L")";
    case LibraryVerdict::PayloadUnreadable: {
        std::wstring text = std::wstring(L"the payload cannot be read: ") + DescribePayloadVerdict(check.Payload);
        if (check.Payload == PayloadVerdict::UnknownScramble)
            text += L"; it is " + std::to_wstring(check.Fields.ScrambleMethod);
        return text;
    }
    case LibraryVerdict::DocumentDoesNotLoad: return L"the document does not load: " + check.LoadFailure;
    }
    // Reached only for a verdict value outside the enumeration.
    return L"unknown";
}

}  // namespace appatlas
