/*
 * Holds which register inquiry reports read: the live one or one archived year kept open.
 * Preparing the menu lists the archives and so fixes which command means which year; a later
 * choice looks the year up there, opens its data set and reads its balance. The accessors then
 * pass back the caller's own values or the archive's.
 */
#include "reports/inquiry_years.h"

#include <cstdio>
#include <vector>

#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "data/records.h"
#include "data/year_archive.h"
#include "ledger/account_data.h"
#include "resources/resource.h"

namespace {

struct Years {
    std::vector<int> archived;  // oldest first, one a menu slot
    // Nonzero only while set is open; the accessors and CloseYear rely on that.
    int chosen = 0;
    IsamFile set{};  // the chosen archive, open while it is chosen
    double balance = 0.0;
};

Years years;

void CheckOnly(HWND menu, USHORT command) {
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(CMD_YEAR_CURRENT, TRUE),
               MPFROM2SHORT(MIA_CHECKED, command == CMD_YEAR_CURRENT ? MIA_CHECKED : 0));
    for (size_t i = 0; i < years.archived.size(); ++i) {
        const USHORT id = static_cast<USHORT>(CMD_YEAR_ARCHIVED + i);
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                   MPFROM2SHORT(MIA_CHECKED, id == command ? MIA_CHECKED : 0));
    }
}

}  // namespace

void PrepareYearMenu(HWND menu) {
    CloseYear();
    years.archived = ArchivedYears(AccountDataSetName(app.checkFileName));
    // The list is oldest first, so cutting the front keeps the newest years.
    if (years.archived.size() > ARCHIVED_YEAR_SLOTS)
        years.archived.erase(years.archived.begin(), years.archived.end() - ARCHIVED_YEAR_SLOTS);
    for (int i = 0; i < ARCHIVED_YEAR_SLOTS; ++i) {
        const USHORT id = static_cast<USHORT>(CMD_YEAR_ARCHIVED + i);
        if (static_cast<size_t>(i) < years.archived.size()) {
            char text[16];
            std::snprintf(text, sizeof text, "~%d", years.archived[i]);
            WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(id), MPFROMP(text));
        } else {
            // Later calls do not put a deleted slot back, so MENU must arrive with all its slots.
            WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(id, TRUE), MPVOID);
        }
    }
    CheckOnly(menu, CMD_YEAR_CURRENT);
}

bool ChooseYear(HWND menu, USHORT command) {
    if (command == CMD_YEAR_CURRENT) {
        CloseYear();
        CheckOnly(menu, command);
        return true;
    }
    // With two archives only CMD_YEAR_ARCHIVED and the command after it pass; a rejected command
    // leaves the present choice open.
    if (command < CMD_YEAR_ARCHIVED || command >= CMD_YEAR_ARCHIVED + years.archived.size()) return false;
    const int year = years.archived[command - CMD_YEAR_ARCHIVED];
    const std::string name = ArchiveDataSetName(AccountDataSetName(app.checkFileName), year);
    // Going back to the current register first keeps menu and state in agreement if the open below
    // fails.
    CloseYear();
    CheckOnly(menu, CMD_YEAR_CURRENT);
    if (OpenISAM(&years.set, name.c_str(), &kCheckDescriptor) != ISAM_OK) {
        years.set = IsamFile{};
        return false;
    }
    ControlRecord control{};
    // An unreadable control record does not fail the choice; the year then counts as having
    // balance 0.0.
    years.balance = ReadISAM(&years.set, 1, kControlKey, &control) == ISAM_OK ? ControlBalance(control) : 0.0;
    years.chosen = year;
    CheckOnly(menu, command);
    return true;
}

int ChosenYear() { return years.chosen; }

IsamFile* YearChecks(IsamFile* current) { return years.chosen != 0 ? &years.set : current; }

double YearBalance(double currentBalance) { return years.chosen != 0 ? years.balance : currentBalance; }

void CloseYear() {
    if (years.chosen != 0 && years.set.dataSet != nullptr) static_cast<void>(CloseISAM(&years.set));
    years.set = IsamFile{};
    years.chosen = 0;
}

CategoryNames InquiryCategoryNames() {
    CategoryNames names{};
    std::string error;
    // A failed read drops whatever was filled in, so callers get default names, not an error.
    if (!ReadCategoryNames(AccountDataSetName(app.categoryFileName), &names, &error)) names = CategoryNames{};
    return names;
}
