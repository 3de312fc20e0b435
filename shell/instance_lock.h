// One program per working directory: two processes must never write the same
// data sets (data/folder_lock.h: pennant-data's changing commands take the
// same lock).
#pragma once

#include <string>

// Takes the working directory's lock for the life of the process. False when
// it cannot: *FAILURE is "" when another program holds it, else the reason.
bool TakeInstanceLock(std::string* failure);
