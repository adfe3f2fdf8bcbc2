// pfFile: the file and folder calls of the library: attributes, copy, delete, folders, current folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Every name is a name as the data and the code speak it: it goes through pfDiskPath, so '\' separates and
// the case of existing components does not matter. Failures leave errno set.

// What the disk knows of one file or folder.
struct pfFileInfo
{
    bool m_IsFolder = false;
    bool m_IsReadOnly = false; // no write permission for anybody
    uint64_t m_Size = 0;
    int64_t m_LastWrite = 0; // seconds since 1 January 1970, UTC
};

// True with the information when the name exists (following symbolic links).
bool pfGetFileInfo(const char* name, pfFileInfo* info);
// The read-only attribute: set removes every write permission, clear gives the owner write permission.
bool pfSetReadOnly(const char* name, bool readOnly);
// True when the file or folder may be written by this process.
bool pfIsWritable(const char* name);
// Copies a file with its permissions and last-write time. With failIfExists an existing target makes it
// fail. A source and target that are the same file fail without touching it.
bool pfCopyFile(const char* source, const char* target, bool failIfExists);
// Deletes a file (never a folder).
bool pfDeleteFile(const char* name);
// Creates one folder level; its name keeps the case it is given.
bool pfCreateFolder(const char* name);
// The current folder as the disk names it (any length); empty when it cannot be read.
std::string pfGetCurrentFolder();
// The folder that holds the running program's file, from its real path (links resolved, no "." or ".."),
// whatever the folder it was started from and however it was named on the command line; empty when the
// system does not say.
std::string pfGetProgramFolder();
// Changes the current folder (pfDiskPath's listings of relative names follow it).
bool pfSetCurrentFolder(const char* name);
// Creates a new empty file "<prefix>XXXXXX.tmp" with a unique name in the folder and returns its disk path,
// or the empty string when none could be created.
std::string pfGetTempFileName(const char* folder, const char* prefix);
// What pfReplaceFile did.
enum pfReplaceResult
{
    pfREPLACE_DONE = 0,
    pfREPLACE_NO_TEMPORARY = 1, // no temporary file could be made in the target's folder
    pfREPLACE_NOT_WRITTEN = 2,  // the new content could not be written whole or moved into place
};
// Replaces the file's whole content without ever leaving it half written: the data goes to a temporary file
// in the target's own folder, which is flushed to the disk and then renamed over the target in one step; a
// crash leaves the old file or the new one. An existing file keeps its permissions (a symbolic link is
// followed, so its target is replaced); a new one gets those the process gives to the files it creates. On
// failure the old file is as it was and no temporary file is left.
pfReplaceResult pfReplaceFile(const char* name, const char* data, size_t size);
// Sets the last-write (and last-access) time of an existing file, in seconds since 1970 UTC.
bool pfSetLastWrite(const char* name, int64_t secondsUtc);
