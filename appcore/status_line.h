// The main window's status line, as text: the current account's three
// running values, or why the program has none to show.
#pragma once

#include <cstdint>
#include <string>

// "Balance: %9.2lf Next suggested check: %4d (%4d)" of BALANCE, NEXTCHECK and
// 6000 + NONCHECKCOUNTER. The line keeps its length and layout for every
// balance: one too wide for its nine characters is shown in them in
// thousands (K), millions (M), billions (G) or trillions (T) to the
// hundredth, and beyond that with an exponent.
std::string StatusLineText(double balance, int nextCheckNumber, int nonCheckCounter);

// What the status line shows while the account's running values could not
// be read or made (STATUS, the library's): "No register: " and the library's
// text, so that no made-up balance is ever shown.
std::string StatusLineErrorText(int16_t status);

// The balance as the status line's nine characters show it.
std::string StatusLineBalance(double value);
