// The search for the next item the bank has not cleared yet, shared by the
// Clear Checks window (which shows each one) and the bank statement balancing
// (which lists and adds up each one). It works on app.checkSet and
// app.checkRec.
#pragma once

#include <cstdint>

#include "platform/pm.h"

enum OpenItemMode : SHORT {
    kShowOpenItem = 1,     // put the item into the Clear Checks window's fields
    kAccountOpenItem = 2,  // add it to the balancing sums (and list it on the printer)
};

// Reads on from the record in app.checkRec to the next open item; LASTREAD
// is the status of the read that put that record there (anything but ISAM_OK:
// there is none). True when one was found: it is in app.checkRec, shown in
// WINDOW (mode show) or taken into the balancing (any other mode). False when
// none is left.
bool FindNextOpenItem(HWND window, SHORT mode, int16_t lastRead);
