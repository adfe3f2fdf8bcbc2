// entGhostManager: the placeholders of placement commands between their sending and their execution.
#pragma once

#include "entFootprintRect.h"
#include "qkVector.h"
#include "qmMatrix.h"

class entPosingCommand;

// While a placement command travels (a network session runs it at a later frame), its place is held so that
// the next placement does not land on it. A placeholder is the footprint of the command's prototype at the
// command's transform; the command's execution removes the one whose transform equals its own. One instance,
// owned by the placement object and published while it lives.
class entGhostManager
{
public:
    entGhostManager();
    ~entGhostManager();
    entGhostManager(const entGhostManager&) = delete;
    entGhostManager& operator=(const entGhostManager&) = delete;

    static entGhostManager* Get();

    // Holds the place of the command; nothing for a prototype index outside the table.
    void AddGhost(const entPosingCommand& command);
    // Drops the first placeholder whose transform equals the command's; false when there is none.
    bool RemoveGhost(const entPosingCommand& command);
    // Whether a pending placeholder overlaps the footprint.
    bool Overlaps(const entFootprintRect& footprint) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Ghosts.size()); }
    void Clear() { m_Ghosts.clear(); }

private:
    struct Ghost
    {
        qmMatrix m_Transform;
        entFootprintRect m_Footprint;
    };
    qkVector<Ghost> m_Ghosts;
};
