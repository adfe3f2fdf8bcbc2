// qkINIHashTable: the chained hash table from upper-cased names to values that INI files and sections use.
#pragma once

#include <cstdint>

// The table of one INI file's sections and of one section's keys. A node holds its name (upper-cased by the
// caller) in the same block, so an entry costs one allocation; the value is a pointer that the owner frees.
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
        void* m_Value;
        uint32_t m_Hash;
        uint32_t m_KeyLength;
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

    // Frees every node; the owner has freed the values before. The bucket count stays.
    void Clear();

    uint32_t Size() const { return m_Count; }
    uint32_t GetBucketCount() const { return m_BucketCount; }
    // Iteration bucket by bucket, each chain front to back; null at the end.
    Node* First() const;
    Node* Next(const Node* node) const;

private:
    void Grow(uint32_t hint);
    Node* FirstFrom(uint32_t bucket) const;

    Node** m_Buckets = nullptr;
    uint32_t m_BucketCount = 0;
    uint32_t m_Count = 0;
};
