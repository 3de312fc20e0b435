// Every length a small data file could be cut to opens with the whole records
// before the cut, or is refused as damaged: never a crash, never a read past
// the end (this test also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include "isam_test_support.h"

using namespace isamtest;

namespace {

const int kNumbers[] = {40, 10, 30, 20, 50};
constexpr std::size_t kDeletedSlot = 2;  // number 30

Record SlotRecord(std::size_t i) {
    return Check(kNumbers[i], i % 2 ? "Odd" : "Even", ("memo " + std::to_string(i)).c_str());
}

// The contents of a data set holding the first SLOTS slots' live records.
std::string ContentsOfFirst(const std::string& name, std::size_t slots) {
    EXPECT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_OK);
    IsamFile f{};
    EXPECT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    for (std::size_t i = 0; i < slots; ++i) {
        if (i == kDeletedSlot) continue;
        Record r = SlotRecord(i);
        EXPECT_EQ(StoreISAM(&f, r.data()), ISAM_OK);
    }
    std::string c = Contents(&f);
    CloseISAM(&f);
    return c;
}

TEST(IsamTruncation, EveryCutOpensWithTheWholeRecordsBeforeItOrIsRefused) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    ASSERT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_OK);
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    for (std::size_t i = 0; i < 5; ++i) {
        Record r = SlotRecord(i);
        ASSERT_EQ(StoreISAM(&f, r.data()), ISAM_OK);
    }
    Record doomed = SlotRecord(kDeletedSlot);
    ASSERT_EQ(DeleteISAM(&f, doomed.data()), ISAM_OK);
    ASSERT_EQ(CloseISAM(&f), ISAM_OK);
    const auto bytes = ReadFileBytes(name + ".IDT");
    ASSERT_EQ(bytes.size(), 34u + (1 + kGrowth) * 121);

    std::vector<std::string> expected;
    for (std::size_t n = 0; n <= 5; ++n) expected.push_back(ContentsOfFirst(folder.Name("Model"), n));
    ASSERT_EQ(expected[5], "0010 0020 0040 0050 | 0040 0050 0010 0020 | memo 1 memo 3 memo 0 memo 4");

    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        WriteFileBytes(name + ".IDT", std::vector<unsigned char>(bytes.begin(), bytes.begin() + length));
        IsamFile g{};
        const int16_t status = OpenISAM(&g, name.c_str());
        if (length < 34) {
            EXPECT_EQ(status, ISAM_DAMAGED) << length;
            continue;
        }
        ASSERT_EQ(status, ISAM_OK) << length;
        const std::size_t wholeSlots = std::min<std::size_t>((length - 34) / 121, 5);
        EXPECT_EQ(Contents(&g), expected[wholeSlots]) << length;
        ASSERT_EQ(CloseISAM(&g), ISAM_OK);
        // Opening gave the file its end slot back (and cut what was behind
        // it, unless that was whole spare end slots): it opens the same again.
        EXPECT_TRUE(OnlyEndSlotsFrom(ReadFileBytes(name + ".IDT"), wholeSlots)) << length;
        ASSERT_EQ(OpenISAM(&g, name.c_str()), ISAM_OK);
        EXPECT_EQ(Contents(&g), expected[wholeSlots]) << length;
        CloseISAM(&g);
    }
}

}  // namespace
