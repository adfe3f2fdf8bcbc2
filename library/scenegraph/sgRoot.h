// sgRoot: the root node of a scene graph, the node that every search of the graph engine starts from.
#pragma once

#include "sgCullTable.h"
#include "sgNode.h"

// The top of a graph engine's tree; it has no father and is destroyed with its engine. It keeps the cull table
// of the nodes below it.
class sgRoot : public sgNode
{
public:
    sgRoot() : m_CullTable(this) {}
    // The table lets go of the nodes before they are destroyed with the root.
    ~sgRoot() override = default;

    sgCullTable& GetCullTable() { return m_CullTable; }

    int32_t GetType() const override { return Type_Root; }
    bool IsType(int32_t type) const override { return type == Type_Root || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgRoot"; }

private:
    sgCullTable m_CullTable;
};
