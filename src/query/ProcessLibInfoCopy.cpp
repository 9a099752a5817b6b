#include "query/ProcessLibInfoCopy.h"

#include "query/RecordBlockCache.h"
#include "query/RecordFields.h"

namespace appatlas {

namespace {

class StringPacker {
public:
    explicit StringPacker(wchar_t* next) : next_(next) {}
    const wchar_t* Put(std::wstring_view text)
    {
        // A plain loop: the texts are short, and the C runtime's memcpy
        // costs a call and its own dispatch per text.
        wchar_t* placed = next_;
        for (size_t i = 0; i < text.size(); ++i) placed[i] = text[i];
        placed[text.size()] = L'\0';
        next_ += text.size() + 1;
        return placed;
    }

private:
    wchar_t* next_;
};

}  // namespace

size_t ProcessLibInfoBytes(const ProcessLibRecord& record)
{
    size_t characters = 0;
    for (const RecordField& field : kRecordFields)
        if (field.IsText()) characters += (record.*field.Text).size() + 1;
    return sizeof(ProcessLibInfo) + characters * sizeof(wchar_t);
}

ProcessLibInfo* NewProcessLibInfo(const ProcessLibRecord& record)
{
    void* block = RecordBlockCache::Take(ProcessLibInfoBytes(record));
    ProcessLibInfo* info = static_cast<ProcessLibInfo*>(block);
    StringPacker packer(reinterpret_cast<wchar_t*>(info + 1));
    // The texts are packed in the order they were sized, the list's.
    for (const RecordField& field : kRecordFields) {
        if (field.IsText())
            info->*field.InfoText = packer.Put(record.*field.Text);
        else
            info->*field.InfoInteger = record.*field.Integer;
    }
    return info;
}

void DeleteProcessLibInfo(ProcessLibInfo* info)
{
    RecordBlockCache::Return(info);
}

}  // namespace appatlas
