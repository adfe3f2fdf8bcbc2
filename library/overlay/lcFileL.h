// lcFileL: one localisation file in memory, its identity, its texts by key and its two readers.
#pragma once

#include "lcTextTable.h"
#include "qkString.h"

#include <cstdint>

class lcDataHandlerL;
class lcFileReader;
class qkUniString;
class qkVString;

// A localisation file (a UTF-16 ".loc" file of format version 2 or 3): its directory (normalised), name
// and extension, the version of the last header read, a modified flag, and its table of texts. Loading reads
// the file and the files it includes into this one object; the handler edits and resolves the texts.
class lcFileL : public lcTextTable
{
public:
    // Includes nest at most this deep below the file that is loaded.
    static constexpr uint32_t s_MaxIncludeDepth = 16;
    // A text that grows beyond this many characters (64 KiB of UTF-16) when its references are replaced is
    // cut there, with a report.
    static constexpr uint32_t s_MaxResolvedLength = 32768;

    lcFileL() = default;
    // The directory is normalised here (lower case, '\' for '/'); name and extension keep their case.
    lcFileL(const qkString& name, const qkString& extension, const qkString& directory);
    lcFileL(const lcFileL&) = default;
    lcFileL& operator=(const lcFileL&) = default;
    ~lcFileL() override;

    // directory + "\" + name + "." + extension.
    qkString GetPath() const;
    // The identity of a path: its directory normalised, "\", the file name without extension, ".", the
    // extension, the whole normalised once more. Paths that differ in case or in '/' against '\' agree.
    static void MakeIdentity(qkString& out, const qkString& path);

    // Reads the file at the path (the object's own path without one) into the table; true on success. A
    // failure is reported and leaves the entries read before it.
    bool Load();
    bool Load(const char* path);

    lcTextEntry* FindEntry(const qkUniString& key) const;
    lcTextEntry* FindEntry(const char* key) const;
    // Inserts the entry of the key, or resets an existing one: key as written = the key cut to 8 bits, empty
    // text, empty source file. The entry, or null when no memory could be had.
    lcTextEntry* AddEntry(const qkUniString& key);
    void RemoveEntry(const char* key);
    // Sets the modified flag; the key's entry takes the text, or a new entry is made with the text, an empty
    // key as written and an empty source file.
    void SetText(const char* key, const qkUniString& text);
    // Removes every entry and empties name, extension and directory; the version and the flag stay.
    void Clear();
    // Replaces each '&' reference of every text by the text of the key it names: looked up across the
    // handler's files when the flag is set and a handler is given, in this file otherwise.
    void ResolveReferences(bool allFiles, lcDataHandlerL* handler);

    const qkString& GetName() const { return m_Name; }
    const qkString& GetExtension() const { return m_Extension; }
    const qkString& GetDirectory() const { return m_Directory; }
    int32_t GetVersion() const { return m_Version; }
    bool IsModified() const { return m_Modified; }

private:
    friend class lcFileReader;

    // Load with the identities of the files being read, outermost first, which the reader of an include
    // checks for loops and depth.
    bool LoadNested(const char* path, qkVString& reading);
    void SetVersion(int32_t version) { m_Version = version; }

    qkString m_Extension;
    qkString m_Name;
    qkString m_Directory;
    int32_t m_Version = 0;
    bool m_Modified = false;
};
