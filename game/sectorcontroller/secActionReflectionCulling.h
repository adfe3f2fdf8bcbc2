// secActionReflectionCulling: the culling walk of the water's reflection pass over the sector scene graph.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qmFrustum;
class sgActionCulling;
class sgGraphEngine;
class sgPriorityList;
class sgNode;

// Decides what the reflection shows: its own callbacks by node kind, in which street furniture (kind 47) and
// particles (kinds 11 to 13) are never visible, and meshes are tested by their placed box. A walk lists the
// visible drawables it reached, which the graph module then draws.
class secActionReflectionCulling
{
public:
    // The callbacks cover node kinds 0 to 49.
    static constexpr uint32_t KIND_COUNT = 50;

    explicit secActionReflectionCulling(sgGraphEngine* engine);
    ~secActionReflectionCulling();
    secActionReflectionCulling(const secActionReflectionCulling&) = delete;
    secActionReflectionCulling& operator=(const secActionReflectionCulling&) = delete;

    // Walks from the start node (null: the graph's root) against the view volume and keeps the visible
    // drawables it reached.
    void Run(const qmFrustum& volume, sgNode* start = nullptr);
    const qkVector<sgNode*>& GetCollected() const { return m_Collected; }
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
    qkVector<sgNode*> m_Collected;
};
