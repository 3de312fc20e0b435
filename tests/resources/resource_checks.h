// Checks and renderings of resources as data, so that a test is one string
// comparison: a list of faults that should be empty, or a rendering that
// should equal the expected text.
#pragma once

#include <string>

#include "platform/pm.h"

// One line a fault of the template: controls outside the dialog, ids used
// twice, buttons nothing can address, radio groups that do not end, automatic
// check boxes, fields out of the tab order, no or several default buttons,
// controls that cover each other.
std::string TemplateFaults(const DLGTEMPLATEDEF& dialog);

// One line a fault of the menu: command ids used twice, mnemonics used twice
// in one menu, malformed "~", submenu items without items, button items
// anywhere but the menu bar.
std::string MenuFaults(const MENUTEMPLATEDEF& menu);

// One line a fault of the XPM picture: header, colours, rows and pixels.
std::string XpmFaults(const char* const* xpm, int expectedWidth, int expectedHeight);

// The menu bar as text: a submenu's title, then its items indented with their
// ids; "----" for separators, "|" before button items, " (disabled)" after
// disabled items.
std::string RenderMenu(const MENUTEMPLATEDEF& menu);

// The controls in template order on one line: a number for a control with an
// id, followed by "=Text" for buttons; a label as its text in quotes, with ">"
// when it is right-aligned.
std::string RenderControls(const DLGTEMPLATEDEF& dialog);

const DLGTEMPLATEDEF* FindDialog(const PMRESOURCES& resources, USHORT id);
const MENUTEMPLATEDEF* FindMenu(const PMRESOURCES& resources, USHORT id);
