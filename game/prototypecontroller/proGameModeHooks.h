// proGameModeHooks: the calls the prototypes make into the game-mode interface's construction panel.
#pragma once

#include "qkHook.h"

class gmoLeaf;
class proPrototype;
class qkString;
template <class T> class qpPropertySet;

// The construction panel of the game-mode interface lists the prototypes in its catalogue; the game-mode
// controller fills this table at Ignite and empties it at Shutdown.
struct proGameModeHooks
{
    static constexpr const char* TABLE = "proGameModeHooks";

    // The catalogue category a prototype joins by its path, the prototype's building leaf added under it
    // (null: no such category), the path of a leaf for the prototype cache (false: the leaf is not written),
    // and its bonus list.
    qkHook<gmoLeaf*(const qkString& path, proPrototype& prototype)> m_MakeCatalogueLeaf{TABLE, "MakeCatalogueLeaf",
                                                                                        nullptr};
    qkHook<bool(const gmoLeaf& leaf, qkString& path)> m_GetCatalogueLeafPath{TABLE, "GetCatalogueLeafPath", false};
    qkHook<void(proPrototype& prototype)> m_AddBonusBuilding{TABLE, "AddBonusBuilding"};
    // The leaf's own property table, which the prototype's table takes in under "ENTITY/Leaf" when it is
    // built; without it that path is absent.
    qkHook<qpPropertySet<gmoLeaf>*()> m_GetCatalogueLeafProperties{TABLE, "GetCatalogueLeafProperties", nullptr};

    // The catalogue rebuilt after the prototype table is filled, and the panel refreshed after the cache is
    // written.
    qkHook<void()> m_RebuildConstructionCatalogue{TABLE, "RebuildConstructionCatalogue"};
    qkHook<void()> m_RefreshConstructionPanel{TABLE, "RefreshConstructionPanel"};
};

// The program's one table.
proGameModeHooks& proGetGameModeHooks();
