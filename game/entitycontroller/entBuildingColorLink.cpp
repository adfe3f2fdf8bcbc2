// entBuildingColorLink: the entity controller's filling of the building colouring overlay's hooks.
#include "entBuildingColorLink.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entCityHallModule.h"
#include "entManager.h"
#include "entPosingHooks.h"
#include "entStanding.h"
#include "proPrototype.h"
#include "scaCarpetEntity.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "secGraphicVH.h"
#include "simBuildingColor.h"
#include "simBuildingColorHooks.h"
#include "simCulture.h"
#include "simTransmitter.h"
#include "srdRoadManager.h"
#include "uniUnitHooks.h"

namespace {

// The building carpet under the entity, or null.
scaCarpetEntity* GroundCarpet(const entBase* entity)
{
    scaCarpet* carpet = static_cast<scaCarpet*>(entity->GetGroundCarpet());
    return carpet != nullptr && !carpet->IsSurface() ? static_cast<scaCarpetEntity*>(carpet) : nullptr;
}

// The city hall module when the entity is the city hall, else null.
entCityHallModule* CityHallOf(const entBase* entity)
{
    const proPrototype* prototype = entity->GetPrototype();
    return prototype != nullptr && prototype->m_IsCityHall ? entCityHallModule::Get() : nullptr;
}

// The colour operation: every mesh of the entity's graphic takes the tint, its building carpet too with the
// carpet flag, and the city hall's part graphics when the entity is the city hall.
void SetColour(entBase* entity, uint32_t colour, bool carpet)
{
    if (entity == nullptr)
        return;
    if (entity->GetGraphic() != nullptr)
        secGraphicVH::SetMeshTint(entity->GetGraphic(), colour, true, true);
    if (scaCarpetEntity* ground = carpet ? GroundCarpet(entity) : nullptr)
        ground->SetColor(colour);
    if (entCityHallModule* hall = CityHallOf(entity))
        hall->SetHighlight(colour, true);
}

void ResetColour(entBase* entity)
{
    if (entity == nullptr)
        return;
    if (entity->GetGraphic() != nullptr)
        secGraphicVH::SetMeshTint(entity->GetGraphic(), 0, false, false);
    if (scaCarpetEntity* ground = GroundCarpet(entity))
        ground->SetColor(0);
    if (entCityHallModule* hall = CityHallOf(entity))
        hall->ClearHighlight();
}

bool IsBurning(const entBase* entity)
{
    return entity != nullptr && entity->IsKindOf(entCLASS_BUILDING) &&
           static_cast<const entBuilding*>(entity)->IsBurning();
}

bool IsMarkedForRemoval(const entBase* entity)
{
    return entity != nullptr && entity->IsRemoving();
}

// The position, and the height of the bounding box (its z extent) when the entity has a graphic.
bool GetPlacement(const entBase* entity, P3f& position, float& height)
{
    if (entity == nullptr || entity->GetGraphic() == nullptr)
        return false;
    position = entity->GetPosition();
    const float* box = entity->GetBoundingBox();
    height = box != nullptr ? box[5] - box[2] : 0.0f;
    return true;
}

bool GetConflict(const entBase* house, float& value, int32_t& stage)
{
    if (house == nullptr || !house->IsKindOf(entCLASS_STANDING))
        return false;
    const entStanding* standing = static_cast<const entStanding*>(house);
    value = standing->GetConflictValue();
    stage = static_cast<int32_t>(standing->GetStoredConflictLevel());
    return true;
}

// An empty house's reservation is its culture preference period: the preferred culture and the game second
// the period ends. None for another entity, for a house with a culture or without a preferred culture.
bool GetReservation(const entBase* house, int32_t& culture, int64_t& end)
{
    if (house == nullptr || !house->IsKindOf(entCLASS_STANDING))
        return false;
    const entStanding* standing = static_cast<const entStanding*>(house);
    if (standing->GetCulture() >= 0 || standing->GetPreferredCulture() < 0)
        return false;
    culture = standing->GetPreferredCulture();
    end = standing->GetPreferenceTime();
    return true;
}

bool IsServiceBuilding(const entBase* entity)
{
    return entity != nullptr && entity->IsServiceBuilding();
}

bool IsHotel(const entBase* entity)
{
    return entity != nullptr && entity->IsKindOf(entCLASS_HOTEL);
}

int32_t EntityCulture(const entBase* entity)
{
    return simGetEntityCulture(const_cast<entBase*>(entity));
}

// Electricity produced (base, by worker) and waste treated (base, by worker): figures 4 to 7.
bool IsUtilityBuilding(const entBase* entity)
{
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    if (prototype == nullptr)
        return false;
    return prototype->GetMonthFigure<4>() > 0.0f || prototype->GetMonthFigure<5>() > 0.0f ||
           prototype->GetMonthFigure<6>() > 0.0f || prototype->GetMonthFigure<7>() > 0.0f;
}

void ListCultureEmitters(qkVector<entBase*>& out)
{
    const entManager* manager = entManager::Get();
    out = manager != nullptr ? manager->GetList(entLIST_CULTURE_EMITTERS) : qkVector<entBase*>();
}

// The building carpets, each with the entity it was made for.
void ListCarpets(qkVector<void*>& carpets, qkVector<entBase*>& entities)
{
    carpets.clear();
    entities.clear();
    const scaCarpetManager* manager = scaCarpetManager::Get();
    if (manager == nullptr)
        return;
    for (scaCarpet* carpet : manager->GetEntityCarpets())
    {
        if (carpet == nullptr)
            continue;
        carpets.push_back(carpet);
        entities.push_back(carpet->IsSurface() ? nullptr : static_cast<scaCarpetEntity*>(carpet)->GetEntity());
    }
}

// A carpet of the automatic or manual lists (a surface carpet) takes the colour; a building carpet has none.
void SetCarpetColour(void* carpet, uint32_t colour)
{
    scaCarpet* item = static_cast<scaCarpet*>(carpet);
    if (item != nullptr && item->IsSurface())
        static_cast<scaCarpetSurface*>(item)->SetColor(colour);
}

void SetRoadColorMode(int32_t mode)
{
    if (srdRoadManager* roads = srdRoadManager::Get())
        roads->SetRoadColorMode(mode);
}

// The overlay's two enable bytes: 0 the selection and placement switch off while they show a view of their own, 1
// the placement's reset switches off.
bool GetColouringEnable(int32_t index)
{
    return index >= 0 && simBuildingColor::GetDisplayFlag(uint32_t(index)) != 0;
}

void SetColouringEnable(int32_t index, bool on)
{
    if (index >= 0)
        simBuildingColor::SetDisplayFlag(on ? 1 : 0, uint32_t(index));
}

// While a service building is placed: the buildings that emit its kind, and how well each house is served by it.
void ColourByKind(int32_t kind)
{
    simBuildingColor::ShowServiceKind(kind, true);
}

void ResetColouring()
{
    simBuildingColor::SetDisplayFlag(0, 1);
}

} // namespace

void entBuildingColorLink::Fill()
{
    Link(true);
}

void entBuildingColorLink::Empty()
{
    Link(false);
}

void entBuildingColorLink::Link(bool fill)
{
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    entLinkHook(hooks.m_SetColour, SetColour, fill);
    entLinkHook(hooks.m_ResetColour, ResetColour, fill);
    entLinkHook(hooks.m_IsBurning, IsBurning, fill);
    entLinkHook(hooks.m_IsMarkedForRemoval, IsMarkedForRemoval, fill);
    entLinkHook(hooks.m_GetPlacement, GetPlacement, fill);
    entLinkHook(hooks.m_GetConflict, GetConflict, fill);
    entLinkHook(hooks.m_GetReservation, GetReservation, fill);
    entLinkHook(hooks.m_IsServiceBuilding, IsServiceBuilding, fill);
    entLinkHook(hooks.m_IsHotel, IsHotel, fill);
    entLinkHook(hooks.m_GetEntityCulture, EntityCulture, fill);
    entLinkHook(hooks.m_IsUtilityBuilding, IsUtilityBuilding, fill);
    entLinkHook(hooks.m_ListCultureEmitters, ListCultureEmitters, fill);
    entLinkHook(hooks.m_ListCarpets, ListCarpets, fill);
    entLinkHook(hooks.m_SetCarpetColour, SetCarpetColour, fill);
    entLinkHook(hooks.m_SetRoadColorMode, SetRoadColorMode, fill);
    uniUnitHooks& units = uniGetUnitHooks();
    entLinkHook(units.m_GetBuildingColouringEnable, GetColouringEnable, fill);
    entLinkHook(units.m_SetBuildingColouringEnable, SetColouringEnable, fill);
    entLinkHook(units.m_ColourBuildingsByKind, ColourByKind, fill);
    entLinkHook(entGetPosingHooks().m_ResetBuildingColouring, ResetColouring, fill);
}
