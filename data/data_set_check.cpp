#include "data/data_set_check.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "data/host_path.h"
#include "data/records.h"
#include "isam/data_file_layout.h"

namespace {

// The data file's layout: a 34-byte header (magic, record length, key count,
// each key's offset and length as int16 little-endian, then zero bytes), the
// slots, and the end slot.
// The constants are the library's own; the reading here is not.
constexpr std::size_t kHeaderSize = isam::kHeaderSize;
constexpr std::size_t kHeaderSpareStart = 20;
constexpr std::size_t kMarkSize = isam::kMarkSize;
using isam::kDeletedMark;
using isam::kEndMark;
using isam::kMagic;

constexpr int kNonCheckNumbers = kMaxItemNumber - kNonCheckBase;  // 6001 to 9999: 3999 numbers

int16_t HeaderInt16(const unsigned char* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

bool BeginsWith(const unsigned char* bytes, std::size_t size, const char (&mark)[kMarkSize]) {
    return size >= kMarkSize && std::memcmp(bytes, mark, kMarkSize) == 0;
}

// TEXT as a message shows it: printable ASCII as it is, other bytes as \xNN.
std::string Shown(std::string_view text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            shown += escape;
        }
    }
    return shown;
}

std::string Quoted(std::string_view text) { return "\"" + Shown(text) + "\""; }

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What a check data set's records tell about its numbers, gathered while the
// slots are checked.
struct CheckNumbers {
    std::map<int, int64_t> itemSlots;  // number of every live item -> its slot
    bool hasControl = false;
    int64_t controlSlot = 0;
    std::string controlKey;
    int counter = 0;  // minus the control record's itemNumber
};

// The rules of one live record, each broken one reported as "slot N (key K): ...".
class RecordRules {
public:
    RecordRules(std::vector<std::string>& problems, CheckNumbers& numbers) : problems_(problems), numbers_(numbers) {}

    void Check(RecordKind kind, const unsigned char* image, int64_t slot, std::string_view key) {
        prefix_ = "slot " + std::to_string(slot) + " (key " + (key.empty() ? std::string("\"\"") : Shown(key)) + "): ";
        slot_ = slot;
        key_ = std::string(key);
        switch (kind) {
            case RecordKind::kAccount: CheckAccount(Load<AccountRecord>(image)); break;
            case RecordKind::kCheck: CheckItem(Load<CheckRecord>(image)); break;
            case RecordKind::kPayee: CheckPayee(Load<PayeeRecord>(image)); break;
            case RecordKind::kCategory: CheckCategory(Load<CategoryRecord>(image)); break;
            case RecordKind::kHelp: CheckHelp(Load<HelpRecord>(image)); break;
        }
    }

private:
    template <typename Record>
    static Record Load(const unsigned char* image) {
        Record record;
        std::memcpy(&record, image, sizeof record);
        return record;
    }

    void Report(const std::string& what) { problems_.push_back(prefix_ + what); }

    // False (and reported) when the field holds no NUL.
    template <std::size_t N>
    bool Text(const char (&field)[N], const char* name) {
        if (std::memchr(field, '\0', N) != nullptr) return true;
        Report(std::string(name) + " has no NUL within its " + std::to_string(N) + " bytes");
        return false;
    }

    void Flag(int16_t value, const char* name) {
        if (value != 0 && value != 1) Report(std::string(name) + " is " + std::to_string(value) + ", not 0 or 1");
    }

    bool Finite(double value, const char* name) {
        if (std::isfinite(value)) return true;
        Report(std::string(name) + " is " + Number(value) + ", not a finite number");
        return false;
    }

    // An item's category: a letter, or empty (0) as the records' text form allows.
    void ItemLetter(char letter) {
        if (letter != '\0' && (letter < 'A' || letter > 'Z'))
            Report("category " + Quoted(std::string_view(&letter, 1)) + " is not a letter A to Z");
    }

    void CheckAccount(const AccountRecord& r) {
        if (Text(r.accountId, "accountId") && r.accountId[0] == '\0') Report("accountId is empty");
        Text(r.accountName, "accountName");
        Text(r.accountNumber, "accountNumber");
        Text(r.bankName, "bankName");
        if (Text(r.dataSetPath, "dataSetPath")) {
            const std::string_view path = FieldText(r.dataSetPath);
            if (!path.empty() && path.back() != '\\')
                Report("dataSetPath " + Quoted(path) + " does not end in \"\\\", so the data set names run into it");
        }
        Text(r.checkFile, "checkFile");
        Text(r.categoryFile, "categoryFile");
        Text(r.payeeFile, "payeeFile");
    }

    void CheckItem(const CheckRecord& r) {
        const bool payeeOk = Text(r.payee, "payee");
        Text(r.date, "date");
        Text(r.memo, "memo");
        Flag(r.taxItem, "taxItem");
        Flag(r.cleared, "cleared");
        Flag(r.voided, "voided");
        ItemLetter(r.category);
        if (r.spare != '\0')
            Report("the spare byte (offset 35) is " + std::to_string(static_cast<unsigned char>(r.spare)) + ", not 0");

        const bool fourDigits =
            r.number[4] == '\0' && std::all_of(r.number, r.number + 4, [](char c) { return c >= '0' && c <= '9'; });
        if (!fourDigits) {
            Report("number " + Quoted(std::string_view(r.number, sizeof r.number)) + " is not four digits");
            return;
        }
        int number = 0;
        std::from_chars(r.number, r.number + 4, number);  // four digits, checked above
        if (number == 0) {
            CheckControl(r, payeeOk);
            return;
        }
        if (r.itemNumber != number)
            Report("itemNumber " + std::to_string(r.itemNumber) + " does not match number " + r.number);
        Flag(r.isCredit, "isCredit");
        if (Finite(r.amount, "amount") && !(r.amount > 0)) Report("amount is " + Number(r.amount) + ", not above 0");
        if (payeeOk) PairKey(r, number);
        numbers_.itemSlots.emplace(number, slot_);
    }

    void PairKey(const CheckRecord& r, int number) {
        char expected[30];
        if (!FormatPairKey(FieldText(r.payee), number, expected)) return;
        const std::string_view stored = FieldText(r.payeeKey);
        if (stored != std::string_view(expected))
            Report("payeeKey " + Quoted(stored) + " is not payee and number (\"%-25s%04d\"): " + Quoted(expected));
    }

    // The control record keeps the account's running values: the balance in
    // amount, minus the non-check counter in itemNumber, the next suggested
    // check in isCredit.
    void CheckControl(const CheckRecord& r, bool payeeOk) {
        numbers_.hasControl = true;
        numbers_.controlSlot = slot_;
        numbers_.controlKey = key_;
        numbers_.counter = -r.itemNumber;
        if (payeeOk && FieldText(r.payee) != kControlPayee)
            Report("the control record's payee is " + Quoted(FieldText(r.payee)) + ", not \"" + kControlPayee + "\"");
        else if (payeeOk)
            PairKey(r, 0);
        if (r.cleared == 0) Report("the control record is not cleared, so it would show among the open items");
        Finite(r.amount, "the balance (amount)");
        if (r.isCredit < 0)
            Report("the next suggested check (isCredit) is " + std::to_string(r.isCredit) + ", below 0");
    }

    void CheckPayee(const PayeeRecord& r) {
        if (Text(r.payeeName, "payeeName") && IsPseudoPayee(r.payeeName))
            Report("payeeName " + Quoted(FieldText(r.payeeName)) +
                   " begins with \".\": such names stand for kinds of items and never belong in the payee data set");
        Text(r.description, "description");
        Text(r.address, "address");
        Text(r.city, "city");
        Text(r.state, "state");
        Text(r.zipCode, "zipCode");
        Text(r.phone, "phone");
        Finite(r.paidToDate, "paidToDate");
        Flag(r.printFlag, "printFlag");
    }

    void CheckCategory(const CategoryRecord& r) {
        if (r.categoryLetter < 'A' || r.categoryLetter > 'Z')
            Report("categoryLetter " + Quoted(std::string_view(&r.categoryLetter, 1)) + " is not a letter A to Z");
        if (r.letterEnd != '\0')
            Report("the byte after the letter is " + std::to_string(static_cast<unsigned char>(r.letterEnd)) +
                   ", not 0");
        Text(r.categoryName, "categoryName");
    }

    void CheckHelp(const HelpRecord& r) {
        const std::string_view key(r.key, sizeof r.key);
        auto digit = [&](std::size_t i) { return key[i] >= '0' && key[i] <= '9'; };
        const bool keyOk = key[8] == '\0' && digit(0) && digit(1) && key[2] == ' ' && digit(3) && digit(4) &&
                           key[5] == ' ' && digit(6) && digit(7);
        if (!keyOk) Report("key " + Quoted(FieldText(r.key)) + " is not \"TT PP NN\" (topic, page, part)");
        Text(r.text, "text");
    }

    std::vector<std::string>& problems_;
    CheckNumbers& numbers_;
    std::string prefix_;
    std::string key_;
    int64_t slot_ = 0;
};

// The control record's counter against the numbers in use (the rule is
// explained in the header).
void CheckCounter(const CheckNumbers& numbers, std::vector<std::string>& problems) {
    if (!numbers.hasControl) {
        problems.emplace_back(
            "no control record (number 0000), which keeps the balance, the non-check counter and the "
            "next suggested check");
        return;
    }
    const int used = static_cast<int>(std::count_if(numbers.itemSlots.begin(), numbers.itemSlots.end(),
                                                    [](const auto& item) { return item.first > kNonCheckBase; }));
    const bool allUsed = used == kNonCheckNumbers;
    const int counter = numbers.counter;
    const std::string prefix =
        "slot " + std::to_string(numbers.controlSlot) + " (key " + Shown(numbers.controlKey) + "): ";
    if (allUsed && counter >= 1 && counter <= kNonCheckNumbers + 1) return;
    if (counter < 1 || counter > kNonCheckNumbers) {
        problems.push_back(prefix + "the non-check counter is " + std::to_string(counter) + " (itemNumber " +
                           std::to_string(-counter) + "), not 1 to 3999");
        return;
    }
    const auto taken = numbers.itemSlots.find(kNonCheckBase + counter);
    if (taken != numbers.itemSlots.end())
        problems.push_back(prefix + "the non-check counter " + std::to_string(counter) +
                           " gives the next item number " + std::to_string(kNonCheckBase + counter) +
                           ", which the item in slot " + std::to_string(taken->second) +
                           " already carries (the control record missed an update)");
}

// The end slot at OFFSET (slot SLOT) and what lies behind it: only spare end
// slots, whole slots like it that the library keeps ready for later stores.
void CheckEnd(const unsigned char* bytes, std::size_t size, std::size_t offset, std::size_t length, int64_t slot,
              std::vector<std::string>& problems) {
    for (; size - offset >= length && BeginsWith(bytes + offset, length, kEndMark); offset += length, ++slot)
        if (std::any_of(bytes + offset + kMarkSize, bytes + offset + length, [](unsigned char b) { return b != 0; }))
            problems.push_back("the end slot (slot " + std::to_string(slot) +
                               ") holds bytes other than 0 after \"/*EOF\"");
    if (offset < size)
        problems.push_back(Plural(size - offset, "byte lies", "bytes lie") + " behind the end slot, from slot " +
                           std::to_string(slot) + " on; the library leaves them out");
}

}  // namespace

DataFileCheck CheckDataFile(std::span<const unsigned char> file, std::optional<RecordKind> expected) {
    DataFileCheck result;
    std::vector<std::string>& problems = result.problems;
    std::size_t size = file.size();
    const unsigned char* bytes = file.data();

    if (size < kHeaderSize) {
        problems.push_back("the file holds " + Plural(size, "byte", "bytes") +
                           ", less than a data file's 34-byte header: it is no data set");
        result.refused = true;
        return result;
    }
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        problems.emplace_back("the file does not begin with a data file's header (\"PNNTIDT1\"): it is no data set");
        result.refused = true;
        return result;
    }
    IsamDescriptor descriptor{};
    descriptor.recordLength = HeaderInt16(bytes + 8);
    descriptor.keyCount = HeaderInt16(bytes + 10);
    descriptor.keys[0].offset = HeaderInt16(bytes + 12);
    descriptor.keys[0].length = HeaderInt16(bytes + 14);
    descriptor.keys[1].offset = HeaderInt16(bytes + 16);
    descriptor.keys[1].length = HeaderInt16(bytes + 18);
    const std::optional<RecordKind> kind = RecordKindForDescriptor(descriptor);
    if (!kind) {
        problems.push_back(
            "the header gives records of length " + std::to_string(descriptor.recordLength) + " with " +
            std::to_string(descriptor.keyCount) + " key(s) at (" + std::to_string(descriptor.keys[0].offset) + ", " +
            std::to_string(descriptor.keys[0].length) + ") and (" + std::to_string(descriptor.keys[1].offset) + ", " +
            std::to_string(descriptor.keys[1].length) + "): no kind of record Pennant keeps");
        return result;
    }
    result.kind = kind;
    if (expected && *expected != *kind)
        problems.push_back(std::string("the header says it holds ") + RecordKindName(*kind) + " records, where a " +
                           RecordKindName(*expected) + " data set belongs");
    if (descriptor.keyCount == 1 && (descriptor.keys[1].offset != 0 || descriptor.keys[1].length != 0)) {
        problems.emplace_back(
            "the header gives a second key to a data set with one key: the library refuses to open it");
        result.refused = true;
    }
    if (std::any_of(bytes + kHeaderSpareStart, bytes + kHeaderSize, [](unsigned char b) { return b != 0; })) {
        problems.emplace_back("header bytes 20 to 33 are not all zero: the library refuses to open the file");
        result.refused = true;
    }

    const std::size_t length = RecordSize(*kind);
    const IsamDescriptor& keys = RecordDescriptor(*kind);
    CheckNumbers numbers;
    RecordRules rules(problems, numbers);
    std::map<std::string, int64_t, std::less<>> keySlots;  // key-1 value -> first live slot with it
    std::set<char> letters;

    // Zero bytes up to the end of the file are never records (a file whose
    // new size reached the disk before its slots did): the slots end at the
    // first slot that lies in them, as the library reads the file.
    std::size_t zeros = size;
    while (zeros > kHeaderSize && bytes[zeros - 1] == 0) --zeros;
    const std::size_t zeroSlot = (zeros - kHeaderSize + length - 1) / length;
    const std::size_t slotsEnd = kHeaderSize + zeroSlot * length;
    if (slotsEnd < size) {
        problems.push_back("from slot " + std::to_string(zeroSlot) +
                           " on the file holds only zero bytes: no records; the library cuts them off when it opens "
                           "the file");
        size = slotsEnd;
    }
    if (size > kHeaderSize + static_cast<std::size_t>(isam::kMaxSlots + 8192 / length + 2) * length) {
        problems.emplace_back(
            "the file is longer than any data set of its kind can be: the library refuses to open it");
        result.refused = true;
        return result;
    }

    std::size_t offset = kHeaderSize;
    int64_t slot = 0;
    for (;; ++slot, offset += length) {
        const std::size_t left = size - offset;
        if (left < length) {
            if (left == 0)
                problems.emplace_back(
                    "no end slot (\"/*EOF\") after the last slot; the library writes one when it opens "
                    "the file");
            else if (BeginsWith(bytes + offset, left, kEndMark))
                problems.push_back("the end slot is cut short: " + Plural(left, "byte", "bytes") + " of its " +
                                   std::to_string(length));
            else
                problems.push_back(
                    "slot " + std::to_string(slot) + " is torn: only " + Plural(left, "byte", "bytes") + " of its " +
                    std::to_string(length) +
                    " are in the file, and no end slot follows; the library drops it when it opens the file");
            break;
        }
        const unsigned char* image = bytes + offset;
        if (BeginsWith(image, length, kEndMark)) {
            CheckEnd(bytes, size, offset, length, slot, problems);
            break;
        }
        if (BeginsWith(image, length, kDeletedMark)) continue;

        const std::string_view key = FieldText(reinterpret_cast<const char*>(image) + keys.keys[0].offset,
                                               static_cast<std::size_t>(keys.keys[0].length));
        rules.Check(*kind, image, slot, key);
        const auto [first, added] = keySlots.emplace(std::string(key), slot);
        if (!added) {
            problems.push_back("slot " + std::to_string(slot) + " (key " + Shown(key) + "): key 1 repeats slot " +
                               std::to_string(first->second) + ": the library refuses to open the data set");
            result.refused = true;
        }
        if (*kind == RecordKind::kCategory) letters.insert(static_cast<char>(image[0]));
        result.liveRecords.emplace_back(image, image + length);
    }

    if (*kind == RecordKind::kCheck) CheckCounter(numbers, problems);
    if (*kind == RecordKind::kCategory)
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (!letters.contains(letter))
                problems.push_back(std::string("no record for category letter ") + letter +
                                   " (a category data set holds all 26)");
    return result;
}

DataSetCheck CheckDataSet(std::string_view name, std::optional<RecordKind> expected) {
    DataSetCheck result;
    const std::string path = HostPath(name) + ".IDT";
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) {
        result.problems.push_back("cannot be read (" + path + ": " + std::strerror(errno) + ")");
        return result;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(stream) != 0;
    const int readError = errno;
    std::fclose(stream);
    if (failed) {
        result.problems.push_back("cannot be read (" + path + ": " + std::strerror(readError) + ")");
        return result;
    }
    result.found = true;
    static_cast<DataFileCheck&>(result) = CheckDataFile(bytes, expected);
    return result;
}

namespace {

bool FileExists(const std::string& name) {
    std::FILE* stream = std::fopen((HostPath(name) + ".IDT").c_str(), "rb");
    if (stream == nullptr) return false;
    std::fclose(stream);
    return true;
}

}  // namespace

bool CheckAccountDataSets(std::vector<CheckedDataSet>* results, std::string* error) {
    results->clear();
    DataSetCheck master = CheckDataSet(kAccountMasterName, RecordKind::kAccount);
    if (!master.found) {
        if (error)
            *error = std::string(kAccountMasterName) + ": the account master " + master.problems.front() +
                     "; run the check in the folder that holds it, or name the data sets to check";
        return false;
    }
    results->push_back({kAccountMasterName, master.problems, ""});
    if (master.kind != RecordKind::kAccount) return true;

    std::vector<AccountRecord> accounts;
    for (const std::vector<char>& image : master.liveRecords) {
        AccountRecord account;
        std::memcpy(&account, image.data(), sizeof account);
        accounts.push_back(account);
    }
    std::stable_sort(accounts.begin(), accounts.end(), [](const AccountRecord& a, const AccountRecord& b) {
        return FieldText(a.accountId) < FieldText(b.accountId);
    });

    std::set<std::string> checked{kAccountMasterName};
    auto check = [&](const std::string& name, RecordKind kind, const std::string& remark) {
        if (!checked.insert(name).second) return;
        if (!remark.empty()) {
            results->push_back({name, {}, remark});
            return;
        }
        DataSetCheck one = CheckDataSet(name, kind);
        results->push_back({name, std::move(one.problems), ""});
    };
    for (const AccountRecord& account : accounts) {
        const std::string id = Shown(FieldText(account.accountId));
        const std::string path(FieldText(account.dataSetPath));
        const std::pair<const char*, RecordKind> files[] = {
            {account.checkFile, RecordKind::kCheck},
            {account.categoryFile, RecordKind::kCategory},
            {account.payeeFile, RecordKind::kPayee},
        };
        // The program makes the check data set first, and with it whichever
        // of the other two is missing: without its check data set the account
        // was never opened. Its payee or category data set may be there all
        // the same, when another account names the same one.
        const std::string checkFileName(FieldText(account.checkFile));
        const bool opened = !checkFileName.empty() && FileExists(path + checkFileName);
        for (const auto& [file, kind] : files) {
            const std::string fileName(FieldText(file, sizeof account.checkFile));
            if (fileName.empty()) {
                results->push_back(
                    {"account " + id, {std::string("names no ") + RecordKindName(kind) + " data set"}, ""});
                continue;
            }
            check(path + fileName, kind,
                  opened || FileExists(path + fileName)
                      ? ""
                      : "not created yet (account " + id + " was never opened; opening it creates its data sets)");
        }
        if (FileExists(path + kHelpFileName)) check(path + kHelpFileName, RecordKind::kHelp, "");
    }
    return true;
}
