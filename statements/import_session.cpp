/*
 * Holds one import from reading the file to applying it, for the command and for callers that let
 * a user change the proposals. BeginImport must come first: it fills the ImportSession with the
 * account's history, the statement and the register's items. SetLineRule, ToggleSkip and
 * CorrectLine then change the rules or marks and have Rematch work out all actions afresh.
 * FinishImport hands the session's current actions to ApplyImport, and the remaining functions
 * turn the session into text.
 */
#include "statements/import_session.h"

#include <cstdio>

#include "statements/calendar_date.h"
#include "statements/csv_reader.h"
#include "statements/line_ids.h"
#include "statements/statement_text.h"

namespace {

// For failures that are neither tied to a line nor cured by an answer, so line and need are reset
// and nothing stale stays in ERROR.
bool Refuse(ReadError* error, const std::string& message) {
    error->line = 0;
    error->message = message;
    error->need = ReadError::Need::kNothing;
    return false;
}

// The actions of the matcher with the user's Skip and Correct laid over them.
void Rematch(ImportSession* s) {
    // The input points into the session itself, so the matcher sees the rules as they stand now.
    // Call this after a change to them or to the marks.
    const MatchInput input{&s->statement.lines, &s->items, &s->history.importedIds, &s->history.rules,
                           s->statement.format == StatementFormat::kOfx};
    s->actions = MatchStatement(input);
    // The marks are kept by line position and outlast a rematch; resize adds false for new places
    // and leaves the others alone.
    s->skipped.resize(s->actions.size(), false);
    s->corrected.resize(s->actions.size(), false);
    for (std::size_t i = 0; i < s->actions.size(); ++i) {
        // Correct is laid over a line only while the matcher still finds a differing amount there.
        // Skip comes second and so wins over it, but it cannot hide that a line was already
        // imported.
        if (s->corrected[i] && s->actions[i].kind == ActionKind::kAmountDiffers)
            s->actions[i].kind = ActionKind::kCorrect;
        if (s->skipped[i] && s->actions[i].kind != ActionKind::kAlreadyImported) s->actions[i].kind = ActionKind::kSkip;
    }
}

// Pads to four digits, 57 becoming "0057". Twelve characters hold the longest int, "-2147483648",
// and its end.
std::string Number(int n) {
    char text[12];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

}  // namespace

// The set being in use gets its own wording because the user can cure it; other statuses take
// ErrorISAM's text.
std::string ImportStatusText(int16_t status) {
    if (status == ISAM_IN_USE) return "Pennant has the account's data sets open: close it first";
    char text[81];
    ErrorISAM(status, text);
    return text;
}

// The history is loaded before the file because it supplies the columns for a second try, the
// earlier statements' hashes and the last bank account. The register comes last, as it is of no
// use until the file has been read.
bool BeginImport(const AccountRecord& account, const std::string& path, const ReadOptions& options,
                 ImportSession* session, ReadError* error) {
    *session = ImportSession{};
    session->account = ImportAccountOf(account);
    session->path = path;
    int16_t status = LoadImportHistory(session->account, &session->history);
    if (status != ISAM_OK) return Refuse(error, ImportStatusText(status));

    ReadOptions used = options;
    std::string bytes;
    bool read = ReadStatementFile(path, used, &session->statement, error, &bytes);
    // A second try is made only if the file asked for columns, the caller gave none and the
    // history has some. Columns given by the user are thus not overruled by older ones.
    if (!read && error->need == ReadError::Need::kColumns && used.csvColumns.empty() &&
        !session->history.csvColumns.empty()) {
        used.csvColumns = session->history.csvColumns;
        read = ReadStatementFile(path, used, &session->statement, error, &bytes);
    }
    if (!read) return false;
    // These are the columns the read was given, by the user or from the history; the list stays
    // empty when the header row's names were enough.
    if (session->statement.format == StatementFormat::kCsv) session->csvColumns = used.csvColumns;
    session->fileHash = HashText(bytes);
    session->importedBefore = session->history.statementHashes.contains(session->fileHash);
    const std::string& bank = session->statement.facts.bankAccount;
    // True only when both bank accounts are known and differ; a first import, or a file without an
    // account, raises no question. The session is still completed, and the caller decides whether
    // to go on.
    session->otherBankAccount =
        !bank.empty() && !session->history.lastBankAccount.empty() && bank != session->history.lastBankAccount;
    status = LoadRegister(session->account.checkSet, &session->items);
    if (status != ISAM_OK) {
        *session = ImportSession{};
        return Refuse(error, ImportStatusText(status));
    }
    Rematch(session);
    return true;
}

// Returns "" on success, else the message to show. The payee and the category are checked against
// their data sets before anything is saved, so a refused rule leaves both the history and the
// actions as they were.
std::string SetLineRule(ImportSession* s, std::size_t line, const std::string& payee, const std::string& memo,
                        char category) {
    if (line >= s->statement.lines.size()) return "No line is selected";
    if (payee.empty()) return "Payee cannot be blank";
    // Pseudo payees are accepted without a look into the payee set; other names must be on file
    // there.
    if (!IsPseudoPayee(payee.c_str())) {
        IsamFile file{};
        const std::string host = HostName(s->account.payeeSet);
        int16_t status = OpenISAM(&file, host.c_str(), &kPayeeDescriptor);
        if (status != ISAM_OK) return ImportStatusText(status);
        PayeeRecord record{};
        CopyText(record.payeeName, payee);
        status = ReadISAM(&file, 1, record.payeeName, &record);
        CloseISAM(&file);
        if (status == ISAM_NOT_FOUND) return "Payee not on file";
        if (status != ISAM_OK) return ImportStatusText(status);
    }
    // Category 0 means the rule names none, and the lookup is left out.
    if (category != 0) {
        IsamFile file{};
        const std::string host = HostName(s->account.categorySet);
        int16_t status = OpenISAM(&file, host.c_str(), &kCategoryDescriptor);
        if (status != ISAM_OK) return ImportStatusText(status);
        const char key[2] = {category, '\0'};
        CategoryRecord record{};
        // A character outside 'A' to 'Z' counts as not found without a read. A record with a blank
        // name is treated alike, as an unused place in the table.
        status = category >= 'A' && category <= 'Z' ? ReadISAM(&file, 1, key, &record)
                                                    : static_cast<int16_t>(ISAM_NOT_FOUND);
        CloseISAM(&file);
        if (status != ISAM_OK || record.categoryName[0] == '\0') return "Category not in table";
    }
    // The rule is kept under the normalised text, not the line, so it reaches all lines whose text
    // normalises the same way.
    const std::string text = NormalisedText(s->statement.lines[line].text);
    const ImportRule rule{payee, memo, category};
    const int16_t status = SaveImportRule(s->account, text, rule);
    if (status != ISAM_OK) return ImportStatusText(status);
    // The session's copy changes only after the save has succeeded, so what the user sees matches
    // what was stored. Rematch then applies the rule to the whole statement.
    s->history.rules[text] = rule;
    Rematch(s);
    return "";
}

// A second call takes the mark off, and the rematch brings back the matcher's own action, or
// Correct if the line had been marked so. On a line already imported the mark has no visible
// effect.
void ToggleSkip(ImportSession* s, std::size_t line) {
    if (line >= s->actions.size()) return;
    s->skipped[line] = !s->skipped[line];
    Rematch(s);
}

bool CorrectLine(ImportSession* s, std::size_t line) {
    if (line >= s->actions.size()) return false;
    // A line already set to Correct is accepted again and gives true. A skipped line shows kSkip
    // and is refused until ToggleSkip has taken the mark off.
    const ActionKind kind = s->actions[line].kind;
    if (kind != ActionKind::kAmountDiffers && kind != ActionKind::kCorrect) return false;
    s->corrected[line] = true;
    s->skipped[line] = false;
    Rematch(s);
    return true;
}

// The request points at the session's statement and actions, so the session must stay in place
// until ApplyImport returns. The caller passes TODAY in the register's form, as the command does.
bool FinishImport(ImportSession* s, const std::string& today, ApplyResult* result) {
    ApplyRequest request;
    request.account = s->account;
    request.statement = &s->statement;
    request.actions = &s->actions;
    request.fileHash = s->fileHash;
    request.today = today;
    request.csvColumns = s->csvColumns;
    return ApplyImport(request, result);
}

// One row in fixed columns: the text is padded or cut to 32 characters so that the actions line
// up, and a check number of 0 prints as blanks. It counts on the matcher having given an action
// for line i.
std::string ListLine(const ImportSession& s, std::size_t i) {
    if (i >= s.statement.lines.size()) return "";
    const StatementLine& line = s.statement.lines[i];
    char text[160];
    std::snprintf(text, sizeof text, "%s %4s %12s  %-32.32s %s", RegisterDateText(line.date).c_str(),
                  line.checkNumber ? Number(line.checkNumber).c_str() : "", AmountText(line.cents).c_str(),
                  line.text.c_str(), ActionText(s.actions[i]).c_str());
    return text;
}

std::string StatementHeading(const ImportSession& s) {
    const StatementFacts& f = s.statement.facts;
    std::string text = s.path + " (" + FormatName(s.statement.format) + ")";
    if (!f.bankAccount.empty()) text += "  Account " + f.bankAccount;
    text += "  " + RegisterDateText(f.periodStart) + " to " + RegisterDateText(f.periodEnd);
    if (f.hasBalance) text += "  Balance " + AmountText(f.balanceCents);
    return text;
}

// Cents become dollars for the register's side, 123456 giving 1234.56. If the register cannot be
// read the status text is returned instead of figures, so a caller may print whatever is not
// empty.
std::string BalancingLine(const ImportSession& s) {
    if (!s.statement.facts.hasBalance) return "";
    StatementBalancing balancing;
    const int16_t status = BalanceAgainstStatement(
        s.account.checkSet, static_cast<double>(s.statement.facts.balanceCents) / 100.0, &balancing);
    if (status != ISAM_OK) return ImportStatusText(status);
    char text[96];
    std::snprintf(text, sizeof text, "Balancing amount: %.2f Discrepancy: %.2f", balancing.balancingAmount,
                  balancing.discrepancy);
    return text;
}

// A history that cannot be loaded and one without a balance both give false, and BALANCE is then
// left untouched.
bool LastStatementBalance(const AccountRecord& account, double* balance) {
    ImportHistory history;
    if (LoadImportHistory(ImportAccountOf(account), &history) != ISAM_OK || !history.hasLastBalance) return false;
    *balance = history.lastBalance;
    return true;
}
