// sayParticleHooks: what the saynetes' particle links ask of the entities' linked-particle manager.
#pragma once

#include "qkHook.h"

class qkString;
class sgNode;

// The entity controller fills these entries when it starts and empties them when it stops. Empty, no particle
// system starts, so an element plays without its particle links.
struct sayParticleHooks
{
    static constexpr const char* TABLE = "sayParticleHooks";

    // A particle system loaded from the file (a ".pcloud" or ".sspray" one) and started, its node attached under
    // the parent; null when none starts.
    qkHook<sgNode*(const qkString& file, sgNode* parent)> m_StartParticle{TABLE, "StartParticle", nullptr};
    // The system goes back to the manager that started it, which forgets it; the caller still holds the node.
    qkHook<void(sgNode* system)> m_StopParticle{TABLE, "StopParticle"};
};

// The program's one table.
sayParticleHooks& sayGetParticleHooks();
