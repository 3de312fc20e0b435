// Undo and Redo killed at every write in turn (and half way through each):
// once the data sets are opened again, every file is byte for byte as it was
// before the undo or as the undo leaves it, and the history says the same
// (the step offered to undo, or to redo). An account's data sets may live in
// a folder of their own, away from the undo data set in the data folder, so
// the fixture runs both ways.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "data/records.h"
#include "isam/file_seam.h"
#include "isam/isam.h"
#include "support/fault_seam.h"
#include "support/records.h"
#include "support/scratch_folder.h"
#include "undo/history.h"

namespace {

namespace fs = std::filesystem;
using testsupport::InChild;
using testsupport::Killed;
using testsupport::KillingSeam;
using testsupport::SeamInPlace;

// Every data file under the working directory, by its path.
using Files = std::map<std::string, std::vector<unsigned char>>;

Files ReadFiles() {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator("."))
        if (entry.path().extension() == ".IDT")
            files[entry.path().lexically_normal().string()] = testsupport::ReadFileBytes(entry.path().string());
    return files;
}

void WriteFiles(const Files& files) {
    for (const auto& entry : fs::recursive_directory_iterator("."))
        if (entry.path().extension() == ".JNL") fs::remove(entry.path());
    for (const auto& [path, bytes] : files) testsupport::WriteFileBytes(path, bytes);
}

void Must(int16_t status) {
    if (status != ISAM_OK) _exit(3);
}

// The account's data sets behind PREFIX ("" or a folder, "sub\"), the
// account master and an empty history.
void MakeStart(const std::string& prefix) {
    const std::string checks = prefix + "Checks", payees = prefix + "Payees";
    ASSERT_EQ(CreateISAM("Accnt", &kAccountMasterDescriptor), ISAM_OK);
    ASSERT_EQ(CreateISAM(checks.c_str(), &kCheckDescriptor), ISAM_OK);
    ASSERT_EQ(CreateISAM(payees.c_str(), &kPayeeDescriptor), ISAM_OK);
    IsamFile accounts{}, checkSet{}, payeeSet{};
    ASSERT_EQ(OpenISAM(&accounts, "Accnt"), ISAM_OK);
    ASSERT_EQ(OpenISAM(&checkSet, checks.c_str()), ISAM_OK);
    ASSERT_EQ(OpenISAM(&payeeSet, payees.c_str()), ISAM_OK);
    AccountRecord account{};
    CopyText(account.accountId, "0");
    CopyText(account.accountName, "Home");
    CopyText(account.dataSetPath, prefix);
    ASSERT_EQ(StoreISAM(&accounts, &account), ISAM_OK);
    ControlRecord control = testsupport::MakeControl(500.0, 1, 107, "12/01/26");
    ASSERT_EQ(StoreISAM(&checkSet, &control), ISAM_OK);
    const PayeeRecord gas = testsupport::MakePayee("Gas Co", 40.0);
    ASSERT_EQ(StoreISAM(&payeeSet, &gas), ISAM_OK);
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    for (IsamFile* f : {&accounts, &checkSet, &payeeSet}) ASSERT_EQ(CloseISAM(f), ISAM_OK);
    ASSERT_EQ(undo::StartHistory(), ISAM_OK);
    undo::StopHistory();
    ASSERT_EQ(CheckpointISAM(), ISAM_OK);
}

// The step, as the Withdrawals window takes it: check 0107 stored, the
// balance and the payee's total moved, in one message. Whether every call
// held.
// HISTORYFIRST: an earlier message wrote in the data folder, so that the
// library seals the history's journal before the account's.
bool WriteCheck(const std::string& prefix, bool historyFirst) {
    const std::string checks = prefix + "Checks", payees = prefix + "Payees";
    if (undo::StartHistory() != ISAM_OK) return false;
    IsamFile accounts{}, checkSet{}, payeeSet{};
    bool held = OpenISAM(&accounts, "Accnt") == ISAM_OK;
    if (historyFirst) {
        AccountRecord account{};
        held = held && ReadISAM(&accounts, 1, "0", &account) == ISAM_OK && ModifyISAM(&accounts, &account) == ISAM_OK &&
               SyncISAM() == ISAM_OK;
    }
    held = held && OpenISAM(&checkSet, checks.c_str()) == ISAM_OK && OpenISAM(&payeeSet, payees.c_str()) == ISAM_OK;
    const CheckRecord check =
        testsupport::MakeCheck({.number = 107, .payee = "Gas Co", .amount = 12.5, .date = "12/02/26", .category = 'A'});
    held = held && StoreISAM(&checkSet, &check) == ISAM_OK;
    ControlRecord control{};
    held = held && ReadISAM(&checkSet, 1, kControlKey, &control) == ISAM_OK;
    SetControlTotals(control, 487.5, 1, 108);
    held = held && ModifyISAM(&checkSet, &control) == ISAM_OK;
    PayeeRecord payee{};
    held = held && ReadISAM(&payeeSet, 1, "Gas Co", &payee) == ISAM_OK;
    payee.paidToDate = 52.5;
    held = held && ModifyISAM(&payeeSet, &payee) == ISAM_OK && SyncISAM() == ISAM_OK;
    undo::StopHistory();
    for (IsamFile* f : {&accounts, &checkSet, &payeeSet}) held = CloseISAM(f) == ISAM_OK && held;
    return CheckpointISAM() == ISAM_OK && held;
}

// Undo (or Redo) in a child killed at write KILLAT (0: never).
int TakeInChild(bool back, int killAt, bool half) {
    return InChild([&] {
        KillingSeam seam;
        seam.killAt = killAt;
        seam.half = half;
        const SeamInPlace inPlace(&seam);
        Must(undo::StartHistory());
        const undo::Outcome outcome = back ? undo::UndoStep() : undo::RedoStep();
        if (!outcome.done) _exit(4);
        undo::StopHistory();
        Must(CheckpointISAM());
    });
}

// The step in a child killed at write KILLAT (0: never).
int WriteCheckInChild(const std::string& prefix, bool historyFirst, int killAt, bool half) {
    return InChild([&] {
        KillingSeam seam;
        seam.killAt = killAt;
        seam.half = half;
        const SeamInPlace inPlace(&seam);
        if (!WriteCheck(prefix, historyFirst)) _exit(4);
    });
}

// Opens every data set (which recovers what a kill left) and the history,
// and returns the labels the history offers then: "undo LABEL / redo LABEL".
std::string Reopen(const std::string& prefix) {
    std::string labels;
    IsamFile sets[3]{};
    const std::string names[3] = {"Accnt", prefix + "Checks", prefix + "Payees"};
    for (int n = 0; n < 3; ++n) EXPECT_EQ(OpenISAM(&sets[n], names[n].c_str()), ISAM_OK) << names[n];
    EXPECT_EQ(undo::StartHistory(), ISAM_OK);
    labels = "undo " + undo::UndoLabel() + " / redo " + undo::RedoLabel();
    undo::StopHistory();
    for (IsamFile& f : sets) EXPECT_EQ(CloseISAM(&f), ISAM_OK);
    EXPECT_EQ(CheckpointISAM(), ISAM_OK);
    return labels;
}

// Which files are as before (FROM), which as after (TO), which neither.
std::string Compare(const Files& now, const Files& from, const Files& to) {
    std::string out;
    for (const auto& [path, bytes] : now)
        out += " " + path + (bytes == from.at(path) ? " before" : bytes == to.at(path) ? " after" : " NEITHER");
    return out;
}

struct Setting {
    const char* name;
    const char* prefix;  // where the account's data sets live
    bool historyFirst;   // an earlier message made the history's journal first
    friend void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }
};

class UndoKill : public ::testing::TestWithParam<Setting> {
protected:
    testsupport::ScratchWorkingFolder folder_{"pennant-undo-kill"};
};

// The data files without the history's.
Files DataSets(Files files) {
    files.erase("Undo.IDT");
    return files;
}

TEST_P(UndoKill, AKillAtAnyWriteOfAStepAnUndoOrARedoLeavesItWholeOrNotAtAll) {
    const std::string prefix = GetParam().prefix;
    const bool historyFirst = GetParam().historyFirst;
    if (!prefix.empty()) fs::create_directory("sub");
    MakeStart(prefix);
    const Files start = ReadFiles();
    ASSERT_EQ(WriteCheckInChild(prefix, historyFirst, 0, false), 0);
    const Files done = ReadFiles();
    const std::string none = "undo  / redo ", doneLabels = "undo Check 0107 / redo ",
                      undoneLabels = "undo  / redo Check 0107";
    ASSERT_EQ(Reopen(prefix), doneLabels);
    ASSERT_EQ(ReadFiles(), done);
    ASSERT_EQ(TakeInChild(true, 0, false), 0);
    const Files undone = ReadFiles();
    ASSERT_NE(DataSets(undone), DataSets(done));
    ASSERT_EQ(Reopen(prefix), undoneLabels);
    ASSERT_EQ(ReadFiles(), undone);
    // A redo stores the check in a new slot: its files are not the first ones.
    ASSERT_EQ(TakeInChild(false, 0, false), 0);
    const Files redone = ReadFiles();
    ASSERT_EQ(Reopen(prefix), doneLabels);

    struct Way {
        const char* name;
        std::function<int(int, bool)> run;
        const Files& from;
        const Files& to;
        std::string fromLabels, toLabels;
        // An undo or redo leaves the history's file as before or after too;
        // a step whose changes a kill left out is forgotten at the next
        // start, which leaves the history as before by what it offers.
        bool historyToo;
    };
    const Way ways[] = {
        {"step", [&](int at, bool half) { return WriteCheckInChild(prefix, historyFirst, at, half); }, start, done,
         none, doneLabels, false},
        {"undo", [](int at, bool half) { return TakeInChild(true, at, half); }, done, undone, doneLabels, undoneLabels,
         true},
        {"redo", [](int at, bool half) { return TakeInChild(false, at, half); }, undone, redone, undoneLabels,
         doneLabels, true},
    };
    for (const Way& way : ways) {
        int killedAt = 0;
        for (int at = 1;; ++at) {
            for (bool half : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + " killed at write " + std::to_string(at) +
                             (half ? ", half of it" : ""));
                WriteFiles(way.from);
                const int status = way.run(at, half);
                if (!Killed(status)) {
                    ASSERT_EQ(status, 0);
                    continue;
                }
                killedAt = at;
                const std::string labels = Reopen(prefix);
                const Files now = ReadFiles();
                const auto same = [&](const Files& files) {
                    return way.historyToo ? now == files : DataSets(now) == DataSets(files);
                };
                if (same(way.from))
                    EXPECT_EQ(labels, way.fromLabels);
                else if (same(way.to))
                    EXPECT_EQ(labels, way.toLabels);
                else
                    ADD_FAILURE() << "the data sets are neither as before nor as after:"
                                  << Compare(now, way.from, way.to) << " (history: " << labels << ")";
            }
            if (killedAt < at) break;
        }
        EXPECT_GT(killedAt, 3) << way.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UndoKill,
                         ::testing::Values(Setting{"OneFolder", "", false}, Setting{"AccountInAFolder", "sub\\", false},
                                           Setting{"AccountInAFolderHistorySealedFirst", "sub\\", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
