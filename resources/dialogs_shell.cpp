// The shell's modal dialogs: the selection list of the pickers, the paged Help
// and the About box.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

// The pickers' list: entries are at most 30 characters ("0 - " and an
// account name of 20, a category, a payee name of 25), so the list is made
// wide enough for 30 and its scroll bar; the buttons stand on its right.
const DLGTEMPLATEDEF& SelectListTemplate() {
    static const DLGITEMDEF items[] = {
        {WC_LISTBOX, "", IDC_SELECT_LIST, 6, 6, 136, 84, kVisible | WS_GROUP | WS_TABSTOP},
        DefaultButton(IDC_OK, "OK", 148, 70, 36, 14),
        PushButton(IDC_CANCEL, "Cancel", 148, 50, 36, 14),
        PushButton(IDC_EXIT, "Exit", 148, 30, 36, 14),
    };
    // A window of its own over the one it picks for, with a title (set to
    // what it lists when it opens) and a border.
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_SELECT, "Select", 100, 70, 190, 96, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, items);
    return dialog;
}

// Help: a page holds two parts of at most 400 characters; the text area takes
// about 13 lines of 70 characters, and a longer page is cut by the area.
// The text starts at the area's top left, where no alignment flag puts it.
const DLGTEMPLATEDEF& HelpTemplate() {
    static const DLGITEMDEF items[] = {
        {WC_STATIC, "Help Information:", IDC_LABEL, 4, 24, 292, 124, kVisible | WS_GROUP | SS_GROUPBOX},
        {WC_STATIC, "", IDC_HELP_TEXT, 10, 30, 280, 108, kVisible | SS_TEXT | DT_WORDBREAK},
        DefaultButton(IDC_NEXT_PAGE, "Next Page", 10, 4, 50, 14),
        PushButton(IDC_PREV_PAGE, "Prev Page", 68, 4, 50, 14),
        PushButton(IDC_EXIT, "Exit", 126, 4, 36, 14),
        RightLabel("Page:", 226, 7, 28, 8),
        Value(IDC_HELP_PAGE, "", 256, 7, 20, 8),
    };
    // The title is replaced by the topic's title when the dialog opens.
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_HELP, "Help !!", 30, 30, 300, 152, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, items);
    return dialog;
}

// About: no title bar and no system menu, so only OK closes it (Esc does not).
const DLGTEMPLATEDEF& AboutTemplate() {
    static const DLGITEMDEF items[] = {
        {WC_STATIC, "#1000", IDC_LABEL, 10, 62, 20, 17, kVisible | WS_GROUP | SS_ICON},
        {WC_STATIC, "Pennant Program", IDC_LABEL, 36, 76, 116, 8, kVisible | WS_GROUP | SS_TEXT | DT_CENTER},
        {WC_STATIC, "OS/2 PM Application", IDC_LABEL, 36, 64, 116, 8, kVisible | WS_GROUP | SS_TEXT | DT_CENTER},
        RightLabel("Version", 36, 46, 54, 8),
        Value(IDC_VERSION, "4.10", 94, 46, 58, 8),
        DefaultButton(IDC_OK, "OK", 60, 8, 40, 14),
    };
    static const DLGTEMPLATEDEF dialog = Template(DLG_ABOUT, "", 90, 80, 160, 96, FCF_DLGBORDER, items);
    return dialog;
}

}  // namespace pennant_resources
