// secActionReflectionCulling: the culling walk of the water's reflection pass over the sector scene graph.
#pragma once

#include <cstdint>

class qmFrustum;
class sgActionCulling;
class sgGraphEngine;
class sgPriorityList;
class sgNode;

// Decides what the reflection shows: its own callbacks by node kind, in which street furniture (kind 47) and
// particles (kinds 11 to 13) are never visible, and meshes are tested by their placed box; the other kinds take
// them through the same bases as the sectors' action set. The engine's cull evaluates it into a priority list,
// whose depth-sort action keys what the callbacks accept, and the graph module draws that list.
class secActionReflectionCulling
{
public:
    // The callbacks cover node kinds 0 to 49.
    static constexpr uint32_t KIND_COUNT = 50;

    explicit secActionReflectionCulling(sgGraphEngine* engine);
    ~secActionReflectionCulling();
    secActionReflectionCulling(const secActionReflectionCulling&) = delete;
    secActionReflectionCulling& operator=(const secActionReflectionCulling&) = delete;

    // Evaluates the reflection's culling from the start node (null: the graph's root) against the view volume
    // into the list, near to far from the volume's eye, through the engine's cull (empty without an engine or
    // its action set).
    void Run(const qmFrustum& volume, sgPriorityList& list, sgNode* start = nullptr);
    sgActionCulling& GetCulling() { return *m_Culling; }

    // The callbacks of the kinds that have one of their own in the reflection.
    static bool CullGraphic(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    static bool CullActor(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    static bool CullMesh(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    static bool CullParticle(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    static bool CullFadeAlpha(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);

private:
    sgGraphEngine* m_Engine = nullptr;
    sgActionCulling* m_Culling = nullptr;
};
