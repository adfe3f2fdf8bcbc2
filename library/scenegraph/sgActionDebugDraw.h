// sgActionDebugDraw: the action that draws the debug markers of a subtree with the debug-draw settings.
#pragma once

#include "sgActionPlain.h"

#include <cstdint>

// What the debug drawing of a node is drawn with: the render context of the frame, the kind of drawing (the
// nodes draw their markers in kind 1) and which markers are shown.
struct sgDebugDrawSettings
{
    class qgRenderContext* m_Context = nullptr;
    int32_t m_Kind = 1;
    bool m_BoundingSpheres = false;
    bool m_MeshBoxes = false;
    bool m_LightMarkers = false;
};

class sgActionDebugDraw : public sgActionArgument<sgActionDebugDraw, const sgDebugDrawSettings*>
{
public:
    using sgActionArgument<sgActionDebugDraw, const sgDebugDrawSettings*>::sgActionArgument;
};
