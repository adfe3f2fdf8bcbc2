// qpIntersector: the merged property tree of several selected objects.
#pragma once

#include "qkSTLAllocator.h"
#include "qpIntersectorPropertySet.h"
#include "qpIterator.h"

#include <set>

class qpProperty;

// Walks the property tree of every added object, of one class or several, and merges the properties by path.
// The intersection shows what every object has with one value type; the union what at least one has.
class qpIntersector
{
public:
    qpIntersector();
    virtual ~qpIntersector();
    qpIntersector(const qpIntersector&) = delete;
    qpIntersector& operator=(const qpIntersector&) = delete;

    // Merges the object's tree; nothing for an invalid iterator or an object added before.
    virtual void AddIterator(const qpIterator& iterator);
    virtual void GetIterator(qpIterator& out);
    virtual void GetUnionIterator(qpIterator& out);
    // Forgets the objects; the tree is replaced unless it is to be kept, when only its variables are emptied.
    virtual void Clear();

    void DelVar(qpProperty* node);
    void SetKeepTree(bool keep) { m_KeepTree = keep; }
    uint32_t GetObjectCount() const { return static_cast<uint32_t>(m_Added.size()); }
    qpIntersectorPropertySet& GetMergedSet() { return m_Merged; }

private:
    void TreatNode(qpDetachedIterator& position, void* queue);

    std::set<qpDetachedIterator, std::less<qpIterator>, qkSTLAllocator<qpDetachedIterator>> m_Added;
    qpIntersectorPropertySet m_Merged;
    bool m_KeepTree = false;
};
