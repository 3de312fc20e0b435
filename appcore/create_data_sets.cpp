#include "appcore/create_data_sets.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "appcore/app_state.h"
#include "appcore/progress.h"
#include "data/host_path.h"
#include "data/records.h"
#include "isam/file_seam.h"
#include "isam/file_status.h"
#include "undo/history.h"

namespace {

// Shows the library's text for STATUS as a progress line.
void ErrorLine(int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    ProgressLine(text);
}

// A data set made whole under a name of its own beside the one it replaces
// ("~new" in the same folder) and renamed into that one's place only then,
// so that a disk that fills or fails part way leaves the earlier data set as
// it was (or, at the first start, none), never one that lacks its control
// record, some of its letters or some of its payees. Until it is put in
// place, the new file is closed and removed when the routine leaves.
class NewDataSet {
public:
    explicit NewDataSet(std::string name) : name_(std::move(name)) {
        const std::string folder = name_.substr(0, name_.find_last_of('\\') + 1);
        temporary_ = folder + "~new";
    }
    NewDataSet(const NewDataSet&) = delete;
    NewDataSet& operator=(const NewDataSet&) = delete;
    ~NewDataSet() {
        if (block.dataSet != nullptr) CloseISAM(&block);
        if (made_) isam::Seam().Unlink(TemporaryFile().c_str());
    }

    // Makes the empty data set and opens it into block. The file goes again
    // whatever happens: a create whose folder could not be synced has put it
    // there all the same.
    int16_t Create(const IsamDescriptor& descriptor) {
        made_ = true;
        const int16_t status = CreateISAM(temporary_.c_str(), &descriptor);
        if (status != ISAM_OK) return status;
        return OpenISAM(&block, temporary_.c_str());
    }

    // Brings the new data set to the disk and gives it the real name. Once
    // renamed it is in place and counts as made, even when the folder's
    // entry could not be synced: that is said in a progress line.
    int16_t PutInPlace() {
        if (const int16_t status = FlushISAM(&block); status != ISAM_OK) return status;
        if (const int16_t status = CloseISAM(&block); status != ISAM_OK) return status;
        const std::string file = HostPath(name_) + ".IDT";
        if (const int rc = isam::Seam().Rename(TemporaryFile().c_str(), file.c_str()); rc != 0)
            return isam::StatusForWrite(rc);
        made_ = false;
        if (isam::Seam().SyncFolderOf(file.c_str()) != 0) {
            ErrorLine(ISAM_IO_ERROR);
            ProgressLine("The folder's new entry may not have reached the disk yet");
        }
        return ISAM_OK;
    }

    IsamFile block{};

private:
    std::string TemporaryFile() const { return HostPath(temporary_) + ".IDT"; }

    std::string name_, temporary_;
    bool made_ = false;
};

}  // namespace

int16_t CreateAccountMaster() {
    // A data set made from nothing is no step of the undo history.
    const undo::Hold hold;
    BeginProgress();
    ProgressLine("Creating new account data set...");
    NewDataSet fresh(kAccountMasterName);
    int16_t status = fresh.Create(kAccountMasterDescriptor);
    if (status != ISAM_OK) {
        ErrorLine(status);
        EndProgress();
        return status;
    }
    ProgressLine("Building default record...");
    app.accountRec = DefaultAccountRecord();
    status = StoreISAM(&fresh.block, &app.accountRec);
    if (status == ISAM_OK) status = fresh.PutInPlace();
    if (status != ISAM_OK) {
        ErrorLine(status);
    } else {
        ProgressLine("Default account was successfully created");
    }
    EndProgress();
    return status;
}

int16_t CreateCheckSet() {
    // A data set made from nothing is no step of the undo history.
    const undo::Hold hold;
    BeginProgress();
    ProgressLine("Creating new checks data set...");
    NewDataSet fresh(AccountDataSetName(app.checkFileName));
    int16_t status = fresh.Create(kCheckDescriptor);
    if (status != ISAM_OK) {
        ErrorLine(status);
        EndProgress();
        return status;
    }
    ProgressLine("Building control record...");
    app.checkRec = NewControlRecord(app.lastDate);
    status = StoreISAM(&fresh.block, &app.checkRec);
    if (status == ISAM_OK) status = fresh.PutInPlace();
    if (status != ISAM_OK) {
        // The running values keep what they were, and so does the register.
        ErrorLine(status);
        EndProgress();
        return status;
    }
    app.runningValuesStatus = ISAM_OK;
    app.balance = ControlBalance(app.checkRec);
    app.nonCheckCounter = static_cast<SHORT>(ControlNonCheckCounter(app.checkRec));
    app.nextCheckNumber = static_cast<SHORT>(ControlNextCheckNumber(app.checkRec));
    ProgressLine("Control record was successfully created");
    EndProgress();
    return status;
}

int16_t CreateCategorySet() {
    // A data set made from nothing is no step of the undo history.
    const undo::Hold hold;
    BeginProgress();
    ProgressLine("Creating new category data set...");
    NewDataSet fresh(AccountDataSetName(app.categoryFileName));
    int16_t status = fresh.Create(kCategoryDescriptor);
    if (status != ISAM_OK) {
        ErrorLine(status);
        EndProgress();
        return status;
    }
    ProgressLine("Loading default categories...");
    for (char letter = 'A'; letter <= 'Z' && status == ISAM_OK; ++letter) {
        app.categoryRec = DefaultCategoryRecord(letter);
        status = StoreISAM(&fresh.block, &app.categoryRec);
    }
    if (status == ISAM_OK) status = fresh.PutInPlace();
    if (status != ISAM_OK) {
        ErrorLine(status);
    } else {
        ProgressLine("Category table created sucessfully");
    }
    EndProgress();
    return status;
}

namespace {

// Adds ITEM's amount to its payee in PAYEES, making the payee when it is new.
// The library's status: not ISAM_OK when the payee could not be read or
// written.
int16_t LoadPayeeOf(IsamFile* payees, const CheckRecord& item) {
    char payee[sizeof item.payee];
    std::memcpy(payee, item.payee, sizeof payee);
    payee[sizeof payee - 1] = '\0';

    char line[81];
    std::snprintf(line, sizeof line, "Loading %-40s", payee);
    OverwriteProgressLine(line);

    int16_t status = ReadISAM(payees, 1, payee, &app.payeeRec);
    if (status == ISAM_NOT_FOUND) {
        app.payeeRec = PayeeRecord{};
        CopyText(app.payeeRec.payeeName, payee);
        app.payeeRec.paidToDate = RoundToCent(item.amount);
        app.payeeRec.dueDay = 0;
        app.payeeRec.printFlag = 1;
        status = StoreISAM(payees, &app.payeeRec);
    } else if (status == ISAM_OK) {
        app.payeeRec.paidToDate = AddCents(app.payeeRec.paidToDate, item.amount);
        status = ModifyISAM(payees, &app.payeeRec);
    }
    return status;
}

}  // namespace

int16_t CreatePayeeSet() {
    // A data set made from nothing is no step of the undo history.
    const undo::Hold hold;
    BeginProgress();
    ProgressLine("Creating new payee data set...");
    NewDataSet fresh(AccountDataSetName(app.payeeFileName));
    int16_t status = fresh.Create(kPayeeDescriptor);
    if (status != ISAM_OK) {
        ErrorLine(status);
        EndProgress();
        return status;
    }
    // The totals come from the register: one that cannot be read would give
    // a payee data set without them.
    status = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    if (status == ISAM_OK) {
        int16_t walk = ReadFirstISAM(&app.checkSet, 1, "", &app.checkRec);
        while (status == ISAM_OK && walk == ISAM_OK &&
               (walk = ReadNextISAM(&app.checkSet, 1, &app.checkRec)) == ISAM_OK) {
            if (IsPseudoPayee(app.checkRec.payee) || app.checkRec.voided != 0) continue;
            const CheckRecord item = app.checkRec;
            status = LoadPayeeOf(&fresh.block, item);
        }
        CloseISAM(&app.checkSet);
    }
    // A payee that could not be written stops the loading: the earlier
    // payee data set stays, rather than one with totals short of their items.
    if (status == ISAM_OK) status = fresh.PutInPlace();
    if (status != ISAM_OK) {
        ErrorLine(status);
    } else {
        ProgressLine("Payee table created sucessfully");
    }
    EndProgress();
    return status;
}
