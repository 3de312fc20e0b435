/*
 * Converts fixed-layout records to and from tab-separated lines by walking a constant table per
 * kind, which gives each field's name, type, offset and width. On the way in, ParseRecordText cuts
 * the text into lines, ParseRecordLine cuts a line at its tabs, and ParseField checks each piece
 * and writes its bytes at the field's offset. On the way out, FormatField turns the stored bytes
 * back into text, for whole lines and for single named fields. Nothing is kept between calls, so a
 * new field needs a table entry, and a new type a case in both ParseField and FormatField.
 */
#include "data/record_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>

#include "data/records.h"

namespace {

// Decides how a field's bytes are read, checked and shown. Several types share a storage form and
// differ only in what is accepted: kInteger, kFlag and kCreditFlag are all int16, and the two
// letter types differ in whether an empty value is allowed.
enum class FieldType {
    kText,        // NUL-terminated text of at most width - 1 bytes
    kHelpText,    // the same, with "\n" in the line for a line break
    kNumberText,  // a check's number: exactly four digits
    kInteger,     // int16
    kFlag,        // int16, 0 or 1
    kCreditFlag,  // a check's isCredit: 0 or 1, but in the control record the next check number
    kAmount,      // double
    kItemLetter,  // one byte, no NUL: "A" to "Z", or empty (stored as 0)
    kKeyLetter,   // one byte, no NUL: "A" to "Z"
    kHelpKey,     // "TT PP NN"
};

// One column of the text form. The offset counts from the record's start; for texts the width
// includes the terminating NUL, so a width of 31 takes 30 bytes.
struct FieldSpec {
    const char* name;
    FieldType type;
    std::size_t offset;
    std::size_t width;
};

#define TEXT_FIELD(Record, field) \
    { #field, FieldType::kText, offsetof(Record, field), sizeof(Record::field) }
#define TYPED_FIELD(Record, field, type) \
    { #field, type, offsetof(Record, field), sizeof(Record::field) }

// The order of entries is the order of columns, here and in the tables below: ParseRecordLine
// matches values to entries by position alone, so moving an entry changes how existing text is
// read.
const FieldSpec kAccountFields[] = {
    TEXT_FIELD(AccountRecord, accountId),     TEXT_FIELD(AccountRecord, accountName),
    TEXT_FIELD(AccountRecord, accountNumber), TEXT_FIELD(AccountRecord, bankName),
    TEXT_FIELD(AccountRecord, dataSetPath),   TEXT_FIELD(AccountRecord, checkFile),
    TEXT_FIELD(AccountRecord, categoryFile),  TEXT_FIELD(AccountRecord, payeeFile),
};

// payeeKey has no entry, since ParseRecordLine derives it from payee and number. The number is a
// kNumberText because its digits are used for arithmetic there without a further check.
const FieldSpec kCheckFields[] = {
    TYPED_FIELD(CheckRecord, number, FieldType::kNumberText),
    TEXT_FIELD(CheckRecord, payee),
    TYPED_FIELD(CheckRecord, itemNumber, FieldType::kInteger),
    TEXT_FIELD(CheckRecord, date),
    TYPED_FIELD(CheckRecord, taxItem, FieldType::kFlag),
    TYPED_FIELD(CheckRecord, amount, FieldType::kAmount),
    TEXT_FIELD(CheckRecord, memo),
    TYPED_FIELD(CheckRecord, category, FieldType::kItemLetter),
    TYPED_FIELD(CheckRecord, cleared, FieldType::kFlag),
    TYPED_FIELD(CheckRecord, isCredit, FieldType::kCreditFlag),
    TYPED_FIELD(CheckRecord, voided, FieldType::kFlag),
};

const FieldSpec kPayeeFields[] = {
    TEXT_FIELD(PayeeRecord, payeeName),
    TEXT_FIELD(PayeeRecord, description),
    TEXT_FIELD(PayeeRecord, address),
    TEXT_FIELD(PayeeRecord, city),
    TEXT_FIELD(PayeeRecord, state),
    TEXT_FIELD(PayeeRecord, zipCode),
    TEXT_FIELD(PayeeRecord, phone),
    TYPED_FIELD(PayeeRecord, paidToDate, FieldType::kAmount),
    TYPED_FIELD(PayeeRecord, dueDay, FieldType::kInteger),
    TYPED_FIELD(PayeeRecord, printFlag, FieldType::kFlag),
};

const FieldSpec kCategoryFields[] = {
    TYPED_FIELD(CategoryRecord, categoryLetter, FieldType::kKeyLetter),
    TEXT_FIELD(CategoryRecord, categoryName),
};

// The text field alone uses kHelpText, so line breaks are escaped for help records only; in the
// other kinds a line break stored in a text makes FormatRecordLine fail.
const FieldSpec kHelpFields[] = {
    TYPED_FIELD(HelpRecord, key, FieldType::kHelpKey),
    TYPED_FIELD(HelpRecord, text, FieldType::kHelpText),
};

#undef TEXT_FIELD
#undef TYPED_FIELD

std::span<const FieldSpec> Fields(RecordKind kind) {
    switch (kind) {
        case RecordKind::kAccount: return kAccountFields;
        case RecordKind::kCheck: return kCheckFields;
        case RecordKind::kPayee: return kPayeeFields;
        case RecordKind::kCategory: return kCategoryFields;
        case RecordKind::kHelp: return kHelpFields;
    }
    // Reached only by a value outside the enum; callers' loops then have nothing to do.
    return {};
}

const FieldSpec* FindField(RecordKind kind, std::string_view name) {
    for (const FieldSpec& field : Fields(kind))
        if (name == field.name) return &field;
    return nullptr;
}

void SetError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

// TEXT in quotes for a message; a long one is shown by its start.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() > kShown) return "\"" + std::string(text.substr(0, kShown)) + "...\"";
    return "\"" + std::string(text) + "\"";
}

// ---- reading and writing the stored values (unaligned, little-endian host) ----

int16_t LoadInt16(const char* at) {
    int16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void StoreInt16(char* at, int16_t value) { std::memcpy(at, &value, sizeof value); }

double LoadDouble(const char* at) {
    double value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void StoreDouble(char* at, double value) { std::memcpy(at, &value, sizeof value); }

// ---- numbers as text ----------------------------------------------------------

bool ParseInteger(std::string_view text, int16_t* value) {
    if (text.empty()) return false;
    int parsed = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank or plus sign and stops at the first character it cannot
    // use, so the test that ptr reached the end refuses "12x" and "1.5".
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end) return false;
    // 40000 fits the int it was parsed into but not the record's int16; without this test the cast
    // below would store -25536.
    if (parsed < INT16_MIN || parsed > INT16_MAX) return false;
    *value = static_cast<int16_t>(parsed);
    return true;
}

bool ParseAmount(std::string_view text, double* value) {
    if (text.empty()) return false;
    double parsed = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // from_chars accepts "inf" and "nan" for a double, so isfinite has to refuse them. Exponents
    // pass: "1e3" is 1000.
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

std::string FormatAmount(double value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    return std::string(buffer, ptr);
}

std::string FormatCents(double value) {
    // The largest double has 309 digits before the point; with sign, point, two decimals and NUL
    // that makes 314 bytes, so nothing is cut.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHelpKey(std::string_view text) {
    return text.size() == 8 && IsDigit(text[0]) && IsDigit(text[1]) && text[2] == ' ' && IsDigit(text[3]) &&
           IsDigit(text[4]) && text[5] == ' ' && IsDigit(text[6]) && IsDigit(text[7]);
}

// A backslash followed by n becomes one line break; a backslash before anything else, or at the
// end, stays as it is. The backslash itself has no escape, which is why FormatField reports a
// stored backslash followed by n.
std::string UnescapeHelpText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            plain += '\n';
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// ---- one field -----------------------------------------------------------------

// Parses TEXT into the field's bytes in RECORD. False with a message.
bool ParseField(const FieldSpec& field, std::string_view text, char* record, std::string* error) {
    char* at = record + field.offset;
    const std::string name = field.name;
    auto refuse = [&](const std::string& why) {
        SetError(error, name + ": " + why);
        return false;
    };
    // Stored texts end at their first NUL, so one inside the value would cut it short when read
    // back.
    if (text.find('\0') != std::string_view::npos) return refuse("holds a NUL byte");
    // A carriage return inside a field could not be written back as a line.
    if (text.find('\r') != std::string_view::npos) return refuse("holds a carriage return");
    switch (field.type) {
        case FieldType::kText:
        case FieldType::kHelpText: {
            // Unescaping comes before the length test, so the limit applies to the stored bytes:
            // the two characters \n count as one.
            const std::string plain = field.type == FieldType::kHelpText ? UnescapeHelpText(text) : std::string(text);
            if (plain.size() > field.width - 1)
                return refuse(Quoted(text) + " is longer than " + std::to_string(field.width - 1) + " characters");
            CopyText(at, field.width, plain);
            return true;
        }
        case FieldType::kNumberText:
            if (text.size() != 4 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]) || !IsDigit(text[3]))
                return refuse(Quoted(text) + " is not a four-digit number");
            CopyText(at, field.width, text);
            return true;
        case FieldType::kInteger:
        case FieldType::kFlag:
        case FieldType::kCreditFlag: {  // the 0-or-1 rule of isCredit is the record's (ParseRecordLine)
            // The three types parse alike. kCreditFlag lets any int16 through, because whether it
            // must be 0 or 1 depends on the record's number, which a single field cannot see.
            int16_t value = 0;
            if (!ParseInteger(text, &value))
                return refuse(Quoted(text) + " is not a whole number from -32768 to 32767");
            if (field.type == FieldType::kFlag && value != 0 && value != 1)
                return refuse(Quoted(text) + " is not 0 or 1");
            StoreInt16(at, value);
            return true;
        }
        case FieldType::kAmount: {
            double value = 0;
            if (!ParseAmount(text, &value)) return refuse(Quoted(text) + " is not a number");
            StoreDouble(at, value);
            return true;
        }
        case FieldType::kItemLetter:
        case FieldType::kKeyLetter:
            // The letter fields are a single byte with no room for a NUL, so they are assigned
            // directly and not through CopyText. Lower case is refused, not converted.
            if (text.size() > 1) return refuse(Quoted(text) + " is longer than 1 character");
            if (text.empty() && field.type == FieldType::kItemLetter) {
                *at = '\0';
                return true;
            }
            if (text.empty() || !IsUpperLetter(text[0])) return refuse(Quoted(text) + " is not a letter A to Z");
            *at = text[0];
            return true;
        case FieldType::kHelpKey:
            if (!IsHelpKey(text)) return refuse(Quoted(text) + " is not a key \"TT PP NN\" (two digits each)");
            CopyText(at, field.width, text);
            return true;
    }
    return refuse("unknown field type");
}

// The field as the line shows it. CLEAN is set to false when a text holds a
// character the line cannot carry.
std::string FormatField(const FieldSpec& field, const char* record, bool* clean, std::string* why) {
    const char* at = record + field.offset;
    // Only the first problem of a record is kept: once CLEAN is false, later calls change neither
    // it nor WHY. The text is returned in any case, which lets FormatRecord and GetFieldText show
    // it regardless.
    auto flagText = [&](std::string_view text, std::string_view characters, const char* what) {
        if (text.find_first_of(characters) != std::string_view::npos && *clean) {
            *clean = false;
            if (why) *why = std::string(field.name) + " holds " + what;
        }
    };
    switch (field.type) {
        case FieldType::kText:
        case FieldType::kNumberText:
        case FieldType::kHelpKey: {
            const std::string_view text = FieldText(at, field.width);
            flagText(text, std::string_view("\t\n\r", 3), "a tab or line break");
            return std::string(text);
        }
        case FieldType::kHelpText: {
            const std::string_view text = FieldText(at, field.width);
            flagText(text, std::string_view("\t\r", 2), "a tab or carriage return");
            // Checked on the stored text, before real line breaks are escaped; afterwards the two
            // could not be told apart. A stored C:\new, for example, would read back as C:, a line
            // break and ew.
            if (text.find("\\n") != std::string_view::npos && *clean) {
                *clean = false;
                if (why)
                    *why =
                        std::string(field.name) + " holds a backslash before \"n\", which reads back as a line break";
            }
            std::string escaped;
            for (char c : text) {
                if (c == '\n')
                    escaped += "\\n";
                else
                    escaped += c;
            }
            return escaped;
        }
        case FieldType::kInteger:
        case FieldType::kFlag:
        case FieldType::kCreditFlag: return std::to_string(LoadInt16(at));
        case FieldType::kAmount: return FormatAmount(LoadDouble(at));
        case FieldType::kItemLetter:
        case FieldType::kKeyLetter: {
            if (*at == '\0') return "";
            std::string text(1, *at);
            flagText(text, std::string_view("\t\n\r", 3), "a tab or line break");
            return text;
        }
    }
    return "";
}

// The record's key 1 as the library compares it.
std::string_view KeyOne(RecordKind kind, const char* record) {
    const IsamDescriptor& descriptor = RecordDescriptor(kind);
    return FieldText(record + descriptor.keys[0].offset, static_cast<std::size_t>(descriptor.keys[0].length));
}

}  // namespace

std::optional<RecordKind> RecordKindFromName(std::string_view name) {
    for (RecordKind kind : kAllRecordKinds)
        if (name == RecordKindName(kind)) return kind;
    return std::nullopt;
}

const char* RecordKindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::kAccount: return "account";
        case RecordKind::kCheck: return "check";
        case RecordKind::kPayee: return "payee";
        case RecordKind::kCategory: return "category";
        case RecordKind::kHelp: return "help";
    }
    return "?";
}

std::size_t RecordSize(RecordKind kind) {
    switch (kind) {
        case RecordKind::kAccount: return sizeof(AccountRecord);
        case RecordKind::kCheck: return sizeof(CheckRecord);
        case RecordKind::kPayee: return sizeof(PayeeRecord);
        case RecordKind::kCategory: return sizeof(CategoryRecord);
        case RecordKind::kHelp: return sizeof(HelpRecord);
    }
    return 0;
}

const IsamDescriptor& RecordDescriptor(RecordKind kind) {
    switch (kind) {
        case RecordKind::kAccount: return kAccountMasterDescriptor;
        case RecordKind::kCheck: return kCheckDescriptor;
        case RecordKind::kPayee: return kPayeeDescriptor;
        case RecordKind::kCategory: return kCategoryDescriptor;
        case RecordKind::kHelp: return kHelpDescriptor;
    }
    return kAccountMasterDescriptor;
}

std::optional<RecordKind> RecordKindForDescriptor(const IsamDescriptor& descriptor) {
    for (RecordKind kind : kAllRecordKinds) {
        const IsamDescriptor& own = RecordDescriptor(kind);
        // A differing length or key count rules a kind out before its keys are looked at. Then the
        // offset and length of at most the first two keys are compared, and the first kind in
        // kAllRecordKinds that fits wins.
        if (descriptor.recordLength != own.recordLength || descriptor.keyCount != own.keyCount) continue;
        bool same = true;
        for (int k = 0; k < own.keyCount && k < 2; ++k)
            same = same && descriptor.keys[k].offset == own.keys[k].offset &&
                   descriptor.keys[k].length == own.keys[k].length;
        if (same) return kind;
    }
    return std::nullopt;
}

std::vector<std::string> FieldNames(RecordKind kind) {
    std::vector<std::string> names;
    for (const FieldSpec& field : Fields(kind)) names.emplace_back(field.name);
    return names;
}

// The leading # makes ParseRecordText skip this line when printed text is loaded again. The first
// name follows it directly, with no tab between.
std::string HeaderLine(RecordKind kind) {
    std::string line = "#";
    bool first = true;
    for (const FieldSpec& field : Fields(kind)) {
        if (!first) line += '\t';
        line += field.name;
        first = false;
    }
    return line;
}

bool ParseRecordLine(RecordKind kind, std::string_view line, void* record, std::string* error) {
    const std::span<const FieldSpec> fields = Fields(kind);
    std::vector<std::string_view> values;
    std::size_t start = 0;
    // Cuts at every tab, so n tabs give n + 1 values, and two tabs in a row give an empty one
    // between them. The values are views into LINE; nothing is copied here.
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            values.push_back(line.substr(start));
            break;
        }
        values.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    if (values.size() != fields.size()) {
        std::string names;
        for (const FieldSpec& field : fields) names += (names.empty() ? "" : " ") + std::string(field.name);
        SetError(error, std::to_string(values.size()) + " fields where " + RecordKindName(kind) + " records have " +
                            std::to_string(fields.size()) + " (" + names + ")");
        return false;
    }
    // The record is built in a zeroed scratch image and copied out only after the checks below
    // pass, which is what leaves RECORD unchanged on failure. Zeroing also gives bytes that no
    // field covers a fixed value.
    std::vector<char> image(RecordSize(kind), '\0');
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!ParseField(fields[i], values[i], image.data(), error)) return false;
    if (kind == RecordKind::kCheck) {
        // Checks need a second pass because these rules span several fields. The copy gives access
        // to the members by name, and it must go back into the image or payeeKey would be lost.
        CheckRecord check;
        std::memcpy(&check, image.data(), sizeof check);
        // ParseField has accepted only four digits here, so the result is 0 to 9999: "0123"
        // becomes 0 + 100 + 20 + 3 = 123.
        const int number = (check.number[0] - '0') * 1000 + (check.number[1] - '0') * 100 +
                           (check.number[2] - '0') * 10 + (check.number[3] - '0');
        // The control record keeps the next suggested check number in
        // isCredit; on every other item it is a flag.
        if (!IsControlRecord(check) && check.isCredit != 0 && check.isCredit != 1) {
            SetError(error, "isCredit: \"" + std::to_string(check.isCredit) +
                                "\" is not 0 or 1 (only the control record, number 0000, keeps a check number there)");
            return false;
        }
        (void)FormatPairKey(FieldText(check.payee), number, check.payeeKey);
        std::memcpy(image.data(), &check, sizeof check);
    }
    std::memcpy(record, image.data(), image.size());
    return true;
}

bool ParseRecordText(RecordKind kind, std::string_view text, std::vector<std::vector<char>>* records,
                     std::string* error, std::vector<int>* lines) {
    records->clear();
    if (lines != nullptr) lines->clear();
    std::map<std::string, int, std::less<>> keyLines;  // key-1 value -> line that has it
    int lineNumber = 0;
    std::size_t start = 0;
    // An empty TEXT skips the loop and succeeds with no records. A last line without a line feed
    // still counts: END becomes the text's size and START one past it, which ends the loop.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and # lines are skipped, so messages give the line's place in the
        // whole text.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only spaces count as blank; a line of tabs is parsed as a record with empty fields. The
        // first test also catches the empty line, for which front() would be undefined.
        if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') continue;

        auto refuse = [&](const std::string& why) {
            SetError(error, "line " + std::to_string(lineNumber) + ": " + why);
            records->clear();
            if (lines != nullptr) lines->clear();
            return false;
        };
        std::vector<char> image(RecordSize(kind), '\0');
        std::string why;
        if (!ParseRecordLine(kind, line, image.data(), &why)) return refuse(why);
        if (std::memcmp(image.data(), "***DE", 5) == 0 || std::memcmp(image.data(), "/*EOF", 5) == 0)
            return refuse("a record may not begin with \"***DE\" or \"/*EOF\" (the data file's own marks)");
        const std::string key(KeyOne(kind, image.data()));
        auto [place, added] = keyLines.emplace(key, lineNumber);
        if (!added) return refuse("key " + Quoted(key) + " repeats line " + std::to_string(place->second));
        records->push_back(std::move(image));
        if (lines != nullptr) lines->push_back(lineNumber);
    }
    return true;
}

bool FormatRecordLine(RecordKind kind, const void* record, std::string* line, std::string* error) {
    const char* bytes = static_cast<const char*>(record);
    bool clean = true;
    std::string why;
    std::string text;
    bool first = true;
    for (const FieldSpec& field : Fields(kind)) {
        if (!first) text += '\t';
        text += FormatField(field, bytes, &clean, &why);
        first = false;
    }
    // LINE is assigned only after this test, so a failed call leaves its old content.
    if (!clean) {
        SetError(error, why);
        return false;
    }
    *line = std::move(text);
    return true;
}

// Walks the fields as FormatRecordLine does but drops the verdict, so the text may hold raw tabs
// or line breaks that would split it differently if parsed.
std::string FormatRecord(RecordKind kind, const void* record) {
    const char* bytes = static_cast<const char*>(record);
    bool clean = true;
    std::string text;
    bool first = true;
    for (const FieldSpec& field : Fields(kind)) {
        if (!first) text += '\t';
        text += FormatField(field, bytes, &clean, nullptr);
        first = false;
    }
    return text;
}

std::string RecordKey(RecordKind kind, const void* record) {
    return std::string(KeyOne(kind, static_cast<const char*>(record)));
}

bool GetFieldText(RecordKind kind, const void* record, std::string_view name, std::string* value) {
    const FieldSpec* field = FindField(kind, name);
    if (field == nullptr) return false;
    bool clean = true;
    *value = FormatField(*field, static_cast<const char*>(record), &clean, nullptr);
    return true;
}

FieldMatch CompareField(RecordKind kind, const void* record, std::string_view name, std::string_view expected,
                        std::string* actual) {
    const FieldSpec* field = FindField(kind, name);
    // This return and the kBadExpected ones below come before ACTUAL is set, so it holds the
    // record's value only after kEqual or kDifferent.
    if (field == nullptr) return FieldMatch::kUnknownField;
    const char* at = static_cast<const char*>(record) + field->offset;
    std::string own;
    FieldMatch match = FieldMatch::kDifferent;
    switch (field->type) {
        case FieldType::kAmount: {
            // At two decimals, as the windows show amounts; -0.00 is 0.00.
            auto cents = [](double value) {
                // Comparing formatted texts lets "12.3" match a stored 12.30 and ignores
                // differences that vanish at two decimals: 5.001 equals 5. A stored -0.001 formats
                // as "-0.00" and has to match 0.
                std::string text = FormatCents(value);
                return text == "-0.00" ? std::string("0.00") : text;
            };
            own = cents(LoadDouble(at));
            double wanted = 0;
            if (!ParseAmount(expected, &wanted)) return FieldMatch::kBadExpected;
            match = own == cents(wanted) ? FieldMatch::kEqual : FieldMatch::kDifferent;
            break;
        }
        case FieldType::kInteger:
        case FieldType::kFlag:
        case FieldType::kCreditFlag: {
            const int16_t stored = LoadInt16(at);
            own = std::to_string(stored);
            int16_t wanted = 0;
            // Parsed and not compared as text, so "01" matches a stored 1, while "yes" is a bad
            // expected value.
            if (!ParseInteger(expected, &wanted)) return FieldMatch::kBadExpected;
            match = stored == wanted ? FieldMatch::kEqual : FieldMatch::kDifferent;
            break;
        }
        default: {
            // Texts, letters and help keys are compared in their line form, so a line break in
            // help text has to be expected as the two characters \n. The CLEAN result is not used.
            bool clean = true;
            own = FormatField(*field, static_cast<const char*>(record), &clean, nullptr);
            match = own == expected ? FieldMatch::kEqual : FieldMatch::kDifferent;
            break;
        }
    }
    if (actual != nullptr) *actual = own;
    return match;
}
