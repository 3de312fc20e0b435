// Hostile and damaged files: planted journals, links, sizes and layouts that
// are not what the caller's records are. Each is refused or set aside, the
// data set opens as it was, and nothing outside the folder changes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <functional>

#include "isam_test_support.h"

using namespace isamtest;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void Put(Bytes& b, uint64_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Uses the constants of 64-bit FNV-1a and its order, xor before multiply, but over 8-byte words
// read low byte first; only the last size % 8 bytes go in one at a time. For 8 bytes or more the
// result differs from the usual FNV-1a. It has to agree with the library's own sum, or planted
// journals would fail on the checksum instead of on the field under test.
uint64_t Fnv(const Bytes& b, std::size_t size) {
    uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t v = 0;
        for (int k = 7; k >= 0; --k) v = v << 8 | b[i + k];
        h = (h ^ v) * 0x100000001b3ULL;
    }
    for (; i < size; ++i) h = (h ^ b[i]) * 0x100000001b3ULL;
    return h;
}

// A sealed journal of one frame: one file entry (NAME with HEADER), one run
// of SLOTS slots at OFFSET, each slot's bytes before and after given.
struct Planted {
    std::string name = "Checks.IDT";
    Bytes header;
    uint64_t offset = 34;
    uint32_t slots = 1;
    // Each must hold slots times the record length in bytes; JournalBytes writes them as given and
    // checks nothing.
    Bytes before, after;
};

// The checksums are taken over whatever the fields hold, so a bent field arrives properly sealed
// and has to be caught by a check of its own.
Bytes JournalBytes(const Planted& p) {
    Bytes j = {'P', 'N', 'N', 'T', 'J', 'N', 'L', '2'};
    Put(j, 77, 8);  // salt
    Put(j, Fnv(j, 16), 8);
    j.resize(512, 0);
    Bytes f = {'J', 'M', 'S', 'G'};
    Put(f, 0, 4);  // size, below
    Put(f, 77, 8);
    Put(f, 0, 8);  // sequence
    Put(f, 1, 2);
    Put(f, 0, 2);
    Put(f, 1, 4);
    f.insert(f.end(), p.header.begin(), p.header.end());
    Put(f, p.name.size(), 2);
    Put(f, 0, 8);  // inode: none of the file's
    f.insert(f.end(), p.name.begin(), p.name.end());
    Put(f, 0, 2);
    Put(f, 0, 2);
    Put(f, p.slots, 4);
    Put(f, p.offset, 8);
    f.insert(f.end(), p.before.begin(), p.before.end());
    f.insert(f.end(), p.after.begin(), p.after.end());
    // The size counts the checksum still to come, and it is filled in before the sum is taken
    // because the sum covers it too. With the default name and one slot of 121 bytes it is 352:
    // 344 bytes so far and 8 for the sum.
    const std::size_t size = f.size() + 8;
    for (int i = 0; i < 4; ++i) f[4 + i] = static_cast<unsigned char>(size >> (8 * i));
    Put(f, Fnv(f, f.size()), 8);
    j.insert(j.end(), f.begin(), f.end());
    return j;
}

int SetAsideCount(const std::string& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".bad";
    return n;
}

TEST(IsamHostile, AJournalThatFailsACheckIsSetAsideAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(Planted&, const std::string& victimFolder)> bend;
    };
    // Offset 34 + 7 = 41 lies inside slot 0. Byte 8 of the header is the low byte of the record
    // length, so 200 takes the place of 121.
    const Case cases[] = {
        {"a name in the folder above", [](Planted& p, const std::string&) { p.name = "../victim/Checks.IDT"; }},
        {"an absolute name", [](Planted& p, const std::string& victim) { p.name = victim + "/Checks.IDT"; }},
        {"a name that is not a data file's", [](Planted& p, const std::string&) { p.name = "notes.txt"; }},
        {"an offset past what the file can hold", [](Planted& p, const std::string&) { p.offset = uint64_t{1} << 40; }},
        {"offset -1", [](Planted& p, const std::string&) { p.offset = ~uint64_t{0}; }},
        {"an offset inside a slot", [](Planted& p, const std::string&) { p.offset = 34 + 7; }},
        {"another record length", [](Planted& p, const std::string&) { p.header[8] = 200; }},
        {"bytes the file never had (changed since)",
         [](Planted& p, const std::string&) {
             // Both images are changed, so the slot in the file equals neither the bytes before
             // nor the bytes after.
             std::memcpy(p.before.data() + 83, "someone else", 12);
             std::memcpy(p.after.data() + 83, "someone else", 12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string victim = folder.path() + "/victim", data = folder.path() + "/data";
        fs::create_directory(victim);
        fs::create_directory(data);
        // Both data sets hold the same records, so the planted bytes before fit the victim's file
        // too. A journal that was followed out of its folder would find a match there and show up
        // as a change.
        MakeChecks(victim + "/Checks", {1, 2});
        MakeChecks(data + "/Checks", {1, 2});
        const Bytes victimBefore = ReadFileBytes(victim + "/Checks.IDT");
        const Bytes dataBefore = ReadFileBytes(data + "/Checks.IDT");
        Planted p;
        p.header.assign(dataBefore.begin(), dataBefore.begin() + 34);
        p.before.assign(dataBefore.begin() + 34, dataBefore.begin() + 34 + kLength);
        Record changed = Check(1, "P1", "planted");
        p.after.assign(changed.begin(), changed.end());
        c.bend(p, victim);
        WriteFileBytes(data + "/ISAM0.JNL", JournalBytes(p));
        IsamFile f{};
        ASSERT_EQ(OpenISAM(&f, (data + "/Checks").c_str()), ISAM_OK);
        CloseISAM(&f);
        EXPECT_EQ(ReadFileBytes(data + "/Checks.IDT"), dataBefore);
        EXPECT_EQ(ReadFileBytes(victim + "/Checks.IDT"), victimBefore);
        EXPECT_FALSE(fs::exists(data + "/ISAM0.JNL"));
        EXPECT_TRUE(fs::exists(data + "/ISAM0.JNL.bad"));
        char name[256];
        // A journal set aside is reported once: the second call finds nothing, so no report is
        // carried into the next case.
        ASSERT_EQ(JournalSetAsideISAM(name, sizeof name), 1);
        EXPECT_EQ(std::string(name), data + "/ISAM0.JNL.bad");
        EXPECT_EQ(JournalSetAsideISAM(name, sizeof name), 0);
    }
}

TEST(IsamHostile, APlantedJournalThatPassesEveryCheckIsApplied) {
    // The table's control: the same planted journal, unbent, is a sealed
    // message and is applied.
    ScratchFolder folder;
    MakeChecks(folder.Name(), {1, 2});
    const Bytes before = ReadFileBytes(folder.File());
    Planted p;
    p.header.assign(before.begin(), before.begin() + 34);
    p.before.assign(before.begin() + 34, before.begin() + 34 + kLength);
    // Record 1 keeps its number and gets another memo, so it is still found under "0001" and the
    // memo tells whether the journal was applied.
    Record changed = Check(1, "P1", "planted");
    p.after.assign(changed.begin(), changed.end());
    WriteFileBytes(folder.path() + "/ISAM0.JNL", JournalBytes(p));
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, folder.Name().c_str()), ISAM_OK);
    Record r{};
    ASSERT_EQ(ReadISAM(&f, 1, "0001", r.data()), ISAM_OK);
    EXPECT_EQ(Memo(r), "planted");
    CloseISAM(&f);
    EXPECT_EQ(SetAsideCount(folder.path()), 0);
}

TEST(IsamHostile, ALinkAtTheJournalsNameIsSetAsideAndItsTargetLeftAlone) {
    ScratchFolder folder;
    MakeChecks(folder.Name(), {1, 2});
    const std::string target = folder.path() + "/precious";
    WriteFileBytes(target, Bytes(100, 'x'));
    ASSERT_EQ(symlink(target.c_str(), (folder.path() + "/ISAM0.JNL").c_str()), 0);
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, folder.Name().c_str()), ISAM_OK);
    Record r = Check(3, "P0", "m3");
    ASSERT_EQ(StoreISAM(&f, r.data()), ISAM_OK);  // its own journal elsewhere than through the link
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    CloseISAM(&f);
    EXPECT_EQ(ReadFileBytes(target), Bytes(100, 'x'));
    // The link itself was renamed; its target keeps both its name and its bytes.
    EXPECT_TRUE(fs::is_symlink(folder.path() + "/ISAM0.JNL.bad"));
    char name[256];
    EXPECT_EQ(JournalSetAsideISAM(name, sizeof name), 1);
    ASSERT_EQ(OpenISAM(&f, folder.Name().c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f, 1), "0001 0002 0003");
    CloseISAM(&f);
}

TEST(IsamHostile, DataFilesOfAnotherLayoutOrSizeAreRefusedAtOnce) {
    ScratchFolder folder;
    // Another record length than the caller's records have.
    ASSERT_EQ(CreateISAM(folder.Name("Long").c_str(), &kOneKey), ISAM_OK);
    IsamFile f{};
    // The file is sound in itself: the refusal comes from the layout given as third argument, and
    // with kOneKey the same file opens.
    EXPECT_EQ(OpenISAM(&f, folder.Name("Long").c_str(), &kChecks), ISAM_DAMAGED);
    EXPECT_EQ(f.dataSet, nullptr);
    ASSERT_EQ(OpenISAM(&f, folder.Name("Long").c_str(), &kOneKey), ISAM_OK);
    EXPECT_EQ(OpenISAM(&f, folder.Name("Long").c_str(), &kChecks), ISAM_DAMAGED);  // an open block too
    CloseISAM(&f);
    // A sparse file larger than any data set of its layout.
    MakeChecks(folder.Name(), {1});
    // The cast is needed because 3 << 30 = 3221225472 does not fit a 32-bit int. The file grows
    // without any data being written, to a size that would hold over 26 million slots of 121
    // bytes.
    ASSERT_EQ(truncate(folder.File().c_str(), int64_t{3} << 30), 0);
    EXPECT_EQ(OpenISAM(&f, folder.Name().c_str()), ISAM_DAMAGED);
    EXPECT_EQ(fs::file_size(folder.File()), uint64_t{3} << 30);  // left as it was
}

TEST(IsamHostile, AZeroTailIsNoRecordsAndOpensRepaired) {
    ScratchFolder folder;
    MakeChecks(folder.Name(), {1, 2});
    Bytes bytes = ReadFileBytes(folder.File());
    // Two steps are needed, since going straight to five slots would keep the end mark in slot 2.
    // Cutting to 276 bytes first and then growing to 639 leaves slots 2, 3 and 4 all zero.
    bytes.resize(34 + 2 * kLength);     // the end slot lost...
    bytes.resize(34 + 5 * kLength, 0);  // ...and the new size reached the disk
    WriteFileBytes(folder.File(), bytes);
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, folder.Name().c_str()), ISAM_OK);
    // A zero slot carries neither the deleted mark nor the end mark, yet it must not turn up as a
    // record with an empty key.
    EXPECT_EQ(Contents(&f), "0001 0002 | 0001 0002 | m1 m2");
    CloseISAM(&f);
    EXPECT_TRUE(OnlyEndSlotsFrom(ReadFileBytes(folder.File()), 2));
}

}  // namespace
