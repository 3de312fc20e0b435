// The readers on tables of statements shaped as banks write them: what each
// gives, and the files each refuses with the line it names.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statement_fixtures.h"
#include "statements/csv_reader.h"
#include "statements/ofx_preparation.h"
#include "statements/qif_reader.h"
#include "statements/statement_reader.h"

// Under AddressSanitizer pennant-ofx takes no memory limit (its shadow
// memory alone would pass any).
#if defined(__SANITIZE_ADDRESS__)
#define PENNANT_ADDRESS_SANITIZER_TEST 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test stands in an #if of its own because a preprocessor without __has_feature could
// not parse the call in the same condition as the defined() check.
#define PENNANT_ADDRESS_SANITIZER_TEST 1
#endif
#endif

namespace {

// One row of a table. The rows fill it by position, so the order of the members matters, and the
// two with defaults stay last so that most rows can leave them out.
struct ReadCase {
    const char* name;
    std::string file;
    std::string expected;  // Describe() of the lines, or "error: " and a part of the message
    DateOrder order = DateOrder::kUnknown;
    std::string columns{};
};

// Turns one read into one string, so that accepted and refused files fit the same table: the
// described lines on success, "error: " and the message on refusal.
std::string Outcome(const ReadCase& c) {
    ReadOptions options;
    options.dateOrder = c.order;
    // The parsed list is dereferenced unchecked, so a row's column list has to be a valid one.
    if (!c.columns.empty()) options.csvColumns = *ParseColumnList(c.columns);
    Statement statement;
    ReadError error;
    if (!ReadStatement(c.file, options, &statement, &error)) {
        // A refused file must leave no lines behind. This is EXPECT because the ASSERT macros
        // return without a value and do not compile in a function that returns a string.
        EXPECT_TRUE(statement.lines.empty()) << c.name;
        return "error: " + error.message;
    }
    return Describe(statement);
}

void RunTable(const std::vector<ReadCase>& cases) {
    for (const ReadCase& c : cases) {
        const std::string got = Outcome(c);
        if (c.expected.rfind("error: ", 0) == 0)
            EXPECT_NE(got.find(c.expected.substr(7)), std::string::npos) << c.name << "\n got: " << got;
        else
            EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The split's parts, -15.00 and -5.00, add up to its T amount of -20.00, and only that total is
// expected. U supplies the amount where a transaction has no T. In the day-first row the 13 cannot
// be a month, which settles 02/01/26 as 2 January; alone in its file, the same text is read as 1
// February.
TEST(QifReader, ReadsTheShapesBanksWrite) {
    RunTable({
        {"every date form, N as check or type, P M L, split left out",
         "!Type:Bank\nD1/2'26\nT-1,234.56\nN101\nPGas Co\nMJanuary\nLUtilities\nC*\n^\n"
         "D01/03/26\nT50.00\nNDEP\nPPayroll\n^\n"
         "D01/04/2026\nU-5.00\nNATM\n^\n"
         "D1/ 5/26\nT-20.00\nPSplit shop\nSFood\n$-15.00\nSHome\n$-5.00\n^\n"
         "D2026-01-06\nT-1.00\nNEFT\n^\n",
         "2026-01-02 -1,234.56 #101 Gas Co|January L:Utilities\n"
         "2026-01-03 50.00 DEP Payroll\n"
         "2026-01-04 -5.00 ATM \n"
         "2026-01-05 -20.00 Split shop\n"
         "2026-01-06 -1.00 EFT \n"},
        {"cash and credit-card sections, an account block before",
         "!Account\nNVisa\nTCCard\n^\n!Type:CCard\r\nD12/31/25\r\nT-9.99\r\nPNetflix\r\n^\r\n",
         "2025-12-31 -9.99 Netflix\n"},
        {"day first when only that fits every date", "!Type:Bank\nD13/01/26\nT1\n^\nD02/01/26\nT2\n^\n",
         "2026-01-13 1.00 \n2026-01-02 2.00 \n"},
        {"month first when both fit", "!Type:Bank\nD02/01/26\nT2\n^\n", "2026-02-01 2.00 \n"},
        {"the order given", "!Type:Bank\nD02/01/26\nT2\n^\n", "2026-01-02 2.00 \n", DateOrder::kDmy},
    });
}

TEST(QifReader, RefusesNamingTheLine) {
    RunTable({
        {"no valid date", "!Type:Bank\nD01/02/26\nT1\n^\nD02/30/26\nT-1\n^\n", "error: Line 5: bad date \"02/30/26\""},
        {"bad amount", "!Type:Bank\nD01/02/26\nT12.3.4\n^\n", "error: Line 3: bad amount \"12.3.4\""},
        {"cut short in a transaction", "!Type:Bank\nD01/02/26\nT1\n^\nD01/03/26\nT-",
         "error: Line 5: the transaction has no end"},
        {"no amount", "!Type:Bank\nD01/02/26\nPX\n^\n", "error: Line 2: the transaction has no amount"},
        {"only an investment section", "!Type:Invst\nD01/02/26\n^\n", "error: no bank, cash or credit-card"},
        {"unknown field", "!Type:Bank\nD01/02/26\nT1\nZzz\n^\n", "error: Line 4:"},
    });
}

// A debit comes out negative with or without a minus of its own: $50.00 gives -50.00 and 2.00-
// gives -2.00. Parentheses negate a credit, so (3.00) gives -3.00. In the day-first row, 31/01/26
// cannot be month first, so the earlier row's 01/02/26 becomes 1 February. The curly quotes of
// windows-1252, bytes 93 and 94 in hexadecimal, are expected as plain quotes, while the accented
// letter keeps its byte.
TEST(CsvReader, ReadsTheShapesBanksWrite) {
    RunTable({
        {"quotes, doubled quotes, a separator and a line break inside, a BOM",
         "\xEF\xBB\xBF"
         "Date,Description,Amount\r\n01/02/2026,\"ACME, Inc.\",-12.50\r\n"
         "01/13/2026,\"He said \"\"hi\"\"\nsecond line\",\"1,234.56\"\r\n",
         "2026-01-02 -12.50 ACME, Inc.\n2026-01-13 1,234.56 He said \"hi\"\nsecond line\n"},
        {"semicolons and decimal commas",
         "Date;Description;Amount;Balance\n02.01.2026;Miete;-1.234,56;100,00\n"
         "13.01.2026;Lohn;2.000,00;2.100,00\n",
         "2026-01-02 -1,234.56 Miete\n2026-01-13 2,000.00 Lohn\n"},
        {"tabs, debit and credit columns, $ ( ) and a trailing minus",
         "Posting Date\tDescription\tDebit\tCredit\tCheck or Slip #\n2026-01-02\tCHECK\t$50.00\t\t101\n"
         "2026-01-03\tREFUND\t\t(3.00)\t\n2026-01-04\tFEE\t2.00-\t\t\n",
         "2026-01-02 -50.00 #101 CHECK\n2026-01-03 -3.00 REFUND\n2026-01-04 -2.00 FEE\n"},
        {"day first decided from the whole column", "Date,Amount,Payee\n01/02/26,1,A\n31/01/26,2,B\n",
         "2026-02-01 1.00 A\n2026-01-31 2.00 B\n"},
        {"month first when ambiguous and given", "Date,Amount,Name\n01/02/26,1,A\n", "2026-01-02 1.00 A\n",
         DateOrder::kMdy},
        {"columns given, no header", "01/02/2026,x,-4.00,Shop\n", "2026-01-02 -4.00 Shop\n", DateOrder::kMdy,
         "date,skip,amount,text"},
        {"columns given, a header of other names skipped", "Buchung,Text,Betrag\n01/02/2026,Shop,-4.00\n",
         "2026-01-02 -4.00 Shop\n", DateOrder::kMdy, "date,text,amount"},
        {"windows-1252 text", "Date,Description,Amount\n01/22/2026,Caf\xe9 \x93Z\x94,-1\n",
         "2026-01-22 -1.00 Caf\xe9 \"Z\"\n"},
    });
}

// The dates in the amount rows have a day of 22, so their order is settled and the amount is what
// stops the read. In the semicolon file a comma may mark decimals or thousands, so 1,234 has two
// readings and is refused instead of guessed.
TEST(CsvReader, RefusesNamingTheLine) {
    RunTable({
        {"a bad date", "Date,Amount,Name\n01/02/26,1,A\n02/30/26,1,B\n", "error: Line 3: bad date \"02/30/26\""},
        {"a bad amount", "Date,Amount,Name\n01/22/26,1x,A\n", "error: Line 2: bad amount \"1x\""},
        {"wrong field count", "Date,Amount,Name\n01/02/26,1,A\n01/03/26,1\n",
         "error: Line 3: 2 fields where the header has 3"},
        {"cut short inside quotes", "Date,Amount,Name\n01/02/26,1,\"ACME",
         "error: Line 2: a quoted field has no closing quote"},
        {"an ambiguous amount", "Date;Amount;Name\n01/22/26;1,234;A\n", "error: Line 2: bad amount \"1,234\""},
    });
    Statement s;
    ReadError error;
    // 01/02/26 is 2 January or 1 February and no other row decides. Unlike QIF, which falls back
    // to month first, CSV refuses and says through the error's need what the caller has to supply.
    EXPECT_FALSE(ReadStatement("Date,Amount,Name\n01/02/26,1,A\n", {}, &s, &error));
    EXPECT_EQ(error.need, ReadError::Need::kDateOrder);
    // The year has four digits but, above all, neither heading is a known one, so the missing
    // column list is what the error asks for.
    EXPECT_FALSE(ReadStatement("When,How much\n01/02/2026,1\n", {}, &s, &error));
    EXPECT_EQ(error.need, ReadError::Need::kColumns);
}

TEST(CsvColumns, ListsAndHeaders) {
    // The text form survives a round trip, and skip is the one name that may be repeated here.
    EXPECT_EQ(ColumnListText(*ParseColumnList("date,debit,credit,number,text,memo,balance,skip,skip")),
              "date,debit,credit,number,text,memo,balance,skip,skip");
    // The four refusals are a column named twice, a list without any amount, an amount beside a
    // debit column, and an unknown name.
    EXPECT_FALSE(ParseColumnList("date,date,amount"));
    EXPECT_FALSE(ParseColumnList("date,text"));
    EXPECT_FALSE(ParseColumnList("date,amount,debit"));
    EXPECT_FALSE(ParseColumnList("date,amount,colour"));
    // "Posting Date" serves as the date in the tab-separated table above; beside "Transaction
    // Date" it is skipped, so that one date column remains.
    EXPECT_EQ(ColumnListText(*ColumnsFromHeader(
                  {"Transaction Date", "Posting Date", "Payee", "Memo", "Withdrawal", "Deposit", "Num", "Balance"})),
              "date,skip,text,memo,debit,credit,number,balance");
}

// Four transactions with the ids A1 to A4, one to a line, which later tests rely on by id, order
// and count. The last two dates sit at the edges of a day in far-off zones, so a conversion to
// another zone could move them to the neighbouring date.
const std::string kOfxLines =
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260102120000.000[-5:EST]<TRNAMT>-1,234.56<FITID>A1"
    "<NAME>AT&T Wireless<MEMO>Caf\xe9 bill</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260103<TRNAMT>-50.00<FITID>A2<CHECKNUM>101<NAME>CHECK 101</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>DIRECTDEP<DTPOSTED>20260131235959[+14:LINT]<TRNAMT>2000<FITID>A3<NAME>PAYROLL</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>ATM<DTPOSTED>20260101000000[-11:SST]<TRNAMT>-20,00<FITID>A4<NAME>ATM &amp; more</STMTTRN>\r\n";
const std::string kOfxExpected =
    "2026-01-02 -1,234.56 DEBIT AT&T Wireless|Caf\xe9 bill\n2026-01-03 -50.00 #101 CHECK CHECK 101\n"
    "2026-01-31 2,000.00 DIRECTDEP PAYROLL\n2026-01-01 -20.00 ATM ATM & more\n";

TEST(OfxReader, ReadsSgmlAndXmlWithTheTrapsAvoided) {
    RunTable({
        {"1.x in windows-1252: bare &, thousands separator, zones, decimal comma", SgmlOfx(kOfxLines), kOfxExpected},
        {"2.x",
         XmlOfx("<STMTTRN><TRNTYPE>FEE</TRNTYPE><DTPOSTED>20260105</DTPOSTED><TRNAMT>-12.50</TRNAMT>"
                "<FITID>X1</FITID><NAME>Fee &amp; charge</NAME></STMTTRN>\n"),
         "2026-01-05 -12.50 FEE Fee & charge\n"},
    });
    // Describe() leaves out the facts of the statement, the ids and the line numbers, so the same
    // file is read again to check them.
    Statement s;
    ReadError error;
    ASSERT_TRUE(ReadStatement(SgmlOfx(kOfxLines), {}, &s, &error)) << error.message;
    EXPECT_EQ(s.facts.bankAccount, "00112233");
    EXPECT_EQ(s.facts.currency, "USD");
    EXPECT_TRUE(s.facts.hasBalance);
    // Cents as a whole number: the fixture's ledger balance of 715.44 becomes 71544.
    EXPECT_EQ(s.facts.balanceCents, 71544);
    EXPECT_EQ(IsoDateText(s.facts.periodStart) + " " + IsoDateText(s.facts.periodEnd), "2026-01-01 2026-01-31");
    EXPECT_EQ(s.lines[0].id, "A1");
    // SgmlOfx() puts 15 lines before the transactions: nine header lines, a blank one and five of
    // markup.
    EXPECT_EQ(s.lines[0].lineNumber, 16);
}

// The bank's calendar date, whatever the user's zone: the zones a day ahead
// of and a day behind the bank's.
TEST(OfxReader, DatesDoNotMoveWithTheTimeZone) {
    // A1 to A4 must keep their dates in each zone. Midnight of 1 January at -11 is 11:00 UTC,
    // which in Kiritimati (+14) is already 2 January; 23:59:59 of 31 January at +14 is 09:59:59
    // UTC, which in Pago Pago (-11) is still 30 January.
    const char* saved = std::getenv("TZ");
    // The value is copied before the first setenv, which may invalidate the pointer getenv
    // returned. After that the pointer serves only to tell whether TZ was set.
    const std::string restore = saved ? saved : "";
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "UTC"}) {
        setenv("TZ", zone, 1);
        tzset();
        // EXPECT lets the loop go on after a mismatch, so the restoring code below still runs and
        // later tests keep their zone.
        EXPECT_EQ(Outcome({"zone", SgmlOfx(kOfxLines), ""}), kOfxExpected) << zone;
    }
    // An unset TZ is not the same as an empty one: unset means the system's own zone, so it has to
    // be removed again and not set to "".
    if (saved)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library take up the restored zone.
    tzset();
}

TEST(OfxReader, RefusesNamingTheLine) {
    const std::string good = SgmlOfx(kOfxLines);
    RunTable({
        {"cut short", good.substr(0, good.size() / 2), "error: cut short"},
        {"cut short before </OFX>", good.substr(0, good.find("</OFX>")), "error: before </OFX>"},
        {"another currency", SgmlOfx(kOfxLines, "1252", "EUR"), "error: The statement is in EUR"},
        {"an ambiguous amount",
         SgmlOfx("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260102<TRNAMT>-1,234<FITID>B</STMTTRN>\r\n"),
         "error: Line 16: bad amount \"-1,234\" (ambiguous"},
        {"a bad date", SgmlOfx("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260230<TRNAMT>-1<FITID>B</STMTTRN>\r\n"),
         "error: Line 16: bad date \"20260230\""},
        {"two accounts", SgmlOfx("</BANKTRANLIST></STMTRS><STMTRS><BANKTRANLIST>\r\n"),
         "error: Line 16: the file holds the statements of several accounts"},
    });
}

// The binary text is given its length of 10 because it holds NULs, at which a plain conversion
// from a literal would stop. Its literal is split after \x7F, or the E that follows would be read
// as another hexadecimal digit. The large file is one byte over the limit.
TEST(StatementReader, RefusesFilesThatAreNoStatement) {
    RunTable({
        {"empty", "", "error: The file is empty"},
        {"blank", " \r\n\n", "error: The file is empty"},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "error: no text"},
        {"too large", std::string(kMaxStatementBytes + 1, 'a'), "error: larger than 50 MB"},
        {"plain prose", "Dear customer, thank you.\n", "error: no statement Pennant reads"},
        {"a header only", "Date,Amount,Name\n", "error: no transactions"},
    });
}

// A file cut short at any byte: QIF is refused or gives the whole lines
// before the cut, OFX is refused.
TEST(StatementReader, AFileCutShortAnywhereIsRefusedOrGivesItsWholeLines) {
    const std::string qif = "!Type:Bank\nD1/2'26\nT-1,234.56\nN101\nPGas Co\n^\nD01/03/26\nT50.00\nPPay\n^\n";
    Statement whole;
    ReadError error;
    ASSERT_TRUE(ReadQif(qif, DateOrder::kUnknown, &whole, &error));
    for (std::size_t cut = 0; cut < qif.size(); ++cut) {
        Statement part;
        // A refusal is a valid outcome at any cut; only what an accepted part contains is
        // compared.
        if (!ReadQif(qif.substr(0, cut), DateOrder::kUnknown, &part, &error)) continue;
        // ASSERT, because the loop below indexes the whole file's lines by the part's count.
        ASSERT_LE(part.lines.size(), whole.lines.size()) << cut;
        for (std::size_t i = 0; i < part.lines.size(); ++i)
            EXPECT_EQ(Describe(part.lines[i]), Describe(whole.lines[i])) << "cut at " << cut;
    }
    const std::string ofx = SgmlOfx(kOfxLines);
    PreparedOfx prepared;
    ASSERT_TRUE(PrepareOfx(ofx, "USD", &prepared, &error));
    const std::size_t end = ofx.find("</OFX>");
    // The longest text tried ends in "</OF", so the closing tag is incomplete in all of them.
    for (std::size_t cut = 0; cut < end + 5; ++cut)
        EXPECT_FALSE(PrepareOfx(ofx.substr(0, cut), "USD", &prepared, &error)) << "cut at " << cut;
}

// An OFX library that does not finish in its time (here: none) is stopped,
// and the file is refused with the fixed message.
TEST(OfxReader, AHangOfTheLibraryGivesTheFixedMessage) {
    ReadOptions options;
    options.ofxLimits.seconds = 0;
    Statement s;
    ReadError error;
    EXPECT_FALSE(ReadStatement(SgmlOfx(kOfxLines), options, &s, &error));
    EXPECT_EQ(error.message, kUnreadableStatement);
}

// A program of its own in the temporary folder, for the reader to run in
// place of pennant-ofx.
std::string Script(const std::string& name, const std::string& body) {
    // The process id keeps test programs running side by side from overwriting each other's
    // scripts. The cleanup in the test below finds its files by "pennant-ofx-test-", so the two
    // have to change together.
    std::string path =
        (std::filesystem::temp_directory_path() / ("pennant-ofx-test-" + std::to_string(getpid()) + "-" + name))
            .string();
    // The stream is a temporary, closed at the end of this statement. That matters because Linux
    // refuses to run a file that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0700);
    return path;
}

// Whatever goes wrong with the library's program, the file is refused with
// the fixed message: it crashes, exits with an error, is not there, runs out
// of its memory, or reports other transactions than the file holds.
TEST(OfxReader, EveryFailureOfTheLibrarysProgramGivesTheFixedMessage) {
    struct Case {
        const char* name;
        std::string program;
        long long memoryBytes = 1024LL * 1024 * 1024;
    };
    // The scripts print records that end in octal 036 with fields parted by octal 037. An octal
    // escape takes at most three digits, so \0370 is the separator and then a 0. The first list
    // has three of the file's four ids and a proper E record, the second lacks the E record, and
    // the third has all four ids with A2 before A1.
    std::vector<Case> cases = {
        {"a crash", Script("crash", "kill -SEGV $$")},
        {"an error", Script("error", "exit 1")},
        {"not there", "/nonexistent/pennant-ofx"},
        {"one transaction fewer",
         Script("fewer",
                "printf 'T\\037A1\\037\\037\\037\\037-1\\036T\\037A2\\037\\037\\037\\037-1\\036"
                "T\\037A3\\037\\037\\037\\037-1\\036E\\0370\\036'")},
        {"no end record", Script("unfinished", "printf 'T\\037A1\\037\\037\\037\\037-1\\036'")},
        {"the lines in another order",
         Script("reordered",
                "for id in A2 A1 A3 A4; do printf \"T\\037$id\\037\\037\\037\\037-1\\036\"; done; "
                "printf 'E\\0370\\036'")},
    };
#ifndef PENNANT_ADDRESS_SANITIZER_TEST
    // 8 MiB in place of the 1 GiB the other cases are given.
    cases.push_back({"too little memory", "", 8LL * 1024 * 1024});
#endif
    for (const Case& c : cases) {
        ReadOptions options;
        options.ofxLimits.program = c.program;
        options.ofxLimits.memoryBytes = c.memoryBytes;
        Statement s;
        ReadError error;
        EXPECT_FALSE(ReadStatement(SgmlOfx(kOfxLines), options, &s, &error)) << c.name;
        EXPECT_EQ(error.message, kUnreadableStatement) << c.name;
        EXPECT_TRUE(s.lines.empty()) << c.name;
    }
    // Only files made by Script() are removed; the path that does not exist lacks the marker.
    for (const Case& c : cases)
        if (c.program.find("pennant-ofx-test-") != std::string::npos) std::filesystem::remove(c.program);
}

// The library reads a long statement in pieces, several at once: the lines
// joined in order are those of the whole file. A piece is cut only where
// blanks alone stand between two transactions.
TEST(OfxReader, ReadInPiecesTheLinesAreThoseOfTheWholeFile) {
    // The comment goes between A2 and A3, which makes that gap one where no cut is allowed.
    const std::string withComment =
        SgmlOfx(kOfxLines.substr(0, kOfxLines.find("<STMTTRN><TRNTYPE>DIRECTDEP")) + "<!-- between -->" +
                kOfxLines.substr(kOfxLines.find("<STMTTRN><TRNTYPE>DIRECTDEP")));
    PreparedOfx prepared;
    ReadError error;
    ASSERT_TRUE(PrepareOfx(withComment, "USD", &prepared, &error)) << error.message;
    EXPECT_EQ(LibraryPieceStarts(prepared, 1), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(LibraryPieceStarts(prepared, 2), (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(LibraryPieceStarts(prepared, 250), (std::vector<std::size_t>{0}));
    for (const std::string& file : {SgmlOfx(kOfxLines), withComment}) {
        for (std::size_t lines : {1, 2, 3}) {
            ReadOptions options;
            options.ofxLimits.linesPerPiece = lines;
            options.ofxLimits.programsAtOnce = 2;
            Statement s;
            ASSERT_TRUE(ReadStatement(file, options, &s, &error)) << lines << ": " << error.message;
            EXPECT_EQ(Describe(s), kOfxExpected) << lines;
            // Describe() does not show ids, so the last one is checked by itself.
            EXPECT_EQ(s.lines[3].id, "A4");
        }
    }
}

// A window program has mapped much before it reads a statement (libraries,
// thread stacks, a heap each thread): the library's program starts afresh,
// so a parent past the library's memory limit still reads the file.
TEST(OfxReader, AParentWithMuchMappedStillReads) {
    // 3 GiB of address space. PROT_NONE and MAP_NORESERVE make it count as mapped without using
    // that much memory.
    const std::size_t reserved = 3ULL << 30;
    void* block = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    Statement s;
    ReadError error;
    // EXPECT from here on, so that a failure still reaches the munmap.
    EXPECT_TRUE(ReadStatement(SgmlOfx(kOfxLines), {}, &s, &error)) << error.message;
    EXPECT_EQ(Describe(s), kOfxExpected);
    munmap(block, reserved);
}

}  // namespace
