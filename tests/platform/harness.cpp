/*
 * Runs a real message loop under the control of a test and records what the windows receive. A
 * test builds a frame and client, then hands over steps that run one at a time whenever the loop
 * falls idle. The logging procedures append a line per message to one shared list, which tests
 * search by prefix. That list lives across tests, so each test that makes windows should end by
 * destroying them all, which also empties it.
 */
#include "tests/platform/harness.h"

#include <QTest>
#include <QWidget>

#include <cstdio>

#include "tests/platform/test_resources.h"

namespace harness {

std::vector<std::string> seen;

// Each step runs only when the queue is empty, so the messages one step causes are handled before
// the next begins. The idle call after the last step posts WM_QUIT, which makes WinGetMsg return
// false. With no steps this just drains what is pending, such as a first paint.
void RunSteps(std::vector<Step> steps) {
    size_t next = 0;
    PmSetIdleHook([&] {
        if (next < steps.size())
            steps[next++]();
        else
            WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
    });
    QMSG msg;
    while (WinGetMsg(1, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(1, &msg);
    // The hook refers to locals of this function and must be removed before they go out of scope.
    PmSetIdleHook(nullptr);
}

std::string Describe(ULONG msg, MPARAM mp1, MPARAM mp2) {
    char line[96];
    switch (msg) {
        case WM_COMMAND:
            std::snprintf(line, sizeof line, "WM_COMMAND %u src %u", SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
            return line;
        case WM_CONTROL:
            std::snprintf(line, sizeof line, "WM_CONTROL %u code %u", SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            return line;
        case WM_CHAR:
            std::snprintf(line, sizeof line, "WM_CHAR flags %#x char %u vk %#x", SHORT1FROMMP(mp1), SHORT1FROMMP(mp2),
                          SHORT2FROMMP(mp2));
            return line;
        case WM_VSCROLL:
            // The cast to SHORT keeps the sign, so a position of -1 prints as -1 and not 65535.
            std::snprintf(line, sizeof line, "WM_VSCROLL pos %d cmd %u", static_cast<SHORT>(SHORT1FROMMP(mp2)),
                          SHORT2FROMMP(mp2));
            return line;
        case WM_HELP:
            std::snprintf(line, sizeof line, "WM_HELP %u src %u", SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
            return line;
        case WM_SIZE: return "WM_SIZE";
        case WM_PAINT: return "WM_PAINT";
        case WM_CLOSE: return "WM_CLOSE";
        case WM_CREATE: return "WM_CREATE";
        case WM_DESTROY: return "WM_DESTROY";
        case WM_INITDLG: return "WM_INITDLG";
        default:
            std::snprintf(line, sizeof line, "MSG %#lx %lu %lu", msg, LONGFROMMP(mp1), LONGFROMMP(mp2));
            return line;
    }
}

std::vector<std::string> Logged(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : seen)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

MRESULT EXPENTRY LoggingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    seen.push_back(Describe(msg, mp1, mp2));
    // These two are logged but kept from the default procedure, so a test sees the request without
    // its default effect.
    if (msg == WM_CLOSE || msg == WM_CHAR) return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY LoggingDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    seen.push_back(Describe(msg, mp1, mp2));
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

Frame MakeFrame(PFNWP clientProc) {
    WinSetResources(TestResources());
    WinRegisterClass(1, "TestClient", clientProc ? clientProc : LoggingClientProc, CS_SIZEREDRAW, 0);
    FRAMECDATA data{sizeof(FRAMECDATA),
                    FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_VERTSCROLL | FCF_SHELLPOSITION |
                        FCF_ACCELTABLE | FCF_ICON,
                    NULLHANDLE, kMenuMain};
    Frame f;
    f.frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Test frame", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, kMenuMain,
                              &data, nullptr);
    f.client =
        WinCreateWindow(f.frame, "TestClient", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, FID_CLIENT, nullptr, nullptr);
    // Shown last, once the client exists. Without SWP_SIZE or SWP_MOVE the zeros are ignored, and
    // the frame keeps the place FCF_SHELLPOSITION gave it.
    WinSetWindowPos(f.frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    return f;
}

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

void Key(QWidget* widget, int key, int modifiers) {
    QTest::keyClick(widget, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
}

QWidget* Control(HWND window, ULONG id) { return PmWidget(PmControl(window, id)); }

void DestroyAll() {
    for (HWND h : PmTopLevelWindows()) WinDestroyWindow(h);
    // Cleared after the loop, because destroying the windows logs messages too.
    seen.clear();
}

}  // namespace harness
