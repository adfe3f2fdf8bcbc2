// motBinder: numbers the node names of the motions of one file title, the same index for the program's life.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <map>
#include <utility>

// A name gets the next index the first time it is asked for and keeps it; names that differ only in case
// are one name. Names are never removed, so indices run from 0 to the count - 1 without gaps.
class motBinder
{
public:
    motBinder() = default;
    virtual ~motBinder() = default;
    motBinder(const motBinder&) = delete;
    motBinder& operator=(const motBinder&) = delete;

    // The index of the name, adding it at the next index when it is new.
    int32_t GetIndex(const qkString& name);
    // The index of a known name, or null; nothing is added.
    const int32_t* Find(const qkString& name) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Names.size()); }
    // The name first added with the index.
    const qkString& GetName(uint32_t index) const { return m_Names[index]; }

private:
    using Map = std::map<qkString, int32_t, qkStringLess, qkSTLAllocator<std::pair<const qkString, int32_t>>>;
    Map m_Map;
    qkVector<qkString> m_Names;
};
