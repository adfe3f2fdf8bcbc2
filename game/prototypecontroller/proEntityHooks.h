// proEntityHooks: the calls the prototypes and their customizable graphics make into the entity controller.
#pragma once

#include "P3f.h"
#include "qkHook.h"

#include <cstdint>

class linkParticleLink;
class qkString;
class sgNode;

// The entity controller's linked particles, its placement's snapping anchor and its prototype slots; it fills
// this table at Ignite and empties it at Shutdown.
struct proEntityHooks
{
    static constexpr const char* TABLE = "proEntityHooks";

    // The linked-particle manager: a free particle (null: none), its start at a world position with the
    // graphic file, the value and the two flags, under the group its nodes go to; a particle handed back, and
    // the manager's release of what was handed back.
    qkHook<linkParticleLink*()> m_TakeLinkedParticle{TABLE, "TakeLinkedParticle", nullptr};
    qkHook<void(linkParticleLink& particle, const qkString& file, const P3f& position, float value, sgNode& group,
                int32_t flag1, int32_t flag2)>
        m_StartLinkedParticle{TABLE, "StartLinkedParticle"};
    qkHook<void(linkParticleLink& particle)> m_GiveBackLinkedParticle{TABLE, "GiveBackLinkedParticle"};
    qkHook<void()> m_ReleaseLinkedParticles{TABLE, "ReleaseLinkedParticles"};

    // At the end of the prototype controller's PostIgnite: placement's snapping anchor prototype, and the
    // entity controller's slots and gauge texture.
    qkHook<void()> m_ResolveSnapAnchor{TABLE, "ResolveSnapAnchor"};
    qkHook<void()> m_FillEntityPrototypeSlots{TABLE, "FillEntityPrototypeSlots"};

    // The entity manager deletes every entity before the prototypes they point at go; the class register
    // gives the class id of an entity class name (0: none).
    qkHook<void()> m_DeleteAllEntities{TABLE, "DeleteAllEntities"};
    qkHook<uint32_t(const char* className)> m_FindEntityClassID{TABLE, "FindEntityClassID", 0u};
    // The editor's prototype tree: its parent item of trees (true) or of buildings (false), 0 without the tree;
    // filing a prototype's name under a parent item.
    qkHook<uint32_t(bool trees)> m_GetPrototypeTreeParent{TABLE, "GetPrototypeTreeParent", 0u};
    qkHook<void(const qkString& name, uint32_t parent)> m_FilePrototypeInTree{TABLE, "FilePrototypeInTree"};
};

// The program's one table.
proEntityHooks& proGetEntityHooks();
