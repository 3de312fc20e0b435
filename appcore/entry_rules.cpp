#include "appcore/entry_rules.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "data/money.h"
#include "data/records.h"

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// TEXT without the blanks before and after it.
std::string Trimmed(const char* text) {
    std::string s(text);
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// Digits, then at most one point with at most two digits after it.
bool IsCentAmount(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == text.size()) return true;
    if (text[at] != '.') return false;
    ++at;
    std::size_t decimals = 0;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
        ++decimals;
    }
    return at == text.size() && decimals <= 2;
}

AmountCheck CheckAmountText(const std::string& text, double* amount) {
    *amount = 0.0;
    if (!IsCentAmount(text)) return AmountCheck::kNotNumeric;
    // Only digits and a point are left; a lone point holds no number, which
    // counts as 0. from_chars reads a point whatever the user's locale.
    double read = 0.0;
    if (std::from_chars(text.data(), text.data() + text.size(), read).ec != std::errc()) read = 0.0;
    const double value = RoundToCent(read);
    if (!(value > 0.0)) return AmountCheck::kNotPositive;
    *amount = value;
    return AmountCheck::kOk;
}

}  // namespace

AmountCheck CheckAmount(const char* text, double* amount) {
    *amount = 0.0;
    if (text[0] == '\0') return AmountCheck::kEmpty;
    return CheckAmountText(text, amount);
}

AmountCheck CheckCorrectedAmount(const char* text, double* amount) {
    *amount = 0.0;
    if (text[0] == '\0') return AmountCheck::kEmpty;
    return CheckAmountText(Trimmed(text), amount);
}

const char* AmountMessage(AmountCheck check) {
    switch (check) {
        case AmountCheck::kEmpty: return "Amount must be entered";
        case AmountCheck::kNotNumeric: return "Amount must be numeric";
        case AmountCheck::kNotPositive: return "Amount must be > 0";
        case AmountCheck::kOk: break;
    }
    return "";
}

CheckNumberCheck CheckCheckNumber(const char* text, int* number) {
    *number = 0;
    const std::string digits = Trimmed(text);
    if (digits.empty()) return CheckNumberCheck::kEmpty;
    for (char c : digits) {
        if (!IsDigit(c)) return CheckNumberCheck::kNotDigits;
    }
    // Five digits and more are past any check number (and past an int).
    if (digits.size() > 4 && digits.find_first_not_of('0') < digits.size() - 4) return CheckNumberCheck::kOutOfRange;
    int value = 0;
    // At most four significant digits are left, so the conversion cannot overflow.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < 1 || value > kMaxCheckNumber) return CheckNumberCheck::kOutOfRange;
    *number = value;
    return CheckNumberCheck::kOk;
}

const char* CheckNumberMessage(CheckNumberCheck check) {
    switch (check) {
        case CheckNumberCheck::kEmpty: return "Check number must be entered";
        case CheckNumberCheck::kNotDigits: return "Check number must be digits only";
        case CheckNumberCheck::kOutOfRange: return "Check numbers run from 1 to 5999";
        case CheckNumberCheck::kOk: break;
    }
    return "";
}

int ParseCheckNumber(const char* text) {
    // Leading blanks and trailing text are allowed; a number past an int is none.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || number < INT_MIN || number > INT_MAX) return 0;
    return static_cast<int>(number);
}

bool IsMiscPayee(const char* name) {
    static const char kMisc[] = "MISC";
    for (int i = 0; i < 4; ++i) {
        if (name[i] == '\0') return false;
        if (std::toupper(static_cast<unsigned char>(name[i])) != kMisc[i]) return false;
    }
    return true;
}
