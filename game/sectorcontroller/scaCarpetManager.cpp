// scaCarpetManager: the module's life, the carpets' Add and Remove, the queries and the selection.
#include "scaCarpetManager.h"

#include "P3f.h"
#include "genModuleEvent.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "qmGeometry2D.h"
#include "sayCarpetHooks.h"
#include "sayCarpetManager.h"
#include "saySayneteController.h"
#include "scaCarpetDesc.h"
#include "scaCarpetDraw.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetPropBox.h"
#include "scaCarpetSurface.h"
#include "secFrustumTest.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "sgGraphEngine.h"
#include "simCityHooks.h"
#include "simScoringModule.h"
#include "tcTerrainController.h"

#include <algorithm>

namespace {

// Set by the constructor, so the manager constructed last is the one Get returns.
scaCarpetManager* s_CurrentCarpetManager = nullptr;

// Square world units to square metres.
constexpr float SQUARE_METRES = 0.0001f;

// Takes the carpet out of the list without deleting it, comparing addresses only. The false result
// lets the Remove operations leave alone a carpet that this manager does not own.
template <class T> bool EraseCarpet(qkVector<scaCarpet*>& list, T* carpet)
{
    const auto found = std::find(list.begin(), list.end(), static_cast<scaCarpet*>(carpet));
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

scaCarpetManager::scaCarpetManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    // AddEntityCarpet writes the corners by index 0 to 3, so the four places must exist
    // beforehand.
    m_Quad.resize(4);
    s_CurrentCarpetManager = this;
}

scaCarpetManager::~scaCarpetManager()
{
    // Carpets left by a manager that was never shut down go with it.
    DeleteAllCarpets();
    // Null after a Shutdown, which has already deleted the drawer and cleared the pointer.
    if (m_Draw != nullptr)
        qkDELETE(m_Draw);
    // If another manager has published itself since, its pointer must survive the end of this one.
    if (s_CurrentCarpetManager == this)
        s_CurrentCarpetManager = nullptr;
}

scaCarpetManager* scaCarpetManager::Get()
{
    return s_CurrentCarpetManager;
}

bool scaCarpetManager::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    // The entries capture nothing and ask for the manager at each call, so with no instance left
    // they do nothing instead of using a dangling pointer.
    simGetCityHooks().m_StepGroundCarpets = [](float seconds) {
        if (scaCarpetManager* manager = scaCarpetManager::Get())
            manager->UpdateAutoCarpets(seconds);
    };
    sayCarpetHooks& walkers = sayGetCarpetHooks();
    walkers.m_GetVisibleCarpets = [](qkVector<const void*>& out) {
        if (const scaCarpetManager* manager = scaCarpetManager::Get())
            manager->GetVisibleCarpets(out);
    };
    walkers.m_GetWalkNetwork = [](const void* carpet, sayCarpetNetwork& out) {
        const scaCarpetManager* manager = scaCarpetManager::Get();
        return manager != nullptr && manager->GetWalkNetwork(carpet, out);
    };
    // The walkers' sites hold the carpets' saynete anchors: they are rebuilt from the carpets still there before
    // a carpet or its props go.
    scaGetCarpetHooks().m_RefreshSaynetes = [] {
        const saySayneteController* saynetes = saySayneteController::Get();
        if (sayCarpetManager* walkers = saynetes != nullptr ? saynetes->GetCarpetManager() : nullptr)
            walkers->Refresh();
    };
    // A second Ignite without a Shutdown between them keeps the drawer it already has.
    if (m_Draw == nullptr)
        m_Draw = qkNEW(7, scaCarpetDraw);
    // The scratch is a member of the manager, and the drawer is deleted before the members go, so
    // the address holds for the drawer's whole life.
    m_Draw->SetScratch(&m_DrawScratch);
    AddDebugCommands();
    // The editor's carpet click: the carpet under the mouse, and the default bindings back.
    if (genModuleEvent* events = genModuleEvent::Get())
        events->SetActionEventCallback(
            "Ed_OnMouseClickCarpet",
            [](const void*, void*) {
                scaCarpetManager* manager = scaCarpetManager::Get();
                genModuleEvent* bindings = genModuleEvent::Get();
                if (manager == nullptr || bindings == nullptr)
                    return false;
                int32_t x = 0, y = 0;
                bindings->GetMousePosition(x, y);
                manager->OnMouseClickCarpet(x, y);
                return true;
            },
            nullptr);
    m_FillToggle = false;
    m_DrawerRefresh = false;
    m_EntityArea = m_SurfaceArea = 0.0f;
    // Starts as changed, so whoever polls the flag first takes the present state as new.
    m_CarpetsChanged = true;
    return true;
}

bool scaCarpetManager::PostIgnite()
{
    if (m_Draw != nullptr)
        m_Draw->Init();
    return true;
}

bool scaCarpetManager::Shutdown()
{
    // The entries are emptied before anything is destroyed, so the step and the walkers cannot
    // call into a manager that is being taken down.
    simGetCityHooks().m_StepGroundCarpets = nullptr;
    sayGetCarpetHooks().m_GetVisibleCarpets = nullptr;
    sayGetCarpetHooks().m_GetWalkNetwork = nullptr;
    scaGetCarpetHooks().m_RefreshSaynetes = nullptr;
    if (m_Draw != nullptr)
        qkDELETE(m_Draw);
    // The destructor tests this pointer and would otherwise delete the drawer a second time.
    m_Draw = nullptr;
    DeleteAllCarpets();
    return wdModuleBase::Shutdown();
}

void scaCarpetManager::Reset()
{
    DeleteAllCarpets();
    // DeleteAllCarpets does not take the carpets out of the drawer one by one, so the cells must
    // be built anew or they would still refer to deleted carpets.
    if (m_Draw != nullptr)
        m_Draw->BuildCells();
    m_Seeds.clear();
}

void scaCarpetManager::Process()
{
    if (m_Draw != nullptr)
        m_Draw->RebuildDirty();
    // However many colour changes came since the last call, the values are refilled once. Without
    // a drawer the request stays pending.
    if (m_Draw != nullptr && m_DrawerRefresh)
    {
        m_Draw->RefreshValues();
        m_DrawerRefresh = false;
    }
    const sgGraphEngine* engine = secGraphicVH::GetGraphEngine();
    const int64_t time = engine != nullptr ? engine->GetCurrentTime() : 0;
    for (scaCarpet* carpet : m_SurfaceCarpets)
        static_cast<scaCarpetSurface*>(carpet)->UpdateFigures(time);
}

void scaCarpetManager::CollectPropBoxes(qkVector<scaCarpetPropBox>& out) const
{
    for (const scaCarpet* carpet : m_SurfaceCarpets)
        static_cast<const scaCarpetSurface*>(carpet)->CollectPropBoxes(out);
}

void scaCarpetManager::GetVisibleCarpets(qkVector<const void*>& out) const
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // The list is left as it came, so the caller sees no carpet added.
    if (engine == nullptr || m_HiddenFromWalkers)
        return;
    qmFrustum volume;
    secMakeViewVolume(volume, engine->GetViewMatrix(), engine->GetProjectionMatrix());
    for (const scaCarpet* carpet : m_SurfaceCarpets)
    {
        const scaCarpetSurface* surface = static_cast<const scaCarpetSurface*>(carpet);
        P2f centre;
        float radius = 0.0f;
        surface->GetBoundingCircle(centre, radius);
        // The flat bounding circle is taken as a sphere of the same radius around the carpet's
        // height, which encloses the carpet from whatever angle the camera looks.
        if (IsSphereInFrustum(volume, P3f(centre.x, centre.y, surface->GetHeight()), radius))
            out.push_back(surface);
    }
}

bool scaCarpetManager::GetWalkNetwork(const void* carpet, sayCarpetNetwork& out) const
{
    // The walkers know a carpet by address only: one that is no longer the manager's has no network.
    const auto found = std::find(m_SurfaceCarpets.begin(), m_SurfaceCarpets.end(), carpet);
    // The untyped pointer is only compared until it has matched an entry of the list; the cast
    // below uses the list's own pointer, so an outdated address is never followed.
    if (carpet == nullptr || found == m_SurfaceCarpets.end() || m_HiddenFromWalkers)
        return false;
    const scaCarpetSurface& surface = *static_cast<const scaCarpetSurface*>(*found);
    // On this and the earlier false return the output has not been touched.
    if (surface.GetWaypoints().empty())
        return false;
    out.m_Points = surface.GetWaypoints();
    out.m_Entrances = surface.GetWaypointFlags();
    // The neighbour lists are appended one by one, so those of an earlier use must go first; the
    // other members are replaced whole.
    out.m_Neighbours.clear();
    for (const qkVector<uint32_t>& list : surface.GetWaypointNeighbours())
        out.m_Neighbours.emplace_back(list.begin(), list.end());
    out.m_Objects = surface.GetSayneteAnchors();
    return true;
}

void scaCarpetManager::Render()
{
    if (m_Draw != nullptr)
    {
        secGraphModule* graph = secGraphModule::Get();
        m_Draw->Render(graph != nullptr ? &graph->GetRenderContext() : nullptr);
    }
    for (scaCarpet* carpet : m_SurfaceCarpets)
        static_cast<scaCarpetSurface*>(carpet)->DrawOutline();
}

void scaCarpetManager::DeleteAllCarpets()
{
    if (!m_SurfaceCarpets.empty())
    {
        // The walkers let go of the carpets first.
        m_HiddenFromWalkers = true;
        // The carpets are still in the list here. The flag makes GetVisibleCarpets and
        // GetWalkNetwork answer with nothing, so the rebuilt sites hold no anchor of a carpet
        // deleted below.
        scaGetCarpetHooks().m_RefreshSaynetes();
        m_HiddenFromWalkers = false;
    }
    for (scaCarpet* carpet : m_EntityCarpets)
        qkDELETE(carpet);
    for (scaCarpet* carpet : m_SurfaceCarpets)
        qkDELETE(carpet);
    m_EntityCarpets.clear();
    m_SurfaceCarpets.clear();
    // Both point at carpets of the surface list and would dangle after it.
    m_Selected = m_Clicked = nullptr;
    m_NextSerial = 1;
}

// Numbers follow the order of CollectAll: with two entity and three surface carpets the entity
// carpets get 1 and 2, the surface carpets 3 to 5, and the next new carpet 6. Serials noted before
// the call no longer name the same carpets.
void scaCarpetManager::NumberAll()
{
    m_NextSerial = 1;
    qkVector<scaCarpet*> all;
    CollectAll(all);
    for (scaCarpet* carpet : all)
        Number(carpet);
}

scaCarpet* scaCarpetManager::FindCarpetBySerial(uint32_t serial) const
{
    if (serial == 0)
        return nullptr;
    for (const qkVector<scaCarpet*>* list : {&m_EntityCarpets, &m_SurfaceCarpets})
        for (scaCarpet* carpet : *list)
            if (carpet->GetSerial() == serial)
                return carpet;
    return nullptr;
}

void scaCarpetManager::ReportArea()
{
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdateSurfaceConstructed(m_EntityArea + m_SurfaceArea);
}

// Sums both lists afresh, which also drops rounding left by the running additions and
// subtractions. An area of 250000 square units counts as 25 square metres. The city hears of the
// result only through ReportArea.
void scaCarpetManager::RecomputeTotals()
{
    m_EntityArea = m_SurfaceArea = 0.0f;
    for (const scaCarpet* carpet : m_EntityCarpets)
        m_EntityArea += carpet->GetArea() * SQUARE_METRES;
    for (const scaCarpet* carpet : m_SurfaceCarpets)
        m_SurfaceArea += carpet->GetArea() * SQUARE_METRES;
}

void scaCarpetManager::CollectAll(qkVector<scaCarpet*>& out) const
{
    out.clear();
    out.insert(out.end(), m_EntityCarpets.begin(), m_EntityCarpets.end());
    out.insert(out.end(), m_SurfaceCarpets.begin(), m_SurfaceCarpets.end());
}

scaCarpetEntity* scaCarpetManager::AddEntityCarpet(const scaCarpetRect& rect, entBase* entity)
{
    // The manager owns the carpet; the returned pointer is good until the carpet is removed or all
    // carpets are deleted.
    scaCarpetEntity* carpet = qkNEW(7, scaCarpetEntity);
    // Set comes first because the drawer and the area total below read what it fills in.
    carpet->Set(rect, entity);
    Number(carpet);
    m_EntityCarpets.push_back(carpet);
    if (m_Draw != nullptr)
        m_Draw->AddCarpet(*carpet);
    // Keeps the ground corners of the entity carpet added last; the height is left out.
    for (int i = 0; i < 4; ++i)
        m_Quad[size_t(i)] = P2f(rect.m_Corners[i].x, rect.m_Corners[i].y);
    m_EntityArea += carpet->GetArea() * SQUARE_METRES;
    ReportArea();
    return carpet;
}

void scaCarpetManager::RemoveEntityCarpet(scaCarpetEntity* carpet)
{
    // A null pointer or a carpet not in the list ends here, with nothing deleted and no total
    // changed.
    if (carpet == nullptr || !EraseCarpet(m_EntityCarpets, carpet))
        return;
    if (m_Draw != nullptr)
        m_Draw->RemoveCarpet(*carpet);
    // Repeated float additions and subtractions may end slightly below zero, hence the clamp. The
    // area has to be read before the carpet is deleted.
    m_EntityArea = std::max(0.0f, m_EntityArea - carpet->GetArea() * SQUARE_METRES);
    ReportArea();
    qkDELETE(carpet);
}

scaCarpetSurface* scaCarpetManager::AddSurfaceCarpet(const scaCarpetDesc& desc)
{
    scaCarpetSurface* carpet = qkNEW(7, scaCarpetSurface);
    carpet->Set(desc);
    Number(carpet);
    m_SurfaceCarpets.push_back(carpet);
    if (m_Draw != nullptr)
        m_Draw->AddCarpet(*carpet);
    // The ground under the carpet and a margin around it is lowered below the carpet's surface.
    const tcTerrainController* terrain = tcTerrainController::Get();
    // A terrain cell crossed by the border can have corners up to about 1.41 cells away from it,
    // so 1.5 cells takes them in. A cell size of 100 gives a margin of 150; without a terrain the
    // margin is 0.
    const float width = 1.5f * (terrain != nullptr ? terrain->GetDimensions().m_CellSize : 0.0f);
    qmOffsetPolygonInto(carpet->GetDesc().m_Polygon, m_WorkPolygon, width, false);
    const float* bounds = carpet->GetBounds();
    // The bounds run min x, min y, max x, max y: 100, 200, 300, 600 give the centre 200, 400 and
    // the size 200, 400. This is the box of the carpet itself, not of the widened polygon.
    const P2f centre((bounds[0] + bounds[2]) * 0.5f, (bounds[1] + bounds[3]) * 0.5f);
    const P2f size(bounds[2] - bounds[0], bounds[3] - bounds[1]);
    scaGetCarpetHooks().m_FlattenGround(m_WorkPolygon, centre, size, carpet->GetHeight());
    scaGetCarpetHooks().m_RequestFurnitureUpdate();
    // The carpet must already be in the list, since the walkers read the manager's surface carpets
    // when their sites are rebuilt.
    scaGetCarpetHooks().m_RefreshSaynetes();
    m_CarpetsChanged = true;
    m_SurfaceArea += carpet->GetArea() * SQUARE_METRES;
    ReportArea();
    return carpet;
}

void scaCarpetManager::RemoveSurfaceCarpet(scaCarpetSurface* carpet)
{
    // EraseCarpet has to run before the refresh below: the walkers then rebuild from a list
    // without this carpet, while the object itself still exists.
    if (carpet == nullptr || !EraseCarpet(m_SurfaceCarpets, carpet))
        return;
    if (m_Draw != nullptr)
        m_Draw->RemoveCarpet(*carpet);
    scaGetCarpetHooks().m_RefreshSaynetes();
    if (m_Selected == carpet)
        m_Selected = nullptr;
    if (m_Clicked == carpet)
        m_Clicked = nullptr;
    m_SurfaceArea = std::max(0.0f, m_SurfaceArea - carpet->GetArea() * SQUARE_METRES);
    ReportArea();
    // The entity a carpet is attached to must not keep pointing at it.
    carpet->ClearOwner();
    qkDELETE(carpet);
    scaGetCarpetHooks().m_RequestFurnitureUpdate();
    m_CarpetsChanged = true;
}

const qkVector<scaCarpet*>& scaCarpetManager::GetCarpetsInRect(float minX, float minY, float maxX, float maxY)
{
    // The one list is reused, so a second query overwrites the first result. A caller that removes
    // carpets while walking it must not touch the removed entries again.
    m_InRect.clear();
    for (scaCarpet* carpet : m_EntityCarpets)
        if (carpet->Overlaps(minX, minY, maxX, maxY))
            m_InRect.push_back(carpet);
    for (scaCarpet* carpet : m_SurfaceCarpets)
        if (carpet->Overlaps(minX, minY, maxX, maxY))
            m_InRect.push_back(carpet);
    return m_InRect;
}

// Where surface carpets overlap, the earlier one in the list wins; new carpets are appended at the
// end.
scaCarpetSurface* scaCarpetManager::FirstSurfaceAt(const P2f& point) const
{
    for (scaCarpet* carpet : m_SurfaceCarpets)
        if (carpet->Contains(point))
            return static_cast<scaCarpetSurface*>(carpet);
    return nullptr;
}

scaCarpet* scaCarpetManager::FindCarpetAt(const P2f& point, bool surfaceOnly)
{
    if (scaCarpetSurface* surface = FirstSurfaceAt(point))
        return surface;
    if (surfaceOnly)
        return nullptr;
    for (scaCarpet* carpet : m_EntityCarpets)
        if (carpet->Contains(point))
            return carpet;
    return nullptr;
}

bool scaCarpetManager::GetCarpetHeightAt(const P2f& point, float& height)
{
    const scaCarpet* carpet = FindCarpetAt(point, false);
    if (carpet == nullptr)
        return false;
    // The kind is tested first because the cast holds only for entity carpets. The height stays
    // unwritten on false.
    if (!carpet->IsSurface() && static_cast<const scaCarpetEntity*>(carpet)->GetBorder() == E_SCA_Carpet_None)
        return false;
    height = carpet->GetHeight();
    return true;
}

bool scaCarpetManager::SelectCarpetAt(const P2f& groundPoint)
{
    // Ground without a surface carpet clears the selection; the previous one is not kept.
    m_Selected = FirstSurfaceAt(groundPoint);
    return m_Selected != nullptr;
}

bool scaCarpetManager::PickCarpet(int32_t screenX, int32_t screenY)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    P3f ground;
    // A screen point that misses the terrain leaves the selection as it was, unlike one that hits
    // bare ground.
    if (terrain == nullptr || !terrain->PickScreenPoint(screenX, screenY, ground))
        return false;
    return SelectCarpetAt(P2f(ground.x, ground.y));
}

void scaCarpetManager::ClearSelection()
{
    // The alpha is reset through the pointer, so this must come before it is cleared.
    if (m_Selected != nullptr)
        m_Selected->ClearAlpha();
    m_Selected = nullptr;
}

void scaCarpetManager::DeleteSelectedCarpet()
{
    scaCarpetSurface* selected = m_Selected;
    m_Selected = nullptr;
    // With nothing selected this passes null, which RemoveSurfaceCarpet ignores.
    RemoveSurfaceCarpet(selected);
}

void scaCarpetManager::ClearHighlights()
{
    for (scaCarpet* carpet : m_SurfaceCarpets)
        static_cast<scaCarpetSurface*>(carpet)->SetHighlight(false);
}

void scaCarpetManager::DestroyAllSurfaceCarpets()
{
    m_HiddenFromWalkers = true;
    // One refresh with all carpets hidden replaces a refresh for each carpet, and it must come
    // before the first deletion.
    scaGetCarpetHooks().m_RefreshSaynetes();
    m_HiddenFromWalkers = false;
    for (scaCarpet* carpet : m_SurfaceCarpets)
    {
        // The entity carpets stay in the drawer, so the surface carpets are taken out singly
        // instead of rebuilding the cells.
        if (m_Draw != nullptr)
            m_Draw->RemoveCarpet(*carpet);
        // The entity a carpet is attached to must not keep pointing at it.
        static_cast<scaCarpetSurface*>(carpet)->ClearOwner();
        qkDELETE(carpet);
    }
    // Until here the list holds deleted pointers, so it is emptied before the report and the
    // furniture request give other modules a chance to read it.
    m_SurfaceCarpets.clear();
    m_Selected = m_Clicked = nullptr;
    // The surface carpets are gone, and so is their area.
    m_SurfaceArea = 0.0f;
    ReportArea();
    scaGetCarpetHooks().m_RequestFurnitureUpdate();
    m_CarpetsChanged = true;
}

void scaCarpetManager::OnMouseClickCarpet(int32_t screenX, int32_t screenY)
{
    // Cleared first, so a click beside the terrain or on bare ground leaves no clicked carpet.
    m_Clicked = nullptr;
    const tcTerrainController* terrain = tcTerrainController::Get();
    P3f ground;
    if (terrain != nullptr && terrain->PickScreenPoint(screenX, screenY, ground))
        m_Clicked = FirstSurfaceAt(P2f(ground.x, ground.y));
    // Runs on a hit and on a miss alike, so one click ends the click mode.
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
}

void scaCarpetManager::RecalcAll()
{
    qkVector<scaEntityCarpetLink> links;
    scaGetCarpetHooks().m_CollectEntityCarpets(links);
    for (const scaEntityCarpetLink& link : links)
    {
        // Only carpets of this manager are touched, whatever the entities hold.
        if (link.m_Carpet == nullptr || std::find(m_EntityCarpets.begin(), m_EntityCarpets.end(),
                                                  static_cast<scaCarpet*>(link.m_Carpet)) == m_EntityCarpets.end())
            continue;
        const int32_t type = GetDressingType(link.m_Prototype);
        // Carpets whose type stays the same are skipped and cost the drawer nothing.
        if (type == link.m_Carpet->GetType())
            continue;
        link.m_Carpet->SetType(type);
        if (m_Draw != nullptr)
            m_Draw->AddCarpet(*link.m_Carpet);
    }
}
