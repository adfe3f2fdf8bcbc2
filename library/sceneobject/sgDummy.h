// sgDummy: a marker point of the content tools (attachment points, pivots), drawn only as a debugging aid.
#pragma once

#include "P3f.h"
#include "sgNode.h"

#include <cstdint>

class qgRenderContext;
class sgActionDepthSort;
class sgActionRender;

// A named place with nothing to draw but its marker: in the main pass, when the render context holds a shown
// marker attribute, a wire box of the attribute's size and the node's three axes.
class sgDummy : public sgNode
{
public:
    int32_t GetType() const override { return Type_Dummy; }
    bool IsType(int32_t type) const override { return type == Type_Dummy || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgDummy"; }

    // One line of the marker: its ends in world space and its colour (alpha, red, green, blue).
    struct Line
    {
        P3f m_From;
        P3f m_To;
        uint32_t m_Colour;
    };
    // The marker of size s: the twelve edges of the box from -s to s in the node's space, then the three axis
    // lines of length 2s from its world position along its turned and normalised X, Y and Z axes.
    void GetMarkerLines(float s, Line out[15]) const;
    // Draws the marker in the main pass when the context holds a shown marker attribute (kind 4).
    void DrawMarker(qgRenderContext& context) const;

    static bool ActionRender(sgNode* node, qgRenderContext* context, sgActionRender& action);
    // A dummy is keyed 0 and the walk goes below it.
    static bool ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort& action);
};
