// One program per working directory: two processes must never write the same
// data sets.
#pragma once

// Takes the working directory's lock for the life of the process. False when
// another Pennant holds it.
bool TakeInstanceLock();
