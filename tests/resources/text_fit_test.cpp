// Every text of every template, and every caption a window puts into one of
// its controls later, fits its control in the dialog font the window layer
// uses; and no two controls of a template come closer than a dialog unit on
// the screen, with the font at its size and at twice it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/metrics.h"
#include "resource_checks.h"
#include "resources/resource.h"
#include "resources/resources.h"

namespace {

std::string FitFault(const DLGTEMPLATEDEF& dialog, const DLGITEMDEF& control, PCSZ text) {
    const int need = PmDialogTextWidth(text);
    const int room = PmControlTextRoom(control);
    if (need <= room) return "";
    std::ostringstream out;
    out << dialog.id << " control " << control.id << " \"" << text << "\": needs " << need << " px, has " << room
        << "\n";
    return out.str();
}

bool IsIcon(const DLGITEMDEF& c) { return c.windowClass == WC_STATIC && (c.style & 0x00ff) == SS_ICON; }

TEST(TextFit, EveryTemplateTextFitsItsControl) {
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

bool IsGroupBox(const DLGITEMDEF& c) { return c.windowClass == WC_STATIC && (c.style & 0x00ff) == SS_GROUPBOX; }

// How far apart controls A and B are on the screen (less than 0: they
// overlap), across when their templates share rows, up when they share
// columns. False when they share neither (they stand apart diagonally) or
// both (one covers the other, which the template check says).
bool Gap(const DLGITEMDEF& a, const DLGITEMDEF& b, int scale, bool* across, LONG* gap) {
    const bool rows = a.y < b.y + b.cy && b.y < a.y + a.cy;
    const bool columns = a.x < b.x + b.cx && b.x < a.x + a.cx;
    if (rows == columns) return false;
    const RECTL ra = PmControlArea(a, scale), rb = PmControlArea(b, scale);
    *across = rows;
    *gap = rows ? std::max(rb.xLeft - ra.xRight, ra.xLeft - rb.xRight)
                : std::max(rb.yBottom - ra.yTop, ra.yBottom - rb.yTop);
    return true;
}

std::string SpacingFaults(const DLGTEMPLATEDEF& d, int scale) {
    std::ostringstream out;
    for (int i = 0; i < d.itemCount; ++i)
        for (int j = i + 1; j < d.itemCount; ++j) {
            const DLGITEMDEF& a = d.items[i];
            const DLGITEMDEF& b = d.items[j];
            if (IsGroupBox(a) || IsGroupBox(b)) continue;
            bool across = false;
            LONG gap = 0;
            if (!Gap(a, b, scale, &across, &gap)) continue;
            const LONG unit = across ? PmDialogUnitX(scale) : PmDialogUnitY(scale);
            if (gap >= unit) continue;
            out << d.id << " at " << scale << "x: control " << a.id;
            if (a.text && *a.text) out << " \"" << a.text << "\"";
            out << " and " << b.id;
            if (b.text && *b.text) out << " \"" << b.text << "\"";
            out << " are " << gap << " px apart " << (across ? "across" : "up") << ", less than " << unit << "\n";
        }
    return out.str();
}

TEST(TextFit, NoTwoControlsComeCloserThanADialogUnit) {
    ASSERT_GT(PmDialogUnitX(2), PmDialogUnitX(1));
    const PMRESOURCES& r = *PennantResources();
    std::string faults;
    for (int scale : {1, 2})
        for (int d = 0; d < r.dialogCount; ++d) faults += SpacingFaults(r.dialogs[d], scale);
    EXPECT_EQ(faults, "");
}

// The check above must be able to fail: two entry fields three units apart
// touch once their borders are drawn, and a label right against its field.
TEST(TextFit, SpacingCheckFindsFieldsThatTouch) {
    const ULONG v = WS_VISIBLE;
    const DLGITEMDEF items[] = {
        {WC_ENTRYFIELD, "", 10, 20, 30, 60, 8, v, 5},       {WC_ENTRYFIELD, "", 11, 20, 19, 60, 8, v, 5},
        {WC_STATIC, "Name:", 0, 2, 30, 18, 8, v | SS_TEXT}, {WC_ENTRYFIELD, "", 12, 20, 60, 60, 8, v, 5},
        {WC_STATIC, "Far:", 0, 2, 60, 10, 8, v | SS_TEXT},
    };
    const DLGTEMPLATEDEF dialog = {77, "", 0, 0, 100, 80, FCF_DLGBORDER, v, items, 5};
    const std::string faults = SpacingFaults(dialog, 1);
    EXPECT_NE(faults.find("control 10 and 11 are"), std::string::npos) << faults;
    EXPECT_NE(faults.find("control 10 and 0 \"Name:\" are"), std::string::npos) << faults;
    EXPECT_EQ(faults.find("\"Far:\""), std::string::npos) << faults;
}

// A short field (a number, a date, an amount, a code) shows all it takes,
// the widest digits filling it; longer texts scroll in theirs.
TEST(TextFit, EveryShortFieldShowsAllItTakes) {
    const PMRESOURCES& r = *PennantResources();
    std::string faults;
    for (int d = 0; d < r.dialogCount; ++d)
        for (int i = 0; i < r.dialogs[d].itemCount; ++i) {
            const DLGITEMDEF& c = r.dialogs[d].items[i];
            if (c.windowClass != WC_ENTRYFIELD || c.textLimit == 0 || c.textLimit > 10) continue;
            faults += FitFault(r.dialogs[d], c, std::string(c.textLimit, '0').c_str());
        }
    EXPECT_EQ(faults, "");
}

// Captions the windows set at run time in place of the template's text.
TEST(TextFit, EveryCaptionTheWindowsSetFits) {
    struct Case {
        USHORT dialog, control;
        PCSZ text;
    };
    const Case cases[] = {
        {DLG_ACCOUNTS, IDC_RETRIEVE, "Add"},        {DLG_ACCOUNTS, IDC_RETRIEVE, "Modify"},
        {DLG_ACCOUNTS, IDC_RETRIEVE, "Delete"},     {DLG_PAYEES, IDC_RETRIEVE, "Add"},
        {DLG_PAYEES, IDC_RETRIEVE, "Modify"},       {DLG_PAYEES, IDC_RETRIEVE, "Delete"},
        {DLG_PAYEES, IDC_PAID_TO_DATE, "-9999.99"}, {DLG_PAYEES, IDC_PAID_TO_DATE, "99999.99"},
        {DLG_CORRECTIONS, IDC_RETRIEVE, "Modify"},  {DLG_VOID, IDC_RETRIEVE, "Void"},
        {DLG_VOID, IDC_RETRIEVE, "Un-Void"},        {DLG_VOID, IDC_RETRIEVE, "Delete"},
        {DLG_VOID, IDC_TAX_ITEM, "Tax Item"},       {DLG_CLEAR_CHECKS, IDC_TAX_ITEM, "Tax Item"},
        {DLG_ABOUT, IDC_VERSION, "4.10.OS2"},       {DLG_HELP, IDC_HELP_PAGE, "99"},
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
