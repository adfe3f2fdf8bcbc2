// pfDiskPath: the one place where a name as the data and the code speak it becomes a path on the disk.
#pragma once

#include <cstddef>
#include <string>

// Turns a name into the disk path to open: every '\' becomes '/', a leading drive ("C:") is dropped, and each
// component that does not exist as written is looked up without regard to case among its folder's entries
// (ASCII letters only; the exact name wins, then the first in byte order), so that "data\maps\x.ini" opens
// Data/Maps/X.ini. Components that exist in no case, and all that follow them, keep the case they are given:
// a file or folder about to be created is named as asked. Never truncates: any length is kept.
// A ".." follows the disk, but right after a component that exists in no case it takes that component back, as
// the names are read where they were written: "DATA/..\..\DATA\x" from a folder without DATA opens ../DATA/x.
//
// Folder listings are cached. A listing is watched by the kernel's change notification and kept up to date
// from its events (without it, the folder's change time is checked at every use). A name whose every component
// is found exactly as written costs no call to the system; a miss or a name found in another case brings the
// cache up to date first (one call), so a file created or renamed a moment ago is found.
std::string pfDiskPath(const char* name);

// The name as a person reads it in a message on this platform: its disk path ('/' between folders, a drive
// dropped, each existing component in the case it has on the disk), so that it can be opened as shown;
// "..\data\x.ini" reads "../Data/x.ini" when the folder is "Data". Empty for null. For paths of files and
// folders only: names inside the data and the archives (archive entries, virtual names, keys) are shown as
// they are stored.
std::string pfDisplayPath(const char* name);

// True when the name exists on the disk (any kind of entry, following symbolic links), with its disk path
// in path (when not null) either way. The cache is brought up to date first.
bool pfDiskPathExists(const char* name, std::string* path = nullptr);

// The index of the first of count names that exists on the disk, or count when none does; path (when not
// null) receives the disk path of the one found. The cache is brought up to date once for the whole list,
// which is how a name is looked for in several search folders at the cost of one lookup.
size_t pfDiskPathFindFirst(const char* const* names, size_t count, std::string* path);

// Chooses whether listings are watched by change notification (the default) or checked by their folder's
// change time at every use, which is what happens when the system has no notification left to give; forgets
// every cached listing. Tests run the second form with it.
void pfDiskPathSetWatching(bool watching);

// Forgets every cached folder listing. (A change of the current folder needs no call: the listings of
// relative names follow every chdir and fchdir of the process: see pfCurrentFolderCalls.h.)
void pfDiskPathFlushCache();
