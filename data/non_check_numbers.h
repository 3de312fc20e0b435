// The non-check series: every item that is not a check is numbered 6000 + the
// account's non-check counter, and the counter always moves to a number no
// item carries yet (a check may have been typed with a number of the series).
#pragma once

#include "isam/isam.h"

inline constexpr int kAllNonCheckNumbersUsed = -1;
inline constexpr int kNonCheckNumbersUnknown = -2;

// The first counter from COUNTER upward (1 to 3999), then from 1, whose number
// 6000 + counter no item of the open data set SET carries.
// kAllNonCheckNumbersUsed when every number is in use; kNonCheckNumbersUnknown
// when SET cannot be read (its next store reports that).
int NextFreeNonCheckCounter(IsamFile* set, int counter);
