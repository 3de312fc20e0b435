#include "shell/running_values.h"

#include "data/non_check_numbers.h"
#include "data/records.h"
#include "shell/app_state.h"
#include "shell/open_account.h"

int16_t SaveRunningValues(bool withNextCheck) {
    char key[sizeof kControlKey];
    CopyText(key, kControlKey);
    app.isamStatus = ReadISAM(&app.checkSet, 1, key, &app.checkRec);
    if (app.isamStatus != ISAM_OK) return app.isamStatus;
    app.checkRec.amount = RoundToCent(app.balance);
    app.checkRec.itemNumber = static_cast<int16_t>(-app.nonCheckCounter);
    if (withNextCheck) app.checkRec.isCredit = app.nextCheckNumber;
    app.isamStatus = ModifyISAM(&app.checkSet, &app.checkRec);
    // The control record follows the item, so this is where the item is
    // acknowledged: a sync that fails is said with it, not lost at the end
    // of the message.
    if (app.isamStatus == ISAM_OK) app.isamStatus = SyncISAM();
    return app.isamStatus;
}

void SaveRunningValuesAtExit(bool withNextCheck) {
    const int16_t status = SaveRunningValues(withNextCheck);
    if (status != ISAM_OK) ShowLibraryError(status);
}

bool AdvanceNonCheckCounter() {
    const int next = NextFreeNonCheckCounter(&app.checkSet, app.nonCheckCounter);
    // A data set that cannot be read: the store reports it.
    if (next == kNonCheckNumbersUnknown) return true;
    if (next == kAllNonCheckNumbersUsed) {
        // The counter stays within the series, so that it never names a
        // five-digit number.
        const int span = kMaxItemNumber - kNonCheckBase;
        if (app.nonCheckCounter < 1 || app.nonCheckCounter > span) app.nonCheckCounter = static_cast<SHORT>(span);
        return false;
    }
    app.nonCheckCounter = static_cast<SHORT>(next);
    return true;
}
