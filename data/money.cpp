#include "data/money.h"

#include <cmath>

double RoundToCent(double value) {
    if (!std::isfinite(value)) return value;
    // A whole number of cents divided by 100 is the double nearest that cent
    // value (the division is rounded correctly).
    const double rounded = std::round(value * 100.0) / 100.0;
    // -0.0 + 0.0 is +0.0: no sum reads "-0.00".
    return rounded + 0.0;
}
