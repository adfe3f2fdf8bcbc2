// entParticleHooks: what the linked particles ask of the scene graph's particle systems and force fields.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qmMatrix;
class sgNode;

// The particle-system nodes (sprays and point clouds), the gravity and wind force fields and the time
// callback belong to the scene graph, which fills these entries when its particle nodes come; an empty entry
// is reported once and gives its default (no node is made, so no emitter starts).
struct entParticleHooks
{
    static constexpr const char* TABLE = "entParticleHooks";

    enum : int32_t
    {
        SYSTEM_SPRAY = 0,
        SYSTEM_POINT_CLOUD = 1,
        FORCE_GRAVITY = 0,
        FORCE_WIND = 1,
    };

    // A new particle-system node of the kind that has loaded the file, or null.
    qkHook<sgNode*(int32_t kind, const char* file)> m_CreateSystem{TABLE, "CreateSystem", nullptr};
    // A new force node of the kind that has loaded the file (rotated by pi about y for gravity), or null;
    // adding it to a system's force fields; freeing a force node.
    qkHook<sgNode*(int32_t kind, const char* file)> m_CreateForce{TABLE, "CreateForce", nullptr};
    qkHook<void(sgNode* system, sgNode* force)> m_AddForce{TABLE, "AddForce"};
    qkHook<void(sgNode* force)> m_FreeForce{TABLE, "FreeForce"};
    // The system's start: its matrix, its reset to the time, its parent, prepared, enabled and visible.
    qkHook<void(sgNode* system, const qmMatrix& matrix, sgNode* parent)> m_StartSystem{TABLE, "StartSystem"};
    qkHook<void(sgNode* system, double time)> m_RestartSystem{TABLE, "RestartSystem"};
    // The time callback over the system, which advances its particles and force fields.
    qkHook<void(sgNode* system, float delta, double time)> m_AdvanceSystem{TABLE, "AdvanceSystem"};
    qkHook<bool(const sgNode* system)> m_IsSystemAlive{TABLE, "IsSystemAlive", false};
    // Attaching a node to the root of the sector graph.
    qkHook<void(sgNode* node)> m_AttachToSectorRoot{TABLE, "AttachToSectorRoot"};
};

// The program's one table.
entParticleHooks& entGetParticleHooks();
