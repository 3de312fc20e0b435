// Every menu bar of the program and the main window's accelerator table.
// Texts mark their mnemonic with "~"; within one menu no two items share a
// mnemonic.
#include <iterator>

#include "resources/catalog.h"
#include "resources/resource.h"

namespace pennant_resources {

namespace {

MENUITEMDEF Item(USHORT id, PCSZ text, ULONG attr = 0) { return {id, text, MIS_TEXT, attr, nullptr, 0}; }

MENUITEMDEF Separator() { return {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0}; }

template <int N>
MENUITEMDEF Submenu(USHORT id, PCSZ text, const MENUITEMDEF (&items)[N]) {
    return {id, text, MIS_TEXT | MIS_SUBMENU, 0, items, N};
}

// An item of the menu bar itself that sends its command when chosen, set
// apart at the right of the bar.
MENUITEMDEF ButtonItem(USHORT id, PCSZ text) { return {id, text, MIS_TEXT | MIS_BUTTONSEPARATOR, 0, nullptr, 0}; }

template <int N>
MENUTEMPLATEDEF Menu(USHORT id, const MENUITEMDEF (&items)[N]) {
    return {id, items, N};
}

}  // namespace

MenuList Menus() {
    // Main window.
    static const MENUITEMDEF mainFile[] = {
        Item(CMD_ABOUT, "A~bout Pennant..."),
        Item(CMD_NEW_FEATURES, "~New Features..."),
        Item(CMD_EXPORT, "~Export..."),
        Separator(),
        Item(CMD_RESTORE_BACKUP, "~Restore Backup..."),
        Separator(),
        Item(CMD_EXIT, "E~xit"),
    };
    static const MENUITEMDEF mainMaintenance[] = {
        Item(CMD_START_NEW_YEAR, "Start New ~Year"),
        Item(CMD_NEW_ACCOUNT_MASTER, "~New Account Master"),
        Item(CMD_NEW_CHECK_MASTER, "New ~Check Master"),
        Item(CMD_NEW_PAYEE_MASTER, "New ~Payee Master"),
        Item(CMD_NEW_CATEGORY_MASTER, "New Cate~gory Master"),
        Separator(),
        Item(CMD_UPDATE_ACCOUNTS, "Update ~Accounts"),
        Item(CMD_UPDATE_CATEGORIES, "Upda~te Categories"),
        Item(CMD_UPDATE_PAYEES, "~Update Payees"),
        Item(CMD_CHANGE_ACCOUNTS, "C~hange Accounts"),
        Separator(),
        Item(CMD_REBUILD_PAYEE_BALANCES, "Re~build Payee Balances"),
        Item(CMD_REORG_CHECKS, "Re~org Check Data Set"),
    };
    static const MENUITEMDEF mainTransactions[] = {
        Item(CMD_DEPOSITS, "~Deposits"),
        Item(CMD_WITHDRAWALS, "~Withdrawals"),
    };
    static const MENUITEMDEF mainList[] = {
        Item(CMD_INQUIRIES, "~Inquiries/Repts"),
        Item(CMD_FIND, "~Find..."),
        Item(CMD_UNCLEARED_ONLY, "Show ~Uncleared Only"),
        Item(CMD_BILLS_DUE, "~Bills Due"),
    };
    static const MENUITEMDEF mainCorrect[] = {
        Item(CMD_DATA_CORRECTIONS, "~Data Corrections"), Item(CMD_VOID_DELETE, "~Void/Delete Items"), Separator(),
        Item(CMD_UNDO, "~Undo", MIA_DISABLED),           Item(CMD_REDO, "~Redo", MIA_DISABLED),
    };
    static const MENUITEMDEF mainBalance[] = {
        Item(CMD_CLEAR_CHECKS, "~Clear Checks"),
        Item(CMD_BAL_BANK_STMT, "~Bal Bank Stmt"),
        Item(CMD_IMPORT_STATEMENT, "~Import Statement..."),
    };
    static const MENUITEMDEF mainBar[] = {
        Submenu(IDSUB_FILE, "~File", mainFile),
        Submenu(IDSUB_MAINTENANCE, "~Maintenance", mainMaintenance),
        Submenu(IDSUB_TRANSACTIONS, "~Transactions", mainTransactions),
        Submenu(IDSUB_LIST, "~List", mainList),
        Submenu(IDSUB_CORRECT, "~Correct", mainCorrect),
        Submenu(IDSUB_BALANCE, "~Balance", mainBalance),
        ButtonItem(CMD_HELP, "F1=Help"),
    };

    // The small menus of the dialogs: File > Exit sends the Exit button's
    // command, so one handler serves both.
    static const MENUITEMDEF fileExit[] = {
        Item(IDC_EXIT, "~Exit"),
    };
    static const MENUITEMDEF helpDialogBar[] = {
        Submenu(IDSUB_FILE, "~File", fileExit),
    };
    static const MENUITEMDEF fileHelpBar[] = {
        Submenu(IDSUB_FILE, "~File", fileExit),
        ButtonItem(CMD_TRANSACTION_HELP, "Transaction ~Help"),
    };

    // Deposits; Update Accounts loads the same menu and renames its item.
    static const MENUITEMDEF selectCategory[] = {
        Item(CMD_SELECT_CATEGORY, "~Category"),
    };
    static const MENUITEMDEF selectCategoryBar[] = {
        Submenu(IDSUB_FILE, "~File", fileExit),
        Submenu(IDSUB_SELECT, "~Select", selectCategory),
        ButtonItem(CMD_TRANSACTION_HELP, "Transaction ~Help"),
    };

    static const MENUITEMDEF selectWithdrawal[] = {
        Item(CMD_SELECT_PAYEE_FOR_CHECK, "~Payee"),
        Item(CMD_SELECT_CATEGORY_FOR_WITHDRAWAL, "~Category"),
    };
    static const MENUITEMDEF withdrawalsBar[] = {
        Submenu(IDSUB_FILE, "~File", fileExit),
        Submenu(IDSUB_SELECT, "~Select", selectWithdrawal),
        ButtonItem(CMD_TRANSACTION_HELP, "Transaction ~Help"),
    };

    static const MENUITEMDEF selectPayee[] = {
        Item(CMD_SELECT_PAYEE, "~Payee"),
    };
    static const MENUITEMDEF payeesBar[] = {
        Submenu(IDSUB_FILE, "~File", fileExit),
        Submenu(IDSUB_SELECT, "~Select", selectPayee),
        ButtonItem(CMD_TRANSACTION_HELP, "Transaction ~Help"),
    };

    static const MENUITEMDEF selectCorrectionCategory[] = {
        Item(CMD_SELECT_CATEGORY_FOR_CORRECTION, "~Category"),
    };
    static const MENUITEMDEF correctionsBar[] = {
        Submenu(IDSUB_FILE, "~File", fileExit),
        Submenu(IDSUB_SELECT, "~Select", selectCorrectionCategory),
        ButtonItem(CMD_TRANSACTION_HELP, "Transaction ~Help"),
    };

    // The main frame while it shows reports. Printing waits for a report.
    static const MENUITEMDEF inquiryFile[] = {
        Item(CMD_PRINT_REPORT, "~Print to report", MIA_DISABLED),
        Item(CMD_SAVE_CHART_PNG, "Save Chart as ~PNG...", MIA_DISABLED),
        Separator(),
        Item(IDC_EXIT, "~Exit"),
    };
    static const MENUITEMDEF inquirySelect[] = {
        Item(CMD_BY_PAYEE, "by ~Payee"),
        Item(CMD_BY_NUMBER, "by ~Number"),
        Item(CMD_BY_DATE, "by ~Date"),
        Item(CMD_BY_CREDIT_DEBIT, "by C~R/DR"),
        Item(CMD_BY_CATEGORY, "by ~Category"),
        Item(CMD_BY_TAX_ITEM, "by ~Tax Item"),
        Separator(),
        Item(CMD_PAYEE_INQUIRY, "Pa~yee Inquiry"),
        Item(CMD_SUMMARY_BY_CATEGORY, "~Summary by Category"),
        Separator(),
        Item(CMD_CHART_SPENDING, "Chart: ~Spending by Category"),
        Item(CMD_CHART_BALANCE, "Chart: ~Balance over Time"),
    };
    // "~Current", then a slot for each archived year; inquiry mode names the
    // slots after the account's archives and takes the others away.
    static const MENUITEMDEF inquiryYear[] = {
        Item(CMD_YEAR_CURRENT, "~Current", MIA_CHECKED),
        Item(CMD_YEAR_ARCHIVED + 0, "Year"),
        Item(CMD_YEAR_ARCHIVED + 1, "Year"),
        Item(CMD_YEAR_ARCHIVED + 2, "Year"),
        Item(CMD_YEAR_ARCHIVED + 3, "Year"),
        Item(CMD_YEAR_ARCHIVED + 4, "Year"),
        Item(CMD_YEAR_ARCHIVED + 5, "Year"),
        Item(CMD_YEAR_ARCHIVED + 6, "Year"),
        Item(CMD_YEAR_ARCHIVED + 7, "Year"),
        Item(CMD_YEAR_ARCHIVED + 8, "Year"),
        Item(CMD_YEAR_ARCHIVED + 9, "Year"),
        Item(CMD_YEAR_ARCHIVED + 10, "Year"),
        Item(CMD_YEAR_ARCHIVED + 11, "Year"),
        Item(CMD_YEAR_ARCHIVED + 12, "Year"),
        Item(CMD_YEAR_ARCHIVED + 13, "Year"),
        Item(CMD_YEAR_ARCHIVED + 14, "Year"),
        Item(CMD_YEAR_ARCHIVED + 15, "Year"),
        Item(CMD_YEAR_ARCHIVED + 16, "Year"),
        Item(CMD_YEAR_ARCHIVED + 17, "Year"),
        Item(CMD_YEAR_ARCHIVED + 18, "Year"),
        Item(CMD_YEAR_ARCHIVED + 19, "Year"),
    };
    static_assert(std::size(inquiryYear) == ARCHIVED_YEAR_SLOTS + 1);
    static const MENUITEMDEF inquiryBar[] = {
        Submenu(IDSUB_FILE, "~File", inquiryFile),
        Submenu(IDSUB_SELECT, "~Select", inquirySelect),
        Submenu(IDSUB_YEAR, "~Year", inquiryYear),
        ButtonItem(CMD_TRANSACTION_HELP, "Transaction ~Help"),
    };

    static const MENUTEMPLATEDEF menus[] = {
        Menu(IDM_MAIN, mainBar),
        Menu(IDM_HELP_DIALOG, helpDialogBar),
        Menu(IDM_FILE_HELP, fileHelpBar),
        Menu(IDM_SELECT_CATEGORY, selectCategoryBar),
        Menu(IDM_WITHDRAWALS, withdrawalsBar),
        Menu(IDM_PAYEES, payeesBar),
        Menu(IDM_CORRECTIONS, correctionsBar),
        Menu(IDM_BALANCING, fileHelpBar),
        Menu(IDM_INQUIRY, inquiryBar),
    };
    return {menus, static_cast<int>(std::size(menus))};
}

// F1 asks for help anywhere in the main window; F3 finds the next match of
// the register's Find (Ctrl+F reaches the register as a key of its own).
const ACCELTABLEDEF& MainAccelerators() {
    static const ACCELDEF entries[] = {
        {AF_VIRTUALKEY, VK_F1, CMD_HELP},
        {AF_VIRTUALKEY, VK_F3, CMD_FIND_NEXT},
    };
    static const ACCELTABLEDEF table = {IDACCEL_MAIN, entries, static_cast<int>(std::size(entries))};
    return table;
}

}  // namespace pennant_resources
