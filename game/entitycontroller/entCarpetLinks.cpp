// entCarpetLinks: the building carpets, the entities' answers to the ground carpets, and the carpets placement meets.
#include "entCarpetLinks.h"

#include "P3f.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entPosingCarpet.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"

namespace {

entManager* Manager()
{
    return entManager::Get();
}

// The carpet under a building: its footprint, the dressing type of its prototype.
void* CreateGroundCarpet(entBase* entity, const P3f* corners, float)
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets == nullptr || entity == nullptr || corners == nullptr)
        return nullptr;
    scaCarpetRect rect;
    for (int i = 0; i < 4; ++i)
        rect.m_Corners[i] = corners[i];
    rect.m_Type = scaCarpetManager::GetDressingType(entity->GetPrototype());
    return static_cast<scaCarpet*>(carpets->AddEntityCarpet(rect, entity));
}

void ReleaseGroundCarpet(void* carpet)
{
    if (scaCarpetManager* carpets = scaCarpetManager::Get())
        carpets->RemoveEntityCarpet(static_cast<scaCarpetEntity*>(static_cast<scaCarpet*>(carpet)));
}

bool IsEntity(const void* object)
{
    const entManager* manager = Manager();
    if (manager == nullptr || object == nullptr)
        return false;
    for (uint32_t i = 0; i < manager->GetCount(); ++i)
        if (manager->GetEntity(i) == object)
            return true;
    return false;
}

bool IsEntityKind(const entBase* entity, uint32_t kind)
{
    return entity != nullptr && entity->IsKindOf(kind);
}

const proPrototype* GetEntityPrototype(const entBase* entity)
{
    return entity != nullptr ? entity->GetPrototype() : nullptr;
}

void SetSurfaceCarpet(entBase* entity, scaCarpetSurface* carpet)
{
    if (entity != nullptr)
        entity->SetSurfaceCarpet(carpet);
}

void CollectEntityCarpets(qkVector<scaEntityCarpetLink>& out)
{
    const entManager* manager = Manager();
    if (manager == nullptr)
        return;
    for (uint32_t i = 0; i < manager->GetCount(); ++i)
    {
        const entBase* entity = manager->GetEntity(i);
        if (entity != nullptr && entity->GetGroundCarpet() != nullptr)
            out.push_back({static_cast<scaCarpetEntity*>(static_cast<scaCarpet*>(entity->GetGroundCarpet())),
                           entity->GetPrototype()});
    }
}

// The ground carpets met by the rectangle as placement tests them: a laid field with its polygon, any other
// carpet with its rectangle's corners, each with its height.
void GetCarpetsInRect(float minX, float minY, float maxX, float maxY, qkVector<entPosingCarpet>& out)
{
    scaCarpetManager* manager = scaCarpetManager::Get();
    if (manager == nullptr)
        return;
    for (const scaCarpet* carpet : manager->GetCarpetsInRect(minX, minY, maxX, maxY))
    {
        entPosingCarpet& met = out.emplace_back();
        met.m_Kind = carpet->IsSurface() ? 1 : 0;
        for (uint32_t i = 0; i < carpet->GetPointCount(); ++i)
            met.m_Outline.push_back(carpet->GetPoint(i));
        met.m_Height = carpet->GetHeight();
    }
}

void StartPosing(int32_t mode)
{
    entGetInterfaceHooks().m_StartPosing(nullptr, mode, false);
}

} // namespace

void entFillCarpetLinks()
{
    entInterfaceHooks& entities = entGetInterfaceHooks();
    entities.m_CreateGroundCarpet = &CreateGroundCarpet;
    entities.m_ReleaseGroundCarpet = &ReleaseGroundCarpet;
    entities.m_GetCarpetsInRect = &GetCarpetsInRect;
    scaCarpetHooks& carpets = scaGetCarpetHooks();
    carpets.m_IsEntity = &IsEntity;
    carpets.m_IsEntityKind = &IsEntityKind;
    carpets.m_GetEntityPrototype = &GetEntityPrototype;
    carpets.m_SetSurfaceCarpet = &SetSurfaceCarpet;
    carpets.m_CollectEntityCarpets = &CollectEntityCarpets;
    carpets.m_FlattenGround = &entManager::FlattenGround;
    carpets.m_StartPosing = &StartPosing;
}

void entClearCarpetLinks()
{
    entInterfaceHooks& entities = entGetInterfaceHooks();
    entities.m_CreateGroundCarpet = nullptr;
    entities.m_ReleaseGroundCarpet = nullptr;
    entities.m_GetCarpetsInRect = nullptr;
    scaCarpetHooks& carpets = scaGetCarpetHooks();
    carpets.m_IsEntity = nullptr;
    carpets.m_IsEntityKind = nullptr;
    carpets.m_GetEntityPrototype = nullptr;
    carpets.m_SetSurfaceCarpet = nullptr;
    carpets.m_CollectEntityCarpets = nullptr;
    carpets.m_FlattenGround = nullptr;
    carpets.m_StartPosing = nullptr;
}
