/*
 * Turns report text into fixed-size records written through one buffered stream, and reads single
 * records back by position. A failure at any step is only remembered: callers may go on appending
 * without checking, and learn of it from the result of Finish, which must come last.
 */
#include "reports/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Bytes the stream gathers before each write to the file.
constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

ReportLineWriter::ReportLineWriter(const char* path) {
    if (::unlink(path) != 0 && errno != ENOENT) {
        failed_ = true;
        return;
    }
    // O_EXCL: the name was just freed, so nobody else's file is ever opened.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        failed_ = true;
        return;
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        failed_ = true;
        return;
    }
    // The stream uses this memory until it is closed; the destructor's body closes it before the
    // members are released.
    buffer_.reset(new char[kBufferSize]);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

ReportLineWriter::~ReportLineWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

void ReportLineWriter::Append(std::string_view text, int32_t colour) {
    if (file_ == nullptr) return;
    // Zero-filled, so the text is NUL-terminated at whatever length the copy stops.
    ReportLine line{};
    std::size_t length = 0;
    while (length < text.size() && length < sizeof line.text - 1 && text[length] != '\0') ++length;
    std::memcpy(line.text, text.data(), length);
    line.colour = colour;
    if (std::fwrite(&line, sizeof line, 1, file_) != 1) failed_ = true;
    ++lines_;
}

int ReportLineWriter::Finish() {
    if (file_ != nullptr) {
        // Up to a megabyte may still sit in the buffer, so a full disk can show up only here.
        if (std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
    }
    if (failed_ || lines_ == 0) return -1;
    return lines_ - 1;
}

bool ReadReportLine(std::FILE* file, int index, ReportLine* line) {
    *line = ReportLine{};
    line->colour = kReportBlack;
    if (file == nullptr || index < 0) return false;
    if (std::fseek(file, static_cast<long>(index) * static_cast<long>(sizeof(ReportLine)), SEEK_SET) != 0) return false;
    ReportLine read{};
    if (std::fread(&read, sizeof read, 1, file) != 1) return false;
    read.text[sizeof read.text - 1] = '\0';
    *line = read;
    return true;
}
