// qpBasePropertySet: the base of every property set, with the optional find map.
#pragma once

#include "qkVector.h"
#include "qpFindMap.h"

#include <cstdint>

class qkString;
class qkVString;
class qpIterator;
class qpIteratorMaster;
class qpProperty;

// What every property set offers: the iterator master of an instance, lookups by path and the root
// iterator. Lookups go through the find map when the set has built one.
class qpBasePropertySet
{
public:
    qpBasePropertySet() = default;
    qpBasePropertySet(const qpBasePropertySet&) = delete;
    qpBasePropertySet& operator=(const qpBasePropertySet&) = delete;

    virtual ~qpBasePropertySet();
    // False in every set.
    virtual bool IsSpecial() const;
    // True only in the intersector's set.
    virtual bool IsIntersectorSet() const;
    virtual qpIteratorMaster* GetIteratorMaster(void* instance) = 0;
    virtual qpProperty* FindProperty(const qkVector<const char*>& components, qpProperty** parent = nullptr,
                                     uint32_t* index = nullptr);
    virtual qpProperty* FindProperty(const qkVString& components, qpProperty** parent = nullptr,
                                     uint32_t* index = nullptr);
    virtual qpProperty* FindProperty(const char* path, qpProperty** parent = nullptr, uint32_t* index = nullptr);
    virtual void GetRootIterator(qpIterator& out) = 0;

    // Empties or creates the find map and enters every node of the tree under its path.
    void BuildFindMap();
    void AddToFindMap(const char* path, qpProperty* parent, uint32_t index);
    // Enters the node under its path when it is found among its parent's sons.
    void UpdateFindMap(qpProperty* node);
    bool HasFindMap() const { return m_FindMap != nullptr; }
    size_t GetFindMapSize() const { return m_FindMap != nullptr ? m_FindMap->size() : 0; }

protected:
    // The lookup of a key in the find map, null without a map or on a miss.
    qpProperty* FindInMap(const qkString& key, qpProperty** parent, uint32_t* index);
    // The root of the tree the find map is built from.
    virtual qpProperty* GetRootForMap() = 0;

private:
    void EnterSons(qpProperty* node, const qkString& prefix);

    qpFindMap* m_FindMap = nullptr;
};
