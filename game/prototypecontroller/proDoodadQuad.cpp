// proDoodadQuad: one cell of the doodad grid, with the groups of entities filed in it.
#include "proDoodadQuad.h"

#include "proDoodadGroup.h"
#include "proDoodadModule.h"
#include "proPlacedEntity.h"
#include "qkMem.h"

proDoodadQuad::~proDoodadQuad()
{
    if (m_Module != nullptr)
        m_Module->ForgetQuad(this);
    for (proDoodadGroup* group : m_Groups)
    {
        // The entities are not owned and outlive their group here; only those that still name this
        // quad are reset.
        for (proPlacedEntity* entity : group->GetEntities())
            if (entity->GetDoodadQuad() == this)
                entity->SetDoodadQuad(nullptr);
        qkDELETE(group);
    }
}

void proDoodadQuad::AddEntity(proPlacedEntity* entity, int a, int b)
{
    if (entity == nullptr || entity->IsDoodadExcluded())
        return;
    // With a and b both 0 the first group accepts, so the entity joins it. With a = 1 every group
    // refuses and the entity starts a new one.
    for (proDoodadGroup* group : m_Groups)
        if (group->TryAdd(entity, a, b, 1))
        {
            entity->SetDoodadQuad(this);
            return;
        }
    proDoodadGroup* group = qkNEW(qkMEM_CAT_DEFAULT, proDoodadGroup, this);
    // Zeros replace a and b because the group would refuse other values and stay empty.
    group->TryAdd(entity, 0, 0, 1);
    m_Groups.push_back(group);
    entity->SetDoodadQuad(this);
}

bool proDoodadQuad::RemoveEntity(proPlacedEntity* entity)
{
    if (entity == nullptr || entity->IsDoodadExcluded())
        return false;
    // The pointer is cleared and true returned even when no group held the entity, so callers go
    // through the quad that GetDoodadQuad names.
    for (proDoodadGroup* group : m_Groups)
        group->Remove(entity);
    entity->SetDoodadQuad(nullptr);
    return true;
}

void proDoodadQuad::CollectEntities(qkVector<proPlacedEntity*>& out) const
{
    for (const proDoodadGroup* group : m_Groups)
        for (proPlacedEntity* entity : group->GetEntities())
            out.push_back(entity);
}

void proDoodadQuad::Refresh()
{
    for (proDoodadGroup* group : m_Groups)
        group->Refresh();
}
