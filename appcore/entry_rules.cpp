#include "appcore/entry_rules.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

AmountCheck CheckAmountText(const char* text, bool blanksAllowed, double* amount) {
    *amount = 0.0;
    if (text[0] == '\0') return AmountCheck::kEmpty;
    for (const char* p = text; *p != '\0'; ++p) {
        const bool allowed = std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || (blanksAllowed && *p == ' ');
        if (!allowed) return AmountCheck::kNotNumeric;
    }
    double value = 0.0;
    if (std::sscanf(text, "%lf", &value) != 1) value = 0.0;
    if (!(value > 0.0)) return AmountCheck::kNotPositive;
    *amount = value;
    return AmountCheck::kOk;
}

}  // namespace

AmountCheck CheckAmount(const char* text, double* amount) { return CheckAmountText(text, false, amount); }

AmountCheck CheckCorrectedAmount(const char* text, double* amount) { return CheckAmountText(text, true, amount); }

const char* AmountMessage(AmountCheck check) {
    switch (check) {
    case AmountCheck::kEmpty: return "Amount must be entered";
    case AmountCheck::kNotNumeric: return "Amount must be numeric";
    case AmountCheck::kNotPositive: return "Amount must be > 0";
    case AmountCheck::kOk: break;
    }
    return "";
}

int ParseCheckNumber(const char* text) {
    int number = 0;
    if (std::sscanf(text, "%d", &number) != 1) return 0;
    return number;
}

bool IsMiscPayee(const char* name) {
    static const char kMisc[] = "MISC";
    for (int i = 0; i < 4; ++i) {
        if (name[i] == '\0') return false;
        if (std::toupper(static_cast<unsigned char>(name[i])) != kMisc[i]) return false;
    }
    return true;
}
