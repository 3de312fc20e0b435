// The data file byte for byte, as other programs read it with plain file
// calls: header, slots at 34 + n * length, "***DE", "/*EOF"; and the files
// that are refused.
#include <gtest/gtest.h>
#include <filesystem>

#include "isam_test_support.h"

using namespace isamtest;

namespace {

using Bytes = std::vector<unsigned char>;

// The values end at byte 20: eight bytes of mark, then six 16-bit numbers, low byte first, so a
// length of 121 becomes 79 00 in hex at bytes 8 and 9. Key 1's offset lies at byte 12 and key 2's
// length at byte 18, which the table of damaged files below relies on. The rest up to 34 is zero.
Bytes Header(int length, int keyCount, int off1, int len1, int off2, int len2) {
    Bytes h = {'P', 'N', 'N', 'T', 'I', 'D', 'T', '1'};
    for (int v : {length, keyCount, off1, len1, off2, len2}) {
        h.push_back(static_cast<unsigned char>(v & 0xFF));
        h.push_back(static_cast<unsigned char>(v >> 8));
    }
    h.resize(34, 0);
    return h;
}

void Append(Bytes& to, const void* bytes, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    to.insert(to.end(), b, b + size);
}

Bytes EndSlot(int length) {
    Bytes end(static_cast<std::size_t>(length), 0);
    std::memcpy(end.data(), "/*EOF", 5);
    return end;
}

TEST(IsamFormat, SlotsFollowTheHeaderInStoreOrderWithMarksForDeletedAndEnd) {
    // The end slot follows the last slot; behind it the file holds spare end
    // slots that later stores fill, added kGrowth at a time.
    ScratchFolder folder;
    const std::string name = folder.Name();
    ASSERT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_OK);
    Bytes expected = Header(121, 2, 0, 4, 5, 30);
    Bytes end = EndSlot(121);
    Bytes fresh = expected;
    Append(fresh, end.data(), end.size());
    EXPECT_EQ(ReadFileBytes(name + ".IDT"), fresh);

    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    // Neither key rises in the order of the stores (9, 1, 5 and Zed, Abe, May), so a file with its
    // slots sorted by a key would fail the comparison below.
    Record a = Check(9, "Zed", "a"), b = Check(1, "Abe", "b"), c = Check(5, "May", "c");
    for (Record* r : {&a, &b, &c}) ASSERT_EQ(StoreISAM(&f, r->data()), ISAM_OK);
    ASSERT_EQ(DeleteISAM(&f, b.data()), ISAM_OK);
    Record read{};
    ASSERT_EQ(ReadISAM(&f, 1, "0005", read.data()), ISAM_OK);
    std::snprintf(c.data() + 83, 31, "changed");
    ASSERT_EQ(ModifyISAM(&f, c.data()), ISAM_OK);

    Record deleted = b;
    std::memcpy(deleted.data(), "***DE", 5);  // only the mark is written over
    for (const Record* r : {&a, &deleted, &c}) Append(expected, r->data(), r->size());
    // The new file's one end slot and the kGrowth slots added by the first growth make slots 0 to
    // kGrowth. Three are used, the deleted one included, so end slots stand from 3 to kGrowth.
    for (int spare = 3; spare < 1 + kGrowth; ++spare) Append(expected, end.data(), end.size());
    EXPECT_TRUE(OnlyEndSlotsFrom(ReadFileBytes(name + ".IDT"), 0));  // changes reach the file when the message ends
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    EXPECT_EQ(ReadFileBytes(name + ".IDT"), expected);
    ASSERT_EQ(CloseISAM(&f), ISAM_OK);
    EXPECT_EQ(ReadFileBytes(name + ".IDT"), expected);

    // Stores fill the spare slots; the one that finds none grows the file.
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    // With three slots used, kGrowth - 3 more stores fill the slots up to kGrowth - 1. Slot
    // kGrowth is then the only end slot left, and the size has not changed.
    for (int n = 100; n < 100 + kGrowth - 3; ++n) {
        Record r = Check(n, "Filler");
        ASSERT_EQ(StoreISAM(&f, r.data()), ISAM_OK);
    }
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    auto bytes = ReadFileBytes(name + ".IDT");
    EXPECT_EQ(bytes.size(), 34u + (1 + kGrowth) * 121);
    EXPECT_TRUE(OnlyEndSlotsFrom(bytes, kGrowth));
    Record last = Check(999, "Filler");
    // This record takes the last end slot, and an end slot has to follow it, so the file grows by
    // another kGrowth slots. The deleted slot 1 is not used again: if it were, an end slot would
    // have been left over and the size would stay as it was.
    ASSERT_EQ(StoreISAM(&f, last.data()), ISAM_OK);
    ASSERT_EQ(SyncISAM(), ISAM_OK);
    bytes = ReadFileBytes(name + ".IDT");
    EXPECT_EQ(bytes.size(), 34u + (1 + 2 * kGrowth) * 121);
    EXPECT_EQ(std::memcmp(bytes.data() + (34 + kGrowth * 121), last.data(), 121), 0);
    EXPECT_TRUE(OnlyEndSlotsFrom(bytes, kGrowth + 1));
    CloseISAM(&f);
}

TEST(IsamFormat, AOneKeyHeaderHasNoSecondKey) {
    ScratchFolder folder;
    // A second key of length 0 is accepted because the key count is 1; with a count of 2 it is
    // damage, as the next test shows.
    const IsamDescriptor payees{143, 1, {{0, 25, 0}, {0, 0, 0}}};
    ASSERT_EQ(CreateISAM(folder.Name("Payees").c_str(), &payees), ISAM_OK);
    Bytes expected = Header(143, 1, 0, 25, 0, 0);
    Bytes end = EndSlot(143);
    Append(expected, end.data(), end.size());
    EXPECT_EQ(ReadFileBytes(folder.Name("Payees") + ".IDT"), expected);
}

// A data file written by hand: the header, then slots (nullptr: the end slot).
Bytes File(const std::vector<const Record*>& slots) {
    Bytes file = Header(121, 2, 0, 4, 5, 30);
    for (const Record* r : slots) {
        if (r)
            Append(file, r->data(), r->size());
        else {
            Bytes end = EndSlot(121);
            Append(file, end.data(), end.size());
        }
    }
    return file;
}

TEST(IsamFormat, ForeignAndDamagedFilesAreRefusedAndLeftAsTheyWere) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    const Record one = Check(1, "A"), two = Check(2, "B");
    const Bytes good = File({&one, &two, nullptr});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    auto with = [&](std::size_t at, unsigned char value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // Cases made by with() differ from the good file in one byte. 0x80 at byte 9 makes the length
    // 0x8079, negative as a 16-bit number; key 1 at offset 120 with 4 bytes would end at 124, past
    // the record's 121. The duplicate case has a sound header and whole slots, and is refused
    // because key 1 must be unique.
    std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 33)},
        {"other magic", with(7, '2')},
        {"record length 4", with(8, 4)},
        {"record length negative", with(9, 0x80)},
        {"key count 3", with(10, 3)},
        {"key 1 past the record", with(12, 120)},
        {"key 2 of length 0", with(18, 0)},
        {"spare header byte set", with(33, 1)},
        {"text file", Bytes(80, 'x')},
        {"duplicate key 1", File({&one, &one, nullptr})},
    };
    for (const Case& c : cases) {
        WriteFileBytes(name + ".IDT", c.bytes);
        IsamFile f{};
        EXPECT_EQ(OpenISAM(&f, name.c_str()), ISAM_DAMAGED) << c.what;
        EXPECT_EQ(f.dataSet, nullptr) << c.what;
        // A refused file gets no repair, unlike the cut files in the next test.
        EXPECT_EQ(ReadFileBytes(name + ".IDT"), c.bytes) << c.what;
    }
    std::filesystem::create_directory(folder.Name("Folder") + ".IDT");
    IsamFile f{};
    EXPECT_EQ(OpenISAM(&f, folder.Name("Folder").c_str()), ISAM_DAMAGED);
}

TEST(IsamFormat, ACutFileOpensWithItsWholeRecordsAndGetsItsEndSlotBack) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    const Record one = Check(1, "A"), two = Check(2, "B"), three = Check(3, "C");
    const Bytes whole = File({&one, &two, &three, nullptr});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* walk;
        Bytes after;
    };
    const Bytes clean2 = File({&one, &two, nullptr});
    Bytes junkBehind = whole;
    Append(junkBehind, three.data(), 60);
    Bytes spareSlots = whole;
    for (int i = 0; i < 3; ++i) {
        Bytes end = EndSlot(121);
        Append(spareSlots, end.data(), end.size());
    }
    // The last spare slot keeps 71 of its 121 bytes. As the file no longer ends at the edge of a
    // slot, it is cut back to a single end slot, and the two whole spare slots go as well.
    Bytes spareCut = Bytes(spareSlots.begin(), spareSlots.end() - 50);
    Bytes noEnd = File({&one, &two});
    // The first cut is at 34 + 2 * 121 + 70 = 346, which leaves 70 bytes of the third record, so
    // that record is dropped. The second, at 34 + 3 * 121 + 3 = 400, falls inside the end mark and
    // costs no record.
    for (const Case& c : std::vector<Case>{
             {"cut inside the last record", Bytes(whole.begin(), whole.begin() + (34 + 2 * 121 + 70)), "0001 0002",
              clean2},
             {"cut inside the end mark", Bytes(whole.begin(), whole.begin() + (34 + 3 * 121 + 3)), "0001 0002 0003",
              whole},
             {"no end slot", noEnd, "0001 0002", clean2},
             {"bytes behind the end slot", junkBehind, "0001 0002 0003", whole},
             {"spare end slots", spareSlots, "0001 0002 0003", spareSlots},  // kept as they are
             {"cut inside a spare end slot", spareCut, "0001 0002 0003", whole},
             {"only a header", Header(121, 2, 0, 4, 5, 30), "950", File({nullptr})},
         }) {
        WriteFileBytes(name + ".IDT", c.bytes);
        IsamFile f{};
        ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK) << c.what;
        EXPECT_EQ(Walk(&f, 1), c.walk) << c.what;
        // Compared while the data set is still open and before any store, so the repair is the
        // work of OpenISAM alone.
        EXPECT_EQ(ReadFileBytes(name + ".IDT"), c.after) << c.what;
        Record four = Check(4, "D");
        ASSERT_EQ(StoreISAM(&f, four.data()), ISAM_OK) << c.what;
        ASSERT_EQ(CloseISAM(&f), ISAM_OK);
        ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK) << c.what;
        // Walk gives "950" for a data set without records, so the new record is then expected
        // alone. The names A to D rise with the numbers, so key 2 has the same order as key 1 and
        // the new record comes last.
        EXPECT_EQ(Walk(&f, 2), std::string(c.walk) == "950" ? "0004" : std::string(c.walk) + " 0004") << c.what;
        CloseISAM(&f);
    }
}

}  // namespace
