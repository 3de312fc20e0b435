// Money as whole cents. The records keep amounts as doubles; every sum the
// register, the exports and the summaries make is done in integer cents so
// that 9,999 items add up exactly and a balance prints the same everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using Cents = int64_t;

// The largest amount in cents we accept from a record: far beyond any real
// checkbook, small enough that 9,999 of them cannot overflow a sum.
inline constexpr Cents kMaxRecordCents = 100'000'000'000'000LL;  // a trillion dollars

// AMOUNT rounded to the nearest cent (halves away from zero). False (CENTS
// set to 0) when AMOUNT is not a finite number or lies beyond
// kMaxRecordCents, as only a damaged record holds.
[[nodiscard]] bool CentsFromAmount(double amount, Cents* cents);

// "-1234.56": the sign only when negative, no grouping, always two decimals.
std::string FormatCents(Cents cents);

// Reads "12", "12.5", "12.50", "$12.50" or ".50" (blanks around allowed) as
// cents. False for anything else, a third decimal included.
[[nodiscard]] bool ParseCents(std::string_view text, Cents* cents);
