// The resources of the window layer's own tests and of the demonstration
// program the driver's own scripts run: a menu with submenus and a button
// item, an accelerator table, and a dialog with a control of every kind.
#pragma once

#include "platform/pm.h"

// Menu 100 (frame), menu 110 (loaded into the dialog).
enum : USHORT {
    kMenuMain = 100,
    kMenuDialog = 110,
    kDialogAll = 200,
    kDialogSmall = 210,
    kCmdOpen = 10,
    kCmdModal = 11,
    kCmdAsk = 12,
    kCmdDraw = 13,
    kCmdPrint = 14,
    kCmdExit = 15,
    kCmdDisabled = 16,
    kCmdDeep = 17,
    kCmdSaveFile = 18,
    kCmdOpenFile = 19,
    kCmdHelp = 400,
    kSubFile = 90,
    kSubMore = 91,
    kSubDeeper = 92,
    // Controls of dialog 200.
    kEntryName = 300,
    kEntryAmount = 301,
    kCheckPlain = 310,
    kCheckAuto = 311,
    kRadioA = 320,
    kRadioB = 321,
    kRadioC = 322,
    kList = 330,
    kStatus = 340,
    kButtonOk = DID_OK,
    kButtonCancel = DID_CANCEL,
    kButtonOther = 350,
};

const PMRESOURCES* TestResources();
