// entCarpetLinks: the building carpets, the entities' answers to the ground carpets, and the carpets placement meets.
#include "entCarpetLinks.h"

#include "P3f.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entPosing.h"
#include "entPosingCarpet.h"
#include "entPosingHooks.h"
#include "qmGeometry2D.h"
#include "scaCarpetDesc.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "scaMotifCarpetManager.h"
#include "srdMeshSegment.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"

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

bool IsBuildingCarpet(const void* carpet)
{
    const scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets == nullptr || carpet == nullptr)
        return false;
    for (const scaCarpet* own : carpets->GetEntityCarpets())
        if (static_cast<const void*>(own) == carpet)
            return true;
    return false;
}

// Only a building carpet of the manager is released: a field the building stands on (its ground carpet too) is
// not one, and is found by its address before it is taken for one.
void ReleaseGroundCarpet(void* carpet)
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets == nullptr || carpet == nullptr)
        return;
    for (scaCarpet* own : carpets->GetEntityCarpets())
        if (static_cast<void*>(own) == carpet)
        {
            carpets->RemoveEntityCarpet(static_cast<scaCarpetEntity*>(own));
            return;
        }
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

// A field that lets go of its entity (it is removed, or detached) is no longer the entity's ground carpet either.
void SetSurfaceCarpet(entBase* entity, scaCarpetSurface* carpet)
{
    if (entity == nullptr)
        return;
    if (carpet == nullptr && entity->GetSurfaceCarpet() != nullptr &&
        entity->GetGroundCarpet() ==
            static_cast<void*>(static_cast<scaCarpet*>(static_cast<scaCarpetSurface*>(entity->GetSurfaceCarpet()))))
        entity->SetGroundCarpet(nullptr);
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
        met.m_Id = carpet->GetSerial();
    }
}

// The placement command names a carpet by its serial identifier.
uint32_t GetCarpetId(void* carpet)
{
    return carpet != nullptr ? static_cast<scaCarpet*>(carpet)->GetSerial() : 0u;
}

void* FindCarpet(uint32_t id)
{
    const scaCarpetManager* manager = scaCarpetManager::Get();
    return manager != nullptr ? static_cast<void*>(manager->FindCarpetBySerial(id)) : nullptr;
}

// A surface carpet of the placement's polygon (x, y pairs) at its height; the motif named becomes the motif
// manager's current one, as for the automatic carpets.
void* CreateCarpet(const float* xy, uint32_t count, float height, const char* motif)
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets == nullptr || xy == nullptr || count < 3)
        return nullptr;
    scaCarpetDesc desc;
    for (uint32_t i = 0; i < count; ++i)
        desc.m_Polygon.emplace_back(xy[2 * i], xy[2 * i + 1]);
    desc.m_Height = height;
    if (scaMotifCarpetManager* motifs = scaMotifCarpetManager::Get())
        motifs->SetMotif(motif != nullptr ? motif : "");
    return static_cast<scaCarpet*>(carpets->AddSurfaceCarpet(desc));
}

// A surface carpet becomes the entity's (the building placed on a field); an entity carpet keeps its owner.
void AttachCarpet(void* carpet, entBase* entity)
{
    scaCarpet* found = static_cast<scaCarpet*>(carpet);
    const scaCarpetManager* carpets = scaCarpetManager::Get();
    if (found == nullptr || carpets == nullptr)
        return;
    for (scaCarpet* surface : carpets->GetSurfaceCarpets())
        if (surface == found)
        {
            static_cast<scaCarpetSurface*>(surface)->SetOwner(entity);
            return;
        }
}

// A footprint as four corners from the placement's eight floats.
void ToCorners(const float* xy4, P2f corners[4])
{
    for (int i = 0; i < 4; ++i)
        corners[i] = P2f(xy4[2 * i], xy4[2 * i + 1]);
}

void ClearCarpetsUnder(const float* xy4)
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets == nullptr || xy4 == nullptr)
        return;
    P2f corners[4];
    ToCorners(xy4, corners);
    carpets->ClearCarpetsUnderBuilding(corners);
}

void SetCarpetDrawing(bool drawing)
{
    if (scaCarpetManager* carpets = scaCarpetManager::Get())
        carpets->SetDrawing(drawing);
}

bool CarpetsOverlap(const float* xy4, float margin)
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets == nullptr || xy4 == nullptr)
        return false;
    P2f corners[4];
    ToCorners(xy4, corners);
    return carpets->OverlapsFootprint(corners, margin);
}

// The area bounded by roads and carpets around the point, as the manual builder grows it; the builder keeps no
// neighbour identifier, so none is given.
bool FindEnclosedArea(float x, float y, qkVector<P2f>& outline, int32_t& neighbour)
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    float height = 0.0f;
    neighbour = -1;
    return carpets != nullptr && carpets->FindEnclosedArea(P2f(x, y), outline, height);
}

void StartPosing(int32_t mode)
{
    entGetInterfaceHooks().m_StartPosing(nullptr, mode, false);
}

// The roads as the carpet region builder sees them.
const srdMeshSegment* Segment(const void* segment)
{
    return static_cast<const srdMeshSegment*>(segment);
}

void GetRoadSegmentsInRect(float minX, float minY, float maxX, float maxY, qkVector<const void*>& out)
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return;
    for (srdMeshSegment* segment : roads->GetSegmentsInRect(minX, minY, maxX, maxY))
        out.push_back(segment);
}

void GetRoadSegmentBounds(const void* segment, float* bounds)
{
    for (int i = 0; i < 4; ++i)
        bounds[i] = Segment(segment)->GetBounds()[i];
}

void GetRoadSegmentEdge(const void* segment, int32_t edge, P2f* ends, bool reversed)
{
    Segment(segment)->GetEdge(edge, ends, reversed);
}

bool CrossRoadSegment(const void* segment, const P2f& origin, const P2f& direction, const P2f& a, const P2f& b,
                      P2f& crossing, int32_t& edge, bool& side)
{
    bool roadSide = false;
    if (!Segment(segment)->IntersectEdges(origin, edge, roadSide, a, b, direction, false))
        return false;
    P2f ends[2];
    Segment(segment)->GetEdge(edge, ends, false);
    if (!qmSegmentIntersection2D(crossing, a, b, ends[0], ends[1]))
        return false;
    // As the carpets' crossing: whether the edge's end lies off the left of the ray.
    side = !((ends[1] - crossing).Dot(P2f(-direction.y, direction.x)) > 0.0f);
    return true;
}

bool GetRoadHeightAt(const void* segment, const P2f& point, float& height)
{
    height = Segment(segment)->GetHeightAt(Segment(segment)->Project(point), false);
    return true;
}

// The outline into the carpets' buffer of ten points (the count going in is the room the buffer has).
int32_t GetRoadSegmentOutline(const void* segment, P2f* outline)
{
    int32_t count = 10;
    Segment(segment)->GetOutlinePolygon(outline, count);
    return count;
}

// A road segment just built seeds automatic carpets beside its two long sides.
void SeedRoadCarpets(const P2f* quad)
{
    if (scaCarpetManager* carpets = scaCarpetManager::Get(); carpets != nullptr && quad != nullptr)
        carpets->AddSeedsAlongRoad(quad);
}

// An automatic carpet's object, made where the carpet grew: inside the step, on every machine.
void PlaceCarpetObject(const proPrototype* prototype, const P3f& position, scaCarpetSurface* carpet)
{
    if (entPosing* posing = entPosing::Get(); posing != nullptr && prototype != nullptr)
        posing->PlaceCarpetObject(*prototype, position, carpet != nullptr ? carpet->GetSerial() : 0u);
}

} // namespace

void entFillCarpetLinks()
{
    entInterfaceHooks& entities = entGetInterfaceHooks();
    entities.m_CreateGroundCarpet = &CreateGroundCarpet;
    entities.m_ReleaseGroundCarpet = &ReleaseGroundCarpet;
    entities.m_IsBuildingCarpet = &IsBuildingCarpet;
    entities.m_GetCarpetsInRect = &GetCarpetsInRect;
    entPosingHooks& posing = entGetPosingHooks();
    posing.m_GetCarpetId = &GetCarpetId;
    posing.m_FindCarpet = &FindCarpet;
    posing.m_CreateCarpet = &CreateCarpet;
    posing.m_AttachCarpet = &AttachCarpet;
    posing.m_ClearCarpetsUnder = &ClearCarpetsUnder;
    posing.m_SetCarpetDrawing = &SetCarpetDrawing;
    posing.m_CarpetsOverlap = &CarpetsOverlap;
    posing.m_FindEnclosedArea = &FindEnclosedArea;
    scaCarpetHooks& carpets = scaGetCarpetHooks();
    carpets.m_IsEntity = &IsEntity;
    carpets.m_IsEntityKind = &IsEntityKind;
    carpets.m_GetEntityPrototype = &GetEntityPrototype;
    carpets.m_SetSurfaceCarpet = &SetSurfaceCarpet;
    carpets.m_CollectEntityCarpets = &CollectEntityCarpets;
    carpets.m_FlattenGround = &entManager::FlattenGround;
    carpets.m_StartPosing = &StartPosing;
    carpets.m_GetRoadSegmentsInRect = &GetRoadSegmentsInRect;
    carpets.m_GetRoadSegmentBounds = &GetRoadSegmentBounds;
    carpets.m_GetRoadSegmentEdge = &GetRoadSegmentEdge;
    carpets.m_CrossRoadSegment = &CrossRoadSegment;
    carpets.m_GetRoadHeightAt = &GetRoadHeightAt;
    carpets.m_GetRoadSegmentOutline = &GetRoadSegmentOutline;
    carpets.m_PlaceCarpetObject = &PlaceCarpetObject;
    srdGetRoadHooks().m_SeedCarpets = &SeedRoadCarpets;
}

void entClearCarpetLinks()
{
    entInterfaceHooks& entities = entGetInterfaceHooks();
    entities.m_CreateGroundCarpet = nullptr;
    entities.m_ReleaseGroundCarpet = nullptr;
    entities.m_IsBuildingCarpet = nullptr;
    entities.m_GetCarpetsInRect = nullptr;
    entGetPosingHooks().m_GetCarpetId = nullptr;
    entGetPosingHooks().m_FindCarpet = nullptr;
    entGetPosingHooks().m_CreateCarpet = nullptr;
    entGetPosingHooks().m_AttachCarpet = nullptr;
    entGetPosingHooks().m_ClearCarpetsUnder = nullptr;
    entGetPosingHooks().m_SetCarpetDrawing = nullptr;
    entGetPosingHooks().m_CarpetsOverlap = nullptr;
    entGetPosingHooks().m_FindEnclosedArea = nullptr;
    srdGetRoadHooks().m_SeedCarpets = nullptr;
    scaCarpetHooks& carpets = scaGetCarpetHooks();
    carpets.m_IsEntity = nullptr;
    carpets.m_IsEntityKind = nullptr;
    carpets.m_GetEntityPrototype = nullptr;
    carpets.m_SetSurfaceCarpet = nullptr;
    carpets.m_CollectEntityCarpets = nullptr;
    carpets.m_FlattenGround = nullptr;
    carpets.m_StartPosing = nullptr;
    carpets.m_GetRoadSegmentsInRect = nullptr;
    carpets.m_GetRoadSegmentBounds = nullptr;
    carpets.m_GetRoadSegmentEdge = nullptr;
    carpets.m_CrossRoadSegment = nullptr;
    carpets.m_GetRoadHeightAt = nullptr;
    carpets.m_GetRoadSegmentOutline = nullptr;
    carpets.m_PlaceCarpetObject = nullptr;
}
