// The record layouts, key builders, defaults and text copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/host_path.h"
#include "data/records.h"

namespace {

// A record's bytes as one string: printable characters as they are, NUL as
// "_", anything else as <hh>. A layout check is then one comparison.
template <typename Record>
std::string RenderBytes(const Record& record) {
    // Read as unsigned: where char is signed, 0xff would turn into -1, and "%02x" would print it
    // as ffffffff instead of ff.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    std::string out;
    for (std::size_t i = 0; i < sizeof record; ++i) {
        const unsigned char c = bytes[i];
        if (c == 0) {
            out += '_';
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02x>", c);
            out += hex;
        }
    }
    return out;
}

// Writes N NUL bytes the way RenderBytes shows them, for use in expected layouts.
std::string Nuls(std::size_t n) { return std::string(n, '_'); }

// Everything but the payee is zero, and both keys are still empty; a test that needs them calls
// BuildItemKeys afterwards.
CheckRecord ItemWithPayee(const char* payee) {
    CheckRecord item{};
    CopyText(item.payee, payee);
    return item;
}

}  // namespace

TEST(Records, FreshControlRecordByteForByte) {
    const ControlRecord control = NewControlRecord("01/02/93");
    // The pieces follow the layout without gaps, so a field that moves or changes its width breaks
    // the comparison. Integers show low byte first: -1 is <ff><ff>, and 100 is 0x64, the letter
    // "d", then a NUL.
    const std::string expected =
        "0000_"  // number
        "..Control Record" +
        std::string(9, ' ') + "0000_"    // payeeKey
        + Nuls(1)                        // spare
        + "..Control Record" + Nuls(10)  // payee
        + "<ff><ff>"                     // itemNumber -1
        + "01/02/93_"                    // date
        + Nuls(2)                        // taxItem
        + Nuls(8)                        // amount 0.0
        + Nuls(31)                       // memo
        + "D"                            // category
        + "<01>_"                        // cleared 1
        + "d_" + Nuls(2);                // isCredit (next check 100), voided
    EXPECT_EQ(RenderBytes(control), expected);
    EXPECT_TRUE(IsControlRecord(control));
    // The counter is kept negated in itemNumber, so the stored -1 reads as 1.
    EXPECT_EQ(ControlNonCheckCounter(control), 1);
    EXPECT_EQ(ControlNextCheckNumber(control), 100);
    EXPECT_EQ(ControlBalance(control), 0.0);
}

TEST(Records, TheCheckOfferedIsACheckNumber) {
    ControlRecord control = NewControlRecord("01/02/93");
    // Kept values from 1 to 5999 are offered as they are. Zero and less give 100, the start value
    // of a fresh control record, and 6000 and more start again at 1.
    const std::pair<int, int> cases[] = {
        {0, 100},                                                // kept by a data set that an earlier build made
        {-3, 100}, {1, 1}, {101, 101}, {5999, 5999}, {6000, 1},  // after check 5999: never into the non-check series
        {9999, 1},
    };
    for (const auto& [kept, offered] : cases) {
        EXPECT_EQ(SuggestedCheckNumber(kept), offered) << kept;
        control.isCredit = static_cast<int16_t>(kept);
        // Reading through the control record must give the same answer as the plain function, so
        // the rule holds for whatever isCredit contains.
        EXPECT_EQ(ControlNextCheckNumber(control), offered) << kept;
    }
}

TEST(Records, ControlTotalsLandInTheirFieldsAndKeepTheKeys) {
    ControlRecord control = NewControlRecord("12/31/99");
    // These 36 bytes are number (5), payeeKey (30) and spare (1). New totals must not touch them,
    // because the record is found by its keys.
    const std::string keysBefore(control.number, control.number + 36);
    SetControlTotals(control, -12.5, 42, 1234);
    EXPECT_EQ(std::string(control.number, control.number + 36), keysBefore);
    EXPECT_EQ(double{control.amount}, -12.5);  // a copy: the packed field is not aligned
    // The counter 42 goes in negated, and ControlNonCheckCounter below turns it back.
    EXPECT_EQ(int{control.itemNumber}, -42);
    EXPECT_EQ(int{control.isCredit}, 1234);
    EXPECT_EQ(ControlNonCheckCounter(control), 42);
    EXPECT_EQ(ControlNextCheckNumber(control), 1234);
}

TEST(Records, AmountsAndIntegersAreLittleEndianAtTheirOffsets) {
    CheckRecord item{};
    item.amount = 1.0;  // IEEE 754: 3f f0 00 .. 00, stored low byte first
    item.itemNumber = 0x0102;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    // amount starts at byte 75 and itemNumber at byte 62. The high byte of the double, 0x3f, is
    // therefore at 82, and 0x0102 is stored as 02 01.
    EXPECT_EQ(bytes[75 + 7], 0x3f);
    EXPECT_EQ(bytes[75 + 6], 0xf0);
    EXPECT_EQ(bytes[62], 0x02);
    EXPECT_EQ(bytes[63], 0x01);
}

// When fits is false, the two expected keys are left empty and are not looked at.
struct KeyCase {
    const char* payee;
    int number;
    bool fits;
    std::string number_key;
    std::string pair_key;
};

TEST(Records, BuildItemKeys) {
    // Fills the key's payee part exactly, so no padding stands before the number. The string must
    // outlive the table below, which keeps only a pointer to its characters.
    const std::string payee25 = "Twenty-Five Characters Ok";  // exactly 25
    ASSERT_EQ(payee25.size(), 25u);
    const KeyCase cases[] = {
        {"Gas Co", 101, true, "0101", "Gas Co" + std::string(19, ' ') + "0101"},
        {"Gas Co", 7, true, "0007", "Gas Co" + std::string(19, ' ') + "0007"},
        {"", 6001, true, "6001", std::string(25, ' ') + "6001"},
        {payee25.c_str(), 9999, true, "9999", payee25 + "9999"},
        {".Deposit-ATM", 0, true, "0000", ".Deposit-ATM" + std::string(13, ' ') + "0000"},
        {"Gas Co", 10000, false, "", ""},  // five digits do not fit the key
        {"Gas Co", -1, false, "", ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.payee) + " " + std::to_string(c.number));
        CheckRecord item = ItemWithPayee(c.payee);
        // A value that no row uses: a successful call must replace it, and a refused one must
        // leave it.
        item.itemNumber = 55;
        const std::string before = RenderBytes(item);
        ASSERT_EQ(BuildItemKeys(item, c.number), c.fits);
        if (!c.fits) {
            // The number has to be tested before anything is written; otherwise a refused 10000
            // would leave the item with changed keys.
            EXPECT_EQ(RenderBytes(item), before);
            continue;
        }
        EXPECT_EQ(int{item.itemNumber}, c.number);
        EXPECT_EQ(FieldText(item.number), c.number_key);
        EXPECT_EQ(FieldText(item.payeeKey), c.pair_key);
        EXPECT_EQ(item.spare, 0);
        // The keys a window builds for a keyed read are the same texts.
        char numberKey[5];
        char pairKey[30];
        // The buffers are just large enough: 4 digits and a NUL make 5, and 25 + 4 characters and
        // a NUL make 30.
        ASSERT_TRUE(FormatNumberKey(c.number, numberKey));
        ASSERT_TRUE(FormatPairKey(c.payee, c.number, pairKey));
        EXPECT_EQ(std::string(numberKey), c.number_key);
        EXPECT_EQ(std::string(pairKey), c.pair_key);
    }
}

TEST(Records, PairKeyTakesAtMostTwentyFiveCharactersOfThePayee) {
    char key[30];
    ASSERT_TRUE(FormatPairKey("A payee name far longer than the field", 12, key));
    // The cut falls after "t", the 25th character, so the number still begins at position 25 and
    // keys stay comparable.
    EXPECT_EQ(std::string(key), "A payee name far longer t0012");
}

TEST(Records, KeyTwoOrderPutsTheControlRecordFirst) {
    // In byte order "." comes before digits, digits before capitals and capitals before small
    // letters. The second dot of "..Control Record" puts it ahead of ".Deposit-ATM". The two Gas
    // Co items show why numbers are padded: 0101 sorts before 1000.
    std::vector<std::pair<std::string, int>> items = {
        {"Acme", 101},
        {"7-Eleven", 102},
        {".Deposit-ATM", 6001},
        {".Misc", 6002},
        {".Service Charge", 6003},
        {"Gas Co", 1000},
        {"Gas Co", 101},
        {"zeta", 5},
        {"Zeta", 5},
    };
    std::vector<std::string> keys = {std::string(NewControlRecord("01/01/93").payeeKey)};
    for (const auto& [payee, number] : items) {
        CheckRecord item = ItemWithPayee(payee.c_str());
        ASSERT_TRUE(BuildItemKeys(item, number));
        keys.emplace_back(item.payeeKey);
    }
    std::sort(keys.begin(), keys.end());  // as the library compares: unsigned bytes
    std::string order;
    for (const std::string& key : keys) {
        const std::string payee = key.substr(0, 25);
        // Cuts the padding off the payee. For a payee of blanks only, find_last_not_of gives npos,
        // and adding 1 wraps to 0, which leaves an empty name.
        order += payee.substr(0, payee.find_last_not_of(' ') + 1) + "/" + key.substr(25) + " ";
    }
    EXPECT_EQ(order,
              "..Control Record/0000 .Deposit-ATM/6001 .Misc/6002 .Service Charge/6003 7-Eleven/0102 "
              "Acme/0101 Gas Co/0101 Gas Co/1000 Zeta/0005 zeta/0005 ");
}

TEST(Records, HelpKey) {
    char key[9];
    // Each part takes two digits, so 100 and -1 are refused below; eight characters and a NUL fill
    // the 9 bytes.
    ASSERT_TRUE(FormatHelpKey(0, 1, 1, key));
    EXPECT_STREQ(key, "00 01 01");
    ASSERT_TRUE(FormatHelpKey(50, 12, 2, key));
    EXPECT_STREQ(key, "50 12 02");
    EXPECT_FALSE(FormatHelpKey(100, 1, 1, key));
    EXPECT_FALSE(FormatHelpKey(1, -1, 1, key));
    EXPECT_STREQ(key, "50 12 02");  // a refused key leaves the buffer alone
}

TEST(Records, CopyTextCutsAndTerminates) {
    struct Case {
        std::string_view input;
        std::string stored;
    };
    const Case cases[] = {
        {"", ""},
        {std::string_view{}, ""},  // an empty view that points nowhere
        {"Gas", "Gas"},
        {"Exactly7", "Exactly"},  // an 8-byte field keeps 7 characters
        {"Much longer than the field", "Much lo"},
        {std::string_view("ab\0cd", 5), "ab"},  // the text ends at its NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Two bytes more than the size passed to CopyText; they stay 'X' unless it writes too far.
        char field[10];
        std::memset(field, 'X', sizeof field);
        CopyText(field, 8, c.input);
        // Compares all 8 bytes, so the rest of the field must be NUL and not the old 'X'.
        EXPECT_EQ(std::string(field, 8), c.stored + std::string(8 - c.stored.size(), '\0'));
        EXPECT_EQ(std::string(field + 8, 2), "XX");  // nothing written past the field
    }
}

TEST(Records, FieldTextNeverReadsPastTheField) {
    char field[4] = {'a', 'b', 'c', 'd'};  // no NUL
    EXPECT_EQ(FieldText(field), "abcd");
    // The text ends at the first NUL, although another character follows it.
    char shorter[4] = {'a', 0, 'c', 0};
    EXPECT_EQ(FieldText(shorter), "a");
}

TEST(Records, BalanceEffect) {
    CheckRecord item{};
    item.amount = 25.5;
    item.isCredit = 1;
    EXPECT_EQ(BalanceEffect(item), 25.5);
    EXPECT_EQ(CountedBalanceEffect(item), 25.5);
    item.isCredit = 0;
    EXPECT_EQ(BalanceEffect(item), -25.5);
    item.voided = 1;
    EXPECT_EQ(BalanceEffect(item), -25.5);  // voiding takes back exactly this
    // BalanceEffect ignores the void mark, whereas CountedBalanceEffect gives nothing for a voided
    // item; sums over stored items need the latter.
    EXPECT_EQ(CountedBalanceEffect(item), 0.0);
}

TEST(Records, PseudoPayees) {
    EXPECT_TRUE(IsPseudoPayee(".Deposit-ATM"));
    EXPECT_TRUE(IsPseudoPayee(kControlPayee));
    EXPECT_FALSE(IsPseudoPayee("Gas Co"));
    EXPECT_FALSE(IsPseudoPayee(""));
    // A null pointer is accepted and counts as no pseudo payee.
    EXPECT_FALSE(IsPseudoPayee(nullptr));
}

TEST(Records, DefaultAccount) {
    const AccountRecord account = DefaultAccountRecord();
    // The widths include the NULs: 16 + 5 = 21 bytes for the account's name, and 7 for each of the
    // three file names, which leaves room for 6 characters.
    EXPECT_EQ(RenderBytes(account),
              "0_"
              "Checking Account" +
                  Nuls(5) + Nuls(21) + Nuls(21) + Nuls(51) +
                  "Checks_"
                  "Catgy__"
                  "Payees_");
}

TEST(Records, DefaultCategories) {
    std::string named;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const CategoryRecord category = DefaultCategoryRecord(letter);
        EXPECT_EQ(category.categoryLetter, letter);
        EXPECT_EQ(category.letterEnd, 0);
        // Letters without a name still get a record that holds the letter, so only the named ones
        // are collected here.
        if (category.categoryName[0] != '\0') named += std::string(1, letter) + "=" + category.categoryName + ";";
    }
    EXPECT_EQ(named, "A=DB Adjust;D=Deposit;J=CR Adjust;R=Perscript Ref;S=Service Chgs;W=Withdrawals;");
    EXPECT_STREQ(DefaultCategoryName('a'), "");
    // The name takes 16 bytes: 13 characters and 3 NULs.
    EXPECT_EQ(RenderBytes(DefaultCategoryRecord('R')), "R_Perscript Ref___");
}

// Backslashes become slashes at every level; a path that already uses slashes comes back
// unchanged.
TEST(Records, HostPath) {
    EXPECT_EQ(HostPath("Checks"), "Checks");
    EXPECT_EQ(HostPath("sub\\Checks"), "sub/Checks");
    EXPECT_EQ(HostPath("a\\b\\Payees"), "a/b/Payees");
    EXPECT_EQ(HostPath("/abs/Checks"), "/abs/Checks");
}
