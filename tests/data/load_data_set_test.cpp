// A load is all or nothing: a disk that fills, or any write, sync or rename
// that fails, leaves the earlier data set whole and nothing else behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/load_data_set.h"
#include "data/records.h"
#include "isam/isam.h"
#include "support/fault_seam.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A check data set's text: the control record and deposits 6001 on, of
// AMOUNT each, COUNT in all (the counter on the next free number).
std::string Deposits(int count, const char* amount) {
    std::string text = "0000\t..Control Record\t" + std::to_string(-(count + 1)) + "\t01/02/26\t0\t0\t\tD\t1\t100\t0\n";
    for (int i = 1; i <= count; ++i)
        text += std::to_string(6000 + i) + "\t.Deposit-ATM\t" + std::to_string(6000 + i) + "\t01/03/26\t0\t" + amount +
                "\t\tD\t0\t1\t0\n";
    return text;
}

// The live records of NAME: their count and the amount of the first item.
struct Held {
    int count = 0;
    double firstAmount = 0.0;
};
Held Read(const std::string& name) {
    Held held;
    IsamFile set{};
    EXPECT_EQ(OpenISAM(&set, name.c_str(), &kCheckDescriptor), ISAM_OK);
    CheckRecord record{};
    if (ReadFirstISAM(&set, 1, "", &record) == ISAM_OK)
        while (ReadNextISAM(&set, 1, &record) == ISAM_OK)
            if (++held.count == 2) held.firstAmount = record.amount;
    EXPECT_EQ(CloseISAM(&set), ISAM_OK);
    return held;
}

// Files in FOLDER other than NAME's data file and the journals.
std::vector<std::string> Leftovers(const std::string& folder, const std::string& keep) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file != keep && file.find(".JNL") == std::string::npos) left.push_back(file);
    }
    return left;
}

struct Fault {
    const char* what;
    void (*arm)(testsupport::FaultySeam&, int n);
};

const Fault kFaults[] = {
    {"the disk is full", [](testsupport::FaultySeam& s, int) { s.diskFull = true; }},
    {"the n-th write, ENOSPC",
     [](testsupport::FaultySeam& s, int n) {
         s.failWriteAt = n;
         s.writeError = ENOSPC;
     }},
    {"the n-th write, half written",
     [](testsupport::FaultySeam& s, int n) {
         s.failWriteAt = n;
         s.writeError = ENOSPC;
         s.partial = true;
     }},
    {"the n-th sync, EIO", [](testsupport::FaultySeam& s, int n) { s.failSyncAt = n; }},
    {"the n-th rename, ENOSPC", [](testsupport::FaultySeam& s, int n) { s.failRenameAt = n; }},
};

TEST(LoadDataSet, AFailureLeavesTheEarlierDataSetWhole) {
    for (const Fault& fault : kFaults) {
        // Each call of that kind fails in turn, until a load gets through.
        for (int n = 1; n < 200; ++n) {
            SCOPED_TRACE(std::string(fault.what) + ", n = " + std::to_string(n));
            testsupport::ScratchFolder folder("pennant-load");
            const std::string name = folder.Name();
            std::string error;
            ASSERT_TRUE(LoadDataSet(name, RecordKind::kCheck, Deposits(100, "1.25"), "old.tsv", &error)) << error;
            ASSERT_EQ(CheckpointISAM(), ISAM_OK);

            testsupport::FaultySeam seam;
            fault.arm(seam, n);
            bool loaded = false;
            {
                const testsupport::SeamInPlace inPlace(&seam);
                loaded = LoadDataSet(name, RecordKind::kCheck, Deposits(2999, "2.50"), "new.tsv", &error);
                static_cast<void>(CheckpointISAM());
            }
            if (seam.diskFull) {
                EXPECT_FALSE(loaded) << "2,999 records went onto a full disk";
            }
            const Held held = Read(name);
            EXPECT_EQ(Leftovers(folder.path(), "Checks.IDT"), std::vector<std::string>{});
            if (loaded) {
                EXPECT_EQ(held.count, 3000);
                EXPECT_DOUBLE_EQ(held.firstAmount, 2.50);
                break;
            }
            EXPECT_NE(error.find("the data set was left as it was"), std::string::npos) << error;
            EXPECT_EQ(held.count, 101);
            EXPECT_DOUBLE_EQ(held.firstAmount, 1.25);
            // A full disk stays full: no later call gets through.
            if (seam.diskFull) break;
        }
    }
}

TEST(LoadDataSet, RefusedRecordsAreNamedByTheirLines) {
    testsupport::ScratchFolder folder("pennant-load");
    const std::string name = folder.Name();
    std::string error;
    ASSERT_TRUE(LoadDataSet(name, RecordKind::kCheck, Deposits(3, "1.25"), "old.tsv", &error)) << error;
    const std::string text =
        "# a comment and a blank line come first\n\n" + Deposits(1, "0") + "6005\tX\t6005\t04/31/26\t0\t1\t\tD\t0\t1\t0\n";
    EXPECT_FALSE(LoadDataSet(name, RecordKind::kCheck, text, "new.tsv", &error));
    EXPECT_EQ(error,
              "new.tsv: line 4 (key 6001): amount is 0, not above 0\n"
              "new.tsv: line 5 (key 6005): date \"04/31/26\" is no date mm/dd/yy (month 01 to 12, a day of that "
              "month)\n"
              "new.tsv: 2 problems in its records; nothing was stored");
    EXPECT_EQ(Read(name).count, 4);
    EXPECT_EQ(Leftovers(folder.path(), "Checks.IDT"), std::vector<std::string>{});
}

}  // namespace
