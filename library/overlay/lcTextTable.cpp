// lcTextTable: key forms, lookups and copies of the localised-text table.
#include "lcTextTable.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kInitialKeys = 100;

char LowerTableAscii(uint32_t c)
{
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

} // namespace

lcTextTable::lcTextTable() : m_Table(kInitialKeys) {}

lcTextTable::lcTextTable(const lcTextTable& other) : m_Table(kInitialKeys)
{
    CopyEntries(other);
}

lcTextTable& lcTextTable::operator=(const lcTextTable& other)
{
    if (this != &other)
    {
        m_Table.Clear();
        CopyEntries(other);
    }
    return *this;
}

lcTextTable::~lcTextTable()
{
    m_Table.Clear();
}

void lcTextTable::CopyEntries(const lcTextTable& other)
{
    // Same bucket count first; then each chain is inserted from its last node to its first, since an
    // insertion goes to the front of its chain: the copy iterates in the order of the original.
    m_Table.Grow(other.m_Table.GetBucketCount());
    std::vector<const lcTextEntry*> chain;
    std::vector<const qkString*> keys;
    auto node = other.m_Table.begin();
    while (node != other.m_Table.end())
    {
        chain.clear();
        keys.clear();
        const auto* first = &*node;
        // The nodes of one bucket follow each other through their links.
        for (const auto* link = first; link != nullptr; link = link->m_Next)
        {
            chain.push_back(&link->m_Value);
            keys.push_back(&link->m_Key);
            ++node;
        }
        for (size_t i = chain.size(); i-- > 0;)
        {
            auto* copy = m_Table.FindOrInsert(*keys[i]);
            if (copy != nullptr)
                copy->m_Value = *chain[i];
        }
    }
}

void lcTextTable::MakeTableKey(qkString& out, const char16_t* key, uint32_t length)
{
    out = "";
    if (key == nullptr || length == 0 || !out.Reserve(length + 1))
        return;
    char* buffer = out.GetBuffer();
    uint32_t n = 0;
    for (; n < length; ++n)
    {
        const uint32_t low = key[n] & 0xFFu;
        if (low == 0)
            break;
        buffer[n] = LowerTableAscii(low);
    }
    buffer[n] = 0;
    out.UpdateLength();
}

void lcTextTable::MakeTableKey(qkString& out, const qkUniString& key)
{
    MakeTableKey(out, key.GetBuffer(), key.GetLength());
}

void lcTextTable::MakeTableKey(qkString& out, const char* key)
{
    out = key;
    out.MakeLower();
}

lcTextEntry* lcTextTable::FindTableKey(const qkString& tableKey) const
{
    auto* node = m_Table.Find(tableKey);
    return node != nullptr ? &node->m_Value : nullptr;
}

lcTextEntry* lcTextTable::FindKey(const char* key) const
{
    if (key == nullptr)
        key = "";
    // Keys are short: their table form is made on the stack; only a long key takes a string.
    char buffer[128];
    const size_t length = std::strlen(key);
    if (length < sizeof(buffer))
    {
        for (size_t i = 0; i <= length; ++i)
            buffer[i] = LowerTableAscii(static_cast<unsigned char>(key[i]));
        auto* node = m_Table.Find(static_cast<const char*>(buffer));
        return node != nullptr ? &node->m_Value : nullptr;
    }
    qkString tableKey;
    MakeTableKey(tableKey, key);
    return FindTableKey(tableKey);
}

lcTextEntry* lcTextTable::InsertTableKey(const qkString& tableKey)
{
    auto* node = m_Table.FindOrInsert(tableKey);
    return node != nullptr ? &node->m_Value : nullptr;
}

void lcTextTable::RemoveTableKey(const qkString& tableKey)
{
    m_Table.Remove(tableKey);
}

void lcTextTable::RemoveAllEntries()
{
    m_Table.Clear();
}
