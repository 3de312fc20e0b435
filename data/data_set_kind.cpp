/*
 * Tells a data set's kind from the start of its data file, without opening it through the library.
 * The name is turned into a host path, the header is read in one go and its magic compared, and
 * the record length and key fields are then matched against the known kinds. Every failure gives
 * nullopt, with a message if the caller passed a place for one.
 */
#include "data/data_set_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/host_path.h"

namespace {

// The data file's header: magic "PNNTIDT1", then record length, key count and
// the two keys' offsets and lengths, int16 little-endian each.
constexpr std::size_t kHeaderSize = 34;
// Eight characters with no closing NUL, so sizeof is 8 and the record length follows at offset 8.
constexpr char kMagic[8] = {'P', 'N', 'N', 'T', 'I', 'D', 'T', '1'};

// Low byte first whatever the host's byte order: bytes 0x2C 0x01 give 44 + 256 = 300, and 0xFF
// 0xFF gives -1.
int16_t HeaderInt16(const unsigned char* header, std::size_t offset) {
    return static_cast<int16_t>(header[offset] | (header[offset + 1] << 8));
}

}  // namespace

std::optional<RecordKind> DataSetKind(std::string_view name, std::string* error) {
    const std::string file = HostPath(name) + ".IDT";
    // Only a file is opened: a pipe at the name would hang the read.
    struct stat info {};
    // A failing stat is passed over here: fopen then fails too for a missing file, and its errno
    // makes the message.
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (error) *error = std::string(name) + ": " + file + " is not a data set";
        return std::nullopt;
    }
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        if (error) *error = std::string(name) + ": no such data set (" + file + ": " + std::strerror(errno) + ")";
        return std::nullopt;
    }
    unsigned char header[kHeaderSize];
    const std::size_t got = std::fread(header, 1, sizeof header, stream);
    std::fclose(stream);
    // A file shorter than the header is refused here, so the fields below are never taken from
    // unread bytes.
    if (got != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        if (error) *error = std::string(name) + ": " + file + " is not a data set";
        return std::nullopt;
    }
    IsamDescriptor descriptor{};
    descriptor.recordLength = HeaderInt16(header, 8);
    descriptor.keyCount = HeaderInt16(header, 10);
    descriptor.keys[0].offset = HeaderInt16(header, 12);
    descriptor.keys[0].length = HeaderInt16(header, 14);
    descriptor.keys[1].offset = HeaderInt16(header, 16);
    descriptor.keys[1].length = HeaderInt16(header, 18);
    const std::optional<RecordKind> kind = RecordKindForDescriptor(descriptor);
    if (!kind && error)
        *error = std::string(name) + ": its records (length " + std::to_string(descriptor.recordLength) +
                 ") are of no kind Pennant keeps";
    return kind;
}
