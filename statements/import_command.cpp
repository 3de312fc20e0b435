#include "statements/import_command.h"

#include <cstdio>
#include <ctime>

#include "data/records.h"
#include "statements/apply_import.h"
#include "statements/calendar_date.h"
#include "statements/csv_reader.h"
#include "statements/line_ids.h"
#include "statements/statement_reader.h"
#include "statements/statement_text.h"

namespace {

constexpr int kExitOk = 0, kExitFailed = 1, kExitUsage = 2;

const char kImportUsage[] =
    "usage: pennant-data import [--account ID] [--apply] [--columns LIST] [--date-order mdy|dmy|ymd] FILE\n"
    "LIST names the CSV columns in order: date, amount, debit, credit, number, text, memo, balance, skip.\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "pennant-data import: %s\n%s", why.c_str(), kImportUsage);
    return kExitUsage;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "pennant-data import: %s\n", why.c_str());
    return kExitFailed;
}

std::string StatusText(int16_t status) {
    if (status == ISAM_IN_USE) return "Pennant has the account's data sets open: close it first";
    char text[81];
    ErrorISAM(status, text);
    return text;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return RegisterDateText(CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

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
            const auto columns = ParseColumnList(v);
            if (!columns) return "bad column list \"" + v + "\"";
            out->columns = *columns;
        } else if (a == "--date-order") {
            if (!value(&v)) return "--date-order takes mdy, dmy or ymd";
            if (v == "mdy") out->order = DateOrder::kMdy;
            else if (v == "dmy") out->order = DateOrder::kDmy;
            else if (v == "ymd") out->order = DateOrder::kYmd;
            else return "--date-order takes mdy, dmy or ymd";
        } else if (a.rfind("--", 0) == 0) {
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

int16_t ReadAccount(const std::string& id, AccountRecord* account) {
    IsamFile file{};
    const std::string host = HostName(kAccountMasterName);
    int16_t status = OpenISAM(&file, host.c_str());
    if (status != ISAM_OK) return status;
    AccountRecord key{};
    CopyText(key.accountId, id);
    status = ReadISAM(&file, 1, key.accountId, account);
    CloseISAM(&file);
    return status;
}

std::string Number(int n) {
    if (n == 0) return "";
    char text[12];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args) {
    Arguments arguments;
    const std::string wrong = ParseArguments(args, &arguments);
    if (!wrong.empty()) return Usage(wrong);

    AccountRecord account{};
    int16_t status = ReadAccount(arguments.account, &account);
    if (status == ISAM_NOT_FOUND) return Fail("no account \"" + arguments.account + "\"");
    if (status != ISAM_OK) return Fail("Accnt: " + StatusText(status));
    const ImportAccount names = ImportAccountOf(account);
    ImportHistory history;
    status = LoadImportHistory(names, &history);
    if (status != ISAM_OK) return Fail(StatusText(status));

    // Columns: those given, else the header's names, else those remembered.
    ReadOptions options;
    options.csvColumns = arguments.columns;
    options.dateOrder = arguments.order;
    Statement statement;
    ReadError error;
    std::string bytes;
    bool read = ReadStatementFile(arguments.file, options, &statement, &error, &bytes);
    if (!read && error.need == ReadError::Need::kColumns && !history.csvColumns.empty()) {
        options.csvColumns = history.csvColumns;
        read = ReadStatementFile(arguments.file, options, &statement, &error, &bytes);
    }
    if (!read) {
        std::string hint;
        if (error.need == ReadError::Need::kColumns) hint = " (give them with --columns)";
        if (error.need == ReadError::Need::kDateOrder) hint = " (give it with --date-order)";
        return Fail(arguments.file + ": " + error.message + hint);
    }
    if (!statement.facts.bankAccount.empty() && !history.lastBankAccount.empty() &&
        statement.facts.bankAccount != history.lastBankAccount)
        return Fail("the statement is of bank account " + statement.facts.bankAccount +
                    ", the account's last statement of " + history.lastBankAccount + ": nothing was done");
    const std::string fileHash = HashText(bytes);
    if (history.statementHashes.count(fileHash)) std::printf("This statement was imported before.\n");

    std::vector<RegisterItem> items;
    status = LoadRegister(names.checkSet, &items);
    if (status != ISAM_OK) return Fail(StatusText(status));
    const MatchInput input{&statement.lines, &items, &history.importedIds, &history.rules,
                           statement.format == StatementFormat::kOfx};
    const std::vector<ProposedAction> actions = MatchStatement(input);

    std::printf("Statement: %s, %s", arguments.file.c_str(), FormatName(statement.format));
    if (!statement.facts.bankAccount.empty()) std::printf(", bank account %s", statement.facts.bankAccount.c_str());
    std::printf(", %s to %s", RegisterDateText(statement.facts.periodStart).c_str(),
                RegisterDateText(statement.facts.periodEnd).c_str());
    if (statement.facts.hasBalance) std::printf(", balance %s", AmountText(statement.facts.balanceCents).c_str());
    std::printf("\n");
    for (const std::string& note : statement.notes) std::printf("Note: %s\n", note.c_str());
    int toClear = 0, toAdd = 0, before = 0, none = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const StatementLine& line = statement.lines[i];
        const ProposedAction& a = actions[i];
        std::printf("%s %4s %12s  %-32.32s %s\n", RegisterDateText(line.date).c_str(),
                    line.checkNumber ? Number(line.checkNumber).c_str() : "", AmountText(line.cents).c_str(),
                    line.text.c_str(), ActionText(a).c_str());
        if (a.kind == ActionKind::kClear) ++toClear;
        else if (a.kind == ActionKind::kAdd || a.kind == ActionKind::kAddCheck) ++toAdd;
        else if (a.kind == ActionKind::kAlreadyImported) ++before;
        else ++none;
    }
    std::printf("%zu lines: %d to clear, %d to add, %d already imported, %d without action\n", actions.size(), toClear,
                toAdd, before, none);
    if (!arguments.apply) return kExitOk;

    ApplyRequest request;
    request.account = names;
    request.statement = &statement;
    request.actions = &actions;
    request.fileHash = fileHash;
    request.today = Today();
    request.csvColumns = options.csvColumns;
    ApplyResult result;
    if (!ApplyImport(request, &result)) return Fail(result.message);
    std::printf("%s\n", result.message.c_str());
    std::printf("Balance: %.2f\n", result.balance);
    if (statement.facts.hasBalance) {
        StatementBalancing balancing;
        if (BalanceAgainstStatement(names.checkSet, static_cast<double>(statement.facts.balanceCents) / 100.0,
                                    &balancing) == ISAM_OK)
            std::printf("Balancing amount: %.2f Discrepancy: %.2f\n", balancing.balancingAmount, balancing.discrepancy);
    }
    return kExitOk;
}
