// qkTree: a set of owned tree nodes reached by 32-bit identifiers made of a tag and a running counter.
#pragma once

#include "qkSTLAllocator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class qkTreeNode;

// Owns a set of nodes that know their parent and children, each reachable by an identifier tag x 65536 +
// counter, so that callers keep plain numbers of several kinds instead of pointers. The tree only grows
// until it is cleared, and then deletes all its nodes at once. The counter lives in the low 16 bits of the
// identifier: once 65535 nodes have been added, further additions fail with -1 until the next Clear, so
// that no two nodes ever share an identifier.
class qkTree
{
public:
    using NodeMap =
        std::map<int32_t, qkTreeNode*, std::less<int32_t>, qkSTLAllocator<std::pair<const int32_t, qkTreeNode*>, 18>>;

    enum : uint32_t
    {
        // The largest counter value that still fits below the tag's bits.
        MaxCounter = 0xFFFF,
    };

    qkTree() = default;
    qkTree(const qkTree&) = delete;
    qkTree& operator=(const qkTree&) = delete;
    virtual ~qkTree();

    // Deletes every node through its virtual destructor, from the highest identifier to the lowest, and
    // starts the identifiers again at 1.
    virtual void Clear();
    // Registers the node (which must come from the memory manager as a single object; the tree owns it from
    // now on), links it under the parent when one is given, and returns its identifier. -1 when the node is
    // null, when the counter is used up, or when no memory could be had; the caller then keeps the node.
    virtual int32_t AddNode(qkTreeNode* parent, qkTreeNode* node, uint16_t tag);

    // Makes a plain node (category 18) and adds it with tag 0; -1 when no memory could be had.
    int32_t AddNew(qkTreeNode* parent);
    // The node registered under the identifier, or null when there is none.
    qkTreeNode* GetNode(int32_t id) const;

    uint32_t GetCounter() const { return m_Counter; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Nodes.size()); }
    const NodeMap& GetNodes() const { return m_Nodes; }

private:
    NodeMap m_Nodes;
    uint32_t m_Counter = 0;
};
