#include "data/create_data_sets.h"

#include <cstdio>
#include <cstring>

#include "data/progress.h"
#include "data/records.h"
#include "shell/app_state.h"

namespace {

// Shows the library's text for STATUS as a progress line.
void ErrorLine(int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    ProgressLine(text);
}

}  // namespace

void CreateAccountMaster() {
    BeginProgress();
    ProgressLine("Creating new account data set...");
    std::snprintf(app.pathBuffer, sizeof app.pathBuffer, "%s", kAccountMasterName);
    app.isamStatus = CreateISAM(app.pathBuffer, &kAccountMasterDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    app.isamStatus = OpenISAM(&app.accountSet, app.pathBuffer);
    ProgressLine("Building default record...");
    if (app.isamStatus == ISAM_OK) {
        app.accountRec = DefaultAccountRecord();
        app.isamStatus = StoreISAM(&app.accountSet, &app.accountRec);
        CloseISAM(&app.accountSet);
    }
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
    app.isamStatus = CreateISAM(app.pathBuffer, &kCheckDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    app.isamStatus = OpenISAM(&app.checkSet, app.pathBuffer);
    ProgressLine("Building control record...");
    if (app.isamStatus == ISAM_OK) {
        app.checkRec = NewControlRecord(app.lastDate);
        app.isamStatus = StoreISAM(&app.checkSet, &app.checkRec);
        CloseISAM(&app.checkSet);
    }
    if (app.isamStatus != ISAM_OK) {
        // The running values keep what they were.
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
    app.isamStatus = CreateISAM(app.pathBuffer, &kCategoryDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    app.isamStatus = OpenISAM(&app.categorySet, app.pathBuffer);
    ProgressLine("Loading default categories...");
    int16_t failed = app.isamStatus;
    if (app.isamStatus == ISAM_OK) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            app.categoryRec = DefaultCategoryRecord(letter);
            app.isamStatus = StoreISAM(&app.categorySet, &app.categoryRec);
            if (app.isamStatus != ISAM_OK && failed == ISAM_OK) failed = app.isamStatus;
        }
        CloseISAM(&app.categorySet);
    }
    if (failed != ISAM_OK) {
        app.isamStatus = failed;
        ErrorLine(failed);
    } else {
        ProgressLine("Category table created sucessfully");
    }
    EndProgress();
}

namespace {

// Adds ITEM's amount to its payee, making the payee when it is new. False with
// the status in app.isamStatus when the payee could not be read or written.
bool LoadPayeeOf(const CheckRecord& item) {
    char payee[sizeof item.payee];
    std::memcpy(payee, item.payee, sizeof payee);
    payee[sizeof payee - 1] = '\0';

    char line[81];
    std::snprintf(line, sizeof line, "Loading %-40s", payee);
    OverwriteProgressLine(line);

    app.isamStatus = ReadISAM(&app.payeeSet, 1, payee, &app.payeeRec);
    if (app.isamStatus == ISAM_NOT_FOUND) {
        app.payeeRec = PayeeRecord{};
        CopyText(app.payeeRec.payeeName, payee);
        app.payeeRec.paidToDate = item.amount;
        app.payeeRec.dueDay = 0;
        app.payeeRec.printFlag = 1;
        app.isamStatus = StoreISAM(&app.payeeSet, &app.payeeRec);
    } else if (app.isamStatus == ISAM_OK) {
        app.payeeRec.paidToDate += item.amount;
        app.isamStatus = ModifyISAM(&app.payeeSet, &app.payeeRec);
    }
    return app.isamStatus == ISAM_OK;
}

}  // namespace

void CreatePayeeSet() {
    BeginProgress();
    ProgressLine("Creating new payee data set...");
    BuildDataSetName(app.payeeFileName);
    app.isamStatus = CreateISAM(app.pathBuffer, &kPayeeDescriptor);
    if (app.isamStatus != ISAM_OK) {
        ErrorLine(app.isamStatus);
        EndProgress();
        return;
    }
    OpenISAM(&app.payeeSet, app.pathBuffer);
    BuildDataSetName(app.checkFileName);
    const int16_t checkStatus = OpenISAM(&app.checkSet, app.pathBuffer);

    if (checkStatus == ISAM_OK && ReadFirstISAM(&app.checkSet, 1, "", &app.checkRec) == ISAM_OK) {
        while (ReadNextISAM(&app.checkSet, 1, &app.checkRec) == ISAM_OK) {
            if (IsPseudoPayee(app.checkRec.payee) || app.checkRec.voided != 0) continue;
            const CheckRecord item = app.checkRec;
            if (!LoadPayeeOf(item)) ErrorLine(app.isamStatus);
        }
    }
    if (checkStatus == ISAM_OK) CloseISAM(&app.checkSet);
    CloseISAM(&app.payeeSet);
    ProgressLine("Payee table created sucessfully");
    EndProgress();
}
