// Every field of the record layouts for `expect-record`: those of the line
// form (data/record_text.h) and the ones it leaves out because they are made
// from the others or never set: a check's payeeKey and spare byte, a
// category's letterEnd byte, a help part's unused bytes.
#pragma once

#include <string>
#include <string_view>

#include "data/record_text.h"

namespace drive {

// As CompareField, over every field of the layout.
FieldMatch CompareRecordField(RecordKind kind, const void* record, std::string_view name, std::string_view expected,
                              std::string* actual);

}  // namespace drive
