/*
 * Finds a free number in the non-check series by probing the data set's key 1, one candidate at a
 * time.
 */
#include "data/non_check_numbers.h"

#include "data/records.h"

int NextFreeNonCheckCounter(IsamFile* set, int counter) {
    const int span = kMaxItemNumber - kNonCheckBase;  // 3999 numbers
    const int start = counter < 1 || counter > span ? 1 : counter;
    for (int step = 0; step < span; ++step) {
        // Wraps within 1 to span: start 3999 tries 3999, then 1, then 2.
        const int candidate = (start - 1 + step) % span + 1;
        char key[5];
        if (!FormatNumberKey(kNonCheckBase + candidate, key)) continue;
        CheckRecord scratch;
        const int16_t status = ReadISAM(set, 1, key, &scratch);
        if (status == ISAM_NOT_FOUND) return candidate;
        if (status != ISAM_OK) return kNonCheckNumbersUnknown;
    }
    return kAllNonCheckNumbersUsed;
}
