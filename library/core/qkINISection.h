// qkINISection: one section of an INI file, the table of its keys and their text values.
#pragma once

#include "qkINIHashTable.h"

#include <cstdint>

class qkString;

// The keys of one INI section, stored upper-cased, each with its value text as written (trimmed and
// unquoted). The last line of a key in a section wins.
class qkINISection
{
public:
    qkINISection();
    virtual ~qkINISection();
    qkINISection(const qkINISection&) = delete;
    qkINISection& operator=(const qkINISection&) = delete;

    // Parses one cleaned line of the form key = value; a line without '=' stores nothing. A key longer than
    // 255 characters could never be looked up, so it is reported and dropped.
    void StoreKeyLine(const qkString& line);
    void StoreKeyLine(const char* line, uint32_t length);
    // The key and the value of a cleaned key line, as StoreKeyLine reads them (trimmed, the value unquoted).
    struct KeyLine
    {
        const char* m_Key = nullptr;
        uint32_t m_KeyLength = 0;
        const char* m_Value = nullptr;
        uint32_t m_ValueLength = 0;
    };
    // False for a line without '='.
    static bool SplitKeyLine(const char* line, uint32_t length, KeyLine& parts);
    // The stored value of the key (in any case), or null.
    const char* GetValue(const char* key) const;
    // The stored value of a key already upper-cased into a lookup buffer, with its hash.
    const char* GetValueUpper(const char* key, uint32_t length, uint32_t hash) const;
    // Only for a key that exists (given upper-cased): stores a copy of the new value; an absent key stays
    // absent.
    void SetValue(const char* key, const qkString& value);

    uint32_t GetKeyCount() const { return m_Keys.Size(); }
    // The keys in the table's iteration order: node->m_Key is the name, node->m_Value its value text.
    const qkINIHashTable& GetKeys() const { return m_Keys; }
    static const char* ValueOf(const qkINIHashTable::Node* node) { return static_cast<const char*>(node->m_Value); }

private:
    void Store(const char* key, uint32_t keyLength, const char* value, uint32_t valueLength);

    qkINIHashTable m_Keys;
};
