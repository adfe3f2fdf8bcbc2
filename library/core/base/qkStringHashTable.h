// qkStringHashTable: the chained hash table keyed by qkString that banks and registries use.
#pragma once

#include "qkHashString.h"
#include "qkSTLAllocator.h"
#include "qkString.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

// A vector of bucket heads and an element count; each node holds the next-node link, the key and the
// value. Bucket counts come from the list of 28 primes of qkHashString.h and only grow. Keys are compared
// exactly (case-sensitively), as the hash distinguishes the case of letters too: a key is found only under
// the text it was inserted with. Nodes and buckets come from the container allocator in category 20; when
// the memory manager refuses, an insertion gives null and a growth keeps the old buckets, so no exception
// leaves the table.
template <class Value> class qkStringHashTable
{
public:
    struct Node
    {
        Node* m_Next = nullptr;
        qkString m_Key;
        Value m_Value{};
    };

    // Visits every node, bucket by bucket (no particular order).
    template <class NodeType> class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = NodeType;
        using difference_type = std::ptrdiff_t;
        using pointer = NodeType*;
        using reference = NodeType&;

        Iterator() = default;
        reference operator*() const { return *m_Node; }
        pointer operator->() const { return m_Node; }
        Iterator& operator++()
        {
            m_Node = m_Node->m_Next;
            SkipEmpty();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_Node == other.m_Node; }

    private:
        friend class qkStringHashTable;
        Iterator(Node* const* buckets, uint32_t bucketCount, uint32_t bucket)
            : m_Buckets(buckets), m_BucketCount(bucketCount), m_Bucket(bucket)
        {
            m_Node = bucket < bucketCount ? buckets[bucket] : nullptr;
            SkipEmpty();
        }
        void SkipEmpty()
        {
            while (!m_Node && m_Bucket + 1 < m_BucketCount)
                m_Node = m_Buckets[++m_Bucket];
            if (!m_Node)
                m_Bucket = m_BucketCount;
        }

        Node* const* m_Buckets = nullptr;
        uint32_t m_BucketCount = 0;
        uint32_t m_Bucket = 0;
        NodeType* m_Node = nullptr;
    };
    using iterator = Iterator<Node>;
    using const_iterator = Iterator<const Node>;

    // A table for n elements has the first prime of the list not below n as its bucket count.
    explicit qkStringHashTable(uint32_t elementCount = 0)
    {
        try
        {
            m_Buckets.assign(qkHashPrimeAtLeast(elementCount), nullptr);
        }
        catch (const std::bad_alloc&)
        {
            // A table without buckets still works: the first insertion grows it.
        }
    }
    qkStringHashTable(const qkStringHashTable&) = delete;
    qkStringHashTable& operator=(const qkStringHashTable&) = delete;
    ~qkStringHashTable() { Clear(); }

    Node* Find(const qkString& key) const { return FindText(key.GetBuffer(), key.GetLength()); }
    Node* Find(const char* key) const { return FindText(key, key ? static_cast<uint32_t>(std::strlen(key)) : 0); }

    // The node of the key, inserted with a default value when absent. The table first grows for one more
    // element, then pushes the new node at the front of its bucket. Null when no node could be had.
    Node* FindOrInsert(const qkString& key)
    {
        Grow(m_Count + 1);
        if (m_Buckets.empty())
            return nullptr;
        if (Node* found = Find(key))
            return found;
        Node* node = nullptr;
        try
        {
            node = NodeAllocator().allocate(1);
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        new (node) Node();
        node->m_Key = key;
        const uint32_t bucket = qkHashString(node->m_Key, GetBucketCount());
        node->m_Next = m_Buckets[bucket];
        m_Buckets[bucket] = node;
        ++m_Count;
        return node;
    }

    // Frees the node of the key; false when the key is absent.
    bool Remove(const qkString& key)
    {
        if (m_Buckets.empty())
            return false;
        Node** link = &m_Buckets[qkHashString(key, GetBucketCount())];
        for (; *link; link = &(*link)->m_Next)
        {
            Node* node = *link;
            if (KeyEquals(node->m_Key, key.GetBuffer(), key.GetLength()))
            {
                *link = node->m_Next;
                DestroyNode(node);
                --m_Count;
                return true;
            }
        }
        return false;
    }

    // When the hint exceeds the bucket count, rehashes every node into the first prime of the list not
    // below the hint (keeping no order) and frees the old buckets.
    void Grow(uint32_t hint)
    {
        if (hint <= GetBucketCount())
            return;
        const uint32_t newCount = qkHashPrimeAtLeast(hint);
        if (newCount <= GetBucketCount())
            return;
        Buckets newBuckets;
        try
        {
            newBuckets.assign(newCount, nullptr);
        }
        catch (const std::bad_alloc&)
        {
            return;
        }
        for (Node*& head : m_Buckets)
        {
            while (Node* node = head)
            {
                head = node->m_Next;
                const uint32_t bucket = qkHashString(node->m_Key, newCount);
                node->m_Next = newBuckets[bucket];
                newBuckets[bucket] = node;
            }
        }
        m_Buckets.swap(newBuckets);
    }

    // Frees every node (destroying its key and value), empties the buckets and sets the count to 0; the
    // bucket count stays.
    void Clear()
    {
        for (Node*& head : m_Buckets)
        {
            while (Node* node = head)
            {
                head = node->m_Next;
                DestroyNode(node);
            }
        }
        m_Count = 0;
    }

    uint32_t Size() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_Buckets.size()); }

    iterator begin() { return iterator(m_Buckets.data(), GetBucketCount(), 0); }
    iterator end() { return iterator(m_Buckets.data(), GetBucketCount(), GetBucketCount()); }
    const_iterator begin() const { return const_iterator(m_Buckets.data(), GetBucketCount(), 0); }
    const_iterator end() const { return const_iterator(m_Buckets.data(), GetBucketCount(), GetBucketCount()); }

private:
    using Buckets = std::vector<Node*, qkSTLAllocator<Node*>>;
    using NodeAllocator = qkSTLAllocator<Node>;

    static bool KeyEquals(const qkString& key, const char* text, uint32_t length)
    {
        return key.GetLength() == length && (length == 0 || std::memcmp(key.c_str(), text, length) == 0);
    }

    Node* FindText(const char* text, uint32_t length) const
    {
        if (m_Buckets.empty())
            return nullptr;
        for (Node* node = m_Buckets[qkHashString(text, GetBucketCount())]; node; node = node->m_Next)
            if (KeyEquals(node->m_Key, text, length))
                return node;
        return nullptr;
    }

    static void DestroyNode(Node* node)
    {
        node->~Node();
        NodeAllocator().deallocate(node, 1);
    }

    Buckets m_Buckets;
    uint32_t m_Count = 0;
};
