// qkTreeNode: the base of the nodes of a generic tree, with its parent and its children in order.
#pragma once

#include "qkSTLAllocator.h"

#include <list>

// A node of a qkTree: it knows its parent and lists its children in the order they were added. It does not
// own its children; the tree owns every node and deletes them all at once. Nodes that carry data derive
// from it and are added with qkTree::AddNode.
class qkTreeNode
{
public:
    using ChildList = std::list<qkTreeNode*, qkSTLAllocator<qkTreeNode*, 18>>;

    qkTreeNode() = default;
    qkTreeNode(const qkTreeNode&) = delete;
    qkTreeNode& operator=(const qkTreeNode&) = delete;
    // Empties the children list; the children themselves are left alone, so nodes may be deleted in any order.
    virtual ~qkTreeNode();
    // Always true for a node of the tree; derived nodes keep the answer.
    virtual bool IsTreeNode() const;
    // Empties the children list without deleting the children.
    virtual void ClearChildren();

    const ChildList& GetChildren() const { return m_Children; }
    qkTreeNode* GetParent() const { return m_Parent; }

private:
    friend class qkTree;

    ChildList m_Children;
    qkTreeNode* m_Parent = nullptr;
};
