// Making a data set from nothing with its first contents. Each replaces the
// data set it makes, reports through progress lines in the main client window
// and returns the last library status (ISAM_OK when the new data set is in
// place). The new data set is made whole under a name of its own
// and only then takes the real one's place: a routine that fails (its
// library text is the last progress line) leaves the earlier data set as it
// was, or none where there was none.
#pragma once

#include <cstdint>

// "Accnt" with the default account "0".
[[nodiscard]] int16_t CreateAccountMaster();
// currentPath + checkFileName with a fresh control record; on success balance
// 0.00, non-check counter 1 and next suggested check 0.
[[nodiscard]] int16_t CreateCheckSet();
// currentPath + categoryFileName with the 26 letters and their default names.
[[nodiscard]] int16_t CreateCategorySet();
// currentPath + payeeFileName, one payee per name found on the account's
// non-voided items (pseudo-payees left out), paid-to-date their total.
[[nodiscard]] int16_t CreatePayeeSet();
