// qkXMLStringPool: interning of XML names (ignoring case) and values (keeping case) in two hash sets.
#include "qkXMLStringPool.h"

#include "qkAscii.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkString.h"

#include <cstring>
#include <new>

namespace {

// Set by Get on first use and cleared by the destructor, so a Get after the pool's destruction
// makes a new, empty one.
qkXMLStringPool* s_Pool = nullptr;

// Strings per block of entries.
constexpr uint32_t s_BlockStrings = 256;

// FNV-1a over the bytes, with the letters folded to lower case for names.
inline uint32_t HashText(const char* text, uint32_t length, bool ignoreCase)
{
    // The folding has to agree with SameText: "File" and "file" must get one hash as names, or the
    // probe would never reach the stored entry. As values they are different texts.
    uint32_t hash = 2166136261u;
    if (ignoreCase)
    {
        for (uint32_t i = 0; i < length; ++i)
            hash = (hash ^ static_cast<uint8_t>(qkLowerAscii(text[i]))) * 16777619u;
    }
    else
    {
        for (uint32_t i = 0; i < length; ++i)
            hash = (hash ^ static_cast<uint8_t>(text[i])) * 16777619u;
    }
    return hash;
}

inline bool SameText(const char* stored, const char* text, uint32_t length, bool ignoreCase)
{
    if (!ignoreCase)
        return std::memcmp(stored, text, length) == 0;
    for (uint32_t i = 0; i < length; ++i)
        if (qkLowerAscii(stored[i]) != qkLowerAscii(text[i]))
            return false;
    return true;
}

} // namespace

qkXMLStringPool* qkXMLStringPool::Get()
{
    if (s_Pool == nullptr)
    {
        void* memory =
            qkMem::Get()->Alloc(sizeof(qkXMLStringPool), 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_OBJECT, "qkXML.h", __LINE__);
        // Nothing is kept on a refusal, so the next call tries again; callers must be ready for a
        // null pool.
        if (memory == nullptr)
            return nullptr;
        s_Pool = new (memory) qkXMLStringPool();
        // Destroyed with the library's other singletons, after every document of the program.
        qkGlobals::AddSingleton(s_Pool);
    }
    return s_Pool;
}

qkXMLStringPool::~qkXMLStringPool()
{
    // The tables go first, because their slots are the only record of which strings in the blocks
    // were built and need their destructors run. The blocks are then freed as raw memory, with
    // each link read before its block goes.
    FreeTable(m_Names);
    FreeTable(m_Values);
    void* block = m_Blocks;
    while (block != nullptr)
    {
        void* next = *static_cast<void**>(block);
        qkFREE(block);
        block = next;
    }
    m_Blocks = nullptr;
    if (s_Pool == this)
        s_Pool = nullptr;
}

void qkXMLStringPool::FreeTable(Table& table)
{
    for (uint32_t i = 0; i < table.m_Capacity; ++i)
        if (table.m_Slots[i].m_String != nullptr)
            table.m_Slots[i].m_String->~qkString();
    if (table.m_Slots != nullptr)
        qkFREE(table.m_Slots);
    table = Table();
}

const char* qkXMLStringPool::Text(const qkString* entry)
{
    return entry != nullptr ? entry->c_str() : "";
}

const qkString* qkXMLStringPool::InternName(const char* text, uint32_t length)
{
    // Names and values live in separate sets, so the same text interned as both gives two
    // different references; only references of the same kind can be compared for equality.
    return Intern(m_Names, text, length, true);
}

const qkString* qkXMLStringPool::InternName(const char* text)
{
    // A null text is treated as the empty one and so gives the null reference.
    return Intern(m_Names, text != nullptr ? text : "", text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0,
                  true);
}

const qkString* qkXMLStringPool::InternValue(const char* text, uint32_t length)
{
    return Intern(m_Values, text, length, false);
}

const qkString* qkXMLStringPool::InternValue(const char* text)
{
    return Intern(m_Values, text != nullptr ? text : "", text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0,
                  false);
}

const qkString* qkXMLStringPool::Intern(Table& table, const char* text, uint32_t length, bool ignoreCase)
{
    // The empty text is the null reference, which every reader takes as the empty text.
    if (length == 0)
        return nullptr;
    const uint32_t hash = HashText(text, length, ignoreCase);
    if (table.m_Capacity != 0)
    {
        uint32_t mask = table.m_Capacity - 1;
        // The probe ends at the first free slot, and one always exists because the table is at
        // most half full. Entries are never removed, so a free slot proves that the text isn't
        // stored further on.
        for (uint32_t i = hash & mask;; i = (i + 1) & mask)
        {
            const Slot& slot = table.m_Slots[i];
            if (slot.m_String == nullptr)
                break;
            // The hash and length are compared first, so the text is read only for a likely match.
            // Up to 8 characters the copy in the slot is enough; a longer text is compared through
            // the entry.
            if (slot.m_Hash == hash && slot.m_Length == length &&
                SameText(length <= InlineLength ? slot.m_Inline : slot.m_Text, text, length, ignoreCase))
                return slot.m_String;
        }
    }
    // Keep the table at most half full, so that probes stay short.
    if ((table.m_Count + 1) * 2 > table.m_Capacity && !Grow(table))
        return nullptr;
    qkString* entry = NewEntry(text, length);
    if (entry == nullptr)
        return nullptr;
    // The capacity may just have changed, so the mask and the starting slot are worked out again.
    const uint32_t mask = table.m_Capacity - 1;
    uint32_t i = hash & mask;
    while (table.m_Slots[i].m_String != nullptr)
        i = (i + 1) & mask;
    table.m_Slots[i].m_Hash = hash;
    table.m_Slots[i].m_Length = length;
    // The slot keeps a pointer to the entry's characters, so an entry must never be changed once
    // it is stored.
    table.m_Slots[i].m_Text = entry->c_str();
    std::memcpy(table.m_Slots[i].m_Inline, text, length < InlineLength ? length : InlineLength);
    table.m_Slots[i].m_String = entry;
    ++table.m_Count;
    return entry;
}

bool qkXMLStringPool::Grow(Table& table)
{
    const uint32_t capacity = table.m_Capacity == 0 ? 256 : table.m_Capacity * 2;
    if (capacity == 0 || capacity > 0x10000000u)
        return false;
    Slot* slots = static_cast<Slot*>(qkMALLOC(qkMEM_CAT_DEFAULT, capacity * static_cast<uint32_t>(sizeof(Slot))));
    if (slots == nullptr)
        return false;
    // Zeroed memory marks each slot as free, since a null m_String is what the probes stop at.
    std::memset(slots, 0, capacity * sizeof(Slot));
    const uint32_t mask = capacity - 1;
    for (uint32_t old = 0; old < table.m_Capacity; ++old)
    {
        const Slot& slot = table.m_Slots[old];
        if (slot.m_String == nullptr)
            continue;
        // The stored hash is used again, so no text is read. Only slots move; the entries stay in
        // their blocks, and references already handed out remain valid.
        uint32_t i = slot.m_Hash & mask;
        while (slots[i].m_String != nullptr)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
    if (table.m_Slots != nullptr)
        qkFREE(table.m_Slots);
    table.m_Slots = slots;
    table.m_Capacity = capacity;
    return true;
}

qkString* qkXMLStringPool::NewEntry(const char* text, uint32_t length)
{
    // Both counts start at 0, so the first entry makes the first block. The newest block is the
    // head of the chain and the only one that is filled.
    if (m_BlockUsed == m_BlockCapacity)
    {
        const uint32_t bytes = static_cast<uint32_t>(sizeof(qkString) * s_BlockStrings + alignof(qkString));
        void* block = qkMALLOC(qkMEM_CAT_DEFAULT, bytes);
        if (block == nullptr)
            return nullptr;
        *static_cast<void**>(block) = m_Blocks;
        m_Blocks = block;
        m_BlockUsed = 0;
        m_BlockCapacity = s_BlockStrings;
    }
    // The first slot's room holds the link to the next block; strings follow, aligned.
    char* base = static_cast<char*>(m_Blocks) + alignof(qkString);
    qkString* entry = new (base + sizeof(qkString) * m_BlockUsed) qkString();
    if (length > 0)
    {
        if (!entry->Reserve(length + 1))
        {
            // The count hasn't been raised yet, so the place is used again by the next entry, and
            // no half-made string is left for the pool to destroy.
            entry->~qkString();
            return nullptr;
        }
        std::memcpy(entry->GetBuffer(), text, length);
        entry->GetBuffer()[length] = 0;
        entry->UpdateLength();
    }
    ++m_BlockUsed;
    return entry;
}
