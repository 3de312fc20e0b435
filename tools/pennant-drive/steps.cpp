// The steps' handlers: set-up before the program starts, input (through
// user_input.h), expectations on windows, drawn texts, files, data sets and
// the printer, and output; and RunStep, which checks a step's phase and kind
// against the verb table before its handler runs.
#include "tools/pennant-drive/steps.h"

#include <QImage>
#include <QWidget>

#include <fstream>
#include <sstream>

#include "data/data_set_kind.h"
#include "data/host_path.h"
#include "data/record_text.h"
#include "isam/data_file_layout.h"
#include "isam/isam.h"
#include "platform/driver_view.h"
#include "tools/pennant-drive/fault_seam.h"
#include "tools/pennant-drive/record_fields.h"
#include "tools/pennant-drive/user_input.h"
#include "tools/pennant-drive/verbs.h"
#include "tools/pennant-drive/window_view.h"

namespace drive {

namespace {

namespace fs = std::filesystem;

// Takes a script's path in either slash style: "DATA\CUST.TXT" becomes "DATA/CUST.TXT". The result
// stays relative when the script's was, so it is looked up from the current directory of the
// process.
fs::path InWorkDir(std::string name) {
    for (char& ch : name)
        if (ch == '\\') ch = '/';
    return fs::path(name);
}

// ---- Data sets ------------------------------------------------------------------------

bool ReadDataSet(const std::string& name, RecordKind* kind, std::vector<std::vector<char>>* records, std::string* saw) {
    std::string error;
    // The name alone decides the record kind, and the kind gives the record length used to step
    // through the file. Without a kind nothing is read.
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
    // Records follow the header back to back, so the Nth (from 0) starts at kHeaderSize + N *
    // length. The bound asks only for room for a mark, because the end mark may be the last thing
    // in the file with no full record behind it.
    for (size_t at = isam::kHeaderSize; at + isam::kMarkSize <= bytes.size(); at += length) {
        if (isam::BeginsWith(bytes.data() + at, isam::kEndMark)) break;
        // A deleted record still takes up its full length: `continue` goes through the loop's own
        // step, so the next record is found in its place.
        if (isam::BeginsWith(bytes.data() + at, isam::kDeletedMark)) continue;
        // A last record cut short by the end of the file is left out rather than read past the
        // buffer.
        if (at + length > bytes.size()) break;
        records->emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
    }
    return true;
}

// Goes through the records in file order and returns the first with the key. The pointer leads
// into RECORDS, so it holds only while the caller keeps that vector unchanged.
const std::vector<char>* FindRecord(RecordKind kind, const std::vector<std::vector<char>>& records,
                                    const std::string& key) {
    for (const auto& r : records)
        if (RecordKey(kind, r.data()) == key) return &r;
    return nullptr;
}

// ---- Output -------------------------------------------------------------------------

// What differs between the lines WANTED and SHOWN, for a failed comparison.
std::string FirstDifference(const std::vector<std::string>& wanted, const std::vector<std::string>& shown) {
    size_t at = 0;
    while (at < wanted.size() && at < shown.size() && wanted[at] == shown[at]) ++at;
    std::string out = std::to_string(shown.size()) + " lines; line " + std::to_string(at + 1) + " is ";
    out += at < shown.size() ? Quote(shown[at]) : "missing";
    if (at < wanted.size()) out += ", not " + Quote(wanted[at]);
    return out;
}

// Depth first: an item is compared before its submenu is searched. Separators never match,
// whatever id they carry. The pointer returned leads into ITEMS.
const PmMenuItemInfo* FindMenuItem(const std::vector<PmMenuItemInfo>& items, unsigned long id) {
    for (const PmMenuItemInfo& m : items) {
        if (!m.separator && m.id == id) return &m;
        if (const PmMenuItemInfo* in = FindMenuItem(m.submenu, id)) return in;
    }
    return nullptr;
}

// The menu item ID of the window: null with the reason in SAW when there is none.
const PmMenuItemInfo* MenuItem(HWND window, const std::string& id, PmWindowInfo* info, std::string* saw) {
    // The item returned is part of INFO's menu tree, which is why the caller supplies INFO and
    // must keep it as long as it uses the item.
    PmDescribeWindow(window, info);
    PmMenuPath path;
    const PmMenuItemInfo* item = nullptr;
    // An item counts as there only when both the window's lookup and the described menu tree have
    // it.
    if (PmFindMenuItem(window, static_cast<USHORT>(std::stoul(id)), &path))
        item = FindMenuItem(info->menu, std::stoul(id));
    if (!item) *saw = "no menu item " + id;
    return item;
}

// Whether the actual OK is the one wanted, with what was seen instead.
bool Holds(bool ok, std::string* saw, const std::string& instead) {
    // INSTEAD is built by the caller before this test runs, even when OK is true. A caller must
    // therefore be able to compute it in both cases, as ExpectMenu does by dealing with a null
    // item before it reads item->enabled.
    if (!ok) *saw = instead;
    return ok;
}

// True only between the program's start and its end; the two ways to fail get different messages.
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
    // Reads the three numbers at fixed places, two digits each with one character between.
    // Two-digit years turn at 70: 69 gives 2069 and 70 gives 1970.
    PmSetToday(std::stoi(d.substr(0, 2)), std::stoi(d.substr(3, 2)), yy < 70 ? 2000 + yy : 1900 + yy);
    return true;
}

// Builds a data set from a text file. The whole text is read and parsed before CreateISAM is
// called, so a text with an error in it leaves no half-filled data set behind.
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
    // Cleared at the start, so that dataSet is null when creating failed and opening was never
    // tried; the close below goes by that.
    IsamFile file{};
    if (status == 0) status = OpenISAM(&file, name.c_str());
    // STATUS carries the first failure through creating, opening and storing: once it is not 0 the
    // loop stops, and later steps do not replace it.
    for (size_t i = 0; status == 0 && i < records.size(); ++i) status = StoreISAM(&file, records[i].data());
    // Closing brings the records to the disk: a failure there is the step's too.
    if (file.dataSet) {
        const int16_t closed = CloseISAM(&file);
        // An earlier error is kept in preference to the one from closing, as it is nearer to the
        // cause.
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
    // With one word the copy takes the source's bare file name: "data/a.txt" arrives as "a.txt" in
    // the working directory.
    fs::path to = InWorkDir(a.size() > 1 ? a[1] : fs::path(a[0]).filename().string());
    // The error code is not looked at here. When the directory could not be made, the copy that
    // follows fails and reports its own reason in the same EC.
    if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
    fs::copy_file(c.scriptDir / a[0], to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *saw = ec.message();
        return false;
    }
    // The mode is replaced, not added to, so a copy of a read-only source can still be written by
    // the program under test.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
    return true;
}

bool MakeDir(Context&, const Step& s, std::string* saw) {
    std::error_code ec;
    // A directory that exists already is no error to create_directories, so the step can be
    // repeated.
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
    // The window is looked up here only to report a wrong name at once. The name is what is kept,
    // and RunStep finds the window again for the steps that need it; on failure the former name
    // stays in force.
    if (!ResolveWindow(s.args[0])) {
        *saw = WindowList();
        return false;
    }
    c.window = s.args[0];
    return true;
}

bool Menu(Context& c, const Step& s, std::string* saw) { return ChooseMenu(c.target, s.args[0], saw); }

// UsableControl finds the widget and gives the reason when it cannot be used; the click then goes
// to the widget's centre.
bool Click(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    QWidget* widget = nullptr;
    if (!UsableControl(c.target, s.args[0], &info, &widget, saw)) return false;
    ClickAt(widget, widget->rect().center());
    return true;
}

bool Type(Context& c, const Step& s, std::string* saw) { return TypeInto(c.target, s, saw); }

bool Key(Context& c, const Step& s, std::string* saw) {
    // The window is made active first so that the keys go to it.
    WinSetActiveWindow(HWND_DESKTOP, c.target);
    // Queues the words and presses only the first now. With `key A B C`, A is pressed here and
    // pendingKeys stays true, and each later ContinueKeys call presses one more. That lets the
    // program react between keys.
    c.keys = s.args;
    c.nextKey = 0;
    c.pendingKeys = false;
    return ContinueKeys(c, saw);
}

bool Select(Context& c, const Step& s, std::string* saw) { return ClickEntry(c.target, s, false, saw); }
bool DoubleClick(Context& c, const Step& s, std::string* saw) { return ClickEntry(c.target, s, true, saw); }

// A double-click on the first text drawn in the client that begins with the
// step's text, a little above its baseline, as a user points at a line.
bool DoubleClickText(Context& c, const Step& s, std::string* saw) {
    const HWND drawing = DrawingWindow(c.target);
    QWidget* widget = drawing ? PmWidget(drawing) : nullptr;
    const std::vector<PmTextRun> runs = PmShownTexts(c.target);
    for (const PmTextRun& r : runs) {
        // A prefix is enough to match, and only runs of the drawing window count, because the
        // click position is worked out from that window's widget.
        if (!widget || r.hwnd != drawing || r.text.compare(0, s.args[0].size(), s.args[0]) != 0) continue;
        // The run's y counts up from the bottom of the window and Qt's counts down from the top,
        // hence the subtraction from height - 1. With a height of 200, a run at x 10, y 50 is
        // clicked at 12, 146: two pixels into the text and three above its baseline.
        const QPoint at(static_cast<int>(r.x) + 2, widget->height() - 1 - static_cast<int>(r.y) - 3);
        DoubleClickAt(widget, at);
        return true;
    }
    *saw = TextsSeen(runs);
    return false;
}

bool Close(Context& c, const Step&, std::string*) {
    // Goes through the widget's close event, which the program may refuse. The step passes either
    // way, so a script that cares must check the window afterwards.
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
    // An optional answer: with no running program, no box, or a box that is not on top, the step
    // passes and does nothing. `press` fails where no box shows.
    if (!c.started || c.ended || !PmMessageBox().showing || !BoxOnTop()) return true;
    // Marked only once a button is about to be pressed, so that the texts drawn since the mark are
    // those that follow the press.
    PmMarkDrawn();
    return PressMessageBoxButton(c, s.args[0], saw);
}

bool AnswerFile(Context& c, const Step& s, std::string* saw) {
    // One answer is kept at a time; a second `answer-file` before any dialog shows replaces the
    // first.
    c.fileAnswerPending = true;
    c.fileAnswer = s.args[0];
    // Emptied when the step gives no filter, so that the filter of an earlier answer is not used
    // again.
    c.fileAnswerFilter = s.args.size() > 1 ? s.args[1] : std::string();
    c.fileAnswerLine = s.line;
    if (!PmFileDialog().showing) return true;  // kept for the next file dialog
    bool answered = false;
    return AnswerPendingFileDialog(c, &answered, saw);
}

// ---- Expectations on the window and its controls ------------------------------------------

bool ExpectText(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    // Only the control's description is needed, so no widget is asked for (nullptr).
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
    // One handler does both the verb and its opposite: the verb's name says which state is wanted.
    return Holds(info.enabled == (s.verb == "expect-enabled"), saw, info.enabled ? "enabled" : "disabled");
}

bool ExpectChecked(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    // Checked before the state, since a control that cannot be checked would otherwise pass as
    // unchecked.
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
    // The step has failed by now; the window's controls are gone through only to say where the
    // focus is instead.
    PmWindowInfo w;
    PmDescribeWindow(c.target, &w);
    *saw = "no control of the window has the focus";
    for (const PmControlInfo& ci : w.controls)
        if (ci.focus) *saw = "the focus is on control " + std::to_string(ci.id);
    return false;
}

bool ExpectMenu(Context& c, const Step& s, std::string* saw) {
    PmWindowInfo info;
    // The reason goes to a string of its own because a missing item is what "absent" asks for, and
    // SAW is to be filled only on failure.
    std::string missing;
    const PmMenuItemInfo* item = MenuItem(c.target, s.args[0], &info, &missing);
    if (s.args[1] == "absent") return Holds(!item, saw, "it is there");
    if (!item) return Holds(false, saw, missing);
    // Any word other than "absent" and "enabled" wants the item disabled.
    return Holds(item->enabled == (s.args[1] == "enabled"), saw, item->enabled ? "enabled" : "disabled");
}

bool ExpectMenuText(Context& c, const Step& s, std::string* saw) {
    PmWindowInfo info;
    const PmMenuItemInfo* item = MenuItem(c.target, s.args[0], &info, saw);
    // When there is no item, MenuItem has already put the reason in SAW.
    return item && Holds(item->text == s.args[1], saw, Quote(item->text));
}

bool ExpectList(Context& c, const Step& s, std::string* saw) {
    PmControlInfo info;
    if (!FindControl(c.target, s.args[0], &info, nullptr, saw)) return false;
    if (info.kind != "listbox") {
        *saw = "control " + s.args[0] + " is a " + info.kind;
        return false;
    }
    // The whole list is compared, in order and number. With no words after the control, WANTED is
    // empty and only an empty list passes.
    std::vector<std::string> wanted(s.args.begin() + 1, s.args.end());
    if (info.entries == wanted) return true;
    std::string all;
    for (const std::string& e : info.entries) all += (all.empty() ? "" : " ") + Quote(e);
    *saw = all.empty() ? "an empty list" : all;
    return false;
}

bool ExpectLines(Context& c, const Step& s, std::string* saw) {
    std::vector<std::string> shown = ShownLines(c.target), wanted;
    // The script's lines are put through RightTrimmed before they are compared with what
    // ShownLines gives.
    for (const std::string& line : s.args) wanted.push_back(RightTrimmed(line));
    return Holds(shown == wanted, saw, FirstDifference(wanted, shown));
}

bool ExpectShown(Context& c, const Step& s, std::string* saw) {
    // Goes by the texts the window shows now, while ExpectDrawn goes by what was drawn since the
    // last mark.
    std::vector<PmTextRun> runs = PmShownTexts(c.target);
    const bool wanted = s.verb == "expect-text";
    return Holds(HasText(runs, 0, s.args[0]) == wanted, saw, TextsSeen(runs));
}

bool ExpectDrawn(Context& c, const Step& s, std::string* saw) {
    std::vector<PmTextRun> drawn = PmDrawnSinceMark();
    HWND drawing = DrawingWindow(c.target);
    // Text drawn by other windows since the mark does not count, and the failure message lists
    // only this window's runs, so that it shows what the check really had to choose from.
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
    // Noted before the comparison, so the box counts as looked at even when its text is wrong.
    // EndOfScript compares this pointer with the box then showing.
    c.seenBox = PmMessageBoxWidget();
    return Holds(box.title == s.args[0] && box.text == s.args[1], saw, Quote(box.title) + " " + Quote(box.text));
}

bool ExpectFileDialog(Context& c, const Step& s, std::string* saw) {
    PmFileDialogInfo dialog = PmFileDialog();
    // A dialog answered by a waiting `answer-file` may be gone before this step runs; the title
    // kept by AnswerPendingFileDialog then stands in for it.
    const std::string title = dialog.showing ? dialog.title : c.lastFileDialogTitle;
    if (!dialog.showing && title.empty()) {
        *saw = "no file dialog has shown";
        return false;
    }
    return Holds(title == s.args[0], saw, Quote(title));
}

bool ExpectWindow(Context& c, const Step& s, std::string* saw) {
    const bool wanted = s.verb == "expect-window";
    // Without a running program no window can be open: the step wanting a window fails with
    // Started's reason, and the opposite one passes.
    if (!c.started || c.ended) return wanted ? Started(c, saw) : true;
    HWND h = ResolveWindow(s.args[0]);
    return Holds((h != 0) == wanted, saw, wanted ? WindowList() : "it is open");
}

bool ExpectActive(Context& c, const Step& s, std::string* saw) {
    if (!Started(c, saw)) return false;
    HWND h = ResolveWindow(s.args[0]);
    // The test of H comes first, as a name that finds no window gives 0, which must not pass by
    // being equal to a missing active window.
    if (h && PmActiveWindow() == h) return true;
    PmWindowInfo info;
    if (!PmDescribeWindow(PmActiveWindow(), &info))
        *saw = "no active window";
    else
        *saw = "the active window is " + Quote(info.title) +
               (info.templateId ? " #" + std::to_string(info.templateId) : "");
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
    // The record is formatted only when there is one, since the message is built whether or not
    // the check holds.
    if (s.verb == "expect-no-record") return Holds(!r, saw, r ? "the record " + FormatRecord(kind, r->data()) : "");
    if (!r) {
        *saw = "no record " + Quote(s.args[1]) + " among " + std::to_string(records.size());
        return false;
    }
    std::string differences;
    // Collects every difference, separated by commas, so that one run of the script shows all the
    // wrong fields of the record.
    auto differ = [&](const std::string& what) { differences += (differences.empty() ? "" : ", ") + what; };
    for (size_t i = 2; i < s.args.size(); ++i) {
        // Splits at the first "=", so the value may hold more of them: "NAME=A=B" compares the
        // field NAME with "A=B".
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
    // Deleted records are not counted, as ReadDataSet leaves them out.
    return Holds(records.size() == std::stoul(s.args[1]), saw, std::to_string(records.size()) + " records");
}

bool ExpectPrinted(Context& c, const Step& s, std::string* saw) {
    std::string expected;
    if (!ReadWholeFile(c.scriptDir / s.args[0], &expected)) {
        *saw = s.args[0] + " cannot be read";
        return false;
    }
    // Compared byte for byte, control codes included. Expected "abc" against printed "abd" reports
    // 3 bytes, differing from byte 2 (counted from 0).
    const std::string& printed = PmPrintedBytes();
    if (printed == expected) return true;
    size_t at = 0;
    while (at < printed.size() && at < expected.size() && printed[at] == expected[at]) ++at;
    // AT is at most the size of PRINTED, so substr is in range; when the output is merely too
    // short the excerpt is empty.
    std::string excerpt = printed.substr(at, 40);
    for (char& ch : excerpt)
        if (static_cast<unsigned char>(ch) < 0x20) ch = '.';
    *saw = std::to_string(printed.size()) + " bytes, differing from byte " + std::to_string(at) + ": " + Quote(excerpt);
    return false;
}

bool ExpectExit(Context& c, const Step&, std::string* saw) {
    // Tests only that the program has ended; the exit status plays no part.
    return Holds(c.ended, saw, c.started ? "the program is running" : "the program has not started");
}

// ---- Output -------------------------------------------------------------------------------

bool Dump(Context&, const Step&, std::string*) {
    DumpAll();
    return true;
}

bool Shot(Context& c, const Step& s, std::string* saw) {
    // A relative name is taken from the directory the driver was started in, not from the script's
    // as `load` and `copy` do.
    fs::path file = fs::path(s.args[0]).is_absolute() ? fs::path(s.args[0]) : c.startDir / s.args[0];
    return Holds(PmGrabScreen().save(QString::fromStdString(file.string()), "PNG"), saw,
                 "cannot write " + file.string());
}

// ---- Faults and conditions ----------------------------------------------------------------

bool Fault(Context& c, const Step& s, std::string* saw) {
    c.faultPlanned = true;
    FaultPlan plan;
    bool off = false;
    if (!ParseFault(s.args, &plan, &off, saw)) return false;
    if (off) {
        DisarmFault();
        return true;
    }
    // Texts seen for an earlier fault are dropped with the arming of a new one, so that they
    // cannot satisfy its `expect-fault-shown`.
    ArmFault(plan);
    c.seenSinceFault.clear();
    return true;
}

bool ExpectFaultShown(Context& c, const Step& s, std::string* saw) {
    // Takes in what shows at this moment before the texts are judged.
    WatchFault(c);
    const FaultState& f = CurrentFault();
    // A fault that has not fired has nothing to show, so the step passes.
    if (!f.fired) return true;
    std::vector<std::string> texts = FaultTexts(f.plan);
    // The step's own words are further alternatives: one of the texts found anywhere inside one
    // seen text is enough.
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
    // When the text differs the step passes without doing anything. Otherwise the inner step's
    // result is this step's, and it goes through RunStep so that its own phase, message box and
    // window checks apply; this may set c.target anew.
    return info.text != s.args[1] || RunStep(c, ConditionalStep(s), saw);
}

bool IfDrawn(Context& c, const Step& s, std::string* saw) {
    // The drawn texts are tested before the inner step runs, which matters because RunStep may set
    // a new mark for it.
    return !HasText(PmDrawnSinceMark(), DrawingWindow(c.target), s.args[0]) || RunStep(c, ConditionalStep(s), saw);
}

}  // namespace handlers

bool ReadWholeFile(const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened gives false. An empty file gives an empty text and true:
    // the insertion below then sets a fail bit in OUT, but that is not looked at.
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
    // A box behind a modal dialog is left alone, as a user could not reach it either.
    if (!box.showing || box.buttons.empty() || !BoxOnTop()) return false;
    std::string saw;
    PmMarkDrawn();
    // PressMessageBoxButton also notes the box in c.seenBox, so it counts as seen at the end of
    // the script.
    return PressMessageBoxButton(c, box.buttons.front(), &saw);
}

bool AnswerPendingFileDialog(Context& c, bool* answered, std::string* saw) {
    *answered = false;
    // This copy is taken before the answer is given, because the title is still needed once the
    // dialog has closed.
    PmFileDialogInfo dialog = PmFileDialog();
    if (!c.fileAnswerPending || !dialog.showing) return true;
    PmMarkDrawn();
    if (!PmAnswerFileDialog(c.fileAnswer, saw, c.fileAnswerFilter)) {
        *saw = "the file dialog " + Quote(dialog.title) + " refused " + Quote(c.fileAnswer) + ": " + *saw;
        return false;
    }
    // The answer is used up only when the dialog took it; after a refusal it stays pending.
    c.fileAnswerPending = false;
    c.lastFileDialogTitle = dialog.title;
    *answered = true;
    return true;
}

void WatchFault(Context& c) {
    // Gathers nothing until the fault has fired, so texts from before it cannot count as its
    // report.
    if (!CurrentFault().fired || !c.started || c.ended) return;
    // Kept in the context because the next PmMarkDrawn starts the drawn texts afresh, while the
    // fault's text may have shown for a moment only. The set holds repeated texts once.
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
    // The window is looked up again for each key, as the key before may have closed it or opened
    // another.
    if (!CurrentWindow(c, &window, saw)) return false;
    // nextKey moves on before the key is pressed, so a key that fails is not tried again. With two
    // keys, the first call leaves nextKey at 1 and pendingKeys true, the second 2 and false.
    if (c.nextKey < c.keys.size() && !PressKey(window, c.keys[c.nextKey++], saw)) return false;
    c.pendingKeys = c.nextKey < c.keys.size();
    return true;
}

bool EndOfScript(Context& c, std::string* saw) {
    if (PmFileDialog().showing) {
        *saw = "the script ended while a file dialog showed: " + Quote(PmFileDialog().title);
        return false;
    }
    // An answer nobody took means that the dialog the script counted on never came, so the script
    // fails and names the step's line.
    if (c.fileAnswerPending) {
        *saw = "no file dialog took the answer-file of line " + std::to_string(c.fileAnswerLine);
        return false;
    }
    PmMessageBoxInfo box = PmMessageBox();
    // Compares widgets, not texts: a new box with the same words as one already seen still fails
    // the script.
    if (box.showing && c.seenBox != PmMessageBoxWidget()) {
        *saw = "the script ended while a message box showed: " + Quote(box.title) + " " + Quote(box.text);
        return false;
    }
    return true;
}

// The checks run in a fixed order: handler, phase, message box, file dialog, then the mark and the
// window. A step refused by one of the first four leaves the mark and c.target as they were.
bool RunStep(Context& c, const Step& s, std::string* saw) {
    const Verb* verb = FindVerb(s.verb);
    if (!verb || !verb->run) {
        *saw = "a step the driver does not run here";
        return false;
    }
    // The phases are bits, so a verb may carry both and run before and after `start`.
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
        // Such a box keeps the user from everything else, so a step not made for it fails and
        // quotes the box. This catches boxes that the script did not expect.
        if (box.showing && BoxOnTop()) {
            *saw = "a message box " + Quote(box.title) + " " + Quote(box.text);
            return false;
        }
    }
    // Only input is held back by a file dialog; other steps may still look at the program.
    // `answer-file` is let through because it is what answers the dialog.
    if (c.started && !c.ended && (verb->traits & kInput) && s.verb != "answer-file" && PmFileDialog().showing) {
        *saw = "a file dialog " + Quote(PmFileDialog().title);
        return false;
    }
    // Set before the handler runs, so that what the step itself causes to be drawn falls after the
    // mark.
    if (verb->traits & kMarksDrawn) PmMarkDrawn();
    if (verb->traits & kToWindow) {
        // Found anew for each step that needs it, since the window of that name may have been
        // closed and opened again since the last one.
        if (!CurrentWindow(c, &c.target, saw)) return false;
        if ((verb->traits & kReachable) && !Reachable(c.target, saw)) return false;
    }
    return verb->run(c, s, saw);
}

}  // namespace drive
