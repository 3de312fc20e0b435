// Pennant's resources as data: every menu, the accelerator table, the icon and
// every dialog template, in the form the window layer takes them. The main
// program hands them over once, before its first window:
//
//     WinSetResources(PennantResources());
//
// The identifiers are in resources/resource.h.
#pragma once

#include "platform/pm.h"

// The whole set; the same object on every call, valid for the whole run.
const PMRESOURCES* PennantResources();
