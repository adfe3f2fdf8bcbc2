// sgGraphic: the base of the nodes that draw something (meshes, actors).
#pragma once

#include "sgNode.h"

// A node with a drawn shape; the drawing itself belongs to the render actions.
class sgGraphic : public sgNode
{
public:
    int32_t GetType() const override { return Type_Graphic; }
    bool IsType(int32_t type) const override { return type == Type_Graphic || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgGraphic"; }
};
