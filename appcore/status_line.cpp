#include "appcore/status_line.h"

#include <cmath>
#include <cstdio>

#include "data/money.h"
#include "isam/isam.h"

namespace {

constexpr int kBalanceWidth = 9;

bool Fits(const char* text) { return std::snprintf(nullptr, 0, "%s", text) <= kBalanceWidth; }

}  // namespace

std::string StatusLineBalance(double value) {
    // Beyond 2^53 cents a double holds no cents to round to (and the rounding
    // would overflow).
    const double balance = std::fabs(value) < 9e15 ? RoundToCent(value) : value;
    char text[64];
    std::snprintf(text, sizeof text, "%*.2f", kBalanceWidth, balance);
    if (Fits(text) || !std::isfinite(balance)) return text;
    // Too wide for the field: the largest unit whose hundredths fit.
    static const struct {
        double size;
        char letter;
    } kUnits[] = {{1e3, 'K'}, {1e6, 'M'}, {1e9, 'G'}, {1e12, 'T'}};
    for (const auto& unit : kUnits) {
        std::snprintf(text, sizeof text, "%*.2f%c", kBalanceWidth - 1, balance / unit.size, unit.letter);
        if (Fits(text)) return text;
    }
    // "1.23e+15", "-1.2e+308": nine characters at most for any double.
    std::snprintf(text, sizeof text, "%*.*e", kBalanceWidth, balance < 0 ? 1 : 2, balance);
    if (!Fits(text)) std::snprintf(text, sizeof text, "%*.0e", kBalanceWidth, balance);
    return text;
}

std::string StatusLineText(double balance, int nextCheckNumber, int nonCheckCounter) {
    char line[96];
    std::snprintf(line, sizeof line, "Balance: %s Next suggested check: %4d (%4d)", StatusLineBalance(balance).c_str(),
                  nextCheckNumber, 6000 + nonCheckCounter);
    return line;
}

std::string StatusLineErrorText(int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    return std::string("No register: ") + text;
}
