// The data-set utilities of the main window's Maintenance menu. Each runs to
// its end inside the command, writing its progress into the main client
// window, and only while no activity window is open, since the windows share
// the data-set blocks these open and close.
#pragma once

#include <cstdint>

// "Re~org Check Data Set": after confirmation, rebuilds the check data set
// with every live item.
void CmdReorganizeChecks();
// "Start New ~Year": closes the year before today's: keeps the whole check
// data set as that year's archive, then rebuilds it leaving out every
// cleared item. A year with an archive is refused.
void CmdStartNewYear();
// "Re~build Payee Balances": every payee's paid-to-date from the items.
void CmdRebuildPayeeBalances();

// Rebuilds the current account's check data set (without its cleared items
// when DROPCLEARED); on success the running values are the carried ones, on
// failure they and the data set stay as they were. The library's status of
// the rebuild.
[[nodiscard]] int16_t ReorganizeChecks(bool dropCleared);
// Keeps the current account's check data set as the archive of year
// CLOSING, then rebuilds it without its cleared items; after a failure at
// any step the data set is as it was and there is no archive. The library's
// status (ISAM_DUPLICATE_KEY when the year has an archive already).
[[nodiscard]] int16_t StartNewYear(int closing);
// Recomputes the current account's payee totals; the library's status.
[[nodiscard]] int16_t RebuildPayeeBalances();
