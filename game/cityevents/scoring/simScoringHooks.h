// simScoringHooks: the calls the scoring makes into the entities and the game-mode interface.
#pragma once

#include "qkHook.h"
#include "qkVector.h"

class entBase;
struct simScoringEntity;

// Filled by the subsystems that answer at their Ignite and emptied at their Shutdown; every default is the
// answer of a world without that subsystem.
struct simScoringHooks
{
    static constexpr const char* TABLE = "simScoringHooks";

    // Entities: what the building objectives test of an entity (false: no entity to count), and the entity
    // manager's list, in list order.
    qkHook<bool(const entBase* entity, simScoringEntity& out)> m_DescribeEntity{TABLE, "DescribeEntity", false};
    qkHook<void(qkVector<entBase*>& entities)> m_ListEntities{TABLE, "ListEntities"};
    // Game-mode interface: whether the save screen is up (no medal is checked or announced then).
    qkHook<bool()> m_IsSaveScreenShown{TABLE, "IsSaveScreenShown", false};
};

// The program's one table; made on its first use.
simScoringHooks& simGetScoringHooks();
