// Importing into real data sets: what apply writes, that a second import of
// the same file adds nothing, an overlapping statement only its new lines,
// rules on the next import, a correction, and a refusal that changes nothing.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_set_check.h"
#include "isam/file_seam.h"
#include "support/fault_seam.h"
#include "support/records.h"
#include "support/scratch_folder.h"

#include "statements/apply_import.h"
#include "statements/import_session.h"
#include "statements/line_ids.h"
#include "statements/statement_reader.h"

namespace {

// Builds a small register in a scratch working directory and drives the import chain against it.
// Import reads a text, loads the account's history and the register, matches them into proposed
// actions, lets the test edit these and then applies them. The session test goes through
// BeginImport and FinishImport instead, and the fault test spells the steps out itself under a
// failing file seam. Data sets are opened by bare name, so Read and PaidToDate reopen them in the
// working directory and see what was stored, not what a call reported.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.path();
        account_ = ImportAccountOf(DefaultAccountRecord());
        ASSERT_EQ(CreateISAM("Checks", &kCheckDescriptor), ISAM_OK);
        ASSERT_EQ(CreateISAM("Payees", &kPayeeDescriptor), ISAM_OK);
        ASSERT_EQ(CreateISAM("Catgy", &kCategoryDescriptor), ISAM_OK);
        IsamFile f{};
        ASSERT_EQ(OpenISAM(&f, "Catgy"), ISAM_OK);
        for (char c = 'A'; c <= 'Z'; ++c) {
            CategoryRecord r = DefaultCategoryRecord(c);
            // G gets its name here because later tests file items under it. Q has a stored record
            // too, yet the session test expects it to be refused as a category.
            if (c == 'G') CopyText(r.categoryName, "Gas");
            ASSERT_EQ(StoreISAM(&f, &r), ISAM_OK);
        }
        CloseISAM(&f);
        ASSERT_EQ(OpenISAM(&f, "Payees"), ISAM_OK);
        PayeeRecord payee{};
        CopyText(payee.payeeName, "Gas Co");
        payee.paidToDate = 100.0;
        ASSERT_EQ(StoreISAM(&f, &payee), ISAM_OK);
        CloseISAM(&f);
        ASSERT_EQ(OpenISAM(&f, "Checks"), ISAM_OK);
        // The balance of 1000.00 is stored as given; the three items below are not worked into it,
        // which comes back as the 230.00 discrepancy in the first test. Counter 2 makes 6002 the
        // next non-check number, as 6001 is taken below.
        ControlRecord control = testsupport::MakeControl(1000.0, 2, 103, "01/01/26");
        ASSERT_EQ(StoreISAM(&f, &control), ISAM_OK);
        AddItem(&f, 101, "Gas Co", "01/02/26", 50.0, false);  // check, open
        AddItem(&f, 102, "Gas Co", "01/03/26", 20.0, false);  // check, open, bank says 25.00
        AddItem(&f, 6001, ".Deposit-ATM", "01/05/26", 300.0, true);
        CloseISAM(&f);
    }
    // Returns void because a gtest ASSERT can only stand in a void function. A failed one leaves
    // this helper alone and SetUp goes on.
    static void AddItem(IsamFile* f, int number, const char* payee, const char* date, double amount, bool credit) {
        const CheckRecord item = testsupport::MakeCheck({.number = number,
                                                         .payee = payee,
                                                         .amount = amount,
                                                         .date = date,
                                                         .credit = credit,
                                                         .category = credit ? 'D' : 'W'});
        ASSERT_EQ(StoreISAM(f, &item), ISAM_OK);
    }
    // Number 0 reads the control record, which lives in the same data set as the checks; the tests
    // take balance and counters from Read(0). EXPECT is used since the method returns a value, so
    // after a failed read the caller still gets a record.
    CheckRecord Read(int number) {
        IsamFile f{};
        CheckRecord r{};
        char key[5];
        EXPECT_TRUE(FormatNumberKey(number, key));
        EXPECT_EQ(OpenISAM(&f, "Checks"), ISAM_OK);
        EXPECT_EQ(ReadISAM(&f, 1, key, &r), ISAM_OK) << number;
        CloseISAM(&f);
        return r;
    }
    double PaidToDate(const char* name) {
        IsamFile f{};
        PayeeRecord r{};
        CopyText(r.payeeName, name);
        EXPECT_EQ(OpenISAM(&f, "Payees"), ISAM_OK);
        // The record serves twice: its name field is the search key and the whole record is then
        // the target of the read.
        EXPECT_EQ(ReadISAM(&f, 1, r.payeeName, &r), ISAM_OK);
        CloseISAM(&f);
        return r.paidToDate;
    }
    // Reads, matches and (when APPLY) applies FILE; the actions' texts.
    std::vector<std::string> Import(const std::string& file, bool apply = true,
                                    const std::function<void(std::vector<ProposedAction>&)>& edit = {},
                                    ApplyResult* out = nullptr) {
        Statement s;
        ReadError e;
        EXPECT_TRUE(ReadStatement(file, {}, &s, &e)) << e.message;
        ImportHistory history;
        EXPECT_EQ(LoadImportHistory(account_, &history), ISAM_OK);
        std::vector<RegisterItem> items;
        EXPECT_EQ(LoadRegister("Checks", &items), ISAM_OK);
        std::vector<ProposedAction> actions =
            MatchStatement({&s.lines, &items, &history.importedIds, &history.rules, s.format == StatementFormat::kOfx});
        // The edit stands in for the user's choices. It must run before the texts are built, so
        // that they show the edited actions, and before the request, which points at the same
        // vector.
        if (edit) edit(actions);
        std::vector<std::string> texts;
        texts.reserve(actions.size());
        for (const ProposedAction& a : actions) texts.push_back(ActionText(a));
        if (apply) {
            ApplyRequest request{account_, &s, &actions, HashText(file), "01/31/26", {}};
            ApplyResult result;
            const bool applied = ApplyImport(request, &result);
            // The result's message is the last text whenever apply was asked for, so a test can
            // find it with back().
            texts.push_back(result.message);
            if (out) *out = result;
            EXPECT_EQ(applied, result.applied);
        }
        return texts;
    }
    // The working directory while the test runs.
    testsupport::ScratchWorkingFolder scratch_{"pennant-import"};
    // Needed by the fault test, which keeps its master copies below this folder and clears the
    // files in it between rounds.
    std::filesystem::path folder_;
    // The import history and the rules are kept under this account. The session test passes
    // DefaultAccountRecord() itself and so works on the same account.
    ImportAccount account_;
};

using Texts = std::vector<std::string>;

// Seven lines on a bank balance that starts at 1000.00. Check 101 and the deposit are in the
// register, check 104 is not, and the two SHELL OIL lines are identical on purpose, to show that
// both are kept.
const std::string kJanuary =
    "Date,Check Number,Description,Amount,Balance\n"
    "01/04/2026,101,CHECK 101,-50.00,950.00\n"
    "01/06/2026,,ATM DEPOSIT,300.00,1250.00\n"
    "01/07/2026,,SHELL OIL 1234,-40.00,1210.00\n"
    "01/07/2026,,SHELL OIL 1234,-40.00,1170.00\n"
    "01/08/2026,104,CHECK 104,-12.00,1158.00\n"
    "01/09/2026,,MONTHLY FEE,-2.00,1156.00\n"
    "01/31/2026,,INTEREST,0.50,1156.50\n";

TEST_F(ImportTest, ApplyWritesItemsTotalsIdsAndTheStatementAndASecondImportAddsNothing) {
    ApplyResult result;
    EXPECT_EQ(
        Import(kJanuary, true, {}, &result),
        (Texts{"clear 0101", "clear 6001", "add .Withdrawal-EFTS W", "add .Withdrawal-EFTS W", "add check 0104 .Misc W",
               "add .Withdrawal-EFTS W", "add .Deposit-Automatic D", "Statement imported: 2 cleared, 5 added"}));
    // Clearing sets the flag on the stored item; check 102, which the statement does not name,
    // stays open.
    EXPECT_EQ(int{Read(101).cleared}, 1);
    EXPECT_EQ(int{Read(6001).cleared}, 1);
    EXPECT_EQ(int{Read(102).cleared}, 0);
    const CheckRecord added = Read(6002);
    EXPECT_EQ(std::string(FieldText(added.payee)) + "|" + std::string(FieldText(added.date)) + "|" +
                  std::string(FieldText(added.memo)) + "|" + added.category,
              ".Withdrawal-EFTS|01/07/26|SHELL OIL 1234|W");
    EXPECT_EQ(int{added.cleared}, 1);
    EXPECT_DOUBLE_EQ(added.amount, 40.0);
    EXPECT_EQ(std::string(FieldText(Read(6003).payee)), ".Withdrawal-EFTS");
    EXPECT_EQ(int{Read(104).cleared}, 1);
    EXPECT_EQ(int{Read(6005).isCredit}, 1);
    // 1000 - 40 - 40 - 12 - 2 + 0.50; the counter past the items added.
    const ControlRecord control = Read(0);
    EXPECT_DOUBLE_EQ(ControlBalance(control), 906.5);
    EXPECT_EQ(ControlNonCheckCounter(control), 6);
    // Adding check 104 does not move the next check number. The other four additions, 6002 to
    // 6005, take the non-check counter from 2 to 6.
    EXPECT_EQ(ControlNextCheckNumber(control), 103);
    EXPECT_DOUBLE_EQ(result.balance, 906.5);
    // Clearing check 101 adds nothing to its payee's total; only items added or corrected by an
    // import do that.
    EXPECT_DOUBLE_EQ(PaidToDate("Gas Co"), 100.0);

    StatementBalancing balancing;
    ASSERT_EQ(BalanceAgainstStatement("Checks", 1156.50, &balancing), ISAM_OK);
    EXPECT_NEAR(balancing.balancingAmount, 1136.50, 1e-9);  // check 102 (20.00) is still open
    // 1136.50 less the register's 906.50. The 230.00 is the three items SetUp stored without
    // counting them in its balance: 300.00 - 50.00 - 20.00.
    EXPECT_NEAR(balancing.discrepancy, 230.0, 1e-9);

    ImportHistory history;
    ASSERT_EQ(LoadImportHistory(account_, &history), ISAM_OK);
    // One id for each of the seven lines, the identical pair included.
    EXPECT_EQ(history.importedIds.size(), 7u);
    EXPECT_TRUE(history.statementHashes.count(HashText(kJanuary)));

    Texts again(7, "already imported");
    again.push_back("Statement imported: 0 cleared, 0 added");
    EXPECT_EQ(Import(kJanuary), again);
    EXPECT_DOUBLE_EQ(ControlBalance(Read(0)), 906.5);
}

TEST_F(ImportTest, AnOverlappingStatementAddsOnlyItsNewLines) {
    Import(kJanuary);
    // Another date format and fewer columns, yet the first two SHELL OIL lines get the ids they
    // had in January. The third is one more than was imported and counts as new.
    const std::string later =
        "Date,Description,Amount\n"
        "2026-01-07,SHELL OIL 1234,-40.00\n"
        "2026-01-07,SHELL OIL 1234,-40.00\n"
        "2026-01-07,SHELL OIL 1234,-40.00\n"
        "2026-02-02,RENT,-500.00\n";
    EXPECT_EQ(Import(later), (Texts{"already imported", "already imported", "add .Withdrawal-EFTS W",
                                    "add .Withdrawal-EFTS W", "Statement imported: 0 cleared, 2 added"}));
}

TEST_F(ImportTest, RulesFillTheNextImportAndAPayeeOnFileTakesTheCheck) {
    // An empty field in a rule leaves the matcher's own choice in place. The text is normalised
    // first because rules are looked up by normalised text.
    ASSERT_EQ(SaveImportRule(account_, NormalisedText("SHELL OIL 1234"), {"", "Fuel", 'G'}), ISAM_OK);
    ASSERT_EQ(SaveImportRule(account_, NormalisedText("CHECK 104"), {"Gas Co", "", 0}), ISAM_OK);
    Import(kJanuary);
    EXPECT_EQ(std::string(FieldText(Read(6002).memo)) + "|" + Read(6002).category, "Fuel|G");
    EXPECT_EQ(std::string(FieldText(Read(104).payee)), "Gas Co");
    // 100.00 plus the 12.00 of check 104. Check 101 is only cleared, so its 50.00 is not added
    // again.
    EXPECT_DOUBLE_EQ(PaidToDate("Gas Co"), 112.0);
}

TEST_F(ImportTest, CorrectTakesTheBanksAmountAndTheTotalsFollow) {
    const std::string file = "Date,Check Number,Description,Amount\n2026-01-10,102,CHECK 102,-25.00\n";
    // Without apply nothing is written, so the second import starts from the same register and
    // history.
    EXPECT_EQ(Import(file, false), (Texts{"check 0102 is 20.00 in the register: no action"}));
    EXPECT_EQ(Import(file, true, [](std::vector<ProposedAction>& a) { a[0].kind = ActionKind::kCorrect; }),
              (Texts{"correct 0102 from 20.00 and clear", "Statement imported: 0 cleared, 0 added, 1 corrected"}));
    EXPECT_DOUBLE_EQ(Read(102).amount, 25.0);
    EXPECT_EQ(int{Read(102).cleared}, 1);
    // The withdrawal grows from 20.00 to 25.00, so the balance falls by the difference of 5.00 and
    // the payee's total rises by it.
    EXPECT_DOUBLE_EQ(ControlBalance(Read(0)), 995.0);
    EXPECT_DOUBLE_EQ(PaidToDate("Gas Co"), 105.0);
}

TEST_F(ImportTest, ARefusedApplyChangesNothing) {
    const std::string file = "Date,Description,Amount\n2026-01-05,ATM DEPOSIT,300.00\n2026-01-06,X,-1.00\n";
    const auto before = std::filesystem::file_size("Checks.IDT");
    const Texts got = Import(file, true, [](std::vector<ProposedAction>& a) { a[1].payee = "Nobody"; });
    EXPECT_EQ(got.back(), "Nothing was imported: Line 3: payee \"Nobody\" is not on file");
    EXPECT_EQ(int{Read(6001).cleared}, 0);
    EXPECT_DOUBLE_EQ(ControlBalance(Read(0)), 1000.0);
    EXPECT_EQ(std::filesystem::file_size("Checks.IDT"), before);
    ImportHistory history;
    ASSERT_EQ(LoadImportHistory(account_, &history), ISAM_OK);
    EXPECT_TRUE(history.importedIds.empty());
    EXPECT_TRUE(history.statementHashes.empty());
}

// The steps a window goes through: Set remembers a rule that fills every line
// of that text, Skip toggles, Correct is offered only for a differing amount,
// and the session's import is what the lines show.
TEST_F(ImportTest, ASessionSetsSkipsCorrectsAndImports) {
    {
        // The inner block closes the stream, so the file is written out before BeginImport reads
        // it.
        std::ofstream out("feb.csv");
        out << "Date,Check Number,Description,Amount,Balance\n"
               "2026-02-01,102,CHECK 102,-25.00,975.00\n"
               "2026-02-02,,SHELL OIL 77,-30.00,945.00\n"
               "2026-02-03,,SHELL OIL 78,-31.00,914.00\n"
               "2026-02-04,,BANK FEE,-1.00,913.00\n";
    }
    ImportSession session;
    ReadError error;
    ASSERT_TRUE(BeginImport(DefaultAccountRecord(), "feb.csv", {}, &session, &error)) << error.message;
    EXPECT_EQ(SetLineRule(&session, 1, "Nobody", "", 'G'), "Payee not on file");
    EXPECT_EQ(SetLineRule(&session, 1, ".Withdrawal-POS", "", 'Q'), "Category not in table");
    EXPECT_EQ(SetLineRule(&session, 1, "Gas Co", "Fuel", 'G'), "");
    EXPECT_EQ(ActionText(session.actions[2]), "add Gas Co G");  // the same normalised text
    EXPECT_FALSE(CorrectLine(&session, 3));
    EXPECT_TRUE(CorrectLine(&session, 0));
    ToggleSkip(&session, 3);
    EXPECT_EQ(ActionText(session.actions[3]), "skipped");
    ToggleSkip(&session, 3);
    // Three toggles in all leave the bank fee skipped, which is why the totals below do not
    // contain its 1.00.
    ToggleSkip(&session, 3);
    EXPECT_EQ(ListLine(session, 0),
              "02/01/26 0102       -25.00  CHECK 102                        correct 0102 from 20.00 and clear");
    ApplyResult result;
    ASSERT_TRUE(FinishImport(&session, "02/28/26", &result)) << result.message;
    EXPECT_EQ(result.message, "Statement imported: 0 cleared, 2 added, 1 corrected");
    // Check 102 counts with the 5.00 it was corrected by, not with its 25.00, as its first 20.00
    // is not taken off again.
    EXPECT_DOUBLE_EQ(result.balance, 1000.0 - 5.0 - 30.0 - 31.0);
    EXPECT_DOUBLE_EQ(PaidToDate("Gas Co"), 100.0 + 5.0 + 30.0 + 31.0);
    // 913.00 + the open deposit 6001 (300.00) - the open check 101 (50.00), against 934.00.
    EXPECT_EQ(BalancingLine(session), "Balancing amount: 1163.00 Discrepancy: 229.00");
    double last = 0;
    // The balance remembered is the one on the file's last line, even though that line was
    // skipped.
    ASSERT_TRUE(LastStatementBalance(DefaultAccountRecord(), &last));
    EXPECT_DOUBLE_EQ(last, 913.0);

    // The next import of the file: every line imported before, and the rule kept.
    ImportSession again;
    ASSERT_TRUE(BeginImport(DefaultAccountRecord(), "feb.csv", {}, &again, &error));
    EXPECT_TRUE(again.importedBefore);
    // The skipped bank fee is among these lines, so finishing an import records the ids of skipped
    // lines too and does not offer them again.
    for (const ProposedAction& a : again.actions) EXPECT_EQ(a.kind, ActionKind::kAlreadyImported);
    EXPECT_EQ(again.history.rules.count("SHELL OIL"), 1u);
}

// The disk failing at each write or sync of an import in turn (counted
// together): every time the import is there whole or not at all, and the
// data sets pass the checker.

TEST_F(ImportTest, AFailureAtAnyWriteLeavesAllOfTheImportOrNone) {
    // The copies sit in a subfolder because the clearing below goes through one level only and
    // removes regular files, which leaves this folder alone.
    const std::filesystem::path pristine = folder_ / "pristine";
    std::filesystem::create_directories(pristine);
    for (const char* f : {"Checks.IDT", "Payees.IDT", "Catgy.IDT"}) std::filesystem::copy_file(f, pristine / f);
    int whole = 0, none = 0;
    // Has no upper bound here: the round in which the fault is never reached ends the loop, after
    // its checks have run.
    for (int at = 1;; ++at) {
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.is_regular_file()) std::filesystem::remove(entry.path());
        for (const char* f : {"Checks.IDT", "Payees.IDT", "Catgy.IDT"}) std::filesystem::copy_file(pristine / f, f);
        testsupport::FaultySeam seam;
        seam.syncsAreWrites = true;
        seam.failWriteAt = at;
        // Odd rounds fail with an I/O error, even rounds with a full disk.
        seam.writeError = at % 2 ? EIO : ENOSPC;
        isam::SetFileSeam(&seam);
        Statement st;
        ReadError e;
        ASSERT_TRUE(ReadStatement(kJanuary, {}, &st, &e));
        ImportHistory history;
        std::vector<RegisterItem> items;
        LoadImportHistory(account_, &history);
        LoadRegister("Checks", &items);
        const std::vector<ProposedAction> actions =
            MatchStatement({&st.lines, &items, &history.importedIds, &history.rules, false});
        ApplyRequest request{account_, &st, &actions, HashText(kJanuary), "01/31/26", {}};
        ApplyResult result;
        // The return value is left aside, as success and failure are both allowed; the stored data
        // decides which one it was.
        ApplyImport(request, &result);
        // The seam comes off before the checks, so that they read without faults, and before the
        // local object it points to goes out of scope.
        isam::SetFileSeam(nullptr);
        const bool reached = seam.writes >= at;

        const double balance = ControlBalance(Read(0));
        ImportHistory after;
        ASSERT_EQ(LoadImportHistory(account_, &after), ISAM_OK);
        // An exact comparison works because every amount in the sum is a multiple of 0.50, which a
        // double holds exactly. The applied flag is tested only in the other branch.
        if (balance == 906.5) {
            ++whole;
            EXPECT_EQ(after.importedIds.size(), 7u) << at;
            EXPECT_EQ(int{Read(101).cleared}, 1) << at;
            EXPECT_EQ(int{Read(104).cleared}, 1) << at;
        } else {
            ++none;
            EXPECT_DOUBLE_EQ(balance, 1000.0) << at;
            EXPECT_TRUE(after.importedIds.empty()) << at;
            EXPECT_TRUE(after.statementHashes.empty()) << at;
            EXPECT_EQ(int{Read(101).cleared}, 0) << at;
            EXPECT_FALSE(result.applied) << at;
        }
        for (const char* set : {"Checks", "Payees"}) {
            const auto problems = CheckDataSet(set).problems;
            EXPECT_TRUE(problems.empty()) << set << " " << at << ": " << (problems.empty() ? "" : problems[0]);
        }
        if (!reached) break;
        ASSERT_LT(at, 400) << "the import never got past its faults";
    }
    // Guards against a test that proves nothing: at least six faults must have ended with no
    // import, and at least one round with a whole one.
    EXPECT_GT(none, 5);
    EXPECT_GE(whole, 1);
}

}  // namespace
