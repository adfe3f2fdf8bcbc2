// qgTextureCache: one archive of converted textures, "Cache.pak" in a texture cache folder.
#pragma once

#include "qkString.h"

#include <memory>

class qgTextureDx;
class qkDateTime;
class qkFileZipDir;

// The converted textures of one cache folder, kept as DDS entries of a zip-directory archive whose dates are
// the dates of the sources they were made from. The archive stays open for reading; a Put switches it to
// appending for the one entry and opens it for reading again, so that the entry is found at once.
class qgTextureCache
{
public:
    qgTextureCache();
    virtual ~qgTextureCache();
    qgTextureCache(const qgTextureCache&) = delete;
    qgTextureCache& operator=(const qgTextureCache&) = delete;

    // Stores the archive path and opens an existing archive for reading (always true).
    bool SetPath(const qkString& path);
    const qkString& GetPath() const { return m_Path; }
    // Reading: nothing when no archive file exists yet (what is open stays); else the archive opened with
    // "r" and its entry table read. Writing: opened with "wa". False, reported, when it cannot be opened.
    bool Open(bool read);
    // Whether the open archive holds the entry (its file name, without regard to case).
    bool Has(const qkString& entry) const;
    // The entry's zip date; false, the date untouched, without the entry.
    bool GetDate(const qkString& entry, qkDateTime& date) const;
    // The texture made from the entry's DDS data with its own levels; false without the entry or when the
    // data makes no texture (a damaged entry counts as absent).
    bool Get(const qkString& entry, qgTextureDx& texture);
    // Appends the texture's DDS form as the entry, stored, dated (the empty date: now).
    bool Put(const qkString& entry, qgTextureDx& texture, const qkDateTime& date);
    // The archive, or null when none could be opened.
    qkFileZipDir* GetArchive() const { return m_Archive.get(); }
    bool IsOpen() const { return m_Opened; }

private:
    qkString m_Path;
    std::unique_ptr<qkFileZipDir> m_Archive;
    bool m_Opened = false;
};
