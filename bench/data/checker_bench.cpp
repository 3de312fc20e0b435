// checker_bench [FOLDER]: what checking a data file costs, in memory and in
// time, for files from a full register to hostile ones far larger than their
// records: each check runs in a child process of its own, whose peak
// resident memory (ru_maxrss) is its figure, beside the file's size (what a
// checker that reads the file whole needs at least) and the memory of the
// child before it checks (the figure's floor).
//
//   full register      the control record and 9,999 items (1.2 MB)
//   payees             200,000 payees (28 MB): memory grows with the keys
//   deleted slots      2,000,000 deleted slots of a check data set (242 MB):
//                      read through, no key kept
//   sparse, hole tail  1 GiB, a few records then a hole
//   sparse, too long   2 GiB with a byte at its end: refused from its size
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_set_check.h"
#include "data/host_path.h"
#include "data/records.h"
#include "isam/data_file_layout.h"
#include "isam/isam.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes a data file of KIND: the header, then SLOTS slots made by FILL,
// then the end slot.
template <typename Fill>
bool WriteDataFile(const std::string& path, const IsamDescriptor& descriptor, int64_t slots, Fill fill) {
    isam::Layout layout;
    if (!isam::LayoutFromDescriptor(descriptor, &layout)) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    unsigned char header[isam::kHeaderSize];
    isam::EncodeHeader(layout, header);
    std::fwrite(header, 1, sizeof header, out);
    std::vector<unsigned char> slot(static_cast<std::size_t>(descriptor.recordLength));
    for (int64_t n = 0; n < slots; ++n) {
        std::memset(slot.data(), 0, slot.size());
        fill(n, slot.data());
        std::fwrite(slot.data(), 1, slot.size(), out);
    }
    isam::FillEndSlot(slot.data(), descriptor.recordLength);
    std::fwrite(slot.data(), 1, slot.size(), out);
    return std::fclose(out) == 0;
}

void Item(int64_t n, unsigned char* slot) {
    CheckRecord item{};
    if (n == 0) {
        item = NewControlRecord("01/01/26");
    } else {
        CopyText(item.payee, "Payee " + std::to_string(n % 300));
        static_cast<void>(BuildItemKeys(item, static_cast<int>(n)));
        CopyText(item.date, "03/04/26");
        item.amount = 1.25;
        item.category = 'G';
    }
    std::memcpy(slot, &item, sizeof item);
}

struct Case {
    const char* what;
    std::string name;  // data set name in the folder
    RecordKind kind;
};

// Checks CASE in a child; prints its line.
void Run(const Case& c) {
    const std::string path = HostPath(c.name) + ".IDT";
    const double megabytes = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const long before = PeakKiB();
        const Clock::time_point from = Clock::now();
        const DataSetCheck check = CheckDataSet(c.name, c.kind);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
        char line[256];
        const int n = std::snprintf(line, sizeof line, "%ld %.1f %zu", before, ms, check.problems.size() + check.unlisted);
        if (write(pipeFds[1], line, static_cast<std::size_t>(n)) != n) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    char line[256] = {};
    const long got = read(pipeFds[0], line, sizeof line - 1);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    long before = 0;
    double ms = 0;
    std::size_t problems = 0;
    // The child's line: the memory before the check, its time and the problems found.
    char* at = line;
    char* end = nullptr;
    if (got > 0) {
        before = std::strtol(at, &end, 10);
        if (end != at) ms = std::strtod(at = end, &end);
        if (end != at) problems = static_cast<std::size_t>(std::strtoull(at = end, &end, 10));
    }
    if (got <= 0 || end == at) {
        std::printf("%-20s the check failed\n", c.what);
        return;
    }
    std::printf("%-20s %10.1f MB %10.1f MB %10.1f MB %10.1f ms %9zu\n", c.what, megabytes,
                static_cast<double>(before) / 1024.0, static_cast<double>(usage.ru_maxrss) / 1024.0, ms, problems);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "pennant-checker-bench";
    fs::create_directories(folder);
    fs::current_path(folder);

    bool made = WriteDataFile("Checks.IDT", kCheckDescriptor, 10000, Item);
    made = made && WriteDataFile("Payees.IDT", kPayeeDescriptor, 200000, [](int64_t n, unsigned char* slot) {
        PayeeRecord payee{};
        CopyText(payee.payeeName, "Payee number " + std::to_string(n));
        payee.printFlag = 1;
        std::memcpy(slot, &payee, sizeof payee);
    });
    made = made && WriteDataFile("Deleted.IDT", kCheckDescriptor, 2000000, [](int64_t n, unsigned char* slot) {
        Item(n % 9999 + 1, slot);
        std::memcpy(slot, isam::kDeletedMark, isam::kMarkSize);
    });
    made = made && WriteDataFile("Holes.IDT", kCheckDescriptor, 3, Item) && truncate("Holes.IDT", off_t{1} << 30) == 0;
    made = made && WriteDataFile("Long.IDT", kCheckDescriptor, 3, Item) && truncate("Long.IDT", off_t{1} << 31) == 0;
    if (made) {
        const int fd = open("Long.IDT", O_WRONLY);
        made = fd >= 0 && pwrite(fd, "x", 1, (off_t{1} << 31) - 1) == 1 && close(fd) == 0;
    }
    if (!made) {
        std::fprintf(stderr, "checker_bench: the files could not be written in %s\n", folder.c_str());
        return 1;
    }

    std::printf("%-20s %13s %13s %13s %13s %9s\n", "file", "size", "before", "peak", "time", "problems");
    const Case cases[] = {
        {"full register", "Checks", RecordKind::kCheck},
        {"payees", "Payees", RecordKind::kPayee},
        {"deleted slots", "Deleted", RecordKind::kCheck},
        {"sparse, hole tail", "Holes", RecordKind::kCheck},
        {"sparse, too long", "Long", RecordKind::kCheck},
    };
    for (const Case& c : cases) Run(c);
    for (const char* file : {"Checks.IDT", "Payees.IDT", "Deleted.IDT", "Holes.IDT", "Long.IDT"}) fs::remove(file);
    return 0;
}
