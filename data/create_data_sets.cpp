#include "data/create_data_sets.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/host_path.h"
#include "data/progress.h"
#include "data/records.h"
#include "isam/src/file_seam.h"
#include "shell/app_state.h"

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
    explicit NewDataSet(const char* name) : name_(name) {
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

void CreateAccountMaster() {
    BeginProgress();
    ProgressLine("Creating new account data set...");
    std::snprintf(app.pathBuffer, sizeof app.pathBuffer, "%s", kAccountMasterName);
    NewDataSet fresh(app.pathBuffer);
    app.isamStatus = fresh.Create(kAccountMasterDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    ProgressLine("Building default record...");
    app.accountRec = DefaultAccountRecord();
    app.isamStatus = StoreISAM(&fresh.block, &app.accountRec);
    if (app.isamStatus == ISAM_OK) app.isamStatus = fresh.PutInPlace();
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
    } else {
        ProgressLine("Default account was successfully created");
    }
    EndProgress();
}

void CreateCheckSet() {
    BeginProgress();
    ProgressLine("Creating new checks data set...");
    BuildDataSetName(app.checkFileName);
    NewDataSet fresh(app.pathBuffer);
    app.isamStatus = fresh.Create(kCheckDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    ProgressLine("Building control record...");
    app.checkRec = NewControlRecord(app.lastDate);
    app.isamStatus = StoreISAM(&fresh.block, &app.checkRec);
    if (app.isamStatus == ISAM_OK) app.isamStatus = fresh.PutInPlace();
    if (app.isamStatus != ISAM_OK) {
        // The running values keep what they were, and so does the register.
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    app.balance = ControlBalance(app.checkRec);
    app.nonCheckCounter = static_cast<SHORT>(ControlNonCheckCounter(app.checkRec));
    app.nextCheckNumber = static_cast<SHORT>(ControlNextCheckNumber(app.checkRec));
    ProgressLine("Control record was successfully created");
    EndProgress();
}

void CreateCategorySet() {
    BeginProgress();
    ProgressLine("Creating new category data set...");
    BuildDataSetName(app.categoryFileName);
    NewDataSet fresh(app.pathBuffer);
    app.isamStatus = fresh.Create(kCategoryDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    ProgressLine("Loading default categories...");
    for (char letter = 'A'; letter <= 'Z' && app.isamStatus == ISAM_OK; ++letter) {
        app.categoryRec = DefaultCategoryRecord(letter);
        app.isamStatus = StoreISAM(&fresh.block, &app.categoryRec);
    }
    if (app.isamStatus == ISAM_OK) app.isamStatus = fresh.PutInPlace();
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
    } else {
        ProgressLine("Category table created sucessfully");
    }
    EndProgress();
}

namespace {

// Adds ITEM's amount to its payee in PAYEES, making the payee when it is new.
// False with the status in app.isamStatus when the payee could not be read or
// written.
bool LoadPayeeOf(IsamFile* payees, const CheckRecord& item) {
    char payee[sizeof item.payee];
    std::memcpy(payee, item.payee, sizeof payee);
    payee[sizeof payee - 1] = '\0';

    char line[81];
    std::snprintf(line, sizeof line, "Loading %-40s", payee);
    OverwriteProgressLine(line);

    app.isamStatus = ReadISAM(payees, 1, payee, &app.payeeRec);
    if (app.isamStatus == ISAM_NOT_FOUND) {
        app.payeeRec = PayeeRecord{};
        CopyText(app.payeeRec.payeeName, payee);
        app.payeeRec.paidToDate = RoundToCent(item.amount);
        app.payeeRec.dueDay = 0;
        app.payeeRec.printFlag = 1;
        app.isamStatus = StoreISAM(payees, &app.payeeRec);
    } else if (app.isamStatus == ISAM_OK) {
        app.payeeRec.paidToDate = AddCents(app.payeeRec.paidToDate, item.amount);
        app.isamStatus = ModifyISAM(payees, &app.payeeRec);
    }
    return app.isamStatus == ISAM_OK;
}

}  // namespace

void CreatePayeeSet() {
    BeginProgress();
    ProgressLine("Creating new payee data set...");
    BuildDataSetName(app.payeeFileName);
    NewDataSet fresh(app.pathBuffer);
    app.isamStatus = fresh.Create(kPayeeDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    // The totals come from the register: one that cannot be read would give
    // a payee data set without them.
    BuildDataSetName(app.checkFileName);
    app.isamStatus = OpenISAM(&app.checkSet, app.pathBuffer);
    if (app.isamStatus == ISAM_OK) {
        int16_t walk = ReadFirstISAM(&app.checkSet, 1, "", &app.checkRec);
        while (app.isamStatus == ISAM_OK && walk == ISAM_OK &&
               (walk = ReadNextISAM(&app.checkSet, 1, &app.checkRec)) == ISAM_OK) {
            if (IsPseudoPayee(app.checkRec.payee) || app.checkRec.voided != 0) continue;
            const CheckRecord item = app.checkRec;
            LoadPayeeOf(&fresh.block, item);
        }
        CloseISAM(&app.checkSet);
    }
    // A payee that could not be written stops the loading: the earlier
    // payee data set stays, rather than one with totals short of their items.
    if (app.isamStatus == ISAM_OK) app.isamStatus = fresh.PutInPlace();
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
    } else {
        ProgressLine("Payee table created sucessfully");
    }
    EndProgress();
}
