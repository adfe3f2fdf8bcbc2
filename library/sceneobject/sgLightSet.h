// sgLightSet: the lights that reach one drawable, ranked, and their hand-over to the device wrapper at each draw.
#pragma once

#include "qkVector.h"

class qgRenderContext;
class qmSphere;
class sgNode;

// The lights of one drawable with their scores. Every change marks the set dirty; the first main-pass draw after
// a change ranks it, highest score first. At each draw (UpdateRenderDevice) the device wrapper's lights are reset
// and the set's active lights handed to it within the render context's limits, on the device as well when the
// drawable's mesh draws through the fixed-function pipeline.
class sgLightSet
{
public:
    // One light of the set (a light node, not owned) and its score.
    struct Entry
    {
        sgNode* m_Light = nullptr;
        float m_Weight = 1.0f;
    };

    virtual ~sgLightSet() = default;

    void Clear();
    // Appended at the end; a light already there is not looked for.
    void Add(float score, sgNode* light);
    // Each active light node of the list, in its order, scored for a drawable of this world bounding sphere;
    // those scoring above 0 are added with their score. Other nodes of the list are passed.
    void Prepare(const qkVector<sgNode*>& lights, const qmSphere& sphere);
    // Highest score first (the order of equal scores is not kept).
    void Sort();
    const qkVector<Entry>& GetEntries() const { return m_Entries; }
    bool IsDirty() const { return m_Dirty; }

    // Nothing in the shadow-casting pass (kind 8). Otherwise, ranked first in the main pass (kind 1) when dirty,
    // the engine's device wrapper resets its lights (switching off on the device those it had switched on when
    // fixedFunction is set) and takes, in the set's order, each active light node's light that the context's
    // limits admit: an emitting light counts among the lights with a projector texture or those without, a
    // shadow-casting one among the shadow casters, and the last limit met decides; a light that neither emits
    // nor casts shadows always passes. With fixedFunction the lights are switched on on the device too.
    void UpdateRenderDevice(const qgRenderContext& context, bool fixedFunction);

private:
    qkVector<Entry> m_Entries;
    bool m_Dirty = false;
};
