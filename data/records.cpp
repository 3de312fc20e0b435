/*
 * Turns text and numbers into the fixed-width fields, keys and default records that the data sets
 * store. Text fields are filled through CopyText and read through FieldText, so neither side runs
 * past a field's width. The key formatters test their numbers before writing, and BuildItemKeys
 * and NewControlRecord use them to derive both keys of a check record. The balance functions turn
 * an item's direction and void flag into a signed amount.
 */
#include "data/records.h"

#include <cstdio>

void CopyText(char* field, std::size_t width, std::string_view text) {
    if (field == nullptr || width == 0) return;
    std::size_t length = 0;
    const std::size_t limit = width - 1;
    while (length < text.size() && length < limit && text[length] != '\0') ++length;
    // memmove: the text may come from the field itself. An empty view may
    // point nowhere, which memmove must not be given even for no bytes.
    if (length > 0) std::memmove(field, text.data(), length);
    // The length is at most width - 1, so at least one byte is zeroed here and ends the text. This
    // must follow the move, or text taken from further along the same field could be wiped first.
    std::memset(field + length, 0, width - length);
}

std::string_view FieldText(const char* field, std::size_t width) {
    if (field == nullptr) return {};
    std::size_t length = 0;
    while (length < width && field[length] != '\0') ++length;
    return {field, length};
}

bool FormatNumberKey(int number, char (&key)[5]) {
    if (number < 0 || number > kMaxItemNumber) return false;
    std::snprintf(key, sizeof key, "%04d", number);
    return true;
}

bool FormatPairKey(std::string_view payee, int number, char (&key)[30]) {
    if (number < 0 || number > kMaxItemNumber) return false;
    // The copy gives %s a NUL-terminated text cut to 25 characters, so the number always starts at
    // byte 25: 25 + 4 digits + NUL fill the 30 bytes exactly.
    char payeePart[26];
    CopyText(payeePart, payee);
    std::snprintf(key, sizeof key, "%-25s%04d", payeePart, number);
    return true;
}

bool BuildItemKeys(CheckRecord& item, int itemNumber) {
    // Tested before the first write, so a refusal leaves the record whole; the two formatters
    // below test the same range and so cannot fail.
    if (itemNumber < 0 || itemNumber > kMaxItemNumber) return false;
    item.itemNumber = static_cast<int16_t>(itemNumber);
    char number[5];
    char payeeKey[30];
    (void)FormatNumberKey(itemNumber, number);
    (void)FormatPairKey(FieldText(item.payee), itemNumber, payeeKey);
    std::memcpy(item.number, number, sizeof number);
    std::memcpy(item.payeeKey, payeeKey, sizeof payeeKey);
    return true;
}

bool FormatHelpKey(int topic, int page, int part, char (&key)[9]) {
    for (int value : {topic, page, part})
        if (value < 0 || value > 99) return false;
    // Three two-digit numbers and two blanks make 8 characters plus the NUL: 3, 1, 12 gives "03 01
    // 12".
    std::snprintf(key, sizeof key, "%02d %02d %02d", topic, page, part);
    return true;
}

ControlRecord NewControlRecord(std::string_view date) {
    ControlRecord control{};
    CopyText(control.payee, kControlPayee);
    (void)FormatNumberKey(0, control.number);
    (void)FormatPairKey(kControlPayee, 0, control.payeeKey);
    // Differs from the 0 in the keys: it is the counter 1 negated, so the first non-check item
    // becomes 6000 + 1 = 6001.
    control.itemNumber = -1;
    CopyText(control.date, date);
    control.taxItem = 0;
    control.amount = 0.0;
    CopyText(control.memo, "");
    control.category = 'D';
    control.cleared = 1;
    control.isCredit = kFirstCheckNumber;
    control.voided = 0;
    return control;
}

int SuggestedCheckNumber(int value) {
    if (value < 1) return kFirstCheckNumber;
    if (value > kMaxCheckNumber) return 1;
    return value;
}

bool IsControlRecord(const CheckRecord& record) { return FieldText(record.number) == kControlKey; }

void SetControlTotals(ControlRecord& control, double balance, int nonCheckCounter, int nextCheckNumber) {
    control.amount = RoundToCent(balance);
    control.itemNumber = static_cast<int16_t>(-nonCheckCounter);
    control.isCredit = static_cast<int16_t>(nextCheckNumber);
}

bool IsPseudoPayee(const char* payee) { return payee != nullptr && payee[0] == '.'; }

// Not for the control record, whose isCredit holds a check number: 100 there would read as a
// credit.
double BalanceEffect(const CheckRecord& item) {
    const double amount = item.amount;
    return item.isCredit != 0 ? amount : -amount;
}

double CountedBalanceEffect(const CheckRecord& item) { return item.voided != 0 ? 0.0 : BalanceEffect(item); }

AccountRecord DefaultAccountRecord() {
    AccountRecord account{};
    CopyText(account.accountId, "0");
    CopyText(account.accountName, "Checking Account");
    CopyText(account.checkFile, "Checks");
    CopyText(account.categoryFile, "Catgy");
    CopyText(account.payeeFile, "Payees");
    return account;
}

const char* DefaultCategoryName(char letter) {
    switch (letter) {
        case 'A': return "DB Adjust";
        case 'D': return "Deposit";
        case 'J': return "CR Adjust";
        case 'R': return "Perscript Ref";
        case 'S': return "Service Chgs";
        case 'W': return "Withdrawals";
        default: return "";
    }
}

CategoryRecord DefaultCategoryRecord(char letter) {
    CategoryRecord category{};
    category.categoryLetter = letter;
    category.letterEnd = '\0';
    CopyText(category.categoryName, DefaultCategoryName(letter));
    return category;
}
