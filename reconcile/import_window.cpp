/*
 * Carries a bank statement from the chosen file to the applied import. ImportStatementFile has
 * ReadForImport read and match the file into window.session, with questions to the user where
 * needed, and opens the window only once that has succeeded. While the window is open, the buttons
 * change the session's proposed actions and the list is redrawn from them; ImportLines then
 * applies them, copies the new balance and counters into app and locks the controls. List rows are
 * not session line numbers: window.order translates between them, and the handlers go through
 * SelectedLine.
 */
#include "reconcile/import_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/help_dialog.h"
#include "reconcile/import_questions.h"
#include "resources/resource.h"
#include "statements/statements.h"

namespace {

const SHORT kImportHelpTopic = 47;
// A fixed-pitch font, so characters at the same position in two rows stand under each other.
const char kListFont[] = "8.Courier";

// What the Import Statement window keeps: the import it shows (read and
// matched before the window opened), and whether it has been applied.
struct ImportWindow {
    ImportSession session;
    // Has meaning only while imported is true; LineText looks up the item numbers here.
    ApplyResult result;
    bool imported = false;
    std::vector<std::size_t> order;  // the list's rows: the session's lines, oldest first
    char statusText[81]{};
};

// Its session is filled before the dialog exists and emptied by ExitImport, so it outlives any one
// window handle.
ImportWindow window;

// Cents to a decimal text: 12345 gives "123.45" and -50 gives "-0.50".
std::string Amount(int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(cents) / 100.0);
    return text;
}

// After the import a line says what it did instead of what it would do.
std::string DoneText(const ProposedAction& action, int item) {
    char number[8];
    // Padded with zeros to four digits: item 7 shows as "0007".
    std::snprintf(number, sizeof number, "%04d", item);
    switch (action.kind) {
        case ActionKind::kClear: return std::string("cleared ") + number;
        case ActionKind::kCorrect: return std::string("corrected ") + number;
        case ActionKind::kAddCheck:
        case ActionKind::kAdd: return std::string("added ") + number;
        // The remaining kinds keep the wording they had before the import.
        default: return ActionText(action);
    }
}

// Relies on ListLine ending in the text ActionText gives for the same line: after the import that
// many characters are cut off the end and DoneText goes in their place. A row of 60 characters
// with a proposed text of 10 keeps its first 50.
std::string LineText(std::size_t i) {
    std::string text = ListLine(window.session, i);
    if (!window.imported) return text;
    const std::string proposed = ActionText(window.session.actions[i]);
    // The sizes are unsigned, so without the test a shorter row would wrap round to a huge length.
    if (text.size() >= proposed.size()) text.resize(text.size() - proposed.size());
    const int item = i < window.result.itemNumbers.size() ? window.result.itemNumbers[i] : 0;
    return text + DoneText(window.session.actions[i], item);
}

// The file may list its lines in any order; the window shows them oldest
// first (lines of one day as the file has them).
void SortLines() {
    // Only the row order is sorted. The lines stay where they are because the session's actions
    // and skip marks and the result's item numbers are looked up by the same index. Lines dated
    // the 3rd, 1st and 2nd give the order 1, 2, 0.
    const std::vector<StatementLine>& lines = window.session.statement.lines;
    window.order.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) window.order[i] = i;
    std::stable_sort(window.order.begin(), window.order.end(),
                     [&](std::size_t a, std::size_t b) { return lines[a].date < lines[b].date; });
}

void FillList(HWND hwnd) {
    WinSendDlgItemMsg(hwnd, IDC_IMPORT_LIST, LM_DELETEALL, MPVOID, MPVOID);
    // Rows are appended with LIT_END so that row n of the list stays entry n of window.order; a
    // sorting insert would break SelectedLine.
    for (std::size_t line : window.order)
        WinSendDlgItemMsg(hwnd, IDC_IMPORT_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(LineText(line).c_str()));
}

// Replaces the texts in place, since emptying the list would lose the selection the user is
// working on. All rows are rewritten because one rule can change several lines.
void RefreshLines(HWND hwnd) {
    for (std::size_t row = 0; row < window.order.size(); ++row)
        WinSendDlgItemMsg(hwnd, IDC_IMPORT_LIST, LM_SETITEMTEXT, MPFROMSHORT(static_cast<SHORT>(row)),
                          MPFROMP(LineText(window.order[row]).c_str()));
}

// The session's line of the selected row, or -1.
int SelectedLine(HWND hwnd) {
    // LIT_NONE comes back as an unsigned 16-bit value; the cast to SHORT turns it into -1, which
    // the range test below catches.
    const SHORT row = static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_IMPORT_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
    if (row < 0 || static_cast<std::size_t>(row) >= window.order.size()) return -1;
    return static_cast<int>(window.order[static_cast<std::size_t>(row)]);
}

void ShowHeading(HWND hwnd) {
    const Statement& statement = window.session.statement;
    const StatementFacts& facts = statement.facts;
    const std::string name = std::filesystem::path(window.session.path).filename().string();
    const std::string file = "File: " + name + " (" + FormatName(statement.format) + ")";
    const std::string account =
        "Bank account: " + (facts.bankAccount.empty() ? std::string("none given") : facts.bankAccount);
    char period[64];
    // Years are shown with two digits: 2024 becomes 24.
    std::snprintf(period, sizeof period, "Period: %02d/%02d/%02d to %02d/%02d/%02d", facts.periodStart.month,
                  facts.periodStart.day, facts.periodStart.year % 100, facts.periodEnd.month, facts.periodEnd.day,
                  facts.periodEnd.year % 100);
    // A missing balance is told apart by hasBalance, so a true balance of zero still shows as
    // 0.00.
    const std::string balance =
        "Statement balance: " + (facts.hasBalance ? Amount(facts.balanceCents) : std::string("none given"));
    WinSetDlgItemText(hwnd, IDC_IMPORT_FILE, file.c_str());
    WinSetDlgItemText(hwnd, IDC_IMPORT_ACCOUNT, account.c_str());
    WinSetDlgItemText(hwnd, IDC_IMPORT_PERIOD, period);
    WinSetDlgItemText(hwnd, IDC_IMPORT_BALANCE, balance.c_str());
}

// The selected line's payee, memo and category: what an added item gets, or
// nothing for a line that matches an item (Pennant keeps the item's own).
void ShowLineFields(HWND hwnd) {
    const int line = SelectedLine(hwnd);
    std::string payee, memo, category;
    if (line >= 0) {
        const ProposedAction& action = window.session.actions[static_cast<std::size_t>(line)];
        payee = action.payee;
        memo = action.memo;
        // A category of '\0' means none, and the field is left empty.
        if (action.category) category = std::string(1, action.category);
    }
    WinSetDlgItemText(hwnd, IDC_PAYEE, payee.c_str());
    WinSetDlgItemText(hwnd, IDC_MEMO, memo.c_str());
    WinSetDlgItemText(hwnd, IDC_CATEGORY, category.c_str());
}

// Reads at most 63 characters; a longer entry is cut there.
std::string FieldText(HWND hwnd, ULONG id) {
    char text[64]{};
    WinQueryDlgItemText(hwnd, id, sizeof text, text);
    return text;
}

void SetRule(HWND hwnd) {
    const int line = SelectedLine(hwnd);
    if (window.imported) return;
    if (line < 0) {
        ShowStatus(hwnd, window.statusText, "Select a line first");
        return;
    }
    const std::string category = FieldText(hwnd, IDC_CATEGORY);
    // Only the first character typed counts as the category; an empty field passes '\0'.
    const char letter = category.empty() ? '\0' : category[0];
    // SetLineRule answers with the reason for a refusal, or with an empty text when it took the
    // rule.
    const std::string refused = SetLineRule(&window.session, static_cast<std::size_t>(line), FieldText(hwnd, IDC_PAYEE),
                                            FieldText(hwnd, IDC_MEMO), letter);
    if (!refused.empty()) {
        ShowStatus(hwnd, window.statusText, refused.c_str());
        return;
    }
    RefreshLines(hwnd);
    ShowStatus(hwnd, window.statusText, "Rule set for every line of this text");
}

void SkipLine(HWND hwnd) {
    const int line = SelectedLine(hwnd);
    if (window.imported) return;
    if (line < 0) {
        ShowStatus(hwnd, window.statusText, "Select a line first");
        return;
    }
    ToggleSkip(&window.session, static_cast<std::size_t>(line));
    RefreshLines(hwnd);
    // Read after the toggle, so the message tells the line's new state.
    ShowStatus(hwnd, window.statusText,
               window.session.skipped[static_cast<std::size_t>(line)] ? "Line skipped" : "Line taken again");
}

void CorrectSelectedLine(HWND hwnd) {
    const int line = SelectedLine(hwnd);
    if (window.imported) return;
    if (line < 0) {
        ShowStatus(hwnd, window.statusText, "Select a line first");
        return;
    }
    // On a refusal the list is not redrawn, and the status line gives the reason.
    if (!CorrectLine(&window.session, static_cast<std::size_t>(line))) {
        ShowStatus(hwnd, window.statusText, "Only a check whose amount differs can be corrected");
        return;
    }
    RefreshLines(hwnd);
    ShowStatus(hwnd, window.statusText, "The check will be corrected to the bank's amount");
}

// The list and Exit stay usable, so the outcome can still be looked through. The handlers test
// window.imported too, so a command that arrives all the same changes nothing.
void DisableChanges(HWND hwnd) {
    for (ULONG id : {IDC_SET_RULE, IDC_SKIP_LINE, IDC_CORRECT_LINE, IDC_OK, IDC_PAYEE, IDC_MEMO, IDC_CATEGORY})
        EnableControl(hwnd, id, false);
}

// The outcome in the status line; one too long for it (a failure with the
// library's text) is shown whole in a message box as well.
void ShowImportOutcome(HWND hwnd, const std::string& message) {
    ShowStatus(hwnd, window.statusText, message.c_str());
    // The status text holds 80 characters. The box is used for its plain message, so a long report
    // of success comes this way too.
    if (message.size() > sizeof window.statusText - 1) ShowImportRefusal(message);
}

void ImportLines(HWND hwnd) {
    if (window.imported) return;
    // Kept local until the import has succeeded: after a failure window.result and imported are
    // unchanged, and the user can change lines or press OK again.
    ApplyResult result;
    if (!FinishImport(&window.session, app.lastDate, &result)) {
        ShowImportOutcome(hwnd, result.message);
        return;
    }
    // Both are set before RefreshLines, because LineText chooses the wording by imported and takes
    // the item numbers from the result.
    window.result = result;
    window.imported = true;
    // The rest of the program works with the copies in app, so they have to follow what the import
    // has just reached.
    app.balance = result.balance;
    app.nonCheckCounter = static_cast<SHORT>(result.nonCheckCounter);
    app.nextCheckNumber = static_cast<SHORT>(result.nextCheckNumber);
    RefreshLines(hwnd);
    WinSetDlgItemText(hwnd, IDC_IMPORT_BALANCING, BalancingLine(window.session).c_str());
    ShowImportOutcome(hwnd, result.message);
    DisableChanges(hwnd);
    // OK has just been disabled, so the focus goes to a control that still takes input.
    FocusControl(hwnd, IDC_EXIT);
    RepaintMainWindow();  // the balance and the register follow
}

// Emptying the session also frees the statement's lines, which would otherwise stay in memory
// until the next import.
void ExitImport(HWND hwnd) {
    window.session = ImportSession{};
    window.result = ApplyResult{};
    window.imported = false;
    CloseActivityWindow(hwnd, &AppState::importWindowOpen);
}

MRESULT InitImport(HWND hwnd) {
    window.statusText[0] = '\0';
    window.imported = false;
    WinSetWindowText(hwnd, "Import Statement");
    AttachWindowMenu(hwnd, IDM_FILE_HELP);
    WinSetPresParam(WinWindowFromID(hwnd, IDC_IMPORT_LIST), PP_FONTNAMESIZE, sizeof kListFont, kListFont);
    ShowHeading(hwnd);
    // Has to come before FillList, which goes through window.order; until then that still holds
    // the rows of the previous import.
    SortLines();
    FillList(hwnd);
    WinSetDlgItemText(hwnd, IDC_IMPORT_BALANCING, "");
    ShowStatus(hwnd, window.statusText, "");
    // Starts with the oldest line selected. With no lines nothing is selected, and ShowLineFields
    // then blanks the three fields.
    if (!window.session.statement.lines.empty())
        WinSendDlgItemMsg(hwnd, IDC_IMPORT_LIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    ShowLineFields(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT ImportCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_SET_RULE: SetRule(hwnd); break;
        case IDC_SKIP_LINE: SkipLine(hwnd); break;
        case IDC_CORRECT_LINE: CorrectSelectedLine(hwnd); break;
        case IDC_OK: ImportLines(hwnd); break;
        case IDC_CANCEL:  // Esc
        case IDC_EXIT: ExitImport(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kImportHelpTopic); break;
        default: break;
    }
    return MRFROMLONG(0);
}

MRESULT ImportControl(HWND hwnd, USHORT id, USHORT notification) {
    // Moving the selection overwrites the fields, so text typed there but not yet set as a rule is
    // lost.
    if (id == IDC_IMPORT_LIST && notification == LN_SELECT) ShowLineFields(hwnd);
    return MRFROMLONG(0);
}

// The file read, matched and, where the file leaves it open, asked about;
// false when the user gave up or the file was refused (the user was told).
bool ReadForImport(const std::string& path, ImportSession* session) {
    // The answers gathered so far live outside the loop, so each new attempt at reading the file
    // has them all.
    ReadOptions options;
    // Each failed read that names a need leads to one question and another attempt. A CSV file may
    // ask for its columns first, then for the date order, and be read on the third pass.
    for (;;) {
        ReadError error;
        *session = ImportSession{};
        if (BeginImport(CurrentAccountRecord(), path, options, session, &error)) break;
        // The second test keeps the loop from asking twice: if the reader still wants the date
        // order after it was given, the file is refused with the reader's message.
        if (error.need == ReadError::Need::kDateOrder && options.dateOrder == DateOrder::kUnknown) {
            if (!AskDateOrder(error.message, &options.dateOrder)) return false;
            continue;
        }
        if (error.need == ReadError::Need::kColumns && options.csvColumns.empty()) {
            if (!AskCsvColumns(path, error.message, &options.csvColumns)) return false;
            continue;
        }
        ShowImportRefusal(error.message);
        return false;
    }
    // These doubts are known only after a successful read. A No leaves the session filled, which
    // does no harm to the next import, as the loop starts each attempt with an empty one.
    if (session->importedBefore &&
        !AskGoOn("This statement was imported before: every line shows \"already imported\". Go on?"))
        return false;
    if (session->otherBankAccount) {
        const std::string question = "This statement is for bank account " + session->statement.facts.bankAccount +
                                     ", not the one last imported into this account. Go on?";
        if (!AskGoOn(question)) return false;
    }
    return true;
}

}  // namespace

// Builds the record from the names in app. snprintf cuts a name that is too long for its field and
// always closes it with a NUL; fields not set here stay zero.
AccountRecord CurrentAccountRecord() {
    AccountRecord account{};
    std::snprintf(account.accountId, sizeof account.accountId, "%s", app.currentAccountId);
    std::snprintf(account.dataSetPath, sizeof account.dataSetPath, "%s", app.currentPath);
    std::snprintf(account.checkFile, sizeof account.checkFile, "%s", app.checkFileName);
    std::snprintf(account.categoryFile, sizeof account.categoryFile, "%s", app.categoryFileName);
    std::snprintf(account.payeeFile, sizeof account.payeeFile, "%s", app.payeeFileName);
    return account;
}

void ImportStatementFile(const std::string& path) {
    // Tested before the read, since ReadForImport writes straight into the session that an open
    // import window would be showing.
    if (RefuseWhileWindowsOpen()) return;
    if (!ReadForImport(path, &window.session)) return;
    if (const ActivityWindow* w = FindActivityWindow(CMD_IMPORT_STATEMENT)) OpenActivityWindow(*w);
}

void ImportStatementCommand() {
    // Asked before the file dialog so that nobody picks a file in vain; ImportStatementFile asks
    // again because it can also be called with a path directly.
    if (RefuseWhileWindowsOpen()) return;
    std::string path;
    if (AskStatementFile(&path)) ImportStatementFile(path);
}

// WM_COMMAND and WM_CLOSE are answered here and not passed on, because WinDefDlgProc would dismiss
// the dialog without the clean-up in ExitImport. WM_DESTROY is passed on after the program has
// noted that the window is gone.
MRESULT EXPENTRY IMPORTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitImport(hwnd);
        case WM_CONTROL: return ImportControl(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        case WM_COMMAND: return ImportCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return ImportCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return ImportCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::importWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
