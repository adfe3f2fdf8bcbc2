// qkMountedArchiveLookup: the hook by which the mounted archive table answers the file functions.
#pragma once

#include "qkForward.h"
#include <cstdint>

// The questions the file functions (qkFileExists, qkGetFileSize, qkGetFileTime, qkResolvePath, qkListFiles)
// ask of the files inside mounted archives. The mounted archive table installs its answers with
// qkSetMountedArchiveLookup when it is created and removes them (null) when it is destroyed; while none is
// installed, or for a member left null, the file functions look on the disk only. Names are given as the
// caller wrote them; the table normalises them itself.
struct qkMountedArchiveLookup
{
    // The archives hold the name.
    bool (*m_Contains)(const qkString& name) = nullptr;
    // The entry's uncompressed size; 0 when absent.
    uint32_t (*m_GetSize)(const qkString& name) = nullptr;
    // The entry's time into the record; false, leaving it alone, when absent.
    bool (*m_GetFileTime)(const qkString& name, qkDateTime& out) = nullptr;
    // Appends the matching entry names below the folder (lower case, normalised).
    void (*m_ListFiles)(qkVString& list, const qkString& folder, const qkString& pattern, bool recursive,
                        bool foldersOnly) = nullptr;
};

// Installs the lookup (copied); null removes it, so that the file functions behave as disk-only again.
void qkSetMountedArchiveLookup(const qkMountedArchiveLookup* lookup);
// The installed lookup, or null while no archives are mounted.
const qkMountedArchiveLookup* qkGetMountedArchiveLookup();
