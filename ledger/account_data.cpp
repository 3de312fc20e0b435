/*
 * Loads ISAM data sets into memory for the register views. ReadEvery holds the open, walk and
 * close sequence; a reader that needs a whole data set gives it a layout, a record buffer and a
 * lambda, and the lambda takes what it wants from that one buffer after each read.
 * ReadAccountRecord instead fetches a single record by key. The account record it fills can be
 * turned, by the set name functions at the end, into the names the other readers take.
 */
#include "ledger/account_data.h"

#include <sys/stat.h>

#include <functional>
#include <utility>

#include "data/host_path.h"
#include "isam/isam.h"

namespace {

// The buffer starts zeroed, so the result is an empty string if the library writes nothing into
// it.
std::string IsamText(int16_t status) {
    char text[81] = {};
    ErrorISAM(status, text);
    return text;
}

// Calls EACH with every record of NAME in key-1 order; RECORD is the buffer
// of records of LAYOUT: a file of another layout is refused as damaged, so
// that no read runs past the buffer.
bool ReadEvery(const std::string& name, const IsamDescriptor& layout, void* record, const std::function<void()>& each,
               std::string* error) {
    IsamFile file{};
    int16_t status = OpenISAM(&file, HostPath(name).c_str(), &layout);
    if (status != ISAM_OK) {
        *error = name + ": " + IsamText(status);
        return false;
    }
    status = ReadFirstISAM(&file, 1, "", record);
    if (status == ISAM_OK) {
        // ReadFirstISAM only places the walk: the first ReadNextISAM returns that same record.
        while ((status = ReadNextISAM(&file, 1, record)) == ISAM_OK) each();
        // Running off the end is how a complete walk stops. Any other status is kept and fails the
        // read after the close.
        if (status == ISAM_END_OF_FILE) status = ISAM_OK;
    } else if (status == ISAM_NOT_FOUND) {
        // Finding no first record counts as success: EACH is not called and the caller sees an
        // empty data set.
        status = ISAM_OK;
    }
    // The file is closed after a failed walk too. An error of the close is reported only when the
    // walk went well, so it cannot hide the earlier one.
    const int16_t closed = CloseISAM(&file);
    if (status == ISAM_OK) status = closed;
    if (status != ISAM_OK) {
        *error = name + ": " + IsamText(status);
        return false;
    }
    return true;
}

}  // namespace

bool ReadCheckRecords(const std::string& name, ControlRecord* control, std::vector<CheckRecord>* items,
                      std::string* error) {
    CheckRecord record{};
    bool haveControl = false;
    items->clear();
    // CONTROL and ITEMS are filled while the walk runs, so after a failure they may hold part of
    // the data set; look at the result first.
    const bool read = ReadEvery(
        name, kCheckDescriptor, &record,
        [&] {
            if (IsControlRecord(record)) {
                *control = record;
                haveControl = true;
            } else {
                // This has to be a copy, because the next read overwrites the buffer.
                items->push_back(record);
            }
        },
        error);
    if (!read) return false;
    if (!haveControl) {
        *error = name + ": the control record is missing";
        return false;
    }
    return true;
}

bool ReadRegister(const std::string& name, Register* reg, std::string* error) {
    CheckRecord record{};
    // The control record and the lines are gathered in locals, so every failure return leaves REG
    // as it was.
    ControlRecord control{};
    bool haveControl = false;
    std::vector<RegisterLine> lines;
    // As many lines as the file has room for records, and the items a
    // session adds: one block, never moved.
    struct stat info {};
    // The size only sets the reservation; if stat fails, the lines grow as they are read. A file
    // as long as 1,000 records reserves 1,000 + 64 lines.
    if (::stat((HostPath(name) + ".IDT").c_str(), &info) == 0 && info.st_size > 0)
        lines.reserve(static_cast<std::size_t>(info.st_size) / kCheckDescriptor.recordLength + kLinesToGrow);
    const bool read = ReadEvery(
        name, kCheckDescriptor, &record,
        [&] {
            if (IsControlRecord(record)) {
                control = record;
                haveControl = true;
            } else {
                // The 0 is a placeholder: BuildRegister works out the running balances once the
                // lines are in date order.
                lines.push_back(RegisterLine{ItemFromRecord(record), 0});
            }
        },
        error);
    if (!read) return false;
    if (!haveControl) {
        *error = name + ": the control record is missing";
        return false;
    }
    *reg = BuildRegister(control, std::move(lines));
    return true;
}

bool ReadCategoryNames(const std::string& name, CategoryNames* names, std::string* error) {
    CategoryRecord record{};
    // Cleared first, so a letter without a record ends with an empty name and not one from an
    // earlier read.
    for (std::string& n : *names) n.clear();
    return ReadEvery(
        name, kCategoryDescriptor, &record,
        [&] {
            // The letter becomes the index, 'A' giving 0 and 'C' giving 2; a record with anything
            // else is skipped, since it would index outside that range.
            if (record.categoryLetter >= 'A' && record.categoryLetter <= 'Z')
                (*names)[static_cast<std::size_t>(record.categoryLetter - 'A')] =
                    std::string(FieldText(record.categoryName));
        },
        error);
}

bool ReadPayeeDueDays(const std::string& name, std::vector<PayeeDue>* payees, std::string* error) {
    PayeeRecord record{};
    payees->clear();
    return ReadEvery(
        name, kPayeeDescriptor, &record,
        [&] {
            // The due day is passed on as stored; BillsDue ignores values outside 1 to 31.
            payees->push_back(PayeeDue{std::string(FieldText(record.payeeName)), record.dueDay});
        },
        error);
}

bool ReadAccountRecord(const std::string& id, AccountRecord* account, std::string* error) {
    IsamFile file{};
    int16_t status = OpenISAM(&file, HostPath(kAccountMasterName).c_str(), &kAccountMasterDescriptor);
    if (status != ISAM_OK) {
        *error = std::string(kAccountMasterName) + ": " + IsamText(status);
        return false;
    }
    char key[2] = {id.empty() ? '\0' : id[0], '\0'};
    // Only a one-character id is looked up. The key holds just the first character, so without
    // this test "AB" would find account "A".
    status = id.size() == 1 ? ReadISAM(&file, 1, key, account) : static_cast<int16_t>(ISAM_NOT_FOUND);
    CloseISAM(&file);
    if (status == ISAM_NOT_FOUND) {
        *error = "no account \"" + id + "\"";
        return false;
    }
    if (status != ISAM_OK) {
        *error = std::string(kAccountMasterName) + ": " + IsamText(status);
        return false;
    }
    return true;
}

// The parts are joined with nothing between them, so dataSetPath has to bring its own separator:
// "sub\" and "Checks" give "sub\Checks".
std::string CheckSetName(const AccountRecord& account) {
    return std::string(FieldText(account.dataSetPath)) + std::string(FieldText(account.checkFile));
}
std::string CategorySetName(const AccountRecord& account) {
    return std::string(FieldText(account.dataSetPath)) + std::string(FieldText(account.categoryFile));
}
std::string PayeeSetName(const AccountRecord& account) {
    return std::string(FieldText(account.dataSetPath)) + std::string(FieldText(account.payeeFile));
}
