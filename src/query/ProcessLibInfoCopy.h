#pragma once
#include "query/ProcessLibRecord.h"

#include <appatlas.h>

#include <cstddef>

namespace appatlas {

// A host-side copy of a record: one allocation holding the ProcessLibInfo
// and, behind it, every string with its terminator, so the host sees plain
// pointers and one call releases everything. The block comes from
// RecordBlockCache, so any thread may release it, also after its query
// object is gone. Throws std::bad_alloc.
ProcessLibInfo* NewProcessLibInfo(const ProcessLibRecord& record);
// The bytes of that block: the ProcessLibInfo and every text with its
// terminator, sized from the same field list that packing walks.
size_t ProcessLibInfoBytes(const ProcessLibRecord& record);
void DeleteProcessLibInfo(ProcessLibInfo* info);

}  // namespace appatlas
