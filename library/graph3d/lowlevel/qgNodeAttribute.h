// qgNodeAttribute: a render attribute of kind 3, the scene-graph node being drawn.
#pragma once

#include "qgRenderAttribute.h"

class sgNode;

// The node the scene graph is drawing (set by the graph before each node; not owned).
class qgNodeAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 3;
    qgNodeAttribute() : qgRenderAttribute(Kind) {}

    sgNode* m_Node = nullptr;
};
