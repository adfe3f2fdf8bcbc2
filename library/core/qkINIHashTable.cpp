// qkINIHashTable: the chained hash table of INI sections and keys.
#include "qkINIHashTable.h"

#include "qkAscii.h"
#include "qkHashString.h"
#include "qkMem.h"

#include <cstddef>
#include <cstring>

namespace {

// Keeps names in chained buckets, with nodes cut from a list of growing chunks instead of being
// allocated one by one. A lookup takes the hash modulo the bucket count and walks that chain. The
// first insertion makes one block that holds both the bucket array and room for nodes; once Grow
// replaces that array, m_OwnBuckets tells Clear and the destructor that it is a block of its own.
// A name must be looked up before it is inserted, because insertion does not check for duplicates.
qkINIHashTable::Node** NewBuckets(uint32_t count)
{
    void* block = qkMALLOC(qkMEM_CAT_INI, count * static_cast<uint32_t>(sizeof(qkINIHashTable::Node*)));
    if (block != nullptr)
        std::memset(block, 0, count * sizeof(qkINIHashTable::Node*));
    return static_cast<qkINIHashTable::Node**>(block);
}

// Chunks start small, so that a section of a few keys costs little, and double up to this size.
constexpr uint32_t s_FirstChunkBytes = 1024;
constexpr uint32_t s_MaxChunkBytes = 64 * 1024;

} // namespace

// Sits at the start of each block. The list runs from newest to oldest, and Clear relies on the
// oldest being last.
struct qkINIHashTable::Chunk
{
    Chunk* m_Next;
};

// Only the count is chosen here. m_BucketCount is therefore nonzero while m_Buckets is still null,
// which is why lookups and iteration test the pointer.
qkINIHashTable::qkINIHashTable(uint32_t elementCount)
{
    m_BucketCount = qkHashPrimeAtLeast(elementCount);
}

qkINIHashTable::~qkINIHashTable()
{
    Clear();
    if (m_OwnBuckets)
        qkFREE(m_Buckets);
    FreeChunks();
}

// The sum wraps modulo 2^32. "AB" gives 5 * 65 + 66 = 391, while a byte of 0xE9 counts as -23.
// MakeName repeats this loop, and the two must stay in step, or a hash from one would miss a node
// entered with the other.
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
        const char c = qkUpperAscii(name[i]);
        buffer[i] = c;
        h = 5 * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    buffer[length] = 0;
    hash = h;
    return true;
}

qkINIHashTable::Node* qkINIHashTable::Find(const char* name, uint32_t length, uint32_t hash) const
{
    if (m_Buckets == nullptr)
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
    // Tested before the casts below, since narrowing a huge size_t to 32 bits could make an
    // over-long name look short.
    if (length > MAX_NAME_LENGTH)
        return nullptr;
    char buffer[NAME_BUFFER_SIZE];
    uint32_t hash = 0;
    MakeName(name, static_cast<uint32_t>(length), buffer, hash);
    return Find(buffer, static_cast<uint32_t>(length), hash);
}

bool qkINIHashTable::NewChunk(uint32_t bytes, uint32_t bucketCount)
{
    if (m_NextChunkBytes == 0)
        m_NextChunkBytes = s_FirstChunkBytes;
    uint32_t chunkBytes = m_NextChunkBytes;
    const uint32_t header = (static_cast<uint32_t>(sizeof(Chunk)) + 7u) & ~7u;
    const uint32_t bucketBytes = bucketCount * static_cast<uint32_t>(sizeof(Node*));
    // A node larger than the usual chunk gets a chunk of its own size; what was left in the
    // previous chunk is given up.
    if (bytes > chunkBytes)
        chunkBytes = bytes;
    Chunk* chunk = static_cast<Chunk*>(qkMALLOC(qkMEM_CAT_INI, header + bucketBytes + chunkBytes));
    if (chunk == nullptr)
        return false;
    chunk->m_Next = m_Chunks;
    m_Chunks = chunk;
    char* space = reinterpret_cast<char*>(chunk) + header;
    if (bucketCount > 0)
    {
        m_Buckets = reinterpret_cast<Node**>(space);
        std::memset(m_Buckets, 0, bucketBytes);
        space += bucketBytes;
    }
    m_Free = space;
    m_FreeBytes = chunkBytes;
    if (m_NextChunkBytes < s_MaxChunkBytes)
        m_NextChunkBytes *= 2;
    return true;
}

void* qkINIHashTable::Carve(uint32_t bytes)
{
    // Rounding up to 8 keeps the next node aligned for its pointers: 45 bytes take 48. NewChunk is
    // asked for the rounded size, so the subtraction below cannot go under zero.
    bytes = (bytes + 7u) & ~7u;
    if (bytes > m_FreeBytes && !NewChunk(bytes, 0))
        return nullptr;
    void* block = m_Free;
    m_Free += bytes;
    m_FreeBytes -= bytes;
    return block;
}

qkINIHashTable::Node* qkINIHashTable::Insert(const char* name, uint32_t length, uint32_t hash, void* value)
{
    Node* node = InsertText(name, length, hash, nullptr, 0);
    if (node != nullptr)
        node->m_Value = value;
    return node;
}

qkINIHashTable::Node* qkINIHashTable::InsertText(const char* name, uint32_t length, uint32_t hash, const char* text,
                                                 uint32_t textLength)
{
    // The buckets come with the first chunk, so that an empty table costs nothing and a small one a single
    // block.
    if (m_Buckets == nullptr && !NewChunk(0, m_BucketCount))
        return nullptr;
    // Has to run before the bucket index is computed further down, since growing changes
    // m_BucketCount. If growing fails, the insertion still goes on.
    Grow(m_Count + 1);
    const uint32_t textBytes = text != nullptr ? textLength + 1 : 0;
    // Key and text lie one behind the other, both terminated: NAME with the text abc takes 5 + 4
    // bytes from m_Key on.
    Node* node = static_cast<Node*>(Carve(static_cast<uint32_t>(offsetof(Node, m_Key)) + length + 1 + textBytes));
    if (node == nullptr)
        return nullptr;
    node->m_Hash = hash;
    node->m_KeyLength = length;
    node->m_TextCapacity = textBytes;
    node->m_SeparateText = false;
    std::memcpy(node->m_Key, name, length);
    node->m_Key[length] = 0;
    node->m_Value = nullptr;
    if (text != nullptr)
    {
        char* inside = node->m_Key + length + 1;
        std::memcpy(inside, text, textLength);
        inside[textLength] = 0;
        node->m_Value = inside;
    }
    Node*& head = m_Buckets[hash % m_BucketCount];
    node->m_Next = head;
    head = node;
    ++m_Count;
    return node;
}

bool qkINIHashTable::SetText(Node* node, const char* text, uint32_t textLength)
{
    char* target = nullptr;
    if (textLength < node->m_TextCapacity)
        target = node->m_Key + node->m_KeyLength + 1; // The text fits where the first one was.
    else
    {
        target = static_cast<char*>(qkMALLOC(qkMEM_CAT_INI, textLength + 1));
        if (target == nullptr)
            return false;
    }
    // This is a memmove, and the old block is freed only afterwards, because the new text may lie
    // within the node's current one.
    std::memmove(target, text, textLength);
    target[textLength] = 0;
    if (node->m_SeparateText && node->m_Value != target)
        qkFREE(node->m_Value);
    const bool separate = target != node->m_Key + node->m_KeyLength + 1;
    // The count changes only when the text moves into or out of the node; at zero, Clear skips its
    // walk over the nodes.
    if (separate != node->m_SeparateText)
        m_SeparateTexts = separate ? m_SeparateTexts + 1 : m_SeparateTexts - 1;
    node->m_SeparateText = separate;
    node->m_Value = target;
    return true;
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
    // An array that is not owned lies inside the oldest chunk and goes when that chunk is freed.
    if (m_OwnBuckets)
        qkFREE(m_Buckets);
    m_Buckets = newBuckets;
    m_OwnBuckets = true;
    m_BucketCount = newCount;
}

void qkINIHashTable::Clear()
{
    if (m_SeparateTexts > 0)
        for (Node* node = First(); node != nullptr; node = Next(node))
            if (node->m_SeparateText)
                qkFREE(node->m_Value);
    m_SeparateTexts = 0;
    // Also covers a table whose buckets were never made, so the memset below does not get a null
    // pointer.
    if (m_Count == 0)
        return;
    // The buckets stay (their count too); the nodes go with their chunks, except the one that holds the
    // buckets, which is kept and reused.
    std::memset(m_Buckets, 0, m_BucketCount * sizeof(Node*));
    m_Count = 0;
    // With a separate bucket array, no chunk holds anything that must survive.
    if (m_OwnBuckets)
    {
        FreeChunks();
        return;
    }
    Chunk* keep = nullptr;
    while (Chunk* chunk = m_Chunks)
    {
        m_Chunks = chunk->m_Next;
        if (m_Chunks == nullptr)
            keep = chunk;
        else
            qkFREE(chunk);
    }
    keep->m_Next = nullptr;
    m_Chunks = keep;
    // The kept chunk is the oldest: its space for nodes starts behind the buckets.
    const uint32_t header = (static_cast<uint32_t>(sizeof(Chunk)) + 7u) & ~7u;
    m_Free = reinterpret_cast<char*>(keep) + header + m_BucketCount * static_cast<uint32_t>(sizeof(Node*));
    // The oldest chunk was made with the first chunk size, so these values restore the state right
    // after the first NewChunk.
    m_FreeBytes = s_FirstChunkBytes;
    m_NextChunkBytes = s_FirstChunkBytes * 2;
}

void qkINIHashTable::FreeChunks()
{
    while (Chunk* chunk = m_Chunks)
    {
        m_Chunks = chunk->m_Next;
        qkFREE(chunk);
    }
    m_Free = nullptr;
    m_FreeBytes = 0;
    m_NextChunkBytes = 0;
}

qkINIHashTable::Node* qkINIHashTable::FirstFrom(uint32_t bucket) const
{
    if (m_Buckets == nullptr)
        return nullptr;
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
    // Depends on the current bucket count, so an insertion that grows the table during a walk can
    // make it skip or repeat nodes. From the last bucket the start equals the count, and FirstFrom
    // gives null.
    return FirstFrom(node->m_Hash % m_BucketCount + 1);
}
