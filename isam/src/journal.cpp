#include "isam/src/journal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <unistd.h>
#include <vector>

#include "isam/src/data_set.h"
#include "isam/src/registry.h"

namespace isam {

namespace {

// ---- the file, as isam.h lays it out ------------------------------------------

constexpr char kJournalMagic[8] = {'P', 'N', 'N', 'T', 'J', 'N', 'L', '1'};
constexpr char kEntryMagic[4] = {'J', 'E', 'N', 'T'};
constexpr int64_t kJournalHeader = 32;
constexpr std::size_t kEntryHeader = 56;
constexpr std::size_t kChecksumAt = 48;
constexpr std::size_t kBootIdSize = 16;

enum Kind : uint16_t { kFile = 1, kWrite = 2, kStores = 3, kSeal = 4 };

// The journal grows by runs of zeros, so that an entry overwrites bytes the
// file has already and a sync of the journal seldom brings a new size.
constexpr int64_t kChunk = 16 * 1024;
// No entry the library writes comes near this; a larger size is damage.
constexpr uint32_t kLargestEntry = kEntryHeader + 32768 + PATH_MAX + 64;

void Put16(unsigned char* at, uint16_t v) {
    for (int i = 0; i < 2; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put32(unsigned char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put64(unsigned char* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint16_t Get16(const unsigned char* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Get32(const unsigned char* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | at[i];
    return v;
}
uint64_t Get64(const unsigned char* at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | at[i];
    return v;
}

// 64-bit FNV-1a of BYTES, the eight checksum bytes of an entry taken as zero.
uint64_t EntryChecksum(const unsigned char* bytes, std::size_t size) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = i >= kChecksumAt && i < kChecksumAt + 8 ? 0 : bytes[i];
        h = (h ^ b) * 0x100000001b3ULL;
    }
    return h;
}

// The identity of the running system since it was started: a journal written
// under another one may have reached the disk only in part (a power failure
// came between). Zero when the system does not say.
struct BootId {
    unsigned char bytes[kBootIdSize] = {};
};

const BootId& ThisBoot() {
    static const BootId id = [] {
        BootId b;
        char text[64] = {};
        const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return b;
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        std::size_t at = 0;
        for (ssize_t i = 0; i < n && at < 2 * kBootIdSize; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) continue;
            b.bytes[at / 2] = static_cast<unsigned char>(b.bytes[at / 2] << 4 | digit);
            ++at;
        }
        return b;
    }();
    return id;
}

void EncodeHeader(uint64_t epoch, unsigned char header[kJournalHeader]) {
    std::memset(header, 0, kJournalHeader);
    std::memcpy(header, kJournalMagic, sizeof kJournalMagic);
    Put64(header + 8, epoch);
    std::memcpy(header + 16, ThisBoot().bytes, kBootIdSize);
}

// One entry as read back; BEFORE points into the journal's image.
struct Entry {
    uint16_t kind = 0;
    uint16_t file = 0;
    int64_t offset = 0;
    int64_t size = 0;
    const unsigned char* before = nullptr;
    uint32_t length = 0;
};

struct Parsed {
    uint64_t epoch = 0;
    BootId boot;
    std::vector<Entry> entries;   // up to the seal, without it
    bool sealed = false;
    int64_t end = kJournalHeader; // behind the last whole entry
    uint32_t next = 0;            // sequence number an entry appended there gets
};

// The entries of a journal image, in order, up to the first that is not a
// whole entry of its epoch with the next sequence number. False when the
// header is not a journal's (then there are none).
bool ParseJournal(const std::vector<unsigned char>& image, Parsed* p) {
    if (image.size() < static_cast<std::size_t>(kJournalHeader) ||
        std::memcmp(image.data(), kJournalMagic, sizeof kJournalMagic) != 0)
        return false;
    p->epoch = Get64(image.data() + 8);
    std::memcpy(p->boot.bytes, image.data() + 16, kBootIdSize);
    std::size_t at = kJournalHeader;
    for (uint32_t sequence = 0; !p->sealed; ++sequence) {
        if (image.size() - at < kEntryHeader) break;
        const unsigned char* e = image.data() + at;
        const uint32_t size = Get32(e + 4);
        if (std::memcmp(e, kEntryMagic, sizeof kEntryMagic) != 0 || size < kEntryHeader || size > kLargestEntry ||
            size > image.size() - at || Get64(e + 8) != p->epoch || Get32(e + 16) != sequence ||
            Get32(e + 40) != size - kEntryHeader || EntryChecksum(e, size) != Get64(e + kChecksumAt))
            break;
        Entry entry;
        entry.kind = Get16(e + 20);
        entry.file = Get16(e + 22);
        entry.offset = static_cast<int64_t>(Get64(e + 24));
        entry.size = static_cast<int64_t>(Get64(e + 32));
        entry.before = e + kEntryHeader;
        entry.length = size - static_cast<uint32_t>(kEntryHeader);
        if (entry.kind == kSeal)
            p->sealed = true;
        else
            p->entries.push_back(entry);
        at += size;
        p->end = static_cast<int64_t>(at);
        p->next = sequence + 1;
    }
    return true;
}

// ---- the journal of this process ------------------------------------------------

struct Journal {
    int fd = -1;
    std::string path;
    std::string folder;            // absolute: file entries name data files relative to it
    uint64_t epoch = 0;            // of the message in progress
    uint32_t sequence = 0;         // of the next entry
    int64_t end = kJournalHeader;  // where the next entry goes
    int64_t allocated = 0;         // the file's size: zeros or old entries behind END
    bool folderSynced = false;     // its folder's entry has been brought to the disk
    bool resetUnsynced = false;    // emptied after a sealed message, not yet on the disk
    // The message in progress.
    bool open = false;             // it has changed a data set
    int changes = 0;
    uint16_t nextFile = 0;         // number of the next file entry
};

Journal journal;
// Each message gets a number: a data set or slot marked with an older one
// has nothing in the journal.
uint64_t currentMessage = 1;
std::string firstFolder;   // of the first data set opened

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// How a file entry names a data file: relative to the journal's folder when
// it lies inside it (so that the journal still finds it after the folder was
// moved), or else absolute.
std::string EntryName(const std::string& absolutePath) {
    const std::string& folder = journal.folder;
    if (folder == "/") return absolutePath.substr(1);
    if (absolutePath.size() > folder.size() + 1 && absolutePath.compare(0, folder.size(), folder) == 0 &&
        absolutePath[folder.size()] == '/')
        return absolutePath.substr(folder.size() + 1);
    return absolutePath;
}

// Entries to be appended in one write.
struct Batch {
    std::vector<unsigned char> bytes;
    uint32_t count = 0;
    void Add(uint64_t epoch, uint32_t firstSequence, Kind kind, uint16_t file, int64_t offset, int64_t size,
             const unsigned char* before, std::size_t length) {
        const std::size_t at = bytes.size();
        const std::size_t total = kEntryHeader + length;
        bytes.resize(at + total);
        unsigned char* e = bytes.data() + at;
        std::memcpy(e, kEntryMagic, sizeof kEntryMagic);
        Put32(e + 4, static_cast<uint32_t>(total));
        Put64(e + 8, epoch);
        Put32(e + 16, firstSequence + count);
        Put16(e + 20, kind);
        Put16(e + 22, file);
        Put64(e + 24, static_cast<uint64_t>(offset));
        Put64(e + 32, static_cast<uint64_t>(size));
        Put32(e + 40, static_cast<uint32_t>(length));
        Put32(e + 44, 0);
        if (length > 0) std::memcpy(e + kEntryHeader, before, length);
        Put64(e + kChecksumAt, EntryChecksum(e, total));
        ++count;
    }
    void Add(Kind kind, uint16_t file, int64_t offset, int64_t size, const unsigned char* before,
             std::size_t length) {
        Add(journal.epoch, journal.sequence, kind, file, offset, size, before, length);
    }
};

int16_t WriteJournalHeader(int fd, uint64_t epoch) {
    unsigned char header[kJournalHeader];
    EncodeHeader(epoch, header);
    const int rc = WriteAll(fd, header, sizeof header, 0);
    return rc == 0 ? int16_t{ISAM_OK} : StatusForWrite(rc);
}

// Zeros up to at least SIZE bytes.
int16_t Allocate(int64_t size) {
    if (size <= journal.allocated) return ISAM_OK;
    static const std::vector<unsigned char> zeros(static_cast<std::size_t>(kChunk), 0);
    const int64_t target = (size + kChunk - 1) / kChunk * kChunk;
    for (int64_t at = journal.allocated; at < target; at += kChunk) {
        const int rc = WriteAll(journal.fd, zeros.data(), static_cast<std::size_t>(std::min(kChunk, target - at)), at);
        if (rc != 0) {
            Seam().Ftruncate(journal.fd, journal.allocated);
            return StatusForWrite(rc);
        }
    }
    journal.allocated = target;
    return ISAM_OK;
}

int16_t Append(const Batch& batch) {
    const int64_t size = static_cast<int64_t>(batch.bytes.size());
    if (const int16_t s = Allocate(journal.end + size)) return s;
    const int rc = WriteAll(journal.fd, batch.bytes.data(), batch.bytes.size(), journal.end);
    // A failed write is not counted: the next entry goes over what it left.
    if (rc != 0) return StatusForWrite(rc);
    journal.end += size;
    journal.sequence += batch.count;
    return ISAM_OK;
}

int16_t SyncJournal() { return Seam().Fdatasync(journal.fd) == 0 ? int16_t{ISAM_OK} : int16_t{ISAM_IO_ERROR}; }

// Removes the file at PATH when it is still the one open as FD.
void UnlinkIfSame(int fd, const std::string& path) {
    FileInfo open, named;
    if (Seam().Fstat(fd, &open) == 0 && Seam().Stat(path.c_str(), &named) == 0 && open.id == named.id)
        Seam().Unlink(path.c_str());
}

void CloseJournal() {
    UnlinkIfSame(journal.fd, journal.path);
    Seam().Close(journal.fd);
    journal = Journal{};
}

// Empties the journal: a header of a new epoch, after which the old entries
// count no more. A journal whose header cannot be written is given up (cut
// to nothing and removed): without it no kill can take back what the data
// files hold, which is what the message that just ended wants.
int16_t Reset() {
    const int16_t status = WriteJournalHeader(journal.fd, journal.epoch + 1);
    if (status != ISAM_OK) {
        Seam().Ftruncate(journal.fd, 0);
        CloseJournal();
        return status;
    }
    ++journal.epoch;
    journal.sequence = 0;
    journal.end = kJournalHeader;
    journal.nextFile = 0;
    return ISAM_OK;
}

// ---- recovery -----------------------------------------------------------------

// A data file a left journal names, open and locked when it may be put back:
// the same file (inode and header) and in use by no process, this one
// included.
int OpenTarget(const Entry& entry, const std::string& folder, int* recordLength) {
    if (entry.length < static_cast<uint32_t>(kHeaderSize)) return -1;
    std::string name(reinterpret_cast<const char*>(entry.before) + kHeaderSize, entry.length - kHeaderSize);
    const std::string path = !name.empty() && name[0] == '/' ? name : folder + "/" + name;
    FileSeam& seam = Seam();
    const int fd = seam.Open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return -1;   // moved away or gone: nothing to put back
    FileInfo info;
    unsigned char header[kHeaderSize];
    Layout layout;
    const bool same = seam.Fstat(fd, &info) == 0 && info.regular &&
                      info.id.inode == static_cast<uint64_t>(entry.offset) && FindOpenDataSet(info.id) == nullptr &&
                      seam.Lock(fd) == 0 && ReadAll(fd, header, sizeof header, 0) == static_cast<long>(sizeof header) &&
                      std::memcmp(header, entry.before, kHeaderSize) == 0 && DecodeHeader(header, &layout);
    if (!same) {
        seam.Close(fd);
        return -1;
    }
    *recordLength = layout.recordLength;
    return fd;
}

// Writes end slots over [FROM, TO) of a file of RECORDLENGTH-byte slots.
int WriteEndSlots(int fd, int recordLength, int64_t from, int64_t to) {
    if (from < kHeaderSize || to < from || (to - from) % recordLength != 0 || (from - kHeaderSize) % recordLength != 0)
        return 0;
    std::vector<unsigned char> endSlots(static_cast<std::size_t>(std::min<int64_t>(to - from, 64 * recordLength)));
    for (std::size_t at = 0; at < endSlots.size(); at += static_cast<std::size_t>(recordLength))
        FillEndSlot(endSlots.data() + at, recordLength);
    for (int64_t at = from; at < to; at += static_cast<int64_t>(endSlots.size())) {
        const int rc = WriteAll(fd, endSlots.data(), static_cast<std::size_t>(std::min<int64_t>(to - at, endSlots.size())), at);
        if (rc != 0) return rc;
    }
    return 0;
}

// Puts the data files named by the journal open as FD (found in FOLDER) back
// as they were before its message, last change first, and syncs them. Run
// again after an interruption it gives the same files. A journal written in
// this run of the system is what its process wrote; one from an earlier run
// counts only when sealed (it reached the disk whole before any data file of
// its message was synced). On success *EPOCH is the journal's epoch, 0 when
// it holds no journal header.
int16_t RecoverJournal(int fd, const std::string& folder, uint64_t* epoch) {
    FileSeam& seam = Seam();
    FileInfo info;
    if (seam.Fstat(fd, &info) != 0) return ISAM_IO_ERROR;
    std::vector<unsigned char> image(static_cast<std::size_t>(info.size));
    if (ReadAll(fd, image.data(), image.size(), 0) != static_cast<long>(image.size())) return ISAM_IO_ERROR;
    Parsed p;
    *epoch = 0;
    if (!ParseJournal(image, &p)) return ISAM_OK;
    *epoch = p.epoch;
    if (p.entries.empty()) return ISAM_OK;
    const bool thisBoot = std::memcmp(p.boot.bytes, ThisBoot().bytes, kBootIdSize) == 0;
    if (!thisBoot && !p.sealed) return ISAM_OK;
    if (!p.sealed) {
        // Sealed now, so that a power failure while the files are put back
        // leaves a journal that puts them back again.
        Batch seal;
        seal.Add(p.epoch, p.next, kSeal, 0, 0, 0, nullptr, 0);
        if (WriteAll(fd, seal.bytes.data(), seal.bytes.size(), p.end) != 0 || seam.Fdatasync(fd) != 0)
            return ISAM_IO_ERROR;
    }

    struct Target {
        int fd = -1;
        int recordLength = 0;
    };
    std::vector<Target> targets;
    for (const Entry& e : p.entries) {
        if (e.kind != kFile) continue;
        if (e.file >= targets.size()) targets.resize(e.file + 1u);
        if (targets[e.file].fd < 0) targets[e.file].fd = OpenTarget(e, folder, &targets[e.file].recordLength);
    }
    int failed = 0;
    auto keep = [&](int rc) {
        if (rc != 0 && failed == 0) failed = rc;
    };
    for (std::size_t i = p.entries.size(); i-- > 0;) {
        const Entry& e = p.entries[i];
        if (e.kind == kFile || e.file >= targets.size() || targets[e.file].fd < 0) continue;
        const Target& t = targets[e.file];
        if (e.kind == kWrite) keep(WriteAll(t.fd, e.before, e.length, e.offset));
        if (e.kind == kStores) {
            keep(WriteEndSlots(t.fd, t.recordLength, e.offset, e.size));
            keep(seam.Ftruncate(t.fd, e.size));
        }
    }
    for (const Target& t : targets) {
        if (t.fd < 0) continue;
        keep(seam.Fdatasync(t.fd));
        seam.Close(t.fd);
    }
    return failed == 0 ? int16_t{ISAM_OK} : StatusForWrite(failed);
}

// Recovers the left journal open (and locked) as FD at PATH, then empties it
// on the disk, so that a journal that comes back after a power failure puts
// nothing back a second time.
int16_t RecoverAndEmpty(int fd, const std::string& folder, uint64_t* epoch) {
    if (const int16_t s = RecoverJournal(fd, folder, epoch)) return s;
    if (*epoch == 0) return ISAM_OK;
    if (const int16_t s = WriteJournalHeader(fd, *epoch + 1)) return s;
    return Seam().Fdatasync(fd) == 0 ? int16_t{ISAM_OK} : int16_t{ISAM_IO_ERROR};
}

// ---- starting the journal -------------------------------------------------------

int16_t OpenJournalIn(const std::string& folder) {
    FileSeam& seam = Seam();
    for (int n = 0; n < kJournalNames; ++n) {
        const std::string path = folder + "/" + JournalFileName(n);
        bool fresh = true;
        int fd = seam.Open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd == -EEXIST) {
            fresh = false;
            fd = seam.Open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
            if (fd == -ENOENT) continue;
        }
        if (fd < 0) return StatusForCreate(fd);
        const int locked = seam.Lock(fd);
        FileInfo open, named;
        if (locked != 0 || seam.Fstat(fd, &open) != 0 || seam.Stat(path.c_str(), &named) != 0 || !(open.id == named.id)) {
            // Another process's journal, or one removed meanwhile.
            seam.Close(fd);
            if (locked != 0 && locked != -EWOULDBLOCK) return StatusForOpen(locked);
            continue;
        }
        uint64_t epoch = 0;
        int16_t status = ISAM_OK;
        if (!fresh) {
            // Left by a process that ended after this folder was searched.
            status = RecoverAndEmpty(fd, folder, &epoch);
            ++epoch;
        } else if (seam.Fchmod(fd, 0600) != 0) {
            status = ISAM_NO_ACCESS;
        }
        journal.fd = fd;
        journal.path = path;
        journal.folder = folder;
        journal.allocated = fresh ? 0 : open.size;
        journal.folderSynced = !fresh;
        if (status == ISAM_OK) status = WriteJournalHeader(fd, epoch + 1);
        if (status == ISAM_OK) {
            journal.allocated = std::max(journal.allocated, kJournalHeader);
            status = Allocate(kChunk);
        }
        if (status != ISAM_OK) {
            if (fresh) seam.Unlink(path.c_str());
            seam.Close(fd);
            journal = Journal{};
            return status;
        }
        journal.epoch = epoch + 1;
        return ISAM_OK;
    }
    return ISAM_TOO_MANY_OPEN;
}

// The journal, started when the first change needs it: in the folder of the
// first data set the process opened, or else in that of D.
int16_t OpenJournal(const IsamDataSet& d) {
    if (journal.fd >= 0) return ISAM_OK;
    const std::string own = Absolute(FolderOf(d.path));
    if (!firstFolder.empty()) {
        const int16_t status = OpenJournalIn(firstFolder);
        if (status == ISAM_OK || firstFolder == own) return status;
    }
    return OpenJournalIn(own);
}

// ---- entries of changes -----------------------------------------------------------

// Runs BODY, memory running short being a status.
template <typename F>
int16_t Guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ISAM_NO_MEMORY;
    }
}

bool SlotInMessage(const IsamDataSet& d, int64_t slot) {
    return journal.open && static_cast<std::size_t>(slot) < d.slotMessage.size() &&
           d.slotMessage[static_cast<std::size_t>(slot)] == currentMessage;
}

// One change of SLOT in D: its file entry unless the message named D
// already, then what ADD puts in the batch, in one append.
template <typename AddEntries>
int16_t Change(IsamDataSet& d, int64_t slot, AddEntries add) {
    return Guarded([&]() -> int16_t {
        if (const int16_t s = OpenJournal(d)) return s;
        // A message naming more data sets than file numbers ends here.
        if (!JournalNames(d) && journal.nextFile == UINT16_MAX)
            if (const int16_t s = JournalEndMessage()) return s;
        if (d.slotMessage.size() <= static_cast<std::size_t>(slot))
            d.slotMessage.resize(static_cast<std::size_t>(slot) + 1, 0);
        Batch batch;
        const bool named = JournalNames(d);
        const uint16_t number = named ? d.journalNumber : journal.nextFile;
        if (!named) {
            std::vector<unsigned char> payload(d.image.data(), d.image.data() + kHeaderSize);
            const std::string name = EntryName(d.absolutePath);
            payload.insert(payload.end(), name.begin(), name.end());
            batch.Add(kFile, number, static_cast<int64_t>(d.id.inode), 0, payload.data(), payload.size());
        }
        const bool stores = add(batch, number);
        if (batch.count > 0)
            if (const int16_t s = Append(batch)) return s;
        if (!named) {
            d.journalMessage = currentMessage;
            d.journalNumber = number;
            ++journal.nextFile;
        }
        if (stores) d.storesMessage = currentMessage;
        // Later changes of the slot in this message keep nothing more.
        d.slotMessage[static_cast<std::size_t>(slot)] = currentMessage;
        journal.open = true;
        ++journal.changes;
        return ISAM_OK;
    });
}

}  // namespace

std::string JournalFileName(int n) { return "ISAM" + std::to_string(n) + ".JNL"; }

void JournalOpened(IsamDataSet& d) {
    d.absolutePath = Absolute(d.path);
    if (firstFolder.empty()) firstFolder = Absolute(FolderOf(d.path));
}

int16_t JournalStore(IsamDataSet& d, int64_t slot) {
    return Change(d, slot, [&](Batch& batch, uint16_t number) {
        // One entry puts back every store of the message into D from here
        // on: the end slot and the spare ones behind it, and the file's size.
        if (journal.open && d.storesMessage == currentMessage) return false;
        const int length = d.layout.recordLength;
        batch.Add(kStores, number, SlotOffset(slot, length), SlotOffset(d.fileSlots, length), nullptr, 0);
        return true;
    });
}

int16_t JournalModify(IsamDataSet& d, int64_t slot) {
    return Change(d, slot, [&](Batch& batch, uint16_t number) {
        if (!SlotInMessage(d, slot))
            batch.Add(kWrite, number, SlotOffset(slot, d.layout.recordLength), 0, d.image.Slot(slot),
                      static_cast<std::size_t>(d.layout.recordLength));
        return false;
    });
}

int16_t JournalDelete(IsamDataSet& d, int64_t slot) {
    return Change(d, slot, [&](Batch& batch, uint16_t number) {
        if (!SlotInMessage(d, slot))
            batch.Add(kWrite, number, SlotOffset(slot, d.layout.recordLength), 0, d.image.Slot(slot), kMarkSize);
        return false;
    });
}

bool JournalNames(const IsamDataSet& d) { return journal.open && d.journalMessage == currentMessage; }

int16_t JournalSyncDataSet(IsamDataSet& d) {
    // The journal of an earlier sealed message may still be on the disk: it
    // is emptied there before a data file gets later changes, which it would
    // otherwise take back after a power failure.
    if (journal.fd >= 0 && journal.resetUnsynced) {
        if (SyncJournal() != ISAM_OK) return ISAM_IO_ERROR;
        journal.resetUnsynced = false;
    }
    return SyncDataSet(d);
}

int16_t JournalEndMessage() {
    return Guarded([&]() -> int16_t {
        int16_t status = ISAM_OK;
        const bool seal = journal.open && journal.changes > 1;
        if (seal) {
            // A message of several changes: the journal, whole and sealed, on
            // the disk before any of its data files.
            Batch batch;
            batch.Add(kSeal, 0, 0, 0, nullptr, 0);
            status = Append(batch);
            if (status == ISAM_OK && SyncJournal() != ISAM_OK) status = ISAM_IO_ERROR;
            if (status == ISAM_OK) journal.resetUnsynced = false;
            if (status == ISAM_OK && !journal.folderSynced) {
                if (Seam().SyncFolderOf(journal.path.c_str()) != 0) status = ISAM_IO_ERROR;
                else journal.folderSynced = true;
            }
        } else if (journal.fd >= 0 && journal.resetUnsynced) {
            // An earlier sealed message's emptied journal, tried again.
            if (SyncJournal() == ISAM_OK) journal.resetUnsynced = false;
            else status = ISAM_IO_ERROR;
        }
        for (IsamDataSet* d : OpenDataSets())
            if (JournalSyncDataSet(*d) != ISAM_OK && status == ISAM_OK) status = ISAM_IO_ERROR;
        if (!journal.open) return status;
        // The message is over, even when a sync failed: a kill must not take
        // it back now (the data sets stay dirty; the next end syncs them).
        journal.open = false;
        journal.changes = 0;
        ++currentMessage;
        if (const int16_t reset = Reset(); reset != ISAM_OK) {
            if (status == ISAM_OK) status = reset;
        } else if (seal) {
            // A sealed journal left on the disk would be taken back after a
            // power failure, over the messages that came after it.
            journal.resetUnsynced = SyncJournal() != ISAM_OK;
            if (journal.resetUnsynced && status == ISAM_OK) status = ISAM_IO_ERROR;
        }
        return status;
    });
}

void JournalIdle() {
    if (journal.fd < 0) return;
    if (journal.open || journal.resetUnsynced) JournalEndMessage();
    if (journal.fd >= 0) CloseJournal();
}

int16_t RecoverFolderOf(const std::string& dataFile) {
    return Guarded([&]() -> int16_t {
        const std::string folder = FolderOf(dataFile);
        FileSeam& seam = Seam();
        for (int n = 0; n < kJournalNames; ++n) {
            const std::string path = folder + "/" + JournalFileName(n);
            const int fd = seam.Open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
            if (fd < 0) continue;
            FileInfo open, named;
            if (seam.Lock(fd) != 0 || seam.Fstat(fd, &open) != 0 || seam.Stat(path.c_str(), &named) != 0 ||
                !(open.id == named.id)) {
                seam.Close(fd);   // a running process's (this one's too), or gone meanwhile
                continue;
            }
            uint64_t epoch = 0;
            const int16_t status = RecoverAndEmpty(fd, folder, &epoch);
            if (status == ISAM_OK) UnlinkIfSame(fd, path);
            seam.Close(fd);
            if (status != ISAM_OK) return status;
        }
        return ISAM_OK;
    });
}

}  // namespace isam
