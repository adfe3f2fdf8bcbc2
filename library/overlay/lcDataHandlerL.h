// lcDataHandlerL: the program's table of localised texts, the loaded files of the chosen language.
#pragma once

#include "lcFileL.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>

// Holds the localisation files in load order and answers which text a key has: the current file first, then
// every file in load order. It resolves the '&' references between texts after loading and lets the editor
// change texts in the file they came from. Files are held by value and may move when one is added, so no
// pointer to a file or an entry is kept across loads.
class lcDataHandlerL
{
public:
    // The folder of the language files under the program folder.
    static constexpr const char* s_TextsFolder = "..\\data\\overlay\\texts\\";

    lcDataHandlerL();
    lcDataHandlerL(const lcDataHandlerL&) = delete;
    lcDataHandlerL& operator=(const lcDataHandlerL&) = delete;
    virtual ~lcDataHandlerL();

    // Loads the file of the path into a new lcFileL; on success it is appended, or copied over the file of the
    // same identity, which keeps its place. On failure nothing changes.
    bool AddFile(const char* path);
    // AddFile; on success the file of the path becomes the current file.
    bool LoadFile(const char* path);
    // The index of the first file of the path's identity, or -1.
    int32_t FindFile(const char* path) const;
    // The file at the index, null for an index out of range (-1 included).
    lcFileL* GetFile(int32_t index);
    int32_t GetFileCount() const { return static_cast<int32_t>(m_Files.size()); }
    // The file of the path becomes the current file, or none when no such file is loaded; true when found.
    bool SetCurrentFile(const char* path);
    lcFileL* GetCurrentFile();

    // With the flag clear the entry in the current file (null without one); with it set the current file
    // first, then every file in load order.
    lcTextEntry* FindEntry(const qkUniString& key, bool allFiles) const;
    lcTextEntry* FindEntry(const char* key, bool allFiles) const;
    lcTextEntry* FindTableEntry(const qkString& tableKey, bool allFiles) const;
    // The text of the key in any file, or the empty default text.
    const qkUniString& GetText(const qkUniString& key) const;
    const qkUniString& GetText(const char* key) const;
    // The source file of the key's entry in any file, or the empty default (also for a null key).
    const qkString& GetSourceFile(const char* key) const;
    // Sets the text in the loaded file of the path; reports and gives false when that file is not loaded.
    bool SetText(const char* path, const char* key, const qkUniString& text);
    // With the flag set every file in load order resolves its references across all files; with it clear
    // the current file alone, in itself.
    void ResolveReferences(bool allFiles);

    // Forgets every file; there is no current file any more.
    void Clear();
    // Loads every file of the folder and its subfolders that matches "*_" + language + ".loc", in the sorted
    // order of their normalised paths, then resolves the references across all files. The number of files
    // loaded.
    uint32_t LoadLanguage(const qkString& textsFolder, const qkString& language);
    // "Reload Localisation": Clear, then LoadLanguage, so that every text comes once from its file again and
    // its references are resolved again.
    uint32_t ReloadLanguage(const qkString& textsFolder, const qkString& language);

private:
    lcFileL* CurrentFile() const;

    qkVector<lcFileL> m_Files;
    int32_t m_Current = -1;
    qkUniString m_DefaultText;
    qkString m_DefaultSourceFile;
};
