#include "shell/find_all_years.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "appcore/app_state.h"
#include "ledger/year_search.h"
#include "reports/inquiry_matches.h"
#include "reports/inquiry_window.h"
#include "shell/register_pane.h"

namespace {

const char kTextNotFound[] = "Text not found";
// Inquiry mode opens the account's data sets into the blocks the activity
// windows use, so it waits until they are closed, as the menu's Inquiries does.
const char kShutDownFirst[] = "You must shut down all transactions first";

}  // namespace

bool FindInAllYearsListed(HWND dialog, const char* text, char (&status)[81]) {
    status[0] = '\0';
    if (!InquiryModeAllowed()) {
        std::snprintf(status, sizeof status, "%s", kShutDownFirst);
        return false;
    }
    // The register is the year the clock is in: Start New Year closes the
    // years before it.
    DATETIME now{};
    DosGetDateTime(&now);
    std::vector<YearMatch> matches;
    std::string error;
    WinSetPointer(HWND_DESKTOP, app.waitPointer);
    const bool read =
        FindInAllYears(AccountDataSetName(app.checkFileName), MakeFindQuery(text), now.year, &matches, &error);
    WinSetPointer(HWND_DESKTOP, app.arrowPointer);
    if (!read) {
        WinMessageBox(HWND_DESKTOP, dialog, error.c_str(), "Error", 0, MB_OK | MB_CRITICAL);
        return false;
    }
    if (matches.empty()) {
        std::snprintf(status, sizeof status, "%s", kTextNotFound);
        return false;
    }
    ShowYearMatches(text, std::move(matches), OpenItemInCorrections);
    return true;
}
