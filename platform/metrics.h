// The dialog font and dialog units as the window layer uses them, so that a
// test can check that every text of a template fits its control. Call after
// WinInitialize (or these make the toolkit's application object themselves).
//
// A dialog unit is a quarter of the dialog font's average character width
// across and an eighth of its line height up; positions are rounded at each
// edge, so a control spans DialogUnitsToPixels(x + cx) - DialogUnitsToPixels(x).
#pragma once

#include "platform/pm.h"

int PmDialogFontAverageWidth();
int PmDialogFontHeight();
LONG PmDialogUnitsToPixelsX(LONG du);
LONG PmDialogUnitsToPixelsY(LONG du);

// Width in pixels of TEXT in the dialog font; "~" (a mnemonic mark) takes no room.
int PmDialogTextWidth(PCSZ text);

// Pixels a control of the template leaves for its text: its width less a
// check box's or radio button's indicator and spacing, less a push button's
// margins, less an entry field's inner margin.
int PmControlTextRoom(const DLGITEMDEF& item);

// The rectangle control ITEM takes on the screen, entry field borders
// included, in pixels from the dialog's bottom-left corner, with the dialog
// font at SCALE times its size (dialog units grow with it); and one dialog
// unit across and up in pixels at that scale.
RECTL PmControlArea(const DLGITEMDEF& item, int scale);
LONG PmDialogUnitX(int scale);
LONG PmDialogUnitY(int scale);
