// qkINIHashTable: the chained hash table of INI sections and keys.
#include "qkINIHashTable.h"

#include "qkHashString.h"
#include "qkMem.h"

#include <cstddef>
#include <cstring>

namespace {

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

qkINIHashTable::Node** NewBuckets(uint32_t count)
{
    void* block = qkMALLOC(qkMEM_CAT_INI, count * static_cast<uint32_t>(sizeof(qkINIHashTable::Node*)));
    if (block != nullptr)
        std::memset(block, 0, count * sizeof(qkINIHashTable::Node*));
    return static_cast<qkINIHashTable::Node**>(block);
}

} // namespace

qkINIHashTable::qkINIHashTable(uint32_t elementCount)
{
    const uint32_t count = qkHashPrimeAtLeast(elementCount);
    m_Buckets = NewBuckets(count);
    m_BucketCount = m_Buckets != nullptr ? count : 0;
}

qkINIHashTable::~qkINIHashTable()
{
    Clear();
    if (m_Buckets != nullptr)
        qkFREE(m_Buckets);
}

uint32_t qkINIHashTable::Hash(const char* name, uint32_t length)
{
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i)
        h = 5 * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
    return h;
}

bool qkINIHashTable::MakeName(const char* name, uint32_t length, char* buffer, uint32_t& hash)
{
    if (length > MAX_NAME_LENGTH)
        return false;
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i)
    {
        const char c = UpperAscii(name[i]);
        buffer[i] = c;
        h = 5 * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    buffer[length] = 0;
    hash = h;
    return true;
}

qkINIHashTable::Node* qkINIHashTable::Find(const char* name, uint32_t length, uint32_t hash) const
{
    if (m_BucketCount == 0)
        return nullptr;
    for (Node* node = m_Buckets[hash % m_BucketCount]; node != nullptr; node = node->m_Next)
        if (node->m_Hash == hash && node->m_KeyLength == length && std::memcmp(node->m_Key, name, length) == 0)
            return node;
    return nullptr;
}

qkINIHashTable::Node* qkINIHashTable::FindAnyCase(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    if (length > MAX_NAME_LENGTH)
        return nullptr;
    char buffer[NAME_BUFFER_SIZE];
    uint32_t hash = 0;
    MakeName(name, static_cast<uint32_t>(length), buffer, hash);
    return Find(buffer, static_cast<uint32_t>(length), hash);
}

qkINIHashTable::Node* qkINIHashTable::Insert(const char* name, uint32_t length, uint32_t hash, void* value)
{
    Grow(m_Count + 1);
    if (m_BucketCount == 0)
        return nullptr;
    Node* node = static_cast<Node*>(qkMALLOC(qkMEM_CAT_INI, static_cast<uint32_t>(offsetof(Node, m_Key)) + length + 1));
    if (node == nullptr)
        return nullptr;
    node->m_Value = value;
    node->m_Hash = hash;
    node->m_KeyLength = length;
    std::memcpy(node->m_Key, name, length);
    node->m_Key[length] = 0;
    Node*& head = m_Buckets[hash % m_BucketCount];
    node->m_Next = head;
    head = node;
    ++m_Count;
    return node;
}

void qkINIHashTable::Grow(uint32_t hint)
{
    if (hint <= m_BucketCount)
        return;
    const uint32_t newCount = qkHashPrimeAtLeast(hint);
    if (newCount <= m_BucketCount)
        return;
    Node** newBuckets = NewBuckets(newCount);
    if (newBuckets == nullptr)
        return; // The old buckets keep working, only with longer chains.
    // Each old chain is taken front to back and every node pushed to the front of its new chain, as the
    // standard hash map rebuilds itself.
    for (uint32_t b = 0; b < m_BucketCount; ++b)
    {
        while (Node* node = m_Buckets[b])
        {
            m_Buckets[b] = node->m_Next;
            Node*& head = newBuckets[node->m_Hash % newCount];
            node->m_Next = head;
            head = node;
        }
    }
    if (m_Buckets != nullptr)
        qkFREE(m_Buckets);
    m_Buckets = newBuckets;
    m_BucketCount = newCount;
}

void qkINIHashTable::Clear()
{
    for (uint32_t b = 0; b < m_BucketCount; ++b)
    {
        while (Node* node = m_Buckets[b])
        {
            m_Buckets[b] = node->m_Next;
            qkFREE(node);
        }
    }
    m_Count = 0;
}

qkINIHashTable::Node* qkINIHashTable::FirstFrom(uint32_t bucket) const
{
    for (uint32_t b = bucket; b < m_BucketCount; ++b)
        if (m_Buckets[b] != nullptr)
            return m_Buckets[b];
    return nullptr;
}

qkINIHashTable::Node* qkINIHashTable::First() const
{
    return FirstFrom(0);
}

qkINIHashTable::Node* qkINIHashTable::Next(const Node* node) const
{
    if (node->m_Next != nullptr)
        return node->m_Next;
    return FirstFrom(node->m_Hash % m_BucketCount + 1);
}
