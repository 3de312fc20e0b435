/*
 * Turns a resource name, with or without a decimal offset after a plus sign, into its number by a
 * lookup in a table built on first use.
 */
#include "tools/pennant-drive/resource_names.h"

#include <map>
#include <string>

#include "resources/resource.h"

namespace drive {

namespace {

const std::map<std::string, unsigned long, std::less<>>& Names() {
    static const std::map<std::string, unsigned long, std::less<>> names = {
#include "resource_names.inc"
    };
    return names;
}

}  // namespace

std::optional<unsigned long> ResourceNumber(std::string_view word) {
    unsigned long offset = 0;
    if (size_t plus = word.find('+'); plus != std::string_view::npos) {
        std::string_view digits = word.substr(plus + 1);
        // Four digits keep the offset to 9999 at most; a plus sign with nothing after it is
        // refused.
        if (digits.empty() || digits.size() > 4) return std::nullopt;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            offset = offset * 10 + static_cast<unsigned long>(c - '0');
        }
        word = word.substr(0, plus);
    }
    // The table's std::less<> lets find take the string_view without building a string.
    auto it = Names().find(word);
    if (it == Names().end()) return std::nullopt;
    return it->second + offset;
}

}  // namespace drive
