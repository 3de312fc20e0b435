/*
 * Turns a register into three text formats, and names the first thing in it that would spoil such
 * a file. Each writer walks reg.lines once, in the order given, and appends to one string; the
 * record's texts pass through Utf8Text and then whatever quoting or replacing the format needs.
 * The writers do not call ExportRefusal, so asking it first is the caller's part: without that, an
 * unreadable date goes out as its stored text, or as 1970-01-01 in the journal.
 */
#include "ledger/export_text.h"

#include <cstdio>

namespace {

std::string NumberText(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", number);
    return text;
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// ---- CSV ------------------------------------------------------------------

std::string CsvField(std::string_view latin1) {
    std::string text = Utf8Text(latin1);
    // A line break would need quoting too, but Utf8Text has already made it a blank. Blanks at
    // either end are quoted so that a reader which trims bare fields keeps them.
    if (text.find_first_of(",\"") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: 5" pipe becomes "5"" pipe".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

const char* YesNo(bool flag) { return flag ? "Y" : "N"; }

// ---- journal --------------------------------------------------------------

// A name as one part of a journal account: ":" would make a sub-account, ";"
// a comment and two blanks the end of the name, so each becomes a plain sign
// or one blank.
std::string AccountPart(std::string_view latin1, std::string_view fallback) {
    std::string out;
    for (char c : Utf8Text(latin1)) {
        // Comparing single bytes is enough, since every byte of a multi-byte UTF-8 character is
        // 0x80 or above. " A:  B " comes out as "A- B": the leading blank and the second of the
        // two are skipped here, the last one is popped below.
        if (c == ':' || c == ';') c = '-';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.empty() ? std::string(fallback) : out;
}

// A description or comment on one line: ";" would begin a comment early.
std::string JournalText1(std::string_view latin1) {
    std::string out = Utf8Text(latin1);
    for (char& c : out)
        if (c == ';') c = ',';
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The two blanks before the amount end the account name, which is why AccountPart lets no two
// blanks stand together.
void Posting(std::string* out, const std::string& account, Cents amount) {
    *out += "    " + account + "  " + FormatCents(amount) + "\n";
}

}  // namespace

const std::string& CategoryName(const CategoryNames& names, char letter) {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string kNone;
    return IsLetter(letter) ? names[static_cast<std::size_t>(letter - 'A')] : kNone;
}

std::optional<std::string> ExportRefusal(const Register& reg) {
    if (!reg.balanceReadable) return "the control record's balance is not a number";
    for (const RegisterLine& line : reg.lines) {
        if (!line.item.date)
            return "item " + NumberText(line.item.number) + ": its date \"" + Utf8Text(line.item.dateText) +
                   "\" is not a date mm/dd/yy";
        if (!line.item.amountReadable) return "item " + NumberText(line.item.number) + ": its amount is not a number";
    }
    return std::nullopt;
}

std::string Utf8Text(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) {
        // Where plain char is signed, 0xE9 would be negative and pass for a control byte without
        // this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
            out += ' ';
        } else if (u < 0x80) {
            out += c;
        } else {
            // 0xA0 to 0xFF take two bytes, the top two bits in the first and the low six in the
            // second: 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string CsvText(const Register& reg, const CategoryNames& names) {
    std::string out = "Number,Date,Payee,Memo,Category,Category Name,Debit,Credit,Cleared,Voided,Tax Item,Balance\r\n";
    for (const RegisterLine& line : reg.lines) {
        const LedgerItem& item = line.item;
        const std::string amount = FormatCents(item.amount);
        const std::string letter = IsLetter(item.category) ? std::string(1, item.category) : std::string();
        // A voided item keeps its amount here and is told apart by the Voided column. The cells
        // must stay in the order of the header row above.
        out += NumberText(item.number) + "," + (item.date ? IsoDate(*item.date) : CsvField(item.dateText)) + "," +
               CsvField(item.payee) + "," + CsvField(item.memo) + "," + letter + "," +
               CsvField(CategoryName(names, item.category)) + "," + (item.isCredit ? "" : amount) + "," +
               (item.isCredit ? amount : "") + "," + YesNo(item.cleared) + "," + YesNo(item.voided) + "," +
               YesNo(item.taxItem) + "," + FormatCents(line.balance) + "\r\n";
    }
    return out;
}

std::string QifText(const Register& reg, const CategoryNames& names) {
    std::string out = "!Type:Bank\n";
    for (const RegisterLine& line : reg.lines) {
        const LedgerItem& item = line.item;
        if (item.voided) continue;
        out += "D" + (item.date ? QifDate(*item.date) : Utf8Text(item.dateText)) + "\n";
        // The stored amount has no sign, so a debit of 4550 cents is negated here.
        out += "T" + FormatCents(item.isCredit ? item.amount : -item.amount) + "\n";
        out += "N" + NumberText(item.number) + "\n";
        out += "P" + Utf8Text(item.payee) + "\n";
        if (!item.memo.empty()) out += "M" + Utf8Text(item.memo) + "\n";
        const std::string& category = CategoryName(names, item.category);
        if (!category.empty()) out += "L" + Utf8Text(category) + "\n";
        if (item.cleared) out += "CX\n";
        out += "^\n";
    }
    return out;
}

std::string JournalText(const Register& reg, const CategoryNames& names, std::string_view accountName) {
    const std::string checking = "Assets:Checking:" + AccountPart(accountName, "Account");
    std::string out = "; Pennant register of " + Utf8Text(accountName) + "\n\n";
    if (reg.carried != 0) {
        // The opening balance takes the first line's date so that it does not come later than that
        // line; the control record's date serves only when there are no lines.
        const std::optional<ItemDate> date = !reg.lines.empty() ? reg.lines.front().item.date : reg.controlDate;
        out += (date ? IsoDate(*date) : std::string("1970-01-01")) + " * Opening balance\n";
        Posting(&out, checking, reg.carried);
        Posting(&out, "Equity:Opening Balances", -reg.carried);
        out += "\n";
    }
    for (const RegisterLine& line : reg.lines) {
        const LedgerItem& item = line.item;
        if (item.voided) continue;
        out += (item.date ? IsoDate(*item.date) : std::string("1970-01-01")) + (item.cleared ? " * " : " ") + "(" +
               NumberText(item.number) + ") " + JournalText1(item.payee);
        const std::string memo = JournalText1(item.memo);
        if (!memo.empty()) out += "  ; " + memo;
        out += "\n";
        const std::string letter = IsLetter(item.category) ? std::string(1, item.category) : std::string("None");
        // A category without a name falls back to its letter, as in "Expenses:G", and an item
        // without a valid letter to "None".
        const std::string category = AccountPart(CategoryName(names, item.category), letter);
        const Cents effect = Effect(item);
        // The two postings cancel out, as a journal transaction must: a debit of 2500 has the
        // effect -2500, so the expense gets 2500 and checking -2500.
        Posting(&out, (item.isCredit ? "Income:" : "Expenses:") + category, -effect);
        Posting(&out, checking, effect);
        out += "\n";
    }
    return out;
}
