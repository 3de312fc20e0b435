#include <cstdio>

#include "appcore/dialog_utils.h"

int DateIsInvalid(const char* text) {
    int month = 0, day = 0, year = 0;
    if (std::sscanf(text, "%2d/%2d/%2d", &month, &day, &year) != 3) return 1;
    const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 1 && year <= 99;
    return valid ? 0 : 1;
}
