// qpStringPool: the pool of property names, descriptions and paths, each text kept once.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <set>

class qkVString;

// Interns texts: each distinct text (compared byte by byte, case-sensitive) is stored once and its address
// handed out, valid until the pool is destroyed. The pool counts its hits and misses and reports them to the
// debugger output when it goes.
class qpStringPool
{
public:
    qpStringPool() = default;
    ~qpStringPool();
    qpStringPool(const qpStringPool&) = delete;
    qpStringPool& operator=(const qpStringPool&) = delete;

    // The pooled copy of the text (a null text is the empty text).
    const qkString* Intern(const char* text);
    // The pooled copy of each component, in order.
    void InternAll(const qkVString& components, qkVector<const qkString*>& out);

    uint32_t GetSize() const { return static_cast<uint32_t>(m_Texts.size()); }
    int32_t GetHits() const { return m_Hits; }
    int32_t GetMisses() const { return m_Misses; }

private:
    struct ByteLess
    {
        bool operator()(const qkString& a, const qkString& b) const;
    };

    int32_t m_Misses = 0;
    int32_t m_Hits = 0;
    qkString m_Scratch;
    std::set<qkString, ByteLess, qkSTLAllocator<qkString>> m_Texts;
};
