/*
 * Turns the raw bytes of an OFX file into two things: the fields Pennant reads itself, and a UTF-8
 * copy cut into parts for the OFX library. PrepareOfx finds <OFX>, settles the encoding from the
 * header before it, converts the body and walks it once, tag by tag, noting where each transaction
 * begins and ends. Those offsets then cut the same body into the library's parts. Afterwards
 * LibraryPieceStarts chooses where a long file may be divided, and LibraryText joins the parts of
 * one piece; both work on what PrepareOfx has filled in.
 */
#include "statements/ofx_preparation.h"

#include <algorithm>
#include <optional>

#include "statements/calendar_date.h"
#include "statements/statement_text.h"

namespace {

// A line of 0 means the whole file and leaves the "Line N: " out of the message. Returning false
// lets a caller refuse and leave in one statement.
bool Refuse(ReadError* error, int line, const std::string& what) {
    error->line = line;
    error->message = (line > 0 ? "Line " + std::to_string(line) + ": " : std::string()) + what;
    return false;
}

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Latin-1 text as UTF-8.
std::string Utf8OfLatin(std::string_view text) {
    // Each byte from 0x80 up becomes two: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). The
    // reserve is only an estimate.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The value of an SGML or XML leaf: up to the next tag, without blanks, with
// the five predefined entities read.
std::string LeafValue(std::string_view raw) {
    const std::string_view t = Trimmed(raw);
    std::string out;
    // One pass, so what an entity yields is not read again: "&amp;lt;" gives "&lt;", not "<".
    // Other references, such as "&#233;", and a bare "&" stay as written.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '&') {
            static const struct {
                const char* name;
                char c;
            } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool done = false;
            for (const auto& e : kEntities) {
                const std::string_view name(e.name);
                if (t.substr(i, name.size()) == name) {
                    out += e.c;
                    i += name.size() - 1;
                    done = true;
                    break;
                }
            }
            if (!done) out += '&';
        } else if (t[i] == '\n' || t[i] == '\r' || t[i] == '\t') {
            out += ' ';
        } else {
            out += t[i];
        }
    }
    return out;
}

// The header's name and value pairs ("CHARSET:1252" or CHARSET="1252"),
// looked up by NAME in the text before the first "<OFX>".
std::string HeaderValue(std::string_view header, std::string_view name) {
    // Both the search and the result are in upper case, so callers compare with upper-case names:
    // encoding="utf-8" comes back as UTF-8.
    const std::string upper = UpperAscii(header);
    const std::string key = UpperAscii(name);
    std::size_t at = 0;
    while ((at = upper.find(key, at)) != std::string::npos) {
        std::size_t i = at + key.size();
        // A letter before the key makes it the tail of a longer name, so the search goes on behind
        // it.
        if (at > 0 && IsAlpha(upper[at - 1])) {
            at = i;
            continue;
        }
        while (i < upper.size() && upper[i] == ' ') ++i;
        if (i < upper.size() && (upper[i] == ':' || upper[i] == '=')) {
            ++i;
            while (i < upper.size() && (upper[i] == ' ' || upper[i] == '"')) ++i;
            std::size_t end = i;
            while (end < upper.size() && upper[end] != '"' && upper[end] != '\n' && upper[end] != '\r' &&
                   upper[end] != ' ' && upper[end] != '?')
                ++end;
            return upper.substr(i, end - i);
        }
        at = i;
    }
    return "";
}

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0) {
    if (what.empty() || text.size() < what.size()) return std::string_view::npos;
    for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
        std::size_t k = 0;
        // Flipping bit 0x20 changes the case of a letter. It is tried only where what has a
        // letter; otherwise the byte 0x1C would pass for "<" (0x3C).
        while (k < what.size() && (text[i + k] == what[k] || (IsAlpha(what[k]) && (text[i + k] ^ 0x20) == what[k])))
            ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

}  // namespace

bool LooksLikeOfx(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    const std::string start = UpperAscii(text.substr(i, 10));
    if (start.rfind("OFXHEADER", 0) == 0 || start.rfind("<OFX>", 0) == 0) return true;
    // An XML declaration alone is not enough: an OFX mark must follow within 512 bytes.
    if (start.rfind("<?XML", 0) == 0)
        return FindNoCase(text.substr(i, 512), "<?OFX") != std::string_view::npos ||
               FindNoCase(text.substr(i, 512), "<OFX>") != std::string_view::npos;
    return false;
}

// Each piece repeats the header and the text around the transactions, so that it is a whole file
// to the library. last must not exceed the number of transactions.
std::string LibraryText(const PreparedOfx& prepared, std::size_t first, std::size_t last) {
    std::size_t size = prepared.libraryHeader.size() + prepared.libraryBefore.size() + prepared.libraryAfter.size();
    for (std::size_t k = first; k < last; ++k) size += prepared.transactions[k].library.size();
    std::string text;
    text.reserve(size);
    text += prepared.libraryHeader;
    text += prepared.libraryBefore;
    for (std::size_t k = first; k < last; ++k) text += prepared.transactions[k].library;
    text += prepared.libraryAfter;
    return text;
}

std::vector<std::size_t> LibraryPieceStarts(const PreparedOfx& prepared, std::size_t lines) {
    lines = std::max<std::size_t>(lines, 1);
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k < prepared.transactions.size(); ++k)
        if (k - starts.back() >= lines && prepared.transactions[k - 1].blankAfter) starts.push_back(k);
    return starts;
}

std::optional<CalendarDate> OfxDate(std::string_view text) {
    text = Trimmed(text);
    if (text.size() < 8) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
        if (!IsDigit(text[i])) return std::nullopt;
    // After the date may come the time, a fraction or a zone, and none of these is looked at
    // further. "20260102[-5:EST]" gives 2 January 2026, while "20260102x" gives nothing.
    if (text.size() > 8 && !IsDigit(text[8]) && text[8] != '[' && text[8] != '.') return std::nullopt;
    const int year = std::stoi(std::string(text.substr(0, 4)));
    const int month = std::stoi(std::string(text.substr(4, 2)));
    const int day = std::stoi(std::string(text.substr(6, 2)));
    if (!IsValidDate(year, month, day)) return std::nullopt;
    return CalendarDate{year, month, day};
}

std::string EscapeBareAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // Looks ahead from the "&" for a whole reference: "#" and digits, "#x" and hex digits, or
        // a name of at most 10 letters and digits that starts with a letter, each closed by ";".
        // So "A&B" becomes "A&amp;B", and "&#233;" stays. A name need not be a known entity.
        std::size_t k = i + 1;
        bool reference = false;
        if (k < text.size() && text[k] == '#') {
            ++k;
            const bool hex = k < text.size() && (text[k] == 'x' || text[k] == 'X');
            if (hex) ++k;
            const std::size_t digitsStart = k;
            while (k < text.size() && (IsDigit(text[k]) || (hex && IsAlpha(text[k]) &&
                                                            ((text[k] | 0x20) >= 'a' && (text[k] | 0x20) <= 'f'))))
                ++k;
            reference = k > digitsStart && k < text.size() && text[k] == ';';
        } else {
            const std::size_t nameStart = k;
            while (k < text.size() && k - nameStart < 10 && (IsAlpha(text[k]) || IsDigit(text[k]))) ++k;
            reference = k > nameStart && IsAlpha(text[nameStart]) && k < text.size() && text[k] == ';';
        }
        // Only the "&" is written here; i has not moved past the reference, so the loop copies the
        // rest of it.
        out += reference ? "&" : "&amp;";
    }
    return out;
}

// After a refusal out may be partly filled and must not be used.
bool PrepareOfx(std::string_view bytes, std::string_view expectedCurrency, PreparedOfx* out, ReadError* error) {
    *out = PreparedOfx{};
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::size_t ofxStart = FindNoCase(bytes, "<OFX>");
    if (ofxStart == std::string_view::npos) return Refuse(error, 0, "The OFX file has no <OFX> element");
    const std::string_view header = bytes.substr(0, ofxStart);
    const bool sgml = FindNoCase(header, "<?XML") == std::string_view::npos;

    // The file's characters: Windows-1252 when its header says so, UTF-8 when
    // it says so, else whichever the bytes are.
    const std::string charset = HeaderValue(header, "CHARSET");
    const std::string encodingName = sgml ? HeaderValue(header, "ENCODING") : HeaderValue(header, "encoding");
    // UTF-8 is tested first, so a header with both ENCODING:UTF-8 and CHARSET:1252 is read as
    // UTF-8. A header that names ISO-8859-1 is read as Windows-1252.
    TextEncoding encoding = TextEncoding::kDetect;
    if (encodingName == "UTF-8" || encodingName == "UNICODE")
        encoding = TextEncoding::kUtf8;
    else if (charset == "1252" || charset == "WINDOWS-1252" || charset == "CP1252" || charset == "ISO-8859-1" ||
             charset == "8859-1" || encodingName == "WINDOWS-1252" || encodingName == "ISO-8859-1")
        encoding = TextEncoding::kWindows1252;
    const std::string body = ToProgramText(bytes.substr(ofxStart), encoding);

    // The library's copy: the header rewritten to say UTF-8, the body in UTF-8.
    std::string libraryHeader;
    if (sgml) {
        libraryHeader =
            "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n"
            "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
    } else {
        libraryHeader =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
            "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n";
    }
    out->libraryHeader = libraryHeader;
    // Takes offsets into body, to not included. They are not offsets into bytes, as the conversion
    // may change lengths.
    auto forLibrary = [&](std::size_t from, std::size_t to) {
        return Utf8OfLatin(EscapeBareAmpersands(std::string_view(body).substr(from, to - from)));
    };
    // Where each transaction's text begins and ends in the body.
    std::vector<std::size_t> begins, ends;

    // Our own reading of the fields, tag by tag.
    int line = 1;
    // Counting goes on from the header's lines, so that messages give line numbers of the whole
    // file.
    for (char c : header)
        if (c == '\n') ++line;
    bool inTransaction = false, inLedger = false, sawEnd = false;
    int transactionLine = 0, statements = 0;
    std::string dateText, amountText;
    OfxTransactionText current;
    std::size_t i = 0;
    while (i < body.size()) {
        if (body[i] != '<') {
            if (body[i] == '\n') ++line;
            ++i;
            continue;
        }
        const std::size_t close = body.find('>', i);
        if (close == std::string::npos) return Refuse(error, line, "a tag has no end: the file is cut short");
        const std::string tag = UpperAscii(Trimmed(body.substr(i + 1, close - i - 1)));
        // An SGML leaf needs no end tag, so a value runs to the next "<" whatever tag that opens:
        // "<NAME>Shop<MEMO>Tea" gives "Shop" for NAME.
        std::size_t next = body.find('<', close + 1);
        if (next == std::string::npos) next = body.size();
        const std::string value = LeafValue(std::string_view(body).substr(close + 1, next - close - 1));
        const int tagLine = line;
        const std::size_t tagStart = i;
        // Counts only the line breaks inside the tag. Those in the value are counted at the top of
        // the loop, since i goes on right after the ">" and not at next.
        for (std::size_t k = i; k < close; ++k)
            if (body[k] == '\n') ++line;
        i = close + 1;
        if (tag == "STMTTRN") {
            if (inTransaction) return Refuse(error, transactionLine, "the transaction has no end (</STMTTRN>)");
            inTransaction = true;
            begins.push_back(tagStart);
            transactionLine = tagLine;
            current = OfxTransactionText{};
            current.lineNumber = tagLine;
            // Cleared so that a transaction without a date or amount cannot take over the one
            // before it; an empty date is refused at the end tag.
            dateText.clear();
            amountText.clear();
        } else if (tag == "/STMTTRN") {
            if (!inTransaction) return Refuse(error, tagLine, "</STMTTRN> without its transaction");
            inTransaction = false;
            const std::optional<CalendarDate> date = OfxDate(dateText);
            if (!date) return Refuse(error, transactionLine, "bad date \"" + dateText + "\"");
            std::string why;
            const std::optional<int64_t> cents = ParseAmount(amountText, 0, &why);
            if (!cents) return Refuse(error, transactionLine, "bad amount \"" + amountText + "\" (" + why + ")");
            current.date = *date;
            current.cents = *cents;
            out->transactions.push_back(current);
            ends.push_back(i);
        } else if (inTransaction) {
            // Tags not named here are passed over while a transaction is open. So an ACCTID inside
            // one, such as the other account of a transfer, does not become the statement's
            // account.
            if (tag == "DTPOSTED")
                dateText = value;
            else if (tag == "TRNAMT")
                amountText = value;
            else if (tag == "FITID")
                current.fitId = value;
            else if (tag == "TRNTYPE")
                current.type = UpperAscii(value);
            else if (tag == "NAME")
                current.name = value;
            else if (tag == "MEMO")
                current.memo = value;
            else if (tag == "CHECKNUM")
                current.checkNumber = value;
        } else if (tag == "CURDEF") {
            out->facts.currency = UpperAscii(value);
        } else if (tag == "ACCTID" && out->facts.bankAccount.empty()) {
            // The first ACCTID that is not empty stays; later ones change nothing.
            out->facts.bankAccount = value;
        } else if (tag == "DTSTART" || tag == "DTEND") {
            const std::optional<CalendarDate> date = OfxDate(value);
            if (!date) return Refuse(error, tagLine, "bad date \"" + value + "\"");
            (tag == "DTSTART" ? out->facts.periodStart : out->facts.periodEnd) = *date;
        } else if (tag == "LEDGERBAL") {
            // An available balance has a BALAMT of its own, so the flag lets only the ledger's
            // through.
            inLedger = true;
        } else if (tag == "/LEDGERBAL") {
            inLedger = false;
        } else if (tag == "BALAMT" && inLedger) {
            std::string why;
            const std::optional<int64_t> cents = ParseAmount(value, 0, &why);
            if (!cents) return Refuse(error, tagLine, "bad balance \"" + value + "\" (" + why + ")");
            out->facts.hasBalance = true;
            out->facts.balanceCents = *cents;
        } else if (tag == "STMTRS" || tag == "CCSTMTRS") {
            // The lines of two accounts would be matched to one register.
            if (++statements > 1) return Refuse(error, tagLine, "the file holds the statements of several accounts");
        } else if (tag == "/OFX") {
            sawEnd = true;
        }
    }
    // Tested before the missing </OFX>, because it can name the line where the open transaction
    // began. Past this point begins, ends and transactions have the same length.
    if (inTransaction) return Refuse(error, transactionLine, "the transaction has no end: the file is cut short");
    if (!sawEnd) return Refuse(error, line, "the file ends before </OFX>: it is cut short");
    // The text between two transactions goes with the first of them.
    const std::size_t count = out->transactions.size();
    // Without transactions the whole body goes here and libraryAfter stays empty, so the library
    // still gets a complete file.
    out->libraryBefore = forLibrary(0, count ? begins[0] : body.size());
    for (std::size_t k = 0; k < count; ++k) {
        OfxTransactionText& t = out->transactions[k];
        // With begins 100 and 300, ends 280 and 480 and a body of 600, the parts are 0 to 100
        // before, 100 to 300, 300 to 480, and 480 to 600 after. Each byte falls in exactly one
        // part. The last transaction stops at its own end, so its blankAfter is true.
        const std::size_t to = k + 1 < count ? begins[k + 1] : ends[k];
        t.library = forLibrary(begins[k], to);
        t.blankAfter = IsBlank(std::string_view(body).substr(ends[k], to - ends[k]));
    }
    out->libraryAfter = count ? forLibrary(ends.back(), body.size()) : std::string();
    // Compared only when both are known. The file's currency is in upper case, so expectedCurrency
    // has to be as well.
    if (!out->facts.currency.empty() && !expectedCurrency.empty() && out->facts.currency != expectedCurrency)
        return Refuse(
            error, 0,
            "The statement is in " + out->facts.currency + ", the account in " + std::string(expectedCurrency));
    return true;
}
