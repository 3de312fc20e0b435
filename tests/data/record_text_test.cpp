// The records' text form: good lines, refused lines, files, field compares.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/record_text.h"
#include "data/records.h"
#include "support/records.h"

namespace {

using testsupport::ImageOf;

// The buffer starts full of 'X', so a byte that the parser does not set shows up in the image
// comparisons. A refused line is recorded as a failure, but the buffer is still returned and the
// calling test goes on.
std::vector<char> Parse(RecordKind kind, const std::string& line) {
    std::vector<char> record(RecordSize(kind), 'X');
    std::string error;
    EXPECT_TRUE(ParseRecordLine(kind, line, record.data(), &error)) << line << ": " << error;
    return record;
}

// Copies the bytes into a real Record instead of casting the pointer, so the vector's alignment
// does not matter. The caller must pair Record with the kind that was parsed: memcpy reads sizeof
// record bytes whatever the vector holds.
template <typename Record>
Record As(const std::vector<char>& bytes) {
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

}  // namespace

TEST(RecordText, GoodLinesFormatBackAsTheyWere) {
    struct Case {
        RecordKind kind;
        std::string line;
    };
    // Each line must already be in the form that the formatter writes, since the result is
    // compared character for character. An amount of "25.50" would parse too, but it reads back as
    // "25.5" and would not match.
    const Case cases[] = {
        {RecordKind::kAccount, "0\tChecking Account\t\t\t\tChecks\tCatgy\tPayees"},
        {RecordKind::kAccount, "2\tSavings\t123-456\tFirst Bank\tsub\\\tChk2\tCat2\tPay2"},
        {RecordKind::kCheck, "0000\t..Control Record\t-1\t01/02/93\t0\t0\t\tD\t1\t0\t0"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t01/05/93\t1\t25.5\tJanuary bill\tU\t0\t0\t0"},
        {RecordKind::kCheck, "6001\t.Deposit-ATM\t6001\t01/06/93\t0\t1234.56\t\tD\t0\t1\t1"},
        {RecordKind::kCheck, "0102\tNobody\t102\t\t0\t0.1\t\t\t0\t0\t0"},  // empty category
        {RecordKind::kPayee, "Gas Co\tHeating\t1 Main St\tSpringfield\tIL\t62701\t555-1234\t25.5\t15\t1"},
        {RecordKind::kPayee, "Water\t\t\t\t\t\t\t-3.25\t0\t0"},
        {RecordKind::kCategory, "A\tDB Adjust"},
        {RecordKind::kCategory, "B\t"},  // a letter not in use
        {RecordKind::kHelp, "00 01 01\tFirst line\\nsecond line with a \\ backslash"},
        {RecordKind::kHelp, "50 02 02\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<char> record = Parse(c.kind, c.line);
        std::string line, error;
        ASSERT_TRUE(FormatRecordLine(c.kind, record.data(), &line, &error)) << error;
        EXPECT_EQ(line, c.line);
    }
}

TEST(RecordText, ParsedRecordsAreCompleteImages) {
    const auto check =
        As<CheckRecord>(Parse(RecordKind::kCheck, "0101\tGas Co\t101\t01/05/93\t1\t25.5\tmemo\tU\t0\t1\t0"));
    // The key is not in the line. It is the payee padded with spaces to 25 characters, then the
    // four-digit number: 6 + 19 + 4 = 29 characters, and a NUL.
    EXPECT_EQ(std::string(check.payeeKey), "Gas Co" + std::string(19, ' ') + "0101");  // built from payee and number
    EXPECT_EQ(check.spare, 0);
    EXPECT_EQ(double{check.amount}, 25.5);  // copies: the packed fields are not aligned
    EXPECT_EQ(int{check.isCredit}, 1);
    EXPECT_EQ(check.category, 'U');
    // Bytes behind a text's NUL are zero, not left from the buffer.
    EXPECT_EQ(std::string(check.payee, sizeof check.payee), "Gas Co" + std::string(20, '\0'));

    // The control record's pair key ends in its number, not in its itemNumber.
    const auto control =
        As<CheckRecord>(Parse(RecordKind::kCheck, "0000\t..Control Record\t-7\t01/02/93\t0\t-5\t\tD\t1\t120\t0"));
    // The same record is built through the record functions. The counter 7 is stored as itemNumber
    // -7, and the 120 lands in isCredit, where an ordinary item may hold only 0 or 1. Comparing
    // whole images also covers the keys and the bytes behind the texts.
    ControlRecord fresh = NewControlRecord("01/02/93");
    SetControlTotals(fresh, -5, 7, 120);
    EXPECT_EQ(ImageOf(control), ImageOf(fresh));

    const auto category = As<CategoryRecord>(Parse(RecordKind::kCategory, "R\tPerscript Ref"));
    const CategoryRecord expected = DefaultCategoryRecord('R');
    EXPECT_EQ(ImageOf(category), ImageOf(expected));

    const auto help = As<HelpRecord>(Parse(RecordKind::kHelp, "07 01 02\tone\\ntwo"));
    // The line spells the break as a backslash and an "n"; the stored text holds one real line
    // break. The unused bytes must be zero although the buffer came in full of 'X'.
    EXPECT_STREQ(help.key, "07 01 02");
    EXPECT_EQ(std::string(help.unused, sizeof help.unused), std::string(6, '\0'));
    EXPECT_STREQ(help.text, "one\ntwo");
}

TEST(RecordText, AmountsAreTheShortestTextThatReadsBack) {
    // Left is the text parsed, right the text read back. Trailing zeros and exponents go (100.00
    // to 100, 1e3 to 1000), but digits stay where the double needs them: cutting
    // 0.30000000000000004 to 0.3 would give a different double.
    const char* cases[][2] = {
        {"25.50", "25.5"},
        {"0.1", "0.1"},
        {"100.00", "100"},
        {"1234567.89", "1234567.89"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"-3.25", "-3.25"},
        {"1e3", "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // Seven tabs after the name leave six empty fields, so the amount lands in the eighth,
        // paidToDate. The two zeros fill the remaining fields, because a line with the wrong
        // number of fields is refused.
        const std::string line = std::string("Gas Co\t\t\t\t\t\t\t") + c[0] + "\t0\t0";
        const auto payee = As<PayeeRecord>(Parse(RecordKind::kPayee, line));
        std::string value;
        ASSERT_TRUE(GetFieldText(RecordKind::kPayee, &payee, "paidToDate", &value));
        EXPECT_EQ(value, c[1]);
        // The comparison is exact, without a tolerance: the short text must lead back to the very
        // same double.
        EXPECT_EQ(std::stod(value), double{payee.paidToDate});
    }
}

TEST(RecordText, RefusedLinesNameTheFieldAndLeaveTheBufferAlone) {
    // One character more than the 400 that a help text may hold.
    const std::string payee401(401, 'x');
    struct Case {
        RecordKind kind;
        std::string line;
        std::string message;  // part of the error
    };
    // Besides the field counts, the rows cover texts one or more characters too long, numbers with
    // stray characters, an itemNumber outside 16 bits (40000), flags other than 0 and 1, and bytes
    // that a line may not carry. The row with the NUL gives its length, 7, because a string built
    // from the bare literal would end at that NUL.
    const Case cases[] = {
        {RecordKind::kCategory, "A", "1 fields where category records have 2 (categoryLetter categoryName)"},
        {RecordKind::kCategory, "A\tName\textra", "3 fields"},
        {RecordKind::kAccount, "0\tChecking Account\t\t\t\tChecks\tCatgy", "7 fields where account records have 8"},
        {RecordKind::kAccount, "01\tTwo characters\t\t\t\tChecks\tCatgy\tPayees", "accountId: \"01\" is longer than 1"},
        {RecordKind::kAccount, "0\tx\t\t\t\tChecks1\tCatgy\tPayees", "checkFile: \"Checks1\" is longer than 6"},
        {RecordKind::kCheck, "101\tGas Co\t101\t\t0\t1\t\tU\t0\t0\t0", "number: \"101\" is not a four-digit number"},
        {RecordKind::kCheck, "01a1\tGas Co\t101\t\t0\t1\t\tU\t0\t0\t0", "number:"},
        {RecordKind::kCheck, "0101\tA payee of twenty-six chars\t101\t\t0\t1\t\tU\t0\t0\t0", "payee: "},
        {RecordKind::kCheck, "0101\tGas Co\tx\t\t0\t1\t\tU\t0\t0\t0", "itemNumber: \"x\" is not a whole number"},
        {RecordKind::kCheck, "0101\tGas Co\t40000\t\t0\t1\t\tU\t0\t0\t0", "itemNumber: \"40000\""},
        {RecordKind::kCheck, "0101\tGas Co\t\t\t0\t1\t\tU\t0\t0\t0", "itemNumber: \"\""},
        {RecordKind::kCheck, "0101\tGas Co\t101\t01/05/1993\t0\t1\t\tU\t0\t0\t0", "date:"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t2\t1\t\tU\t0\t0\t0", "taxItem: \"2\" is not 0 or 1"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t1\t\tU\t-1\t0\t0", "cleared: \"-1\" is not 0 or 1"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t1\t\tU\t0\t120\t0", "isCredit: \"120\" is not 0 or 1"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t1,5\t\tU\t0\t0\t0", "amount: \"1,5\" is not a number"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t\t\tU\t0\t0\t0", "amount: \"\" is not a number"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\tinf\t\tU\t0\t0\t0", "amount: \"inf\""},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\tnan\t\tU\t0\t0\t0", "amount: \"nan\""},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t 5\t\tU\t0\t0\t0", "amount: \" 5\""},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t1\t\tu\t0\t0\t0", "category: \"u\" is not a letter A to Z"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t1\t\tUV\t0\t0\t0", "category: \"UV\" is longer than 1"},
        {RecordKind::kPayee, "Gas Co\t\t\t\tILL\t\t\t0\t0\t0", "state: \"ILL\" is longer than 2"},
        {RecordKind::kPayee, "Gas Co\t\t\t\t\t\t\t0\t0\t5", "printFlag: \"5\" is not 0 or 1"},
        {RecordKind::kCategory, "\tNo letter", "categoryLetter: \"\" is not a letter A to Z"},
        {RecordKind::kCategory, "1\tDigit", "categoryLetter: \"1\""},
        {RecordKind::kCategory, "A\tSixteen chars xx", "categoryName: \"Sixteen chars xx\" is longer than 15"},
        {RecordKind::kHelp, "0 1 1\ttext", "key: \"0 1 1\" is not a key"},
        {RecordKind::kHelp, "00-01-01\ttext", "key:"},
        {RecordKind::kHelp, "00 01 01\t" + payee401, "text: "},
        {RecordKind::kCategory, std::string("A\tNa\0me", 7), "categoryName: holds a NUL byte"},
        {RecordKind::kPayee, "Gas\rCo\t\t\t\t\t\t\t1\t0\t0", "payeeName: holds a carriage return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<char> record(RecordSize(c.kind), 'X');
        std::string error;
        EXPECT_FALSE(ParseRecordLine(c.kind, c.line, record.data(), &error));
        // The message is looked for anywhere in the error, so a row can give just the field name
        // where the rest of the wording does not matter.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refusal must leave every byte as it was, even when the fault is in the last field: the
        // payee line with printFlag "5" has nine good fields before it. A parser that wrote each
        // field as it read it would fail here.
        EXPECT_EQ(std::string(record.begin(), record.end()), std::string(record.size(), 'X'));
    }
}

TEST(RecordText, HelpTextLimitCountsALineBreakAsOneCharacter) {
    // 398 characters and one "\n": 399 characters stored, within 400.
    const std::string text = std::string(200, 'a') + "\\n" + std::string(198, 'b');
    // The line carries 200 + 2 + 198 = 400 characters, but the two that spell the break are stored
    // as one, so the limit applies to the stored text and not to the typed one.
    const auto help = As<HelpRecord>(Parse(RecordKind::kHelp, "00 01 01\t" + text));
    EXPECT_EQ(std::strlen(help.text), 399u);
    // Exactly 400 plain characters still fit; together with the refused text of 401 this pins the
    // limit from both sides.
    const auto full = As<HelpRecord>(Parse(RecordKind::kHelp, "00 01 01\t" + std::string(400, 'c')));
    EXPECT_EQ(std::strlen(full.text), 400u);
}

TEST(RecordText, FilesSkipCommentsAndBlankLinesAndNameTheRefusedLine) {
    // The header line begins with "#" and so is skipped like a comment. The text mixes both kinds
    // of line end, an empty line, a line of blanks and a last line without an end; only A, B and C
    // are records.
    const std::string good = HeaderLine(RecordKind::kCategory) +
                             "\n"
                             "A\tDB Adjust\r\n"
                             "\n"
                             "   \n"
                             "# a comment\n"
                             "B\t\n"
                             "C\tNo line end";
    std::vector<std::vector<char>> records;
    std::string error;
    ASSERT_TRUE(ParseRecordText(RecordKind::kCategory, good, &records, &error)) << error;
    // B counts although its name is empty, so C is at index 2.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(As<CategoryRecord>(records[0]).categoryName, "DB Adjust");  // the \r is not part of it
    EXPECT_STREQ(As<CategoryRecord>(records[2]).categoryName, "No line end");

    struct Case {
        RecordKind kind;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {RecordKind::kCategory, "# header\nA\tOne\n\nb\tTwo\n", "line 4: categoryLetter: \"b\""},
        {RecordKind::kCategory, "A\tOne\nB\tTwo\nA\tAgain\n", "line 3: key \"A\" repeats line 1"},
        {RecordKind::kCheck, "0101\tGas Co\t101\t\t0\t1\t\tU\t0\t0\t0\n0101\tOther\t101\t\t0\t1\t\tU\t0\t0\t0\n",
         "line 2: key \"0101\" repeats line 1"},
        {RecordKind::kPayee, "***DEALS\t\t\t\t\t\t\t0\t0\t0\n", "line 1: a record may not begin with \"***DE\""},
        {RecordKind::kPayee, "/*EOF Corp\t\t\t\t\t\t\t0\t0\t0\n", "line 1: a record may not begin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Two junk records go in beforehand, so the check for an empty list below proves that a
        // refused text clears what the caller had, including good records read before the bad
        // line.
        records.assign(2, std::vector<char>(3, 'x'));
        EXPECT_FALSE(ParseRecordText(c.kind, c.text, &records, &error));
        // Only the start of the error is compared; the rows leave out wording that may follow.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        EXPECT_TRUE(records.empty());
    }
}

TEST(RecordText, FormattingRefusesTextsTheLineCannotCarry) {
    // A tab separates fields in the line, so a name holding one would read back as two fields.
    PayeeRecord payee{};
    CopyText(payee.payeeName, "Gas\tCo");
    std::string line = "unchanged", error;
    EXPECT_FALSE(FormatRecordLine(RecordKind::kPayee, &payee, &line, &error));
    EXPECT_NE(error.find("payeeName holds a tab"), std::string::npos) << error;
    // The refused call must leave the caller's line as it was, not half written.
    EXPECT_EQ(line, "unchanged");

    HelpRecord help{};
    CopyText(help.key, "00 01 01");
    CopyText(help.text, "C:\\new folder");  // would read back as a line break
    // Only a backslash that would be misread is a problem: the help line with a backslash before a
    // space goes both ways in GoodLinesFormatBackAsTheyWere.
    EXPECT_FALSE(FormatRecordLine(RecordKind::kHelp, &help, &line, &error));
    EXPECT_NE(error.find("text holds a backslash"), std::string::npos) << error;
}

TEST(RecordText, FieldAccessAndCompare) {
    const auto check = As<CheckRecord>(Parse(RecordKind::kCheck, "0101\tGas Co\t101\t01/05/93\t1\t25.5\t\tU\t0\t0\t0"));
    std::string value;
    ASSERT_TRUE(GetFieldText(RecordKind::kCheck, &check, "payee", &value));
    EXPECT_EQ(value, "Gas Co");
    EXPECT_FALSE(GetFieldText(RecordKind::kCheck, &check, "payeeKey", &value));  // not part of the text form

    struct Case {
        const char* field;
        const char* expected;
        FieldMatch match;
        const char* actual;
    };
    // How a field is compared depends on its type. Amounts count to the cent, so 25.501 equals
    // 25.50 and 25.51 does not. itemNumber compares as a number, so "0101" equals 101, but number
    // is text and "101" differs from "0101". In a text even a trailing space counts.
    const Case cases[] = {
        {"amount", "25.50", FieldMatch::kEqual, "25.50"},
        {"amount", "25.5", FieldMatch::kEqual, "25.50"},
        {"amount", "25.501", FieldMatch::kEqual, "25.50"},
        {"amount", "25.51", FieldMatch::kDifferent, "25.50"},
        {"amount", "twenty", FieldMatch::kBadExpected, ""},
        {"itemNumber", "101", FieldMatch::kEqual, "101"},
        {"itemNumber", "0101", FieldMatch::kEqual, "101"},
        {"itemNumber", "102", FieldMatch::kDifferent, "101"},
        {"taxItem", "1", FieldMatch::kEqual, "1"},
        {"number", "0101", FieldMatch::kEqual, "0101"},
        {"number", "101", FieldMatch::kDifferent, "0101"},
        {"payee", "Gas Co", FieldMatch::kEqual, "Gas Co"},
        {"payee", "Gas Co ", FieldMatch::kDifferent, "Gas Co"},
        {"category", "U", FieldMatch::kEqual, "U"},
        {"memo", "", FieldMatch::kEqual, ""},
        {"colour", "red", FieldMatch::kUnknownField, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.expected);
        std::string actual;
        EXPECT_EQ(CompareField(RecordKind::kCheck, &check, c.field, c.expected, &actual), c.match);
        // For an unknown field or an unreadable expected value only the result is checked; the
        // empty last column of those rows is not a promise about the text.
        if (c.match == FieldMatch::kEqual || c.match == FieldMatch::kDifferent) {
            EXPECT_EQ(actual, c.actual);
        }
    }

    // A tenth of a cent below zero is still equal to "0", and its text must be "0.00" without a
    // minus sign.
    CheckRecord zero = check;
    zero.amount = -0.001;
    std::string actual;
    EXPECT_EQ(CompareField(RecordKind::kCheck, &zero, "amount", "0", &actual), FieldMatch::kEqual);
    EXPECT_EQ(actual, "0.00");
}

TEST(RecordText, KindsAndHeaders) {
    // Names and descriptors must both lead back to the kind they came from, and RecordSize must
    // agree with the length in the descriptor; a buffer made with RecordSize depends on that.
    for (RecordKind kind : kAllRecordKinds) {
        EXPECT_EQ(RecordKindFromName(RecordKindName(kind)), kind);
        EXPECT_EQ(RecordKindForDescriptor(RecordDescriptor(kind)), kind);
        EXPECT_EQ(RecordSize(kind), static_cast<std::size_t>(RecordDescriptor(kind).recordLength));
    }
    EXPECT_EQ(RecordKindFromName("checks"), std::nullopt);
    // The "#" makes the reader of files skip this line. The names stand in the order in which a
    // line holds its fields, and payeeKey is absent because parsing builds it.
    EXPECT_EQ(HeaderLine(RecordKind::kCheck),
              "#number\tpayee\titemNumber\tdate\ttaxItem\tamount\tmemo\tcategory\tcleared\tisCredit\tvoided");
    // The help record's unused bytes are likewise not part of the text form.
    EXPECT_EQ(FieldNames(RecordKind::kHelp), (std::vector<std::string>{"key", "text"}));
}
