#include "isam/src/journal.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "isam/src/data_set.h"
#include "isam/src/registry.h"

namespace isam {

namespace {

// ---- the file, as isam.h lays it out ------------------------------------------

constexpr char kJournalMagic[8] = {'P', 'N', 'N', 'T', 'J', 'N', 'L', '2'};
constexpr char kFrameMagic[4] = {'J', 'M', 'S', 'G'};
constexpr std::size_t kHeaderBytes = 24;  // magic, salt, checksum
constexpr int64_t kFirstFrame = 512;      // the header has its sector to itself
constexpr std::size_t kFrameHead = 32;
constexpr std::size_t kFileHead = kHeaderSize + 2 + 8;  // header, name length, inode
constexpr std::size_t kRunHead = 16;
constexpr std::size_t kTrailer = 8;
constexpr std::size_t kLongestName = 255;

// The journal grows by runs of zeros, so that a frame overwrites bytes the
// file has already and its sync seldom brings a new size to the disk.
constexpr int64_t kChunk = int64_t{16} * 1024;
// Between messages, a journal this long is checkpointed.
constexpr int64_t kCheckpointAt = int64_t{1024} * 1024;
// No journal the library writes comes near this; a longer one is damage.
constexpr int64_t kLongestJournal = int64_t{1} << 30;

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

// 64-bit FNV-1a, eight bytes at a time.
uint64_t Checksum(const unsigned char* bytes, std::size_t size) {
    uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) h = (h ^ Get64(bytes + i)) * 0x100000001b3ULL;
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ULL;
    return h;
}

void EncodeJournalHeader(uint64_t salt, unsigned char header[kHeaderBytes]) {
    std::memcpy(header, kJournalMagic, sizeof kJournalMagic);
    Put64(header + 8, salt);
    Put64(header + 16, Checksum(header, 16));
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name a journal may give a data file: a plain name in its own folder.
bool PlainDataFileName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name == "." || name == "..") return false;
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".IDT") == 0;
}

// The bytes the data file has in SLOT: the image's, with the deletion mark
// over a deleted slot (the image keeps its record).
void FileSlotBytes(const IsamDataSet& d, int64_t slot, unsigned char* out) {
    std::memcpy(out, d.image.Slot(slot), static_cast<std::size_t>(d.layout.recordLength));
    if (slot < d.count && !d.live[static_cast<std::size_t>(slot)]) std::memcpy(out, kDeletedMark, kMarkSize);
}

uint64_t NewSalt() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return (static_cast<uint64_t>(t.tv_sec) << 32) ^ static_cast<uint64_t>(t.tv_nsec) ^
           (static_cast<uint64_t>(getpid()) << 16);
}

// ---- the journals of this process -----------------------------------------------

struct Journal {
    int fd = -1;
    std::string path;
    std::string folder;
    FileId folderId;
    uint64_t salt = 0;
    uint64_t sequence = 0;      // of the next frame
    int64_t end = kFirstFrame;  // where the next frame goes
    int64_t allocated = 0;      // the file's size: zeros or old frames behind END
    int64_t pending = 0;        // most bytes the message's frame takes
    bool unsynced = false;      // its last frame's sync failed: tried again at the next end
    // Data files closed since messages in the journal wrote them, synced at
    // the next checkpoint through a descriptor of its own.
    std::vector<std::pair<std::string, FileId>> closed;
    bool lingering = false;  // kept over a time with no data set open: checkpointed first
    uint64_t describes = 0;  // the message whose description (the sync hook's writes) it holds
};

std::vector<std::unique_ptr<Journal>> journals;
// Each message gets a number: a data set marked with an older one has
// nothing in the message.
uint64_t currentMessage = 1;
bool describing = false;  // the sync hook is writing what describes the message
std::vector<std::string> setAside;

Journal* JournalOf(const IsamDataSet& d) {
    for (auto& j : journals)
        if (j->folderId == d.folderId) return j.get();
    return nullptr;
}

int16_t WriteHeader(int fd, uint64_t salt) {
    unsigned char header[kHeaderBytes];
    EncodeJournalHeader(salt, header);
    const int rc = WriteAll(fd, header, sizeof header, 0);
    return rc == 0 ? int16_t{ISAM_OK} : StatusForWrite(rc);
}

// Zeros up to at least SIZE bytes.
int16_t Allocate(Journal& j, int64_t size) {
    if (size <= j.allocated) return ISAM_OK;
    static const std::vector<unsigned char> zeros(static_cast<std::size_t>(kChunk), 0);
    const int64_t target = (size + kChunk - 1) / kChunk * kChunk;
    for (int64_t at = j.allocated; at < target; at += kChunk) {
        const int rc = WriteAll(j.fd, zeros.data(), static_cast<std::size_t>(std::min(kChunk, target - at)), at);
        if (rc != 0) {
            Seam().Ftruncate(j.fd, j.allocated);
            return StatusForWrite(rc);
        }
    }
    j.allocated = target;
    return ISAM_OK;
}

// ---- recovery -----------------------------------------------------------------

struct Run {
    uint16_t file = 0;
    int64_t offset = 0;
    uint32_t slots = 0;
    const unsigned char* before = nullptr;  // into the journal's image
    const unsigned char* after = nullptr;
};

struct FrameFile {
    std::string name;
    uint64_t inode = 0;
    unsigned char header[kHeaderSize];
    Layout layout;
};

struct Frame {
    std::vector<FrameFile> files;
    std::vector<Run> runs;
};

// Reads the frame at AT of IMAGE. 1: a sealed frame (in *FRAME, *SIZE its
// length); 0: no sealed frame there (the message was not synced whole, or
// nothing was written); -1: sealed but not a frame the library writes.
int ReadFrame(const std::vector<unsigned char>& image, std::size_t at, uint64_t salt, uint64_t sequence, Frame* frame,
              std::size_t* size) {
    if (image.size() < at || image.size() - at < kFrameHead + kTrailer) return 0;
    const unsigned char* f = image.data() + at;
    const uint32_t length = Get32(f + 4);
    if (std::memcmp(f, kFrameMagic, sizeof kFrameMagic) != 0 || length < kFrameHead + kTrailer ||
        length > image.size() - at || Get64(f + 8) != salt || Get64(f + 16) != sequence ||
        Checksum(f, length - kTrailer) != Get64(f + length - kTrailer))
        return 0;
    *size = length;
    const std::size_t end = length - kTrailer;
    const uint16_t fileCount = Get16(f + 24);
    const uint32_t runCount = Get32(f + 28);
    std::size_t p = kFrameHead;
    for (uint16_t i = 0; i < fileCount; ++i) {
        if (end - p < kFileHead) return -1;
        FrameFile file;
        std::memcpy(file.header, f + p, kHeaderSize);
        const uint16_t nameLength = Get16(f + p + kHeaderSize);
        file.inode = Get64(f + p + kHeaderSize + 2);
        p += kFileHead;
        if (end - p < nameLength) return -1;
        file.name.assign(reinterpret_cast<const char*>(f + p), nameLength);
        p += nameLength;
        if (!PlainDataFileName(file.name) || !DecodeHeader(file.header, &file.layout)) return -1;
        frame->files.push_back(file);
    }
    for (uint32_t i = 0; i < runCount; ++i) {
        if (end - p < kRunHead) return -1;
        Run run;
        run.file = Get16(f + p);
        run.slots = Get32(f + p + 4);
        run.offset = static_cast<int64_t>(Get64(f + p + 8));
        p += kRunHead;
        if (run.file >= frame->files.size()) return -1;
        const Layout& layout = frame->files[run.file].layout;
        const int64_t length = layout.recordLength;
        // Every slot inside what a data file of its layout can hold.
        const int64_t most = kMaxSlots + SlotsToGrow(layout.recordLength) + 2;
        if (run.slots == 0 || run.slots > most || run.offset < kHeaderSize ||
            (run.offset - kHeaderSize) % length != 0 || (run.offset - kHeaderSize) / length + run.slots > most)
            return -1;
        const uint64_t bytes = static_cast<uint64_t>(run.slots) * static_cast<uint64_t>(length);
        if ((end - p) / 2 < bytes) return -1;
        run.before = f + p;
        run.after = f + p + bytes;
        p += 2 * bytes;
        frame->runs.push_back(run);
    }
    return p == end ? 1 : -1;
}

// A data file a journal names, as recovery finds it.
struct Target {
    int fd = -1;
    Layout layout;
    uint64_t inode = 0;  // of the file at the name now
    bool named = false;  // some frame names that very file
    // Per slot the journal changed: every version the messages gave it, the
    // one before them first.
    std::map<int64_t, std::vector<const unsigned char*>> versions;
};

// True when every byte of the slots the journal changed holds a value one
// of its messages gave it, the one before them, or zero (a file whose new
// size reached the disk before its bytes): the file is as the messages left
// it, in whole or in part, and nothing else has changed it since.
bool AsTheMessagesLeftIt(const Target& t) {
    const auto length = static_cast<std::size_t>(t.layout.recordLength);
    std::vector<unsigned char> now(length);
    for (const auto& [slot, versions] : t.versions) {
        std::fill(now.begin(), now.end(), 0);
        if (ReadAll(t.fd, now.data(), length, SlotOffset(slot, t.layout.recordLength)) < 0) return false;
        for (std::size_t b = 0; b < length; ++b) {
            if (now[b] == 0) continue;
            bool seen = false;
            for (const unsigned char* v : versions) seen = seen || v[b] == now[b];
            if (!seen) return false;
        }
    }
    return true;
}

enum class Outcome { kDone, kSetAside, kLeave, kFailed };

// Applies the sealed frames of the journal read into IMAGE (found in
// FOLDER) again, after checking all of them: kDone (applied and synced, or
// nothing to apply), kSetAside (a check failed; nothing was written), kLeave
// (a data file it names is in use: try again later), kFailed (a write or
// sync failed; run again, it gives the same files).
Outcome Replay(const std::vector<unsigned char>& image, const std::string& folder) {
    if (image.size() < kHeaderBytes) return Outcome::kDone;
    if (std::all_of(image.begin(), image.begin() + kHeaderBytes, [](unsigned char b) { return b == 0; }))
        return Outcome::kDone;  // made, never used
    if (std::memcmp(image.data(), kJournalMagic, sizeof kJournalMagic) != 0 ||
        Checksum(image.data(), 16) != Get64(image.data() + 16))
        return Outcome::kSetAside;
    const uint64_t salt = Get64(image.data() + 8);
    std::vector<Frame> frames;
    std::size_t at = kFirstFrame;
    for (uint64_t sequence = 0;; ++sequence) {
        Frame frame;
        std::size_t size = 0;
        const int r = ReadFrame(image, at, salt, sequence, &frame, &size);
        if (r < 0) return Outcome::kSetAside;
        if (r == 0) break;  // the message in progress: never acknowledged, left out
        frames.push_back(std::move(frame));
        at += size;
    }
    if (frames.empty()) return Outcome::kDone;

    FileSeam& seam = Seam();
    std::map<std::string, Target> targets;
    struct Closer {
        std::map<std::string, Target>& t;
        ~Closer() {
            for (auto& [name, target] : t)
                if (target.fd >= 0) Seam().Close(target.fd);
        }
    } closer{targets};
    for (const Frame& frame : frames) {
        for (const FrameFile& file : frame.files) {
            auto [it, made] = targets.try_emplace(file.name);
            Target& t = it->second;
            if (!made) {
                if (t.fd >= 0 && std::memcmp(&t.layout, &file.layout, sizeof t.layout) != 0) return Outcome::kSetAside;
                continue;
            }
            const std::string path = folder + "/" + file.name;
            t.fd = seam.Open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
            if (t.fd == -ENOENT) continue;  // moved away or removed: nothing to bring up to date
            if (t.fd < 0) return t.fd == -ELOOP ? Outcome::kSetAside : Outcome::kFailed;
            FileInfo info;
            if (seam.Fstat(t.fd, &info) != 0) return Outcome::kFailed;
            if (!info.regular) return Outcome::kSetAside;
            if (FindOpenDataSet(info.id) != nullptr) return Outcome::kLeave;
            t.inode = info.id.inode;
            const int locked = seam.Lock(t.fd);
            if (locked == -EWOULDBLOCK) return Outcome::kLeave;
            if (locked != 0) return Outcome::kFailed;
            unsigned char now[kHeaderSize];
            if (ReadAll(t.fd, now, kHeaderSize, 0) != kHeaderSize || std::memcmp(now, file.header, kHeaderSize) != 0)
                return Outcome::kSetAside;
            t.layout = file.layout;
        }
    }
    // Frames written to another file at the name (one since replaced, as a
    // reorganize does) are left out, unless none was written to this one (a
    // copied folder): its own frames then count.
    for (const Frame& frame : frames)
        for (const FrameFile& file : frame.files) {
            Target& t = targets[file.name];
            t.named = t.named || (t.fd >= 0 && file.inode == t.inode);
        }
    for (const Frame& frame : frames) {
        for (const Run& run : frame.runs) {
            const FrameFile& file = frame.files[run.file];
            Target& t = targets[file.name];
            if (t.fd < 0 || (t.named && file.inode != t.inode)) continue;
            const auto length = static_cast<std::size_t>(t.layout.recordLength);
            const int64_t first = (run.offset - kHeaderSize) / t.layout.recordLength;
            for (uint32_t s = 0; s < run.slots; ++s) {
                auto& v = t.versions[first + s];
                if (v.empty()) v.push_back(run.before + s * length);
                v.push_back(run.after + s * length);
            }
        }
    }
    for (auto& [name, t] : targets)
        if (t.fd >= 0 && !AsTheMessagesLeftIt(t)) return Outcome::kSetAside;

    // Every check passed: the last version of each slot, then a sync.
    for (auto& [name, t] : targets) {
        if (t.fd < 0) continue;
        const auto length = static_cast<std::size_t>(t.layout.recordLength);
        for (const auto& [slot, versions] : t.versions)
            if (WriteAll(t.fd, versions.back(), length, SlotOffset(slot, t.layout.recordLength)) != 0)
                return Outcome::kFailed;
        if (seam.Fdatasync(t.fd) != 0) return Outcome::kFailed;
    }
    return Outcome::kDone;
}

// Moves the journal at PATH aside under a name no journal has, kept for the
// user, and notes that name.
void SetAside(const std::string& path) {
    for (int n = 0; n < 100; ++n) {
        const std::string aside = path + (n == 0 ? std::string() : "." + std::to_string(n)) + ".bad";
        FileInfo info;
        if (Seam().Stat(aside.c_str(), &info) != -ENOENT) continue;
        if (Seam().Rename(path.c_str(), aside.c_str()) == 0) {
            Seam().SyncFolderOf(aside.c_str());
            setAside.push_back(aside);
        }
        return;
    }
}

// Recovers the journal at PATH (in FOLDER) when no running process holds it:
// applies it again and removes it, or sets it aside.
int16_t RecoverJournalAt(const std::string& path, const std::string& folder) {
    FileSeam& seam = Seam();
    const int fd = seam.Open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd == -ENOENT) return ISAM_OK;
    if (fd == -ELOOP) {  // a link planted at the journal's name
        SetAside(path);
        return ISAM_OK;
    }
    if (fd == -EACCES || fd == -EPERM || fd == -EROFS) {
        // A folder this process may only read: nothing it could bring up to
        // date, unless a journal is really there.
        FileInfo info;
        return seam.Stat(path.c_str(), &info) == -ENOENT ? int16_t{ISAM_OK} : int16_t{ISAM_NO_ACCESS};
    }
    if (fd < 0) return StatusForOpen(fd);
    struct Guard {
        int fd;
        ~Guard() { Seam().Close(fd); }
    } guard{fd};
    FileInfo open, named;
    if (seam.Fstat(fd, &open) != 0) return ISAM_IO_ERROR;
    if (!open.regular) {
        SetAside(path);
        return ISAM_OK;
    }
    if (seam.Lock(fd) != 0 || seam.Stat(path.c_str(), &named) != 0 || !(open.id == named.id))
        return ISAM_OK;  // a running process's (this one's too), or gone meanwhile
    if (open.size > kLongestJournal) {
        SetAside(path);
        return ISAM_OK;
    }
    std::vector<unsigned char> image(static_cast<std::size_t>(open.size));
    if (ReadAll(fd, image.data(), image.size(), 0) != static_cast<long>(image.size())) return ISAM_IO_ERROR;
    switch (Replay(image, folder)) {
        case Outcome::kDone: seam.Unlink(path.c_str()); return ISAM_OK;
        case Outcome::kSetAside: SetAside(path); return ISAM_OK;
        case Outcome::kLeave: return ISAM_OK;
        case Outcome::kFailed: break;
    }
    return ISAM_IO_ERROR;
}

// ---- making a journal -------------------------------------------------------------

int16_t OpenJournalIn(const std::string& folder, const FileId& folderId, Journal** made) {
    FileSeam& seam = Seam();
    int retries = 0;
    for (int n = 0; n < kJournalNames; ++n) {
        const std::string path = folder + "/" + JournalFileName(n);
        int fd = seam.Open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd == -EEXIST) {
            // Another process's, or one an ended process left: that one is
            // recovered and its name taken.
            if (const int16_t s = RecoverJournalAt(path, folder)) return s;
            fd = seam.Open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd == -EEXIST) continue;
        }
        if (fd < 0) return StatusForCreate(fd);
        // Between its making and its lock another process may have taken the
        // empty file for one left behind and removed it: then again.
        FileInfo open, named;
        if (seam.Lock(fd) != 0 || seam.Fstat(fd, &open) != 0 || seam.Stat(path.c_str(), &named) != 0 ||
            !(open.id == named.id)) {
            seam.Close(fd);
            if (++retries < 16) --n;
            continue;
        }
        auto j = std::make_unique<Journal>();
        j->fd = fd;
        j->path = path;
        j->folder = folder;
        j->folderId = folderId;
        j->salt = NewSalt();
        int16_t status = seam.Fchmod(fd, 0600) == 0 ? int16_t{ISAM_OK} : int16_t{ISAM_NO_ACCESS};
        if (status == ISAM_OK) status = Allocate(*j, kChunk);
        if (status == ISAM_OK) status = WriteHeader(fd, j->salt);
        // On the disk with its folder entry before any frame counts on it.
        if (status == ISAM_OK && (seam.Fdatasync(fd) != 0 || seam.SyncFolderOf(path.c_str()) != 0))
            status = ISAM_IO_ERROR;
        if (status != ISAM_OK) {
            seam.Unlink(path.c_str());
            seam.Close(fd);
            return status;
        }
        *made = j.get();
        journals.push_back(std::move(j));
        return ISAM_OK;
    }
    return ISAM_TOO_MANY_OPEN;
}

// Brings every data set of J's folder that messages in J changed to the disk,
// then empties J: a new salt in its header, after which its frames count no
// more.
int16_t Checkpoint(Journal& j) {
    int16_t status = ISAM_OK;
    for (IsamDataSet* d : OpenDataSets()) {
        if (!(d->folderId == j.folderId) || !(d->applied || d->dirty || d->applyFailed)) continue;
        if (d->applyFailed) {
            // A write of a message failed: the whole file from memory.
            const auto size = static_cast<std::size_t>(SlotOffset(d->fileSlots, d->layout.recordLength));
            std::vector<unsigned char> file(d->image.data(), d->image.data() + size);
            for (int64_t slot = 0; slot < d->count; ++slot)
                if (!d->live[static_cast<std::size_t>(slot)])
                    std::memcpy(file.data() + SlotOffset(slot, d->layout.recordLength), kDeletedMark, kMarkSize);
            if (WriteAll(d->fd, file.data(), size, 0) != 0) {
                status = ISAM_IO_ERROR;
                continue;
            }
            d->applyFailed = false;
        }
        if (Seam().Fdatasync(d->fd) != 0) {
            status = ISAM_IO_ERROR;
            continue;
        }
        d->applied = false;
        d->dirty = false;
    }
    for (auto it = j.closed.begin(); it != j.closed.end() && status == ISAM_OK;) {
        const int fd = Seam().Open(it->first.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
        FileInfo info;
        if (fd >= 0 && Seam().Fstat(fd, &info) == 0 && info.id == it->second && Seam().Fdatasync(fd) != 0)
            status = ISAM_IO_ERROR;  // else gone or replaced: what it held counts no more
        if (fd >= 0) Seam().Close(fd);
        if (status == ISAM_OK) it = j.closed.erase(it);
    }
    if (status != ISAM_OK || j.end == kFirstFrame) return status;
    ++j.salt;
    status = WriteHeader(j.fd, j.salt);
    if (status == ISAM_OK && Seam().Fdatasync(j.fd) != 0) status = ISAM_IO_ERROR;
    if (status != ISAM_OK) return status;
    j.end = kFirstFrame;
    j.sequence = 0;
    j.unsynced = false;
    j.lingering = false;
    return ISAM_OK;
}

// Closes J, removing its file when the name is still that file's.
void CloseJournal(Journal& j) {
    FileInfo open, named;
    if (Seam().Fstat(j.fd, &open) == 0 && Seam().Stat(j.path.c_str(), &named) == 0 && open.id == named.id)
        Seam().Unlink(j.path.c_str());
    Seam().Close(j.fd);
    j.fd = -1;
}

// ---- the frame of a message ---------------------------------------------------------

// Builds J's frame of the message in progress: the data sets of its folder
// that the message changed (in *CHANGED), then their changed slots in runs.
std::vector<unsigned char> BuildFrame(const Journal& j, std::vector<IsamDataSet*>* changed) {
    std::vector<unsigned char> f(kFrameHead), runs;
    uint16_t files = 0;
    uint32_t runCount = 0;
    for (IsamDataSet* d : OpenDataSets()) {
        if (!(d->folderId == j.folderId) || d->message != currentMessage || d->messageSlots.empty()) continue;
        changed->push_back(d);
        const std::string name = BaseName(d->path);
        const std::size_t at = f.size();
        f.resize(at + kFileHead + name.size());
        std::memcpy(f.data() + at, d->image.data(), kHeaderSize);
        Put16(f.data() + at + kHeaderSize, static_cast<uint16_t>(name.size()));
        Put64(f.data() + at + kHeaderSize + 2, d->id.inode);
        std::memcpy(f.data() + at + kFileHead, name.data(), name.size());
        const auto length = static_cast<std::size_t>(d->layout.recordLength);
        for (auto it = d->messageSlots.begin(); it != d->messageSlots.end();) {
            // A run of consecutive slots.
            uint32_t count = 1;
            for (auto next = std::next(it); next != d->messageSlots.end() && next->first == it->first + count; ++next)
                ++count;
            const std::size_t r = runs.size();
            runs.resize(r + kRunHead + 2 * std::size_t{count} * length);
            Put16(runs.data() + r, files);
            Put32(runs.data() + r + 4, count);
            Put64(runs.data() + r + 8, static_cast<uint64_t>(SlotOffset(it->first, d->layout.recordLength)));
            unsigned char* before = runs.data() + r + kRunHead;
            unsigned char* after = before + count * length;
            for (uint32_t s = 0; s < count; ++s, ++it) {
                std::memcpy(before + s * length, it->second.data(), length);
                FileSlotBytes(*d, it->first, after + s * length);
            }
            ++runCount;
        }
        ++files;
    }
    f.insert(f.end(), runs.begin(), runs.end());
    f.resize(f.size() + kTrailer);
    std::memcpy(f.data(), kFrameMagic, sizeof kFrameMagic);
    Put32(f.data() + 4, static_cast<uint32_t>(f.size()));
    Put64(f.data() + 8, j.salt);
    Put64(f.data() + 16, j.sequence);
    Put16(f.data() + 24, files);
    Put32(f.data() + 28, runCount);
    Put64(f.data() + f.size() - kTrailer, Checksum(f.data(), f.size() - kTrailer));
    return f;
}

// The frame of BuildFrame once more, after a checkpoint changed J's salt and
// sequence.
std::vector<unsigned char> BuildFrameAgain(const Journal& j, const std::vector<IsamDataSet*>&) {
    std::vector<IsamDataSet*> again;
    return BuildFrame(j, &again);
}

// Writes the message's changed slots of D to its data file, a run of
// consecutive slots in one write.
int Apply(IsamDataSet& d) {
    const int length = d.layout.recordLength;
    std::vector<unsigned char> bytes;
    for (auto it = d.messageSlots.begin(); it != d.messageSlots.end();) {
        const int64_t first = it->first;
        int64_t count = 0;
        bytes.clear();
        for (; it != d.messageSlots.end() && it->first == first + count; ++it, ++count) {
            bytes.resize(static_cast<std::size_t>((count + 1) * length));
            FileSlotBytes(d, it->first, bytes.data() + count * length);
        }
        if (const int rc = WriteAll(d.fd, bytes.data(), bytes.size(), SlotOffset(first, length))) return rc;
    }
    return 0;
}

// Runs BODY, memory running short being a status.
template <typename F>
int16_t Guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ISAM_NO_MEMORY;
    }
}

}  // namespace

std::string JournalFileName(int n) { return "ISAM" + std::to_string(n) + ".JNL"; }

void JournalOpened(IsamDataSet& d) {
    d.folder = FolderOf(d.path);
    FileInfo folder;
    if (Seam().Stat(d.folder.c_str(), &folder) == 0) d.folderId = folder.id;
}

int16_t JournalBeforeChange(IsamDataSet& d, int64_t first, int64_t count) {
    return Guarded([&]() -> int16_t {
        Journal* j = JournalOf(d);
        if (j == nullptr)
            if (const int16_t s = OpenJournalIn(d.folder, d.folderId, &j)) return s;
        if (d.message != currentMessage) {
            d.message = currentMessage;
            d.messageSlots.clear();
        }
        const int64_t length = d.layout.recordLength;
        int64_t more = 0;
        if (d.messageSlots.empty()) more += static_cast<int64_t>(kFileHead + kLongestName);
        for (int64_t s = first; s < first + count; ++s)
            if (!d.messageSlots.contains(s)) more += static_cast<int64_t>(kRunHead) + 2 * length;
        if (const int16_t s = Allocate(*j, j->end + j->pending + more + static_cast<int64_t>(kFrameHead + kTrailer)))
            return s;
        for (int64_t s = first; s < first + count; ++s) {
            auto [it, made] = d.messageSlots.try_emplace(s);
            if (!made) continue;
            it->second.resize(static_cast<std::size_t>(length));
            FileSlotBytes(d, s, it->second.data());
        }
        j->pending += more;
        if (describing) j->describes = currentMessage;
        return ISAM_OK;
    });
}

bool JournalNames(const IsamDataSet& d) { return d.message == currentMessage && !d.messageSlots.empty(); }

int16_t JournalSyncDataSet(IsamDataSet& d) { return SyncDataSet(d); }

int16_t JournalClosing(IsamDataSet& d) {
    Journal* j = JournalOf(d);
    if (j == nullptr || !(d.applied || d.applyFailed)) return SyncDataSet(d);
    // The journal keeps its frames (the folder's lock keeps other programs
    // away), and the file is synced at its next checkpoint.
    if (d.applyFailed) return Checkpoint(*j);
    j->closed.emplace_back(d.path, d.id);
    return ISAM_OK;
}

int16_t JournalEndMessage() {
    return Guarded([&]() -> int16_t {
        int16_t status = ISAM_OK;
        // A message over several folders is whole per folder. The journals
        // holding its description (an undo step) are sealed first, so that a
        // kill between two folders leaves a description without its changes,
        // which its writer can tell and drop, never changes without theirs.
        std::vector<Journal*> order;
        for (auto& jp : journals)
            if (jp->describes == currentMessage) order.push_back(jp.get());
        for (auto& jp : journals)
            if (jp->describes != currentMessage) order.push_back(jp.get());
        for (Journal* jp : order) {
            Journal& j = *jp;
            std::vector<IsamDataSet*> changed;
            const std::vector<unsigned char> frame = BuildFrame(j, &changed);
            j.pending = 0;
            if (changed.empty()) {
                if (j.unsynced) {
                    j.unsynced = Seam().Fdatasync(j.fd) != 0;
                    if (j.unsynced && status == ISAM_OK) status = ISAM_IO_ERROR;
                }
                continue;
            }
            // A journal grown long, or kept from before, is checkpointed
            // first: the files of its earlier frames synced, then emptied.
            // The frame goes after the old ones when that fails.
            std::vector<unsigned char> placed = frame;
            if (j.lingering || j.end >= kCheckpointAt) {
                const uint64_t salt = j.salt;
                if (const int16_t s = Checkpoint(j); s != ISAM_OK && status == ISAM_OK) status = s;
                if (j.salt != salt) placed = BuildFrameAgain(j, changed);
            }
            // The sealed frame on the disk, then the data files.
            int rc = WriteAll(j.fd, placed.data(), placed.size(), j.end);
            if (rc == 0) {
                j.end += static_cast<int64_t>(frame.size());
                ++j.sequence;
                j.unsynced = Seam().Fdatasync(j.fd) != 0;
                if (j.unsynced) rc = -EIO;
            }
            if (rc != 0 && status == ISAM_OK) status = rc == -EIO ? int16_t{ISAM_IO_ERROR} : StatusForWrite(rc);
            for (IsamDataSet* d : changed) {
                if (Apply(*d) != 0) {
                    d->applyFailed = true;
                    if (status == ISAM_OK) status = ISAM_IO_ERROR;
                }
                d->applied = true;
                d->messageSlots.clear();
            }
        }
        ++currentMessage;
        return status;
    });
}

void JournalDescribing(bool on) { describing = on; }

void FinishJournals() { JournalCheckpointAll(); }

void JournalIdle() {
    JournalEndMessage();
    // A journal without frames goes now; one with frames stays open until
    // the next open (or the process's end), so that closing data sets
    // writes nothing that a window would have to report.
    for (auto it = journals.begin(); it != journals.end();) {
        Journal& j = **it;
        if (j.end == kFirstFrame && j.closed.empty() && !j.unsynced) {
            CloseJournal(j);
            it = journals.erase(it);
        } else {
            j.lingering = true;
            ++it;
        }
    }
    static const bool registered = std::atexit(FinishJournals) == 0;
    (void)registered;
}

int16_t JournalCheckpointAll() {
    return Guarded([&]() -> int16_t {
        int16_t status = JournalEndMessage();
        for (auto it = journals.begin(); it != journals.end();) {
            Journal& j = **it;
            if (const int16_t s = Checkpoint(j)) {
                if (status == ISAM_OK) status = s;
                ++it;
                continue;
            }
            bool used = false;
            for (const IsamDataSet* d : OpenDataSets()) used = used || d->folderId == j.folderId;
            if (used) {
                ++it;
                continue;
            }
            CloseJournal(j);
            it = journals.erase(it);
        }
        return status;
    });
}

int16_t JournalFlush(IsamDataSet& d) {
    int16_t status = JournalNames(d) ? JournalEndMessage() : int16_t{ISAM_OK};
    Journal* j = JournalOf(d);
    if (j != nullptr && d.applyFailed)
        if (const int16_t s = Checkpoint(*j)) return status != ISAM_OK ? status : s;
    if (d.applied || d.dirty) {
        if (Seam().Fdatasync(d.fd) != 0) return status != ISAM_OK ? status : int16_t{ISAM_IO_ERROR};
        d.applied = false;
        d.dirty = false;
    }
    return status;
}

int16_t JournalBeforeCreate(const std::string& dataFile) {
    return Guarded([&]() -> int16_t {
        FileInfo folder;
        if (Seam().Stat(FolderOf(dataFile).c_str(), &folder) != 0) return ISAM_OK;
        for (auto it = journals.begin(); it != journals.end(); ++it) {
            Journal& j = **it;
            if (!(j.folderId == folder.id)) continue;
            if (const int16_t s = Checkpoint(j)) return s;
            bool used = false;
            for (const IsamDataSet* d : OpenDataSets()) used = used || d->folderId == j.folderId;
            if (!used) {
                CloseJournal(j);
                journals.erase(it);
            }
            return ISAM_OK;
        }
        return ISAM_OK;
    });
}

int16_t RecoverFolderOf(const std::string& dataFile) {
    return Guarded([&]() -> int16_t {
        const std::string folder = FolderOf(dataFile);
        for (int n = 0; n < kJournalNames; ++n)
            if (const int16_t s = RecoverJournalAt(folder + "/" + JournalFileName(n), folder)) return s;
        return ISAM_OK;
    });
}

std::string TakeSetAsideJournal() {
    if (setAside.empty()) return {};
    std::string name = setAside.front();
    setAside.erase(setAside.begin());
    return name;
}

}  // namespace isam
