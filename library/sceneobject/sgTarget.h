// sgTarget: a target node, a point that cameras and lights aim at.
#pragma once

#include "sgNode.h"

// A named place in the graph with nothing to draw.
class sgTarget : public sgNode
{
public:
    int32_t GetType() const override { return Type_Target; }
    bool IsType(int32_t type) const override { return type == Type_Target || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgTarget"; }
};
