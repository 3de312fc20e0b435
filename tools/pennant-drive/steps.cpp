// The steps: set-up before the program starts, input as real Qt mouse and
// key events on the widgets behind the windows, expectations on windows,
// drawn texts, files, data sets and the printer, and output; and RunStep,
// which checks a step's phase against the verb table before its handler runs.
#include "tools/pennant-drive/steps.h"

// Before Qt's headers, whose keyword macros (slots) would reach into it.
#include "isam/data_file_layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "data/data_set_kind.h"
#include "data/host_path.h"
#include "data/record_text.h"
#include "isam/isam.h"
#include "platform/driver_view.h"
#include "tools/pennant-drive/fault_seam.h"
#include "tools/pennant-drive/record_fields.h"
#include "tools/pennant-drive/verbs.h"

namespace drive {

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

fs::path InWorkDir(std::string name) {
    for (char& ch : name)
        if (ch == '\\') ch = '/';
    return fs::path(name);
}

// ---- Windows ------------------------------------------------------------------------

HWND ResolveWindow(const std::string& name) {
    if (name == "main") return PmMainFrame();
    std::vector<HWND> tops = PmTopLevelWindows();
    if (name.size() > 1 && name[0] == '#' && IsNumber(name.substr(1))) {
        ULONG id = static_cast<ULONG>(std::stoul(name.substr(1)));
        for (HWND h : tops) {
            PmWindowInfo info;
            if (PmDescribeWindow(h, &info) && info.kind == "dialog" && info.templateId == id) return h;
        }
        return 0;
    }
    for (HWND h : tops) {
        PmWindowInfo info;
        if (PmDescribeWindow(h, &info) && info.title == name) return h;
    }
    return 0;
}

std::string WindowList() {
    std::string out;
    for (HWND h : PmTopLevelWindows()) {
        PmWindowInfo info;
        if (!PmDescribeWindow(h, &info)) continue;
        if (!out.empty()) out += ", ";
        out += Quote(info.title);
        if (info.templateId) out += " #" + std::to_string(info.templateId);
    }
    return out.empty() ? "no windows" : "windows " + out;
}

bool CurrentWindow(Context& c, HWND* window, std::string* saw) {
    if (!c.started) {
        *saw = "the program has not started";
        return false;
    }
    if (c.ended) {
        *saw = "the program has ended";
        return false;
    }
    *window = ResolveWindow(c.window);
    if (!*window) {
        *saw = "no window " + c.window + " (" + WindowList() + ")";
        return false;
    }
    return true;
}

// Input to a window other than the modal dialog running would go nowhere for a user.
bool Reachable(HWND window, std::string* saw) {
    HWND modal = PmModalDialog();
    if (modal && modal != window) {
        PmWindowInfo info;
        PmDescribeWindow(modal, &info);
        *saw = "the modal dialog " + Quote(info.title) + " is in the way";
        return false;
    }
    return true;
}

bool FindControl(HWND window, const std::string& idText, PmControlInfo* info, QWidget** widget, std::string* saw) {
    ULONG id = static_cast<ULONG>(std::stoul(idText));
    HWND control = PmControl(window, id);
    if (!control || !PmDescribeControl(control, info)) {
        *saw = "no control " + idText;
        return false;
    }
    if (widget) *widget = PmWidget(control);
    return true;
}

bool UsableControl(HWND window, const std::string& idText, PmControlInfo* info, QWidget** widget, std::string* saw) {
    if (!FindControl(window, idText, info, widget, saw)) return false;
    if (!info->visible) {
        *saw = "control " + idText + " is hidden";
        return false;
    }
    if (!info->enabled) {
        *saw = "control " + idText + " is disabled";
        return false;
    }
    return true;
}

void ClickAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// ---- Input steps ------------------------------------------------------------------------

bool ChooseMenu(HWND window, const std::string& idText, std::string* saw) {
    PmMenuPath path;
    if (!PmFindMenuItem(window, static_cast<USHORT>(std::stoul(idText)), &path)) {
        *saw = "no menu item " + idText;
        return false;
    }
    if (!path.enabled) {
        *saw = "menu item " + idText + " is disabled";
        return false;
    }
    if (path.button) {
        ClickAt(path.button, path.button->rect().center());
        return true;
    }
    QMenuBar* bar = PmMenuBar(window);
    QRect title = bar->actionGeometry(path.actions[0]);
    if (title.isEmpty()) {
        *saw = "menu item " + idText + " is not on the menu bar";
        return false;
    }
    ClickAt(bar, title.center());
    for (size_t i = 1; i < path.actions.size(); ++i) {
        QMenu* menu = path.actions[i - 1]->menu();
        if (!menu || !menu->isVisible()) {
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
    CloseMenus();
    return true;
}

// Types TEXT character by character, each as the key event a keyboard would
// give: a printable character with its key and text; backspace, tab, return,
// escape and delete as those keys; any other control character as the
// Ctrl+letter that makes it; a character beyond ASCII as a key press that
// carries it, as a keyboard layout or an input method would deliver it.
void TypeText(QWidget* widget, const QString& text) {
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
                    key = static_cast<Qt::Key>('@' + ch);
                    mods = Qt::ControlModifier;
                } else {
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
    ClickAt(edit, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (s.args[1].empty()) QTest::keyClick(edit, Qt::Key_Delete);
    else TypeText(edit, QString::fromUtf8(s.args[1].data(), static_cast<qsizetype>(s.args[1].size())));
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
    if (!target) target = QApplication::focusWidget();
    if (!target || (target->window() != top && !QApplication::activePopupWidget())) target = top->focusWidget();
    if (!target) {
        PmWindowInfo info;
        PmDescribeWindow(window, &info);
        target = info.client ? PmWidget(info.client) : top;
    }
    if (!text.empty()) QTest::keyClick(target, text[0], Qt::KeyboardModifiers(mods));
    else QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(mods));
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
    int n = std::stoi(s.args[1]);
    if (n >= list->count()) {
        *saw = "list " + s.args[0] + " has " + std::to_string(list->count()) + " entries";
        return false;
    }
    list->scrollToItem(list->item(n));
    QPoint at = list->visualItemRect(list->item(n)).center();
    QWidget* viewport = list->viewport();
    ClickAt(viewport, at);
    if (twice) {
        // The second click of a double-click, as the window system delivers it.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    return true;
}

QStyleOptionSlider SliderOption(QScrollBar* bar) {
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
    int sliderMin = groove.y(), sliderMax = groove.bottom() - slider.height() + 1;
    int span = sliderMax - sliderMin;
    int top = -1;
    for (int t = sliderMin; t <= sliderMax && top < 0; ++t)
        if (QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), t - sliderMin, span, opt.upsideDown) ==
            target)
            top = t;
    if (top < 0) {
        *saw = "the slider cannot be dragged to " + std::to_string(target);
        return false;
    }
    QPoint grab = slider.center();
    QPoint drop(grab.x(), grab.y() + (top - slider.y()));
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    for (int step = 1; step <= 4; ++step) {
        QPoint at(grab.x(), grab.y() + (drop.y() - grab.y()) * step / 4);
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, drop);
    return true;
}

// The message box showing takes the input: no modal dialog was opened over
// it (by a message the program handled while the box waited), which a user
// would have to deal with first.
bool BoxOnTop() {
    QWidget* box = PmMessageBoxWidget();
    QWidget* modal = QApplication::activeModalWidget();
    return box && (!modal || modal == box);
}

bool PressMessageBoxButton(Context& c, const std::string& text, std::string* saw) {
    PmMessageBoxInfo box = PmMessageBox();
    if (!box.showing) {
        *saw = "no message box";
        return false;
    }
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
    c.seenBox = PmMessageBoxWidget();
    ClickAt(button, button->rect().center());
    return true;
}

// ---- Data sets ------------------------------------------------------------------------

bool ReadDataSet(const std::string& name, RecordKind* kind, std::vector<std::vector<char>>* records,
                 std::string* saw) {
    std::string error;
    std::optional<RecordKind> k = DataSetKind(name, &error);
    if (!k) {
        *saw = error;
        return false;
    }
    *kind = *k;
    std::string bytes;
    if (!ReadWholeFile(HostPath(name) + ".IDT", &bytes)) {
        *saw = "data set " + name + " cannot be read";
        return false;
    }
    size_t length = RecordSize(*k);
    for (size_t at = isam::kHeaderSize; at + isam::kMarkSize <= bytes.size(); at += length) {
        if (isam::BeginsWith(bytes.data() + at, isam::kEndMark)) break;
        if (isam::BeginsWith(bytes.data() + at, isam::kDeletedMark)) continue;
        if (at + length > bytes.size()) break;
        records->emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
    }
    return true;
}

const std::vector<char>* FindRecord(RecordKind kind, const std::vector<std::vector<char>>& records,
                                    const std::string& key) {
    for (const auto& r : records)
        if (RecordKey(kind, r.data()) == key) return &r;
    return nullptr;
}

// ---- Output -------------------------------------------------------------------------

void PrintMenu(const std::vector<PmMenuItemInfo>& items, int depth) {
    for (const PmMenuItemInfo& m : items) {
        if (m.separator) {
            std::printf("%*s  menu separator\n", depth * 2, "");
            continue;
        }
        std::printf("%*s  menu %u %s%s%s%s\n", depth * 2, "", m.id, Quote(m.text).c_str(),
                    m.enabled ? "" : " disabled", m.checked ? " checked" : "", m.button ? " button" : "");
        PrintMenu(m.submenu, depth + 1);
    }
}

void DumpAll() {
    std::vector<HWND> tops = PmTopLevelWindows();
    int z = 0;
    for (HWND h : tops) {
        PmWindowInfo w;
        if (!PmDescribeWindow(h, &w)) continue;
        std::printf("window %s %s", w.kind.c_str(), Quote(w.title).c_str());
        if (w.templateId) std::printf(" #%lu", w.templateId);
        if (h == PmMainFrame()) std::printf(" main");
        std::printf(" at %ld,%ld size %ldx%ld z %d%s%s%s\n", w.x, w.y, w.cx, w.cy, z++, w.active ? " active" : "",
                    w.visible ? "" : " hidden", w.modal ? " modal" : "");
        for (const PmControlInfo& ci : w.controls) {
            std::printf("  control %lu %s %s%s%s%s%s\n", ci.id, ci.kind.c_str(), Quote(ci.text).c_str(),
                        ci.enabled ? "" : " disabled", ci.visible ? "" : " hidden", ci.checked ? " checked" : "",
                        ci.focus ? " focus" : "");
            for (size_t i = 0; i < ci.entries.size(); ++i)
                std::printf("    entry %zu %s%s\n", i, Quote(ci.entries[i]).c_str(),
                            static_cast<int>(i) == ci.selected ? " selected" : "");
        }
        PrintMenu(w.menu, 0);
        for (const PmTextRun& t : w.texts)
            std::printf("  text %ld,%ld colour %ld %s\n", t.x, t.y, t.color, Quote(t.text).c_str());
    }
    PmMessageBoxInfo box = PmMessageBox();
    if (box.showing) {
        std::printf("messagebox %s %s", Quote(box.title).c_str(), Quote(box.text).c_str());
        for (const std::string& b : box.buttons) std::printf(" [%s]", b.c_str());
        std::printf("\n");
    }
    std::fflush(stdout);
}

// ---- Expectations on windows --------------------------------------------------------

std::string TextsSeen(const std::vector<PmTextRun>& runs) {
    std::string out;
    for (const PmTextRun& r : runs) {
        if (out.size() > 400) {
            out += ", ...";
            break;
        }
        out += (out.empty() ? "" : ", ") + Quote(RightTrimmed(r.text));
    }
    return out.empty() ? "no texts" : out;
}

bool HasText(const std::vector<PmTextRun>& runs, HWND drawing, const std::string& text) {
    std::string wanted = RightTrimmed(text);
    for (const PmTextRun& r : runs)
        if ((!drawing || r.hwnd == drawing) && RightTrimmed(r.text) == wanted) return true;
    return false;
}

HWND DrawingWindow(HWND window) {
    PmWindowInfo info;
    if (!PmDescribeWindow(window, &info)) return 0;
    return info.client ? info.client : window;
}


// The texts of the client area as lines: top to bottom, left to right on a
// line, blanks at the end dropped, runs of nothing but blanks left out.
std::vector<std::string> ShownLines(HWND window) {
    std::vector<PmTextRun> runs = PmShownTexts(window);
    std::stable_sort(runs.begin(), runs.end(), [](const PmTextRun& a, const PmTextRun& b) {
        return a.y != b.y ? a.y > b.y : a.x < b.x;  // y counts from the bottom
    });
    std::vector<std::string> lines;
    for (const PmTextRun& r : runs)
        if (std::string text = RightTrimmed(r.text); !text.empty()) lines.push_back(text);
    return lines;
}

// What differs between the lines WANTED and SHOWN, for a failed comparison.
std::string FirstDifference(const std::vector<std::string>& wanted, const std::vector<std::string>& shown) {
    size_t at = 0;
    while (at < wanted.size() && at < shown.size() && wanted[at] == shown[at]) ++at;
    std::string out = std::to_string(shown.size()) + " lines; line " + std::to_string(at + 1) + " is ";
    out += at < shown.size() ? Quote(shown[at]) : "missing";
    if (at < wanted.size()) out += ", not " + Quote(wanted[at]);
    return out;
}

const PmMenuItemInfo* FindMenuItem(const std::vector<PmMenuItemInfo>& items, unsigned long id) {
    for (const PmMenuItemInfo& m : items) {
        if (!m.separator && m.id == id) return &m;
        if (const PmMenuItemInfo* in = FindMenuItem(m.submenu, id)) return in;
    }
    return nullptr;
}

// The menu item ID of the window: null with the reason in SAW when there is none.
const PmMenuItemInfo* MenuItem(HWND window, const std::string& id, PmWindowInfo* info, std::string* saw) {
    PmDescribeWindow(window, info);
    PmMenuPath path;
    const PmMenuItemInfo* item = nullptr;
    if (PmFindMenuItem(window, static_cast<USHORT>(std::stoul(id)), &path))
        item = FindMenuItem(info->menu, std::stoul(id));
    if (!item) *saw = "no menu item " + id;
    return item;
}

// Whether the actual OK is the one wanted, with what was seen instead.
bool Holds(bool ok, std::string* saw, const std::string& instead) {
    if (!ok) *saw = instead;
    return ok;
}

bool Started(const Context& c, std::string* saw) {
    if (c.started && !c.ended) return true;
    *saw = c.started ? "the program has ended" : "the program has not started";
    return false;
}

}  // namespace

namespace handlers {

// ---- Before `start` -------------------------------------------------------------------

bool Today(Context&, const Step& s, std::string*) {
    const std::string& d = s.args[0];
    int yy = std::stoi(d.substr(6, 2));
    PmSetToday(std::stoi(d.substr(0, 2)), std::stoi(d.substr(3, 2)), yy < 70 ? 2000 + yy : 1900 + yy);
    return true;
}

bool Load(Context& c, const Step& s, std::string* saw) {
    std::optional<RecordKind> kind = RecordKindFromName(s.args[1]);
    std::string text, error;
    if (!ReadWholeFile(c.scriptDir / s.args[2], &text)) {
        *saw = s.args[2] + " cannot be read";
        return false;
    }
    std::vector<std::vector<char>> records;
    if (!ParseRecordText(*kind, text, &records, &error)) {
        *saw = s.args[2] + ": " + error;
        return false;
    }
    std::string name = HostPath(s.args[0]);
    char message[81];
    int16_t status = CreateISAM(name.c_str(), &RecordDescriptor(*kind));
    IsamFile file{};
    if (status == 0) status = OpenISAM(&file, name.c_str());
    for (size_t i = 0; status == 0 && i < records.size(); ++i) status = StoreISAM(&file, records[i].data());
    // Closing brings the records to the disk: a failure there is the step's too.
    if (file.dataSet) {
        const int16_t closed = CloseISAM(&file);
        if (status == 0) status = closed;
    }
    if (status != 0) {
        ErrorISAM(status, message);
        *saw = message;
        return false;
    }
    return true;
}

bool Copy(Context& c, const Step& s, std::string* saw) {
    const auto& a = s.args;
    std::error_code ec;
    fs::path to = InWorkDir(a.size() > 1 ? a[1] : fs::path(a[0]).filename().string());
    if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
    fs::copy_file(c.scriptDir / a[0], to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *saw = ec.message();
        return false;
    }
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
    return true;
}

bool MakeDir(Context&, const Step& s, std::string* saw) {
    std::error_code ec;
    fs::create_directories(InWorkDir(s.args[0]), ec);
    return Holds(!ec, saw, ec.message());
}

bool PrinterOff(Context&, const Step&, std::string*) {
    PmSetPrinterAvailable(false);
    return true;
}

// ---- Input ------------------------------------------------------------------------------

bool Window(Context& c, const Step& s, std::string* saw) {
    if (!Started(c, saw)) return false;
    if (!ResolveWindow(s.args[0])) {
        *saw = WindowList();
        return false;
    }
    c.window = s.args[0];
    return true;
}

bool Menu(Context& c, const Step& s, std::string* saw) { return ChooseMenu(c.target, s.args[0], saw); }

bool Click(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    QWidget* widget = nullptr;
    if (!UsableControl(c.target, s.args[0], &info, &widget, saw)) return false;
    ClickAt(widget, widget->rect().center());
    return true;
}

bool Type(Context& c, const Step& s, std::string* saw) { return TypeInto(c.target, s, saw); }

bool Key(Context& c, const Step& s, std::string* saw) {
    WinSetActiveWindow(HWND_DESKTOP, c.target);
    c.keys = s.args;
    c.nextKey = 0;
    c.pendingKeys = false;
    return ContinueKeys(c, saw);
}

bool Select(Context& c, const Step& s, std::string* saw) { return ClickEntry(c.target, s, false, saw); }
bool DoubleClick(Context& c, const Step& s, std::string* saw) { return ClickEntry(c.target, s, true, saw); }

bool Close(Context& c, const Step&, std::string*) {
    PmWidget(c.target)->close();
    return true;
}

bool Resize(Context& c, const Step& s, std::string*) {
    PmResizeWindow(c.target, std::stoi(s.args[0]), std::stoi(s.args[1]));
    return true;
}

bool Scroll(Context& c, const Step& s, std::string* saw) { return ScrollBarAction(c.target, s, saw); }

bool Press(Context& c, const Step& s, std::string* saw) { return PressMessageBoxButton(c, s.args[0], saw); }

bool Answer(Context& c, const Step& s, std::string* saw) {
    if (!c.started || c.ended || !PmMessageBox().showing || !BoxOnTop()) return true;
    PmMarkDrawn();
    return PressMessageBoxButton(c, s.args[0], saw);
}

// ---- Expectations on the window and its controls ------------------------------------------

bool ExpectText(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    return Holds(info.text == s.args[1], saw, Quote(info.text));
}

bool ExpectTitle(Context& c, const Step& s, std::string* saw) {
    PmWindowInfo info;
    PmDescribeWindow(c.target, &info);
    return Holds(info.title == s.args[0], saw, Quote(info.title));
}

bool ExpectEnabled(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    return Holds(info.enabled == (s.verb == "expect-enabled"), saw, info.enabled ? "enabled" : "disabled");
}

bool ExpectChecked(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    if (info.kind != "checkbox" && info.kind != "radiobutton") {
        *saw = "control " + s.args[0] + " is a " + info.kind;
        return false;
    }
    return Holds(info.checked == (s.verb == "expect-checked"), saw, info.checked ? "checked" : "unchecked");
}

bool ExpectFocus(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    if (info.focus) return true;
    PmWindowInfo w;
    PmDescribeWindow(c.target, &w);
    *saw = "no control of the window has the focus";
    for (const PmControlInfo& ci : w.controls)
        if (ci.focus) *saw = "the focus is on control " + std::to_string(ci.id);
    return false;
}

bool ExpectMenu(Context& c, const Step& s, std::string* saw) {
    PmWindowInfo info;
    std::string missing;
    const PmMenuItemInfo* item = MenuItem(c.target, s.args[0], &info, &missing);
    if (s.args[1] == "absent") return Holds(!item, saw, "it is there");
    if (!item) return Holds(false, saw, missing);
    return Holds(item->enabled == (s.args[1] == "enabled"), saw, item->enabled ? "enabled" : "disabled");
}

bool ExpectMenuText(Context& c, const Step& s, std::string* saw) {
    PmWindowInfo info;
    const PmMenuItemInfo* item = MenuItem(c.target, s.args[0], &info, saw);
    return item && Holds(item->text == s.args[1], saw, Quote(item->text));
}

bool ExpectList(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    if (info.kind != "listbox") {
        *saw = "control " + s.args[0] + " is a " + info.kind;
        return false;
    }
    std::vector<std::string> wanted(s.args.begin() + 1, s.args.end());
    if (info.entries == wanted) return true;
    std::string all;
    for (const std::string& e : info.entries) all += (all.empty() ? "" : " ") + Quote(e);
    *saw = all.empty() ? "an empty list" : all;
    return false;
}

bool ExpectLines(Context& c, const Step& s, std::string* saw) {
    std::vector<std::string> shown = ShownLines(c.target), wanted;
    for (const std::string& line : s.args) wanted.push_back(RightTrimmed(line));
    return Holds(shown == wanted, saw, FirstDifference(wanted, shown));
}

bool ExpectShown(Context& c, const Step& s, std::string* saw) {
    std::vector<PmTextRun> runs = PmShownTexts(c.target);
    const bool wanted = s.verb == "expect-text";
    return Holds(HasText(runs, 0, s.args[0]) == wanted, saw, TextsSeen(runs));
}

bool ExpectDrawn(Context& c, const Step& s, std::string* saw) {
    std::vector<PmTextRun> drawn = PmDrawnSinceMark();
    HWND drawing = DrawingWindow(c.target);
    if (HasText(drawn, drawing, s.args[0])) return true;
    std::vector<PmTextRun> mine;
    for (const PmTextRun& r : drawn)
        if (r.hwnd == drawing) mine.push_back(r);
    *saw = TextsSeen(mine);
    return false;
}

bool ExpectMessageBox(Context& c, const Step& s, std::string* saw) {
    PmMessageBoxInfo box = PmMessageBox();
    if (!box.showing) {
        *saw = "no message box";
        return false;
    }
    c.seenBox = PmMessageBoxWidget();
    return Holds(box.title == s.args[0] && box.text == s.args[1], saw, Quote(box.title) + " " + Quote(box.text));
}

bool ExpectWindow(Context& c, const Step& s, std::string* saw) {
    const bool wanted = s.verb == "expect-window";
    if (!c.started || c.ended) return wanted ? Started(c, saw) : true;
    HWND h = ResolveWindow(s.args[0]);
    return Holds((h != 0) == wanted, saw, wanted ? WindowList() : "it is open");
}

bool ExpectActive(Context& c, const Step& s, std::string* saw) {
    if (!Started(c, saw)) return false;
    HWND h = ResolveWindow(s.args[0]);
    if (h && PmActiveWindow() == h) return true;
    PmWindowInfo info;
    if (!PmDescribeWindow(PmActiveWindow(), &info)) *saw = "no active window";
    else *saw = "the active window is " + Quote(info.title) + (info.templateId ? " #" + std::to_string(info.templateId) : "");
    return false;
}

// ---- Expectations on files, data sets, the printer and the program -------------------------

bool ExpectFile(Context&, const Step& s, std::string* saw) {
    std::error_code ec;
    const bool exists = fs::exists(InWorkDir(s.args[0]), ec);
    return Holds(exists == (s.verb == "expect-file"), saw, exists ? "it exists" : "no such file");
}

bool ExpectRecord(Context&, const Step& s, std::string* saw) {
    RecordKind kind;
    std::vector<std::vector<char>> records;
    if (!ReadDataSet(s.args[0], &kind, &records, saw)) return false;
    const std::vector<char>* r = FindRecord(kind, records, s.args[1]);
    if (s.verb == "expect-no-record") return Holds(!r, saw, r ? "the record " + FormatRecord(kind, r->data()) : "");
    if (!r) {
        *saw = "no record " + Quote(s.args[1]) + " among " + std::to_string(records.size());
        return false;
    }
    std::string differences;
    auto differ = [&](const std::string& what) { differences += (differences.empty() ? "" : ", ") + what; };
    for (size_t i = 2; i < s.args.size(); ++i) {
        size_t eq = s.args[i].find('=');
        std::string field = s.args[i].substr(0, eq), expected = s.args[i].substr(eq + 1), actual;
        switch (CompareRecordField(kind, r->data(), field, expected, &actual)) {
            case FieldMatch::kEqual: break;
            case FieldMatch::kDifferent: differ(field + "=" + Quote(actual)); break;
            case FieldMatch::kUnknownField: differ("no field " + field); break;
            case FieldMatch::kBadExpected: differ(field + " cannot be " + Quote(expected)); break;
        }
    }
    return Holds(differences.empty(), saw, differences);
}

bool ExpectCount(Context&, const Step& s, std::string* saw) {
    RecordKind kind;
    std::vector<std::vector<char>> records;
    if (!ReadDataSet(s.args[0], &kind, &records, saw)) return false;
    return Holds(records.size() == std::stoul(s.args[1]), saw, std::to_string(records.size()) + " records");
}

bool ExpectPrinted(Context& c, const Step& s, std::string* saw) {
    std::string expected;
    if (!ReadWholeFile(c.scriptDir / s.args[0], &expected)) {
        *saw = s.args[0] + " cannot be read";
        return false;
    }
    const std::string& printed = PmPrintedBytes();
    if (printed == expected) return true;
    size_t at = 0;
    while (at < printed.size() && at < expected.size() && printed[at] == expected[at]) ++at;
    std::string excerpt = printed.substr(at, 40);
    for (char& ch : excerpt)
        if (static_cast<unsigned char>(ch) < 0x20) ch = '.';
    *saw = std::to_string(printed.size()) + " bytes, differing from byte " + std::to_string(at) + ": " + Quote(excerpt);
    return false;
}

bool ExpectExit(Context& c, const Step&, std::string* saw) {
    return Holds(c.ended, saw, c.started ? "the program is running" : "the program has not started");
}

// ---- Output -------------------------------------------------------------------------------

bool Dump(Context&, const Step&, std::string*) {
    DumpAll();
    return true;
}

bool Shot(Context& c, const Step& s, std::string* saw) {
    fs::path file = fs::path(s.args[0]).is_absolute() ? fs::path(s.args[0]) : c.startDir / s.args[0];
    return Holds(PmGrabScreen().save(QString::fromStdString(file.string()), "PNG"), saw, "cannot write " + file.string());
}

// ---- Faults and conditions ----------------------------------------------------------------

bool Fault(Context& c, const Step& s, std::string* saw) {
    FaultPlan plan;
    bool off = false;
    if (!ParseFault(s.args, &plan, &off, saw)) return false;
    if (off) {
        DisarmFault();
        return true;
    }
    ArmFault(plan);
    c.seenSinceFault.clear();
    return true;
}

bool ExpectFaultShown(Context& c, const Step& s, std::string* saw) {
    WatchFault(c);
    const FaultState& f = CurrentFault();
    if (!f.fired) return true;
    std::vector<std::string> texts = FaultTexts(f.plan);
    texts.insert(texts.end(), s.args.begin(), s.args.end());
    for (const std::string& seen : c.seenSinceFault)
        for (const std::string& t : texts)
            if (seen.find(t) != std::string::npos) return true;
    *saw = "fault " + f.plan.text + " fired at line " + std::to_string(f.firedAtLine) + " and no window showed " +
           Quote(texts.front());
    return false;
}

bool If(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    return info.text != s.args[1] || RunStep(c, ConditionalStep(s), saw);
}

bool IfDrawn(Context& c, const Step& s, std::string* saw) {
    return !HasText(PmDrawnSinceMark(), DrawingWindow(c.target), s.args[0]) || RunStep(c, ConditionalStep(s), saw);
}

}  // namespace handlers

bool ReadWholeFile(const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return true;
}

bool IsInputStep(const std::string& verb) {
    const Verb* v = FindVerb(verb);
    return v && (v->traits & kInput);
}

bool AnswerAnyMessageBox(Context& c) {
    PmMessageBoxInfo box = PmMessageBox();
    if (!box.showing || box.buttons.empty() || !BoxOnTop()) return false;
    std::string saw;
    PmMarkDrawn();
    return PressMessageBoxButton(c, box.buttons.front(), &saw);
}

void WatchFault(Context& c) {
    if (!CurrentFault().fired || !c.started || c.ended) return;
    for (const PmTextRun& r : PmDrawnSinceMark()) c.seenSinceFault.insert(r.text);
    for (HWND h : PmTopLevelWindows()) {
        PmWindowInfo w;
        if (!PmDescribeWindow(h, &w)) continue;
        for (const PmControlInfo& ci : w.controls)
            if (!ci.text.empty()) c.seenSinceFault.insert(ci.text);
    }
    PmMessageBoxInfo box = PmMessageBox();
    if (box.showing) c.seenSinceFault.insert(box.text);
}

bool ContinueKeys(Context& c, std::string* saw) {
    HWND window = 0;
    if (!CurrentWindow(c, &window, saw)) return false;
    if (c.nextKey < c.keys.size() && !PressKey(window, c.keys[c.nextKey++], saw)) return false;
    c.pendingKeys = c.nextKey < c.keys.size();
    return true;
}

bool EndOfScript(Context& c, std::string* saw) {
    PmMessageBoxInfo box = PmMessageBox();
    if (box.showing && c.seenBox != PmMessageBoxWidget()) {
        *saw = "the script ended while a message box showed: " + Quote(box.title) + " " + Quote(box.text);
        return false;
    }
    return true;
}

bool RunStep(Context& c, const Step& s, std::string* saw) {
    const Verb* verb = FindVerb(s.verb);
    if (!verb || !verb->run) {
        *saw = "a step the driver does not run here";
        return false;
    }
    if (c.started && !(verb->phases & kAfterStart)) {
        *saw = "`" + s.verb + "` belongs before `start`";
        return false;
    }
    if (!c.started && !(verb->phases & kBeforeStart)) {
        *saw = "the program has not started";
        return false;
    }
    if (c.started && !c.ended && !(verb->phases & kOverMessageBox)) {
        PmMessageBoxInfo box = PmMessageBox();
        if (box.showing && BoxOnTop()) {
            *saw = "a message box " + Quote(box.title) + " " + Quote(box.text);
            return false;
        }
    }
    if (verb->traits & kMarksDrawn) PmMarkDrawn();
    if (verb->traits & kToWindow) {
        if (!CurrentWindow(c, &c.target, saw)) return false;
        if ((verb->traits & kReachable) && !Reachable(c.target, saw)) return false;
    }
    return verb->run(c, s, saw);
}

}  // namespace drive
