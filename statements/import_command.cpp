/*
 * Runs the import from the command line: it parses the arguments, reads the account record, lets
 * BeginImport read and match the statement, and prints the proposed actions with their counts.
 * Without --apply it ends there. With it, FinishImport applies the session as proposed, and the
 * new balance and the balancing follow. Reports go to stdout and failures to stderr, with an exit
 * status that tells wrong usage from a failed run.
 */
#include "statements/import_command.h"

#include <cstdio>
#include <ctime>

#include "data/records.h"
#include "statements/calendar_date.h"
#include "statements/csv_reader.h"
#include "statements/import_session.h"

namespace {

constexpr int kExitOk = 0, kExitFailed = 1, kExitUsage = 2;

const char kImportUsage[] =
    "usage: pennant-data import [--account ID] [--apply] [--columns LIST] [--date-order mdy|dmy|ymd] FILE\n"
    "LIST names the CSV columns in order: date, amount, debit, credit, number, text, memo, balance, skip.\n";

// For wrong arguments: the reason is followed by the usage text, unlike Fail, where the arguments
// were understood and the usage would not help.
int Usage(const std::string& why) {
    std::fprintf(stderr, "pennant-data import: %s\n%s", why.c_str(), kImportUsage);
    return kExitUsage;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "pennant-data import: %s\n", why.c_str());
    return kExitFailed;
}

// The local calendar date in the register's form. tm_year counts from 1900 and tm_mon from 0, so
// 126, 0 and 2 become 2026, 1 and 2: "01/02/26".
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return RegisterDateText(CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

// The defaults are those of a run with just a file name: account "0", a listing without applying,
// and columns and date order left for the reader to find.
struct Arguments {
    std::string account = "0";
    bool apply = false;
    std::vector<CsvColumn> columns;
    DateOrder order = DateOrder::kUnknown;
    std::string file;
};

// Parses ARGS into OUT; "" when they are good, else why not.
std::string ParseArguments(const std::vector<std::string>& args, Arguments* out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again. It does so whatever the argument looks like: "--columns --apply" makes
        // "--apply" the list, which is then refused.
        auto value = [&](std::string* v) {
            if (i + 1 >= args.size()) return false;
            *v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--apply") {
            out->apply = true;
        } else if (a == "--account") {
            if (!value(&v) || v.size() != 1) return "--account takes an account id of one character";
            out->account = v;
        } else if (a == "--columns") {
            if (!value(&v)) return "--columns takes a list";
            // Checked here so that a bad list ends with the usage status before a data set or the
            // statement is opened.
            const auto columns = ParseColumnList(v);
            if (!columns) return "bad column list \"" + v + "\"";
            out->columns = *columns;
        } else if (a == "--date-order") {
            if (!value(&v)) return "--date-order takes mdy, dmy or ymd";
            if (v == "mdy")
                out->order = DateOrder::kMdy;
            else if (v == "dmy")
                out->order = DateOrder::kDmy;
            else if (v == "ymd")
                out->order = DateOrder::kYmd;
            else
                return "--date-order takes mdy, dmy or ymd";
        } else if (a.rfind("--", 0) == 0) {
            // Tested after the known options, so what still starts with "--" is unknown. A single
            // dash does not count: "-x" is taken as the file name.
            return "unknown option \"" + a + "\"";
        } else if (out->file.empty()) {
            out->file = a;
        } else {
            return "one statement file only";
        }
    }
    if (out->file.empty()) return "no statement file";
    return "";
}

// Looks the account up by its id and hands the status back unchanged, so the caller can tell an
// unknown id from a data set it could not use. The set is closed again whether or not the record
// was found.
int16_t ReadAccount(const std::string& id, AccountRecord* account) {
    IsamFile file{};
    const std::string host = HostName(kAccountMasterName);
    int16_t status = OpenISAM(&file, host.c_str(), &kAccountMasterDescriptor);
    if (status != ISAM_OK) return status;
    AccountRecord key{};
    CopyText(key.accountId, id);
    status = ReadISAM(&file, 1, key.accountId, account);
    CloseISAM(&file);
    return status;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args) {
    Arguments arguments;
    const std::string wrong = ParseArguments(args, &arguments);
    if (!wrong.empty()) return Usage(wrong);

    AccountRecord account{};
    const int16_t status = ReadAccount(arguments.account, &account);
    if (status == ISAM_NOT_FOUND) return Fail("no account \"" + arguments.account + "\"");
    if (status != ISAM_OK) return Fail("Accnt: " + ImportStatusText(status));

    ReadOptions options;
    options.csvColumns = arguments.columns;
    options.dateOrder = arguments.order;
    ImportSession session;
    ReadError error;
    if (!BeginImport(account, arguments.file, options, &session, &error)) {
        // Turns the reader's need into the option that answers it, since the reader's own messages
        // do not mention options.
        std::string hint;
        if (error.need == ReadError::Need::kColumns) hint = " (give them with --columns)";
        if (error.need == ReadError::Need::kDateOrder) hint = " (give it with --date-order)";
        return Fail(arguments.file + ": " + error.message + hint);
    }
    // The window asks first; a script cannot be asked, so nothing is done.
    if (session.otherBankAccount)
        return Fail("the statement is of bank account " + session.statement.facts.bankAccount +
                    ", the account's last statement of " + session.history.lastBankAccount + ": nothing was done");
    // Just a message: the run goes on, and lines the matcher knows from before show up in the
    // "already imported" count.
    if (session.importedBefore) std::printf("This statement was imported before.\n");

    std::printf("Statement: %s\n", StatementHeading(session).c_str());
    for (const std::string& note : session.statement.notes) std::printf("Note: %s\n", note.c_str());
    // Each action falls into exactly one of the four counts, so they add up to the number of lines
    // printed. The last takes whatever kind is not named in the tests, such as a differing amount.
    int toClear = 0, toAdd = 0, before = 0, none = 0;
    for (std::size_t i = 0; i < session.actions.size(); ++i) {
        std::printf("%s\n", ListLine(session, i).c_str());
        const ActionKind kind = session.actions[i].kind;
        if (kind == ActionKind::kClear)
            ++toClear;
        else if (kind == ActionKind::kAdd || kind == ActionKind::kAddCheck)
            ++toAdd;
        else if (kind == ActionKind::kAlreadyImported)
            ++before;
        else
            ++none;
    }
    std::printf("%zu lines: %d to clear, %d to add, %d already imported, %d without action\n", session.actions.size(),
                toClear, toAdd, before, none);
    // The point between looking and writing: a run without --apply ends here with status 0 and has
    // applied nothing.
    if (!arguments.apply) return kExitOk;

    ApplyResult result;
    if (!FinishImport(&session, Today(), &result)) return Fail(result.message);
    std::printf("%s\n", result.message.c_str());
    std::printf("Balance: %.2f\n", result.balance);
    // Asked for after FinishImport so that it is worked out with the import applied. It is empty
    // when the statement gave no balance, and then no line is printed.
    const std::string balancing = BalancingLine(session);
    if (!balancing.empty()) std::printf("%s\n", balancing.c_str());
    return kExitOk;
}
