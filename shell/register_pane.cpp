#include "shell/register_pane.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/courier_font.h"
#include "appcore/dialog_utils.h"
#include "data/host_path.h"
#include "isam/isam.h"
#include "ledger/account_data.h"
#include "ledger/register_view.h"
#include "resources/resource.h"
#include "shell/find_all_years.h"

namespace {

const LONG kFontId = 2;
const LONG kTextLeft = 4;
const char kTextNotFound[] = "Text not found";

struct Pane {
    RegisterView view;
    // What the view was read from: the data set's name and its file's state,
    // so that a paint reads it again only when something changed it.
    std::string setName;
    struct timespec modified {};
    off_t size = -1;
    ino_t inode = 0;
    std::string readError;  // why the data set could not be read, or ""
    bool read = false;      // the register is the data set's (not an empty one for a missing or unreadable set)
    // The changes this process made to the data set since the view was last
    // brought up to date, as the library reported them; too many of them
    // (an import, a rebuild) and the data set is read again instead.
    std::vector<CheckChange> changes;
    bool tooManyChanges = false;
    bool fontChosen = false;
    std::optional<FONTMETRICS> courier;  // the Courier face of the register, when there is one
    LONG lineHeight = 12;
    LONG charWidth = 8;
    LONG firstRowTop = 0;  // y of the top of the first item row (from the bottom)
    std::string findText;  // the last text Find looked for
    char findStatus[81] = "";
    // "in all years" was checked at the last Find.
    bool findAllYears = false;
};

Pane pane;

// Past this many changes at once a read of the whole data set costs less
// than putting each item in at its place.
const std::size_t kMostChangesApplied = 200;

std::string CurrentCheckSetName() { return std::string(app.currentPath) + app.checkFileName; }

bool IsViewedSet(const char* name) {
    return !pane.setName.empty() && (pane.setName == name || HostPath(pane.setName) == name);
}

// The library reports every store, rewrite and delete of this process; those
// of the data set the view shows are kept until the view is next brought up
// to date. Nothing here may call the library.
void OnDataSetChange(const IsamChange* change) {
    if (change->recordLength != static_cast<int16_t>(sizeof(CheckRecord)) || !IsViewedSet(change->name)) return;
    if (pane.tooManyChanges) return;
    if (pane.changes.size() >= kMostChangesApplied) {
        pane.tooManyChanges = true;
        pane.changes.clear();
        return;
    }
    CheckChange& kept = pane.changes.emplace_back();
    const auto record = [](const void* bytes) {
        std::optional<CheckRecord> r;
        if (bytes) std::memcpy(&r.emplace(), bytes, sizeof(CheckRecord));
        return r;
    };
    kept.before = record(change->before);
    kept.after = record(change->after);
}

void ForgetChanges() {
    pane.changes.clear();
    pane.tooManyChanges = false;
}

// Reads the whole register again, as it is on the disk.
void ReadRegisterAgain(const std::string& name, bool exists, bool sameSet) {
    ForgetChanges();
    Register reg;
    pane.readError.clear();
    pane.read = exists && ReadRegister(name, &reg, &pane.readError);
    if (!pane.read) {
        if (!exists) pane.readError.clear();
        reg = BuildRegister(NewControlRecord(""), std::vector<CheckRecord>{});
    }
    // A new item (a deposit, a check, an import) is shown and selected; any
    // other change keeps the selected item where it is.
    // Item numbers have four digits: one flag a number tells which are new.
    std::vector<bool> before(kMaxItemNumber + 1, false);
    for (const RegisterLine& line : pane.view.reg.lines)
        if (line.item.number >= 0 && line.item.number <= kMaxItemNumber) before[line.item.number] = true;
    bool added = !sameSet;
    for (const RegisterLine& line : reg.lines)
        if (line.item.number < 0 || line.item.number > kMaxItemNumber || !before[line.item.number]) added = true;
    SetRegister(pane.view, std::move(reg), added ? ViewFollow::kNewest : ViewFollow::kKeepItem);
}

// Brings the view up to date. The changes this process made are applied to
// the register in memory; a file another program changed or replaced (a new
// inode: reorganize, new year, a restored backup), another account, or
// changes that do not fit the register are read again whole.
void RefreshRegister() {
    static const bool following = [] {
        FollowChangesISAM(OnDataSetChange);
        return true;
    }();
    static_cast<void>(following);
    const std::string name = CurrentCheckSetName();
    struct stat info {};
    const bool exists = ::stat((HostPath(name) + ".IDT").c_str(), &info) == 0;
    const bool sameSet = name == pane.setName;
    const bool sameFile = sameSet && exists && info.st_ino == pane.inode && pane.size >= 0;
    const bool unchanged = sameFile && info.st_size == pane.size && info.st_mtim.tv_sec == pane.modified.tv_sec &&
                           info.st_mtim.tv_nsec == pane.modified.tv_nsec;
    if (unchanged && pane.changes.empty() && !pane.tooManyChanges) return;
    const bool ownChanges = !pane.changes.empty() && !pane.tooManyChanges;
    pane.setName = name;
    pane.size = exists ? info.st_size : -1;
    pane.inode = exists ? info.st_ino : 0;
    pane.modified = exists ? info.st_mtim : timespec{};
    if (sameFile && ownChanges && pane.readError.empty()) {
        const bool applied = ApplyChanges(pane.view, pane.changes);
        ForgetChanges();
        if (applied) return;
    }
    ReadRegisterAgain(name, exists, sameSet);
}

HWND ScrollBar() { return WinWindowFromID(app.frameWindow, FID_VERTSCROLL); }

void UpdateScrollBar() {
    WinSendMsg(ScrollBar(), SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<SHORT>(pane.view.top)),
               MPFROM2SHORT(0, static_cast<SHORT>(std::min<std::size_t>(LastTop(pane.view), 32767))));
}

void UpdateFilterMenu() {
    WinSendMsg(WinWindowFromID(app.frameWindow, FID_MENU), MM_SETITEMATTR, MPFROM2SHORT(CMD_UNCLEARED_ONLY, TRUE),
               MPFROM2SHORT(MIA_CHECKED, pane.view.unclearedOnly ? MIA_CHECKED : 0));
}

void Redraw() { WinInvalidateRect(app.clientWindow, nullptr, FALSE); }

// The register's fixed-pitch font: Courier of average width 8 where there is
// one, as the inquiry window draws; otherwise the window's own font.
void SelectRegisterFont(HPS ps) {
    // The fonts do not change while the program runs: the face is chosen
    // once, at the first paint.
    if (!pane.fontChosen) {
        FONTMETRICS fonts[kMaxCourierFonts]{};
        const LONG count = QueryCourierFonts(ps, fonts);
        if (count > 0) {
            pane.courier = fonts[0];
            for (LONG i = 0; i < count; ++i)
                if (fonts[i].lAveCharWidth == 8) {
                    pane.courier = fonts[i];
                    break;
                }
        }
        pane.fontChosen = true;
    }
    FONTMETRICS chosen{};
    if (!pane.courier) {
        GpiQueryFontMetrics(ps, sizeof chosen, &chosen);
    } else {
        chosen = *pane.courier;
        const STR8 name{{'R', 'E', 'G', 'I', 'S', 'T', 'E', 'R'}};
        if (!SelectCourierFont(ps, name, kFontId, chosen)) GpiQueryFontMetrics(ps, sizeof chosen, &chosen);
    }
    pane.lineHeight = std::max<LONG>(chosen.lMaxBaselineExt, 1) + 2;
    pane.charWidth = std::max<LONG>(chosen.lAveCharWidth, 1);
}

// TEXT with its baseline at Y, clipped to the band between BOTTOM and TOP.
void DrawLine(HPS ps, const RECTL& client, LONG y, LONG bottom, LONG top, const std::string& text) {
    const POINTL at{kTextLeft, y};
    const RECTL band{client.xLeft, bottom, client.xRight, top};
    GpiCharStringPosAt(ps, &at, &band, CHS_CLIP, static_cast<LONG>(text.size()), text.c_str(), nullptr);
}

LONG RowColour(const LedgerItem& item) {
    if (item.voided) return CLR_DARKGRAY;
    return IsUncleared(item) ? CLR_RED : CLR_BLACK;  // outstanding items in red, as the reports show them
}

void OpenSelected() {
    if (const RegisterLine* line = SelectedLine(pane.view)) OpenItemInCorrections(line->item.number);
}

// Selects the next line matching the last Find text. False when none does.
bool FindNext() {
    const std::optional<FindResult> found =
        FindNext(pane.view.reg, pane.view.shown, MakeFindQuery(pane.findText), pane.view.selected, true);
    if (!found) return false;
    pane.view.selected = found->position;
    SetRows(pane.view, pane.view.rows);  // brings the selection into sight
    Redraw();
    return true;
}

void ShowFindStatus(HWND dialog, const char* text) {
    std::snprintf(pane.findStatus, sizeof pane.findStatus, "%s", text);
    WinSetDlgItemText(dialog, IDC_STATUS, pane.findStatus);
}

void FindPressed(HWND dialog) {
    char text[64] = {};
    WinQueryDlgItemText(dialog, IDC_FIND_TEXT, sizeof text, text);
    pane.findText = text;
    pane.findAllYears = IsButtonChecked(dialog, IDC_FIND_ALL_YEARS) != 0;
    if (!pane.findAllYears) return ShowFindStatus(dialog, FindNext() ? "" : kTextNotFound);
    if (FindInAllYearsListed(dialog, text, pane.findStatus)) return static_cast<void>(WinDismissDlg(dialog, IDC_OK));
    WinSetDlgItemText(dialog, IDC_STATUS, pane.findStatus);
}

MRESULT EXPENTRY FINDDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            WinSetDlgItemText(hwnd, IDC_FIND_TEXT, pane.findText.c_str());
            WinSetDlgItemText(hwnd, IDC_STATUS, pane.findStatus);
            SetButtonCheck(hwnd, IDC_FIND_ALL_YEARS, pane.findAllYears ? 1 : 0);
            return MRFROMLONG(FALSE);
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == IDC_FIND_ALL_YEARS)
                SetButtonCheck(hwnd, IDC_FIND_ALL_YEARS, !IsButtonChecked(hwnd, IDC_FIND_ALL_YEARS));
            return MRFROMLONG(0);
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case IDC_OK: FindPressed(hwnd); break;
                case IDC_EXIT:
                case IDC_CANCEL: WinDismissDlg(hwnd, IDC_EXIT); break;
                default: break;
            }
            return MRFROMLONG(0);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void OpenItemInCorrections(int number) {
    if (SelectItem(pane.view, number)) SetRows(pane.view, pane.view.rows);
    const ActivityWindow* corrections = FindActivityWindow(CMD_DATA_CORRECTIONS);
    if (!corrections) return;
    OpenActivityWindow(*corrections);
    if (!app.correctWindowOpen || app.correctWindow == NULLHANDLE) return;
    // Whatever the window showed gives way to the item, as Cancel and a
    // Retrieve by its number would.
    WinSendMsg(app.correctWindow, WM_COMMAND, MPFROMSHORT(IDC_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    WinSetDlgItemText(app.correctWindow, IDC_NUMBER, std::to_string(number).c_str());
    WinSendMsg(app.correctWindow, WM_COMMAND, MPFROMSHORT(IDC_RETRIEVE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

const Register* CurrentRegister() {
    RefreshRegister();
    return pane.read ? &pane.view.reg : nullptr;
}

void PaintRegister(HWND hwnd, HPS ps, LONG statusHeight) {
    RefreshRegister();
    RECTL client{};
    WinQueryWindowRect(hwnd, &client);
    SelectRegisterFont(ps);
    const LONG lh = pane.lineHeight;
    const LONG descent = 3;
    const RowWidths widths =
        RowWidthsFor(static_cast<int>((client.xRight - client.xLeft) / std::max<LONG>(pane.charWidth, 1)));

    // From the top: the column headings, then the item rows; the summary line
    // stands just above the status line. Nothing is drawn over the status line.
    const LONG summaryY = client.yBottom + statusHeight + descent;
    const LONG floor = summaryY + lh - descent;  // rows end above the summary line
    const LONG headingY = client.yTop - lh + descent;
    if (headingY - descent >= floor) {
        GpiSetColor(ps, CLR_BLUE);
        DrawLine(ps, client, headingY, headingY - descent, client.yTop, RowText(ColumnHeadings(), widths));
    }
    pane.firstRowTop = headingY - descent;
    const LONG room = pane.firstRowTop - floor;
    // Only a new height moves the view to the selection: the scroll bar may
    // have moved it away on purpose.
    const std::size_t rows = room > lh ? static_cast<std::size_t>(room / lh) : 1;
    if (rows != pane.view.rows) SetRows(pane.view, rows);

    if (pane.view.shown.empty()) {
        const std::string empty = !pane.readError.empty() ? pane.readError
                                  : pane.view.unclearedOnly && !pane.view.reg.lines.empty()
                                      ? std::string("No uncleared items")
                                      : std::string(kNoItemsYet);
        GpiSetColor(ps, CLR_BLACK);
        const LONG y = pane.firstRowTop - lh + descent;
        if (y - descent >= floor) DrawLine(ps, client, y, y - descent, pane.firstRowTop, empty);
    }
    for (std::size_t row = 0; row < pane.view.rows; ++row) {
        const std::size_t position = pane.view.top + row;
        if (position >= pane.view.shown.size()) break;
        const LONG top = pane.firstRowTop - static_cast<LONG>(row) * lh;
        if (top - lh < floor) break;
        const RegisterLine& line = pane.view.reg.lines[pane.view.shown[position]];
        if (pane.view.selected == position) {
            const RECTL band{client.xLeft, top - lh, client.xRight, top};
            WinFillRect(ps, &band, CLR_PALEGRAY);
        }
        GpiSetColor(ps, RowColour(line.item));
        DrawLine(ps, client, top - lh + descent, top - lh, top, RowText(ColumnsOf(line), widths));
    }
    if (summaryY + lh - descent <= pane.firstRowTop + lh) {
        GpiSetColor(ps, CLR_BLUE);
        DrawLine(ps, client, summaryY, summaryY - descent, summaryY + lh - descent, SummaryText(pane.view));
    }
    GpiSetColor(ps, CLR_BLACK);
    GpiSetCharSet(ps, LCID_DEFAULT);
    GpiDeleteSetId(ps, kFontId);
    UpdateScrollBar();
    UpdateFilterMenu();
}

bool RegisterKey(HWND, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (flags & KC_KEYUP) return false;
    const USHORT ch = SHORT1FROMMP(mp2);
    const USHORT vk = SHORT2FROMMP(mp2);
    if ((flags & KC_CTRL) && (flags & KC_CHAR) && (ch == 'f' || ch == 'F')) {
        FindInRegister();
        return true;
    }
    if (!(flags & KC_VIRTUALKEY)) return false;
    switch (vk) {
        case VK_UP: MoveSelection(pane.view, ViewMove::kLineUp); break;
        case VK_DOWN: MoveSelection(pane.view, ViewMove::kLineDown); break;
        case VK_PAGEUP: MoveSelection(pane.view, ViewMove::kPageUp); break;
        case VK_PAGEDOWN: MoveSelection(pane.view, ViewMove::kPageDown); break;
        case VK_HOME: MoveSelection(pane.view, ViewMove::kHome); break;
        case VK_END: MoveSelection(pane.view, ViewMove::kEnd); break;
        case VK_NEWLINE:
        case VK_ENTER: OpenSelected(); return true;
        default: return false;
    }
    Redraw();
    return true;
}

void RegisterScroll(HWND, MPARAM mp2) {
    const std::size_t top = pane.view.top;
    const std::size_t page = pane.view.rows > 1 ? pane.view.rows - 1 : 1;
    switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP: ScrollTo(pane.view, top > 0 ? top - 1 : 0); break;
        case SB_LINEDOWN: ScrollTo(pane.view, top + 1); break;
        case SB_PAGEUP: ScrollTo(pane.view, top > page ? top - page : 0); break;
        case SB_PAGEDOWN: ScrollTo(pane.view, top + page); break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION:
            ScrollTo(pane.view, static_cast<std::size_t>(std::max<SHORT>(SHORT1FROMMP(mp2), 0)));
            break;
        default: return;
    }
    Redraw();
}

void RegisterClick(HWND, MPARAM mp1, bool twice) {
    const LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    if (y >= pane.firstRowTop || pane.lineHeight <= 0) return;
    const std::size_t row = static_cast<std::size_t>((pane.firstRowTop - 1 - y) / pane.lineHeight);
    if (!SelectRow(pane.view, row)) return;
    Redraw();
    if (twice) OpenSelected();
}

void FindInRegister() {
    pane.findStatus[0] = '\0';
    WinDlgBox(HWND_DESKTOP, app.clientWindow, FINDDLGPROC, NULLHANDLE, DLG_FIND, nullptr);
}

// F3: the next match of the last text; with none yet, or no match, Find
// opens (saying so).
void FindNextInRegister() {
    if (!pane.findText.empty() && FindNext()) return;
    std::snprintf(pane.findStatus, sizeof pane.findStatus, "%s", pane.findText.empty() ? "" : kTextNotFound);
    WinDlgBox(HWND_DESKTOP, app.clientWindow, FINDDLGPROC, NULLHANDLE, DLG_FIND, nullptr);
}

void ToggleUnclearedOnly() {
    SetUnclearedOnly(pane.view, !pane.view.unclearedOnly);
    UpdateFilterMenu();
    Redraw();
}
