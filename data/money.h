// Amounts of money are kept to the cent: every amount typed and every sum
// stored or shown is the double nearest a whole number of cents, so that
// adding and taking away the same cents comes back to exactly 0.00 and a
// sum never shows as "-0.00".
#pragma once

// VALUE rounded to the nearest cent (halves away from zero); a zero of
// either sign, and anything that rounds to zero, is +0.0. A value that is
// not finite is given back as it is.
double RoundToCent(double value);

// The sum A + B, rounded to the cent.
inline double AddCents(double a, double b) { return RoundToCent(a + b); }
