// Building blocks for the dialog templates: one function a kind of control,
// so that a template reads as a list of controls with their places and every
// control of a kind gets the same styles. Internal to resources/.
//
// Style rules kept here once:
// - Every control except the second and later buttons of a radio group starts
//   a group (WS_GROUP), so the arrow keys stay inside a radio group and never
//   wander from one field to the next.
// - Everything a user types into or presses is a tab stop.
// - Entry fields draw their own margin and scroll their text.
// - Check boxes are plain (BS_CHECKBOX): the windows flip them on WM_CONTROL
//   themselves, which an automatic check box would undo. Check boxes and radio
//   buttons take no focus from the mouse, so a click leaves the focus in the
//   field being typed.
#pragma once

#include "platform/pm.h"
#include "resources/resource.h"

namespace pennant_resources {

inline constexpr ULONG kVisible = WS_VISIBLE;

// A left-aligned label or text.
inline DLGITEMDEF Label(PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_STATIC, text, IDC_LABEL, x, y, cx, cy, kVisible | WS_GROUP | SS_TEXT | DT_LEFT | DT_VCENTER};
}

// A label that ends against the field to its right.
inline DLGITEMDEF RightLabel(PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_STATIC, text, IDC_LABEL, x, y, cx, cy, kVisible | WS_GROUP | SS_TEXT | DT_RIGHT | DT_VCENTER};
}

// A static that the window fills (a paid-to-date total, a tax-item mark, a page number).
inline DLGITEMDEF Value(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_STATIC, text, id, x, y, cx, cy, kVisible | WS_GROUP | SS_TEXT | DT_LEFT | DT_VCENTER};
}

// The centred status line of a window.
inline DLGITEMDEF Status(SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_STATIC, "", IDC_STATUS, x, y, cx, cy, kVisible | WS_GROUP | SS_TEXT | DT_CENTER | DT_VCENTER};
}

inline constexpr ULONG kEntryStyle = kVisible | WS_GROUP | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;

// The most characters a field takes: as many as its window reads from it, so
// that nothing typed is cut when it is read.
inline constexpr USHORT kNumberChars = 4;  // a check number
inline constexpr USHORT kDateChars = 10;   // mm/dd/yyyy at the most, stored as mm/dd/yy
inline constexpr USHORT kPayeeChars = 25;  // a payee's name and the other payee texts
inline constexpr USHORT kAmountChars = 8;  // a new item's amount
inline constexpr USHORT kCorrectedAmountChars = 9;
inline constexpr USHORT kMemoChars = 25;
inline constexpr USHORT kLetterChars = 1;  // a category letter, an account id
inline constexpr USHORT kCategoryNameChars = 15;
inline constexpr USHORT kStatementBalanceChars = 32;
inline constexpr USHORT kCsvColumnsChars = 120;  // the columns of a CSV statement, by name

inline DLGITEMDEF Entry(USHORT id, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT limit) {
    return {WC_ENTRYFIELD, "", id, x, y, cx, cy, kEntryStyle | ES_LEFT, limit};
}

// Dates and amounts line up on the right in the correction windows.
inline DLGITEMDEF RightEntry(USHORT id, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT limit) {
    return {WC_ENTRYFIELD, "", id, x, y, cx, cy, kEntryStyle | ES_RIGHT, limit};
}

// A field that only shows an item (Clear Checks): nothing is typed into it.
inline DLGITEMDEF ShownEntry(USHORT id, SHORT x, SHORT y, SHORT cx, SHORT cy, ULONG align = ES_LEFT) {
    return {WC_ENTRYFIELD, "", id, x, y, cx, cy, kEntryStyle | align | WS_DISABLED};
}

inline DLGITEMDEF CheckBox(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_BUTTON, text, id, x, y, cx, cy, kVisible | WS_GROUP | WS_TABSTOP | BS_CHECKBOX | BS_NOPOINTERFOCUS};
}

// The first button of a radio group: the group starts here and Tab lands here.
inline DLGITEMDEF FirstRadio(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_BUTTON, text, id, x,
            y,         cx,   cy, kVisible | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_NOPOINTERFOCUS};
}

inline DLGITEMDEF Radio(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_BUTTON, text, id, x, y, cx, cy, kVisible | BS_AUTORADIOBUTTON | BS_NOPOINTERFOCUS};
}

inline DLGITEMDEF PushButton(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_BUTTON, text, id, x, y, cx, cy, kVisible | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON};
}

// The button that Enter presses.
inline DLGITEMDEF DefaultButton(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return {WC_BUTTON, text, id, x, y, cx, cy, kVisible | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT};
}

// The frame of every activity window: a title (set again when the window
// opens), the system menu to close it, and a fixed dialog border. Its menu is
// loaded by the window itself.
inline constexpr ULONG kActivityFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

template <int N>
DLGTEMPLATEDEF Template(USHORT id, PCSZ title, SHORT x, SHORT y, SHORT cx, SHORT cy, ULONG frameFlags,
                        const DLGITEMDEF (&items)[N]) {
    return {id, title, x, y, cx, cy, frameFlags, kVisible, items, N};
}

}  // namespace pennant_resources
