// qgDummyAttribute: a render attribute of kind 4, whether the scene's marker points are drawn and their size.
#pragma once

#include "qgRenderAttribute.h"

// Set on a render context to draw the marker points (dummies) of the scenes it renders: off by default.
class qgDummyAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 4;
    qgDummyAttribute() : qgRenderAttribute(Kind) {}

    bool m_Show = false;
    // Half the edge of the marker's box; the axis lines are twice as long.
    float m_Size = 1.0f;
};
