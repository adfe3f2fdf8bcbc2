// qkINIHashTable: the chained hash table from upper-cased names to values that INI files and sections use.
#pragma once

#include <cstdint>

// The table of one INI file's sections and of one section's keys. A node holds its name (upper-cased by the
// caller) and, for key tables, its value text in the same block; nodes are cut from chunks that the table
// takes from the memory manager (category 19) and frees all at once when cleared, since a file's tables only
// grow until the file is cleared. That keeps a large file to a few allocations per section.
// The hash is h = 5 * h + c over the name's bytes taken as signed; bucket counts come from the prime list of
// the string tables, and the table grows before an insertion would make the element count exceed the bucket
// count. New nodes go to the front of their chain and iteration runs bucket by bucket, so the order in which
// a file's tables are written out follows from its names alone.
class qkINIHashTable
{
public:
    struct Node
    {
        Node* m_Next;
        // The owner's value: a section object, or the value text of a key.
        void* m_Value;
        uint32_t m_Hash;
        uint32_t m_KeyLength;
        // Room for a value text inside the node (0 for tables of objects), and whether the value text was
        // moved to a block of its own because a longer one replaced it.
        uint32_t m_TextCapacity;
        bool m_SeparateText;
        char m_Key[1];
    };

    // Names used in lookups are upper-cased into a buffer of this size, so they have at most 255 characters.
    enum : uint32_t
    {
        NAME_BUFFER_SIZE = 256,
        MAX_NAME_LENGTH = NAME_BUFFER_SIZE - 1,
    };

    // A table for n elements has the first prime of the list not below n as its bucket count.
    explicit qkINIHashTable(uint32_t elementCount = 100);
    ~qkINIHashTable();
    qkINIHashTable(const qkINIHashTable&) = delete;
    qkINIHashTable& operator=(const qkINIHashTable&) = delete;

    static uint32_t Hash(const char* name, uint32_t length);
    // Upper-cases the length characters of the name into the buffer (NAME_BUFFER_SIZE bytes), terminated,
    // and gives its hash. False, writing nothing useful, for a name longer than MAX_NAME_LENGTH.
    static bool MakeName(const char* name, uint32_t length, char* buffer, uint32_t& hash);

    // The node of an upper-cased name with its hash, or null.
    Node* Find(const char* name, uint32_t length, uint32_t hash) const;
    // The node of a name in any case (upper-cased on the stack first); null for an over-long or null name.
    Node* FindAnyCase(const char* name) const;
    // Enters a name that is not in the table yet (upper-cased, with its hash). Null when no memory was had.
    Node* Insert(const char* name, uint32_t length, uint32_t hash, void* value);
    // The same for a key with its value text, which is copied into the node (terminated).
    Node* InsertText(const char* name, uint32_t length, uint32_t hash, const char* text, uint32_t textLength);
    // Replaces a node's value text with a copy; false, keeping the old text, when no memory was had.
    bool SetText(Node* node, const char* text, uint32_t textLength);

    // Frees every node and value text; the owner has freed its objects before. The bucket count stays.
    void Clear();

    uint32_t Size() const { return m_Count; }
    uint32_t GetBucketCount() const { return m_BucketCount; }
    // Iteration bucket by bucket, each chain front to back; null at the end.
    Node* First() const;
    Node* Next(const Node* node) const;

private:
    void Grow(uint32_t hint);
    Node* FirstFrom(uint32_t bucket) const;
    // Bytes for a node, cut from the current chunk or a new one; null when no memory was had.
    void* Carve(uint32_t bytes);

    struct Chunk;
    bool NewChunk(uint32_t bytes, uint32_t bucketCount);
    void FreeChunks();
    Chunk* m_Chunks = nullptr;
    char* m_Free = nullptr;
    uint32_t m_FreeBytes = 0;
    uint32_t m_NextChunkBytes = 0;
    // The first bucket array shares one block with the first chunk of nodes; a grown array has its own.
    Node** m_Buckets = nullptr;
    bool m_OwnBuckets = false;
    uint32_t m_BucketCount = 0;
    uint32_t m_Count = 0;
    uint32_t m_SeparateTexts = 0;
};
