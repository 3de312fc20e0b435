// Base services: the date and time, files, the printer device "PRN", and
// the path mapping of names as the program forms them.
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/internal.h"

using namespace pm;

namespace {

// Maps the program's file handles to either a POSIX descriptor or a print job gathered in memory.
// DosOpen chooses between them by name and adds the entry, DosWrite follows the entry's kind, and
// DosClose removes it and then closes the descriptor or passes the whole job to FinishPrintJob. An
// inspector in G() can replace today's date, make the printer unavailable and see the bytes
// printed.
struct OpenFile {
    bool printer = false;
    int fd = -1;
    std::string job;
};

std::map<HFILE, OpenFile>& Files() {
    static std::map<HFILE, OpenFile> files;
    return files;
}

// Closing does not give a number back, so until the counter wraps a stale handle is refused
// instead of naming a later file.
HFILE nextFile = 0x100;

// EEXIST comes up when a file appears between DosOpen's stat and its exclusive create.
APIRET ErrorOf(int error) {
    switch (error) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_OPEN_FAILED;
        case ENOSPC: return ERROR_DISK_FULL;
        default: return ERROR_OPEN_FAILED;
    }
}

// Only the whole name counts, in either case: "prn:" is the printer, "PRN.TXT" a file.
bool IsPrinter(PCSZ name) { return strcasecmp(name, "PRN") == 0 || strcasecmp(name, "PRN:") == 0; }

}  // namespace

APIRET DosGetDateTime(PDATETIME dateTime) {
    if (!dateTime) return ERROR_INVALID_HANDLE;
    QDateTime now = QDateTime::currentDateTime();
    QDate date = now.date();
    int month = 0, day = 0, year = 0;
    // Only the date is replaced; the time and the zone stay the system's.
    if (G().inspector && G().inspector->Today(&month, &day, &year)) date = QDate(year, month, day);
    QTime time = now.time();
    *dateTime = DATETIME{};
    dateTime->hours = static_cast<UCHAR>(time.hour());
    dateTime->minutes = static_cast<UCHAR>(time.minute());
    dateTime->seconds = static_cast<UCHAR>(time.second());
    dateTime->hundredths = static_cast<UCHAR>(time.msec() / 10);
    dateTime->day = static_cast<UCHAR>(date.day());
    dateTime->month = static_cast<UCHAR>(date.month());
    dateTime->year = static_cast<USHORT>(date.year());
    // Minutes west of UTC: two hours east is 7200 seconds, so -120.
    dateTime->timezone = static_cast<SHORT>(-now.offsetFromUtc() / 60);
    // Qt counts Monday 1 to Sunday 7; the remainder makes Sunday 0 and keeps the rest.
    dateTime->weekday = static_cast<UCHAR>(date.dayOfWeek() % 7);
    return NO_ERROR;
}

APIRET DosOpen(PCSZ fileName, PHFILE file, PULONG action, ULONG, ULONG, ULONG openFlags, ULONG openMode, PVOID) {
    if (!fileName || !file) return ERROR_INVALID_HANDLE;
    if (IsPrinter(fileName)) {
        if (G().inspector && !G().inspector->PrinterAvailable()) return ERROR_NOT_READY;
        HFILE h = nextFile++;
        Files()[h].printer = true;
        *file = h;
        if (action) *action = FILE_EXISTED;
        return NO_ERROR;
    }
    char path[1024];
    PmHostPath(fileName, path, sizeof path);
    int flags = O_CLOEXEC;
    switch (openMode & 0x0003) {
        case OPEN_ACCESS_WRITEONLY: flags |= O_WRONLY; break;
        case OPEN_ACCESS_READWRITE: flags |= O_RDWR; break;
        default: flags |= O_RDONLY; break;
    }
    // The low four bits say what to do with an existing file, the next four with a missing one.
    ULONG ifExists = openFlags & 0x000f, ifNew = openFlags & 0x00f0;
    struct stat st;
    bool exists = ::stat(path, &st) == 0;
    if (exists && ifExists == OPEN_ACTION_FAIL_IF_NEW) return ERROR_OPEN_FAILED;
    if (!exists && ifNew != OPEN_ACTION_CREATE_IF_NEW) return ERROR_FILE_NOT_FOUND;
    // O_EXCL makes the open fail, not reuse a file that has appeared since the stat.
    if (!exists) flags |= O_CREAT | O_EXCL;
    if (exists && ifExists == OPEN_ACTION_REPLACE_IF_EXISTS) flags |= O_TRUNC;
    int fd = ::open(path, flags, 0600);
    if (fd < 0) return ErrorOf(errno);
    HFILE h = nextFile++;
    Files()[h].fd = fd;
    *file = h;
    if (action) *action = !exists ? FILE_CREATED : (flags & O_TRUNC) ? FILE_TRUNCATED : FILE_EXISTED;
    return NO_ERROR;
}

APIRET DosWrite(HFILE file, const void* buffer, ULONG length, PULONG written) {
    auto it = Files().find(file);
    if (it == Files().end()) return ERROR_INVALID_HANDLE;
    // Cleared before the buffer check, so that a refused write reports 0 bytes.
    if (written) *written = 0;
    if (length > 0 && !buffer) return ERROR_INVALID_HANDLE;
    if (it->second.printer) {
        it->second.job.append(static_cast<const char*>(buffer), length);
        if (Inspector* i = G().inspector) i->Printed(static_cast<const char*>(buffer), length);
        if (written) *written = length;
        return NO_ERROR;
    }
    const char* p = static_cast<const char*>(buffer);
    ULONG done = 0;
    // write may take only part: of 100 bytes perhaps 60, then the other 40. An interrupted call is
    // repeated; on another error WRITTEN tells how much went out before it.
    while (done < length) {
        ssize_t n = ::write(it->second.fd, p + done, length - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (written) *written = done;
            return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
        }
        done += static_cast<ULONG>(n);
    }
    if (written) *written = done;
    return NO_ERROR;
}

APIRET DosClose(HFILE file) {
    auto it = Files().find(file);
    if (it == Files().end()) return ERROR_INVALID_HANDLE;
    // The entry goes first, so the handle is invalid afterwards even when close fails.
    OpenFile f = std::move(it->second);
    Files().erase(it);
    if (f.printer) {
        FinishPrintJob(f.job);
        return NO_ERROR;
    }
    return ::close(f.fd) == 0 ? NO_ERROR : ERROR_WRITE_FAULT;
}

// Turns "DATA\X.DAT" into "DATA/X.DAT". The result is cut to fit and ends in a zero: a size of 4
// holds 3 characters. A null name gives an empty string.
void PmHostPath(PCSZ name, char* out, size_t outSize) {
    if (!out || outSize == 0) return;
    size_t i = 0;
    for (; name && name[i] && i + 1 < outSize; ++i) out[i] = name[i] == '\\' ? '/' : name[i];
    out[i] = 0;
}
