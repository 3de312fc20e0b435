// The exports against golden files, hledger's reading of the journal, and
// writing a file whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "ledger/atomic_file.h"
#include "ledger/export_text.h"
#include "support/scratch_folder.h"
#include "tests/ledger/fixture.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no failure of its own, so a missing
// golden file shows up as a text mismatch.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Set PENNANT_UPDATE_GOLDEN=1 to write the golden files afresh (then read them!).
void ExpectGolden(const std::string& text, const char* name) {
    const fs::path golden = fs::path(LEDGER_GOLDEN_DIR) / name;
    // Any value counts, even 0, since getenv just has to find the variable. The temporary stream
    // closes at the end of its statement, so the comparison then reads back what was just written.
    if (std::getenv("PENNANT_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << text;
    }
    EXPECT_EQ(text, ReadFile(golden)) << name;
}

TEST(Export, EachFormatAgainstItsGoldenFile) {
    const Register reg = MakeRegister(933.00, EveryKindOfItem());
    const CategoryNames names = FixtureCategories();
    ASSERT_EQ(ExportRefusal(reg), std::nullopt);
    ExpectGolden(CsvText(reg, names), "every_kind.csv");
    ExpectGolden(QifText(reg, names), "every_kind.qif");
    // The account name is chosen for its colon and double space: in a journal a colon splits an
    // account into levels and two spaces end its name.
    ExpectGolden(JournalText(reg, names, "House: Main  Account"), "every_kind.journal");
}

TEST(Export, RefusesAnItemWhoseDateOrAmountCannotBeRead) {
    EXPECT_EQ(ExportRefusal(MakeRegister(1.00, {{7, "13/01/26", "X", 1.00}})),
              "item 0007: its date \"13/01/26\" is not a date mm/dd/yy");
    EXPECT_EQ(ExportRefusal(MakeRegister(1.00, {{8, "01/01/26", "X", std::nan("")}})),
              "item 0008: its amount is not a number");
    // There are no items here, so the refusal can come from the balance alone.
    EXPECT_EQ(ExportRefusal(MakeRegister(std::numeric_limits<double>::infinity(), {})),
              "the control record's balance is not a number");
}

// A Latin-1 byte from 0xA0 up becomes two bytes, as 0xE9 becomes C3 A9. Tab, CR, LF and the
// control byte 0x85 become one space each, hence three spaces after the b.
TEST(Export, Utf8TextOfLatin1Bytes) {
    EXPECT_EQ(Utf8Text("Caf\xe9"), "Caf\xc3\xa9");
    EXPECT_EQ(Utf8Text("\xff\xa0"), "\xc3\xbf\xc2\xa0");
    EXPECT_EQ(Utf8Text("a\tb\r\n\x85"), "a b   ");
}

// hledger's balance of the checking account, or "" when it cannot be run.
std::string HledgerBalance(const fs::path& journal, std::string* output) {
    // Standard error joins the output, so a message from a failing hledger reaches the test's
    // failure text.
    const std::string command = "hledger -f '" + journal.string() + "' balance Assets --flat --no-total 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
    if (pclose(pipe) != 0) return "";
    std::istringstream lines(*output);
    // The amount is the first word because hledger prints it before the account name. Output is
    // appended above, so the caller has to pass an empty string.
    std::string amount;
    lines >> amount;
    return amount;
}

bool HaveHledger() { return std::system("command -v hledger >/dev/null 2>&1") == 0; }

TEST(Export, HledgerReadsTheJournalToPennantsBalance) {
    if (!HaveHledger()) GTEST_SKIP() << "hledger is not installed (tools/setup.sh installs it)";
    const testsupport::ScratchFolder scratch("pennant-ledger-hledger");
    const fs::path folder = scratch.path();

    // The small register, and 9,999 items of odd cents with voided and cleared
    // ones among them, a debit carried from before.
    std::vector<ItemShape> many;
    double stored = -123.45;
    for (int n = 1; n <= 9999; ++n) {
        const bool credit = n % 3 == 0, voided = n % 17 == 0;
        // Amounts end in .01 to .97. From -123.45, item 1 is a debit of 1.02, item 2 a debit of
        // 2.03 and item 3 a credit of 3.04, which brings stored to -123.46. Item 51 is void and
        // leaves it alone.
        const double amount = (n % 1000) + (n % 97) / 100.0 + 0.01;
        char date[9];
        std::snprintf(date, sizeof date, "%02d/%02d/26", n % 12 + 1, n % 28 + 1);
        many.push_back(
            {n, date, n % 2 ? "Gas Co" : ".Misc", amount, credit, n % 5 == 0, voided, static_cast<char>('A' + n % 26)});
        if (!voided) stored += credit ? amount : -amount;
    }
    struct Case {
        const char* name;
        Register reg;
        const char* expected;
    };
    // The small case states its balance outright; nullptr means the expected text is formatted
    // from the register's own balance.
    const Case kCases[] = {
        {"small", MakeRegister(933.00, EveryKindOfItem()), "933.00"},
        {"many", MakeRegister(stored, many), nullptr},
    };
    for (const Case& c : kCases) {
        const fs::path journal = folder / (std::string(c.name) + ".journal");
        std::string error;
        ASSERT_TRUE(WriteFileWhole(journal, JournalText(c.reg, FixtureCategories(), "Checking Account"), &error))
            << error;
        std::string output;
        const std::string balance = HledgerBalance(journal, &output);
        EXPECT_EQ(balance, c.expected ? std::string(c.expected) : FormatCents(c.reg.balance)) << c.name << ":\n"
                                                                                              << output;
    }
}

TEST(WriteFileWhole, ReplacesTheFileWholeWithMode0600) {
    const testsupport::ScratchFolder scratch("pennant-ledger-whole");
    const fs::path folder = scratch.path();
    const fs::path path = folder / "out.csv";
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0644);
    std::string error;
    ASSERT_TRUE(WriteFileWhole(path, "new text", &error)) << error;
    EXPECT_EQ(ReadFile(path), "new text");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The old file was set to 0644, so this shows that its mode is not carried over. The mask
    // drops the file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // One entry in the folder means that no temporary file was left beside the result.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(WriteFileWhole, AFailureLeavesNoFileBehind) {
    const testsupport::ScratchFolder scratch("pennant-ledger-failing");
    const fs::path folder = scratch.path();
    std::string error;
    // No folder to write in.
    EXPECT_FALSE(WriteFileWhole(folder / "missing" / "out.qif", "x", &error));
    EXPECT_NE(error.find("missing/out.qif"), std::string::npos) << error;
    // The rename fails: a folder with something in it stands at the name.
    const fs::path taken = folder / "taken";
    fs::create_directories(taken / "inside");
    EXPECT_FALSE(WriteFileWhole(taken, "x", &error));
    EXPECT_NE(error.find("cannot put it in place"), std::string::npos) << error;
    // The failed write must leave the folder at that name and its content in place; the count
    // after it shows that nothing else stayed behind.
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_FALSE(WriteFileWhole("", "x", &error));
}

}  // namespace
