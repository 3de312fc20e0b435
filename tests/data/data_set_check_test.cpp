// The data-set checker: good data sets of every kind, written by the library,
// pass; copies with bytes written into them are reported, each with its one
// line, and what a line says the library will do with the file is what the
// library does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/data_set_check.h"
#include "data/record_text.h"
#include "data/records.h"
#include "isam/data_file_layout.h"
#include "isam/isam.h"
#include "support/scratch_folder.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Lines = std::vector<std::string>;

// The slot arithmetic below rests on these two sizes: a header of 34 bytes and check records of
// 121, the figures that the expected messages on short files and torn slots also spell out.
constexpr std::size_t kHeader = isam::kHeaderSize;
constexpr std::size_t kCheckLength = sizeof(CheckRecord);

// Each test in a folder of its own, which is also the working directory.
class DataSetChecker : public ::testing::Test {
private:
    testsupport::ScratchWorkingFolder folder_{"pennant-check"};
};

// Builds a record's bytes from a line of tab-separated fields. A parse failure is reported with
// EXPECT because GoogleTest's ASSERT macros return without a value and so fit only void functions.
std::vector<char> Record(RecordKind kind, const std::string& line) {
    std::vector<char> record(RecordSize(kind));
    std::string error;
    EXPECT_TRUE(ParseRecordLine(kind, line, record.data(), &error)) << line << ": " << error;
    return record;
}

// Creates data set NAME with the library and stores LINES in order; a line
// "-KEY" deletes the record stored last with that key 1 instead.
void MakeDataSet(const std::string& name, RecordKind kind, const Lines& lines) {
    ASSERT_EQ(CreateISAM(name.c_str(), &RecordDescriptor(kind)), ISAM_OK);
    IsamFile file{};
    ASSERT_EQ(OpenISAM(&file, name.c_str()), ISAM_OK);
    for (const std::string& line : lines) {
        if (line[0] == '-') {
            // DeleteISAM gets a record of zeros with just the key copied to its start, so "-0102"
            // becomes the four digits followed by NULs.
            std::vector<char> record(RecordSize(kind), '\0');
            std::memcpy(record.data(), line.data() + 1, line.size() - 1);
            ASSERT_EQ(DeleteISAM(&file, record.data()), ISAM_OK) << line;
        } else {
            // The vector that Record returns is a temporary that lives until the end of the full
            // expression, which covers the StoreISAM call using its data.
            ASSERT_EQ(StoreISAM(&file, Record(kind, line).data()), ISAM_OK) << line;
        }
    }
    // Closing comes before a test reads the file through a stream, so the bytes that get copied
    // and damaged are those of a finished data set.
    ASSERT_EQ(CloseISAM(&file), ISAM_OK);
}

// Slots: 0 control, 1 0101, 2 a deleted 0102 (its key is used again),
// 3 0102, 4 6001, 5 6002 (empty category), then the end slot.
const Lines kCheckLines = {
    "0000\t..Control Record\t-3\t01/02/93\t0\t1209.06\t\tD\t1\t103\t0",
    "0101\tGas Co\t101\t01/05/93\t1\t25.5\tJanuary bill\tU\t1\t0\t0",
    "0102\tOld Name\t102\t01/06/93\t0\t3\t\tA\t0\t0\t0",
    "-0102",
    "0102\tWater Works\t102\t01/07/93\t0\t0.1\t\tA\t0\t0\t1",
    "6001\t.Deposit-ATM\t6001\t01/06/93\t0\t1234.56\t\tD\t0\t1\t0",
    "6002\t.Service Charge\t6002\t01/08/93\t0\t0.1\t\t\t1\t0\t0",
};
// Six stores make six slots. The delete leaves its slot in place, so the second 0102 goes into
// slot 3 and the end slot is slot 6.
constexpr std::size_t kCheckSlots = 6;

// One record for each letter in order, so a letter's slot is its distance from A: Q lies in slot
// 16.
Lines CategoryLines() {
    Lines lines;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        lines.push_back(std::string(1, letter) + "\t" + DefaultCategoryName(letter));
    return lines;
}

// The path may be empty, as for account 0, or end in a backslash, as for account 2; the escaped
// pair in the source is a single backslash in the line.
const Lines kAccountLines = {
    "0\tChecking Account\t\t\t\tChecks\tCatgy\tPayees",
    "2\tSavings\t123-456\tFirst Bank\tsub\\\tChk2\tCat2\tPay2",
};
// The second payee shows that empty fields and a negative number are no problem to the checker.
const Lines kPayeeLines = {
    "Gas Co\tHeating\t1 Main St\tSpringfield\tIL\t62701\t555-1234\t25.5\t15\t1",
    "Water Works\t\t\t\t\t\t\t-3.25\t0\t0",
};
const Lines kHelpLines = {"00 01 01\tFirst line\\nsecond line", "50 02 02\t"};

Bytes ReadFile(const std::string& name) {
    std::ifstream in(name + ".IDT", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name + ".IDT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first byte of a slot, counted from the start of the file: check slot 3 begins at 34 + 3 *
// 121 = 397.
std::size_t SlotAt(std::size_t slot, std::size_t length) { return kHeader + slot * length; }

// The bound is checked before the copy, since writing past a vector's end is undefined. Copying
// bytes also serves fields at odd offsets, where a store through a typed pointer could be
// misaligned.
void Put(Bytes& file, std::size_t at, const void* bytes, std::size_t size) {
    ASSERT_LE(at + size, file.size());
    std::memcpy(file.data() + at, bytes, size);
}
void PutInt16(Bytes& file, std::size_t at, int16_t value) { Put(file, at, &value, sizeof value); }
void PutDouble(Bytes& file, std::size_t at, double value) { Put(file, at, &value, sizeof value); }
// Writes the end mark too, so a shorter text cuts off the old one; bytes behind the mark keep
// their former values.
void PutText(Bytes& file, std::size_t at, const std::string& text) { Put(file, at, text.c_str(), text.size() + 1); }

std::size_t CheckField(std::size_t slot, std::size_t offset) { return SlotAt(slot, kCheckLength) + offset; }

// Whether the library opens the data set NAME: ISAM_OK or its status.
int16_t LibraryOpens(const std::string& name) {
    // Opening can change the file, for the library adds a missing end slot and drops a torn one,
    // so a check of the file as written has to run before this.
    IsamFile file{};
    const int16_t status = OpenISAM(&file, name.c_str());
    if (status == ISAM_OK) CloseISAM(&file);
    return status;
}

std::string PairKey(const std::string& payee, int number) {
    // 25 characters of payee, four digits and the end mark make 30: "Water Works" is padded with
    // 14 blanks before "0102".
    char key[30];
    EXPECT_TRUE(FormatPairKey(payee, number, key));
    return key;
}

}  // namespace

TEST_F(DataSetChecker, GoodDataSetsOfEveryKindPass) {
    struct Case {
        RecordKind kind;
        Lines lines;
    };
    const Case cases[] = {
        {RecordKind::kAccount, kAccountLines},    {RecordKind::kCheck, kCheckLines},
        {RecordKind::kCategory, CategoryLines()}, {RecordKind::kPayee, kPayeeLines},
        {RecordKind::kHelp, kHelpLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RecordKindName(c.kind));
        MakeDataSet("good", c.kind, c.lines);
        const DataSetCheck check = CheckDataSet("good", c.kind, RecordsKept::kAll);
        EXPECT_TRUE(check.found);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.problems, Lines{});
        std::size_t deletes = 0;
        // A delete line is no record itself and takes away one stored before it, so it counts
        // twice: the seven check lines leave 7 - 2 = 5 live records.
        for (const std::string& line : c.lines) deletes += line[0] == '-' ? 2 : 0;
        EXPECT_EQ(check.liveRecords.size(), c.lines.size() - deletes);
    }
}

TEST_F(DataSetChecker, DamagedCheckDataSetsAreReportedLineByLine) {
    MakeDataSet("good", RecordKind::kCheck, kCheckLines);
    const Bytes good = ReadFile("good");
    // The end slot follows slots 0 to 5, at byte 34 + 6 * 121 = 760. Cutting the file there takes
    // away the end marker and whatever follows it.
    const std::size_t endSlot = SlotAt(kCheckSlots, kCheckLength);
    // Behind the end slot the library may keep spare end slots.
    const std::size_t fileSlots = (good.size() - kHeader) / kCheckLength;

    // A row damages a copy of the good file, gives the exact lines the checker must report, and
    // may give the status of OpenISAM. An empty status skips the library, as in the row with an
    // unknown record length.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        Lines problems;
        std::optional<int16_t> opens;  // what OpenISAM then says, where the line tells
    };
    // The rows lean on the file's own conventions. Writing "***DE" over a key makes the slot count
    // as deleted. The control record reuses item fields: itemNumber holds the negated counter, so
    // -2 means counter 2 and number 6002, which slot 5 carries, while the good file's -3 means
    // 6003, still free. isCredit holds the next suggested check there but may be only 0 or 1 in an
    // item, hence the problem with 103 in slot 4.
    const Case cases[] = {
        {"duplicate key",
         [](Bytes& f) { std::memcpy(&f[SlotAt(3, kCheckLength)], &f[SlotAt(1, kCheckLength)], kCheckLength); },
         {"slot 3 (key 0101): key 1 repeats slot 1: the library refuses to open the data set"},
         ISAM_DAMAGED},
        {"bad flag",
         [](Bytes& f) { PutInt16(f, CheckField(1, offsetof(CheckRecord, cleared)), 2); },
         {"slot 1 (key 0101): cleared is 2, not 0 or 1"},
         ISAM_OK},
        {"isCredit of an item",
         [](Bytes& f) { PutInt16(f, CheckField(4, offsetof(CheckRecord, isCredit)), 103); },
         {"slot 4 (key 6001): isCredit is 103, not 0 or 1"},
         ISAM_OK},
        {"wrong pair key",
         [](Bytes& f) { f[CheckField(3, offsetof(CheckRecord, payeeKey))] = 'X'; },
         {"slot 3 (key 0102): payeeKey \"" + PairKey("Xater Works", 102) +
          "\" is not payee and number (\"%-25s%04d\"): \"" + PairKey("Water Works", 102) + "\""},
         ISAM_OK},
        {"number and itemNumber differ",
         [](Bytes& f) { PutInt16(f, CheckField(1, offsetof(CheckRecord, itemNumber)), 111); },
         {"slot 1 (key 0101): itemNumber 111 does not match number 0101"},
         ISAM_OK},
        {"number not four digits",
         [](Bytes& f) { PutText(f, CheckField(3, 0), "01x2"); },
         {"slot 3 (key 01x2): number \"01x2\\x00\" is not four digits"},
         ISAM_OK},
        {"amount zero",
         [](Bytes& f) { PutDouble(f, CheckField(3, offsetof(CheckRecord, amount)), 0.0); },
         {"slot 3 (key 0102): amount is 0, not above 0"},
         ISAM_OK},
        {"amount not a number",
         [](Bytes& f) { PutDouble(f, CheckField(3, offsetof(CheckRecord, amount)), NAN); },
         {"slot 3 (key 0102): amount is nan, not a finite number"},
         ISAM_OK},
        {"impossible date",
         [](Bytes& f) { PutText(f, CheckField(1, offsetof(CheckRecord, date)), "13/05/93"); },
         {"slot 1 (key 0101): date \"13/05/93\" is no date mm/dd/yy (month 01 to 12, a day of that month)"},
         ISAM_OK},
        {"day past the month's end",
         [](Bytes& f) { PutText(f, CheckField(3, offsetof(CheckRecord, date)), "02/29/93"); },
         {"slot 3 (key 0102): date \"02/29/93\" is no date mm/dd/yy (month 01 to 12, a day of that month)"},
         ISAM_OK},
        {"leap day and a date of another form",
         [](Bytes& f) {
             // 1996 is a leap year, so this date must raise no problem; the one line expected
             // comes from slot 0, whose date lacks its leading zeros.
             PutText(f, CheckField(3, offsetof(CheckRecord, date)), "02/29/96");
             PutText(f, CheckField(0, offsetof(CheckRecord, date)), "1/2/93");
         },
         {"slot 0 (key 0000): date \"1/2/93\" is no date mm/dd/yy (month 01 to 12, a day of that month)"},
         ISAM_OK},
        {"memo without NUL",
         [](Bytes& f) { std::memset(&f[CheckField(1, offsetof(CheckRecord, memo))], 'x', sizeof(CheckRecord::memo)); },
         {"slot 1 (key 0101): memo has no NUL within its 31 bytes"},
         ISAM_OK},
        {"lower-case category",
         [](Bytes& f) { f[CheckField(1, offsetof(CheckRecord, category))] = 'u'; },
         {"slot 1 (key 0101): category \"u\" is not a letter A to Z"},
         ISAM_OK},
        {"missing end marker",
         [&](Bytes& f) { f.resize(endSlot); },
         {"no end slot (\"/*EOF\") after the last slot; the library writes one when it opens the file"},
         ISAM_OK},
        {"torn slot",
         [&](Bytes& f) { f.resize(SlotAt(kCheckSlots - 1, kCheckLength) + 50); },
         {"slot 5 is torn: only 50 bytes of its 121 are in the file, and no end slot follows; the library drops it "
          "when it opens the file"},
         ISAM_OK},
        {"bytes after the end marker",
         [](Bytes& f) { f.insert(f.end(), 10, 'x'); },
         {"10 bytes lie behind the end slot, from slot " + std::to_string(fileSlots) +
          " on; the library leaves them out"},
         ISAM_OK},
        {"end marker before the last records",
         [&](Bytes& f) { std::memcpy(&f[SlotAt(4, kCheckLength)], &good[endSlot], kCheckLength); },
         {std::to_string(good.size() - SlotAt(5, kCheckLength)) +
          " bytes lie behind the end slot, from slot 5 on; the library leaves them out"},
         ISAM_OK},
        {"missing control record",
         [](Bytes& f) { std::memcpy(&f[SlotAt(0, kCheckLength)], "***DE", 5); },
         {"no control record (number 0000), which keeps the balance, the non-check counter and the next suggested "
          "check"},
         ISAM_OK},
        {"counter pointing at a used number",
         [](Bytes& f) { PutInt16(f, CheckField(0, offsetof(CheckRecord, itemNumber)), -2); },
         {"slot 0 (key 0000): the non-check counter 2 gives the next item number 6002, which the item in slot 5 "
          "already carries (the control record missed an update)"},
         ISAM_OK},
        {"counter out of range",
         [](Bytes& f) { PutInt16(f, CheckField(0, offsetof(CheckRecord, itemNumber)), 0); },
         {"slot 0 (key 0000): the non-check counter is 0 (itemNumber 0), not 1 to 3999"},
         ISAM_OK},
        {"next check below 0",
         [](Bytes& f) { PutInt16(f, CheckField(0, offsetof(CheckRecord, isCredit)), -1); },
         {"slot 0 (key 0000): the next suggested check (isCredit) is -1, below 0"},
         ISAM_OK},
        {"control record not cleared",
         [](Bytes& f) { PutInt16(f, CheckField(0, offsetof(CheckRecord, cleared)), 0); },
         {"slot 0 (key 0000): the control record is not cleared, so it would show among the open items"},
         ISAM_OK},
        {"not a data file",
         [](Bytes& f) { f[0] = 'X'; },
         {"the file does not begin with a data file's header (\"PNNTIDT1\"): it is no data set"},
         ISAM_DAMAGED},
        {"unknown record length",
         [](Bytes& f) { PutInt16(f, 8, 120); },
         {"the header gives records of length 120 with 2 key(s) at (0, 4) and (5, 30): no kind of record Pennant "
          "keeps"},
         std::nullopt},
        {"header spare bytes",
         [](Bytes& f) { f[30] = 1; },
         {"header bytes 20 to 33 are not all zero: the library refuses to open the file"},
         ISAM_DAMAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row keeps one row's damage out of the next.
        Bytes damaged = good;
        c.damage(damaged);
        WriteFile("damaged", damaged);
        // The whole list is compared, so an extra line fails the row as surely as a missing one.
        EXPECT_EQ(CheckDataSet("damaged", RecordKind::kCheck).problems, c.problems);
        if (c.opens) {
            EXPECT_EQ(LibraryOpens("damaged"), *c.opens);
        }
    }
}

TEST_F(DataSetChecker, DamagedRecordsOfTheOtherKinds) {
    MakeDataSet("Accnt", RecordKind::kAccount, kAccountLines);
    MakeDataSet("Catgy", RecordKind::kCategory, CategoryLines());
    MakeDataSet("Payees", RecordKind::kPayee, kPayeeLines);
    MakeDataSet("Help", RecordKind::kHelp, kHelpLines);
    const std::size_t category = sizeof(CategoryRecord);
    const std::size_t q = 'Q' - 'A';

    // The name is the good data set to damage and the kind is the one the checker is told to
    // expect. They disagree only in the last row, where an undamaged payee file is checked as
    // checks.
    struct Case {
        const char* what;
        const char* name;
        RecordKind kind;
        std::function<void(Bytes&)> damage;
        Lines problems;
    };
    // Changing Q to q gives two lines from one byte: the letter is invalid, and the set now lacks
    // Q. Overwriting the record's start with the delete mark gives just the second.
    const Case cases[] = {
        {"path without backslash",
         "Accnt",
         RecordKind::kAccount,
         [](Bytes& f) { PutText(f, SlotAt(1, sizeof(AccountRecord)) + offsetof(AccountRecord, dataSetPath), "sub"); },
         {"slot 1 (key 2): dataSetPath \"sub\" does not end in \"\\\", so the data set names run into it"}},
        {"category data set missing a letter",
         "Catgy",
         RecordKind::kCategory,
         [&](Bytes& f) { std::memcpy(&f[SlotAt(q, category)], "***DE", 5); },
         {"no record for category letter Q (a category data set holds all 26)"}},
        {"lower-case letter",
         "Catgy",
         RecordKind::kCategory,
         [&](Bytes& f) { f[SlotAt(q, category)] = 'q'; },
         {"slot 16 (key q): categoryLetter \"q\" is not a letter A to Z",
          "no record for category letter Q (a category data set holds all 26)"}},
        {"byte after the letter",
         "Catgy",
         RecordKind::kCategory,
         [&](Bytes& f) { f[SlotAt(q, category) + 1] = 'x'; },
         {"slot 16 (key Q): the byte after the letter is 120, not 0"}},
        {"pseudo-payee on file",
         "Payees",
         RecordKind::kPayee,
         [](Bytes& f) { PutText(f, SlotAt(1, sizeof(PayeeRecord)), ".Misc"); },
         {"slot 1 (key .Misc): payeeName \".Misc\" begins with \".\": such names stand for kinds of items and never "
          "belong in the payee data set"}},
        {"bad print flag",
         "Payees",
         RecordKind::kPayee,
         [](Bytes& f) { PutInt16(f, SlotAt(0, sizeof(PayeeRecord)) + offsetof(PayeeRecord, printFlag), 7); },
         {"slot 0 (key Gas Co): printFlag is 7, not 0 or 1"}},
        {"bad help key",
         "Help",
         RecordKind::kHelp,
         [](Bytes& f) { PutText(f, SlotAt(0, sizeof(HelpRecord)), "00 1 01"); },
         {"slot 0 (key 00 1 01): key \"00 1 01\" is not \"TT PP NN\" (topic, page, part)"}},
        {"a data set of another kind",
         "Payees",
         RecordKind::kCheck,
         [](Bytes&) {},
         {"the header says it holds payee records, where a check data set belongs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each row and written back under another name, so the four good files stay
        // as they were made.
        Bytes damaged = ReadFile(c.name);
        c.damage(damaged);
        WriteFile("damaged", damaged);
        EXPECT_EQ(CheckDataSet("damaged", c.kind).problems, c.problems);
    }
}

// When every number from 6001 to 9999 is in use the program has none to give:
// its counter may then point at a used one, or one past the last.
TEST_F(DataSetChecker, AFullNonCheckSeriesLeavesTheCounterFree) {
    // The control record holds counter 1, though 6001 is taken like the other 3,998 numbers of the
    // series. With none free, that is no problem.
    Lines lines = {"0000\t..Control Record\t-1\t01/02/93\t0\t0\t\tD\t1\t0\t0"};
    for (int number = 6001; number <= 9999; ++number)
        lines.push_back(std::to_string(number) + "\t.Deposit-ATM\t" + std::to_string(number) +
                        "\t01/06/93\t0\t1\t\tD\t0\t1\t0");
    MakeDataSet("full", RecordKind::kCheck, lines);
    EXPECT_EQ(CheckDataSet("full").problems, Lines{});

    Bytes file = ReadFile("full");
    // Counter 3999 points at 9999, which is in use, and 4000 at a number past the series; both
    // must pass while the series is full.
    for (int16_t itemNumber : {-3999, -4000}) {
        PutInt16(file, CheckField(0, offsetof(CheckRecord, itemNumber)), itemNumber);
        WriteFile("full", file);
        EXPECT_EQ(CheckDataSet("full").problems, Lines{}) << itemNumber;
    }
    // With one number free again, the counter must point at a free one.
    std::memcpy(&file[SlotAt(1, kCheckLength)], "***DE", 5);
    WriteFile("full", file);
    // Slot 1 held 6001, since slot 0 is the control record. Deleting it frees one number, and the
    // file still carries -4000 from the loop's last turn, so the range rule applies again.
    EXPECT_EQ(CheckDataSet("full").problems,
              Lines{"slot 0 (key 0000): the non-check counter is 4000 (itemNumber -4000), not 1 to 3999"});
}

TEST_F(DataSetChecker, FilesThatAreNoDataSet) {
    // Nothing is found under this name, yet the problems still hold a line saying why, so both are
    // checked.
    EXPECT_FALSE(CheckDataSet("missing").found);
    EXPECT_EQ(CheckDataSet("missing").problems, Lines{"cannot be read (missing.IDT: No such file or directory)"});
    WriteFile("short", Bytes(20, 'P'));
    EXPECT_EQ(CheckDataSet("short").problems,
              Lines{"the file holds 20 bytes, less than a data file's 34-byte header: it is no data set"});
    const Bytes empty;
    // Bytes already in memory go through CheckDataFile, which needs no name; an empty file falls
    // under the same size rule as a short one.
    EXPECT_EQ(CheckDataFile(empty).problems,
              Lines{"the file holds 0 bytes, less than a data file's 34-byte header: it is no data set"});
    // Names that open but are no file: a folder, and a pipe, which must not
    // hang the check.
    std::filesystem::create_directory("folder.IDT");
    EXPECT_FALSE(CheckDataSet("folder").found);
    EXPECT_EQ(CheckDataSet("folder").problems, Lines{"cannot be read (folder.IDT: Is a directory)"});
    // Opening a pipe to read normally waits for a writer, and none comes here, so the check has to
    // learn that the name is no regular file without such a wait.
    ASSERT_EQ(mkfifo("pipe.IDT", 0600), 0);
    EXPECT_EQ(CheckDataSet("pipe").problems, Lines{"cannot be read (pipe.IDT: not a file)"});
}

// A hostile file far larger than its records is checked without reading it
// into memory: a sparse 1 GiB file whose tail is a hole, and a 2 GiB one,
// longer than any check data set can be, refused as the library refuses it.
TEST_F(DataSetChecker, SparseFilesOfGibibytesAreCheckedWithoutReadingThemWhole) {
    MakeDataSet("good", RecordKind::kCheck, kCheckLines);
    const Bytes good = ReadFile("good");
    // The type in the shift matters: with a 32-bit int, 1 << 31 would not fit.
    constexpr off_t kOneGiB = off_t{1} << 30;
    constexpr off_t kTwoGiB = off_t{1} << 31;

    // The header and slots 0 to 2 stay, 397 bytes in all, so the hole that truncate adds starts
    // exactly at slot 3. It reads as zeros and, where the file system supports holes, takes up
    // almost no disk space.
    WriteFile("holes", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(SlotAt(3, kCheckLength))));
    ASSERT_EQ(truncate("holes.IDT", kOneGiB), 0);
    const DataSetCheck holes = CheckDataSet("holes", RecordKind::kCheck);
    EXPECT_TRUE(holes.found);
    EXPECT_EQ(holes.problems,
              (Lines{"from slot 3 on the file holds only zero bytes: no records; the library cuts them off when it "
                     "opens the file",
                     "no end slot (\"/*EOF\") after the last slot; the library writes one when it opens the file"}));
    // Zeros at the end and a missing end slot are both things the library mends on opening, so the
    // file has problems but is not refused.
    EXPECT_FALSE(holes.refused);

    WriteFile("long", good);
    // The records in front are good, so length alone must decide, and the single expected line
    // shows that nothing else is listed for a file refused this way.
    ASSERT_EQ(truncate("long.IDT", kTwoGiB), 0);
    const DataSetCheck tooLong = CheckDataSet("long", RecordKind::kCheck);
    EXPECT_EQ(tooLong.problems,
              Lines{"the file is longer than any data set of its kind can be: the library refuses to open it"});
    EXPECT_TRUE(tooLong.refused);
    EXPECT_EQ(LibraryOpens("long"), ISAM_DAMAGED);
}

// A file full of faults lists the first thousand and counts the rest.
TEST_F(DataSetChecker, ProblemsPastAThousandAreCountedNotListed) {
    Lines lines = CategoryLines();
    MakeDataSet("Catgy", RecordKind::kCategory, lines);
    Bytes file = ReadFile("Catgy");
    const std::size_t length = sizeof(CategoryRecord);
    // The end slot and any spares behind it are set aside, to be put back after the added records;
    // otherwise the missing end slot would add a problem to the count.
    const Bytes end(file.begin() + static_cast<std::ptrdiff_t>(SlotAt(26, length)), file.end());
    file.resize(SlotAt(26, length));
    // 1,500 records of letter "a", each one problem, then the end slot.
    for (int i = 0; i < 1500; ++i) {
        // The second byte has to be 0, or the record would have a problem besides its letter.
        const char record[sizeof(CategoryRecord)] = {'a', 0, 'x', 0};
        file.insert(file.end(), record, record + length);
    }
    file.insert(file.end(), end.begin(), end.end());
    WriteFile("Catgy", file);
    const DataSetCheck check = CheckDataSet("Catgy", RecordKind::kCategory);
    // Each of them "not a letter", and all but the first "key 1 repeats".
    EXPECT_EQ(check.problems.size(), 1000U);
    // That makes 2,999 problems: 1,000 listed and 1,999 counted in unlisted.
    EXPECT_EQ(check.problems.size() + check.unlisted, 1500U + 1499U);
    // Slots 0 to 25 hold A to Z, so the first added record is slot 26.
    EXPECT_EQ(check.problems.front(), "slot 26 (key a): categoryLetter \"a\" is not a letter A to Z");
}

// What load refuses: every problem of one record, by its index; the data
// set's own problems are not a record's.
TEST(RecordImages, OnlyTheRecordsOwnProblemsCount) {
    const std::vector<std::vector<char>> records = {
        Record(RecordKind::kCheck, "0101\tGas Co\t101\t01/05/93\t0\t25.5\t\tU\t0\t0\t0"),
        Record(RecordKind::kCheck, "0102\tGas Co\t102\t02/30/93\t0\t0\t\tU\t0\t0\t0"),
    };
    const std::vector<RecordProblem> found = CheckRecordImages(RecordKind::kCheck, records);
    // Both problems come from the second record, index 1: February has no 30th day, and the amount
    // is 0. The texts carry no slot or key, so the index is what leads back to the record.
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].record, 1U);
    EXPECT_EQ(found[0].text, "date \"02/30/93\" is no date mm/dd/yy (month 01 to 12, a day of that month)");
    EXPECT_EQ(found[1].record, 1U);
    EXPECT_EQ(found[1].text, "amount is 0, not above 0");
    // No control record, three letters of 26: no record is at fault.
    EXPECT_TRUE(CheckRecordImages(RecordKind::kCheck, {records[0]}).empty());
    EXPECT_TRUE(CheckRecordImages(RecordKind::kCategory, {Record(RecordKind::kCategory, "B\tGroceries")}).empty());
}
