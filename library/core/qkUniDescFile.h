// qkUniDescFile: one text description, the wide texts of a language file by key.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkUniString.h"

// The texts of one description file of the current language, by 8-bit key, with the file's name within the
// language folder and the tag its loader gave, so that the description can be read again from another
// language's folder.
class qkUniDescFile
{
public:
    qkUniDescFile() : m_Texts(100) {}
    qkUniDescFile(const qkUniDescFile&) = delete;
    qkUniDescFile& operator=(const qkUniDescFile&) = delete;

    const qkString& GetName() const { return m_Name; }
    const qkString& GetTag() const { return m_Tag; }
    void SetName(const qkString& name) { m_Name = name; }
    void SetTag(const qkString& tag) { m_Tag = tag; }

    // The text of a key (exact spelling), or null when the description has none.
    const qkUniString* GetText(const char* key) const
    {
        const auto* node = m_Texts.Find(key);
        return node != nullptr ? &node->m_Value : nullptr;
    }
    // Enters the text under the key, replacing an earlier text of that key; false when no memory could be had.
    bool SetText(const qkString& key, const qkUniString& text)
    {
        auto* node = m_Texts.FindOrInsert(key);
        if (node == nullptr)
            return false;
        node->m_Value = text;
        return true;
    }
    const qkStringHashTable<qkUniString>& GetTexts() const { return m_Texts; }

private:
    qkString m_Name;
    qkString m_Tag;
    qkStringHashTable<qkUniString> m_Texts;
};
