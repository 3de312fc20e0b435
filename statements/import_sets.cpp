/*
 * Moves import data between an account's ISAM data sets and the plain structures the matcher works
 * on. The loaders share one read loop that hands records to a callback, so each callback holds
 * only the conversion from fixed-width fields. Loading treats a missing data set as empty and
 * creates nothing, while saving a rule creates the missing sets first. Functions that touch the
 * library return its status, and ISAM_OK means all went well.
 */
#include "statements/import_sets.h"

#include "data/host_path.h"
#include "statements/calendar_date.h"
#include "statements/csv_reader.h"
#include "statements/line_ids.h"

namespace {

// Opening is the test for existence. Only ISAM_NO_FILE leads on to creating; any other failure to
// open is returned as it is.
int16_t CreateIfMissing(const std::string& name, const IsamDescriptor& descriptor) {
    IsamFile file{};
    const std::string host = HostName(name);
    int16_t status = OpenISAM(&file, host.c_str(), &descriptor);
    if (status == ISAM_OK) return CloseISAM(&file);
    if (status != ISAM_NO_FILE) return status;
    return CreateISAM(host.c_str(), &descriptor);
}

// Calls EACH with every record of NAME; a data set not made yet has none.
template <typename Record, typename Each>
int16_t ForEachRecord(const std::string& name, const IsamDescriptor& layout, Each each) {
    IsamFile file{};
    const std::string host = HostName(name);
    int16_t status = OpenISAM(&file, host.c_str(), &layout);
    if (status == ISAM_NO_FILE) return ISAM_OK;
    if (status != ISAM_OK) return status;
    // One buffer serves the whole loop, so EACH must copy what it wants to keep.
    Record record{};
    status = ReadFirstISAM(&file, 1, "", &record);
    if (status == ISAM_OK) {
        while ((status = ReadNextISAM(&file, 1, &record)) == ISAM_OK) each(record);
        // Reaching the end is how the loop normally stops; another status is a read error and goes
        // to the caller.
        if (status == ISAM_END_OF_FILE) status = ISAM_OK;
    } else if (status == ISAM_NOT_FOUND) {
        status = ISAM_OK;
    }
    const int16_t closed = CloseISAM(&file);
    return status != ISAM_OK ? status : closed;
}

}  // namespace

std::string HostName(const std::string& name) { return HostPath(name); }

ImportAccount ImportAccountOf(const AccountRecord& account) {
    const std::string path(FieldText(account.dataSetPath));
    // Path and name are joined without a separator, so the path field has to end in its own:
    // "sub\" and "Checks" give "sub\Checks", and the id set becomes "sub\ChecksIds".
    const std::string checks = path + std::string(FieldText(account.checkFile));
    ImportAccount names;
    names.checkSet = checks;
    names.payeeSet = path + std::string(FieldText(account.payeeFile));
    names.categorySet = path + std::string(FieldText(account.categoryFile));
    names.idSet = checks + "Ids";
    names.ruleSet = checks + "Rul";
    names.settingSet = checks + "Set";
    names.statementSet = checks + "Stm";
    return names;
}

int16_t CreateMissingImportSets(const ImportAccount& account) {
    const struct {
        const std::string* name;
        const IsamDescriptor* descriptor;
    } sets[] = {{&account.idSet, &kImportedIdDescriptor},
                {&account.ruleSet, &kImportRuleDescriptor},
                {&account.settingSet, &kImportSettingDescriptor},
                {&account.statementSet, &kImportedStatementDescriptor}};
    for (const auto& set : sets) {
        const int16_t status = CreateIfMissing(*set.name, *set.descriptor);
        if (status != ISAM_OK) return status;
    }
    return ISAM_OK;
}

int16_t LoadImportHistory(const ImportAccount& account, ImportHistory* history) {
    *history = ImportHistory{};
    // A failure returns at once and leaves in HISTORY whatever was read until then, so check the
    // status before using it.
    int16_t status = ForEachRecord<ImportedIdRecord>(account.idSet, kImportedIdDescriptor, [&](const ImportedIdRecord& r) {
        history->importedIds[std::string(FieldText(r.lineId))] = r.itemNumber;
    });
    if (status != ISAM_OK) return status;
    status = ForEachRecord<ImportRuleRecord>(account.ruleSet, kImportRuleDescriptor, [&](const ImportRuleRecord& r) {
        history->rules[std::string(FieldText(r.text))] =
            ImportRule{std::string(FieldText(r.payee)), std::string(FieldText(r.memo)), r.category};
    });
    if (status != ISAM_OK) return status;
    status = ForEachRecord<ImportSettingRecord>(account.settingSet, kImportSettingDescriptor, [&](const ImportSettingRecord& r) {
        const std::string_view name = FieldText(r.name);
        const std::string value(FieldText(r.value));
        if (name == "columns") {
            if (const auto columns = ParseColumnList(value)) history->csvColumns = *columns;
        } else if (name == "account") {
            history->lastBankAccount = value;
        }
    });
    if (status != ISAM_OK) return status;
    return ForEachRecord<ImportedStatementRecord>(account.statementSet, kImportedStatementDescriptor, [&](const ImportedStatementRecord& r) {
        history->statementHashes.insert(std::string(FieldText(r.fileHash)));
        // Records are keyed by file hash, which says nothing of their age, so the highest sequence
        // decides which statement was last. If 3 is read before 2, the 2 is passed over. A last
        // statement without a balance leaves hasLastBalance false even when an earlier one had a
        // balance.
        if (r.sequence > history->lastSequence) {
            history->lastSequence = r.sequence;
            history->hasLastBalance = r.hasBalance != 0;
            history->lastBalance = r.balance;
        }
    });
}

int16_t LoadRegister(const std::string& checkSet, std::vector<RegisterItem>* items) {
    items->clear();
    return ForEachRecord<CheckRecord>(checkSet, kCheckDescriptor, [&](const CheckRecord& r) {
        if (IsControlRecord(r) || r.itemNumber < 1) return;
        RegisterItem item;
        item.number = r.itemNumber;
        // An item whose date does not parse is kept: the matcher can still find it by check
        // number, but not by date.
        if (const auto date = ParseRegisterDate(FieldText(r.date))) {
            item.hasDate = true;
            item.date = *date;
        }
        // Rounds to the nearest cent, since a bare cast truncates: 0.29 * 100.0 comes out just
        // under 29 and would become 28.
        item.cents = static_cast<int64_t>(r.amount * 100.0 + (r.amount >= 0 ? 0.5 : -0.5));
        item.isCredit = r.isCredit != 0;
        item.cleared = r.cleared != 0;
        item.voided = r.voided != 0;
        items->push_back(item);
    });
}

int16_t SaveImportRule(const ImportAccount& account, const std::string& normalisedText, const ImportRule& rule) {
    int16_t status = CreateMissingImportSets(account);
    if (status != ISAM_OK) return status;
    IsamFile file{};
    const std::string host = HostName(account.ruleSet);
    status = OpenISAM(&file, host.c_str(), &kImportRuleDescriptor);
    if (status != ISAM_OK) return status;
    ImportRuleRecord record{};
    CopyText(record.text, normalisedText);
    // The read goes into a second record so that RECORD keeps the new rule; its status alone picks
    // modify or store.
    ImportRuleRecord stored{};
    const int16_t found = ReadISAM(&file, 1, record.text, &stored);
    CopyText(record.payee, rule.payee);
    CopyText(record.memo, rule.memo);
    record.category = rule.category;
    if (found == ISAM_OK)
        status = ModifyISAM(&file, &record);
    else if (found == ISAM_NOT_FOUND)
        status = StoreISAM(&file, &record);
    else
        status = found;
    // Sync and close run even after a failed write, so the file is not left open. The write's
    // status is reported first, then the sync's, then the close's.
    const int16_t synced = SyncISAM();
    const int16_t closed = CloseISAM(&file);
    if (status != ISAM_OK) return status;
    return synced != ISAM_OK ? synced : closed;
}
