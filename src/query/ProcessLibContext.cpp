#include "query/ProcessLibContext.h"

#include "environment/DataFilePath.h"
#include "environment/PathUtils.h"
#include "identify/ProcessMatcher.h"
#include "library/LibraryFile.h"
#include "query/RecordFields.h"

namespace appatlas {

ProcessLibContext::ProcessLibContext() : Store(new ProcessLibData()) {}

bool ProcessLibContext::Load(const wchar_t* path)
{
    // A relative path names a file beside the host executable, whatever the
    // current directory: it is resolved once, and the resolved path is the
    // one tested and opened.
    LibraryPath = path != nullptr ? ResolvePath(path) : ComposeDataFilePath();
    if (!PathExists(LibraryPath)) return false;

    LibraryFileHeader header;
    if (CheckLibraryFileHeader(LibraryPath, header) && header.CompatLevel > kMaxCompatLevel) return false;

    VqDatLibContent content;
    if (!ReadLibraryFile(LibraryPath, content)) return false;
    // The buffer is ours, so the reader normalises it in place, without a
    // copy of the text.
    return Store->LoadFromWritableText(content.Text.get(), content.TextLength);
}

bool ProcessLibContext::Knows(const wchar_t* exePath) const
{
    return FindProcessItem(*Store, exePath) != nullptr;
}

bool ProcessLibContext::FillProcessInfo(const wchar_t* exePath, ProcessLibRecord& record) const
{
    // The record is filled from the store's own item and texts: no copy in
    // between.
    const ProcessItem* found = FindProcessItem(*Store, exePath);
    if (found == nullptr) return false;
    const ProcessItem& item = *found;
    for (const RecordField& field : kRecordFields) {
        if (field.ItemText != nullptr)
            record.*field.Text = item.*field.ItemText;
        else if (field.TableText != nullptr)
            record.*field.Text = (Store.get()->*field.TableText)(item.*field.TableId);
        else if (field.ItemInteger != nullptr)
            record.*field.Integer = item.*field.ItemInteger;
    }
    return true;
}

}  // namespace appatlas
