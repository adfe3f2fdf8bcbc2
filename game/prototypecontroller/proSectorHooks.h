// proSectorHooks: the calls the prototypes and their customizable graphics make into the sectors.
#pragma once

#include "qkHook.h"

#include <cstdint>

class proPrototype;
class qkString;
class qmMatrix;
class sgActionCtrl;
class sgNode;

// The parts of a placed building reach the sector graphics' fade-alpha groups and building nodes, and a
// prototype asks the carpet manager for its carpet codes. The sector controller fills this table at Ignite
// and empties it at Shutdown.
struct proSectorHooks
{
    static constexpr const char* TABLE = "proSectorHooks";

    // The fade-alpha groups (node kind 47): whether a group's level mask shares a bit with the level; a new
    // group of the level at the matrix (null: none made); whether the sector graphics rate a graphic as large.
    qkHook<bool(const sgNode& group, int32_t level)> m_FadeAlphaHasLevel{TABLE, "FadeAlphaHasLevel", false};
    qkHook<sgNode*(int32_t level, const qmMatrix& matrix)> m_CreateFadeAlphaGroup{TABLE, "CreateFadeAlphaGroup",
                                                                                  nullptr};
    qkHook<bool(const sgNode& graphic)> m_IsGraphicLarge{TABLE, "IsGraphicLarge", false};
    // A sector building node (kind 46) told to refresh after its graph changed.
    qkHook<void(sgNode& building)> m_RefreshBuilding{TABLE, "RefreshBuilding"};
    // The sector graphic loader: a new sector graphic node holding the prototype's model for the variant,
    // built with the load value, which the caller owns (null: nothing was loaded). The sectors are built on
    // the prototypes, so the parts reach it here rather than by name.
    qkHook<sgNode*(const proPrototype& prototype, int32_t loadValue, uint32_t variant)> m_LoadGraphicObject{
        TABLE, "LoadGraphicObject", nullptr};

    // The carpet manager: the carpet code of a carpet-type word other than "UseCulture". Without it a word
    // that is a number is taken as the code and any other word takes the carpet of the culture.
    qkHook<int32_t(const qkString& word)> m_CarpetCodeOf{TABLE, "CarpetCodeOf", 0};
    // Its parameters, read at the end of the prototype controller's PostIgnite.
    qkHook<void()> m_ReadCarpetParameters{TABLE, "ReadCarpetParameters"};

    // The sector graph module: the root of the sector scene graph (null: no graph), and the insertion of a
    // node into its quad tree (false: the node stays where it hangs). The doodad quads hang there.
    qkHook<sgNode*()> m_GetGraphRoot{TABLE, "GetGraphRoot", nullptr};
    qkHook<bool(sgNode* node)> m_InsertInQuadTree{TABLE, "InsertInQuadTree", false};
    // Takes a node out of the quad-tree square it hangs under, counting it off (nothing when it hangs under none).
    qkHook<void(sgNode* node)> m_RemoveFromQuadTree{TABLE, "RemoveFromQuadTree"};
    // The action set of the sector scene graph (null: no graph yet), which the tree controller registers the
    // tree nodes with when it is made.
    qkHook<sgActionCtrl*()> m_GetGraphActions{TABLE, "GetGraphActions", nullptr};
};

// The program's one table.
proSectorHooks& proGetSectorHooks();
