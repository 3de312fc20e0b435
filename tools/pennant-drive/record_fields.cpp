/*
 * Compares one field of a record with an expected text, including fields that the general
 * comparison does not know. CompareRecordField asks CompareField first and searches the
 * kLayoutOnly table only when the answer is kUnknownField.
 */
#include "tools/pennant-drive/record_fields.h"

#include <cstddef>

#include "data/records.h"

namespace drive {

namespace {

// A field the line form leaves out: a text up to its first NUL, or a byte
// compared by its value.
struct LayoutField {
    RecordKind kind;
    std::string_view name;
    std::size_t offset, width;
    bool byte;
};

// A field needs a row here only if CompareField does not know it; otherwise the row is never
// reached.
constexpr LayoutField kLayoutOnly[] = {
    {RecordKind::kCheck, "payeeKey", offsetof(CheckRecord, payeeKey), sizeof(CheckRecord::payeeKey), false},
    {RecordKind::kCheck, "spare", offsetof(CheckRecord, spare), 1, true},
    {RecordKind::kCategory, "letterEnd", offsetof(CategoryRecord, letterEnd), 1, true},
    {RecordKind::kHelp, "unused", offsetof(HelpRecord, unused), sizeof(HelpRecord::unused), false},
};

}  // namespace

FieldMatch CompareRecordField(RecordKind kind, const void* record, std::string_view name, std::string_view expected,
                              std::string* actual) {
    FieldMatch match = CompareField(kind, record, name, expected, actual);
    if (match != FieldMatch::kUnknownField) return match;
    for (const LayoutField& f : kLayoutOnly) {
        if (f.kind != kind || f.name != name) continue;
        const char* at = static_cast<const char*>(record) + f.offset;
        std::string own;
        if (f.byte) {
            // Read as unsigned, so a byte of 0xFF compares as 255 and not as -1.
            own = std::to_string(static_cast<unsigned char>(*at));
        } else {
            own = std::string(FieldText(at, f.width));
        }
        // ACTUAL may be null; otherwise it is filled on a match as well as on a difference.
        if (actual) *actual = own;
        return own == expected ? FieldMatch::kEqual : FieldMatch::kDifferent;
    }
    return FieldMatch::kUnknownField;
}

}  // namespace drive
