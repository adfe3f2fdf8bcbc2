// qscIntHashTable: the chained hash table keyed by an unsigned integer that the debugger's tables use.
#pragma once

#include "qkHashString.h"
#include "qkSTLAllocator.h"

#include <cstdint>
#include <utility>
#include <vector>

// Buckets from the core's prime list, the key modulo the bucket count, new keys at the front of their bucket,
// growth to the next prime when the count would exceed the bucket count; iteration bucket by bucket.
template <class Value> class qscIntHashTable
{
public:
    struct Entry
    {
        uint32_t m_Key = 0;
        Value m_Value{};
    };
    using Bucket = std::vector<Entry, qkSTLAllocator<Entry>>;

    explicit qscIntHashTable(uint32_t elementCount = 100) : m_Buckets(qkHashPrimeAtLeast(elementCount)) {}

    Value* Find(uint32_t key)
    {
        for (Entry& entry : m_Buckets[key % m_Buckets.size()])
            if (entry.m_Key == key)
                return &entry.m_Value;
        return nullptr;
    }
    const Value* Find(uint32_t key) const { return const_cast<qscIntHashTable*>(this)->Find(key); }

    // The value of the key, inserted with a default value when absent.
    Value& FindOrInsert(uint32_t key)
    {
        if (Value* found = Find(key))
            return *found;
        Grow(m_Count + 1);
        Bucket& bucket = m_Buckets[key % m_Buckets.size()];
        bucket.insert(bucket.begin(), Entry{key, Value{}});
        ++m_Count;
        return bucket.front().m_Value;
    }

    bool Remove(uint32_t key)
    {
        Bucket& bucket = m_Buckets[key % m_Buckets.size()];
        for (auto it = bucket.begin(); it != bucket.end(); ++it)
        {
            if (it->m_Key == key)
            {
                bucket.erase(it);
                --m_Count;
                return true;
            }
        }
        return false;
    }

    // Empties the table; the bucket count stays.
    void Clear()
    {
        for (Bucket& bucket : m_Buckets)
            bucket.clear();
        m_Count = 0;
    }

    uint32_t Size() const { return m_Count; }
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_Buckets.size()); }

    // Calls f(key, value) for every entry in bucket order.
    template <class F> void ForEach(F&& f)
    {
        for (Bucket& bucket : m_Buckets)
            for (Entry& entry : bucket)
                f(entry.m_Key, entry.m_Value);
    }
    template <class F> void ForEach(F&& f) const
    {
        for (const Bucket& bucket : m_Buckets)
            for (const Entry& entry : bucket)
                f(entry.m_Key, entry.m_Value);
    }

private:
    void Grow(uint32_t wanted)
    {
        if (wanted <= m_Buckets.size())
            return;
        std::vector<Bucket, qkSTLAllocator<Bucket>> grown(qkHashPrimeAtLeast(wanted));
        for (Bucket& bucket : m_Buckets)
            for (Entry& entry : bucket)
                grown[entry.m_Key % grown.size()].push_back(std::move(entry));
        m_Buckets.swap(grown);
    }

    std::vector<Bucket, qkSTLAllocator<Bucket>> m_Buckets;
    uint32_t m_Count = 0;
};
