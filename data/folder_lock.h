// One program at a time changes the data sets of a folder: Pennant for as long
// as it runs, and each changing pennant-data command while it works. They all
// take the same lock, an advisory flock on ".pennant.lock" in the folder.
#pragma once

#include <string>

// Takes the working folder's lock for the life of the process. False when it
// cannot: *FAILURE is then "" when another program holds it, or else what the
// system said (the lock file could not be made or opened).
bool TakeFolderLock(std::string* failure);
