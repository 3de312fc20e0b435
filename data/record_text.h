// The records as lines of tab-separated text: what `pennant-data dump` prints
// and `pennant-data load` (and the driver's `load` step) reads, and the field
// access the driver's `expect-record` step uses.
//
// How to use it:
//
//   - Pick the kind: RecordKindFromName("check") (the names the tools take:
//     account, check, payee, category, help) or, for a data set on disk,
//     DataSetKind in data/data_set_kind.h. RecordSize and RecordDescriptor
//     give the record length and the CreateISAM descriptor of a kind.
//   - A whole file: ParseRecordText(kind, text, &records, &error) checks every
//     line and returns the record images in file order; on the first bad line
//     it returns false with error "line N: ..." and no records, so a caller
//     that stores only after it succeeded stores all or nothing. It also
//     refuses a key-1 value that repeats and a record the library would refuse
//     for its first five bytes ("***DE", "/*EOF").
//   - One line: ParseRecordLine(kind, line, buffer, &error) fills a buffer of
//     RecordSize(kind) bytes (all of it: bytes behind a text's NUL are zero;
//     a check's payeeKey is built from payee and number).
//   - Printing: HeaderLine(kind) is "#" followed by the field names, tab
//     separated; FormatRecordLine(kind, record, &line, &error) is one record,
//     false when a text holds a character the line cannot carry (a tab or a
//     line break; in help text a line break is written as the two characters
//     \n). FormatRecord is the same without that check, for messages.
//   - One field: GetFieldText gives a named field as the line shows it;
//     CompareField compares it with an expected text: texts exactly, integers
//     and flags by value, amounts at two decimals (the actual value comes back
//     with two decimals, for a "saw" message).
//
// The line format, per kind, fields in this order:
//   account   accountId accountName accountNumber bankName dataSetPath checkFile categoryFile payeeFile
//   check     number payee itemNumber date taxItem amount memo category cleared isCredit voided
//   payee     payeeName description address city state zipCode phone paidToDate dueDay printFlag
//   category  categoryLetter categoryName
//   help      key text
// A line holds exactly one tab fewer than its kind has fields; a field may be
// empty. Lines starting with "#" and blank lines are skipped. Texts may not be
// longer than their field (one less than its width); integers are decimal
// int16; flags are 0 or 1; amounts are finite decimal numbers, written as the
// shortest text that reads back to the same double; a check's number is four
// digits, its category a letter A to Z or empty; a category letter is A to Z;
// a help key is "TT PP NN" (topic, page, part, two digits each).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isam/isam.h"

enum class RecordKind { kAccount, kCheck, kPayee, kCategory, kHelp };

inline constexpr RecordKind kAllRecordKinds[] = {RecordKind::kAccount, RecordKind::kCheck, RecordKind::kPayee,
                                                 RecordKind::kCategory, RecordKind::kHelp};

// "account", "check", "payee", "category", "help"; nullopt for anything else.
std::optional<RecordKind> RecordKindFromName(std::string_view name);
const char* RecordKindName(RecordKind kind);

std::size_t RecordSize(RecordKind kind);
const IsamDescriptor& RecordDescriptor(RecordKind kind);

// The kind whose descriptor equals DESCRIPTOR (record length and keys), if any.
std::optional<RecordKind> RecordKindForDescriptor(const IsamDescriptor& descriptor);

std::vector<std::string> FieldNames(RecordKind kind);
std::string HeaderLine(RecordKind kind);

// Fills RECORD (RecordSize(kind) bytes) from LINE (no line end). False with a
// message naming the field in ERROR (may be null); RECORD is then unchanged.
bool ParseRecordLine(RecordKind kind, std::string_view line, void* record, std::string* error);

// Parses every line of TEXT. False with "line N: ..." in ERROR and RECORDS
// emptied at the first refused line. A "\r" before a line end is dropped.
// LINES, when given, gets the line number (from 1) of each record.
bool ParseRecordText(RecordKind kind, std::string_view text, std::vector<std::vector<char>>* records,
                     std::string* error, std::vector<int>* lines = nullptr);

// One record as a line (no line end). False with a message in ERROR when a
// text field holds a character the line form cannot carry.
bool FormatRecordLine(RecordKind kind, const void* record, std::string* line, std::string* error);
std::string FormatRecord(RecordKind kind, const void* record);

// The record's key-1 value as text (up to its first NUL or the key length).
std::string RecordKey(RecordKind kind, const void* record);

// The value of field NAME as the line shows it. False when the kind has no
// such field.
bool GetFieldText(RecordKind kind, const void* record, std::string_view name, std::string* value);

enum class FieldMatch {
    kEqual,
    kDifferent,     // ACTUAL holds what the record has
    kUnknownField,  // the kind has no field of that name
    kBadExpected,   // EXPECTED is no value of that field's type (not a number, say)
};

// Compares field NAME with EXPECTED: texts exactly, integers and flags by
// value, amounts rounded to cents. ACTUAL (may be null) gets the record's
// value, amounts with two decimals.
FieldMatch CompareField(RecordKind kind, const void* record, std::string_view name, std::string_view expected,
                        std::string* actual);
