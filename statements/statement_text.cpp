/*
 * Turns a bank's text into dates, exact cents and single-byte Latin-1 text, with no state kept
 * between calls. A date takes two steps: SplitDate finds three numbers without deciding which is
 * the month, and DateInOrder reads them in a given order; PossibleDateOrders tells which orders
 * would work, so that a reader can settle one for a whole file. ParseAmount works in integers
 * throughout and asks EvidentDecimalMark when the caller does not know the decimal mark;
 * AmountText goes the other way. ToProgramText converts UTF-8 or Windows-1252, telling them apart
 * by whether the whole text is valid UTF-8.
 */
#include "statements/statement_text.h"

#include <cstdio>

#include "statements/calendar_date.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two-digit years turn at 70: 69 is 2069 and 70 is 1970. After an apostrophe the year is in the
// 2000s whatever its value, so '98 is 2098.
int FullYear(int number, int digits, bool apostrophe) {
    if (digits == 4) return number;
    if (apostrophe || number < 70) return 2000 + number;
    return 1900 + number;
}

// Gives no date for a day the calendar does not have, so callers may try an order and see whether
// it fits.
std::optional<CalendarDate> Valid(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) return std::nullopt;
    return CalendarDate{year, month, day};
}

// The Latin-1 form of code point CP.
char LatinOf(unsigned cp) {
    // Latin-1 codes equal the code points up to 0xFF. 0x80 to 0x9F are control codes there and end
    // as '?'. Each character gives exactly one byte, so "…" becomes a single point.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    switch (cp) {
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x2032: return '\'';
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x2033: return '"';
        case 0x2013:
        case 0x2014:
        case 0x2212: return '-';
        case 0x2026: return '.';
        case 0x20AC: return 'E';
        case 0x2022: return '*';
        default: return '?';
    }
}

// Windows-1252's 0x80 to 0x9F as code points (0 where the code page has none).
const unsigned kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at TEXT[I]; 0 length when it is not valid.
int Utf8Sequence(std::string_view text, std::size_t i, unsigned* cp) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 110 is 2, 1110 is 3, 11110 is 4. A continuation
    // byte in the lead's place gives 0.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 A9
    // that is 3, then 3 * 64 + 0x29 = 0xE9, "é".
    unsigned value = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next >> 6) != 2) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // The least value each length may carry. A smaller one is an overlong form, such as C0 80 for
    // 0, which UTF-8 forbids, as it does the surrogates D800 to DFFF.
    static const unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return length;
}

// Plain ASCII passes; a single bad sequence fails the whole text.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned cp;
        const int length = Utf8Sequence(text, i, &cp);
        if (length == 0) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

std::optional<DateFields> SplitDate(std::string_view text) {
    text = Trimmed(text);
    DateFields fields;
    std::size_t i = 0;
    // "20260102": the compact year-month-day form.
    std::size_t run = 0;
    while (run < text.size() && IsDigit(text[run])) ++run;
    // Exactly eight digits, then the end, a blank or a "T". A longer run falls through to the
    // general form, which refuses it at its fifth digit.
    if (run == 8 && (run == text.size() || text[run] == ' ' || text[run] == 'T')) {
        const int value[3] = {std::stoi(std::string(text.substr(0, 4))), std::stoi(std::string(text.substr(4, 2))),
                              std::stoi(std::string(text.substr(6, 2)))};
        for (int k = 0; k < 3; ++k) fields.numbers[k] = value[k];
        fields.digits[0] = 4;
        fields.digits[1] = fields.digits[2] = 2;
        return fields;
    }
    // Three numbers with a separator before the second and third. The separators need not match,
    // so "1/2-26" is accepted.
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            if (i >= text.size()) return std::nullopt;
            const char separator = text[i];
            if (separator != '/' && separator != '-' && separator != '.' && separator != '\'') return std::nullopt;
            if (separator == '\'') {
                // An apostrophe may only stand before the last number, the year, as in "1/ 2'26".
                if (part != 2) return std::nullopt;
                fields.apostrophe = true;
            }
            ++i;
            while (i < text.size() && text[i] == ' ') ++i;  // "1/ 2/26"
        }
        int digits = 0, number = 0;
        while (i < text.size() && IsDigit(text[i])) {
            // The limit of four digits also keeps number at 9999 or less.
            if (++digits > 4) return std::nullopt;
            number = number * 10 + (text[i] - '0');
            ++i;
        }
        // One, two or four digits. Where the four may stand depends on the order, and DateInOrder
        // checks that.
        if (digits == 0 || digits == 3) return std::nullopt;
        fields.numbers[part] = number;
        fields.digits[part] = digits;
    }
    // After a blank or "T" the rest is ignored, so "01/02/2026 10:15" is read as its date alone.
    if (i < text.size() && text[i] != ' ' && text[i] != 'T') return std::nullopt;
    if (fields.apostrophe && fields.digits[2] != 2) return std::nullopt;
    return fields;
}

std::optional<CalendarDate> DateInOrder(const DateFields& f, DateOrder order) {
    switch (order) {
        case DateOrder::kYmd:
            // Year first needs all four digits of the year; "26-01-02" never fits this order.
            if (f.digits[0] != 4 || f.digits[1] > 2 || f.digits[2] > 2 || f.apostrophe) return std::nullopt;
            return Valid(f.numbers[0], f.numbers[1], f.numbers[2]);
        case DateOrder::kMdy:
            // Numbers of four digits in the first two places are turned down, so a year-first date
            // fits neither of the two other orders.
            if (f.digits[0] > 2 || f.digits[1] > 2) return std::nullopt;
            return Valid(FullYear(f.numbers[2], f.digits[2], f.apostrophe), f.numbers[0], f.numbers[1]);
        case DateOrder::kDmy:
            if (f.digits[0] > 2 || f.digits[1] > 2) return std::nullopt;
            return Valid(FullYear(f.numbers[2], f.digits[2], f.apostrophe), f.numbers[1], f.numbers[0]);
        case DateOrder::kUnknown: break;
    }
    return std::nullopt;
}

int DateOrderBit(DateOrder order) {
    switch (order) {
        case DateOrder::kMdy: return kMdyBit;
        case DateOrder::kDmy: return kDmyBit;
        case DateOrder::kYmd: return kYmdBit;
        case DateOrder::kUnknown: break;
    }
    return 0;
}

// "03/04/2026" gives the month-first and day-first bits, "25/12/2026" only day first, "2026-01-02"
// only year first.
int PossibleDateOrders(const DateFields& fields) {
    int bits = 0;
    for (DateOrder order : {DateOrder::kMdy, DateOrder::kDmy, DateOrder::kYmd})
        if (DateInOrder(fields, order)) bits |= DateOrderBit(order);
    return bits;
}

// Returns 0 when the text has no mark or does not settle which one it is. "1.234,56" gives ','
// because the last of two kinds is the decimal one; "12,5" gives ',' because a thousands group
// would have three digits; "1,234" gives 0.
char EvidentDecimalMark(std::string_view text) {
    std::size_t last = std::string_view::npos;
    int marks = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '.' || text[i] == ',') {
            last = i;
            ++marks;
        }
    if (last == std::string_view::npos) return 0;
    std::size_t after = 0;
    for (std::size_t i = last + 1; i < text.size() && IsDigit(text[i]); ++i) ++after;
    bool otherKind = false;
    for (std::size_t i = 0; i < last; ++i)
        if ((text[i] == '.' || text[i] == ',') && text[i] != text[last]) otherKind = true;
    if (otherKind) return text[last];
    if (marks == 1 && after != 3) return text[last];
    return 0;
}

// DECIMAL is '.' or ',' when known, or 0 to work it out from the text. The steps strip the signs,
// reduce the rest to digits and marks, split it at the decimal mark and check the grouping. WHY
// may be null and is written only on failure.
std::optional<int64_t> ParseAmount(std::string_view text, char decimal, std::string* why) {
    std::string_view t = Trimmed(text);
    bool negative = false;
    auto fail = [&](const char* reason) -> std::optional<int64_t> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (t.empty()) return fail("no amount");
    // Accounting style: "(12.50)" is -12.50. The brackets count as a sign, so "(-12.50)" is
    // refused below.
    if (t.front() == '(' && t.back() == ')') {
        negative = true;
        t = Trimmed(t.substr(1, t.size() - 2));
    }
    // Some files put the minus last: "12.50-".
    if (!t.empty() && t.back() == '-') {
        if (negative) return fail("two signs");
        negative = true;
        t = Trimmed(t.substr(0, t.size() - 1));
    }
    int signs = negative ? 1 : 0;
    // Leading signs and a "$", in either order ("-$12", "$-12").
    for (int pass = 0; pass < 3 && !t.empty(); ++pass) {
        if (t.front() == '-' || t.front() == '+') {
            if (++signs > 1) return fail("two signs");
            negative = negative || t.front() == '-';
            t = Trimmed(t.substr(1));
        } else if (t.front() == '$') {
            t = Trimmed(t.substr(1));
        }
    }
    // The body: digits, marks and blanks (a blank, or Latin-1's no-break space, groups thousands).
    std::string body;
    for (char c : t) {
        if (IsDigit(c) || c == '.' || c == ',') {
            body += c;
        } else if (c == ' ' || c == '\xA0' || c == '\'') {
            // Blanks, no-break spaces and apostrophes all become '_', so the group check below has
            // one character to look for besides the comma or point.
            body += '_';
        } else {
            return fail("not a number");
        }
    }
    // A leading mark is let through for amounts such as ".50".
    if (body.empty() || (!IsDigit(body.front()) && body.front() != '.' && body.front() != ','))
        return fail("not a number");
    // Which mark is the decimal one.
    char mark = decimal;
    std::size_t lastMark = body.find_last_of(".,");
    if (mark == 0 && lastMark != std::string::npos) {
        mark = EvidentDecimalMark(body);
        if (mark == 0) {
            const bool several = body.find(body[lastMark]) != lastMark;
            // One mark followed by three digits, as in "1,234", may be 1234 or 1.234; refusing
            // beats an amount wrong a thousandfold.
            if (!several) return fail("ambiguous: the mark may be a decimal or a thousands separator");
            mark = body[lastMark] == '.' ? ',' : '.';  // "1,234,567": thousands only
        }
    }
    const char grouping = mark == ',' ? '.' : ',';
    // When the body has neither mark, mark may still be 0 here. The body never contains that
    // character, so the whole body counts as the whole part.
    std::size_t point = body.find(mark);
    if (point != std::string::npos && body.find(mark, point + 1) != std::string::npos) return fail("two decimal marks");
    const std::string whole = body.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    if (fraction.find_first_not_of("0123456789") != std::string::npos) return fail("a separator among the cents");
    // Thousands groups: three digits after each separator.
    std::string digits;
    // -1 until the first separator, then the digits since the last one. "1,234" goes -1, 0, 1, 2,
    // 3 and passes; "1,23,456" fails at the second comma with 2.
    int sinceGroup = -1;
    for (char c : whole) {
        if (c == grouping || c == '_') {
            // In turn: two separators in a row, a group not of three digits, a separator before
            // any digit.
            if (sinceGroup == 0 || (sinceGroup > 0 && sinceGroup != 3) || digits.empty())
                return fail("thousands separators out of place");
            sinceGroup = 0;
        } else {
            digits += c;
            if (sinceGroup >= 0) ++sinceGroup;
        }
    }
    // The last group has no separator after it, so it is checked here.
    if (sinceGroup >= 0 && sinceGroup != 3) return fail("thousands separators out of place");
    if (digits.empty() && fraction.empty()) return fail("not a number");
    // Ten digits give at most 999,999,999,999 cents, far inside int64_t.
    if (digits.size() > 10) return fail("too large");
    // Extra decimals pass only as zeros: "12.500" is 1250 cents, "12.505" is refused and not
    // rounded.
    for (std::size_t i = 2; i < fraction.size(); ++i)
        if (fraction[i] != '0') return fail("fractions of a cent");
    int64_t cents = 0;
    for (char c : digits) cents = cents * 10 + (c - '0');
    cents *= 100;
    // The first decimal is tens of cents, so "12.5" gives 1200 + 50 = 1250.
    if (!fraction.empty()) cents += int64_t{fraction[0] - '0'} * 10;
    if (fraction.size() >= 2) cents += fraction[1] - '0';
    return negative ? -cents : cents;
}

std::string AmountText(int64_t cents) {
    const bool negative = cents < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and -cents would
    // overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string whole = std::to_string(magnitude / 100);
    // Works from the right so that earlier positions stay valid: "1234567" gets a comma at 4, then
    // at 1, and becomes "1,234,567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%02u", static_cast<unsigned>(magnitude % 100));
    return (negative ? "-" : "") + whole + fraction;
}

std::string ToProgramText(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::kDetect) encoding = IsUtf8(text) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (encoding == TextEncoding::kUtf8) {
            unsigned cp = 0;
            const int length = Utf8Sequence(text, i, &cp);
            // Reached only when the caller named UTF-8, since detection has checked the whole
            // text. One byte is skipped, so reading picks up again at the next valid sequence.
            if (length == 0) {
                out += '?';
                ++i;
            } else {
                out += LatinOf(cp);
                i += static_cast<std::size_t>(length);
            }
        } else {
            // From 0xA0 up Windows-1252 and Latin-1 agree; below that the table gives the code
            // point. 0x92 becomes 0x2019 and then a plain apostrophe.
            const unsigned cp = c >= 0xA0 ? c : kWindows1252High[c - 0x80];
            out += cp == 0 ? '?' : LatinOf(cp);
            ++i;
        }
    }
    return out;
}

bool LooksBinary(std::string_view text) {
    std::size_t control = 0;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // One zero byte settles it, which also turns away UTF-16 text with ASCII characters in it.
        if (c == 0) return true;
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != 0x1A) ++control;
    }
    // More than one control character in a hundred bytes: in 10,000 bytes, 100 still pass and 101
    // do not. Bytes from 0x80 up are not counted, as they may be accented letters.
    return control > 0 && control * 100 > text.size();
}

// The result is a view into the caller's text and lives no longer than it. Line feeds are not
// trimmed.
std::string_view Trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
    return text.substr(begin, end - begin);
}

// Only a to z change, whatever the locale; accented letters stay as they are and the length is
// kept.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
