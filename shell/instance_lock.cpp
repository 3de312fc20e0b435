/*
 * Takes the shell's one-program-per-folder lock through TakeFolderLock.
 */
#include "shell/instance_lock.h"

#include "data/folder_lock.h"

bool TakeInstanceLock(std::string* failure) { return TakeFolderLock(failure); }
