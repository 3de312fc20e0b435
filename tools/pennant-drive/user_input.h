// Input as a user gives it: real Qt mouse and key events on the widgets
// behind the windows. Each function fails with the reason in SAW when the
// input cannot be given (no such item, control or entry; disabled; hidden).
#pragma once

#include <string>

#include <QPoint>

#include "platform/pm.h"
#include "tools/pennant-drive/steps.h"

class QWidget;

namespace drive {

void ClickAt(QWidget* widget, QPoint at);
// A double-click at AT, as a user opens a line (the first click is ClickAt's).
void DoubleClickAt(QWidget* widget, QPoint at);
// Chooses menu item ID of WINDOW's menu bar, opening its submenus first.
bool ChooseMenu(HWND window, const std::string& idText, std::string* saw);
// The `type ID TEXT` step: select the entry field's text and type over it.
bool TypeInto(HWND window, const Step& s, std::string* saw);
// One key word of a `key` step, to the widget that has the focus.
bool PressKey(HWND window, const std::string& word, std::string* saw);
// The `select`/`dblclick ID N` steps.
bool ClickEntry(HWND window, const Step& s, bool twice, std::string* saw);
// The `scroll` step on WINDOW's vertical scroll bar.
bool ScrollBarAction(HWND window, const Step& s, std::string* saw);
// Presses button TEXT of the message box showing (and notes the box as seen).
bool PressMessageBoxButton(Context& c, const std::string& text, std::string* saw);

}  // namespace drive
