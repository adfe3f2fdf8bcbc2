// qpFindMap: the optional index of a property set from a normalised path to the node's place.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

class qpProperty;

// The key of the find map: the path's components joined by '/', so that "SIM\\TimeOnYear", "sim/timeonyear/"
// and "/SIM//TimeOnYear" give keys that the map finds as one (equality and hash ignore the case).
class qpFindString : public qkString
{
public:
    explicit qpFindString(const char* path);
    explicit qpFindString(const qkVString& components);
    explicit qpFindString(const qkVector<const char*>& components);
};

// The case-insensitive hash of a key: h = (h * 2) ^ c for each byte, the letters A to Z folded to lower case.
struct qpFindStringHash
{
    size_t operator()(const qkString& key) const;
};

struct qpFindStringEqual
{
    bool operator()(const qkString& a, const qkString& b) const { return a == b; }
};

// The node's index among its parent's sons and the parent.
using qpFindEntry = std::pair<uint32_t, qpProperty*>;
using qpFindMap = std::unordered_map<qkString, qpFindEntry, qpFindStringHash, qpFindStringEqual,
                                     qkSTLAllocator<std::pair<const qkString, qpFindEntry>>>;
