/*
 * Applies a matched statement to the account's data sets as one unit, and works out how the
 * register balances against a statement. ApplyImport opens six sets, lets Preflight test the
 * actions before it changes any item, then walks actions and statement lines side by side. Its
 * writes go through Store, Rewrite or Put, which add a reversing step to one UndoLog, so a later
 * failure can run them backwards. The balance and the counter live in local variables until the
 * control record is rewritten, just ahead of the closing SyncISAM. BalanceAgainstStatement stands
 * apart and only reads the check set.
 */
#include "statements/apply_import.h"

#include <cstring>
#include <functional>
#include <tuple>

#include "data/non_check_numbers.h"
#include "statements/calendar_date.h"
#include "statements/csv_reader.h"
#include "statements/line_ids.h"
#include "statements/statement_reader.h"

namespace {

// The data sets of the message, opened and closed together.
struct OpenSets {
    // Value-initialized so that dataSet starts null; the destructor takes a null dataSet to mean
    // the set was never opened.
    IsamFile checks{}, payees{}, categories{}, ids{}, settings{}, statements{};
    // Stops at the first set that fails and returns its status. Sets opened before it stay open
    // until the destructor closes them, so the caller needs no cleanup.
    int16_t Open(const ImportAccount& a) {
        const std::tuple<IsamFile*, const std::string*, const IsamDescriptor*> all[] = {
            {&checks, &a.checkSet, &kCheckDescriptor},
            {&payees, &a.payeeSet, &kPayeeDescriptor},
            {&categories, &a.categorySet, &kCategoryDescriptor},
            {&ids, &a.idSet, &kImportedIdDescriptor},
            {&settings, &a.settingSet, &kImportSettingDescriptor},
            {&statements, &a.statementSet, &kImportedStatementDescriptor}};
        for (const auto& [file, name, layout] : all) {
            const std::string host = HostName(*name);
            const int16_t status = OpenISAM(file, host.c_str(), layout);
            if (status != ISAM_OK) return status;
        }
        return ISAM_OK;
    }
    ~OpenSets() {
        for (IsamFile* f : {&checks, &payees, &categories, &ids, &settings, &statements})
            if (f->dataSet) CloseISAM(f);
    }
};

// What was written, so that a failing call can put it all back before the
// message ends.
struct UndoLog {
    // Each step holds the IsamFile pointer its write used, so the log must not be run after the
    // OpenSets it points into is gone.
    std::vector<std::function<int16_t()>> steps;
    void Undo() {
        // Newest first, because two writes can touch one record: a payee total moved from 100 to
        // 120 and then to 150 goes back to 120, then 100. Oldest first would leave it at 120.
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) (*step)();
        steps.clear();
    }
};

// Statement amounts are whole cents, register amounts are dollars: 1234 becomes 12.34.
double Dollars(int64_t cents) { return static_cast<double>(cents) / 100.0; }

std::string StatusText(int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    return text;
}

// Rewrites the record with RECORD's key 1 in FILE, remembering its old image.
template <typename Record>
int16_t Rewrite(IsamFile* file, const Record& record, UndoLog* undo) {
    Record old{};
    // The start of the record itself is passed as the key, so a Record type used here must begin
    // with its key 1 field.
    int16_t status = ReadISAM(file, 1, reinterpret_cast<const char*>(&record), &old);
    if (status != ISAM_OK) return status;
    status = ModifyISAM(file, &record);
    if (status != ISAM_OK) return status;
    // Added only once ModifyISAM has succeeded, so a failed write leaves nothing to reverse. The
    // old image is captured by value and outlives this call.
    undo->steps.push_back([file, old]() mutable {
        Record scratch{};
        const int16_t s = ReadISAM(file, 1, reinterpret_cast<const char*>(&old), &scratch);
        return s != ISAM_OK ? s : ModifyISAM(file, &old);
    });
    return ISAM_OK;
}

// Adds a new record. The undo step deletes it through its own copy, so the caller may change
// RECORD afterwards.
template <typename Record>
int16_t Store(IsamFile* file, const Record& record, UndoLog* undo) {
    const int16_t status = StoreISAM(file, &record);
    if (status != ISAM_OK) return status;
    undo->steps.push_back([file, record]() { return DeleteISAM(file, &record); });
    return ISAM_OK;
}

// Stores RECORD, or rewrites the one with its key.
template <typename Record>
int16_t Put(IsamFile* file, const Record& record, UndoLog* undo) {
    Record old{};
    const int16_t found = ReadISAM(file, 1, reinterpret_cast<const char*>(&record), &old);
    // Only ISAM_NOT_FOUND leads to a store; another failing status is returned, so a read error is
    // not taken for a missing record.
    if (found == ISAM_NOT_FOUND) return Store(file, record, undo);
    if (found != ISAM_OK) return found;
    return Rewrite(file, record, undo);
}

// The payee's paid-to-date moved by AMOUNT, as AdjustPaidToDate does.
int16_t AdjustPayee(IsamFile* payees, const char* name, double amount, UndoLog* undo) {
    // Pseudo payees have no total to move, and Preflight does not look for them in the payee set
    // either.
    if (IsPseudoPayee(name)) return ISAM_OK;
    PayeeRecord payee{};
    CopyText(payee.payeeName, name);
    const int16_t status = ReadISAM(payees, 1, payee.payeeName, &payee);
    if (status != ISAM_OK) return status;
    // AMOUNT may be negative: an item corrected from 50.00 to 45.00 passes -5.00. Credits and
    // debits move the total the same way.
    payee.paidToDate = AddCents(payee.paidToDate, amount);
    return Rewrite(payees, payee, undo);
}

bool CategoryInUse(IsamFile* categories, char letter) {
    // Anything but a capital letter is refused without a read. A record with a blank name counts
    // as an unused letter.
    if (letter < 'A' || letter > 'Z') return false;
    const char key[2] = {letter, '\0'};
    CategoryRecord category{};
    return ReadISAM(categories, 1, key, &category) == ISAM_OK && category.categoryName[0] != '\0';
}

// Checks before anything is written: every item to clear or correct is still
// as the matcher saw it, every check to add is free, every payee and category
// exists. "" when all is well, else why not.
std::string Preflight(OpenSets& sets, const Statement& statement, const std::vector<ProposedAction>& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ProposedAction& a = actions[i];
        // Action i belongs to line i; ApplyImport has compared the two sizes before calling.
        const std::string where = "Line " + std::to_string(statement.lines[i].lineNumber) + ": ";
        char key[5];
        CheckRecord item{};
        switch (a.kind) {
            case ActionKind::kClear:
            case ActionKind::kCorrect:
                // The key must be formatted first, since the read uses the buffer FormatNumberKey
                // fills.
                if (!FormatNumberKey(a.itemNumber, key) || ReadISAM(&sets.checks, 1, key, &item) != ISAM_OK)
                    return where + "item " + std::to_string(a.itemNumber) + " is no longer in the register";
                // A voided item stops both kinds, but an item already cleared stops only kClear;
                // kCorrect may still change its amount.
                if (item.voided || (a.kind == ActionKind::kClear && item.cleared))
                    return where + "item " + std::to_string(a.itemNumber) + " changed since the statement was matched";
                break;
            case ActionKind::kAddCheck:
            case ActionKind::kAdd:
                // kAddCheck brings its own number, which must be unused. kAdd gets a number only
                // when ApplyImport reaches it, so there is none to test yet.
                if (a.kind == ActionKind::kAddCheck &&
                    (!FormatNumberKey(a.itemNumber, key) || ReadISAM(&sets.checks, 1, key, &item) != ISAM_NOT_FOUND))
                    return where + "check " + std::to_string(a.itemNumber) + " is in the register already";
                if (a.payee.empty()) return where + "the payee is blank";
                if (!IsPseudoPayee(a.payee.c_str())) {
                    PayeeRecord payee{};
                    CopyText(payee.payeeName, a.payee);
                    if (ReadISAM(&sets.payees, 1, payee.payeeName, &payee) != ISAM_OK)
                        return where + "payee \"" + a.payee + "\" is not on file";
                }
                if (!CategoryInUse(&sets.categories, a.category))
                    return where + "category \"" + std::string(1, a.category ? a.category : ' ') +
                           "\" is not in the table";
                break;
            // The remaining kinds change no register item.
            default: break;
        }
    }
    return "";
}

}  // namespace

// Works in three stages: refusals before any item is touched, the writes for each line, then the
// statement, settings and control record. When it returns false, the result holds nothing but the
// message.
bool ApplyImport(const ApplyRequest& request, ApplyResult* result) {
    *result = ApplyResult{};
    const Statement& statement = *request.statement;
    const std::vector<ProposedAction>& actions = *request.actions;
    // Both loops use one index for actions and lines, so unequal sizes must be refused here.
    if (actions.size() != statement.lines.size()) {
        result->message = "Nothing was imported: the actions do not fit the statement";
        return false;
    }
    int16_t status = CreateMissingImportSets(request.account);
    if (status != ISAM_OK) {
        result->message = "Nothing was imported: " + StatusText(status);
        return false;
    }
    OpenSets sets;
    status = sets.Open(request.account);
    if (status != ISAM_OK) {
        result->message = "Nothing was imported: " + StatusText(status);
        return false;
    }
    ControlRecord control{};
    status = ReadISAM(&sets.checks, 1, kControlKey, &control);
    if (status != ISAM_OK) {
        result->message = "Nothing was imported: the control record cannot be read: " + StatusText(status);
        return false;
    }
    const std::string refused = Preflight(sets, statement, actions);
    if (!refused.empty()) {
        result->message = "Nothing was imported: " + refused;
        return false;
    }

    // Declared after sets, so it is destroyed before the files its steps point to.
    UndoLog undo;
    // Running totals for the loop. The control record in memory keeps its original values until
    // SetControlTotals.
    double balance = ControlBalance(control);
    int counter = ControlNonCheckCounter(control);
    result->itemNumbers.assign(actions.size(), 0);
    // The way out for every failure once writing may have begun. Undo comes before SyncISAM so
    // that the message ends with the reversals in it, and the result is reset to drop counts from
    // the abandoned run. WHY is ISAM_OK when WHAT alone explains the failure.
    auto fail = [&](int16_t why, const std::string& what) {
        undo.Undo();
        SyncISAM();
        *result = ApplyResult{};
        result->message = "Nothing was imported: " + what + (why != ISAM_OK ? StatusText(why) : std::string());
        return false;
    };

    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ProposedAction& a = actions[i];
        const StatementLine& line = statement.lines[i];
        // Amounts are stored without a sign and isCredit gives the direction: a new line of -4550
        // cents becomes a debit of 45.50.
        const int64_t magnitude = line.cents < 0 ? -line.cents : line.cents;
        char key[5];
        CheckRecord item{};
        switch (a.kind) {
            case ActionKind::kClear:
            case ActionKind::kCorrect: {
                if (!FormatNumberKey(a.itemNumber, key)) return fail(ISAM_OK, "a bad item number");
                // The full record is needed because Rewrite replaces it whole, while only the
                // amount and the cleared flag change here.
                if ((status = ReadISAM(&sets.checks, 1, key, &item)) != ISAM_OK) return fail(status, "");
                if (a.kind == ActionKind::kCorrect) {
                    // As Data Corrections does: the balance and the payee's total follow the new amount.
                    const double old = item.amount;
                    item.amount = Dollars(magnitude);
                    // A debit corrected from 50.00 to 45.00 adds 5.00 to the balance; a credit
                    // corrected the same way takes 5.00 off.
                    balance = AddCents(balance, item.isCredit ? item.amount - old : old - item.amount);
                    if ((status = AdjustPayee(&sets.payees, item.payee, item.amount - old, &undo)) != ISAM_OK)
                        return fail(status, "");
                    ++result->corrected;
                } else {
                    ++result->cleared;
                }
                // Reached by both kinds, so a corrected item is cleared too. Clearing alone leaves
                // the balance as it was.
                item.cleared = 1;
                if ((status = Rewrite(&sets.checks, item, &undo)) != ISAM_OK) return fail(status, "");
                result->itemNumbers[i] = a.itemNumber;
                break;
            }
            case ActionKind::kAddCheck:
            case ActionKind::kAdd: {
                int number = a.itemNumber;
                if (a.kind == ActionKind::kAdd) {
                    counter = NextFreeNonCheckCounter(&sets.checks, counter);
                    // Both special results must be caught before the counter is turned into an
                    // item number.
                    if (counter == kAllNonCheckNumbersUsed)
                        return fail(ISAM_OK, "no item number is left in the series");
                    if (counter == kNonCheckNumbersUnknown) return fail(ISAM_IO_ERROR, "");
                    number = kNonCheckBase + counter;
                    // Moves past the number just taken, so the next added line searches from
                    // there.
                    ++counter;
                }
                CopyText(item.payee, a.payee);
                if (!BuildItemKeys(item, number)) return fail(ISAM_OK, "a bad item number");
                CopyText(item.date, RegisterDateText(line.date));
                item.amount = Dollars(magnitude);
                CopyText(item.memo, a.memo.substr(0, kMemoWidth));
                item.category = a.category;
                item.cleared = 1;
                // Only a positive line is a credit; a line of zero cents is stored as a debit of
                // 0.00.
                item.isCredit = line.cents > 0 ? 1 : 0;
                balance = AddCents(balance, BalanceEffect(item));
                // If this fails, the balance needs no repair: it is a local that has not reached
                // the control record.
                if ((status = Store(&sets.checks, item, &undo)) != ISAM_OK) return fail(status, "");
                if ((status = AdjustPayee(&sets.payees, item.payee, item.amount, &undo)) != ISAM_OK)
                    return fail(status, "");
                ++result->added;
                result->itemNumbers[i] = number;
                break;
            }
            // The item itself stays untouched; its number is noted so that the line's id can be
            // stored with it.
            case ActionKind::kLinked: result->itemNumbers[i] = a.itemNumber; break;
            default: break;
        }
        // Every line's id is kept, so that the file imported again shows
        // every line as imported before.
        if (a.kind != ActionKind::kAlreadyImported) {
            ImportedIdRecord id{};
            CopyText(id.lineId, StoredIdKey(line.id));
            // A line that led to no item is stored with number 0.
            id.itemNumber = static_cast<int16_t>(result->itemNumbers[i]);
            CopyText(id.fileHash, request.fileHash);
            if ((status = Put(&sets.ids, id, &undo)) != ISAM_OK) return fail(status, "");
        }
    }

    // The statement, the settings, and last the control record.
    ImportHistory history;
    status = LoadImportHistory(request.account, &history);
    if (status != ISAM_OK) return fail(status, "");
    ImportedStatementRecord record{};
    CopyText(record.fileHash, request.fileHash);
    CopyText(record.periodStart, RegisterDateText(statement.facts.periodStart));
    CopyText(record.periodEnd, RegisterDateText(statement.facts.periodEnd));
    // Keeps a statement without a balance apart from one whose balance is 0.00.
    record.hasBalance = statement.facts.hasBalance ? 1 : 0;
    record.balance = Dollars(statement.facts.balanceCents);
    CopyText(record.bankAccount, statement.facts.bankAccount);
    // The field has 16 bits, so a longer statement is recorded as 32767 instead of wrapping to a
    // negative count.
    record.lineCount = static_cast<int16_t>(statement.lines.size() > 32767 ? 32767 : statement.lines.size());
    record.sequence = static_cast<int16_t>(history.lastSequence + 1);
    CopyText(record.importedOn, request.today);
    CopyText(record.format, FormatName(statement.format));
    if ((status = Put(&sets.statements, record, &undo)) != ISAM_OK) return fail(status, "");
    // With no account number in the statement, the setting stored earlier stays in place.
    if (!statement.facts.bankAccount.empty()) {
        ImportSettingRecord setting{};
        CopyText(setting.name, "account");
        CopyText(setting.value, statement.facts.bankAccount);
        if ((status = Put(&sets.settings, setting, &undo)) != ISAM_OK) return fail(status, "");
    }
    if (!request.csvColumns.empty()) {
        ImportSettingRecord setting{};
        CopyText(setting.name, "columns");
        CopyText(setting.value, ColumnListText(request.csvColumns));
        if ((status = Put(&sets.settings, setting, &undo)) != ISAM_OK) return fail(status, "");
    }
    counter = NextFreeNonCheckCounter(&sets.checks, counter);
    // A result below 1 is not a usable counter; the one read at the start is kept and the import
    // still goes through.
    if (counter < 1) counter = ControlNonCheckCounter(control);
    // The next check number is written back unchanged, even when the import added checks.
    SetControlTotals(control, balance, counter, ControlNextCheckNumber(control));
    if ((status = Rewrite(&sets.checks, control, &undo)) != ISAM_OK) return fail(status, "");

    status = SyncISAM();
    result->applied = true;
    result->balance = balance;
    result->nonCheckCounter = counter;
    result->nextCheckNumber = ControlNextCheckNumber(control);
    result->message = "Statement imported: " + std::to_string(result->cleared) + " cleared, " +
                      std::to_string(result->added) + " added";
    if (result->corrected > 0) result->message += ", " + std::to_string(result->corrected) + " corrected";
    if (status != ISAM_OK) result->message += " (" + StatusText(status) + ")";
    return true;
}

// Fills OUT only after the whole scan has succeeded, so on an error the caller's values stay as
// they were.
int16_t BalanceAgainstStatement(const std::string& checkSet, double statementBalance, StatementBalancing* out) {
    IsamFile file{};
    const std::string host = HostName(checkSet);
    int16_t status = OpenISAM(&file, host.c_str(), &kCheckDescriptor);
    if (status != ISAM_OK) return status;
    ControlRecord control{};
    // A failure is not returned at once because the file must be closed first; the scan is skipped
    // instead.
    status = ReadISAM(&file, 1, kControlKey, &control);
    double credits = 0.0, debits = 0.0;
    CheckRecord item{};
    if (status == ISAM_OK && (status = ReadFirstISAM(&file, 1, "", &item)) == ISAM_OK) {
        while ((status = ReadNextISAM(&file, 1, &item)) == ISAM_OK) {
            if (IsControlRecord(item) || item.cleared || item.voided) continue;
            double& side = item.isCredit ? credits : debits;
            side = AddCents(side, item.amount);
        }
        // End of file is the normal end of the loop; any other status is an error and is returned
        // after the close.
        if (status == ISAM_END_OF_FILE) status = ISAM_OK;
    }
    CloseISAM(&file);
    if (status != ISAM_OK) return status;
    // A statement balance of 500.00 with 50.00 of open credits and 80.00 of open debits gives
    // 470.00. If the account stands at 475.00, the discrepancy is -5.00.
    out->balancingAmount = RoundToCent(credits - debits + statementBalance);
    out->discrepancy = RoundToCent(out->balancingAmount - ControlBalance(control));
    return ISAM_OK;
}
