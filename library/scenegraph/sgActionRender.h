// sgActionRender: the action that draws a node of a priority list with the render context of the pass.
#pragma once

#include "sgActionPlain.h"

class qgRenderContext;

// Draws each node it is given through the callback of its type.
class sgActionRender : public sgActionArgument<sgActionRender, qgRenderContext*>
{
public:
    using sgActionArgument<sgActionRender, qgRenderContext*>::sgActionArgument;

    // The pass kind of the shadow-casting pass.
    static constexpr uint32_t s_ShadowPassKind = 8;

    // The default callback of graphic nodes: a node that is not hidden draws itself when its pass mask holds the
    // context's pass kind, and in the shadow-casting pass whatever its mask; true.
    static bool DrawVisible(sgNode* node, qgRenderContext* context, sgActionRender& action);

    // The draws the callbacks made since the count was last cleared.
    void CountDraw() { ++m_Drawn; }
    uint32_t GetDrawnCount() const { return m_Drawn; }
    void ClearDrawnCount() { m_Drawn = 0; }

private:
    uint32_t m_Drawn = 0;
};
