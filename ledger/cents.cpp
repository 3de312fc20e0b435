/*
 * Converts between stored doubles, integer cents and text.
 */
#include "ledger/cents.h"

#include <cmath>
#include <cstdio>
#include <string_view>

bool CentsFromAmount(double amount, Cents* cents) {
    *cents = 0;
    if (!std::isfinite(amount)) return false;
    // Rounding matters because 0.29 * 100.0 comes out just below 29, and a plain cast would give
    // 28.
    const double scaled = std::round(amount * 100.0);
    // Checked before the cast, which is undefined for a double outside the integer's range.
    if (std::fabs(scaled) > static_cast<double>(kMaxRecordCents)) return false;
    *cents = static_cast<Cents>(scaled);
    return true;
}

std::string FormatCents(Cents cents) {
    const bool negative = cents < 0;
    // Negated as unsigned, so even the smallest int64_t has a magnitude. -5 gives 5 and prints as
    // "-0.05".
    const uint64_t magnitude = negative ? 0u - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
    return text;
}

bool ParseCents(std::string_view text, Cents* cents) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    if (text.empty()) return false;
    Cents whole = 0;
    std::size_t i = 0;
    int wholeDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++wholeDigits) {
        // Leading zeros count too. Thirteen digits at most keep whole * 100 below 10^15, well
        // within Cents.
        if (wholeDigits >= 13) return false;  // beyond any amount a record holds
        whole = whole * 10 + (text[i] - '0');
    }
    int fraction = 0, fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fractionDigits) {
            if (fractionDigits == 2) return false;
            fraction = fraction * 10 + (text[i] - '0');
        }
        // "12.5" means 50 cents, not 5: the result is 1250.
        if (fractionDigits == 1) fraction *= 10;
    }
    // Refuses leftover characters, as in "12a" or "-5", and a "." without digits.
    if (i != text.size() || wholeDigits + fractionDigits == 0) return false;
    *cents = whole * 100 + fraction;
    return true;
}
