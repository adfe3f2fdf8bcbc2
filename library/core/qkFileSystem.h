// qkFileSystem: the file and folder functions of the library, with the search folders and the mounted
// archives, for 8-bit and 16-bit names.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>

class qkDateTime;
class qkVString;

// A relative name that does not exist as given is looked for in each search folder of the library globals,
// in their order; the files inside mounted archives (qkMountedArchiveLookup) count as existing for the 8-bit
// functions. Every disk access goes through pfDiskPath, so names are found whatever the case of their
// components, and files and folders created keep the case they are given. Failures are told by the result
// only, never through the error manager.

// The vector of 16-bit names that the 16-bit listings fill.
using qkVUniString = qkVector<qkUniString>;

// The library's search folders (the data search paths of the library globals).
qkVString& qkGetSearchFolders();

// The path itself when it exists on disk or in the mounted archives; else the first search folder + "/" +
// path that exists on disk or in the archives; else the path itself. Absolute paths are not searched.
void qkResolvePath(qkString& out, const qkString& path);
// For an opener that goes to the disk next: the disk path (pfDiskPath) of the path itself or else of the first
// search folder + "/" + path that exists on the disk, found in one lookup; false, with the disk path of the
// path itself, when none exists. The mounted archives are not consulted: an opener asks them first.
bool qkResolveDiskPath(qkString& diskPath, const qkString& path);
// The disk has the name (with search, after qkResolvePath).
bool qkPathExists(const qkString& path, bool search);
// False for an empty path; the disk or the mounted archives have it.
bool qkFileExists(const qkString& path, bool search);
// The resolved name is a folder on the disk.
bool qkIsDirectoryPath(const qkString& path);
// The resolved name may be written.
bool qkIsPathWritable(const qkString& path);
// The archive entry's size, else the size on disk of the resolved name; 0 when absent. A file of 4 GiB or
// more gives 0xFFFFFFFF.
uint32_t qkGetFileSize(const qkString& path);
// The archive entry's time, else the last-write time of the resolved file in UTC or local time; the
// all-zero record when it cannot be read. The short form takes local time.
void qkGetFileTime(qkDateTime& out, const qkString& path, bool utc);
void qkGetFileTime(qkDateTime& out, const qkString& path);
// Copies, overwriting the target; when that fails on a read-only target, clears its read-only attribute and
// copies once more.
bool qkCopyFileForced(const qkString& target, const qkString& source);
// Clears (writable true) or sets the read-only attribute: 0, or -1 with errno set.
int qkSetFileWritable(const qkString& path, bool writable);
bool qkRemoveFile(const qkString& path);
bool qkRemoveFileByCopy(const qkString& path);
// When the path exists: whether it is a folder; else creates one folder level (canonical form, case kept).
bool qkMakeDirectory(const qkString& path);
// The shell's wildcard match (several patterns separated by ';', "*.*" for all); false when either is empty.
bool qkMatchSpec(const qkString& name, const qkString& pattern);

// Appends to the list the names in the folder that match the pattern, each as the folder in normal form
// with a trailing backslash followed by the name as found on the disk; with folders only, just the folders.
// Recursive goes down every subfolder (not through symbolic links). When the list was empty on entry, the
// mounted archives add their matching entries, and sort orders the list (empty first, then without regard to
// case) and removes names that repeat their predecessor without regard to case.
void qkListFiles(qkVString& list, const qkString& folder, const qkString& pattern, bool recursive, bool sort,
                 bool foldersOnly);
// Empties the vector and fills it with qkListFiles, not recursive, sorted, files and folders.
void qkListFilesToVector(qkVString& vector, const qkString& folder, const qkString& pattern);
// The same with recursion, files and folders or folders only.
void qkListFilesRecursiveToVector(qkVString& vector, const qkString& folder, const qkString& pattern, bool foldersOnly);

// The 16-bit forms: the same behaviour without the mounted archives (each search folder widened byte by
// byte), through UTF-8 names on the disk.
void qkResolvePathW(qkUniString& out, const qkUniString& path);
bool qkPathExistsW(const qkUniString& path, bool search);
bool qkFileExistsW(const qkUniString& path, bool search);
bool qkIsDirectoryPathW(const qkUniString& path);
void qkGetFileTimeW(qkDateTime& out, const qkUniString& path, bool utc);
bool qkMakeDirectoryW(const qkUniString& path);
bool qkCopyFileForcedW(const qkUniString& target, const qkUniString& source);
int qkSetFileWritableW(const qkUniString& path, bool writable);
bool qkRemoveFileW(const qkUniString& path);
bool qkRemoveFileByCopyW(const qkUniString& path);
bool qkMatchSpecW(const qkUniString& name, const qkUniString& pattern);
// Sets the last-write time of an existing file from the record taken as UTC (seconds); always true.
bool qkSetFileTimeW(const qkUniString& path, const qkDateTime& time);
// Sorting compares with qkWcsICmp.
void qkListFilesW(qkVUniString& list, const qkUniString& folder, const qkUniString& pattern, bool recursive, bool sort,
                  bool foldersOnly);
void qkListFilesToVectorW(qkVUniString& vector, const qkUniString& folder, const qkUniString& pattern);
void qkListFilesRecursiveToVectorW(qkVUniString& vector, const qkUniString& folder, const qkUniString& pattern,
                                   bool foldersOnly);
