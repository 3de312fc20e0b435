// Pennant's resource identifiers: menus, the accelerator table, the icon,
// dialog templates, menu commands and dialog controls. The numbers are part of
// the program's contract with its resources (resources/*.cpp) and with every
// window procedure, so they never change.
//
// One number, one name: a control or command that several windows share (OK,
// Cancel, Exit, the status line, the Retrieve button, the item fields) is
// defined once, under "Shared by several windows". The deliberate
// exceptions are 855, which means two unrelated things in two windows, and
// 960, the list of Bills Due and of Import Statement.
#pragma once

// ---- Menus ---------------------------------------------------------------------

#define IDM_MAIN 1000             // main window's menu bar
#define IDM_HELP_DIALOG 1050      // Help dialog: File > Exit
#define IDM_FILE_HELP 1060        // File > Exit, Transaction Help (Categories, Void, Clear Checks)
#define IDM_SELECT_CATEGORY 1070  // ... plus Select > Category (Deposits; Update Accounts renames it)
#define IDM_WITHDRAWALS 1071      // ... plus Select > Payee, Select > Category
#define IDM_PAYEES 1072           // ... plus Select > Payee
#define IDM_CORRECTIONS 1073      // ... plus Select > Category, its own command
#define IDM_BALANCING 1090        // File > Exit, Transaction Help (Bal Bank Stmt)
#define IDM_INQUIRY 1100          // main frame's menu bar while it shows reports

// The main frame also takes its accelerator table and its icon under the
// number of its menu.
#define IDACCEL_MAIN 1000
#define IDICON_PENNANT 1000

// Submenu items carry ids of their own; they send no command, and these
// numbers are kept clear of every command and control.
#define IDSUB_FILE 9001
#define IDSUB_MAINTENANCE 9002
#define IDSUB_TRANSACTIONS 9003
#define IDSUB_LIST 9004
#define IDSUB_CORRECT 9005
#define IDSUB_BALANCE 9006
#define IDSUB_SELECT 9007
#define IDSUB_YEAR 9020

// ---- Dialog templates ----------------------------------------------------------------

#define DLG_PAYEES 2000        // Update Payees
#define DLG_CATEGORIES 2010    // Update Categories
#define DLG_ABOUT 2015         // About box
#define DLG_HELP 2020          // paged Help
#define DLG_CLEAR_CHECKS 2030  // Clear Checks
#define DLG_CORRECTIONS 2040   // Data Corrections
#define DLG_VOID 2050          // Void/Delete Items
#define DLG_SELECT 2060        // selection list of the pickers
#define DLG_BALANCE 2065       // Bal Bank Stmt
#define DLG_ACCOUNTS 2070      // Update Accounts
#define DLG_DEPOSITS 2080      // Deposits
#define DLG_WITHDRAWALS 2090   // Withdrawals
#define DLG_FIND 2105          // Find in the register
#define DLG_IMPORT 2100        // Import Statement
#define DLG_BILLS_DUE 2110     // Bills Due
#define DLG_CSV_COLUMNS 2115   // what the columns of a CSV statement hold

// ---- Commands of the main menu (IDM_MAIN) ---------------------------------------------

// File
#define CMD_ABOUT 100
#define CMD_NEW_FEATURES 102
#define CMD_RESTORE_BACKUP 104  // File > Restore Backup...
#define CMD_EXPORT 106          // File > Export...: the register as CSV, QIF or a journal
#define CMD_EXIT 299
// Maintenance
#define CMD_START_NEW_YEAR 200
#define CMD_NEW_ACCOUNT_MASTER 203
#define CMD_NEW_CHECK_MASTER 205
#define CMD_NEW_PAYEE_MASTER 210
#define CMD_NEW_CATEGORY_MASTER 215
#define CMD_UPDATE_ACCOUNTS 217
#define CMD_UPDATE_CATEGORIES 220
#define CMD_UPDATE_PAYEES 225
#define CMD_CHANGE_ACCOUNTS 227
#define CMD_REORG_CHECKS 228
#define CMD_REBUILD_PAYEE_BALANCES 229
// Transactions
#define CMD_DEPOSITS 230
#define CMD_WITHDRAWALS 235
// List
#define CMD_INQUIRIES 245
#define CMD_FIND 246            // List > Find... and Ctrl+F
#define CMD_FIND_NEXT 247       // F3: the next match of the last Find
#define CMD_UNCLEARED_ONLY 248  // List > Show Uncleared Only (checked while on)
#define CMD_BILLS_DUE 249       // List > Bills Due
// Correct
#define CMD_DATA_CORRECTIONS 250
#define CMD_VOID_DELETE 255
#define CMD_UNDO 251  // Correct > Undo and Ctrl+Z: its text names the step
#define CMD_REDO 252  // Correct > Redo and Ctrl+Y
// Balance
#define CMD_CLEAR_CHECKS 260
#define CMD_BAL_BANK_STMT 265
#define CMD_IMPORT_STATEMENT 270
// "F1=Help" button item and the F1 key
#define CMD_HELP 400

// ---- Commands of the activity windows' menus -----------------------------------------------

// File > Exit in every small menu sends IDC_EXIT (4), the same command as the
// window's Exit or Done button.
#define CMD_TRANSACTION_HELP 410                // "Transaction ~Help" button item
#define CMD_SELECT_PAYEE_FOR_CHECK 500          // Withdrawals: Select > Payee
#define CMD_SELECT_PAYEE 501                    // Update Payees: Select > Payee
#define CMD_SELECT_CATEGORY 505                 // Deposits: Select > Category; Update Accounts: Select > Account
#define CMD_SELECT_CATEGORY_FOR_WITHDRAWAL 506  // Withdrawals: Select > Category
#define CMD_SELECT_CATEGORY_FOR_CORRECTION 507  // Data Corrections: Select > Category

// ---- Commands of the inquiry menu (IDM_INQUIRY) ------------------------------------------------

#define CMD_BY_NUMBER 700
#define CMD_BY_PAYEE 705
#define CMD_BY_DATE 710
#define CMD_BY_TAX_ITEM 712
#define CMD_BY_CREDIT_DEBIT 715
#define CMD_BY_CATEGORY 720
#define CMD_PAYEE_INQUIRY 730
#define CMD_SUMMARY_BY_CATEGORY 735  // Select > Summary by Category
#define CMD_YEAR_CURRENT 740         // Year > Current: the register as it is
#define CMD_YEAR_ARCHIVED 741        // Year > each archived year, oldest first: 741 on
#define ARCHIVED_YEAR_SLOTS 20       // ... at most this many (741 to 760)
#define CMD_PRINT_REPORT 920
#define CMD_CHART_SPENDING 736  // Select > Chart: Spending by Category
#define CMD_CHART_BALANCE 737   // Select > Chart: Balance over Time
#define CMD_SAVE_CHART_PNG 925  // File > Save Chart as PNG...
#define IDC_INQUIRY_CHART 961   // the chart that covers the client while one is shown

// ---- Controls shared by several windows ------------------------------------------------------

#define IDC_LABEL 0               // labels and frames that nothing addresses
#define IDC_OK 1                  // OK / Process / Clear: the default button
#define IDC_CANCEL 2              // Cancel / Skip; also Esc
#define IDC_EXIT 4                // Exit / Done button, File > Exit; also the title bar's close button and Alt+F4
#define IDC_RETRIEVE 105          // Retrieve / Add / Modify / Delete cycle of the maintenance windows
#define IDC_DELETE 110            // "Delete?" check box: Update Accounts, Update Payees
#define IDC_CLEAR_ADJUSTMENT 750  // "Clear Adjustment" check box: Deposits, Withdrawals
#define IDC_NUMBER 800            // item number; the bank's account number in Update Accounts
#define IDC_DATE 805
#define IDC_TAX_ITEM 807  // "Tax Item" check box, or the static showing it
#define IDC_PAYEE 810     // payee name
#define IDC_MEMO 815
#define IDC_AMOUNT 820
#define IDC_CATEGORY 825  // category letter
#define IDC_STATUS 999    // centred status line of every activity window

// ---- Controls of single windows ------------------------------------------------------------------

// About box
#define IDC_VERSION 101

// Find
#define IDC_FIND_TEXT 970       // the text, amount or number to find
#define IDC_FIND_ALL_YEARS 975  // "in all years": every archived year and the register, listed in inquiry mode

// Selection list
#define IDC_SELECT_LIST 155

// Help
#define IDC_HELP_PAGE 925  // page number
#define IDC_NEXT_PAGE 930
#define IDC_PREV_PAGE 935
#define IDC_HELP_TEXT 940

// Update Accounts
#define IDC_ACCOUNT_ID 880
#define IDC_ACCOUNT_NAME 882
#define IDC_BANK_NAME 884
#define IDC_DATA_SET_PATH 888
#define IDC_CHECK_FILE 890
#define IDC_CATEGORY_FILE 892
#define IDC_PAYEE_FILE 894

// Update Payees (the payee name is IDC_PAYEE)
#define IDC_DESCRIPTION 827
#define IDC_ADDRESS 830
#define IDC_CITY 835
#define IDC_STATE 840
#define IDC_ZIP_CODE 845
#define IDC_PHONE 850
#define IDC_PAID_TO_DATE 855  // static
#define IDC_DUE_DAY 860
#define IDC_PRINT 865  // "Print?" check box

// Update Categories: the name of letter 'A' + i is in field IDC_CATEGORY_NAME_A + i.
#define IDC_CATEGORY_NAME_A 8000
#define IDC_CATEGORY_NAME_Z 8025

// Deposits: kinds of deposit (one radio group)
#define IDC_DEPOSIT_ATM 300
#define IDC_DEPOSIT_AUTOMATIC 305
#define IDC_DEPOSIT_REFUND 310
#define IDC_DEPOSIT_COUNTER 315
#define IDC_DEPOSIT_ADJUSTMENT 320
#define IDC_DEPOSIT_TRANSFER 325

// Withdrawals: kinds of withdrawal (one radio group)
#define IDC_WITHDRAWAL_CHECK 350
#define IDC_WITHDRAWAL_SERVICE_CHARGE 355
#define IDC_WITHDRAWAL_EFTS 360
#define IDC_WITHDRAWAL_ATM 365
#define IDC_WITHDRAWAL_ADJUSTMENT 370
#define IDC_WITHDRAWAL_TRANSFER 375
#define IDC_WITHDRAWAL_COUNTER 380

// Data Corrections
#define IDC_UNCLEAR 115  // "Un-clear" check box

// Void/Delete Items
#define IDC_UNVOID 130       // "Unvoid" check box
#define IDC_DELETE_ITEM 885  // "Delete this item?" check box

// Bal Bank Stmt
#define IDC_DISPLAY 745       // "Display" check box
#define IDC_BANK_BALANCE 855  // entry field (the same number as the payees' paid-to-date static)

// Bills Due (Write Check is IDC_OK, Exit IDC_EXIT)
#define IDC_BILLS_DUE_LIST 960  // the payees due (the import's list has the same number)

// Import Statement (the payee, memo and category of the selected line are
// IDC_PAYEE, IDC_MEMO and IDC_CATEGORY; the headings keep clear of the
// inquiry chart's 961)
#define IDC_IMPORT_LIST 960       // the statement's lines and what each does
#define IDC_IMPORT_FILE 991       // heading: the file and its format
#define IDC_IMPORT_ACCOUNT 992    // heading: the bank's account id
#define IDC_IMPORT_PERIOD 993     // heading: the statement's period
#define IDC_IMPORT_BALANCE 994    // heading: the statement balance
#define IDC_IMPORT_BALANCING 996  // below the list after Import: balancing amount and discrepancy
#define IDC_SKIP_LINE 985         // "Skip"
#define IDC_SET_RULE 986          // "Set"
#define IDC_CORRECT_LINE 987      // "Correct"

// CSV columns
#define IDC_CSV_SAMPLE 1200   // the file's first row
#define IDC_CSV_COLUMNS 1201  // the columns' meanings, in order: "date,text,amount"
