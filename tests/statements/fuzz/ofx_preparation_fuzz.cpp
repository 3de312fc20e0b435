// The OFX preparation on any bytes: it never crashes; what it accepts has
// valid dates, and the library's text holds no bare "&".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "statements/calendar_date.h"
#include "statements/ofx_preparation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PreparedOfx prepared;
    ReadError error;
    if (!PrepareOfx(bytes, "USD", &prepared, &error)) {
        if (error.message.empty()) std::abort();
        return 0;
    }
    for (const OfxTransactionText& t : prepared.transactions)
        if (!IsValidDate(t.date.year, t.date.month, t.date.day)) std::abort();
    // Escaping twice changes nothing more: every "&" left begins a reference.
    const std::string whole = LibraryText(prepared, 0, prepared.transactions.size());
    if (EscapeBareAmpersands(whole) != whole) std::abort();
    // The pieces begin at the first transaction and go forward.
    const std::vector<std::size_t> starts = LibraryPieceStarts(prepared, 1);
    if (starts.empty() || starts[0] != 0) std::abort();
    for (std::size_t k = 1; k < starts.size(); ++k)
        if (starts[k] <= starts[k - 1] || starts[k] >= prepared.transactions.size()) std::abort();
    return 0;
}
