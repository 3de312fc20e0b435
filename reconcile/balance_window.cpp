#include "reconcile/balance_window.h"

#include <cstdio>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/courier_font.h"
#include "appcore/dialog_utils.h"
#include "appcore/help_dialog.h"
#include "appcore/open_account.h"
#include "reconcile/import_window.h"
#include "reconcile/open_items.h"
#include "resources/resource.h"
#include "statements/import_session.h"

namespace {

const SHORT kBalancingHelpTopic = 45;
const char kFontFile[] = "C:\\OS2\\DLL\\COURIER.FON";
const char kPrinter[] = "PRN";
// The summary's font: the first "Courier" of 8 pixels across and 10 high.
const LONG kFontWidth = 8;
const LONG kFontHeight = 10;
const LONG kSummaryFontId = 1;

// Said when the statement balance is no number such as 2,993.74.
const char kBankBalanceRefused[] = "Bank balance must be numeric";

// What the Bal Bank Stmt window keeps while it is open.
struct BalanceWindow {
    BalancingState balancing{};
    char statusText[81]{};
    // The window's own open of checkSet: only a successful open is closed at
    // Exit, and a window without one processes nothing.
    bool checkSetOpen = false;
    int16_t openStatus = ISAM_OK;
};

BalanceWindow window;

void FocusBankBalance(HWND hwnd) { WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(IDC_BANK_BALANCE, EN_SETFOCUS), MPVOID); }

// The main client window while the summary is drawn into it.
struct SummaryCanvas {
    HPS ps = NULLHANDLE;
    RECTL rect{};
    LONG lineHeight = 0;
    bool fontCreated = false;
};

// Selects the Courier font of the summary into PS. When there is none of
// that size the presentation space's own font is used; either way the row
// distance is one and a half times the font's height.
void SelectSummaryFont(SummaryCanvas& canvas) {
    FONTMETRICS fonts[kMaxCourierFonts]{};
    const LONG count = QueryCourierFonts(canvas.ps, fonts);
    for (LONG i = 0; i < count; ++i) {
        const FONTMETRICS& f = fonts[i];
        if (f.lAveCharWidth != kFontWidth || f.lMaxBaselineExt != kFontHeight) continue;
        const STR8 name = {{'B', 'A', 'L', 'A', 'N', 'C', 'E', ' '}};
        if (SelectCourierFont(canvas.ps, name, kSummaryFontId, f)) {
            canvas.fontCreated = true;
            canvas.lineHeight = f.lMaxBaselineExt + f.lMaxBaselineExt / 2;
            return;
        }
        break;
    }
    FONTMETRICS current{};
    GpiQueryFontMetrics(canvas.ps, sizeof current, &current);
    const LONG height = current.lMaxBaselineExt > 0 ? current.lMaxBaselineExt : kFontHeight;
    canvas.lineHeight = height + height / 2;
}

void OpenSummaryCanvas(SummaryCanvas& canvas) {
    WinQueryWindowRect(app.clientWindow, &canvas.rect);
    canvas.ps = WinGetPS(app.clientWindow);
    WinFillRect(canvas.ps, &canvas.rect, CLR_BACKGROUND);
    SelectSummaryFont(canvas);
}

void CloseSummaryCanvas(HWND hwnd, SummaryCanvas& canvas) {
    GpiSetCharSet(canvas.ps, LCID_DEFAULT);
    if (canvas.fontCreated) GpiDeleteSetId(canvas.ps, kSummaryFontId);
    WinReleasePS(canvas.ps);
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
}

// The printer for this run, or false (and "No printer found") when it
// cannot be opened.
bool OpenPrinter(HWND hwnd, HFILE& printer) {
    ULONG action = 0;
    if (DosOpen(kPrinter, &printer, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE, nullptr) != NO_ERROR) {
        ShowStatus(hwnd, window.statusText, "No printer found");
        return false;
    }
    return true;
}

// The statement balance, read whole from its field; false when it is no
// balance.
bool ReadBankBalanceField(HWND hwnd, double* bankBalance) {
    char text[kStatementBalanceWidth + 1] = "";
    WinQueryDlgItemText(hwnd, IDC_BANK_BALANCE, sizeof text, text);
    return ReadStatementBalance(text, bankBalance);
}

// Every open item from the first record on goes through the accounting
// step of the search.
void AccountOpenItems(HWND hwnd) {
    int16_t status = ReadFirstISAM(&app.checkSet, 1, "", &app.checkRec);
    if (status == ISAM_OK) status = ReadNextISAM(&app.checkSet, 1, &app.checkRec);
    while (FindNextOpenItem(hwnd, kAccountOpenItem, status)) status = ReadNextISAM(&app.checkSet, 1, &app.checkRec);
}

void ToggleDisplay(HWND hwnd) {
    const bool selected = IsButtonChecked(hwnd, IDC_DISPLAY) != 0;
    SetButtonCheck(hwnd, IDC_DISPLAY, selected ? 0 : 1);
    window.balancing.balancingToPrinter = selected;
}

void ExitBalancing(HWND hwnd) {
    if (window.checkSetOpen) CloseISAM(&app.checkSet);
    window.checkSetOpen = false;
    GpiUnloadFonts(app.anchorBlock, kFontFile);
    CloseActivityWindow(hwnd, &AppState::balanceWindowOpen);
    // The main window repaints over any summary drawn into it.
    WinInvalidateRect(app.clientWindow, nullptr, FALSE);
}

// The balance of the last statement imported is the one most likely typed.
void OfferImportedBalance(HWND hwnd) {
    double balance = 0.0;
    if (!LastStatementBalance(CurrentAccountRecord(), &balance)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", balance);
    WinSetDlgItemText(hwnd, IDC_BANK_BALANCE, text);
}

MRESULT InitBalancing(HWND hwnd) {
    GpiLoadFonts(app.anchorBlock, kFontFile);
    window.openStatus = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    window.checkSetOpen = window.openStatus == ISAM_OK;
    window.statusText[0] = '\0';
    WinSetWindowText(hwnd, "Balancing");
    AttachWindowMenu(hwnd, IDM_BALANCING);
    WinSendDlgItemMsg(hwnd, IDC_BANK_BALANCE, EM_SETTEXTLIMIT, MPFROMSHORT(kStatementBalanceWidth), MPVOID);
    SetButtonCheck(hwnd, IDC_DISPLAY, 1);
    window.balancing.balancingToPrinter = false;
    OfferImportedBalance(hwnd);
    if (!window.checkSetOpen) ShowStatusError(hwnd, window.statusText, window.openStatus);
    FocusBankBalance(hwnd);
    return MRFROMLONG(TRUE);
}

// Code 1 with no sender is the window's own posted request to put the focus
// into control ID. The same code from the entry field itself (EN_SETFOCUS,
// the sender's handle in mp2) says that it has the focus already. Such
// notices arrive posted, so one may come after another window was made
// active (a Help box closing over Update Accounts): taking the focus then
// pulled the activation back here, and the two windows passed it to and fro
// without end. A request of the window's own is kept only while the window
// is the active one, for the same reason.
MRESULT BalancingControl(HWND hwnd, USHORT id, USHORT notification, MPARAM sender) {
    if (id == IDC_DISPLAY) {
        ToggleDisplay(hwnd);
    } else if (notification == EN_SETFOCUS && sender == MPVOID && WinQueryActiveWindow(HWND_DESKTOP) == hwnd) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, id));
    }
    return MRFROMLONG(0);
}

MRESULT BalancingCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_OK: ProcessBalancing(hwnd); break;
        case IDC_EXIT: ExitBalancing(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kBalancingHelpTopic); break;
        default:  // Esc (Cancel) does nothing here
            break;
    }
    return MRFROMLONG(0);
}

}  // namespace

BalancingState& Balancing() { return window.balancing; }

void ProcessBalancing(HWND hwnd) {
    // Without the check data set there is nothing to add up. The status
    // line of this small window cuts a long library text, so it is also
    // given whole in a message box.
    if (!window.checkSetOpen) {
        ShowStatusError(hwnd, window.statusText, window.openStatus);
        ShowLibraryError(window.openStatus);
        return;
    }
    // A balance that cannot be read is said, and nothing is added up or
    // printed: a statement taken as 0.00 would give a wrong discrepancy.
    double bankBalance = 0.0;
    if (!ReadBankBalanceField(hwnd, &bankBalance)) {
        ShowStatus(hwnd, window.statusText, kBankBalanceRefused);
        FocusBankBalance(hwnd);
        return;
    }
    WinSetPointer(HWND_DESKTOP, app.waitPointer);
    ShowStatus(hwnd, window.statusText, "");
    // "Display" decides each run; a printer that cannot be opened sends only
    // this run's summary to the screen.
    HFILE printer = NULLHANDLE;
    bool toPrinter = !IsButtonChecked(hwnd, IDC_DISPLAY);
    if (toPrinter) NamePrintJob("Check Balancing Report");
    if (toPrinter && !OpenPrinter(hwnd, printer)) toPrinter = false;
    window.balancing.print = [printer](std::string_view text) {
        ULONG written = 0;
        DosWrite(printer, text.data(), static_cast<ULONG>(text.size()), &written);
    };
    BeginBalancing(window.balancing, toPrinter, bankBalance, app.lastDate);

    AccountOpenItems(hwnd);

    SummaryCanvas canvas;
    if (!toPrinter) OpenSummaryCanvas(canvas);
    PutBalancingSummary(window.balancing, app.balance, [&canvas](int row, std::string_view line) {
        const POINTL at = {1, canvas.rect.yTop - (row - 1) * canvas.lineHeight};
        GpiCharStringAt(canvas.ps, &at, static_cast<LONG>(line.size()), std::string(line).c_str());
    });
    if (toPrinter) {
        DosClose(printer);
    } else {
        CloseSummaryCanvas(hwnd, canvas);
    }
    window.balancing.print = nullptr;
    window.balancing.balancingToPrinter = !IsButtonChecked(hwnd, IDC_DISPLAY);
    FocusBankBalance(hwnd);
    WinSetPointer(HWND_DESKTOP, app.arrowPointer);
}

MRESULT EXPENTRY BALANCEWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitBalancing(hwnd);
        case WM_CONTROL: return BalancingControl(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2);
        case WM_COMMAND: return BalancingCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return BalancingCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return BalancingCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::balanceWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
