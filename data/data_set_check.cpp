#include "data/data_set_check.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The problems found, the first kMostListedProblems of them as texts and the
// rest only counted, so that a file full of faults (a hostile one of 2 GiB)
// is checked in bounded memory.
constexpr std::size_t kMostListed = kMostListedProblems;

class ProblemList {
public:
    explicit ProblemList(DataFileCheck& result) : result_(result) {}
    void Add(std::string text) {
        if (result_.problems.size() < kMostListed)
            result_.problems.push_back(std::move(text));
        else
            ++result_.unlisted;
    }

private:
    DataFileCheck& result_;
};

// The bytes of a data file as the checker reads them: a few at a time, in
// file order, so that memory does not grow with the file.
class FileBytes {
public:
    virtual ~FileBytes() = default;
    virtual uint64_t Size() const = 0;
    // Copies COUNT bytes at OFFSET (within Size()) into OUT; false when the
    // system refused the read (Error() says why).
    virtual bool Read(uint64_t offset, std::size_t count, unsigned char* out) = 0;
    // Where the file's last byte other than zero ends (FROM at most, 0 when
    // there is none before FROM); false when a read was refused.
    virtual bool EndOfData(uint64_t* end) = 0;
    virtual std::string Error() const { return ""; }
};

// A file image held in memory by the caller.
class SpanBytes : public FileBytes {
public:
    explicit SpanBytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool Read(uint64_t offset, std::size_t count, unsigned char* out) override {
        std::memcpy(out, bytes_.data() + offset, count);
        return true;
    }
    bool EndOfData(uint64_t* end) override {
        std::size_t at = bytes_.size();
        while (at > 0 && bytes_[at - 1] == 0) --at;
        *end = at;
        return true;
    }

private:
    std::span<const unsigned char> bytes_;
};

// An open file, read through one buffer of kChunk bytes.
class DescriptorBytes : public FileBytes {
public:
    static constexpr std::size_t kChunk = 1 << 16;
    DescriptorBytes(int fd, uint64_t size, std::string path) : fd_(fd), size_(size), path_(std::move(path)) {}
    uint64_t Size() const override { return size_; }
    std::string Error() const override { return error_; }

    bool Read(uint64_t offset, std::size_t count, unsigned char* out) override {
        if (offset < chunkStart_ || offset + count > chunkStart_ + chunkSize_) {
            // Every slot is shorter than a chunk (record lengths are int16).
            if (!Fill(offset, std::min<uint64_t>(kChunk, size_ - offset))) return false;
        }
        std::memcpy(out, chunk_.data() + (offset - chunkStart_), count);
        return true;
    }

    bool EndOfData(uint64_t* end) override {
        // A sparse file's holes read as zeros: only its data is looked at,
        // from the end of the last data region backwards.
        uint64_t at = LastDataEnd();
        while (at > 0) {
            const uint64_t start = at > kChunk ? at - kChunk : 0;
            if (!Fill(start, at - start)) return false;
            std::size_t i = chunkSize_;
            while (i > 0 && chunk_[i - 1] == 0) --i;
            if (i > 0) {
                *end = start + i;
                return true;
            }
            at = start;
        }
        *end = 0;
        return true;
    }

private:
    uint64_t LastDataEnd() const {
        uint64_t last = 0;
        off_t from = 0;
        for (;;) {
            const off_t data = lseek(fd_, from, SEEK_DATA);
            if (data < 0) return errno == ENXIO ? last : size_;  // no more data, or holes not told
            const off_t hole = lseek(fd_, data, SEEK_HOLE);
            if (hole < 0) return size_;
            last = static_cast<uint64_t>(hole);
            if (last >= size_) return size_;
            from = hole;
        }
    }

    bool Fill(uint64_t offset, uint64_t count) {
        if (chunk_.empty()) chunk_.resize(kChunk);
        std::size_t got = 0;
        while (got < count) {
            const long n = ::pread(fd_, chunk_.data() + got, count - got, static_cast<int64_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = path_ + ": " + (n < 0 ? std::strerror(errno) : "the file ended early");
                chunkSize_ = 0;
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
        chunkStart_ = offset;
        chunkSize_ = count;
        return true;
    }

    int fd_;
    uint64_t size_;
    std::string path_, error_;
    std::vector<unsigned char> chunk_;
    uint64_t chunkStart_ = 0;
    std::size_t chunkSize_ = 0;
};

// A date as the windows store it: "mm/dd/yy", two digits each, a month 01
// to 12 and a day of that month. Two-digit years are 1970 to 2069, so a
// year is a leap year when its two digits are a multiple of 4 (2000 was).
bool IsStoredDate(std::string_view date) {
    auto digits = [&](std::size_t at) {
        return date[at] >= '0' && date[at] <= '9' && date[at + 1] >= '0' && date[at + 1] <= '9';
    };
    if (date.size() != 8 || date[2] != '/' || date[5] != '/' || !digits(0) || !digits(3) || !digits(6)) return false;
    auto number = [&](std::size_t at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); };
    const int month = number(0), day = number(3), year = number(6);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return false;
    const int last = month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
    return day >= 1 && day <= last;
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
    RecordRules(ProblemList& problems, CheckNumbers& numbers) : problems_(problems), numbers_(numbers) {}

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

    void Report(const std::string& what) { problems_.Add(prefix_ + what); }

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
        if (Text(r.date, "date") && !IsStoredDate(FieldText(r.date)))
            Report("date " + Quoted(FieldText(r.date)) + " is no date mm/dd/yy (month 01 to 12, a day of that month)");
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

    ProblemList& problems_;
    CheckNumbers& numbers_;
    std::string prefix_;
    std::string key_;
    int64_t slot_ = 0;
};

// The control record's counter against the numbers in use (the rule is
// explained in the header).
void CheckCounter(const CheckNumbers& numbers, ProblemList& problems) {
    if (!numbers.hasControl) {
        problems.Add(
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
        problems.Add(prefix + "the non-check counter is " + std::to_string(counter) + " (itemNumber " +
                           std::to_string(-counter) + "), not 1 to 3999");
        return;
    }
    const auto taken = numbers.itemSlots.find(kNonCheckBase + counter);
    if (taken != numbers.itemSlots.end())
        problems.Add(prefix + "the non-check counter " + std::to_string(counter) +
                           " gives the next item number " + std::to_string(kNonCheckBase + counter) +
                           ", which the item in slot " + std::to_string(taken->second) +
                           " already carries (the control record missed an update)");
}

// The end slot at OFFSET (slot SLOT) and what lies behind it: only spare end
// slots, whole slots like it that the library keeps ready for later stores.
// False when a read was refused.
bool CheckEnd(FileBytes& file, uint64_t size, uint64_t offset, std::size_t length, int64_t slot,
              std::vector<unsigned char>& image, ProblemList& problems) {
    for (; size - offset >= length; offset += length, ++slot) {
        if (!file.Read(offset, length, image.data())) return false;
        if (!BeginsWith(image.data(), length, kEndMark)) break;
        if (std::any_of(image.begin() + kMarkSize, image.begin() + static_cast<std::ptrdiff_t>(length),
                        [](unsigned char b) { return b != 0; }))
            problems.Add("the end slot (slot " + std::to_string(slot) + ") holds bytes other than 0 after \"/*EOF\"");
    }
    if (offset < size)
        problems.Add(Plural(size - offset, "byte lies", "bytes lie") + " behind the end slot, from slot " +
                     std::to_string(slot) + " on; the library leaves them out");
    return true;
}

// Checks the data file FILE into RESULT, reading it a slot at a time: what
// stays in memory is the key-1 values of the live slots (to find one that
// repeats) and the live records KEPT asks for.
void CheckFileBytes(FileBytes& file, std::optional<RecordKind> expected, RecordsKept kept, DataFileCheck& result) {
    ProblemList problems(result);
    uint64_t size = file.Size();
    // Listed whatever the count, and last: the check ends here.
    auto unreadable = [&] {
        result.problems.push_back("cannot be read (" + file.Error() + ")");
        result.readFailed = true;
    };

    if (size < kHeaderSize) {
        problems.Add("the file holds " + Plural(size, "byte", "bytes") +
                     ", less than a data file's 34-byte header: it is no data set");
        result.refused = true;
        return;
    }
    unsigned char header[kHeaderSize];
    if (!file.Read(0, kHeaderSize, header)) return unreadable();
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        problems.Add("the file does not begin with a data file's header (\"PNNTIDT1\"): it is no data set");
        result.refused = true;
        return;
    }
    IsamDescriptor descriptor{};
    descriptor.recordLength = HeaderInt16(header + 8);
    descriptor.keyCount = HeaderInt16(header + 10);
    descriptor.keys[0].offset = HeaderInt16(header + 12);
    descriptor.keys[0].length = HeaderInt16(header + 14);
    descriptor.keys[1].offset = HeaderInt16(header + 16);
    descriptor.keys[1].length = HeaderInt16(header + 18);
    const std::optional<RecordKind> kind = RecordKindForDescriptor(descriptor);
    if (!kind) {
        problems.Add("the header gives records of length " + std::to_string(descriptor.recordLength) + " with " +
                     std::to_string(descriptor.keyCount) + " key(s) at (" + std::to_string(descriptor.keys[0].offset) +
                     ", " + std::to_string(descriptor.keys[0].length) + ") and (" +
                     std::to_string(descriptor.keys[1].offset) + ", " + std::to_string(descriptor.keys[1].length) +
                     "): no kind of record Pennant keeps");
        return;
    }
    result.kind = kind;
    if (expected && *expected != *kind)
        problems.Add(std::string("the header says it holds ") + RecordKindName(*kind) + " records, where a " +
                     RecordKindName(*expected) + " data set belongs");
    if (descriptor.keyCount == 1 && (descriptor.keys[1].offset != 0 || descriptor.keys[1].length != 0)) {
        problems.Add("the header gives a second key to a data set with one key: the library refuses to open it");
        result.refused = true;
    }
    if (std::any_of(header + kHeaderSpareStart, header + kHeaderSize, [](unsigned char b) { return b != 0; })) {
        problems.Add("header bytes 20 to 33 are not all zero: the library refuses to open the file");
        result.refused = true;
    }

    const std::size_t length = RecordSize(*kind);
    const IsamDescriptor& keys = RecordDescriptor(*kind);
    CheckNumbers numbers;
    RecordRules rules(problems, numbers);
    std::map<std::string, int64_t, std::less<>> keySlots;  // key-1 value -> first live slot with it
    std::set<char> letters;

    // A file longer than its layout can hold is refused before its slots
    // are read, as the library refuses it.
    if (size > kHeaderSize + static_cast<uint64_t>(isam::kMaxSlots + 8192 / length + 2) * length) {
        problems.Add("the file is longer than any data set of its kind can be: the library refuses to open it");
        result.refused = true;
        return;
    }
    // Zero bytes up to the end of the file are never records (a file whose
    // new size reached the disk before its slots did): the slots end at the
    // first slot that lies in them, as the library reads the file.
    uint64_t zeros = 0;
    if (!file.EndOfData(&zeros)) return unreadable();
    zeros = std::max<uint64_t>(zeros, kHeaderSize);
    const uint64_t zeroSlot = (zeros - kHeaderSize + length - 1) / length;
    const uint64_t slotsEnd = kHeaderSize + zeroSlot * length;
    if (slotsEnd < size) {
        problems.Add("from slot " + std::to_string(zeroSlot) +
                     " on the file holds only zero bytes: no records; the library cuts them off when it opens "
                     "the file");
        size = slotsEnd;
    }

    std::vector<unsigned char> image(length);
    uint64_t offset = kHeaderSize;
    int64_t slot = 0;
    for (;; ++slot, offset += length) {
        const uint64_t left = size - offset;
        if (left < length) {
            if (left != 0 && !file.Read(offset, left, image.data())) return unreadable();
            if (left == 0)
                problems.Add(
                    "no end slot (\"/*EOF\") after the last slot; the library writes one when it opens "
                    "the file");
            else if (BeginsWith(image.data(), left, kEndMark))
                problems.Add("the end slot is cut short: " + Plural(left, "byte", "bytes") + " of its " +
                             std::to_string(length));
            else
                problems.Add("slot " + std::to_string(slot) + " is torn: only " + Plural(left, "byte", "bytes") +
                             " of its " + std::to_string(length) +
                             " are in the file, and no end slot follows; the library drops it when it opens the file");
            break;
        }
        if (!file.Read(offset, length, image.data())) return unreadable();
        if (BeginsWith(image.data(), length, kEndMark)) {
            if (!CheckEnd(file, size, offset, length, slot, image, problems)) return unreadable();
            break;
        }
        if (BeginsWith(image.data(), length, kDeletedMark)) continue;

        const std::string_view key = FieldText(reinterpret_cast<const char*>(image.data()) + keys.keys[0].offset,
                                               static_cast<std::size_t>(keys.keys[0].length));
        rules.Check(*kind, image.data(), slot, key);
        const auto [first, added] = keySlots.emplace(std::string(key), slot);
        if (!added) {
            problems.Add("slot " + std::to_string(slot) + " (key " + Shown(key) + "): key 1 repeats slot " +
                         std::to_string(first->second) + ": the library refuses to open the data set");
            result.refused = true;
        }
        if (*kind == RecordKind::kCategory) letters.insert(static_cast<char>(image[0]));
        if (kept == RecordsKept::kAll || (kept == RecordsKept::kFirstOfEachKey && added))
            result.liveRecords.emplace_back(image.begin(), image.end());
    }

    if (*kind == RecordKind::kCheck) CheckCounter(numbers, problems);
    if (*kind == RecordKind::kCategory)
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (!letters.contains(letter))
                problems.Add(std::string("no record for category letter ") + letter +
                             " (a category data set holds all 26)");
}

}  // namespace

DataFileCheck CheckDataFile(std::span<const unsigned char> file, std::optional<RecordKind> expected) {
    DataFileCheck result;
    SpanBytes bytes(file);
    CheckFileBytes(bytes, expected, RecordsKept::kAll, result);
    return result;
}

DataSetCheck CheckDataSet(std::string_view name, std::optional<RecordKind> expected, RecordsKept kept) {
    DataSetCheck result;
    const std::string path = HostPath(name) + ".IDT";
    // Not blocking: a pipe planted at the name must not hang the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.problems.push_back("cannot be read (" + path + ": " + std::strerror(errno) + ")");
        return result;
    }
    struct stat info {};
    std::string why;
    if (::fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        why = std::strerror(EISDIR);
    else if (!S_ISREG(info.st_mode))
        why = "not a file";
    if (!why.empty()) {
        ::close(fd);
        result.problems.push_back("cannot be read (" + path + ": " + why + ")");
        return result;
    }
    DescriptorBytes bytes(fd, static_cast<uint64_t>(info.st_size), path);
    CheckFileBytes(bytes, expected, kept, result);
    ::close(fd);
    result.found = !result.readFailed;
    return result;
}

std::vector<RecordProblem> CheckRecordImages(RecordKind kind, const std::vector<std::vector<char>>& records) {
    isam::Layout layout;
    std::vector<unsigned char> file(kHeaderSize);
    if (!isam::LayoutFromDescriptor(RecordDescriptor(kind), &layout)) return {};
    isam::EncodeHeader(layout, file.data());
    for (const std::vector<char>& record : records) file.insert(file.end(), record.begin(), record.end());
    std::vector<unsigned char> end(RecordSize(kind));
    isam::FillEndSlot(end.data(), static_cast<int>(end.size()));
    file.insert(file.end(), end.begin(), end.end());

    DataFileCheck check;
    SpanBytes bytes(file);
    CheckFileBytes(bytes, kind, RecordsKept::kNone, check);
    // Only what concerns one record ("slot N (key K): ..."): the data set's
    // own problems (no control record, a letter missing) are not a record's.
    std::vector<RecordProblem> found;
    for (const std::string& problem : check.problems) {
        if (problem.rfind("slot ", 0) != 0) continue;
        std::size_t slot = 0;
        const auto [after, error] = std::from_chars(problem.data() + 5, problem.data() + problem.size(), slot);
        if (error != std::errc() || slot >= records.size()) continue;
        const std::string key = RecordKey(kind, records[slot].data());
        const std::string prefix =
            "slot " + std::to_string(slot) + " (key " + (key.empty() ? std::string("\"\"") : Shown(key)) + "): ";
        if (problem.rfind(prefix, 0) != 0) continue;
        found.push_back({slot, problem.substr(prefix.size())});
    }
    return found;
}

namespace {

// Asked without opening the file, which a pipe at its name would hang.
bool FileExists(const std::string& name) {
    struct stat info {};
    return ::stat((HostPath(name) + ".IDT").c_str(), &info) == 0;
}

}  // namespace

bool CheckAccountDataSets(std::vector<CheckedDataSet>* results, std::string* error) {
    results->clear();
    // The first record of each key is the one the accounts are read from; a
    // key holds one byte, so at most 256 records are kept.
    DataSetCheck master = CheckDataSet(kAccountMasterName, RecordKind::kAccount, RecordsKept::kFirstOfEachKey);
    if (!master.found) {
        if (error)
            *error = std::string(kAccountMasterName) + ": the account master " + master.problems.back() +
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
