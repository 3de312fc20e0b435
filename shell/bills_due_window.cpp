#include "shell/bills_due_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "data/host_path.h"
#include "ledger/account_data.h"
#include "ledger/bills_due.h"
#include "ledger/check_register.h"
#include "resources/resource.h"
#include "shell/register_pane.h"

namespace {

// Posted to the window itself once Withdrawals has set itself up, so that
// its own first kind (posted at its creation) comes before the check.
const ULONG kFillCheck = WM_USER + 1;
// The data sets changed: the list is brought up to date after the paint
// that noticed it.
const ULONG kFollow = WM_USER + 2;

// What a data file was when it was read: a write changes its size or its
// time, and a data set made anew its inode.
struct FileStamp {
    off_t size = -1;
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const {
        return size == o.size && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp StampOf(const char* fileName) {
    struct stat info {};
    if (::stat((HostPath(AccountDataSetName(fileName)) + ".IDT").c_str(), &info) != 0) return FileStamp{};
    return FileStamp{info.st_size, info.st_ino, info.st_mtim};
}

// The window's own state: its handle and the bills it lists, in list order,
// with the data files they were read from as they were then.
struct BillsDueWindow {
    HWND window = NULLHANDLE;
    std::vector<BillDue> bills;
    FileStamp checks, payees;
    std::string payee;          // the payee of the check being opened
    bool followPosted = false;  // a kFollow waits in the queue
};

BillsDueWindow bills;

ItemDate Today() {
    DATETIME now{};
    DosGetDateTime(&now);
    return ItemDate{now.year, now.month, now.day};
}

// The bills due today; nothing when the payees or the items cannot be read
// (the data sets of a new account may not exist yet).
std::vector<BillDue> CurrentBills() {
    bills.checks = StampOf(app.checkFileName);
    bills.payees = StampOf(app.payeeFileName);
    std::vector<PayeeDue> payees;
    std::string error;
    if (!ReadPayeeDueDays(AccountDataSetName(app.payeeFileName), &payees, &error)) return {};
    // The main window's register: read once at start-up for both.
    const Register* reg = CurrentRegister();
    if (!reg) return {};
    return BillsDue(payees, *reg, Today());
}

// "Gas Co  due 10  last check 03/04/93 52.35", or "no check yet".
std::string BillLine(const BillDue& bill) {
    char line[128];
    if (bill.lastCheckDate) {
        const ItemDate d = *bill.lastCheckDate;
        std::snprintf(line, sizeof line, "%s  due %d  last check %02d/%02d/%02d %s", bill.name.c_str(), bill.dueDay,
                      d.month, d.day, d.year % 100, FormatCents(bill.lastCheckAmount).c_str());
    } else {
        std::snprintf(line, sizeof line, "%s  due %d  no check yet", bill.name.c_str(), bill.dueDay);
    }
    return line;
}

void FillList(HWND hwnd) {
    WinSendDlgItemMsg(hwnd, IDC_BILLS_DUE_LIST, LM_DELETEALL, MPVOID, MPVOID);
    for (const BillDue& bill : bills.bills) {
        const std::string line = BillLine(bill);
        WinSendDlgItemMsg(hwnd, IDC_BILLS_DUE_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(line.c_str()));
    }
    if (!bills.bills.empty())
        WinSendDlgItemMsg(hwnd, IDC_BILLS_DUE_LIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

void Open() {
    if (bills.window != NULLHANDLE) {
        FillList(bills.window);
        WinShowWindow(bills.window, TRUE);
        WinSetActiveWindow(HWND_DESKTOP, bills.window);
        return;
    }
    bills.window = WinLoadDlg(HWND_DESKTOP, app.clientWindow, BILLSDUEDLGPROC, NULLHANDLE, DLG_BILLS_DUE, nullptr);
    if (bills.window == NULLHANDLE) return;
    WinShowWindow(bills.window, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, bills.window);
}

// Opens Withdrawals (or brings it up) and, once it has set itself up, makes
// it a check to the chosen payee.
void WriteCheck(HWND hwnd) {
    const SHORT chosen =
        SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_BILLS_DUE_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
    if (chosen < 0 || static_cast<size_t>(chosen) >= bills.bills.size()) return;
    const ActivityWindow* withdrawals = FindActivityWindow(CMD_WITHDRAWALS);
    if (withdrawals == nullptr) return;
    bills.payee = bills.bills[static_cast<size_t>(chosen)].name;
    OpenActivityWindow(*withdrawals);
    WinPostMsg(hwnd, kFillCheck, MPVOID, MPVOID);
}

void FillCheck() {
    if (!app.withdrawalWindowOpen || app.withdrawalWindow == NULLHANDLE) return;
    const HWND w = app.withdrawalWindow;
    WinSendDlgItemMsg(w, IDC_WITHDRAWAL_CHECK, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    WinSendMsg(w, WM_COMMAND, MPFROMSHORT(IDC_WITHDRAWAL_CHECK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    WinSetDlgItemText(w, IDC_PAYEE, bills.payee.c_str());
    WinSetActiveWindow(HWND_DESKTOP, w);
}

bool DataSetsChanged() {
    return !(StampOf(app.checkFileName) == bills.checks && StampOf(app.payeeFileName) == bills.payees);
}

// The bills due again; the list is made again only when its lines differ,
// so that an item that changes none of them keeps the user's selection.
void Follow(HWND hwnd) {
    bills.followPosted = false;
    if (!DataSetsChanged()) return;
    std::vector<BillDue> now = CurrentBills();
    const bool same = std::equal(now.begin(), now.end(), bills.bills.begin(), bills.bills.end(),
                                 [](const BillDue& a, const BillDue& b) { return BillLine(a) == BillLine(b); });
    bills.bills = std::move(now);
    if (!same) FillList(hwnd);
}

MRESULT Command(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_OK: WriteCheck(hwnd); break;
        case IDC_EXIT:
        case IDC_CANCEL: WinDestroyWindow(hwnd); break;
        default: break;
    }
    return MRFROMLONG(0);
}

}  // namespace

void ShowBillsDueAtStart() {
    bills.bills = CurrentBills();
    if (!bills.bills.empty()) Open();
}

void BillsDueCommand() {
    bills.bills = CurrentBills();
    Open();
}

void FollowBillsDue() {
    if (bills.window == NULLHANDLE || bills.followPosted || !DataSetsChanged()) return;
    // Not inside the main window's paint: reading the payees and making the
    // list over again is no part of drawing the register.
    bills.followPosted = WinPostMsg(bills.window, kFollow, MPVOID, MPVOID) != FALSE;
}

MRESULT EXPENTRY BILLSDUEDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: FillList(hwnd); return MRFROMLONG(0);
        case WM_COMMAND: return Command(hwnd, SHORT1FROMMP(mp1));
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == IDC_BILLS_DUE_LIST && SHORT2FROMMP(mp1) == LN_ENTER) WriteCheck(hwnd);
            return MRFROMLONG(0);
        case kFillCheck: FillCheck(); return MRFROMLONG(0);
        case kFollow: Follow(hwnd); return MRFROMLONG(0);
        case WM_CLOSE: WinDestroyWindow(hwnd); return MRFROMLONG(0);
        case WM_DESTROY: bills.window = NULLHANDLE; return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
