// sgActionDebugDraw: the action that draws the debug markers of a subtree with the debug-draw settings.
#pragma once

#include "sgActionPlain.h"

// What the debug drawing of a node is drawn with: the render context of the frame and which markers are shown.
struct sgDebugDrawSettings
{
    class qgRenderContext* m_Context = nullptr;
    bool m_LightMarkers = false;
};

class sgActionDebugDraw : public sgActionArgument<sgActionDebugDraw, const sgDebugDrawSettings*>
{
public:
    using sgActionArgument<sgActionDebugDraw, const sgDebugDrawSettings*>::sgActionArgument;
};
