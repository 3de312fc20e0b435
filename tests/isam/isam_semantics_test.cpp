// What the callers rely on: keys, uniqueness, walks, modify and delete during
// walks, counted opens, shared data sets, and the refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <set>

#include "isam_test_support.h"

using namespace isamtest;

namespace {

// Checks what one process sees of the record calls: exact reads, walks, stores, rewrites, deletes,
// counted opens, change callbacks, refusals and status texts. The fixture hands a test a new,
// empty data set with two keys, open through f_; tests of creating, reopening and error texts
// stand outside it and set up what they need themselves. Order of calls matters, because a block
// remembers two things: the current record, which a read sets and ModifyISAM rewrites, and the
// place of a walk, which ReadFirstISAM sets and ReadNextISAM moves on. DeleteISAM needs neither
// and finds its record by the key in the buffer it is given.
class IsamSemantics : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown.
    void SetUp() override {
        name_ = folder_.Name();
        ASSERT_EQ(CreateISAM(name_.c_str(), &kChecks), ISAM_OK);
        ASSERT_EQ(OpenISAM(&f_, name_.c_str()), ISAM_OK);
    }
    // Opens are counted, so one CloseISAM may not be enough for a test that opened f_ twice. The
    // members are destroyed after this, so the data set is closed before folder_ goes.
    void TearDown() override {
        while (f_.openCount > 0) CloseISAM(&f_);
    }
    // ASSERT_EQ returns from this helper only, not from the test that called it; the number in the
    // message tells which store failed.
    void Store(int number, const char* payee, const char* memo = "") {
        Record r = Check(number, payee, memo);
        ASSERT_EQ(StoreISAM(&f_, r.data()), ISAM_OK) << number;
    }

    ScratchFolder folder_;
    std::string name_;
    // The braces zero the block, so openCount is 0 until OpenISAM succeeds and TearDown has
    // nothing to close if SetUp fails early.
    IsamFile f_{};
};

// Key 1 is the four-digit number at byte 0. Key 2 is 30 bytes at byte 5 and holds the payee filled
// with blanks to 25 characters, then the number again, so "Gas Co" alone is not a full value.
TEST_F(IsamSemantics, ReadsByEitherKeyAndCopiesTheWholeRecord) {
    Store(7, "Gas Co", "July");
    Record r{};
    ASSERT_EQ(ReadISAM(&f_, 1, "0007", r.data()), ISAM_OK);
    EXPECT_EQ(r, Check(7, "Gas Co", "July"));
    Record byPayee{};
    ASSERT_EQ(ReadISAM(&f_, 2, "Gas Co                   0007", byPayee.data()), ISAM_OK);
    EXPECT_EQ(byPayee, r);
    EXPECT_EQ(ReadISAM(&f_, 1, "0008", r.data()), ISAM_NOT_FOUND);
    EXPECT_EQ(ReadISAM(&f_, 2, "Gas Co", r.data()), ISAM_NOT_FOUND);  // key 2 needs the whole value
}

TEST_F(IsamSemantics, KeyValuesEndAtTheirNulOrAtTheKeyLength) {
    Record stored = Check(12, "Rent");
    // Byte 34 is the last of key 2. With a NUL there the value has 29 characters, one less than
    // the key's length.
    stored[5 + 29] = '\0';
    ASSERT_EQ(StoreISAM(&f_, stored.data()), ISAM_OK);
    Record r{};
    // Longer than the key: only the first four characters count.
    EXPECT_EQ(ReadISAM(&f_, 1, "0012 and more", r.data()), ISAM_OK);
    // Bytes behind the NUL do not count, in the stored record or in the key.
    Record other = Check(13, "Rent");
    other[2] = '\0';
    other[3] = 'x';  // key 1 value "00"
    ASSERT_EQ(StoreISAM(&f_, other.data()), ISAM_OK);
    // Key 1 of the stored record is "00", NUL, "x" and this one is "00", NUL, "y": they match
    // because comparing stops at the NUL.
    char key[5] = {'0', '0', '\0', 'y', 'z'};
    ASSERT_EQ(ReadISAM(&f_, 1, key, r.data()), ISAM_OK);
    EXPECT_EQ(r, other);
    Record same = Check(14, "Rent");
    same[2] = '\0';  // "00" again, other bytes behind the NUL
    EXPECT_EQ(StoreISAM(&f_, same.data()), ISAM_DUPLICATE_KEY);
}

// Key and result share memory here, so ReadISAM must be done with the key before it copies the
// record over it. The payee or memo put in each buffer is wrong on purpose: the right memo
// afterwards shows that the stored record replaced it.
TEST_F(IsamSemantics, TheKeyMayBeTheRecordBufferItself) {
    Store(21, "Alpha", "first");
    Store(22, "Beta", "second");
    Record buffer = Check(22, "Zulu", "overwritten");  // key 1 at its start
    ASSERT_EQ(ReadISAM(&f_, 1, buffer.data(), buffer.data()), ISAM_OK);
    EXPECT_EQ(Memo(buffer), "second");
    Record byKey2 = Check(21, "Alpha", "stale");
    ASSERT_EQ(ReadISAM(&f_, 2, byKey2.data() + 5, byKey2.data()), ISAM_OK);
    EXPECT_EQ(Memo(byKey2), "first");
}

TEST_F(IsamSemantics, ADuplicateKey1IsRefusedAndChangesNothing) {
    Store(5, "Gas Co", "kept");
    // Comparing the whole file, not just the records, also catches a refused store that leaves
    // stray bytes behind.
    const auto before = ReadFileBytes(name_ + ".IDT");
    Record twin = Check(5, "Other", "refused");
    EXPECT_EQ(StoreISAM(&f_, twin.data()), ISAM_DUPLICATE_KEY);
    EXPECT_EQ(ReadFileBytes(name_ + ".IDT"), before);
    Record r{};
    ASSERT_EQ(ReadISAM(&f_, 1, "0005", r.data()), ISAM_OK);
    EXPECT_EQ(Memo(r), "kept");
    EXPECT_EQ(Walk(&f_, 1), "0005");
}

// Unlike key 1, key 2 may repeat. Among equal values the record stored first comes first, both in
// a walk and in an exact read, whatever the numbers are.
TEST_F(IsamSemantics, EqualKey2ValuesKeepStoreOrder) {
    // Same key-2 value for three records (bytes 5..34 equal), stored out of number order.
    for (int n : {30, 10, 20}) {
        Record r = Check(n, "Same");
        // Check puts the number into key 2, which would make the three values differ. The text has
        // 29 characters, so copying 30 brings its NUL along and fills the key exactly.
        std::memcpy(r.data() + 5, "Same payee key 2 value.......", 30);
        ASSERT_EQ(StoreISAM(&f_, r.data()), ISAM_OK);
    }
    Store(5, "Aardvark");
    EXPECT_EQ(Walk(&f_, 2), "0005 0030 0010 0020");
    EXPECT_EQ(Walk(&f_, 1), "0005 0010 0020 0030");
    Record r{};
    ASSERT_EQ(ReadISAM(&f_, 2, "Same payee key 2 value.......", r.data()), ISAM_OK);
    EXPECT_EQ(Number(r), "0030");  // the first stored
}

// ReadFirstISAM copies the first match but leaves the place before it, so the first ReadNextISAM
// returns that same record again. The prefix only chooses the start; it does not end the walk.
TEST_F(IsamSemantics, ReadFirstPlacesBeforeThePrefixAndTheWalkGoesOnToTheEnd) {
    for (auto [n, payee] :
         std::vector<std::pair<int, const char*>>{{1, "Gas Co"}, {2, "Bank"}, {3, "Gas Works"}, {4, "Zoo"}, {5, "Ga"}})
        Store(n, payee);
    Record r{};
    ASSERT_EQ(ReadFirstISAM(&f_, 2, "Gas", r.data()), ISAM_OK);
    EXPECT_EQ(Number(r), "0001");  // the first record with the prefix is copied too
    struct Case {
        int16_t key;
        const char* prefix;
        const char* walk;
    };
    // By payee the order is Bank 2, Ga 5, Gas Co 1, Gas Works 3, Zoo 4. "Gas" therefore starts at
    // 1 and runs on through 3 to 4. Where no key has the prefix, Walk gives "950" in place of
    // numbers.
    for (const Case& c : std::vector<Case>{
             {2, "Gas", "0001 0003 0004"},  // on past the prefix, to the end
             {2, "", "0002 0005 0001 0003 0004"},
             {2, "Ga ", "0005 0001 0003 0004"},  // "Ga" padded with blanks
             {2, "Gaz", "950"},                  // no key begins with it, though "Zoo" follows
             {1, "0003", "0003 0004 0005"},
             {1, "00031", "0003 0004 0005"},  // a prefix is cut at the key length
             {1, "1", "950"},
         })
        EXPECT_EQ(Walk(&f_, c.key, c.prefix), c.walk) << c.key << " '" << c.prefix << "'";
}

TEST_F(IsamSemantics, AWalkEndsAndAFailedReadFirstLeavesNoWalk) {
    Store(1, "A");
    Record r{};
    ASSERT_EQ(ReadFirstISAM(&f_, 1, "", r.data()), ISAM_OK);
    ASSERT_EQ(ReadNextISAM(&f_, 1, r.data()), ISAM_OK);
    EXPECT_EQ(ReadNextISAM(&f_, 1, r.data()), ISAM_END_OF_FILE);
    // Asking again after the end gives the end again; the walk does not start over.
    EXPECT_EQ(ReadNextISAM(&f_, 1, r.data()), ISAM_END_OF_FILE);
    ASSERT_EQ(ReadFirstISAM(&f_, 1, "", r.data()), ISAM_OK);
    EXPECT_EQ(ReadNextISAM(&f_, 2, r.data()), ISAM_END_OF_FILE);  // not the walk's key
    EXPECT_EQ(ReadFirstISAM(&f_, 1, "9", r.data()), ISAM_NOT_FOUND);
    // The walk begun above had not yet returned 0001, so an end of file here means that no place
    // was left to go on from.
    EXPECT_EQ(ReadNextISAM(&f_, 1, r.data()), ISAM_END_OF_FILE);
    IsamFile empty{};
    ASSERT_EQ(CreateISAM(folder_.Name("Empty").c_str(), &kChecks), ISAM_OK);
    ASSERT_EQ(OpenISAM(&empty, folder_.Name("Empty").c_str()), ISAM_OK);
    EXPECT_EQ(ReadFirstISAM(&empty, 1, "", r.data()), ISAM_NOT_FOUND);
    CloseISAM(&empty);
}

TEST_F(IsamSemantics, ModifyRewritesTheRecordLastReadAndKeepsThePlace) {
    for (int n = 1; n <= 4; ++n) Store(n, "Payee");
    Record r{};
    ASSERT_EQ(ReadFirstISAM(&f_, 1, "", r.data()), ISAM_OK);
    std::string seen;
    while (ReadNextISAM(&f_, 1, r.data()) == ISAM_OK) {
        seen += Number(r) + " ";
        // The memo starts at byte 83 and is outside both keys, so changing it passes ModifyISAM's
        // key check. ReadNextISAM has just made this the current record, so no separate read is
        // needed.
        std::snprintf(r.data() + 83, 31, "seen %s", Number(r).c_str());
        ASSERT_EQ(ModifyISAM(&f_, r.data()), ISAM_OK);
    }
    EXPECT_EQ(seen, "0001 0002 0003 0004 ");
    // Reading the records again by key shows that each rewrite reached its own record and not a
    // neighbour.
    for (int n = 1; n <= 4; ++n) {
        Record k = Check(n, "Payee");
        ASSERT_EQ(ReadISAM(&f_, 1, k.data(), k.data()), ISAM_OK);
        EXPECT_EQ(Memo(k), "seen " + Number(k));
    }
}

TEST_F(IsamSemantics, ModifyIsRefusedWithoutACurrentRecordOrWithChangedKeys) {
    Store(1, "Gas Co", "old");
    Record r = Check(1, "Gas Co", "new");
    EXPECT_EQ(ModifyISAM(&f_, r.data()), ISAM_NO_CURRENT);  // nothing read yet through this block
    ASSERT_EQ(ReadISAM(&f_, 1, "0001", r.data()), ISAM_OK);
    Record key1 = Check(2, "Gas Co", "new");
    // Check(2, ...) changes the number inside key 2 as well. Copying key 2 back from the record
    // read leaves key 1 as the only difference, so each key is tested by itself.
    std::memcpy(key1.data() + 5, r.data() + 5, 30);  // only key 1 differs
    EXPECT_EQ(ModifyISAM(&f_, key1.data()), ISAM_KEY_CHANGED);
    Record key2 = Check(1, "Gas Company", "new");
    EXPECT_EQ(ModifyISAM(&f_, key2.data()), ISAM_KEY_CHANGED);
    Record behindNul = r;
    behindNul[4] = 'X';  // behind key 1's length: not part of the key
    // No read comes between the two refusals and this call, so a refused ModifyISAM leaves the
    // current record as it was.
    EXPECT_EQ(ModifyISAM(&f_, behindNul.data()), ISAM_OK);
    ASSERT_EQ(DeleteISAM(&f_, r.data()), ISAM_OK);
    EXPECT_EQ(ModifyISAM(&f_, r.data()), ISAM_NO_CURRENT);  // the current record is gone
    EXPECT_EQ(ReadISAM(&f_, 1, "0001", r.data()), ISAM_NOT_FOUND);
}

TEST_F(IsamSemantics, DeleteDuringAWalkGoesOnWithTheNextRecord) {
    for (int n = 1; n <= 6; ++n) Store(n, "P");
    Record r{};
    ASSERT_EQ(ReadFirstISAM(&f_, 1, "", r.data()), ISAM_OK);
    std::string seen;
    while (ReadNextISAM(&f_, 1, r.data()) == ISAM_OK) {
        seen += Number(r) + " ";
        if (Number(r) == "0002") {
            ASSERT_EQ(DeleteISAM(&f_, r.data()), ISAM_OK);  // the record just read
            // This record was built, not read. Its key is enough for DeleteISAM, and the walk must
            // then step over two gaps, from 0002 to 0004.
            Record three = Check(3, "P");
            ASSERT_EQ(DeleteISAM(&f_, three.data()), ISAM_OK);  // and the one after it
        }
    }
    EXPECT_EQ(seen, "0001 0002 0004 0005 0006 ");
    // Before the first ReadNextISAM the place is before the record found: when
    // it is deleted, the walk starts with the one after it.
    ASSERT_EQ(ReadFirstISAM(&f_, 2, "", r.data()), ISAM_OK);
    ASSERT_EQ(DeleteISAM(&f_, r.data()), ISAM_OK);
    EXPECT_EQ(Walk(&f_, 2).substr(0, 4), "0004");
    ASSERT_EQ(ReadFirstISAM(&f_, 1, "", r.data()), ISAM_OK);
    // Here r holds 0004, the first record left. The place before it must survive its deletion, so
    // that the next step gives 0005.
    ASSERT_EQ(DeleteISAM(&f_, r.data()), ISAM_OK);
    ASSERT_EQ(ReadNextISAM(&f_, 1, r.data()), ISAM_OK);
    EXPECT_EQ(Number(r), "0005");
    Record missing = Check(99, "P");
    EXPECT_EQ(DeleteISAM(&f_, missing.data()), ISAM_NOT_FOUND);
}

// A walk follows the live order, not a copy made at its start. Whether a new record is seen
// depends only on its key lying ahead of the place: 40 sorts after the last record the walk began
// with and is still reached.
TEST_F(IsamSemantics, RecordsStoredDuringAWalkAreSeenInKeyOrder) {
    for (int n : {10, 20, 30}) Store(n, "P");
    Record r{};
    ASSERT_EQ(ReadFirstISAM(&f_, 1, "", r.data()), ISAM_OK);
    std::string seen;
    while (ReadNextISAM(&f_, 1, r.data()) == ISAM_OK) {
        seen += Number(r) + " ";
        if (Number(r) == "0020") {
            Store(5, "P");   // behind the place: not seen
            Store(25, "P");  // ahead of it: seen
            Store(40, "P");
        }
    }
    EXPECT_EQ(seen, "0010 0020 0025 0030 0040 ");
}

TEST_F(IsamSemantics, LongWalksSurviveChangesAcrossIndexChunks) {
    // Enough records that the order is kept in several pieces.
    for (int n = 1; n <= 3000; ++n) Store(n, n % 2 ? "Odd" : "Even");
    Record r{};
    ASSERT_EQ(ReadFirstISAM(&f_, 2, "Odd", r.data()), ISAM_OK);
    int seen = 0;
    int last = 0;
    while (ReadNextISAM(&f_, 2, r.data()) == ISAM_OK) {
        const int n = std::stoi(Number(r));
        // Payees are equal among the odd records, so key 2 orders them by number. A record
        // returned twice or out of order after a deletion fails here; one left out shows in the
        // count below.
        ASSERT_GT(n, last);
        last = n;
        ++seen;
        if (n % 10 == 1) {
            ASSERT_EQ(DeleteISAM(&f_, r.data()), ISAM_OK);
        }
    }
    // Half of the 3000 numbers are odd, and "Odd" is the last payee in the order, so the walk ends
    // after 1500.
    EXPECT_EQ(seen, 1500);
    // The numbers ending in 1 were deleted, 300 of them. Each of the 2700 left takes four digits
    // and a blank, without a blank after the last: 2700 * 5 - 1 = 13499.
    EXPECT_EQ(Walk(&f_, 1).size(), (3000 - 300) * 5 - 1);
}

TEST_F(IsamSemantics, OpensOfOneBlockAreCountedAndAnotherNameIsRefused) {
    Store(1, "P");
    ASSERT_EQ(OpenISAM(&f_, name_.c_str()), ISAM_OK);
    EXPECT_EQ(f_.openCount, 2);
    const std::string other = folder_.Name("Other");
    ASSERT_EQ(CreateISAM(other.c_str(), &kOneKey), ISAM_OK);
    // The refusal must leave the count at 2 as well as the data set: the two closes below succeed
    // and the third finds the block closed.
    EXPECT_EQ(OpenISAM(&f_, other.c_str()), ISAM_OTHER_NAME);
    Record r{};
    // The other data set has one key, so a successful read by key 2 shows that the block still
    // belongs to the first.
    EXPECT_EQ(ReadISAM(&f_, 2, "P                        0001", r.data()), ISAM_OK);  // still the checks
    ASSERT_EQ(CloseISAM(&f_), ISAM_OK);
    EXPECT_EQ(ReadISAM(&f_, 1, "0001", r.data()), ISAM_OK);  // one open left
    ASSERT_EQ(CloseISAM(&f_), ISAM_OK);
    EXPECT_EQ(ReadISAM(&f_, 1, "0001", r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(CloseISAM(&f_), ISAM_NOT_OPEN);
    ASSERT_EQ(OpenISAM(&f_, other.c_str()), ISAM_OK);  // a closed block takes any name
}

// Inside one process two blocks may share a data set, even when the names are spelled differently.
// Each has its own current record, so second must read before it can modify.
TEST_F(IsamSemantics, TwoBlocksOnOneDataSetSeeEachOthersChanges) {
    IsamFile second{};
    // Another spelling of the name: a backslash separates folders.
    ASSERT_EQ(OpenISAM(&second, (folder_.path() + "/.\\Checks").c_str()), ISAM_OK);
    Store(1, "P", "from first");
    Record r{};
    ASSERT_EQ(ReadISAM(&second, 1, "0001", r.data()), ISAM_OK);
    std::snprintf(r.data() + 83, 31, "from second");
    ASSERT_EQ(ModifyISAM(&second, r.data()), ISAM_OK);
    ASSERT_EQ(ReadISAM(&f_, 1, "0001", r.data()), ISAM_OK);
    EXPECT_EQ(Memo(r), "from second");
    // Closing one block must not close the data set under the other, which goes on storing and
    // walking.
    ASSERT_EQ(CloseISAM(&f_), ISAM_OK);
    Record two = Check(2, "P");
    EXPECT_EQ(StoreISAM(&second, two.data()), ISAM_OK);
    EXPECT_EQ(Walk(&second, 1), "0001 0002");
    ASSERT_EQ(CloseISAM(&second), ISAM_OK);
    ASSERT_EQ(OpenISAM(&f_, name_.c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f_, 1), "0001 0002");
}

TEST_F(IsamSemantics, AStaleCopyOfAClosedBlockReadsAsClosed) {
    // CloseISAM changes f_ but cannot reach this copy, whose fields still look open. The calls
    // must therefore find out that the data set is gone by more than the block's own fields.
    IsamFile copy = f_;
    ASSERT_EQ(CloseISAM(&f_), ISAM_OK);
    Record r{};
    EXPECT_EQ(ReadISAM(&copy, 1, "0001", r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(StoreISAM(&copy, r.data()), ISAM_NOT_OPEN);
}

TEST_F(IsamSemantics, RecordsThatWouldReadAsMarksAreRefused) {
    Store(1, "P");
    for (const char* mark : {"***DEALS", "/*EOF Corp"}) {
        Record r{};
        std::memcpy(r.data(), mark, std::strlen(mark));
        EXPECT_EQ(StoreISAM(&f_, r.data()), ISAM_RESERVED_MARK) << mark;
    }
    Record r{};
    ASSERT_EQ(ReadISAM(&f_, 1, "0001", r.data()), ISAM_OK);
    // These five bytes also change key 1 from "0001" to "***D". The status expected is the one for
    // the mark, so that check comes before the comparison of keys.
    std::memcpy(r.data(), "***DE", 5);
    EXPECT_EQ(ModifyISAM(&f_, r.data()), ISAM_RESERVED_MARK);
    EXPECT_EQ(Walk(&f_, 1), "0001");
}

TEST_F(IsamSemantics, BadCallsGetTheirOwnStatus) {
    IsamFile closed{};
    Record r{};
    EXPECT_EQ(ReadISAM(&closed, 1, "0001", r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(ReadFirstISAM(&closed, 1, "", r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(ReadNextISAM(&closed, 1, r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(StoreISAM(&closed, r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(ModifyISAM(&closed, r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(DeleteISAM(&closed, r.data()), ISAM_NOT_OPEN);
    EXPECT_EQ(ReadISAM(nullptr, 1, "0001", r.data()), ISAM_NOT_OPEN);
    // Keys are numbered from 1 and this data set has two, so 0 and 3 are the nearest wrong numbers
    // on each side.
    for (int16_t key : {0, 3, -1}) {
        EXPECT_EQ(ReadISAM(&f_, key, "0001", r.data()), ISAM_BAD_KEY_NUMBER);
        EXPECT_EQ(ReadFirstISAM(&f_, key, "", r.data()), ISAM_BAD_KEY_NUMBER);
    }
    const std::string oneKey = folder_.Name("Catgy");
    ASSERT_EQ(CreateISAM(oneKey.c_str(), &kOneKey), ISAM_OK);
    IsamFile g{};
    ASSERT_EQ(OpenISAM(&g, oneKey.c_str()), ISAM_OK);
    // The highest key number comes from the open data set's own descriptor: 2 is right for the
    // checks and wrong here.
    EXPECT_EQ(ReadFirstISAM(&g, 2, "", r.data()), ISAM_BAD_KEY_NUMBER);
    CloseISAM(&g);
    EXPECT_EQ(ReadISAM(&f_, 1, nullptr, r.data()), ISAM_BAD_ARGUMENT);
    EXPECT_EQ(StoreISAM(&f_, nullptr), ISAM_BAD_ARGUMENT);
    EXPECT_EQ(OpenISAM(&g, folder_.Name("Missing").c_str()), ISAM_NO_FILE);
    EXPECT_EQ(OpenISAM(&g, ""), ISAM_BAD_NAME);
    EXPECT_EQ(OpenISAM(&g, nullptr), ISAM_BAD_ARGUMENT);
    EXPECT_EQ(ReadISAM(&g, 1, "A", r.data()), ISAM_NOT_OPEN);  // a failed open leaves it closed
    EXPECT_EQ(CreateISAM((folder_.path() + "/no/such/folder/X").c_str(), &kChecks), ISAM_BAD_NAME);
}

// What a watcher heard: "S" store, "M" rewrite, "D" delete, then the key and
// the memo of the record before and after ("-" for none).
std::vector<std::string> heard[2];

// A null before means a store and a null after a delete. The key is taken as exactly four
// characters, while the memo is read up to its NUL. Rewriting memo a to b in record 1 gives "M0001
// a>b".
std::string Heard(const IsamChange* c) {
    const auto memo = [](const void* r) { return r ? std::string(static_cast<const char*>(r) + 83) : std::string("-"); };
    const char* kind = !c->before ? "S" : !c->after ? "D" : "M";
    return std::string(kind) + std::string(c->key1, 4) + " " + memo(c->before) + ">" + memo(c->after);
}

TEST_F(IsamSemantics, BothWatchersHearEveryChangeThatSucceededAndOnlyThose) {
    // The two registrations are independent: setting or clearing one leaves the other in place.
    // The callbacks capture nothing, which is why they write to heard outside the test.
    WatchChangesISAM([](const IsamChange* c) { heard[0].push_back(Heard(c)); }, nullptr);
    FollowChangesISAM([](const IsamChange* c) { heard[1].push_back(Heard(c)); });
    Store(1, "Gas Co", "a");
    Record r = Check(1, "Gas Co", "b");
    // The record read is thrown away; the call is there to make 0001 current for ModifyISAM.
    ASSERT_EQ(ReadISAM(&f_, 1, "0001", Record{}.data()), ISAM_OK);
    ASSERT_EQ(ModifyISAM(&f_, r.data()), ISAM_OK);
    EXPECT_EQ(StoreISAM(&f_, r.data()), ISAM_DUPLICATE_KEY);  // refused: not heard
    ASSERT_EQ(DeleteISAM(&f_, r.data()), ISAM_OK);
    WatchChangesISAM(nullptr, nullptr);
    Store(2, "Rent", "c");  // the follower alone
    ASSERT_EQ(ReadISAM(&f_, 1, "0002", Record{}.data()), ISAM_OK);
    ASSERT_EQ(ModifyISAM(&f_, Check(2, "Rent", "e").data()), ISAM_OK);
    // Registrations outlast the test body, so both are cleared before it ends; otherwise changes
    // made by later tests would be added to heard.
    FollowChangesISAM(nullptr);
    Store(3, "Rent", "d");  // nobody
    const std::vector<std::string> both = {"S0001 ->a", "M0001 a>b", "D0001 b>-"};
    EXPECT_EQ(heard[0], both);
    std::vector<std::string> follower = both;
    follower.emplace_back("S0002 ->c");
    follower.emplace_back("M0002 c>e");
    EXPECT_EQ(heard[1], follower);
}

TEST(IsamCreate, DescriptorsThatDoNotFitAreRefused) {
    ScratchFolder folder;
    struct Case {
        IsamDescriptor d;
        int16_t status;
    };
    // A key must lie wholly inside the record: offset 118 with length 4 ends at 122, and so does
    // offset 5 with length 117, one byte past 121. Only the first keyCount keys are checked.
    for (const Case& c : std::vector<Case>{
             {{121, 2, {{0, 4, 0}, {5, 30, 0}}}, ISAM_OK},
             {{137, 1, {{0, 1, 0}, {99, 99, 99}}}, ISAM_OK},  // an unused second key is not looked at
             {{4, 1, {{0, 1, 0}, {}}}, ISAM_BAD_DESCRIPTOR},  // too short for a deletion mark
             {{121, 0, {{0, 4, 0}, {}}}, ISAM_BAD_DESCRIPTOR},
             {{121, 3, {{0, 4, 0}, {5, 30, 0}}}, ISAM_BAD_DESCRIPTOR},
             {{121, 1, {{118, 4, 0}, {}}}, ISAM_BAD_DESCRIPTOR},  // past the record's end
             {{121, 1, {{0, 0, 0}, {}}}, ISAM_BAD_DESCRIPTOR},
             {{121, 1, {{-1, 4, 0}, {}}}, ISAM_BAD_DESCRIPTOR},
             {{121, 1, {{0, 4, 1}, {}}}, ISAM_BAD_DESCRIPTOR},  // the third word is always 0
             {{121, 2, {{0, 4, 0}, {5, 117, 0}}}, ISAM_BAD_DESCRIPTOR},
             {{-121, 1, {{0, 4, 0}, {}}}, ISAM_BAD_DESCRIPTOR},
         })
        EXPECT_EQ(CreateISAM(folder.Name().c_str(), &c.d), c.status) << c.d.recordLength << " " << c.d.keyCount;
    EXPECT_EQ(CreateISAM(folder.Name().c_str(), nullptr), ISAM_BAD_ARGUMENT);
}

TEST(IsamCreate, ReplacesAnEarlierDataSetWithAnEmptyOneOwnedByTheUserAlone) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1, 2, 3});
    ASSERT_EQ(chmod((name + ".IDT").c_str(), 0644), 0);
    // With the umask at 0 and the old file at 0644, mode 0600 can come only from CreateISAM
    // itself. The umask belongs to the whole process, so it is put back right after the call.
    const mode_t before = umask(0);
    EXPECT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_OK);
    umask(before);
    struct stat st {};
    ASSERT_EQ(stat((name + ".IDT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f, 1), "950");
    // While it is open it cannot be replaced.
    EXPECT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_IN_USE);
    CloseISAM(&f);
}

// The first close comes after one rewrite, one delete and one store, so the second open has to
// find all three kinds of change, and both key orders, in what was kept on disk.
TEST(IsamReopen, EveryChangeIsThereAfterClosingAndOpeningAgain) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {4, 1, 3, 2});
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    Record r{};
    ASSERT_EQ(ReadISAM(&f, 1, "0003", r.data()), ISAM_OK);
    std::snprintf(r.data() + 83, 31, "changed");
    ASSERT_EQ(ModifyISAM(&f, r.data()), ISAM_OK);
    Record two = Check(2, "P2");
    ASSERT_EQ(DeleteISAM(&f, two.data()), ISAM_OK);
    Record five = Check(5, "P2");
    ASSERT_EQ(StoreISAM(&f, five.data()), ISAM_OK);
    ASSERT_EQ(CloseISAM(&f), ISAM_OK);

    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f, 1), "0001 0003 0004 0005");
    // Records 1 and 4 share payee P1 and follow by number; 5 comes last with P2, the payee of the
    // deleted 2.
    EXPECT_EQ(Walk(&f, 2), "0003 0001 0004 0005");  // payees P0, P1, P1, P2
    ASSERT_EQ(ReadISAM(&f, 1, "0003", r.data()), ISAM_OK);
    EXPECT_EQ(Memo(r), "changed");
    EXPECT_EQ(ReadISAM(&f, 1, "0002", r.data()), ISAM_NOT_FOUND);
    CloseISAM(&f);
}

TEST(IsamErrorText, EveryStatusHasAShortTextOfItsOwn) {
    std::set<std::string> texts;
    for (int status = 950; status <= 970; ++status) {
        char text[81];
        // Filling the buffer with x makes sure that a NUL found later was written by ErrorISAM. If
        // there is none, strnlen stops at 81 and the size check fails.
        std::memset(text, 'x', sizeof text);
        ErrorISAM(static_cast<int16_t>(status), text);
        const std::string t(text, strnlen(text, sizeof text));
        ASSERT_LT(t.size(), 81u) << status;  // NUL-terminated within 81 bytes
        EXPECT_FALSE(t.empty());
        // insert reports false for a text already in the set, so two statuses with the same
        // wording fail.
        EXPECT_TRUE(texts.insert(t).second) << status << ": " << t;
    }
    char text[81];
    ErrorISAM(1234, text);
    // A status without a text of its own still gets a usable message that contains its number.
    EXPECT_STREQ(text, "Data set error 1234");
    ErrorISAM(ISAM_IN_USE, text);
    EXPECT_STREQ(text, "The data set is in use by another program; close it there first");
}

}  // namespace
