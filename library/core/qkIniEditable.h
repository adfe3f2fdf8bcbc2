// qkIniEditable: an INI file that the program changes and writes back, keeping its comments and order.
#pragma once

#include "qkINI.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

// The INI file with its lines kept as text beside the parsed tables. Each change is recorded as a pending
// edit; saving rewrites only the lines that the edits touch, so comments, blank lines and the order of the
// file survive. Values are written so that the reader gives them back exactly, and a file is replaced only
// by a new text written whole.
class qkIniEditable : public qkINI
{
public:
    // One pending edit: the section's header text "[NAME]", the key and the new value.
    struct Edit
    {
        qkString m_Header;
        qkString m_Key;
        qkString m_Value;
    };

    qkIniEditable();
    ~qkIniEditable() override;

    // Reads the file and keeps its lines; forgets the edits still pending from an earlier file.
    bool Load(const qkString& fileName, bool keepOrder, bool buildInheritance);
    // False when the key's value is already the same (ignoring case).
    bool SetString(const char* section, const char* key, const qkString& value);
    bool SetString(const char* section, const char* key, const char* value);
    bool SetBool(const char* section, const char* key, bool value);
    bool SetInt(const char* section, const char* key, int32_t value);
    bool SetFloat(const char* section, const char* key, float value);
    void AddSection(const char* name);
    void AddKey(const char* section, const char* key, const qkString& value);
    // Applies the pending edits to the lines and empties the edit lists.
    void ApplyEdits();
    // Writes the edited lines back; with make backup, copies the file to "<name>.bak" first.
    bool Save(bool makeBackup);
    // Writes the tables instead of the lines; with skip when unchanged, leaves a file that already holds the
    // same tables untouched.
    bool SaveFromTables(bool makeBackup, bool skipWhenUnchanged);

    const qkVString& GetLines() const { return m_Lines; }
    uint32_t GetPendingAdditions() const { return static_cast<uint32_t>(m_Additions.size()); }
    uint32_t GetPendingChanges() const { return static_cast<uint32_t>(m_Changes.size()); }

private:
    void MakeBackup() const;
    // The index of the line holding the section's first header, or -1.
    int32_t FindHeaderLine(const qkString& header) const;
    void ApplyAddition(const Edit& edit);
    void ApplyChange(const Edit& edit);
    // Writes the text to a new file in the target's folder and puts it in the target's place.
    bool WriteWhole(const qkString& text);

    qkVString m_Lines;
    qkVector<Edit> m_Additions;
    qkVector<Edit> m_Changes;
    bool m_EditKeepOrder = false;
    // The file began with a UTF-8 byte-order mark, which saving writes back.
    bool m_ByteOrderMark = false;
};
