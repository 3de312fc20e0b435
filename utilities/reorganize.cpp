#include "utilities/reorganize.h"

#include <unistd.h>
#include <cstdio>

#include "data/host_path.h"
#include "data/non_check_numbers.h"
#include "isam/file_seam.h"
#include "isam/file_status.h"
#include "utilities/check_slots.h"

namespace {

const char kLeftAsItWas[] = "The check data set was left as it was";

void WriteFailure(const ReorgOutcome& outcome, ProgressSink& progress) {
    char line[81];
    switch (outcome.failure) {
        case ReorgFailure::kNone: return;
        case ReorgFailure::kOldDataUnreadable:
            std::snprintf(line, sizeof line, "The check data file could not be read");
            break;
        case ReorgFailure::kCutShort:
            std::snprintf(line, sizeof line, "The check data file ends in the middle of a record");
            break;
        case ReorgFailure::kNewSetNotMade:
            std::snprintf(line, sizeof line, "The new check data set could not be made");
            break;
        case ReorgFailure::kStoreRefused:
            std::snprintf(line, sizeof line, "Item %d could not be stored in the new data set", outcome.itemNumber);
            break;
        case ReorgFailure::kControlNotWritten:
            std::snprintf(line, sizeof line, "The new control record could not be written");
            break;
        case ReorgFailure::kNotOnDisk:
            std::snprintf(line, sizeof line, "The new check data set could not be written to the disk");
            break;
        case ReorgFailure::kNotRenamed:
            std::snprintf(line, sizeof line, "The new check data set could not take the old one's name");
            break;
    }
    progress.Line(line);
    ErrorISAM(outcome.status, line);
    progress.Line(line);
    progress.Line(kLeftAsItWas);
}

// The temporary data set while it fills: closed and its file removed unless
// it has been handed over.
class TemporarySet {
public:
    explicit TemporarySet(std::string file) : file_(std::move(file)) {}
    TemporarySet(const TemporarySet&) = delete;
    TemporarySet& operator=(const TemporarySet&) = delete;
    ~TemporarySet() {
        if (made_) {
            if (block.dataSet != nullptr) CloseISAM(&block);
            ::unlink(file_.c_str());
        }
    }
    void Made() { made_ = true; }
    void HandedOver() { made_ = false; }

    IsamFile block{};

private:
    std::string file_;
    bool made_ = false;
};

}  // namespace

SlotUse UseOfSlot(const CheckRecord& record, bool dropCleared) {
    if (IsControlRecord(record) || record.itemNumber < 0) return SlotUse::kControl;
    if (dropCleared && record.cleared != 0 && record.itemNumber > 0) return SlotUse::kDrop;
    return SlotUse::kStore;
}

ReorgOutcome RebuildCheckDataSet(const std::string& dataSetName, const std::string& temporaryName, bool dropCleared,
                                 std::string_view date, ProgressSink& progress) {
    progress.Line("Rebuilding Check Data, Please wait...");
    ReorgOutcome outcome;
    auto fail = [&](ReorgFailure failure, int16_t status) {
        outcome.failure = failure;
        outcome.status = status;
        WriteFailure(outcome, progress);
        return outcome;
    };

    const std::string dataFile = HostPath(dataSetName) + ".IDT";
    const std::string temporaryFile = HostPath(temporaryName) + ".IDT";

    // The old data file stays open and locked until the new one has its name.
    CheckSlotReader reader;
    if (const int16_t s = reader.Open(dataFile); s != ISAM_OK) return fail(ReorgFailure::kOldDataUnreadable, s);

    // An earlier run's leftover is an unfinished copy: CreateISAM replaces it.
    // The file goes again even when the create fails: one whose folder could
    // not be synced has put it there all the same.
    TemporarySet fresh(temporaryFile);
    fresh.Made();
    if (const int16_t s = CreateISAM(temporaryName.c_str(), &kCheckDescriptor); s != ISAM_OK)
        return fail(ReorgFailure::kNewSetNotMade, s);
    if (const int16_t s = OpenISAM(&fresh.block, temporaryName.c_str()); s != ISAM_OK)
        return fail(ReorgFailure::kNewSetNotMade, s);
    ControlRecord control = NewControlRecord(date);
    if (const int16_t s = StoreISAM(&fresh.block, &control); s != ISAM_OK) return fail(ReorgFailure::kNewSetNotMade, s);

    CarriedValues carried;
    CheckRecord record{};
    for (;;) {
        const SlotKind kind = reader.Next(&record);
        if (kind == SlotKind::kDeleted) continue;
        if (kind == SlotKind::kEnd) break;
        if (kind == SlotKind::kCutShort) return fail(ReorgFailure::kCutShort, ISAM_DAMAGED);
        if (kind == SlotKind::kReadError) return fail(ReorgFailure::kOldDataUnreadable, ISAM_IO_ERROR);

        const SlotUse use = UseOfSlot(record, dropCleared);
        if (use == SlotUse::kDrop) continue;
        char line[81];
        std::snprintf(line, sizeof line, "Restoring %-4d", record.itemNumber);
        progress.Overwrite(line);
        if (use == SlotUse::kControl) {
            carried = {ControlBalance(record), ControlNonCheckCounter(record), ControlNextCheckNumber(record)};
            continue;
        }
        if (const int16_t s = StoreISAM(&fresh.block, &record); s != ISAM_OK) {
            outcome.itemNumber = record.itemNumber;
            return fail(ReorgFailure::kStoreRefused, s);
        }
        ++outcome.itemsKept;
    }

    // The carried counter moves on to a number no kept item carries, as it
    // does after every stored item.
    const int nextCounter = NextFreeNonCheckCounter(&fresh.block, carried.nonCheckCounter);
    if (nextCounter > 0) carried.nonCheckCounter = nextCounter;
    int16_t s = ReadISAM(&fresh.block, 1, kControlKey, &control);
    if (s == ISAM_OK) {
        SetControlTotals(control, carried.balance, carried.nonCheckCounter, carried.nextCheckNumber);
        s = ModifyISAM(&fresh.block, &control);
    }
    if (s != ISAM_OK) return fail(ReorgFailure::kControlNotWritten, s);
    // The new data set on the disk, then closed (which gives up its lock).
    s = FlushISAM(&fresh.block);
    if (s == ISAM_OK) s = CloseISAM(&fresh.block);
    if (s != ISAM_OK) return fail(ReorgFailure::kNotOnDisk, s);
    // The rename and the folder's sync go through the library's file seam,
    // as all its own file calls do, so that the tests that fail the disk's
    // calls one by one reach these two as well.
    if (const int rc = isam::Seam().Rename(temporaryFile.c_str(), dataFile.c_str()); rc != 0)
        return fail(ReorgFailure::kNotRenamed, isam::StatusForWrite(rc));
    fresh.HandedOver();
    outcome.folderSynced = isam::Seam().SyncFolderOf(dataFile.c_str()) == 0;
    reader.Close();

    outcome.carried = carried;
    if (!outcome.folderSynced) progress.Line("The folder's new entry may not have reached the disk yet");
    progress.Line("Reorganization completed...");
    return outcome;
}
