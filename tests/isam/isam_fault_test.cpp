// Faults of the disk, put in through the file seam: every call that meets one
// either succeeds or returns a clean status, and the data set (in memory and
// on disk, after reopening) is then exactly as before the call or as after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "isam/data_file_layout.h"
#include "isam_test_support.h"
#include "support/fault_seam.h"

using namespace isamtest;
using testsupport::FaultySeam;
using testsupport::SeamInPlace;

namespace {

struct Fault {
    const char* what;
    std::function<void(FaultySeam&)> set;
};

std::vector<Fault> WriteFaults() {
    std::vector<Fault> faults;
    // The journal takes the first writes (its room and header, then the
    // message's frame at SyncISAM), the data file the ones after.
    for (int at = 1; at <= 6; ++at)
        for (int error : {ENOSPC, EIO})
            for (bool partial : {false, true})
                faults.push_back({"write", [=](FaultySeam& s) {
                                      s.failWriteAt = at;
                                      s.writeError = error;
                                      s.partial = partial;
                                  }});
    faults.push_back({"disk full", [](FaultySeam& s) { s.diskFull = true; }});
    faults.push_back({"truncate", [](FaultySeam& s) { s.failTruncateAt = 1; }});
    return faults;
}

struct Change {
    const char* what;
    std::function<int16_t(IsamFile*)> call;
    std::string after;  // the contents once it succeeded
};

const std::string kBefore = "0001 0002 0003 0004 | 0003 0001 0004 0002 | m1 m2 m3 m4";

std::vector<Change> Changes() {
    return {
        {"store",
         [](IsamFile* f) {
             Record r = Check(5, "P2", "m5");
             return StoreISAM(f, r.data());
         },
         "0001 0002 0003 0004 0005 | 0003 0001 0004 0002 0005 | m1 m2 m3 m4 m5"},
        {"modify",
         [](IsamFile* f) {
             Record r{};
             if (const int16_t s = ReadISAM(f, 1, "0003", r.data())) return s;
             std::snprintf(r.data() + 83, 31, "new");
             return ModifyISAM(f, r.data());
         },
         "0001 0002 0003 0004 | 0003 0001 0004 0002 | m1 m2 new m4"},
        {"delete",
         [](IsamFile* f) {
             Record r = Check(2, "P2");
             return DeleteISAM(f, r.data());
         },
         "0001 0003 0004 | 0003 0001 0004 | m1 m3 m4"},
    };
}

TEST(IsamFaults, AChangeThatMeetsAFaultIsWholeOrNotAtAll) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    for (const Change& change : Changes())
        for (const Fault& fault : WriteFaults()) {
            SCOPED_TRACE(std::string(change.what) + " / " + fault.what);
            MakeChecks(name, {1, 2, 3, 4});
            IsamFile f{};
            ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
            ASSERT_EQ(Contents(&f), kBefore);
            FaultySeam seam;
            fault.set(seam);
            int16_t status;
            {
                // The change and the end of its message, under the fault: a
                // change that fails is not made; one that was made stays,
                // whatever its message's end met.
                SeamInPlace inPlace(&seam);
                status = change.call(&f);
                const int16_t ended = SyncISAM();
                ASSERT_TRUE(ended == ISAM_OK || ended == ISAM_DISK_FULL || ended == ISAM_IO_ERROR) << ended;
            }
            ASSERT_TRUE(status == ISAM_OK || status == ISAM_DISK_FULL || status == ISAM_IO_ERROR) << status;
            const std::string now = Contents(&f);
            EXPECT_EQ(now, status == ISAM_OK ? change.after : kBefore) << status;
            ASSERT_EQ(CloseISAM(&f), ISAM_OK);
            ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
            EXPECT_EQ(Contents(&f), now);
            // And it goes on working.
            Record nine = Check(9, "P0", "m9");
            EXPECT_EQ(StoreISAM(&f, nine.data()), ISAM_OK);
            CloseISAM(&f);
        }
}

TEST(IsamFaults, AStoreThatFailsDuringAWalkLeavesTheWalksPlace) {
    // Enough records that the order is kept in pieces, and a full piece
    // before the walk's place that the failed store splits.
    ScratchFolder folder;
    const std::string name = folder.Name();
    std::vector<int> numbers;
    for (int n = 1000; n < 4000; ++n) numbers.push_back(n);
    MakeChecks(name, numbers);
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    ASSERT_EQ(Walk(&f, 1).substr(0, 4), "1000");
    for (int n = 1; n <= 512; ++n) {
        Record r = Check(n, "P");
        ASSERT_EQ(StoreISAM(&f, r.data()), ISAM_OK);
    }
    Record r{};
    ASSERT_EQ(ReadFirstISAM(&f, 1, "3", r.data()), ISAM_OK);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ReadNextISAM(&f, 1, r.data()), ISAM_OK);
    ASSERT_EQ(Number(r), "3002");
    // A store writes to the file only when it grows it (and to the journal
    // when that needs room): the first store that writes fails.
    FaultySeam seam;
    seam.failWriteAt = 1;
    {
        SeamInPlace inPlace(&seam);
        int16_t status = ISAM_OK;
        for (int n = 513; n < 1000 && status == ISAM_OK; ++n) {
            Record early = Check(n, "P");
            status = StoreISAM(&f, early.data());
        }
        ASSERT_EQ(status, ISAM_IO_ERROR);
    }
    ASSERT_EQ(ReadNextISAM(&f, 1, r.data()), ISAM_OK);
    EXPECT_EQ(Number(r), "3003");
    CloseISAM(&f);
}

TEST(IsamFaults, AFailedSyncIsReportedAndTriedAgain) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1});
    MakeChecks(folder.Name("Other"), {1});
    IsamFile f{}, other{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    ASSERT_EQ(OpenISAM(&other, folder.Name("Other").c_str()), ISAM_OK);
    FaultySeam seam;
    SeamInPlace inPlace(&seam);
    EXPECT_EQ(SyncISAM(), ISAM_OK);
    EXPECT_EQ(seam.syncs, 0);  // nothing changed: nothing to sync
    // A message, of one change or of several, syncs its journal once.
    Record two = Check(2, "P2", "m2");
    ASSERT_EQ(StoreISAM(&f, two.data()), ISAM_OK);
    const int made = seam.syncs;  // the journal made, with its folder
    seam.failSyncAt = made + 1;
    EXPECT_EQ(SyncISAM(), ISAM_IO_ERROR);
    EXPECT_EQ(SyncISAM(), ISAM_OK);
    EXPECT_EQ(seam.syncs, made + 2);  // tried again
    EXPECT_EQ(SyncISAM(), ISAM_OK);
    EXPECT_EQ(seam.syncs, made + 2);
    for (int n = 11; n <= 13; ++n) {
        Record r = Check(n, "P1");
        ASSERT_EQ(StoreISAM(&f, r.data()), ISAM_OK);
        ASSERT_EQ(StoreISAM(&other, r.data()), ISAM_OK);
    }
    EXPECT_EQ(SyncISAM(), ISAM_OK);
    EXPECT_EQ(seam.syncs, made + 3);
    Record three = Check(3, "P0", "m3");
    ASSERT_EQ(StoreISAM(&f, three.data()), ISAM_OK);
    seam.failSyncAt = seam.syncs + 1;
    EXPECT_EQ(CloseISAM(&f), ISAM_IO_ERROR);
    EXPECT_EQ(ReadISAM(&f, 1, "0001", two.data()), ISAM_NOT_OPEN);  // closed all the same
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f, 1), "0001 0002 0003 0011 0012 0013");
    CloseISAM(&f);
    CloseISAM(&other);
}

TEST(IsamFaults, AFailedCreateLeavesTheEarlierDataSetAndNoLitter) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1, 2});
    const auto before = ReadFileBytes(name + ".IDT");
    std::vector<Fault> faults = WriteFaults();
    faults.push_back({"sync", [](FaultySeam& s) { s.failSyncAt = 1; }});
    faults.push_back({"rename", [](FaultySeam& s) { s.failRenameAt = 1; }});
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        FaultySeam seam;
        fault.set(seam);
        if (seam.diskFull || seam.failTruncateAt) continue;  // a new file: nothing to cut, all past the end
        int16_t status;
        {
            SeamInPlace inPlace(&seam);
            status = CreateISAM(name.c_str(), &kChecks);
        }
        if (status == ISAM_OK) {
            // The fault came after the data set was complete (it had one write).
            EXPECT_GT(seam.failWriteAt, 1);
            MakeChecks(name, {1, 2});
            continue;
        }
        EXPECT_TRUE(status == ISAM_DISK_FULL || status == ISAM_IO_ERROR) << status;
        EXPECT_EQ(ReadFileBytes(name + ".IDT"), before);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files += entry.path().extension() != ".JNL";  // the journal of the process stays
        EXPECT_EQ(files, 1);
    }
}

TEST(IsamFaults, AFailedReadWhileOpeningLeavesTheBlockClosed) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1, 2});
    FaultySeam seam;
    seam.failReadAt = 1;
    IsamFile f{};
    {
        SeamInPlace inPlace(&seam);
        EXPECT_EQ(OpenISAM(&f, name.c_str()), ISAM_IO_ERROR);
    }
    EXPECT_EQ(f.dataSet, nullptr);
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);  // opened again once the disk reads
    EXPECT_EQ(Walk(&f, 1), "0001 0002");
    CloseISAM(&f);
}

TEST(IsamFaults, ACutFileWhoseRepairFailsStillOpensAndIsRepairedByTheNextStore) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1, 2});
    auto bytes = ReadFileBytes(name + ".IDT");
    bytes.resize(static_cast<std::size_t>(isam::SlotOffset(1, kLength)) + 60);  // cut inside the second record
    WriteFileBytes(name + ".IDT", bytes);
    FaultySeam seam;
    seam.failWriteAt = 1;
    IsamFile f{};
    SeamInPlace inPlace(&seam);
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f, 1), "0001");
    Record three = Check(3, "P0", "m3");
    ASSERT_EQ(StoreISAM(&f, three.data()), ISAM_OK);
    ASSERT_EQ(CloseISAM(&f), ISAM_OK);
    EXPECT_TRUE(OnlyEndSlotsFrom(ReadFileBytes(name + ".IDT"), 2));
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    EXPECT_EQ(Contents(&f), "0001 0003 | 0003 0001 | m1 m3");
    CloseISAM(&f);
}

TEST(IsamFaults, AFileThatMayOnlyBeReadOpensForReading) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1, 2});
    FaultySeam seam;
    seam.readOnly = true;
    SeamInPlace inPlace(&seam);
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f, 1), "0001 0002");
    Record three = Check(3, "P0");
    EXPECT_EQ(StoreISAM(&f, three.data()), ISAM_NO_ACCESS);
    Record two{};
    ASSERT_EQ(ReadISAM(&f, 1, "0002", two.data()), ISAM_OK);
    EXPECT_EQ(ModifyISAM(&f, two.data()), ISAM_NO_ACCESS);
    EXPECT_EQ(DeleteISAM(&f, two.data()), ISAM_NO_ACCESS);
    EXPECT_EQ(Walk(&f, 1), "0001 0002");
    EXPECT_EQ(CloseISAM(&f), ISAM_OK);
    EXPECT_EQ(seam.writes, 0);
}

}  // namespace
