// pennant-ofx SECONDS MEMORY-BYTES FILE: the OFX library run on FILE in a
// program of its own, so that a window program with threads never runs the
// library in a copy of itself (a fork may only make the calls that are safe
// in a signal handler, and the library makes many others), and a crash or a
// hang of the library costs only this process. It first limits its own CPU
// time to SECONDS and its address space to MEMORY-BYTES, then writes what the
// library read on its standard output as ofx_report.h describes, and exits 0.
// The reader that starts it stops it at the end of its time.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <libofx/libofx.h>

#include "statements/ofx_report.h"

#if defined(__SANITIZE_ADDRESS__)
#define PENNANT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PENNANT_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

std::string Clean(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        if (*p != kOfxReportField && *p != kOfxReportRecord) out += *p;
    return out;
}

int OnTransaction(const struct OfxTransactionData data, void* context) {
    std::string* report = static_cast<std::string*>(context);
    *report += 'T';
    *report += kOfxReportField;
    *report += data.fi_id_valid ? Clean(data.fi_id) : "";
    *report += kOfxReportField;
    *report += data.name_valid ? Clean(data.name) : "";
    *report += kOfxReportField;
    *report += data.memo_valid ? Clean(data.memo) : "";
    *report += kOfxReportField;
    *report += data.check_number_valid ? Clean(data.check_number) : "";
    *report += kOfxReportField;
    *report += std::to_string(data.transactiontype_valid ? static_cast<int>(data.transactiontype) : -1);
    *report += kOfxReportRecord;
    return 0;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    char* end = nullptr;
    const long long seconds = std::strtoll(argv[1], &end, 10);
    if (*end != '\0' || seconds < 0) return 2;
    const long long memoryBytes = std::strtoll(argv[2], &end, 10);
    if (*end != '\0' || memoryBytes <= 0) return 2;
    rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds + 1)};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0) return 3;
        // Under AddressSanitizer the shadow memory alone passes any such limit.
#ifndef PENNANT_ADDRESS_SANITIZER
    rlimit memory{static_cast<rlim_t>(memoryBytes), static_cast<rlim_t>(memoryBytes)};
    if (setrlimit(RLIMIT_AS, &memory) != 0) return 3;
#else
    (void)memoryBytes;
#endif

    // The report keeps standard output; whatever the library prints goes nowhere.
    const int report = dup(STDOUT_FILENO);
    const int devnull = open("/dev/null", O_WRONLY);
    if (report < 0 || devnull < 0) return 3;
    dup2(devnull, STDOUT_FILENO);
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg =
        ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;

    std::string text;
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_transaction_cb(context, OnTransaction, &text);
    const int status = libofx_proc_file(context, argv[3], OFX);
    libofx_free_context(context);
    text += 'E';
    text += kOfxReportField;
    text += std::to_string(status);
    text += kOfxReportRecord;
    // _exit: what the library keeps till the end is no concern of a process
    // that ends here (and a leak check at exit would only report the library's).
    _exit(WriteAll(report, text) ? 0 : 3);
}
