// sgActionDepthSort: the depth-sort action, which gives each listed drawable its depth or drops it.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>

class sgActionCulling;
class sgNode;

// For each drawable of a list, the callback of its own kind, else of its nearest father whose kind has one,
// writes the depth and answers whether it is drawn. A negative depth keeps the walk's order; a drawable whose
// line has no callback takes its distance from the eye.
//
// As a priority action (what the priority list evaluates, and what the culling action asks of the nodes it
// accepts) the callback of the node's own type writes the priority; a node whose type has none gets -1 and its
// sons are evaluated. The eye position is set by the engine before the walk.
class sgActionDepthSort : public sgIActionPriority
{
public:
    // Writes the node's depth from the eye position; false prunes the node's subtree (and drops the node).
    using Callback = bool (*)(float& depth, sgNode* node, const P3f& eye, sgActionDepthSort& action);

    struct Entry
    {
        sgNode* m_Node = nullptr;
        float m_Depth = -1.0f;
        // The node's pass mask, read once for every pass of the frame's draw.
        uint32_t m_PassMask = 0;
    };

    explicit sgActionDepthSort(uint32_t kindCount) : m_Callbacks(kindCount) {}

    bool SetTypeCallback(int32_t kind, Callback callback) { return m_Callbacks.SetTypeCallback(kind, callback); }
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }

    using sgIActionPriority::Action;
    bool Action(float& priority, sgNode* node) override;
    void SetEyePosition(const P3f& eye) { m_Eye = eye; }
    const P3f& GetEyePosition() const { return m_Eye; }
    Callback GetTypeCallback(int32_t kind) const { return m_Callbacks.GetTypeCallback(kind); }

    // Fills the entries from the list, in its order, leaving out the drawables a callback drops.
    void Run(const qkVector<sgNode*>& list, const float eye[3], qkVector<Entry>& out);
    // The same for what a culling walk listed; when it read a cull table that is still true, the pass masks,
    // kinds, fathers and positions come from the table's records, and only the nodes whose callback answers
    // are visited.
    void Run(const sgActionCulling& culling, const float eye[3], qkVector<Entry>& out);

    // Makes room for a list of that many drawables, so that a sort allocates nothing.
    void Reserve(uint32_t nodes) { m_Answering.reserve(nodes); }

private:
    P3f m_Eye;
    sgCallbackTable<Callback> m_Callbacks;
    // The answering record of each listed node (a sort's scratch, kept so that a frame allocates nothing).
    qkVector<uint32_t> m_Answering;
};
