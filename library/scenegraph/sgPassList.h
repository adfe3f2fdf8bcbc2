// sgPassList: the passes a draw of the scene graph runs, each with its kind, its sort flag and its listener.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qgRenderContext;

// Told when a pass of a draw begins and ends. OnPassBegin answers the pass kind that the draw goes on with.
class sgPassListener
{
public:
    virtual ~sgPassListener() = default;
    virtual uint32_t OnPassBegin(qgRenderContext& context, uint32_t passKind) = 0;
    virtual void OnPassEnd(qgRenderContext& context, uint32_t passKind) = 0;
};

// One pass of a draw: the drawables whose pass mask holds the kind are drawn in it; with the flag set they are
// drawn from the farthest to the nearest (the translucent pass). The listener is not owned.
struct sgPassDescriptor
{
    uint32_t m_Kind = 1;
    bool m_Flag = false;
    sgPassListener* m_Listener = nullptr;
};

using sgPassList = qkVector<sgPassDescriptor>;
