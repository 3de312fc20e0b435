// Every text of every template, and every caption a window puts into one of
// its controls later, fits its control in the dialog font the window layer
// uses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/metrics.h"
#include "resource_checks.h"
#include "resources/resource.h"
#include "resources/resources.h"

namespace {

std::string FitFault(const DLGTEMPLATEDEF& dialog, const DLGITEMDEF& control, PCSZ text)
{
    const int need = PmDialogTextWidth(text);
    const int room = PmControlTextRoom(control);
    if (need <= room) return "";
    std::ostringstream out;
    out << dialog.id << " control " << control.id << " \"" << text << "\": needs " << need << " px, has " << room
        << "\n";
    return out.str();
}

bool IsIcon(const DLGITEMDEF& c) { return c.windowClass == WC_STATIC && (c.style & 0x00ff) == SS_ICON; }

TEST(TextFit, EveryTemplateTextFitsItsControl)
{
    // A font that measured nothing would let every text pass.
    ASSERT_GT(PmDialogFontAverageWidth(), 0);
    ASSERT_GT(PmDialogTextWidth("Retrieve"), PmDialogTextWidth("OK"));

    const PMRESOURCES& r = *PennantResources();
    std::string faults;
    for (int d = 0; d < r.dialogCount; ++d)
        for (int i = 0; i < r.dialogs[d].itemCount; ++i) {
            const DLGITEMDEF& c = r.dialogs[d].items[i];
            if (c.text && *c.text && !IsIcon(c)) faults += FitFault(r.dialogs[d], c, c.text);
        }
    EXPECT_EQ(faults, "");
}

// Captions the windows set at run time in place of the template's text.
TEST(TextFit, EveryCaptionTheWindowsSetFits)
{
    struct Case {
        USHORT dialog, control;
        PCSZ text;
    };
    const Case cases[] = {
        {DLG_ACCOUNTS, IDC_RETRIEVE, "Add"},       {DLG_ACCOUNTS, IDC_RETRIEVE, "Modify"},
        {DLG_ACCOUNTS, IDC_RETRIEVE, "Delete"},    {DLG_PAYEES, IDC_RETRIEVE, "Add"},
        {DLG_PAYEES, IDC_RETRIEVE, "Modify"},      {DLG_PAYEES, IDC_RETRIEVE, "Delete"},
        {DLG_PAYEES, IDC_PAID_TO_DATE, "-9999.99"}, {DLG_PAYEES, IDC_PAID_TO_DATE, "99999.99"},
        {DLG_CORRECTIONS, IDC_RETRIEVE, "Modify"}, {DLG_VOID, IDC_RETRIEVE, "Void"},
        {DLG_VOID, IDC_RETRIEVE, "Un-Void"},       {DLG_VOID, IDC_RETRIEVE, "Delete"},
        {DLG_VOID, IDC_TAX_ITEM, "Tax Item"},      {DLG_CLEAR_CHECKS, IDC_TAX_ITEM, "Tax Item"},
        {DLG_ABOUT, IDC_VERSION, "4.10.OS2"},      {DLG_HELP, IDC_HELP_PAGE, "99"},
    };
    const PMRESOURCES& r = *PennantResources();
    std::string faults;
    for (const Case& c : cases) {
        const DLGTEMPLATEDEF* dialog = FindDialog(r, c.dialog);
        ASSERT_NE(dialog, nullptr) << c.dialog;
        const DLGITEMDEF* control = nullptr;
        for (int i = 0; i < dialog->itemCount; ++i)
            if (dialog->items[i].id == c.control) control = &dialog->items[i];
        ASSERT_NE(control, nullptr) << c.dialog << " " << c.control;
        faults += FitFault(*dialog, *control, c.text);
    }
    EXPECT_EQ(faults, "");
}

}  // namespace
