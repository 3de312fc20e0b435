#include "shell/running_values.h"

#include "data/records.h"
#include "shell/app_state.h"
#include "shell/open_account.h"

int16_t SaveRunningValues(bool withNextCheck) {
    char key[sizeof kControlKey];
    CopyText(key, kControlKey);
    app.isamStatus = ReadISAM(&app.checkSet, 1, key, &app.checkRec);
    if (app.isamStatus != ISAM_OK) return app.isamStatus;
    app.checkRec.amount = app.balance;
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

namespace {

enum class NumberUse { kFree, kUsed, kUnknown };

NumberUse NumberInUse(int number) {
    char key[5];
    if (!FormatNumberKey(number, key)) return NumberUse::kUsed;
    CheckRecord scratch;
    switch (ReadISAM(&app.checkSet, 1, key, &scratch)) {
    case ISAM_NOT_FOUND: return NumberUse::kFree;
    case ISAM_OK: return NumberUse::kUsed;
    default: return NumberUse::kUnknown;
    }
}

}  // namespace

bool AdvanceNonCheckCounter() {
    const int span = kMaxItemNumber - kNonCheckBase;  // 3999 numbers
    int start = app.nonCheckCounter;
    if (start < 1 || start > span) start = 1;
    for (int step = 0; step < span; ++step) {
        const int counter = (start - 1 + step) % span + 1;
        const NumberUse use = NumberInUse(kNonCheckBase + counter);
        // A data set that cannot be read: the store reports it.
        if (use == NumberUse::kUnknown) return true;
        if (use == NumberUse::kFree) {
            app.nonCheckCounter = static_cast<SHORT>(counter);
            return true;
        }
    }
    // Every number is in use: the counter stays within the series, so that it
    // never names a five-digit number.
    if (app.nonCheckCounter < 1 || app.nonCheckCounter > span) app.nonCheckCounter = static_cast<SHORT>(span);
    return false;
}
