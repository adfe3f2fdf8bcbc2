// qkXMLStringPool: the process-wide pool of the names and values that XML documents hold.
#pragma once

#include "qkVirtualBase.h"

#include <cstdint>

class qkString;

// Interns the element names, attribute names and values of every XML document of the process, so that equal
// texts share one stored copy and nodes hold only references to it. Names are interned ignoring the case of
// ASCII letters (a name reads back with the spelling interned first); values keep their case, so that a file
// name or a display text never changes with the documents read before it. Entries are never removed; the
// pool is made on first use and destroyed with the library's other singletons.
class qkXMLStringPool : public qkVirtualBase
{
public:
    // The one pool, made on first use.
    static qkXMLStringPool* Get();
    // Destroys the one pool (the library's shutdown does it through the singleton list).
    ~qkXMLStringPool() override;

    // The stored entry equal to the text's first length characters, inserted when there is none. The empty
    // text gives the null reference (as does a refusal of the memory manager).
    const qkString* InternName(const char* text, uint32_t length);
    const qkString* InternName(const char* text);
    const qkString* InternValue(const char* text, uint32_t length);
    const qkString* InternValue(const char* text);

    // The text of a reference; a null reference reads as the empty text.
    static const char* Text(const qkString* entry);

    uint32_t GetNameCount() const { return m_Names.m_Count; }
    uint32_t GetValueCount() const { return m_Values.m_Count; }

    qkXMLStringPool(const qkXMLStringPool&) = delete;
    qkXMLStringPool& operator=(const qkXMLStringPool&) = delete;

private:
    qkXMLStringPool() = default;

    enum : uint32_t
    {
        InlineLength = 8
    };
    // A slot keeps the entry's length, its first characters and its text beside its hash, so that a lookup
    // of a short text reads nothing but the slot, and of a longer one only the text it compares.
    struct Slot
    {
        uint32_t m_Hash;
        uint32_t m_Length;
        char m_Inline[InlineLength];
        const char* m_Text;
        qkString* m_String;
    };
    // An open-addressing set of entries; the order of the entries is never looked at, only equality.
    struct Table
    {
        Slot* m_Slots = nullptr;
        uint32_t m_Capacity = 0; // a power of two, or 0 before the first entry
        uint32_t m_Count = 0;
    };

    const qkString* Intern(Table& table, const char* text, uint32_t length, bool ignoreCase);
    bool Grow(Table& table);
    qkString* NewEntry(const char* text, uint32_t length);
    void FreeTable(Table& table);

    Table m_Names;
    Table m_Values;
    // Entries are built in blocks of many strings, so that interning costs one allocation for the text only.
    void* m_Blocks = nullptr; // chain of blocks, each beginning with the link to the next one
    uint32_t m_BlockUsed = 0;
    uint32_t m_BlockCapacity = 0;
};
