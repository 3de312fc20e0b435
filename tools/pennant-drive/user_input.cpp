// Input as a user gives it: real Qt mouse and key events on the widgets
// behind the windows, menus opened as the mouse opens them, a scroll bar's
// slider dragged.
#include "tools/pennant-drive/user_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "platform/driver_view.h"
#include "tools/pennant-drive/window_view.h"

namespace drive {

// AT is in the widget's own coordinates, as rect().center() gives them.
void ClickAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

void DoubleClickAt(QWidget* widget, QPoint at) {
    // The order is that of a real double-click: a whole first click, the double-click event in
    // place of the second press, then its release.
    ClickAt(widget, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

bool ChooseMenu(HWND window, const std::string& idText, std::string* saw) {
    PmMenuPath path;
    // Gives the way to the item: either a button, or the actions from the menu bar's title down to
    // the item itself.
    if (!PmFindMenuItem(window, static_cast<USHORT>(std::stoul(idText)), &path)) {
        *saw = "no menu item " + idText;
        return false;
    }
    if (!path.enabled) {
        *saw = "menu item " + idText + " is disabled";
        return false;
    }
    // An item that is a button has no pull-down to open, so one click does it.
    if (path.button) {
        ClickAt(path.button, path.button->rect().center());
        return true;
    }
    QMenuBar* bar = PmMenuBar(window);
    // actions[0] is the title on the bar; a title that is not shown has an empty rectangle and
    // could not be clicked.
    QRect title = bar->actionGeometry(path.actions[0]);
    if (title.isEmpty()) {
        *saw = "menu item " + idText + " is not on the menu bar";
        return false;
    }
    ClickAt(bar, title.center());
    // Each round acts in the menu opened by the round before. For a path of title, submenu and
    // item, the title is clicked above, round 1 opens the submenu and round 2 clicks the item. A
    // path of one action ends with the click on the title.
    for (size_t i = 1; i < path.actions.size(); ++i) {
        QMenu* menu = path.actions[i - 1]->menu();
        if (!menu || !menu->isVisible()) {
            // Menus opened so far are closed on failure too, as an open popup would take the keys
            // of later steps.
            CloseMenus();
            *saw = "the menu holding item " + idText + " did not open";
            return false;
        }
        QRect r = menu->actionGeometry(path.actions[i]);
        if (path.actions[i]->menu()) {
            // A submenu opens at once from the keyboard; the mouse would wait for a timer.
            QTest::mouseMove(menu, r.center());
            QTest::keyClick(menu, Qt::Key_Right);
        } else {
            ClickAt(menu, r.center());
        }
    }
    // Closes whatever the choice has left open, so the next step starts without a popup.
    CloseMenus();
    return true;
}

// Types TEXT character by character, each as the key event a keyboard would
// give: a printable character with its key and text; backspace, tab, return,
// escape and delete as those keys; any other control character as the
// Ctrl+letter that makes it; a character beyond ASCII as a key press that
// carries it, as a keyboard layout or an input method would deliver it.
static void TypeText(QWidget* widget, const QString& text) {
    // Goes by whole code points, so a character that takes two UTF-16 units is still one key.
    for (char32_t ch : text.toUcs4()) {
        if (ch >= 0x20 && ch < 0x7f) {
            QTest::keyClick(widget, static_cast<char>(ch));
            continue;
        }
        Qt::Key key;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        switch (ch) {
            case 0x08: key = Qt::Key_Backspace; break;
            case 0x09: key = Qt::Key_Tab; break;
            case 0x0a:
            case 0x0d: key = Qt::Key_Return; break;
            case 0x1b: key = Qt::Key_Escape; break;
            case 0x7f: key = Qt::Key_Delete; break;
            default:
                if (ch < 0x20) {
                    // Control codes lie 0x40 below their letters: 0x03 becomes 'C' and is sent as
                    // Ctrl+C.
                    key = static_cast<Qt::Key>('@' + ch);
                    mods = Qt::ControlModifier;
                } else {
                    // Qt's key codes for Latin letters are those of the capitals, so é is sent
                    // with the code of É, while the event's text still carries é.
                    key = static_cast<Qt::Key>(QChar::toUpper(ch));
                }
        }
        const QString one = QString::fromUcs4(&ch, 1);
        QTest::sendKeyEvent(QTest::Press, widget, key, one, mods);
        QTest::sendKeyEvent(QTest::Release, widget, key, one, mods);
    }
}

bool TypeInto(HWND window, const Step& s, std::string* saw) {
    PmControlInfo info;
    QWidget* widget = nullptr;
    if (!UsableControl(window, s.args[0], &info, &widget, saw)) return false;
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit) {
        *saw = "control " + s.args[0] + " is a " + info.kind + ", not an entry field";
        return false;
    }
    // The click gives the field the focus, and Ctrl+A then selects its old text, so that the first
    // character typed replaces it.
    ClickAt(edit, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // With nothing to type, the selected text would stay; Delete removes it.
    if (s.args[1].empty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        TypeText(edit, QString::fromUtf8(s.args[1].data(), static_cast<qsizetype>(s.args[1].size())));
    return true;
}

bool PressKey(HWND window, const std::string& word, std::string* saw) {
    int key = 0, mods = 0;
    std::string text;
    ParseKey(word, &key, &mods, &text);
    QWidget* top = PmWidget(window);
    if (!top) {
        *saw = "the window has no widget";
        return false;
    }
    // An open pull-down (Alt and a mnemonic) takes the keys, as it grabs the keyboard.
    QWidget* target = QApplication::activePopupWidget();
    // The key goes to the first of these that exists: an open popup, the application's focus
    // widget if it lies in this window, the widget this window remembers as its focus, the
    // client's widget, the window itself.
    if (!target) target = QApplication::focusWidget();
    if (!target || (target->window() != top && !QApplication::activePopupWidget())) target = top->focusWidget();
    if (!target) {
        PmWindowInfo info;
        PmDescribeWindow(window, &info);
        target = info.client ? PmWidget(info.client) : top;
    }
    // When ParseKey gave a text, its first character is sent as a character; otherwise the key
    // code is.
    if (!text.empty())
        QTest::keyClick(target, text[0], Qt::KeyboardModifiers(mods));
    else
        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(mods));
    return true;
}

bool ClickEntry(HWND window, const Step& s, bool twice, std::string* saw) {
    PmControlInfo info;
    QWidget* widget = nullptr;
    if (!UsableControl(window, s.args[0], &info, &widget, saw)) return false;
    auto* list = qobject_cast<QListWidget*>(widget);
    if (!list) {
        *saw = "control " + s.args[0] + " is a " + info.kind + ", not a list box";
        return false;
    }
    // Entries count from 0, so a list of 3 takes 0 to 2.
    int n = std::stoi(s.args[1]);
    if (n >= list->count()) {
        *saw = "list " + s.args[0] + " has " + std::to_string(list->count()) + " entries";
        return false;
    }
    // Scrolled into view first, because the rectangle asked for next is relative to the visible
    // part and a hidden entry's would lie outside it.
    list->scrollToItem(list->item(n));
    QPoint at = list->visualItemRect(list->item(n)).center();
    // The entries' rectangles are in the viewport's coordinates, and the viewport is the widget
    // that receives the mouse.
    QWidget* viewport = list->viewport();
    ClickAt(viewport, at);
    if (twice) {
        // The second click of a double-click, as the window system delivers it.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    return true;
}

// Describes the bar as it stands now, so that its style can tell where each part lies. Range, page
// step and slider position set the size and place of the slider; a value left out here would shift
// the rectangles that ScrollBarAction clicks.
static QStyleOptionSlider SliderOption(QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return opt;
}

bool ScrollBarAction(HWND window, const Step& s, std::string* saw) {
    QScrollBar* bar = PmScrollBar(window);
    if (!bar || !bar->isVisible()) {
        *saw = "the window has no vertical scroll bar";
        return false;
    }
    QStyle* style = bar->style();
    QStyleOptionSlider opt = SliderOption(bar);
    auto part = [&](QStyle::SubControl sc) { return style->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar); };
    const std::string& action = s.args[0];
    if (action == "up" || action == "down") {
        QRect r = part(action == "up" ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
        ClickAt(bar, r.center());
        return true;
    }
    if (action == "pageup" || action == "pagedown") {
        QRect r = part(action == "pageup" ? QStyle::SC_ScrollBarSubPage : QStyle::SC_ScrollBarAddPage);
        // With the slider at the end of its way there is no trough on that side and nothing to
        // click.
        if (r.height() <= 0) {
            *saw = std::string("no trough ") + (action == "pageup" ? "above" : "below") + " the slider (at " +
                   std::to_string(bar->value()) + ")";
            return false;
        }
        ClickAt(bar, r.center());
        return true;
    }
    int target = std::stoi(s.args[1]);
    if (target < bar->minimum() || target > bar->maximum()) {
        *saw = "the scroll bar runs from " + std::to_string(bar->minimum()) + " to " + std::to_string(bar->maximum());
        return false;
    }
    QRect slider = part(QStyle::SC_ScrollBarSlider);
    QRect groove = part(QStyle::SC_ScrollBarGroove);
    // The range of the slider's top edge. A groove from y 16 to 115 and a slider 20 high give 16
    // to 96, a span of 80 pixels.
    int sliderMin = groove.y(), sliderMax = groove.bottom() - slider.height() + 1;
    int span = sliderMax - sliderMin;
    int top = -1;
    // Looks for the first pixel whose value is exactly TARGET. Where the range has more values
    // than the span has pixels, some values have none: with 0 to 1000 over 80 pixels a step is
    // about 12, so 5 cannot be reached and the step fails rather than landing nearby.
    for (int t = sliderMin; t <= sliderMax && top < 0; ++t)
        if (QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), t - sliderMin, span, opt.upsideDown) ==
            target)
            top = t;
    if (top < 0) {
        *saw = "the slider cannot be dragged to " + std::to_string(target);
        return false;
    }
    QPoint grab = slider.center();
    // The pointer moves as far as the slider's top has to, which keeps the place where the slider
    // was grabbed.
    QPoint drop(grab.x(), grab.y() + (top - slider.y()));
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    // Four moves, the last exactly on the drop point: a distance of 10 goes by 2, 5, 7 and 10.
    for (int step = 1; step <= 4; ++step) {
        QPoint at(grab.x(), grab.y() + (drop.y() - grab.y()) * step / 4);
        // The event says that the left button is held, without which the bar would not take the
        // move as a drag.
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, drop);
    return true;
}

bool PressMessageBoxButton(Context& c, const std::string& text, std::string* saw) {
    PmMessageBoxInfo box = PmMessageBox();
    if (!box.showing) {
        *saw = "no message box";
        return false;
    }
    // A box behind a modal dialog cannot be reached by a user, so the step fails and names the
    // dialog in front.
    if (!BoxOnTop()) {
        PmWindowInfo info;
        PmDescribeWindow(PmModalDialog(), &info);
        *saw = "the message box is behind the modal dialog " + Quote(info.title);
        return false;
    }
    QAbstractButton* button = PmMessageBoxButton(text);
    if (!button) {
        std::string all;
        for (const std::string& b : box.buttons) all += (all.empty() ? "" : ", ") + Quote(b);
        *saw = "the buttons " + all;
        return false;
    }
    // Noted before the click, since the click may close the box and there would be no widget left
    // to ask for.
    c.seenBox = PmMessageBoxWidget();
    ClickAt(button, button->rect().center());
    return true;
}

}  // namespace drive
