// The stored records of Pennant's data sets, byte for byte, and the small
// routines every window uses on them: building keys, the balance effect of an
// item, the default records, and safe copies into fixed-width text fields.
//
// These layouts are file formats: a data set written by one build is read by
// another, so every offset and size below is pinned by a static_assert.
//
//   - Records are packed: no padding other than the fields listed.
//   - Integers are signed 16-bit little-endian; amounts are 64-bit IEEE 754
//     doubles, little-endian. Flags are 16-bit integers, 1 = set, 0 = clear.
//   - Text fields hold NUL-terminated text of at most width - 1 characters;
//     bytes behind the NUL carry no meaning (our routines zero them).
//   - Dates are text of at most 8 characters, normally mm/dd/yy.
//
// Data sets (the descriptors below are what CreateISAM is given):
//
//   account master  "Accnt"                     AccountRecord  137  key 1 (0, 1)
//   checks          dataSetPath + checkFile     CheckRecord    121  key 1 (0, 4), key 2 (5, 30)
//   categories      dataSetPath + categoryFile  CategoryRecord  18  key 1 (0, 1)
//   payees          dataSetPath + payeeFile     PayeeRecord    143  key 1 (0, 25)
//   help            dataSetPath + "Help"        HelpRecord     416  key 1 (0, 8)
//
// Names are plain concatenations (a non-empty dataSetPath ends in "\"); see
// HostPath in data/host_path.h for the name the library is given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "data/money.h"
#include "isam/isam.h"

static_assert(std::endian::native == std::endian::little,
              "the records are stored in the machine's own byte order, which must be little-endian");
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559,
              "amounts are stored as 64-bit IEEE 754 doubles");
static_assert(sizeof(int16_t) == 2);

#pragma pack(push, 1)

// One per account, in the account master "Accnt".
struct AccountRecord {
    char accountId[2];       // one character + NUL; key. "0" is the default account
    char accountName[21];    // shown in the main title after "Pennant - "
    char accountNumber[21];  // the bank's number of the account
    char bankName[21];
    char dataSetPath[51];  // prefix of the account's data set names; "" = working directory
    char checkFile[7];     // default "Checks"
    char categoryFile[7];  // default "Catgy"
    char payeeFile[7];     // default "Payees"
};

// One per check, deposit, withdrawal or adjustment, plus the control record
// (number "0000").
struct CheckRecord {
    char number[5];      // itemNumber as "%04d"; key 1
    char payeeKey[30];   // "%-25s%04d" of payee and itemNumber; key 2 (payee order, then number)
    char spare;          // never set; 0
    char payee[26];      // payee name, or a pseudo-payee beginning with "."
    int16_t itemNumber;  // the number as an integer; in the control record minus the non-check counter
    char date[9];        // mm/dd/yy
    int16_t taxItem;     // flag
    double amount;       // always > 0, direction in isCredit; in the control record the balance
    char memo[31];       // at most 25 characters come from the windows
    char category;       // letter "A" to "Z"; one byte, no NUL
    int16_t cleared;     // flag: no longer outstanding (cleared, voided, or entered as cleared)
    int16_t isCredit;    // 1 = credit, 0 = debit; in the control record the next suggested check
    int16_t voided;      // flag: voided; stays in the data set but counts in no total
};

// One per payee.
struct PayeeRecord {
    char payeeName[26];  // key (25 characters)
    char description[26];
    char address[26];
    char city[26];
    char state[3];  // two characters
    char zipCode[11];
    char phone[13];
    double paidToDate;  // total of the non-voided items to this payee, credit or debit
    int16_t dueDay;     // day of the month a payment is due; 0 = none
    int16_t printFlag;  // flag from "Print?"; payees created automatically get 1
};

// Always 26 records, one per letter "A" to "Z".
struct CategoryRecord {
    char categoryLetter;    // "A" to "Z"; key
    char letterEnd;         // 0, so that bytes 0 to 1 read as a one-letter text
    char categoryName[16];  // at most 15 characters; "" = the letter is not in use
};

// One part of one help page; read only, by key. The key is the 8-character
// text "%02d %02d %02d" of topic, page and part (FormatHelpKey), kept at
// offset 0 with its NUL; bytes 9 to 14 are unused (zero); the text, with '\n'
// for a line break, begins at byte 15.
struct HelpRecord {
    char key[9];     // "TT PP NN" + NUL; key
    char unused[6];  // zero
    char text[401];  // at most 400 characters + NUL
};

#pragma pack(pop)

// The control record is the check record with number "0000". Its fields mean:
//   amount      the account's balance
//   itemNumber  minus the non-check counter (the next non-check item gets
//               6000 - itemNumber)
//   isCredit    the next suggested check number
// Use the accessors below rather than those fields' item meanings.
using ControlRecord = CheckRecord;

// ---- the layouts, pinned ------------------------------------------------------

static_assert(sizeof(AccountRecord) == 137);
static_assert(offsetof(AccountRecord, accountId) == 0 && sizeof(AccountRecord::accountId) == 2);
static_assert(offsetof(AccountRecord, accountName) == 2 && sizeof(AccountRecord::accountName) == 21);
static_assert(offsetof(AccountRecord, accountNumber) == 23 && sizeof(AccountRecord::accountNumber) == 21);
static_assert(offsetof(AccountRecord, bankName) == 44 && sizeof(AccountRecord::bankName) == 21);
static_assert(offsetof(AccountRecord, dataSetPath) == 65 && sizeof(AccountRecord::dataSetPath) == 51);
static_assert(offsetof(AccountRecord, checkFile) == 116 && sizeof(AccountRecord::checkFile) == 7);
static_assert(offsetof(AccountRecord, categoryFile) == 123 && sizeof(AccountRecord::categoryFile) == 7);
static_assert(offsetof(AccountRecord, payeeFile) == 130 && sizeof(AccountRecord::payeeFile) == 7);

static_assert(sizeof(CheckRecord) == 121);
static_assert(offsetof(CheckRecord, number) == 0 && sizeof(CheckRecord::number) == 5);
static_assert(offsetof(CheckRecord, payeeKey) == 5 && sizeof(CheckRecord::payeeKey) == 30);
static_assert(offsetof(CheckRecord, spare) == 35 && sizeof(CheckRecord::spare) == 1);
static_assert(offsetof(CheckRecord, payee) == 36 && sizeof(CheckRecord::payee) == 26);
static_assert(offsetof(CheckRecord, itemNumber) == 62 && sizeof(CheckRecord::itemNumber) == 2);
static_assert(offsetof(CheckRecord, date) == 64 && sizeof(CheckRecord::date) == 9);
static_assert(offsetof(CheckRecord, taxItem) == 73 && sizeof(CheckRecord::taxItem) == 2);
static_assert(offsetof(CheckRecord, amount) == 75 && sizeof(CheckRecord::amount) == 8);
static_assert(offsetof(CheckRecord, memo) == 83 && sizeof(CheckRecord::memo) == 31);
static_assert(offsetof(CheckRecord, category) == 114 && sizeof(CheckRecord::category) == 1);
static_assert(offsetof(CheckRecord, cleared) == 115 && sizeof(CheckRecord::cleared) == 2);
static_assert(offsetof(CheckRecord, isCredit) == 117 && sizeof(CheckRecord::isCredit) == 2);
static_assert(offsetof(CheckRecord, voided) == 119 && sizeof(CheckRecord::voided) == 2);

static_assert(sizeof(PayeeRecord) == 143);
static_assert(offsetof(PayeeRecord, payeeName) == 0 && sizeof(PayeeRecord::payeeName) == 26);
static_assert(offsetof(PayeeRecord, description) == 26 && sizeof(PayeeRecord::description) == 26);
static_assert(offsetof(PayeeRecord, address) == 52 && sizeof(PayeeRecord::address) == 26);
static_assert(offsetof(PayeeRecord, city) == 78 && sizeof(PayeeRecord::city) == 26);
static_assert(offsetof(PayeeRecord, state) == 104 && sizeof(PayeeRecord::state) == 3);
static_assert(offsetof(PayeeRecord, zipCode) == 107 && sizeof(PayeeRecord::zipCode) == 11);
static_assert(offsetof(PayeeRecord, phone) == 118 && sizeof(PayeeRecord::phone) == 13);
static_assert(offsetof(PayeeRecord, paidToDate) == 131 && sizeof(PayeeRecord::paidToDate) == 8);
static_assert(offsetof(PayeeRecord, dueDay) == 139 && sizeof(PayeeRecord::dueDay) == 2);
static_assert(offsetof(PayeeRecord, printFlag) == 141 && sizeof(PayeeRecord::printFlag) == 2);

static_assert(sizeof(CategoryRecord) == 18);
static_assert(offsetof(CategoryRecord, categoryLetter) == 0 && sizeof(CategoryRecord::categoryLetter) == 1);
static_assert(offsetof(CategoryRecord, letterEnd) == 1 && sizeof(CategoryRecord::letterEnd) == 1);
static_assert(offsetof(CategoryRecord, categoryName) == 2 && sizeof(CategoryRecord::categoryName) == 16);

static_assert(sizeof(HelpRecord) == 416);
static_assert(offsetof(HelpRecord, key) == 0 && sizeof(HelpRecord::key) == 9);
static_assert(offsetof(HelpRecord, unused) == 9 && sizeof(HelpRecord::unused) == 6);
static_assert(offsetof(HelpRecord, text) == 15 && sizeof(HelpRecord::text) == 401);

// ---- descriptors given to CreateISAM -------------------------------------------

inline constexpr IsamDescriptor kAccountMasterDescriptor{137, 1, {{0, 1, 0}, {0, 0, 0}}};
inline constexpr IsamDescriptor kCheckDescriptor{121, 2, {{0, 4, 0}, {5, 30, 0}}};
inline constexpr IsamDescriptor kCategoryDescriptor{18, 1, {{0, 1, 0}, {0, 0, 0}}};
inline constexpr IsamDescriptor kPayeeDescriptor{143, 1, {{0, 25, 0}, {0, 0, 0}}};
inline constexpr IsamDescriptor kHelpDescriptor{416, 1, {{0, 8, 0}, {0, 0, 0}}};

// The account master's name; it lives in the working directory.
inline constexpr const char kAccountMasterName[] = "Accnt";
// The help data set's file name, behind the current account's dataSetPath.
inline constexpr const char kHelpFileName[] = "Help";

// ---- fixed-width text ----------------------------------------------------------

// Copies TEXT into a text field of WIDTH bytes: at most WIDTH - 1 characters
// are kept (longer input is cut, never refused, never overflowing), the text
// ends at its first NUL, and every byte behind it is zeroed. WIDTH 0 does
// nothing.
void CopyText(char* field, std::size_t width, std::string_view text);

template <std::size_t N>
void CopyText(char (&field)[N], std::string_view text) {
    CopyText(field, N, text);
}

// The text held in a field of WIDTH bytes: up to its first NUL, and never past
// the field's end even when the bytes hold no NUL.
std::string_view FieldText(const char* field, std::size_t width);

template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// ---- keys ----------------------------------------------------------------------

// Item numbers have four digits in keys ("%04d").
inline constexpr int kMaxItemNumber = 9999;
// Every item that is not a check is numbered 6000 + the non-check counter.
inline constexpr int kNonCheckBase = 6000;
// Checks carry the numbers 1 to 5999: from 6000 on every report takes a
// number for a non-check item.
inline constexpr int kMaxCheckNumber = kNonCheckBase - 1;
// The check a new account offers first.
inline constexpr int kFirstCheckNumber = 100;

// The check number to offer, given the one kept (the control record's, or
// the last check stored + 1): VALUE itself when it is a check number; 100
// when none was kept yet (0, as data sets made by earlier builds hold); 1
// once the numbers ran past 5999, so that the offer never enters the
// non-check series.
int SuggestedCheckNumber(int value);

// KEY = "%04d" of NUMBER. False (KEY untouched) when NUMBER is outside 0..9999,
// since the key would not fit.
[[nodiscard]] bool FormatNumberKey(int number, char (&key)[5]);

// KEY = "%-25s%04d" of PAYEE (its first 25 characters at most) and NUMBER.
// False (KEY untouched) when NUMBER is outside 0..9999.
[[nodiscard]] bool FormatPairKey(std::string_view payee, int number, char (&key)[30]);

// Builds an item's keys, in this order: itemNumber = ITEMNUMBER; number =
// "%04d" of it; payeeKey = "%-25s%04d" of payee and itemNumber. The payee must
// already be in the record. False (record untouched) when ITEMNUMBER is
// outside 0..9999.
[[nodiscard]] bool BuildItemKeys(CheckRecord& item, int itemNumber);

// KEY = "%02d %02d %02d" of topic, page and part. False (KEY untouched) when
// one of them is outside 0..99.
[[nodiscard]] bool FormatHelpKey(int topic, int page, int part, char (&key)[9]);

// ---- the control record --------------------------------------------------------

inline constexpr const char kControlKey[] = "0000";
inline constexpr const char kControlPayee[] = "..Control Record";

// The control record of a fresh check data set: number "0000", payee
// "..Control Record", payeeKey "%-25s%04d" of that payee and 0, itemNumber -1
// (non-check counter 1), amount 0.0, category "D", cleared 1 (it is in no list
// of open items), next check 100, the given date (cut to 8 characters).
ControlRecord NewControlRecord(std::string_view date);

bool IsControlRecord(const CheckRecord& record);  // number is "0000"

// The balance as kept, to the cent.
inline double ControlBalance(const ControlRecord& control) { return RoundToCent(control.amount); }
inline int ControlNonCheckCounter(const ControlRecord& control) { return -control.itemNumber; }
// The next check to offer (a 0 kept by an earlier build reads as 100).
inline int ControlNextCheckNumber(const ControlRecord& control) { return SuggestedCheckNumber(control.isCredit); }

// Writes the account's three running values into its control record; its keys
// stay as they are.
void SetControlTotals(ControlRecord& control, double balance, int nonCheckCounter, int nextCheckNumber);

// ---- items ---------------------------------------------------------------------

// A payee beginning with "." names a kind of transaction (".Deposit-ATM") and
// never touches the payee data set or any paid-to-date. Reads only the first
// byte, so any field may be passed.
bool IsPseudoPayee(const char* payee);

// What the item does to the balance: +amount for a credit, -amount for a debit.
double BalanceEffect(const CheckRecord& item);

// The same, but 0 for a voided item: the effect with which an item counts in
// a total.
double CountedBalanceEffect(const CheckRecord& item);

// ---- default records -----------------------------------------------------------

// Account "0", "Checking Account", data sets "Checks", "Catgy", "Payees" in
// the working directory.
AccountRecord DefaultAccountRecord();

// The default name of category LETTER ("A" "DB Adjust", "D" "Deposit", "J"
// "CR Adjust", "R" "Perscript Ref", "S" "Service Chgs", "W" "Withdrawals"),
// "" for the other letters and for anything that is not "A" to "Z".
const char* DefaultCategoryName(char letter);

// The default record of LETTER ("A" to "Z").
CategoryRecord DefaultCategoryRecord(char letter);
