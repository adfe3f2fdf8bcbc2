// sgRenderPass: one render pass of a graph engine: its label, kind, drawing order, target and listener.
#pragma once

#include "qkString.h"

#include <cstdint>

class fxRenderTarget;

// Told when a render pass of the engine begins and ends, with the pass's kind.
class sgRenderPassListener
{
public:
    virtual ~sgRenderPassListener() = default;
    virtual void Begin(uint32_t passKind) = 0;
    virtual void End(uint32_t passKind) = 0;
};

// The priority list is drawn first to last for order 0, last to first for order 1; when a render target is set
// the pass draws into it, cleared as the three options say. The target (a pooled target whose owner keeps it) and
// the listener are not owned.
struct sgRenderPass
{
    qkString m_Name;
    uint32_t m_Kind = 1;
    uint32_t m_Order = 0;
    fxRenderTarget* m_Target = nullptr;
    bool m_ClearColour = true;
    bool m_ClearDepth = true;
    bool m_ClearStencil = true;
    sgRenderPassListener* m_Listener = nullptr;
};
