// The reference for every user action: the time to read a data file once,
// whole, from the page cache (open, read to the end, close).
//
//   read_once FILE [RUNS]   prints the median microseconds of RUNS reads (41)
//
// The buffer is page-aligned and allocated once: the kernel copies into an
// aligned buffer several times faster than into one that is not (a plain
// malloc of this size starts 16 bytes into a page), and the reference is the
// least a program must spend to have the file's bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_once FILE [RUNS]\n");
        return 2;
    }
    // RUNS is at least 1; text that holds no number counts as 0, so 1.
    char* end = nullptr;
    const long asked = argc > 2 ? std::strtol(argv[2], &end, 10) : 41;
    const int runs = argc > 2 && end == argv[2] ? 1 : static_cast<int>(std::max(1L, asked));
    struct stat info {};
    if (stat(argv[1], &info) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const size_t page = 4096;
    const size_t capacity = (static_cast<size_t>(info.st_size) / page + 1) * page;
    char* buffer = static_cast<char*>(std::aligned_alloc(page, capacity));
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto started = std::chrono::steady_clock::now();
        const int fd = open(argv[1], O_RDONLY);
        if (fd < 0) {
            std::perror(argv[1]);
            return 1;
        }
        size_t total = 0;
        ssize_t got = 0;
        while (total < capacity && (got = read(fd, buffer + total, capacity - total)) > 0)
            total += static_cast<size_t>(got);
        close(fd);
        if (got < 0) {
            std::perror(argv[1]);
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    std::free(buffer);
    return 0;
}
