// entGhostManager: making, matching, testing and outlining the ghosts of pending placements.
#include "entGhostManager.h"

#include "entBase.h"
#include "entClassRegister.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qmPolygonFunc.h"
#include "sgNode.h"

#include <cstring>

namespace {

// Set by the first manager constructed and cleared only when that same one is destroyed, so a
// second instance neither replaces nor unpublishes it.
entGhostManager* s_Ghosts = nullptr;

qmPolygon Outline(const entFootprintRect& footprint)
{
    P2f corners[4];
    footprint.GetCorners(corners);
    return qmPolygon(corners, corners + 4);
}

bool Intersects(const qmPolygon& a, const qmPolygon& b)
{
    qmPolygonList result;
    qmPolygonFunc::Intersect(result, a, b);
    // Only a part with area counts as an overlap. Squares spanning x 0 to 10 and 10 to 20 share
    // just an edge, and a part of zero width there is passed over.
    for (const qmPolygon& part : result)
        if (!part.empty() && qmPolygonFunc::GetArea(part) > 0.0f)
            return true;
    return false;
}

} // namespace

entGhostManager::entGhostManager()
{
    if (s_Ghosts == nullptr)
        s_Ghosts = this;
}

entGhostManager::~entGhostManager()
{
    // The list holds plain pointers, so the entities must be deleted here before the vector goes.
    Clear();
    if (s_Ghosts == this)
        s_Ghosts = nullptr;
}

entGhostManager* entGhostManager::Get()
{
    return s_Ghosts;
}

entBase* entGhostManager::AddGhost(const entPosingCommand& command)
{
    // Both lookups come before anything is created, so a failure returns null with nothing to
    // undo.
    proPrototype* prototype = entPosing::FindPrototypeByIndex(command.m_PrototypeIndex);
    entClassRegister* classes = entClassRegister::Get();
    const entBase* exemplar = classes != nullptr ? classes->FindByClassID(entCLASS_BUILDING) : nullptr;
    if (prototype == nullptr || exemplar == nullptr)
        return nullptr;
    Ghost ghost;
    ghost.m_Entity = exemplar->CreateInstance();
    ghost.m_Entity->SetInWorld(false);
    ghost.m_Entity->SetGhost(true);
    ghost.m_Entity->SetPrototype(prototype, false);
    ghost.m_Entity->EnsureGraphicObject();
    // The transform goes in unchanged, because RemoveGhost later compares the entity's matrix with
    // a command's transform byte for byte.
    if (sgNode* graphic = ghost.m_Entity->GetGraphic())
        graphic->SetLocalMatrix(command.m_Transform);
    // A pending building shows only its outline.
    ghost.m_Entity->HideGraphics();
    // Minimum corner, then maximum corner, of a flat box centred on the origin: a gabarit of 20 by
    // 12 gives -10 to 10 in x and -6 to 6 in y. The transform then carries it to the building's
    // place.
    const float box[6] = {-0.5f * prototype->m_GabaritWidth, -0.5f * prototype->m_GabaritHeight, 0.0f,
                          0.5f * prototype->m_GabaritWidth,  0.5f * prototype->m_GabaritHeight,  0.0f};
    ghost.m_Footprint.InitFromBox(box, command.m_Transform.GetElements(), 0.0f);
    m_Ghosts.push_back(ghost);
    return ghost.m_Entity;
}

bool entGhostManager::RemoveGhost(const entPosingCommand& command)
{
    for (size_t i = 0; i < m_Ghosts.size(); ++i)
    {
        entBase* entity = m_Ghosts[i].m_Entity;
        const qmMatrix matrix = entity->GetMatrix();
        // This compares bits, not values: 0.0 and -0.0 differ, and there is no tolerance. It works
        // because the command's floats are streamed as raw 4-byte values, without rounding.
        if (std::memcmp(matrix.GetElements(), command.m_Transform.GetElements(), 16 * sizeof(float)) != 0)
            continue;
        // Erasing drops only the record, so the entity is deleted first. Of two ghosts with equal
        // transforms, one call removes one.
        Destroy(m_Ghosts[i]);
        m_Ghosts.erase(m_Ghosts.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

bool entGhostManager::OverlapsGhost(const entFootprintRect& footprint) const
{
    const qmPolygon outline = Outline(footprint);
    for (const Ghost& ghost : m_Ghosts)
        if (Intersects(outline, Outline(ghost.m_Footprint)))
            return true;
    return false;
}

bool entGhostManager::OverlapsGhost(const entBase& entity) const
{
    P3f corners[4];
    entity.GetFootprint(corners, 0.0f, 0.0f);
    qmPolygon outline;
    // Height is dropped, so the test is made in the ground plane alone.
    for (const P3f& corner : corners)
        outline.push_back(P2f(corner.x, corner.y));
    for (const Ghost& ghost : m_Ghosts)
        if (Intersects(outline, Outline(ghost.m_Footprint)))
            return true;
    return false;
}

void entGhostManager::DrawOutlines() const
{
    for (const Ghost& ghost : m_Ghosts)
        ghost.m_Footprint.DebugDraw(OUTLINE_COLOUR, OUTLINE_LIFT);
}

void entGhostManager::Destroy(Ghost& ghost)
{
    // Leaves the record in the list with a null entity; the caller must erase it, as RemoveGhost
    // and Clear do.
    qkDELETE(ghost.m_Entity);
    ghost.m_Entity = nullptr;
}

void entGhostManager::Clear()
{
    for (Ghost& ghost : m_Ghosts)
        Destroy(ghost);
    m_Ghosts.clear();
}
