#include "statements/ofx_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <libofx/libofx.h>

#include "statements/ofx_preparation.h"
#include "statements/statement_text.h"

#if defined(__SANITIZE_ADDRESS__)
#define PENNANT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PENNANT_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// What the child reports of one transaction. Fields go over the pipe
// separated by 0x1F, records by 0x1E (neither appears in a text we keep).
struct LibraryTransaction {
    std::string fitId, name, memo, checkNumber;
    int type = -1;
};

const char kField = '\x1F', kRecord = '\x1E';

std::string Clean(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        if (*p != kField && *p != kRecord) out += *p;
    return out;
}

int OnTransaction(const struct OfxTransactionData data, void* context) {
    std::string* report = static_cast<std::string*>(context);
    *report += 'T';
    *report += kField;
    *report += data.fi_id_valid ? Clean(data.fi_id) : "";
    *report += kField;
    *report += data.name_valid ? Clean(data.name) : "";
    *report += kField;
    *report += data.memo_valid ? Clean(data.memo) : "";
    *report += kField;
    *report += data.check_number_valid ? Clean(data.check_number) : "";
    *report += kField;
    *report += std::to_string(data.transactiontype_valid ? static_cast<int>(data.transactiontype) : -1);
    *report += kRecord;
    return 0;
}

#ifndef PENNANT_ADDRESS_SANITIZER
// The bytes of address space this process has mapped, read the way a child
// of fork may (open and read, no allocation); 0 when it cannot be read.
long long AddressSpaceInUse() {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    long long pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + (text[i] - '0');
    return pages * sysconf(_SC_PAGESIZE);
}
#endif

// The child: parses PATH with the library and writes what it found to FD.
[[noreturn]] void RunLibrary(const char* path, int fd, const OfxLimits& limits) {
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
    }
    rlimit cpu{static_cast<rlim_t>(limits.seconds), static_cast<rlim_t>(limits.seconds + 1)};
    setrlimit(RLIMIT_CPU, &cpu);
    // Under AddressSanitizer the shadow memory alone passes any such limit.
#ifndef PENNANT_ADDRESS_SANITIZER
    // The child starts with the parent's whole address space (a window
    // program's libraries, thread stacks and heaps), so the limit is what the
    // library may add to that, not a total the parent may already pass.
    const rlim_t allowed = static_cast<rlim_t>(AddressSpaceInUse() + limits.memoryBytes);
    rlimit memory{allowed, allowed};
    setrlimit(RLIMIT_AS, &memory);
#endif
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg =
        ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
    std::string report;
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_transaction_cb(context, OnTransaction, &report);
    const int status = libofx_proc_file(context, path, OFX);
    libofx_free_context(context);
    report += 'E';
    report += kField;
    report += std::to_string(status);
    report += kRecord;
    std::size_t written = 0;
    while (written < report.size()) {
        const ssize_t n = write(fd, report.data() + written, report.size() - written);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            _exit(3);
        }
        written += static_cast<std::size_t>(n);
    }
    _exit(0);
}

long long NowMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Runs the library on TEXT in a child; true with REPORT when it ended well.
bool ParseInChild(const std::string& text, const OfxLimits& limits, std::string* report) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/pennant-ofx-XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int file = mkstemp(name.data());
    if (file < 0) return false;
    bool wrote = true;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(file, text.data() + done, text.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            wrote = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    close(file);
    int pipeFds[2];
    if (!wrote || pipe2(pipeFds, O_CLOEXEC) != 0) {
        unlink(name.data());
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        unlink(name.data());
        return false;
    }
    if (child == 0) {
        close(pipeFds[0]);
        RunLibrary(name.data(), pipeFds[1], limits);
    }
    close(pipeFds[1]);
    const long long deadline = NowMilliseconds() + static_cast<long long>(limits.seconds) * 1000;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        const long long left = deadline - NowMilliseconds();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            if (ready < 0) timedOut = true;
            break;
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report->append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    unlink(name.data());
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::vector<std::string>> SplitReport(const std::string& report) {
    std::vector<std::vector<std::string>> records;
    std::size_t begin = 0;
    while (begin < report.size()) {
        std::size_t end = report.find(kRecord, begin);
        if (end == std::string::npos) break;  // an unfinished record: the child died writing it
        std::vector<std::string> fields;
        std::size_t f = begin;
        for (;;) {
            const std::size_t sep = report.find(kField, f);
            if (sep == std::string::npos || sep > end) {
                fields.push_back(report.substr(f, end - f));
                break;
            }
            fields.push_back(report.substr(f, sep - f));
            f = sep + 1;
        }
        records.push_back(std::move(fields));
        begin = end + 1;
    }
    return records;
}

// The library's transaction type as the OFX name it has.
const char* TypeName(int type) {
    static const char* const kNames[] = {"CREDIT", "DEBIT",     "INT",         "DIV",       "FEE",   "SRVCHG",
                                         "DEP",    "ATM",       "POS",         "XFER",      "CHECK", "PAYMENT",
                                         "CASH",   "DIRECTDEP", "DIRECTDEBIT", "REPEATPMT", "OTHER"};
    return type >= 0 && type < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[type] : "";
}

int CheckNumberOf(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.size() > 9) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool ReadOfx(std::string_view bytes, std::string_view expectedCurrency, const OfxLimits& limits, Statement* out,
             ReadError* error) {
    *out = Statement{};
    out->format = StatementFormat::kOfx;
    PreparedOfx prepared;
    if (!PrepareOfx(bytes, expectedCurrency, &prepared, error)) return false;
    std::string report;
    auto unreadable = [&]() {
        error->line = 0;
        error->message = kUnreadableStatement;
        return false;
    };
    if (!ParseInChild(prepared.libraryText, limits, &report)) return unreadable();
    std::vector<LibraryTransaction> found;
    bool ended = false;
    for (const std::vector<std::string>& fields : SplitReport(report)) {
        if (fields[0] == "T" && fields.size() == 6) {
            LibraryTransaction t;
            t.fitId = fields[1];
            t.name = ToProgramText(fields[2], TextEncoding::kUtf8);
            t.memo = ToProgramText(fields[3], TextEncoding::kUtf8);
            t.checkNumber = fields[4];
            // The child writes the type as a number (-1 for none); text
            // that holds none reads as 0, the first type.
            char* end = nullptr;
            const long type = std::strtol(fields[5].c_str(), &end, 10);
            t.type = end == fields[5].c_str() ? 0 : static_cast<int>(type);
            found.push_back(std::move(t));
        } else if (fields[0] == "E") {
            ended = true;
        }
    }
    // Each transaction we read must be one the library read: a count that
    // differs means one of us lost or invented a line.
    if (!ended || found.size() != prepared.transactions.size()) return unreadable();

    Statement result;
    result.format = StatementFormat::kOfx;
    result.facts = prepared.facts;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const OfxTransactionText& mine = prepared.transactions[i];
        const LibraryTransaction& theirs = found[i];
        if (mine.cents == 0) {
            result.notes.push_back("Line " + std::to_string(mine.lineNumber) + ": an amount of 0.00 left out");
            continue;
        }
        StatementLine line;
        line.lineNumber = mine.lineNumber;
        line.date = mine.date;
        line.cents = mine.cents;
        line.id = mine.fitId.empty() ? theirs.fitId : mine.fitId;
        line.type = theirs.type >= 0 ? TypeName(theirs.type) : mine.type;
        line.text = theirs.name.empty() ? mine.name : theirs.name;
        line.memo = theirs.memo.empty() ? mine.memo : theirs.memo;
        line.checkNumber = CheckNumberOf(theirs.checkNumber.empty() ? mine.checkNumber : theirs.checkNumber);
        result.lines.push_back(std::move(line));
    }
    *out = std::move(result);
    return true;
}
