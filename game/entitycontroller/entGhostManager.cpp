// entGhostManager: holding and releasing the places of pending placement commands.
#include "entGhostManager.h"

#include "entPosing.h"
#include "entPosingCommand.h"
#include "proPrototype.h"

#include <cstring>

namespace {

// Null until a manager is constructed and again after the published one is destroyed, so a caller
// of Get has to allow for null.
entGhostManager* s_Ghosts = nullptr;

} // namespace

entGhostManager::entGhostManager()
{
    s_Ghosts = this;
}

entGhostManager::~entGhostManager()
{
    // A manager constructed later has taken over the pointer, and destroying the earlier one must
    // not withdraw it.
    if (s_Ghosts == this)
        s_Ghosts = nullptr;
}

entGhostManager* entGhostManager::Get()
{
    return s_Ghosts;
}

void entGhostManager::AddGhost(const entPosingCommand& command)
{
    const proPrototype* prototype = entPosing::FindPrototypeByIndex(command.m_PrototypeIndex);
    if (prototype == nullptr)
        return;
    Ghost ghost;
    ghost.m_Transform = command.m_Transform;
    // Minimum corner, then maximum corner, centred on the prototype's origin and flat: a 4 by 2
    // gabarit gives -2, -1, 0 to 2, 1, 0.
    const float box[6] = {-0.5f * prototype->m_GabaritWidth, -0.5f * prototype->m_GabaritHeight, 0.0f,
                          0.5f * prototype->m_GabaritWidth,  0.5f * prototype->m_GabaritHeight,  0.0f};
    ghost.m_Footprint.InitFromBox(box, command.m_Transform.GetElements(), 0.0f);
    m_Ghosts.push_back(ghost);
}

bool entGhostManager::RemoveGhost(const entPosingCommand& command)
{
    // The match is bit for bit, so 0.0 and -0.0 differ. Two placeholders with one transform need
    // two calls.
    for (size_t i = 0; i < m_Ghosts.size(); ++i)
        if (std::memcmp(m_Ghosts[i].m_Transform.GetElements(), command.m_Transform.GetElements(), 16 * sizeof(float)) ==
            0)
        {
            m_Ghosts.erase(m_Ghosts.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

bool entGhostManager::Overlaps(const entFootprintRect& footprint) const
{
    for (const Ghost& ghost : m_Ghosts)
        if (ghost.m_Footprint.OverlapsRect(footprint))
            return true;
    return false;
}
