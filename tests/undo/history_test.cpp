/*
 * Checks that writes made through the ISAM library turn into steps which can be undone and redone
 * whole, outlive a restart, are limited in number and are refused once their records have changed.
 * The fixture fills four data sets in a scratch folder and then starts the history. A test writes
 * through the open blocks of p_ and calls SyncISAM, which gathers the writes since the last sync
 * into one step. Snapshots from AllRecords, taken before and after, are then compared with what
 * UndoStep and RedoStep leave.
 */
#include "undo/history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "data/records.h"
#include "isam/isam.h"
#include "support/records.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The live records of a data set, key 1 order, as one comparable value.
std::map<std::string, std::string> Records(const char* name) {
    // Reads through a block of its own, so the program's open blocks are left as they are. The
    // text at the start of a record, up to its first null, becomes the map key, and emplace keeps
    // the first of two records that share it.
    std::map<std::string, std::string> records;
    IsamFile file{};
    EXPECT_EQ(OpenISAM(&file, name), ISAM_OK) << name;
    char buffer[512]{};
    int16_t status = ReadFirstISAM(&file, 1, "", buffer);
    while (status == ISAM_OK) {
        records.emplace(std::string(buffer), std::string(buffer, sizeof buffer));
        // The whole 512-byte buffer is stored as the value, including what lies past the record's
        // end. Without clearing it, bytes of a longer text or record read earlier could make equal
        // records compare unequal.
        std::memset(buffer, 0, sizeof buffer);
        status = ReadNextISAM(&file, 1, buffer);
    }
    EXPECT_EQ(CloseISAM(&file), ISAM_OK);
    return records;
}

using Sets = std::map<std::string, std::map<std::string, std::string>>;

// The undo data set is left out on purpose of comparison: its contents change with each undo,
// while these four must return exactly to an earlier state.
const char* const kSets[] = {"Accnt", "Checks", "Payees", "Catgy"};

Sets AllRecords() {
    Sets sets;
    for (const char* name : kSets) sets[name] = Records(name);
    return sets;
}

CheckRecord Item(int number, const char* payee, double amount, bool credit) {
    return testsupport::MakeCheck(
        {.number = number, .payee = payee, .amount = amount, .date = "12/01/26", .credit = credit, .category = 'A'});
}

PayeeRecord Payee(const char* name, double paid) { return testsupport::MakePayee(name, paid); }

// The program's blocks on the data sets, as the windows hold them.
struct Program {
    IsamFile accounts{}, checks{}, payees{}, categories{};
};

// ASSERT_EQ leaves only the function it stands in and needs a void return type, which is why the
// helpers that assert return nothing.
void Open(Program& p) {
    ASSERT_EQ(OpenISAM(&p.accounts, "Accnt"), ISAM_OK);
    ASSERT_EQ(OpenISAM(&p.checks, "Checks"), ISAM_OK);
    ASSERT_EQ(OpenISAM(&p.payees, "Payees"), ISAM_OK);
    ASSERT_EQ(OpenISAM(&p.categories, "Catgy"), ISAM_OK);
}

void Close(Program& p) {
    for (IsamFile* f : {&p.accounts, &p.checks, &p.payees, &p.categories}) EXPECT_EQ(CloseISAM(f), ISAM_OK);
}

// Moves the control record's balance by DELTA, as an accepted item does.
void MoveBalance(Program& p, double delta) {
    // The control record lives in the check data set beside the items. It is read first because
    // the whole record is written back with only its amount changed.
    ControlRecord control{};
    ASSERT_EQ(ReadISAM(&p.checks, 1, kControlKey, &control), ISAM_OK);
    control.amount += delta;
    ASSERT_EQ(ModifyISAM(&p.checks, &control), ISAM_OK);
}

// Reads a record by key 1, lets CHANGE edit its raw bytes and writes it back. CHANGE must cast to
// the record type of that data set, and the record must fit the 512 bytes.
void Rewrite(IsamFile* file, const char* key, const std::function<void(char*)>& change) {
    char buffer[512];
    ASSERT_EQ(ReadISAM(file, 1, key, buffer), ISAM_OK) << key;
    change(buffer);
    ASSERT_EQ(ModifyISAM(file, buffer), ISAM_OK) << key;
}

// Each test gets fresh data sets and an empty history. folder_ is declared before p_ so that it is
// built first and destroyed last, and TearDown closes the data sets while the folder still exists.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateISAM("Accnt", &kAccountMasterDescriptor), ISAM_OK);
        ASSERT_EQ(CreateISAM("Checks", &kCheckDescriptor), ISAM_OK);
        ASSERT_EQ(CreateISAM("Payees", &kPayeeDescriptor), ISAM_OK);
        ASSERT_EQ(CreateISAM("Catgy", &kCategoryDescriptor), ISAM_OK);
        Open(p_);
        ControlRecord control = testsupport::MakeControl(500.0, 1, 101, "12/01/26");
        ASSERT_EQ(StoreISAM(&p_.checks, &control), ISAM_OK);
        // Check 0103 and deposit 6001 are the existing items that the tests correct, void, clear
        // or delete. Their amounts, 40 and 90, are what the void and the delete move the balance
        // by.
        const CheckRecord old = Item(103, "Gas Co", 40.0, false);
        ASSERT_EQ(StoreISAM(&p_.checks, &old), ISAM_OK);
        const CheckRecord deposit = Item(6001, ".Deposit", 90.0, true);
        ASSERT_EQ(StoreISAM(&p_.checks, &deposit), ISAM_OK);
        const PayeeRecord gas = Payee("Gas Co", 40.0);
        ASSERT_EQ(StoreISAM(&p_.payees, &gas), ISAM_OK);
        // A second payee lets the rebuild case change two existing records of one data set in a
        // single step.
        const PayeeRecord water = Payee("Water Co", 3.0);
        ASSERT_EQ(StoreISAM(&p_.payees, &water), ISAM_OK);
        CategoryRecord category{};
        category.categoryLetter = 'A';
        CopyText(category.categoryName, "Food");
        ASSERT_EQ(StoreISAM(&p_.categories, &category), ISAM_OK);
        AccountRecord account{};
        CopyText(account.accountId, "0");
        CopyText(account.accountName, "Home");
        ASSERT_EQ(StoreISAM(&p_.accounts, &account), ISAM_OK);
        ASSERT_EQ(SyncISAM(), ISAM_OK);
        // The history starts after the fixture, which is no step.
        ASSERT_EQ(undo::StartHistory(), ISAM_OK);
    }
    void TearDown() override {
        undo::StopHistory();
        Close(p_);
    }
    // The working directory while the test runs.
    testsupport::ScratchWorkingFolder folder_{"pennant-undo"};
    Program p_;
};

// The label is the exact text the history must offer for the action. An action only writes; the
// loop that runs it calls SyncISAM, so all its writes fall into one step.
struct StepCase {
    const char* label;
    std::function<void(Program&)> action;
};

TEST_F(History, EveryKindOfStepIsUndoneAndRedoneWhole) {
    const StepCase cases[] = {
        {"Check 0107",
         [](Program& p) {
             // One step over three records in two data sets: the check is stored, the balance goes
             // from 500 to 487.5 and Gas Co's total from 40 to 52.5. One undo must take all of it
             // back.
             const CheckRecord check = Item(107, "Gas Co", 12.5, false);
             ASSERT_EQ(StoreISAM(&p.checks, &check), ISAM_OK);
             MoveBalance(p, -12.5);
             Rewrite(&p.payees, "Gas Co", [](char* r) { reinterpret_cast<PayeeRecord*>(r)->paidToDate += 12.5; });
         }},
        {"Deposit 6012",
         [](Program& p) {
             const CheckRecord deposit = Item(6012, ".Deposit", 30.0, true);
             ASSERT_EQ(StoreISAM(&p.checks, &deposit), ISAM_OK);
             MoveBalance(p, 30.0);
         }},
        {"Withdrawal 6013",
         [](Program& p) {
             // Stored with a number in the same range as the deposit above but not as a credit, so
             // the label has to tell the two kinds apart.
             const CheckRecord w = Item(6013, ".Withdrawal", 5.0, false);
             ASSERT_EQ(StoreISAM(&p.checks, &w), ISAM_OK);
             MoveBalance(p, -5.0);
         }},
        {"Correction of 0103",
         [](Program& p) {
             Rewrite(&p.checks, "0103", [](char* r) { CopyText(reinterpret_cast<CheckRecord*>(r)->memo, "fixed"); });
         }},
        {"Correction of 0103",  // a new number: the item is deleted and stored anew
         [](Program& p) {
             CheckRecord item{};
             ASSERT_EQ(ReadISAM(&p.checks, 1, "0103", &item), ISAM_OK);
             ASSERT_EQ(DeleteISAM(&p.checks, &item), ISAM_OK);
             // Gives the record in memory the keys of number 109 and keeps the rest of the item.
             // The delete has to come before this, while the record still carries its old keys.
             // The label goes on naming the old number, 0103.
             ASSERT_TRUE(BuildItemKeys(item, 109));
             ASSERT_EQ(StoreISAM(&p.checks, &item), ISAM_OK);
         }},
        {"Void of 0103",
         [](Program& p) {
             // A void sets both flags, and the clearing case below sets cleared alone, so the
             // label must depend on voided and not on cleared by itself.
             Rewrite(&p.checks, "0103", [](char* r) {
                 reinterpret_cast<CheckRecord*>(r)->voided = reinterpret_cast<CheckRecord*>(r)->cleared = 1;
             });
             MoveBalance(p, 40.0);
         }},
        {"Delete of 6001",
         [](Program& p) {
             CheckRecord item{};
             ASSERT_EQ(ReadISAM(&p.checks, 1, "6001", &item), ISAM_OK);
             ASSERT_EQ(DeleteISAM(&p.checks, &item), ISAM_OK);
             MoveBalance(p, -90.0);
         }},
        {"Clearing of 0103",
         [](Program& p) {
             Rewrite(&p.checks, "0103", [](char* r) { reinterpret_cast<CheckRecord*>(r)->cleared = 1; });
         }},
        {"New Payee Tree Co",
         [](Program& p) {
             const PayeeRecord water = Payee("Tree Co", 0);
             ASSERT_EQ(StoreISAM(&p.payees, &water), ISAM_OK);
         }},
        {"Change of Category A",
         [](Program& p) {
             Rewrite(&p.categories, "A",
                     [](char* r) { CopyText(reinterpret_cast<CategoryRecord*>(r)->categoryName, "Meals"); });
         }},
        {"New Account Savings",
         [](Program& p) {
             AccountRecord account{};
             CopyText(account.accountId, "1");
             CopyText(account.accountName, "Savings");
             ASSERT_EQ(StoreISAM(&p.accounts, &account), ISAM_OK);
         }},
        {"Import of 8 lines",
         [](Program& p) {
             // Stores items 6020 to 6027 with amounts 1 to 8, credits and debits in turn. Many new
             // items in one sync must give one import step, not eight.
             for (int n = 0; n < 8; ++n) {
                 const CheckRecord item = Item(6020 + n, ".Imported", 1.0 + n, n % 2 == 0);
                 ASSERT_EQ(StoreISAM(&p.checks, &item), ISAM_OK);
             }
             MoveBalance(p, 4.0);
         }},
        {"Rebuild Payee Balances",
         [](Program& p) {
             for (const char* name : {"Gas Co", "Water Co"})
                 Rewrite(&p.payees, name, [](char* r) { reinterpret_cast<PayeeRecord*>(r)->paidToDate = 7; });
         }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with no steps, so that the loop at its end can undo until nothing is
        // left without reaching into an earlier case.
        ASSERT_EQ(undo::EmptyHistory(), ISAM_OK);
        const Sets before = AllRecords();
        c.action(p_);
        ASSERT_EQ(SyncISAM(), ISAM_OK);
        const Sets after = AllRecords();
        // A case whose action changed nothing would pass the undo comparison without proving
        // anything, so it stops the test here.
        ASSERT_NE(before, after);
        EXPECT_EQ(undo::UndoLabel(), c.label);
        EXPECT_EQ(undo::RedoLabel(), "");
        undo::Outcome undone = undo::UndoStep();
        EXPECT_TRUE(undone.done) << undone.refusal << undone.status;
        EXPECT_EQ(AllRecords(), before);
        EXPECT_EQ(undo::RedoLabel(), c.label);
        undo::Outcome redone = undo::RedoStep();
        EXPECT_TRUE(redone.done) << redone.refusal << redone.status;
        EXPECT_EQ(AllRecords(), after);
        // Put the fixture back for the next case.
        while (undo::UndoStep().done) {
        }
        // The loop's first pass undoes the step just redone; its second finds no step and ends it.
        // A second undo, after a redo, must therefore restore the same records as the first.
        EXPECT_EQ(AllRecords(), before);
    }
}

TEST_F(History, StepsSurviveARestartAndUndoInTurn) {
    const Sets start = AllRecords();
    const CheckRecord check = Item(107, "Gas Co", 12.5, false);
    ASSERT_EQ(StoreISAM(&p_.checks, &check), ISAM_OK);
    MoveBalance(p_, -12.5);
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    const Sets one = AllRecords();
    Rewrite(&p_.checks, "0107", [](char* r) { reinterpret_cast<CheckRecord*>(r)->cleared = 1; });
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    // Stopping and starting the history stands for a restart of the program. Two syncs came before
    // it, the check with its balance and then the clearing, hence two steps.
    undo::StopHistory();
    ASSERT_EQ(undo::StartHistory(), ISAM_OK);
    EXPECT_EQ(undo::StepCount(), 2);
    EXPECT_EQ(undo::UndoLabel(), "Clearing of 0107");
    ASSERT_TRUE(undo::UndoStep().done);
    EXPECT_EQ(AllRecords(), one);
    // This restart falls between an undo and its possible redo, so the place in the history must
    // be kept too: the check is still to undo and the clearing to redo.
    undo::StopHistory();
    ASSERT_EQ(undo::StartHistory(), ISAM_OK);
    EXPECT_EQ(undo::UndoLabel(), "Check 0107");
    EXPECT_EQ(undo::RedoLabel(), "Clearing of 0107");
    ASSERT_TRUE(undo::UndoStep().done);
    EXPECT_EQ(AllRecords(), start);
    EXPECT_EQ(undo::UndoLabel(), "");
    EXPECT_FALSE(undo::UndoStep().done);
}

TEST_F(History, AStepWhoseRecordChangedSinceIsRefusedAndNothingChanges) {
    const CheckRecord check = Item(107, "Gas Co", 12.5, false);
    ASSERT_EQ(StoreISAM(&p_.checks, &check), ISAM_OK);
    MoveBalance(p_, -12.5);
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    // Something that is not a step (the history held) changes the check.
    {
        // The sync must run while the hold is in scope, or the change would end up as a step of
        // its own and UndoStep would take that one back instead.
        const undo::Hold hold;
        Rewrite(&p_.checks, "0107", [](char* r) { CopyText(reinterpret_cast<CheckRecord*>(r)->memo, "later"); });
        ASSERT_EQ(SyncISAM(), ISAM_OK);
    }
    const Sets now = AllRecords();
    const undo::Outcome outcome = undo::UndoStep();
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.refusal, "Check 0107 was changed since: it cannot be undone");
    // The control record still matches what the step left; only the check differs. Equal snapshots
    // show that the balance was not moved back alone, and the step stays on offer afterwards.
    EXPECT_EQ(AllRecords(), now);
    EXPECT_EQ(undo::UndoLabel(), "Check 0107");
}

// A data set replaced since by a file of another record length (a longer
// one here) is refused as damaged before any record of it is read into a
// step's record, and nothing changes.
TEST_F(History, AStepOverADataSetOfAnotherLayoutNowIsRefused) {
    const CheckRecord check = Item(107, "Gas Co", 12.5, false);
    ASSERT_EQ(StoreISAM(&p_.checks, &check), ISAM_OK);
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    // The program's block is closed before its file is removed and a new data set of the same name
    // is created.
    ASSERT_EQ(CloseISAM(&p_.checks), ISAM_OK);
    fs::remove("Checks.IDT");
    constexpr IsamDescriptor kLonger{4000, 1, {{0, 4, 0}, {0, 0, 0}}};
    ASSERT_EQ(CreateISAM("Checks", &kLonger), ISAM_OK);
    {
        const undo::Hold hold;
        IsamFile longer{};
        ASSERT_EQ(OpenISAM(&longer, "Checks", &kLonger), ISAM_OK);
        std::string record(4000, 'x');
        // The new record carries the key of the step's check, so a search for 0107 would find a
        // record, one of 4000 bytes.
        record.replace(0, 4, "0107");
        ASSERT_EQ(StoreISAM(&longer, record.data()), ISAM_OK);
        ASSERT_EQ(SyncISAM(), ISAM_OK);
        ASSERT_EQ(CloseISAM(&longer), ISAM_OK);
    }
    const auto before = fs::file_size("Checks.IDT");
    const undo::Outcome outcome = undo::UndoStep();
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.status, ISAM_DAMAGED);
    EXPECT_EQ(fs::file_size("Checks.IDT"), before);
    EXPECT_EQ(undo::UndoLabel(), "Check 0107");
    // Opened again because TearDown closes all four blocks and expects each close to succeed.
    ASSERT_EQ(OpenISAM(&p_.checks, "Checks", &kLonger), ISAM_OK);
}

TEST_F(History, ANewStepEndsTheRedoAndTheOldestStepsGo) {
    // Makes five steps more than are kept, setting the amount to 1, 2, 3 and so on. If 100 are
    // kept, 105 are made and the first five go.
    for (int n = 0; n < undo::kStepsKept + 5; ++n) {
        Rewrite(&p_.checks, "0103", [n](char* r) { reinterpret_cast<CheckRecord*>(r)->amount = n + 1; });
        ASSERT_EQ(SyncISAM(), ISAM_OK);
    }
    EXPECT_EQ(undo::StepCount(), undo::kStepsKept);
    ASSERT_TRUE(undo::UndoStep().done);
    ASSERT_TRUE(undo::UndoStep().done);
    // Undone steps still count, as they can be redone.
    EXPECT_EQ(undo::StepCount(), undo::kStepsKept);
    Rewrite(&p_.checks, "6001", [](char* r) { CopyText(reinterpret_cast<CheckRecord*>(r)->memo, "new"); });
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    EXPECT_EQ(undo::RedoLabel(), "");
    // The new step replaces the two undone ones: with 100 kept, 98 remain and one is added, which
    // makes 99.
    EXPECT_EQ(undo::StepCount(), undo::kStepsKept - 1);
    int undone = 0;
    while (undo::UndoStep().done) ++undone;
    EXPECT_EQ(undone, undo::kStepsKept - 1);
    CheckRecord item{};
    ASSERT_EQ(ReadISAM(&p_.checks, 1, "0103", &item), ISAM_OK);
    // EXPECT_EQ takes its arguments by reference, which does not suit a field of a packed record.
    // The value is 5 because the oldest kept step changed 5 to 6.
    const double amount = item.amount;  // out of the packed record first
    EXPECT_EQ(amount, 5.0);             // the steps that set 1 to 5 are no longer kept
}

// The undo data set reuses the places of the steps that went: after the
// first few hundred steps its file stops growing, and emptying the history
// leaves the places for the steps to come.
TEST_F(History, AThousandStepsKeepTheLastHundredInAFileThatStopsGrowing) {
    const auto amountOf0103 = [this] {
        CheckRecord item{};
        EXPECT_EQ(ReadISAM(&p_.checks, 1, "0103", &item), ISAM_OK);
        const double amount = item.amount;  // out of the packed record first
        return amount;
    };
    const auto step = [this](int n) {
        // Each amount differs from the one before it, so each call is a real change and gives a
        // step.
        Rewrite(&p_.checks, "0103", [n](char* r) { reinterpret_cast<CheckRecord*>(r)->amount = n; });
        ASSERT_EQ(SyncISAM(), ISAM_OK);
    };
    std::uintmax_t grown = 0;
    for (int n = 1; n <= 1000; ++n) {
        step(n);
        // By now the history has been filled and has dropped steps for a while, so the size taken
        // here must still hold after step 1000.
        if (n == 3 * undo::kStepsKept) grown = fs::file_size("Undo.IDT");
    }
    EXPECT_EQ(fs::file_size("Undo.IDT"), grown);
    EXPECT_EQ(undo::StepCount(), undo::kStepsKept);
    undo::StopHistory();
    ASSERT_EQ(undo::StartHistory(), ISAM_OK);
    // Step n wrote n over n - 1, so undoing it must show n - 1. With 100 kept, the loop runs from
    // 1000 down to 901 and ends at an amount of 900.
    for (int n = 1000; n > 1000 - undo::kStepsKept; --n) {
        ASSERT_TRUE(undo::UndoStep().done) << n;
        EXPECT_EQ(amountOf0103(), n - 1);
    }
    EXPECT_FALSE(undo::UndoStep().done);
    ASSERT_EQ(undo::EmptyHistory(), ISAM_OK);
    // Twice the kept number of steps fills the emptied history and makes it drop steps again,
    // still without growing the file.
    for (int n = 1; n <= 2 * undo::kStepsKept; ++n) step(n);
    EXPECT_EQ(fs::file_size("Undo.IDT"), grown);
    EXPECT_EQ(undo::UndoLabel(), "Correction of 0103");
}

}  // namespace
