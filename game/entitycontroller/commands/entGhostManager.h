// entGhostManager: the ghosts of placement commands between their sending and their execution.
#pragma once

#include "entFootprintRect.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class entPosingCommand;

// When a building placement is confirmed, its command travels (a network game runs it at a later step); until
// it runs, the pending building stands as a ghost: a building entity of the command's prototype at the
// command's transform, marked a ghost, its graphics hidden, its footprint outlined on the ground, and other
// placements are kept off it. A ghost lives on one machine only: it takes no identifier and joins no list of the
// entity manager. The execution removes the first ghost whose transform equals the command's. Owned by the
// entity manager, which publishes it; the manager owns its ghosts.
class entGhostManager
{
public:
    // The outline's colour: opaque yellow.
    static constexpr uint32_t OUTLINE_COLOUR = 0xFFFFFF00u;
    // The outline's lift above the ground.
    static constexpr float OUTLINE_LIFT = 10.0f;

    entGhostManager();
    virtual ~entGhostManager();
    entGhostManager(const entGhostManager&) = delete;
    entGhostManager& operator=(const entGhostManager&) = delete;

    static entGhostManager* Get();

    // The ghost of the command; none for a prototype index outside the table or without the building class.
    entBase* AddGhost(const entPosingCommand& command);
    // Destroys the first ghost whose transform equals the command's, keeping the others' order; false when
    // none matches (another machine's command, or a transform that differs in any float).
    bool RemoveGhost(const entPosingCommand& command);
    // Whether the entity's footprint (its four corners) meets a ghost's: the clipper's intersection of the
    // two outlines is not empty, so that touching along an edge or at a corner is no overlap.
    bool OverlapsGhost(const entBase& entity) const;
    bool OverlapsGhost(const entFootprintRect& footprint) const;
    // Each ghost's footprint on the ground, raised by 10 and closed, as a yellow line strip.
    void DrawOutlines() const;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Ghosts.size()); }
    entBase* GetGhost(uint32_t index) const { return index < m_Ghosts.size() ? m_Ghosts[index].m_Entity : nullptr; }
    const entFootprintRect& GetFootprint(uint32_t index) const { return m_Ghosts[index].m_Footprint; }
    // Destroys every ghost.
    void Clear();

private:
    struct Ghost
    {
        entBase* m_Entity = nullptr;
        entFootprintRect m_Footprint;
    };
    void Destroy(Ghost& ghost);

    qkVector<Ghost> m_Ghosts;
};
