// ClassRegisterStringValue: a string-keyed hash map of owned objects.
#pragma once

#include "qkMem.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <utility>

// Owned objects by lower-case name in a fixed number of buckets; iteration goes bucket by bucket and, in a
// bucket, in insertion order, so that the same inserts give the same order on every build. The key hash is
// h = 0, then h = c XOR (h x 2) for every character c taken as a signed byte.
template <class T> class ClassRegisterStringValue
{
public:
    explicit ClassRegisterStringValue(uint32_t buckets = 100) : m_Buckets(buckets > 0 ? buckets : 1) {}
    ~ClassRegisterStringValue() { Clear(); }
    ClassRegisterStringValue(const ClassRegisterStringValue&) = delete;
    ClassRegisterStringValue& operator=(const ClassRegisterStringValue&) = delete;

    static uint32_t Hash(const char* key)
    {
        int32_t h = 0;
        for (const char* c = key; *c != 0; ++c)
            h = static_cast<int32_t>(static_cast<signed char>(*c)) ^
                static_cast<int32_t>(static_cast<uint32_t>(h) * 2u);
        return static_cast<uint32_t>(h);
    }

    T* Find(const qkString& key) const
    {
        for (const auto& entry : BucketOf(key))
            if (qkStrEqual(entry.first.c_str(), key.c_str()))
                return entry.second;
        return nullptr;
    }
    // Inserts the object under the key unless the key is taken; true when inserted (the map then owns it).
    bool Insert(const qkString& key, T* object)
    {
        if (object == nullptr || Find(key) != nullptr)
            return false;
        BucketOf(key).push_back({key, object});
        ++m_Count;
        return true;
    }
    // Takes the object of the key out of the map (the caller owns it then); null when absent.
    T* Remove(const qkString& key)
    {
        auto& bucket = BucketOf(key);
        for (size_t i = 0; i < bucket.size(); ++i)
            if (qkStrEqual(bucket[i].first.c_str(), key.c_str()))
            {
                T* object = bucket[i].second;
                bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
                --m_Count;
                return object;
            }
        return nullptr;
    }
    // Deletes every object.
    void Clear()
    {
        for (auto& bucket : m_Buckets)
        {
            for (auto& entry : bucket)
                qkDELETE(entry.second);
            bucket.clear();
        }
        m_Count = 0;
    }
    uint32_t GetCount() const { return m_Count; }
    // Exchanges the contents of two maps of the same bucket count.
    void Swap(ClassRegisterStringValue& other)
    {
        m_Buckets.swap(other.m_Buckets);
        std::swap(m_Count, other.m_Count);
    }

    // Calls the function with every key and object, in iteration order.
    template <class F> void ForEach(F function) const
    {
        for (const auto& bucket : m_Buckets)
            for (const auto& entry : bucket)
                function(entry.first, entry.second);
    }

private:
    using Bucket = qkVector<std::pair<qkString, T*>>;
    Bucket& BucketOf(const qkString& key) { return m_Buckets[Hash(key.c_str()) % m_Buckets.size()]; }
    const Bucket& BucketOf(const qkString& key) const { return m_Buckets[Hash(key.c_str()) % m_Buckets.size()]; }

    qkVector<Bucket> m_Buckets;
    uint32_t m_Count = 0;
};
