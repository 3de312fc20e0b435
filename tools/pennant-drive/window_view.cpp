// What the driver sees of the program: the windows by the names scripts give
// them, their controls, the texts drawn in them, and the dump of it all.
#include "tools/pennant-drive/window_view.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

#include "platform/driver_view.h"

namespace drive {

// Quotation marks inside the text are not escaped, so the result is for people to read and cannot
// be split apart reliably.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Drops spaces only; a tab or line break at the end stays and stops the trimming.
std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Tries "main", then "#" with digits as a dialog's template id, then an exact title. "#2000" looks
// for the dialog made from template 2000, while "#" alone or "#abc" is compared with the titles.
// Where several windows match, the first in the order of PmTopLevelWindows wins.
HWND ResolveWindow(const std::string& name) {
    if (name == "main") return PmMainFrame();
    std::vector<HWND> tops = PmTopLevelWindows();
    if (name.size() > 1 && name[0] == '#' && IsNumber(name.substr(1))) {
        ULONG id = static_cast<ULONG>(std::stoul(name.substr(1)));
        for (HWND h : tops) {
            PmWindowInfo info;
            if (PmDescribeWindow(h, &info) && info.kind == "dialog" && info.templateId == id) return h;
        }
        // A numeric name ends here and is never tried as a title, so a missing dialog 2000 cannot
        // be mistaken for a window titled "#2000".
        return 0;
    }
    for (HWND h : tops) {
        PmWindowInfo info;
        if (PmDescribeWindow(h, &info) && info.title == name) return h;
    }
    return 0;
}

// Windows that cannot be described are passed over, and a template id of 0 means there is no
// number to show.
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

// The context keeps the window's name, not its handle, and the name is resolved again on each
// call, so a window that was closed and reopened is found under its new handle. Before the start
// and after the end *window is left untouched; when the name finds nothing it is 0.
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

// The id must already be digits here, because std::stoul throws on a resource name. WIDGET is set
// only on success, so callers must not read it after a false return.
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

// Hidden is tested before disabled, so a control that is both is reported as hidden. INFO is
// filled in both of these failures.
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

// The message box showing takes the input: no modal dialog was opened over
// it (by a message the program handled while the box waited), which a user
// would have to deal with first.
bool BoxOnTop() {
    QWidget* box = PmMessageBoxWidget();
    QWidget* modal = QApplication::activeModalWidget();
    // No box gives false; a box with no active modal widget counts as on top.
    return box && (!modal || modal == box);
}

// Walks the menu tree depth first. The indent is two blanks per level plus two fixed ones, so an
// item at depth 2 starts after six; an empty submenu prints nothing and ends the recursion.
static void PrintMenu(const std::vector<PmMenuItemInfo>& items, int depth) {
    for (const PmMenuItemInfo& m : items) {
        if (m.separator) {
            std::printf("%*s  menu separator\n", depth * 2, "");
            continue;
        }
        std::printf("%*s  menu %u %s%s%s%s\n", depth * 2, "", m.id, Quote(m.text).c_str(), m.enabled ? "" : " disabled",
                    m.checked ? " checked" : "", m.button ? " button" : "");
        PrintMenu(m.submenu, depth + 1);
    }
}

// The z number counts the windows printed, in the order PmTopLevelWindows gives them; one that
// cannot be described is skipped before the count, so the numbers have no gaps.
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
            // Entries are numbered from 0, and a selected value outside the list marks none of
            // them.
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
    // Pushes the dump out now, because output to a pipe or file is buffered and would be lost if
    // the process were killed later.
    std::fflush(stdout);
}

// The length is tested before a text is added, so the result can run past 400 characters by one
// entry: at 390 a 50-character text still goes in, and ", ..." follows if more runs remain.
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

// Compares a whole run, not a part of it: "Total" matches "Total   " but not "Total 5.00". Text
// split over two runs is not joined.
bool HasText(const std::vector<PmTextRun>& runs, HWND drawing, const std::string& text) {
    std::string wanted = RightTrimmed(text);
    for (const PmTextRun& r : runs)
        if ((!drawing || r.hwnd == drawing) && RightTrimmed(r.text) == wanted) return true;
    return false;
}

// Gives 0 when the window cannot be described. HasText reads 0 as "from whichever window", so a
// caller has to test the result before passing it on.
HWND DrawingWindow(HWND window) {
    PmWindowInfo info;
    if (!PmDescribeWindow(window, &info)) return 0;
    return info.client ? info.client : window;
}

// The texts of the client area as lines: top to bottom, left to right on a
// line, blanks at the end dropped, runs of nothing but blanks left out.
std::vector<std::string> ShownLines(HWND window) {
    std::vector<PmTextRun> runs = PmShownTexts(window);
    // The stable sort keeps runs at the same point in the order PmShownTexts gave them, so
    // overlapping texts come out the same way each time.
    std::stable_sort(runs.begin(), runs.end(), [](const PmTextRun& a, const PmTextRun& b) {
        return a.y != b.y ? a.y > b.y : a.x < b.x;  // y counts from the bottom
    });
    // Each run that is not blank becomes an entry of its own: two runs side by side on one
    // baseline give two entries, left one first.
    std::vector<std::string> lines;
    for (const PmTextRun& r : runs)
        if (std::string text = RightTrimmed(r.text); !text.empty()) lines.push_back(text);
    return lines;
}

}  // namespace drive
