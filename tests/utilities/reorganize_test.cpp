/*
 * Runs RebuildCheckDataSet against real files in a scratch folder and compares what it leaves
 * behind byte for byte. A test builds the data set through the library with MakeCheckSet, may then
 * spoil the closed file's raw bytes, runs the rebuild with a Transcript as its progress sink, and
 * checks the outcome, the slot images and the progress text. The failure cases also change state
 * of the whole process (file size limit, signal handler, file seam), so what they change has to be
 * undone before the next case starts.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "isam/data_file_layout.h"
#include "isam/file_seam.h"
#include "support/fault_seam.h"
#include "utilities/reorganize.h"
#include "utilities_test_support.h"

namespace {

using namespace utiltest;

// Differs from the "12/31/26" that Control() uses by default, so a control record copied over with
// its old date does not pass for a fresh one.
const char kDate[] = "01/02/27";

// Where the first end slot of data file BYTES begins.
std::size_t DataEnd(const std::vector<unsigned char>& bytes) {
    // Slots count from 0, so the number of slots before the end slot is also the end slot's index:
    // with three stored records this is the offset of slot 3. Deleted slots count too, since
    // SlotImages keeps them.
    return static_cast<std::size_t>(
        isam::SlotOffset(static_cast<int64_t>(SlotImages(bytes).size()), sizeof(CheckRecord)));
}

// The "~" is what Transcript::Overwrite puts before a text. NUMBER is given padded with blanks to
// four characters, as in "101 ".
std::string Restoring(const char* number) { return std::string("~Restoring ") + number + "\n"; }

// The control record, cleared, void, outstanding and deleted items, in the
// order they were stored.
std::vector<CheckRecord> MixedItems() {
    // The positions matter: VariantCase::kept points into this list, so an item added in the
    // middle shifts the indexes in both cases.
    return {
        Control(123.45, 7, 105),
        Item(101, "Gas Co", 10.00, {.cleared = true}),
        Item(6001, ".Deposit-ATM", 50.00, {.credit = true}),
        Item(102, "Gas Co", 15.00),
        Item(103, "Book Club", 5.00, {.voided = true}),
        Item(104, "Water Works", 8.00),
        Item(105, "Gas Co", 20.00, {.cleared = true}),
        Item(6002, ".Deposit-ATM", 9.00, {.credit = true}),
    };
}

// One way of rebuilding and what it should leave. The two lists of expectations have to agree: a
// change to kept needs the same change in restored.
struct VariantCase {
    bool dropCleared;
    std::vector<int> kept;  // indexes into MixedItems(), in file order
    // The progress lines between the opening and the closing one. It holds one line more than
    // kept, because the "-7  " line at its start has no index there.
    std::string restored;
};

// Items 104 and 6002 (indexes 5 and 7) are deleted beforehand, so neither variant keeps them. With
// dropCleared, 101 and 105 go as well, and so does 103, because Item() marks a voided item cleared
// too; that leaves indexes 2 and 3, items 6001 and 102.
TEST(RebuildCheckDataSet, KeepsEachVariantsItemsWholeInFileOrderWithTheCarriedValues) {
    const VariantCase cases[] = {
        {false,
         {1, 2, 3, 4, 6},
         Restoring("-7  ") + Restoring("101 ") + Restoring("6001") + Restoring("102 ") + Restoring("103 ") +
             Restoring("105 ")},
        {true, {2, 3}, Restoring("-7  ") + Restoring("6001") + Restoring("102 ")},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.dropCleared ? "new year" : "reorganize");
        ScratchFolder folder;
        const std::vector<CheckRecord> items = MixedItems();
        MakeCheckSet(folder.Name("Checks"), items, {104, 6002});

        Transcript progress;
        const ReorgOutcome outcome =
            RebuildCheckDataSet(folder.Name("Checks"), folder.Name("~temp"), c.dropCleared, kDate, progress);

        EXPECT_EQ(outcome.failure, ReorgFailure::kNone);
        // The values come from the old control record and are not worked out again from the items:
        // the next check number stays 105 although an item 105 is in the file.
        EXPECT_DOUBLE_EQ(outcome.carried.balance, 123.45);
        EXPECT_EQ(outcome.carried.nonCheckCounter, 7);
        EXPECT_EQ(outcome.carried.nextCheckNumber, 105);
        // The control record is not counted, so the first case expects 5 items while the file
        // holds 6 slots.
        EXPECT_EQ(outcome.itemsKept, static_cast<int>(c.kept.size()));

        // A fresh control record dated today with the old values, then each
        // kept item byte for byte, and no deleted slot.
        std::vector<std::string> expected{Image(Control(123.45, 7, 105, kDate))};
        for (int i : c.kept) expected.push_back(Image(items[static_cast<std::size_t>(i)]));
        EXPECT_EQ(SlotImages(ReadFileBytes(folder.File("Checks"))), expected);

        EXPECT_EQ(progress.text(),
                  "Rebuilding Check Data, Please wait...\n" + c.restored + "Reorganization completed...\n");
        EXPECT_FALSE(FileExists(folder.File("~temp")));
        // The comparison above covers the data file alone. Opening the set shows that the library
        // accepts it under its old name.
        IsamFile reopened{};
        EXPECT_EQ(OpenISAM(&reopened, folder.Name("Checks").c_str()), ISAM_OK);
        CloseISAM(&reopened);
    }
}

// These endings all count as a complete file, and the same two items must come out of each. A file
// that stops inside a record is another matter and appears among the failures below.
TEST(RebuildCheckDataSet, ReadsUpToTheEndSlotOrTheEndOfTheFile) {
    constexpr std::size_t kSlot = sizeof(CheckRecord);
    const CheckRecord behindTheEnd = Item(199, "Never Stored", 1.00);
    const std::pair<const char*, std::function<void(std::vector<unsigned char>&)>> endings[] = {
        {"end slot whole", [](std::vector<unsigned char>&) {}},
        {"no end slot", [](std::vector<unsigned char>& b) { b.resize(DataEnd(b)); }},
        {"end slot cut after its mark", [](std::vector<unsigned char>& b) { b.resize(DataEnd(b) + 5); }},
        {"a slot behind the end slot",
         [&](std::vector<unsigned char>& b) {
             // Cutting to one whole end slot puts the extra record directly behind it. Had the
             // rebuild read on, item 199 would be stored in the new file and show up in the
             // comparison.
             b.resize(DataEnd(b) + kSlot);
             const std::string image = Image(behindTheEnd);
             b.insert(b.end(), image.begin(), image.end());
         }},
    };
    for (const auto& [what, edit] : endings) {
        SCOPED_TRACE(what);
        ScratchFolder folder;
        const std::vector<CheckRecord> items{Control(80.00, 3, 110), Item(101, "Gas Co", 10.00),
                                             Item(102, "Book Club", 12.00)};
        MakeCheckSet(folder.Name("Checks"), items);
        std::vector<unsigned char> bytes = ReadFileBytes(folder.File("Checks"));
        edit(bytes);
        WriteFileBytes(folder.File("Checks"), bytes);

        Transcript progress;
        const ReorgOutcome outcome =
            RebuildCheckDataSet(folder.Name("Checks"), folder.Name("~temp"), false, kDate, progress);

        EXPECT_EQ(outcome.failure, ReorgFailure::kNone);
        const std::vector<std::string> expected{Image(Control(80.00, 3, 110, kDate)), Image(items[1]), Image(items[2])};
        EXPECT_EQ(SlotImages(ReadFileBytes(folder.File("Checks"))), expected);
    }
}

// With no control record to carry over, the rebuild has to start from the values of
// NewControlRecord: balance 0, counter 1 and next check number 100.
TEST(RebuildCheckDataSet, WithoutAControlRecordTheFreshValuesAreCarried) {
    ScratchFolder folder;
    MakeCheckSet(folder.Name("Checks"), {Item(101, "Gas Co", 10.00)});

    Transcript progress;
    const ReorgOutcome outcome =
        RebuildCheckDataSet(folder.Name("Checks"), folder.Name("~temp"), false, kDate, progress);

    EXPECT_EQ(outcome.failure, ReorgFailure::kNone);
    EXPECT_DOUBLE_EQ(outcome.carried.balance, 0.0);
    EXPECT_EQ(outcome.carried.nonCheckCounter, 1);
    EXPECT_EQ(outcome.carried.nextCheckNumber, 100);
    EXPECT_EQ(SlotImages(ReadFileBytes(folder.File("Checks"))).front(), Image(NewControlRecord(kDate)));
}

// The two names differ only in the extension that File() adds and Name() does not. The four junk
// bytes are no readable data set, so replacing them must not depend on opening the leftover first.
TEST(RebuildCheckDataSet, ALeftoverTemporaryDataSetIsReplacedAndGoneAfterwards) {
    ScratchFolder folder;
    MakeCheckSet(folder.Name("Checks"), {Control(5.00, 2, 101), Item(6001, ".Deposit-ATM", 5.00)});
    WriteFileBytes(folder.File("~temp"), {'j', 'u', 'n', 'k'});
    // A "~temp" without the extension is no data set of ours: it may be an
    // older program's copy of a register, and stays.
    WriteFileBytes(folder.Name("~temp"), {'k', 'e', 'e', 'p'});

    Transcript progress;
    const ReorgOutcome outcome =
        RebuildCheckDataSet(folder.Name("Checks"), folder.Name("~temp"), false, kDate, progress);

    EXPECT_EQ(outcome.failure, ReorgFailure::kNone);
    EXPECT_EQ(outcome.itemsKept, 1);
    EXPECT_FALSE(FileExists(folder.File("~temp")));
    EXPECT_EQ(ReadFileBytes(folder.Name("~temp")), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
}

// ---- failures: the old data set stays exactly as it was ----------------------------

// The folder's entries, but for the library's journal, which a process keeps
// (open and locked) while it has messages to checkpoint.
std::set<std::string> FolderEntries(const std::string& path) {
    // Paths are taken relative to the folder and kept sorted, so two listings compare equal
    // whatever order the directory is walked in. The walk goes into subfolders, which lets it
    // notice a change inside a folder that holds the temporary name.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (entry.path().extension() != ".JNL") names.insert(entry.path().lexically_relative(path).string());
    return names;
}

// Two of the cases below lean on this order: item 101 at index 1 is the one stored twice, and item
// 103 in slot 3 is the one cut in half.
std::vector<CheckRecord> FaultItems() {
    return {Control(80.00, 4, 107), Item(101, "Gas Co", 10.00), Item(102, "Book Club", 12.00),
            Item(103, "Water Works", 7.00), Item(6001, ".Deposit-ATM", 40.00, {.credit = true})};
}

// Writes beyond LIMIT bytes fail as on a full disk (EFBIG, not the signal).
std::function<void()> LimitFileSize(rlim_t limit) {
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ ends the process. It is ignored before the limit drops, so that an
    // oversized write returns an error instead.
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = before;
    lowered.rlim_cur = limit;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    // Undone in reverse: the limit goes up first, so the old handler is not back in place while
    // writes can still run into the limit.
    return [before, handler] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    };
}

// One way to make the rebuild fail, with the outcome and message it must give.
struct FaultCase {
    const char* what;
    // Spoils the folder holding "Checks" (made from FaultItems()); returns
    // what undoes the fault once the rebuild is over, or an empty function.
    std::function<std::function<void()>(const ScratchFolder&)> arrange;
    ReorgFailure failure;
    int16_t status;
    const char* failureLine;  // with %d for the item refused
    // Stays 0 for failures that concern no single item; the outcome has to report 0 as well.
    int itemNumber = 0;       // the item refused; -1: any item
};

// The data set is spoiled first and photographed afterwards, so "as it was" means the spoiled
// state, not the one FaultItems() gave.
TEST(RebuildCheckDataSet, EveryFailureLeavesTheOldDataSetByteForByteAndSaysWhatFailed) {
    constexpr std::size_t kSlot = sizeof(CheckRecord);
    const FaultCase cases[] = {
        {"no data file",
         [](const ScratchFolder& f) {
             std::filesystem::remove(f.File("Checks"));
             return std::function<void()>{};
         },
         ReorgFailure::kOldDataUnreadable, ISAM_NO_FILE, "The check data file could not be read"},
        {"a payee data set under the check data set's name",
         [](const ScratchFolder& f) {
             MakePayeeSet(f.Name("Checks"), {Payee("Gas Co", 10.00)});
             return std::function<void()>{};
         },
         ReorgFailure::kOldDataUnreadable, ISAM_DAMAGED, "The check data file could not be read"},
        {"the data set held open through a block",
         [](const ScratchFolder& f) {
             // Shared ownership keeps the open block alive after arrange returns, and makes the
             // lambda copyable, which std::function requires.
             auto block = std::make_shared<IsamFile>();
             EXPECT_EQ(OpenISAM(block.get(), f.Name("Checks").c_str()), ISAM_OK);
             return std::function<void()>([block] { CloseISAM(block.get()); });
         },
         ReorgFailure::kOldDataUnreadable, ISAM_IN_USE, "The check data file could not be read"},
        {"the temporary name taken by a folder",
         [](const ScratchFolder& f) {
             // The folder is given something inside it because a plain remove deletes an empty
             // folder but not a filled one.
             std::filesystem::create_directories(f.File("~temp") + "/inside");
             return std::function<void()>{};
         },
         ReorgFailure::kNewSetNotMade, ISAM_BAD_NAME, "The new check data set could not be made"},
        {"the disk full part way",
         [](const ScratchFolder& f) {
             // More items than fit in the room left.
             std::vector<CheckRecord> many{Control(80.00, 4, 107)};
             // 301 slots of 121 bytes come to 36421 bytes, while 16384 bytes hold at most 135 of
             // them. The set is made before the limit is set, or making it would fail too. Which
             // item is refused is left open with -1.
             for (int n = 1; n <= 300; ++n) many.push_back(Item(n, "Gas Co", n));
             MakeCheckSet(f.Name("Checks"), many);
             return LimitFileSize(16384);
         },
         ReorgFailure::kStoreRefused, ISAM_DISK_FULL, "Item %d could not be stored in the new data set", -1},
        {"an item number found twice in the file",
         [](const ScratchFolder& f) {
             std::vector<unsigned char> bytes = ReadFileBytes(f.File("Checks"));
             const std::string again = Image(FaultItems()[1]);
             // The copy goes in front of the end slot, where the rebuild still reads it. The first
             // 101 is stored normally and the second one meets its key.
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(DataEnd(bytes)), again.begin(), again.end());
             WriteFileBytes(f.File("Checks"), bytes);
             return std::function<void()>{};
         },
         ReorgFailure::kStoreRefused, ISAM_DUPLICATE_KEY, "Item %d could not be stored in the new data set", 101},
        {"the rename refused by a read-only file system",
         [](const ScratchFolder&) {
             // A rename onto the check data file fails as on a file system
             // mounted read-only (the library's own renames of a new file go through).
             static testsupport::FaultySeam seam;
             seam.failRenameOnto = "/Checks.IDT";
             seam.renameError = EROFS;
             isam::SetFileSeam(&seam);
             return std::function<void()>([] { isam::SetFileSeam(nullptr); });
         },
         ReorgFailure::kNotRenamed, ISAM_NO_ACCESS, "The new check data set could not take the old one's name"},
        {"the file cut in the middle of a slot",
         [](const ScratchFolder& f) {
             std::vector<unsigned char> bytes = ReadFileBytes(f.File("Checks"));
             // Slot 3 holds item 103; 60 of its 121 bytes remain and no end slot follows.
             bytes.resize(static_cast<std::size_t>(isam::SlotOffset(3, kSlot)) + 60);
             WriteFileBytes(f.File("Checks"), bytes);
             return std::function<void()>{};
         },
         ReorgFailure::kCutShort, ISAM_DAMAGED, "The check data file ends in the middle of a record"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        MakeCheckSet(folder.Name("Checks"), FaultItems());
        const std::function<void()> undo = c.arrange(folder);
        const std::vector<unsigned char> before = ReadFileBytes(folder.File("Checks"));
        const std::set<std::string> entriesBefore = FolderEntries(folder.Name(""));

        Transcript progress;
        const ReorgOutcome outcome =
            RebuildCheckDataSet(folder.Name("Checks"), folder.Name("~temp"), false, kDate, progress);
        // Comes before the checks and before the scratch folder goes away: a limit or seam left in
        // place would reach into the next case, and the open block would still hold the file.
        if (undo) undo();

        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.status, c.status);
        if (c.itemNumber == -1) {
            EXPECT_GT(outcome.itemNumber, 0);
        } else {
            EXPECT_EQ(outcome.itemNumber, c.itemNumber);
        }
        char failureLine[81];
        // Formats without %d ignore the extra argument. The number comes from the outcome because
        // the full-disk case does not know it beforehand; the checks above have already tested it.
        std::snprintf(failureLine, sizeof failureLine, c.failureLine, outcome.itemNumber);
        EXPECT_EQ(ReadFileBytes(folder.File("Checks")), before);
        EXPECT_EQ(FolderEntries(folder.Name("")), entriesBefore);
        char statusText[81];
        // Uses the expected status, not the reported one, so a wrong status cannot supply its own
        // matching text.
        ErrorISAM(c.status, statusText);
        const std::string tail =
            std::string(failureLine) + "\n" + statusText + "\nThe check data set was left as it was\n";
        const std::string& text = progress.text();
        // Only the beginning and the end are compared, since how many "Restoring" lines lie
        // between them depends on where the rebuild stopped. Searching backwards from position 0
        // can match at the very start alone.
        EXPECT_EQ(text.rfind("Rebuilding Check Data, Please wait...\n", 0), 0u) << text;
        EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            << text;
    }
}

}  // namespace
