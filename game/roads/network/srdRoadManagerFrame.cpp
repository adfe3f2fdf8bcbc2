// srdRoadManager: the road frame: the state work of a step, Process, Render, the colour views, the address markers
// and the debug views.
#include "srdRoadManager.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "entBase.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qmOverlayDraw.h"
#include "scaCarpetHooks.h"
#include "secGraphEngine.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "simCultureManager.h"
#include "srdMeshSegment.h"
#include "srdRoadDraw.h"
#include "srdRoadFunctions.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "wdProgramHooks.h"

// The position in this table is the marker index used throughout: the culture of the selected
// entity for 0 to 5, and 6 for neutral. m_AddressMarkers and m_AddressMarkerActors follow the same
// order.
const char* const srdRoadManager::ADDRESS_MARKER_FILES[ADDRESS_MARKERS] = {
    "../DATA/Game_data/Debug/AddressMarkerSuit.sg",    "../DATA/Game_data/Debug/AddressMarkerPreppy.sg",
    "../DATA/Game_data/Debug/AddressMarkerAllAm.sg",   "../DATA/Game_data/Debug/AddressMarkerLowLife.sg",
    "../DATA/Game_data/Debug/AddressMarkerFringe.sg",  "../DATA/Game_data/Debug/AddressMarkerBobo.sg",
    "../DATA/Game_data/Debug/AddressMarkerNeutral.sg",
};

namespace {

// Depth at which the unused markers are parked, out of view below the ground.
constexpr float s_HiddenMarkerHeight = -10000.0f;
constexpr float s_ProbeReach = 10000.0f;
constexpr float s_DistanceMaximum = 51200.0f;

bool IsStation(const entBase* entity)
{
    const int32_t kind = srdRoadManager::GetStationKind(entity);
    return kind >= 0 && kind <= 2;
}

} // namespace

// Brings everything that depends on changed segments up to date. The dirty segments are listed
// before UpdateState runs, so the later passes work on those that were dirty on entry, whatever
// happens to their flags meanwhile. Culture comes before the state update, and the patches
// requested before it are refreshed after it.
void srdRoadManager::StepNetwork()
{
    qkProbaseScope scope("srdRoadManager::StepNetwork");
    SettleFlood();
    m_Results.clear();
    m_Collected.clear();
    for (srdMeshSegment* segment : m_Segments)
        if (segment->m_bDirty != 0)
            m_Collected.push_back(segment);
    srdRoadHooks& hooks = srdGetRoadHooks();
    if (!m_Collected.empty())
    {
        ComputeDistrictCulture();
        hooks.m_RequestPatchRefresh();
    }
    if (m_pRoadDraw != nullptr)
        m_pRoadDraw->UpdateState();
    if (!m_Collected.empty())
        hooks.m_RefreshPendingPatches();
    // m_bAllDirty widens the traffic and furniture work to the whole network for one step. The
    // culture and patch work above still depends on there being dirty segments.
    const qkVector<srdMeshSegment*>& changed = m_bAllDirty != 0 ? m_Segments : m_Collected;
    for (srdMeshSegment* segment : changed)
    {
        hooks.m_RebuildTrafficData(segment);
        hooks.m_PlaceFurniture(segment);
    }
    m_bAllDirty = 0;
}

void srdRoadManager::Process()
{
    qkProbaseScope scope("srdRoadManager::Process");
    SettleFlood();
    // Between two steps nothing is dirty but what an edit of this frame changed outside a step (the editor,
    // a game without a city): the same work then runs here.
    StepNetwork();
    if (m_pRoadDraw != nullptr)
        m_pRoadDraw->UpdateBatches();
    const genModuleChrono* chrono = genModuleChrono::Get();
    // The frame time is in milliseconds and the timer in seconds: 16 becomes 0.016. Without a
    // clock no time passes and the view waits.
    UpdateColourView(chrono != nullptr ? float(chrono->GetRealFrameTime()) * 0.001f : 0.0f);
    if (m_bReevaluate != 0 && m_nPreviewState == 0)
        UpdatePreview();
    // Last, the citizens' road-related frame step: their traffic and street scenes move on by this frame's time.
    srdGetRoadHooks().m_CitizenRoadStep();
}

// Refreshes the line colours on a timer instead of every frame. A new mode waits 0.5 seconds with
// a station selected and 2 seconds otherwise; mode -1 stops the updates. At 0.016 seconds a frame,
// a wait of 0.5 runs out on the 32nd frame.
void srdRoadManager::UpdateColourView(float seconds)
{
    if (m_nRequestedColourMode != m_nColourMode)
    {
        m_nColourMode = m_nRequestedColourMode;
        m_fColourTimer = m_nColourMode == -1 || !IsStation(m_pSelectedEntity) ? 2.0f : 0.5f;
    }
    if (m_nColourMode == -1)
        return;
    m_fColourTimer -= seconds;
    if (!(m_fColourTimer < 0.0f))
        return;
    // Leaves before the clearing below, so the marks stay as they were while no station is
    // selected.
    if (!IsStation(m_pSelectedEntity))
    {
        m_fColourTimer = 2.0f;
        return;
    }
    ClearSegmentColours();
    if (m_bColourProbe != 0)
    {
        int32_t x = 0, y = 0;
        P3f ground;
        genModuleEvent* events = genModuleEvent::Get();
        if (events != nullptr)
            events->GetMousePosition(x, y);
        if (events != nullptr && srdGetRoadHooks().m_PickScreenPoint(x, y, ground))
        {
            srdMeshSegment* segment = nullptr;
            P3f nearest;
            const float distance = GetNearestSegment(segment, nearest, ground, false);
            // A segment 10000 units or more from the picked ground is not probed; the colours are
            // then left cleared.
            if (segment != nullptr && distance < s_ProbeReach)
            {
                // The probe is a preview of the frame: its line marks go to the preview bytes, never to the
                // committed lines that the simulation reads.
                const uint8_t kept = m_bRecolouring;
                m_bRecolouring = 1;
                ProbeStation(segment, GetStationKind(m_pSelectedEntity), P2f(nearest.x, nearest.y));
                m_bRecolouring = kept;
            }
        }
    }
    m_fColourTimer = 0.5f;
}

// Clears the three station kinds on all segments. The flag sends SetLine to the preview bytes, as
// for the probe, and its former value is put back because the caller may have set it already.
void srdRoadManager::ClearSegmentColours()
{
    const uint8_t kept = m_bRecolouring;
    m_bRecolouring = 1;
    for (srdMeshSegment* segment : m_Segments)
        for (int32_t kind = 0; kind < 3; ++kind)
            segment->SetLine(kind, 0);
    m_bRecolouring = kept;
}

// Called again on each frame through PlaceAddressMarker, but builds the actors once.
void srdRoadManager::MakeAddressMarkerActors()
{
    if (m_AddressMarkerActorsMade)
        return;
    const secGraphEngine* graph = secGraphEngine::Get();
    sgNode* parent = graph != nullptr ? graph->GetGraph() : nullptr;
    cVirtualTable* files = cVirtualTable::Get();
    if (parent == nullptr || files == nullptr)
        return;
    // Set only when the scene and the file table are both there, so earlier calls try again later.
    // A marker whose file is not found keeps its empty slot and is not looked up again until
    // DestroyAddressMarkerActors resets the flag.
    m_AddressMarkerActorsMade = true;
    for (int32_t i = 0; i < ADDRESS_MARKERS; ++i)
    {
        qkString name;
        qkGetFileName(name, qkString(ADDRESS_MARKER_FILES[i]));
        const qkString* path = files->Find(name);
        if (path == nullptr)
            continue;
        m_AddressMarkerActors[i] =
            qkNEW(sgNode::s_MemCategory, sgActor, *path, secGraphicVH::GetGraphEngine(), parent, nullptr);
        if (m_AddressMarkerActors[i] != nullptr)
            m_AddressMarkerActors[i]->SetLocalPosition(m_AddressMarkers[i]);
    }
}

void srdRoadManager::DestroyAddressMarkerActors()
{
    for (sgActor*& actor : m_AddressMarkerActors)
    {
        if (actor == nullptr)
            continue;
        // The actor is taken out of the scene before it is deleted, so that its parent keeps no
        // pointer to it.
        actor->SetFather(nullptr);
        qkDELETE(actor);
        actor = nullptr;
    }
    m_AddressMarkerActorsMade = false;
}

// Computes the positions first, since newly made actors start at them. Existing actors are moved
// only when their position differs. Returns the index of the shown marker, or -1.
int32_t srdRoadManager::PlaceAddressMarker()
{
    const int32_t index = PlaceAddressMarkerAt();
    MakeAddressMarkerActors();
    for (int32_t i = 0; i < ADDRESS_MARKERS; ++i)
        if (m_AddressMarkerActors[i] != nullptr &&
            !(m_AddressMarkerActors[i]->GetLocalPosition() == m_AddressMarkers[i]))
            m_AddressMarkerActors[i]->SetLocalPosition(m_AddressMarkers[i]);
    return index;
}

// Hides all seven markers and then raises at most one, so a change of selection leaves no old
// marker standing. An entity without a road segment shows none.
int32_t srdRoadManager::PlaceAddressMarkerAt()
{
    for (P3f& marker : m_AddressMarkers)
        marker = P3f(0.0f, 0.0f, s_HiddenMarkerHeight);
    // A decoration (kind test 26) has no address of its own.
    const entBase* entity = m_pSelectedEntity;
    if (entity == nullptr || entity->IsKindOf(entCLASS_DECOR) || entity->GetRoadSegment() == nullptr)
        return -1;
    int32_t index = srdGetRoadHooks().m_GetEntityCulture(entity);
    // Any culture outside the table falls back to the neutral marker.
    if (index < 0 || index > 6)
        index = 6;
    const P3f& link = entity->GetRoadLink().GetAccessPoint();
    const P3f at(link.x, link.y, link.z + 100.0f);
    m_AddressMarkers[index] = at;
    const P3f from = entity->GetPosition();
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        // The neutral marker takes the colour of culture 3.
        const uint32_t colour = simCultureManager::GetCultureColour(index == 6 ? 3 : index);
        engine->GetShape3D().DrawLine(P3f(from.x, from.y, from.z + 100.0f), at, colour, colour);
    }
    return index;
}

void srdRoadManager::Render()
{
    qkProbaseScope scope("srdRoadManager::Render");
    if (m_pRoadDraw != nullptr)
        m_pRoadDraw->Render();
    if (m_pCurrentSegment != nullptr)
        m_pCurrentSegment->DebugDrawChord();
    PlaceAddressMarker();
    DrawDebugViews();
}

// The switches are independent, except that m_bShowDistance has an effect only while points and
// segments are shown.
void srdRoadManager::DrawDebugViews()
{
    if (m_bDebugMode)
    {
        for (const srdMeshSegment* segment : m_Segments)
            segment->DebugDraw();
        for (const srdRoadMeshPoint* point : m_Points)
            point->DebugMark();
    }
    if (m_bShowValueLabels)
        for (const srdRoadMeshPoint* point : m_Points)
            point->DebugLabelValue(m_nLabelKind, m_nLabelCulture);
    if (m_bShowPointsAndSegments)
    {
        for (const srdMeshSegment* segment : m_Segments)
        {
            if (!m_bShowDistance)
            {
                segment->DebugDraw();
                continue;
            }
            // The distance form: the chord in the colour of the mean work distance of its ends.
            const float distance =
                segment->GetStart() != nullptr && segment->GetEnd() != nullptr
                    ? 0.5f * (segment->GetStart()->m_fWorkDistance + segment->GetEnd()->m_fWorkDistance)
                    : 0.0f;
            segment->DebugDrawRaisedChord(0.0f, srdRoadMeshPoint::DistanceColour(distance, s_DistanceMaximum));
        }
        for (const srdRoadMeshPoint* point : m_Points)
        {
            if (m_bShowDistance)
                point->DebugMarkDistance(s_DistanceMaximum, 100.0f);
            else
                point->DebugMarkWhite(100.0f);
        }
    }
    if (m_bShowSegmentLinks)
        for (const srdMeshSegment* segment : m_Segments)
            segment->DebugDrawEntities();
    if (m_bDrawGrid != 0)
        DrawRoadGrid();
}

// Draws a patch of the road grid around the ground at the middle of the screen, and nothing if no
// ground is found there. Eight lines each way, seven cells long, enclose 7 by 7 cells, beginning
// four cells before the centre cell on both axes.
void srdRoadManager::DrawRoadGrid()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    P3f centre;
    const int32_t x = int32_t(engine->GetWidth() / 2), y = int32_t(engine->GetHeight() / 2);
    if (!srdGetRoadHooks().m_PickScreenPoint(x, y, centre))
        return;
    const srdRoadCell cell = m_Grid.CellOf(P2f(centre.x, centre.y), 0.0f);
    const P2f origin = m_Grid.CellPosition(srdRoadCell{cell.x - 4, cell.y - 4}, 0.0f);
    // ax and ay are the steps of one cell along the grid's own axes, so the patch turns with the
    // grid.
    const P2f ax(m_Grid.m_Scale * m_Grid.m_M11, m_Grid.m_Scale * m_Grid.m_M12);
    const P2f ay(m_Grid.m_Scale * m_Grid.m_M21, m_Grid.m_Scale * m_Grid.m_M22);
    constexpr uint32_t colour = 0x80FF0000u;
    auto ground = [](const P2f& p) {
        P3f q(p.x, p.y, 0.0f);
        qmGetOverlayDrawHooks().m_SnapToGround(q);
        // Lifted by 20 units so that the line does not sink into the terrain between its two ends.
        q.z += 20.0f;
        return q;
    };
    for (int32_t line = 0; line < 8; ++line)
        for (int32_t piece = 0; piece < 28; ++piece)
        {
            // Pieces of a quarter cell let the lines follow the ground: 28 of them make the 7
            // cells.
            const float t0 = float(piece) * 0.25f, t1 = float(piece + 1) * 0.25f;
            const float o = float(line);
            // Along the grid's x axis, one cell apart along its y axis; then the other way.
            const P2f a0(origin.x + ax.x * t0 + ay.x * o, origin.y + ax.y * t0 + ay.y * o);
            const P2f a1(origin.x + ax.x * t1 + ay.x * o, origin.y + ax.y * t1 + ay.y * o);
            engine->GetShape3D().DrawLine(ground(a0), ground(a1), colour, colour);
            const P2f b0(origin.x + ay.x * t0 + ax.x * o, origin.y + ay.y * t0 + ax.y * o);
            const P2f b1(origin.x + ay.x * t1 + ax.x * o, origin.y + ay.y * t1 + ax.y * o);
            engine->GetShape3D().DrawLine(ground(b0), ground(b1), colour, colour);
        }
}

// Adds its entries in the world editor only. The toggles are given the addresses of this manager's
// flags, which DrawDebugViews reads, while the commands look the manager up when they run and do
// nothing if there is none.
void srdRoadManager::RegisterDebugMenu()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr || !wdGetProgramHooks().m_IsWorldEditor())
        return;
    menu->AddView2ToggleGroup("Sim");
    menu->AddView2Toggle("Sim", "Road Point & Segment", &m_bShowPointsAndSegments, nullptr);
    menu->AddView2Toggle("Sim", "Road Show Distance", &m_bShowDistance, nullptr);
    menu->AddView2Toggle("Sim", "Road Segment link", &m_bShowSegmentLinks, nullptr);
    menu->AddCategory("Module Road2");
    menu->AddCommand("Module Road2", "_Road2 Destroy all but borders", [] {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->DestroyAll(true);
    });
    menu->AddCommand("Module Road2", "_Road2 Destroy all", [] {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->DestroyAll(false);
    });
    menu->AddCommand("Module Road2", "_Road2 Debug mode", [] {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->m_bDebugMode = !roads->m_bDebugMode;
    });
}
