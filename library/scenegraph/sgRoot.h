// sgRoot: the root node of a scene graph, the node that every search of the graph engine starts from.
#pragma once

#include "sgNode.h"

// The top of a graph engine's tree; it has no father and is destroyed with its engine.
class sgRoot : public sgNode
{
public:
    int32_t GetType() const override { return Type_Root; }
    bool IsType(int32_t type) const override { return type == Type_Root || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgRoot"; }
};
