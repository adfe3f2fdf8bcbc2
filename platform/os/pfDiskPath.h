// pfDiskPath: the one place where a name as the data and the code speak it becomes a path on the disk.
#pragma once

#include <string>

// Turns a name into the disk path to open: every '\' becomes '/', a leading drive ("C:") is dropped, and each
// component that does not exist as written is looked up without regard to case among its folder's entries
// (ASCII letters only), so that "data\maps\x.ini" opens Data/Maps/X.ini. Components that exist in no case, and
// all that follow them, keep the case they are given: a file or folder about to be created is named as asked.
// Folder listings are cached and read again when the folder changes. Never truncates: any length is kept.
std::string pfDiskPath(const char* name);

// True when the name exists on the disk (any kind of entry, following symbolic links), with its disk path
// in path (when not null) either way.
bool pfDiskPathExists(const char* name, std::string* path = nullptr);

// Forgets every cached folder listing (after a program removed or renamed entries behind the cache's back).
void pfDiskPathFlushCache();
