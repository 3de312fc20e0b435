#include "isam/src/data_set.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "isam/file_status.h"
#include "isam/src/journal.h"
#include "isam/src/registry.h"

namespace isam {

namespace {

// Closes FD unless it was handed on.
struct FdGuard {
    int fd = -1;
    ~FdGuard() {
        if (fd >= 0) Seam().Close(fd);
    }
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Reads the data file behind FD into DATASET and builds key 1's order.
int16_t Load(IsamDataSet& d, int64_t size) {
    if (size < kHeaderSize) return ISAM_DAMAGED;
    // The header first: a file longer than its layout can hold is refused
    // before anything else is read.
    unsigned char header[kHeaderSize];
    const long headerRead = ReadAll(d.fd, header, kHeaderSize, 0);
    if (headerRead < 0) return ISAM_IO_ERROR;
    if (headerRead != kHeaderSize || !DecodeHeader(header, &d.layout)) return ISAM_DAMAGED;
    if (size > SlotOffset(kMaxSlots + SlotsToGrow(d.layout.recordLength) + 2, d.layout.recordLength))
        return ISAM_DAMAGED;
    // One read of the whole file, with room behind it for an end slot of any
    // record length.
    if (static_cast<uint64_t>(size) > SIZE_MAX / 2 || !d.image.Reserve(static_cast<std::size_t>(size) + INT16_MAX))
        return ISAM_NO_MEMORY;
    long read = ReadAll(d.fd, d.image.data(), static_cast<std::size_t>(size), 0);
    if (read < 0) return ISAM_IO_ERROR;
    if (read < kHeaderSize || !DecodeHeader(d.image.data(), &d.layout)) return ISAM_DAMAGED;
    const int length = d.layout.recordLength;
    d.image.SetRecordLength(length);
    // Zero bytes up to the end of the file are never records (a file whose
    // new size reached the disk before its slots did): the slots end at the
    // first slot that lies in them, and the file is repaired below.
    int64_t zeros = read;
    while (zeros > kHeaderSize && d.image.data()[zeros - 1] == 0) --zeros;
    const int64_t zeroSlot = (zeros - kHeaderSize + length - 1) / length;
    const bool zeroTail = SlotOffset(zeroSlot, length) < read;
    if (zeroTail) read = static_cast<long>(SlotOffset(zeroSlot, length));

    // One pass over the slots: where they end, which are live, and key 1's
    // entries.
    for (int k = 0; k < d.layout.keyCount; ++k) d.keys[k].SetKey(d.layout.keys[k]);
    const std::size_t most = static_cast<std::size_t>((read - kHeaderSize) / length);
    d.live.resize(most);
    std::vector<KeyIndex::Entry> entries(most);
    std::size_t liveCount = 0;
    const KeySpec key1 = d.layout.keys[0];
    const SlotScan scan = ScanSlots(d.image.data(), read, length, [&](int64_t slot, const unsigned char* bytes) {
        const bool live = !BeginsWith(bytes, kDeletedMark);
        d.live[static_cast<std::size_t>(slot)] = live;
        entries[liveCount] = KeyIndex::Entry{KeyPrefix(bytes + key1.offset, key1.length, length - key1.offset),
                                             static_cast<uint32_t>(slot)};
        liveCount += live;
    });
    d.live.resize(static_cast<std::size_t>(scan.count));
    entries.resize(liveCount);
    if (scan.count > kMaxSlots) return ISAM_TOO_MANY;
    d.count = scan.count;
    const bool clean = scan.clean && !zeroTail;
    d.fileSlots = clean ? scan.wholeSlots : d.count + 1;
    FillEndSlot(d.image.Slot(d.count), length);
    d.key1Values.SetKey(key1);
    if (!d.key1Values.Build(entries)) return ISAM_DAMAGED;  // two live records with one key-1 value

    // A file cut short, or with other bytes behind its end slot (a store that
    // failed and could not be undone in full), gets its end slot back and
    // loses what lies behind it.
    d.tailClean = clean;
    if (!clean && d.writable) {
        const int64_t end = SlotOffset(d.count, length);
        if (WriteAll(d.fd, d.image.Slot(d.count), static_cast<std::size_t>(length), end) == 0 &&
            Seam().Ftruncate(d.fd, end + length) == 0) {
            d.tailClean = true;
            d.dirty = true;
        }
    }
    return ISAM_OK;
}

}  // namespace

int16_t CreateDataSet(const std::string& path, const Layout& layout) {
    // A journal a killed process left here is taken back before any of its
    // data files is replaced.
    if (const int16_t s = RecoverFolderOf(path)) return s;
    if (const int16_t s = JournalBeforeCreate(path)) return s;
    FileSeam& seam = Seam();
    // An earlier data set under the name is replaced, unless someone has it
    // open; its lock is held until the new file stands in its place.
    FdGuard earlier;
    FileInfo info;
    const int found = seam.Stat(path.c_str(), &info);
    if (found == 0) {
        if (!info.regular) return ISAM_BAD_NAME;
        if (FindOpenDataSet(info.id) != nullptr) return ISAM_IN_USE;
        earlier.fd = seam.Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (earlier.fd >= 0 && seam.Lock(earlier.fd) == -EWOULDBLOCK) return ISAM_IN_USE;
    } else if (found != -ENOENT) {
        return StatusForCreate(found);
    }

    // The new file is written whole under a name of its own and then renamed:
    // a crash leaves the earlier data set or the new one, never a part.
    const std::string fresh = path + "." + std::to_string(getpid()) + ".new";
    int fd = seam.Open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd == -EEXIST) {  // left behind by a crash of a process with our number
        seam.Unlink(fresh.c_str());
        fd = seam.Open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0) return StatusForCreate(fd);

    std::vector<unsigned char> bytes(static_cast<std::size_t>(kHeaderSize + layout.recordLength));
    EncodeHeader(layout, bytes.data());
    FillEndSlot(bytes.data() + kHeaderSize, layout.recordLength);
    int rc = seam.Fchmod(fd, 0600);  // whatever the umask says
    if (rc == 0) rc = WriteAll(fd, bytes.data(), bytes.size(), 0);
    if (rc == 0) rc = seam.Fdatasync(fd);
    const int closed = seam.Close(fd);
    if (rc == 0) rc = closed;
    if (rc == 0) rc = seam.Rename(fresh.c_str(), path.c_str());
    if (rc != 0) {
        seam.Unlink(fresh.c_str());
        return StatusForWrite(rc);
    }
    if (seam.SyncFolderOf(path.c_str()) != 0) return ISAM_IO_ERROR;
    return ISAM_OK;
}

int16_t OpenDataSet(const char* name, const std::string& path, IsamDataSet** dataSet) {
    FileSeam& seam = Seam();
    // CreateISAM in another process may put a new file under the name between
    // our open and our lock; then the file we locked is no longer the data set.
    for (int attempt = 0; attempt < 3; ++attempt) {
        FdGuard fd;
        bool writable = true;
        fd.fd = seam.Open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
        if (fd.fd == -EACCES || fd.fd == -EROFS || fd.fd == -EPERM) {
            writable = false;  // a data set that may only be read (the help)
            fd.fd = seam.Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
        }
        if (fd.fd < 0) return StatusForOpen(fd.fd);
        FileInfo info;
        int rc = seam.Fstat(fd.fd, &info);
        if (rc != 0) return StatusForOpen(rc);
        if (!info.regular) return ISAM_DAMAGED;
        if (IsamDataSet* shared = FindOpenDataSet(info.id)) {
            *dataSet = shared;
            return ISAM_OK;
        }
        rc = seam.Lock(fd.fd);
        if (rc == -EWOULDBLOCK) return ISAM_IN_USE;
        if (rc != 0) return StatusForOpen(rc);
        FileInfo now;
        if (seam.Stat(path.c_str(), &now) != 0 || !(now.id == info.id)) continue;

        auto d = std::make_unique<IsamDataSet>();
        d->name = name;
        d->path = path;
        d->id = info.id;
        d->fd = fd.fd;
        d->writable = writable;
        const int16_t status = Load(*d, info.size);
        if (status != ISAM_OK) return status;  // FD closes with the guard
        d->serial = NextSerial();
        JournalOpened(*d);
        RegisterDataSet(d.get());
        fd.Release();
        *dataSet = d.release();
        return ISAM_OK;
    }
    return ISAM_IO_ERROR;
}

int16_t KeyOrder(IsamDataSet& d, int keyNumber, KeyIndex** index) {
    if (keyNumber < 1 || keyNumber > d.layout.keyCount) return ISAM_BAD_KEY_NUMBER;
    KeyIndex& k = d.keys[keyNumber - 1];
    if (!k.built()) {
        try {
            std::vector<KeyIndex::Entry> entries;
            entries.reserve(static_cast<std::size_t>(d.count));
            for (int64_t s = 0; s < d.count; ++s)
                if (d.live[static_cast<std::size_t>(s)]) entries.push_back(k.EntryOf(static_cast<uint32_t>(s)));
            k.Build(std::move(entries));
        } catch (const std::bad_alloc&) {
            k.Drop();
            return ISAM_NO_MEMORY;
        }
    }
    *index = &k;
    return ISAM_OK;
}

int64_t FindKey1(const IsamDataSet& d, const char* key) {
    return d.key1Values.Find(KeyProbe(key, d.layout.keys[0].length));
}

int16_t StoreRecord(IsamDataSet& d, const unsigned char* record) {
    if (!d.writable) return ISAM_NO_ACCESS;
    if (HasReservedMark(record)) return ISAM_RESERVED_MARK;
    const Layout& layout = d.layout;
    if (FindKey1(d, reinterpret_cast<const char*>(record) + layout.keys[0].offset) >= 0) return ISAM_DUPLICATE_KEY;
    if (d.count >= kMaxSlots) return ISAM_TOO_MANY;

    const int length = layout.recordLength;
    const int64_t slot = d.count;
    const auto s = static_cast<uint32_t>(slot);
    // The new record goes over the end slot; the spare end slot behind it
    // becomes the end slot. With no spare one left, the file grows by a run
    // of them first.
    const bool grow = slot + 1 >= d.fileSlots;
    const int64_t grownSlots = grow ? slot + 1 + SlotsToGrow(length) : d.fileSlots;

    // Memory first: it may run short, and then nothing has been written.
    if (!d.image.Reserve(static_cast<std::size_t>(SlotOffset(grownSlots, length)))) return ISAM_NO_MEMORY;
    if (d.live.size() == d.live.capacity()) d.live.reserve(2 * d.live.capacity() + 64);
    if (grow) {
        // The spare end slots go to the file at once, behind its end slot:
        // the file reads as before, and the message's frame need not carry
        // them (lost to a power failure, they are a tail that the next open
        // cuts off).
        for (int64_t e = slot + 1; e < grownSlots; ++e) FillEndSlot(d.image.Slot(e), length);
        const int rc =
            WriteAll(d.fd, d.image.Slot(slot + 1), static_cast<std::size_t>((grownSlots - slot - 1) * length),
                     SlotOffset(slot + 1, length));
        if (rc != 0) {
            Seam().Ftruncate(d.fd, SlotOffset(d.fileSlots, length));
            return StatusForWrite(rc);
        }
        d.fileSlots = grownSlots;
        d.dirty = true;
        if (!d.tailClean && Seam().Ftruncate(d.fd, SlotOffset(grownSlots, length)) == 0) d.tailClean = true;
    }
    // The record's slot and the new end slot behind it.
    if (const int16_t status = JournalBeforeChange(d, slot, 2)) return status;
    // The orders change shape from here on: places that walks keep are looked
    // up anew.
    ++d.generation;
    int inserted = 0;
    bool hashed = false;
    try {
        std::memcpy(d.image.Slot(slot), record, static_cast<std::size_t>(length));
        FillEndSlot(d.image.Slot(slot + 1), length);
        d.key1Values.Insert(s);
        hashed = true;
        for (; inserted < layout.keyCount; ++inserted)
            if (d.keys[inserted].built()) d.keys[inserted].Insert(s);
        d.live.push_back(1);
    } catch (const std::bad_alloc&) {
        while (inserted-- > 0)
            if (d.keys[inserted].built()) d.keys[inserted].Erase(s);
        if (hashed) d.key1Values.Erase(s);
        FillEndSlot(d.image.Slot(slot), length);
        return ISAM_NO_MEMORY;
    }
    d.count = slot + 1;
    return ISAM_OK;
}

int16_t ModifyRecord(IsamDataSet& d, uint32_t slot, const unsigned char* record) {
    if (!d.writable) return ISAM_NO_ACCESS;
    if (const int16_t s = JournalBeforeChange(d, slot, 1)) return s;
    std::memcpy(d.image.Slot(slot), record, static_cast<std::size_t>(d.layout.recordLength));
    return ISAM_OK;
}

int16_t DeleteRecord(IsamDataSet& d, uint32_t slot) {
    if (!d.writable) return ISAM_NO_ACCESS;
    if (const int16_t s = JournalBeforeChange(d, slot, 1)) return s;
    // The image keeps the record, so that a walk standing on it still knows
    // its keys; LIVE says it is gone (and the file gets the deletion mark).
    d.live[slot] = 0;
    d.key1Values.Erase(slot);
    for (int k = 0; k < d.layout.keyCount; ++k)
        if (d.keys[k].built()) d.keys[k].Erase(slot);
    ++d.generation;
    return ISAM_OK;
}

int16_t SyncDataSet(IsamDataSet& d) {
    if (!d.dirty) return ISAM_OK;
    if (Seam().Fdatasync(d.fd) != 0) return ISAM_IO_ERROR;  // still dirty: the next sync tries again
    d.dirty = false;
    return ISAM_OK;
}

int16_t CloseDataSet(IsamDataSet* d) {
    // Its lock goes with it, so the journal may name it no longer: the
    // message that changed it ends here (and brings it to the disk).
    int16_t status = JournalNames(*d) ? JournalEndMessage() : int16_t{ISAM_OK};
    if (const int16_t s = JournalClosing(*d); s != ISAM_OK && status == ISAM_OK) status = s;
    UnregisterDataSet(d);
    if (Seam().Close(d->fd) != 0 && status == ISAM_OK) status = ISAM_IO_ERROR;
    delete d;
    if (OpenDataSets().empty()) JournalIdle();
    return status;
}

}  // namespace isam
