#include "appcore/running_values.h"

#include "appcore/app_state.h"
#include "appcore/open_account.h"
#include "data/non_check_numbers.h"
#include "data/records.h"

int16_t SaveRunningValues(bool withNextCheck) {
    char key[sizeof kControlKey];
    CopyText(key, kControlKey);
    ControlRecord control{};
    int16_t status = ReadISAM(&app.checkSet, 1, key, &control);
    if (status != ISAM_OK) return status;
    control.amount = RoundToCent(app.balance);
    control.itemNumber = static_cast<int16_t>(-app.nonCheckCounter);
    if (withNextCheck) control.isCredit = app.nextCheckNumber;
    status = ModifyISAM(&app.checkSet, &control);
    // The control record follows the item, so this is where the item is
    // acknowledged: a sync that fails is said with it, not lost at the end
    // of the message.
    if (status == ISAM_OK) status = SyncISAM();
    return status;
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
