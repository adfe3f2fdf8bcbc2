// CustomizeGraphicsHooks: the calls the customizable graphics make into the subsystems built above them.
#pragma once

#include "P3f.h"

#include <cstdint>

class linkParticle;
class proPrototype;
class qkString;
class qmMatrix;
class sgNode;

// The parts of a placed building reach into subsystems that are built on the prototypes: the entity
// controller's linked particles, the current weather's wind, the sector graphics' fade-alpha groups and
// building nodes, and the citizen manager's culture counts. Those subsystems cannot be called by name from
// here, so each puts its operation into this one table when it starts (and takes it out when it stops); the
// parts call what is there and skip what is not.
struct CustomizeGraphicsHooks
{
    // The linked-particle manager: a free particle (null: none), its start at a world position with the
    // graphic file, the value and the two flags, under the group its nodes go to; a particle handed back, and
    // the manager's release of what was handed back.
    linkParticle* (*m_TakeLinkedParticle)() = nullptr;
    void (*m_StartLinkedParticle)(linkParticle& particle, const qkString& file, const P3f& position, float value,
                                  sgNode& group, int32_t flag1, int32_t flag2) = nullptr;
    void (*m_GiveBackLinkedParticle)(linkParticle& particle) = nullptr;
    void (*m_ReleaseLinkedParticles)() = nullptr;

    // The horizontal wind vector of the current weather; false when there is no weather.
    bool (*m_GetWindVector)(float& x, float& y) = nullptr;

    // The fade-alpha groups (node kind 47): whether a group's level mask shares a bit with the level; a new
    // group of the level at the matrix (null: none made); whether the sector graphics rate a graphic as large.
    bool (*m_FadeAlphaHasLevel)(const sgNode& group, int32_t level) = nullptr;
    sgNode* (*m_CreateFadeAlphaGroup)(int32_t level, const qmMatrix& matrix) = nullptr;
    bool (*m_IsGraphicLarge)(const sgNode& graphic) = nullptr;
    // A sector building node (kind 46) told to refresh after its graph changed.
    void (*m_RefreshBuilding)(sgNode& building) = nullptr;
    // The sector graphic loader: a new sector graphic node holding the prototype's model for the variant,
    // built with the load value, which the caller owns (null: nothing was loaded).
    sgNode* (*m_LoadGraphicObject)(const proPrototype& prototype, int32_t loadValue, uint32_t variant) = nullptr;

    // The citizen manager's count of citizens of a culture (0 suit, 1 prepy, 2 allam, 3 lowlife, 4 fringe,
    // 5 bobo).
    int32_t (*m_GetCultureCitizenCount)(int32_t culture) = nullptr;
};

// The program's one table; every entry is empty until a subsystem fills it.
CustomizeGraphicsHooks& GetCustomizeGraphicsHooks();
