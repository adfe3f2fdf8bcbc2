// lcTextTable: the table of localised texts by key that every localisation file holds.
#pragma once

#include "lcTextEntry.h"
#include "qkStringHashTable.h"

#include <cstdint>

// Owns its entries, keyed by the table form of a key: every character cut to its low 8 bits, then the ASCII
// letters lower-cased, so that keys match without regard to case. A copy holds its own copies of the entries
// in the same buckets and the same order, so that a copied file resolves its references as the original does.
class lcTextTable
{
public:
    // Sized for 100 keys; grows through the prime list as entries are added.
    lcTextTable();
    lcTextTable(const lcTextTable& other);
    lcTextTable& operator=(const lcTextTable& other);
    virtual ~lcTextTable();

    // The table form of a key. A wide character whose low 8 bits are zero ends the key there, as the core's
    // narrowing does; a null key gives the empty form.
    static void MakeTableKey(qkString& out, const char16_t* key, uint32_t length);
    static void MakeTableKey(qkString& out, const qkUniString& key);
    static void MakeTableKey(qkString& out, const char* key);

    // The entry under a table form, or null.
    lcTextEntry* FindTableKey(const qkString& tableKey) const;
    // The entry of a key given as written (8-bit), or null; short keys are looked up without allocating.
    lcTextEntry* FindKey(const char* key) const;
    uint32_t GetCount() const { return m_Table.Size(); }

    template <class Visit> void ForEachEntry(Visit visit)
    {
        for (auto& node : m_Table)
            visit(node.m_Value);
    }
    template <class Visit> void ForEachEntry(Visit visit) const
    {
        for (const auto& node : m_Table)
            visit(node.m_Value);
    }

protected:
    // The entry under the table form, inserted empty when absent; null when no memory could be had.
    lcTextEntry* InsertTableKey(const qkString& tableKey);
    void RemoveTableKey(const qkString& tableKey);
    void RemoveAllEntries();

private:
    void CopyEntries(const lcTextTable& other);

    qkStringHashTable<lcTextEntry> m_Table;
};
