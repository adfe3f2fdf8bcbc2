// simRunView: the view of the simulation driver: a camera over the generated town and what a drawn frame marks.
#include "simRunView.h"

#include "entBase.h"
#include "entManager.h"
#include "entStanding.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "proPrototype.h"
#include "qmMatrix.h"
#include "sayBuildingManager.h"
#include "saySayneteController.h"
#include "sgGraphic.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simCity.h"
#include "simMapManagerModule.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficPavement.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"
#include "simTransmitter.h"
#include "srdRoadManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// The camera stays this many frames at a stop of its path, then moves to the next of a 4 x 4 grid over the town.
constexpr uint32_t s_FramesPerStop = 40;
constexpr uint32_t s_GridSide = 4;

// The camera's target and how far from it a point counts as in view: what the view test reads.
P3f s_Target(0.0f, 0.0f, 0.0f);
float s_Reach = 0.0f;

bool IsSphereNearTarget(const P3f& centre, float radius)
{
    const float dx = centre.x - s_Target.x;
    const float dy = centre.y - s_Target.y;
    const float reach = s_Reach + radius;
    return dx * dx + dy * dy <= reach * reach;
}

sgGraphic* GraphicOf(const entBase* entity)
{
    sgNode* node = entity != nullptr ? entity->GetGraphic() : nullptr;
    return node != nullptr && node->IsType(sgNode::Type_Graphic) ? static_cast<sgGraphic*>(node) : nullptr;
}

} // namespace

simRunView::simRunView() = default;

simRunView::~simRunView()
{
    Stop();
}

bool simRunView::ParseKind(const std::string& name, Kind& kind)
{
    if (name == "street")
        kind = Kind::Street;
    else if (name == "game")
        kind = Kind::Game;
    else
        return false;
    return true;
}

void simRunView::Start(Kind kind)
{
    m_Kind = kind;
    m_Totals = Totals();
    m_Stop = UINT32_MAX;
    m_Playing = 0;
    m_Clock = std::make_unique<genModuleChrono>(nullptr);
    // The city's start: the clock starts paused, the game runs at speed 1.
    m_Clock->SetSpeed(1, true);
    m_Camera = std::make_unique<genCameraModule>(nullptr);
    // Camera 3 is the one the street scenes ask about; the current camera is of the same kind.
    const E_GCM_CameraParam type = kind == Kind::Street ? GCM_CAMERA_STREET : GCM_CAMERA_GAME;
    const E_GCM_CameraParam types[4] = {GCM_CAMERA_GAME, GCM_CAMERA_GAME, GCM_CAMERA_GAME, type};
    m_Camera->SetParamTypes(types, 4);
    m_Camera->SetCurrentCameraType(type);
    s_Reach = kind == Kind::Street ? 8000.0f : 25000.0f;
    simTrafficHooks& hooks = simGetTrafficHooks();
    if (!hooks.m_IsSphereInView.IsFilled())
    {
        hooks.m_IsSphereInView = &IsSphereNearTarget;
        m_FilledViewTest = true;
    }
}

void simRunView::Stop()
{
    if (m_FilledViewTest && simGetTrafficHooks().m_IsSphereInView.Get() == &IsSphereNearTarget)
        simGetTrafficHooks().m_IsSphereInView = nullptr;
    m_FilledViewTest = false;
    m_Camera.reset();
    m_Clock.reset();
}

void simRunView::BeginFrame(int64_t milliseconds)
{
    if (m_Clock == nullptr)
        return;
    m_Clock->Advance(milliseconds);
    // The in-game screen steps the city when the clock's play time is a step past the last one; the driver steps
    // it after the frame on its own clock, as without a view, so that every frame's work runs in the same order
    // around the step: the clock's play time stays at the last step's.
    if (const simCity* city = simCity::Get())
        m_Clock->SetGameModeTime(int64_t(city->m_LastStepTime));
    const uint32_t stop = (m_Totals.m_Frames / s_FramesPerStop) % (s_GridSide * s_GridSide);
    if (stop != m_Stop)
    {
        m_Stop = stop;
        PlaceCamera();
        SelectNearTarget();
        // The view moved: the street scenes look again at what is in view.
        if (simCitoyenManager* citizens = simCitoyenManager::Get())
            if (saySayneteController* scenes = citizens->GetSayneteController())
                scenes->InvalidateVisibility();
    }
}

void simRunView::PlaceCamera()
{
    // The town's extent from its buildings; the stops go row by row, every other row backwards.
    const entManager* manager = entManager::Get();
    P3f low(0.0f, 0.0f, 0.0f);
    P3f high(0.0f, 0.0f, 0.0f);
    bool any = false;
    for (const entBase* building : manager != nullptr ? manager->GetList(entLIST_BUILDINGS) : qkVector<entBase*>())
    {
        const P3f at = building->GetPosition();
        low = any ? P3f(std::min(low.x, at.x), std::min(low.y, at.y), 0.0f) : P3f(at.x, at.y, 0.0f);
        high = any ? P3f(std::max(high.x, at.x), std::max(high.y, at.y), 0.0f) : P3f(at.x, at.y, 0.0f);
        any = true;
    }
    const uint32_t row = m_Stop / s_GridSide;
    const uint32_t column = row % 2 == 0 ? m_Stop % s_GridSide : s_GridSide - 1 - m_Stop % s_GridSide;
    const float fx = (float(column) + 0.5f) / float(s_GridSide);
    const float fy = (float(row) + 0.5f) / float(s_GridSide);
    s_Target = P3f(low.x + (high.x - low.x) * fx, low.y + (high.y - low.y) * fy, 0.0f);
    const P3f eye = s_Target + (m_Kind == Kind::Street ? P3f(0.0f, -1500.0f, 1200.0f) : P3f(0.0f, -9000.0f, 9000.0f));
    qmMatrix view(true);
    view.LookAtRH(eye, s_Target, P3f(0.0f, 0.0f, 1.0f));
    qmMatrix projection(true);
    projection.PerspectiveFovRH(1.0471976f, 1024.0f / 768.0f, 100.0f, 400000.0f);
    m_Camera->SetCurrentCameraPosition(eye);
    m_Camera->SetCurrentCameraTarget(s_Target);
    m_Camera->SetView(view, projection);
}

void simRunView::SelectNearTarget()
{
    const entManager* manager = entManager::Get();
    entBase* nearest = nullptr;
    float best = 0.0f;
    for (entBase* building : manager != nullptr ? manager->GetList(entLIST_BUILDINGS) : qkVector<entBase*>())
    {
        const P3f at = building->GetPosition();
        const float d = (at.x - s_Target.x) * (at.x - s_Target.x) + (at.y - s_Target.y) * (at.y - s_Target.y);
        if (nearest == nullptr || d < best)
        {
            nearest = building;
            best = d;
        }
    }
    if (srdRoadManager* roads = srdRoadManager::Get())
        roads->SelectEntity(nearest);
    if (simMapManagerModule* maps = simMapManagerModule::Get())
    {
        maps->ClearServiceMarks();
        const proPrototype* prototype = nearest != nullptr ? nearest->GetPrototype() : nullptr;
        if (prototype != nullptr && prototype->m_Transmitter != nullptr)
            for (uint32_t kind : {1u, 3u, 2u, 0u, 5u, 4u, 6u, 15u, 16u})
                if (prototype->m_Transmitter->GetEmits(kind))
                    maps->MarkServiceKind(int32_t(kind));
    }
    const entStanding* house =
        nearest != nullptr && nearest->IsKindOf(entCLASS_STANDING) ? static_cast<const entStanding*>(nearest) : nullptr;
    simCitoyenManager* citizens = simCitoyenManager::Get();
    simCitoyenSelection* selection = citizens != nullptr ? citizens->GetSelection() : nullptr;
    if (house != nullptr && selection != nullptr && !house->GetOccupants().empty())
    {
        selection->SelectSomeoneAsACitoyen(house->GetOccupants().front());
        ++m_Totals.m_Selections;
    }
}

bool simRunView::IsNear(const P3f& point)
{
    return IsSphereNearTarget(point, 0.0f);
}

void simRunView::EndFrame()
{
    if (m_Clock == nullptr)
        return;
    ++m_Totals.m_Frames;
    // The buildings near the target are drawn, the others culled.
    uint32_t buildings = 0;
    if (const entManager* manager = entManager::Get())
        for (const entBase* building : manager->GetList(entLIST_BUILDINGS))
            if (sgGraphic* graphic = GraphicOf(building))
            {
                const bool near = IsNear(building->GetPosition());
                graphic->SetVisible(near);
                buildings += near ? 1u : 0u;
            }
    m_Totals.m_MostBuildingsInView = std::max(m_Totals.m_MostBuildingsInView, buildings);
    simCitoyenManager* citizens = simCitoyenManager::Get();
    simTrafficManager* traffic = citizens != nullptr ? citizens->GetTrafficManager() : nullptr;
    if (traffic == nullptr)
        return;
    // A segment with an end or its middle near the target lies in a drawn cell.
    uint32_t cars = 0;
    uint32_t pedestrians = 0;
    for (simTrafficRoadSegment* segment : traffic->GetSegments())
    {
        const simTrafficRoad* road = segment->GetRoad();
        const simTrafficRoadPoint* a = road != nullptr ? road->GetStartPoint() : nullptr;
        const simTrafficRoadPoint* b = road != nullptr ? road->GetEndPoint() : nullptr;
        if (a == nullptr || b == nullptr)
            continue;
        const P3f middle = (a->GetPosition() + b->GetPosition()) * 0.5f;
        const bool near = IsNear(a->GetPosition()) || IsNear(b->GetPosition()) || IsNear(middle);
        segment->SetInVisibleCell(near ? 1 : 0);
        cars += segment->CountCars();
        pedestrians += segment->GetPavement(0).GetPedestrianCount() + segment->GetPavement(1).GetPedestrianCount();
    }
    m_Totals.m_MostSegmentsInView =
        std::max(m_Totals.m_MostSegmentsInView, uint32_t(traffic->GetSegmentsInView().size()));
    m_Totals.m_MostCars = std::max(m_Totals.m_MostCars, cars);
    m_Totals.m_MostPedestrians = std::max(m_Totals.m_MostPedestrians, pedestrians);
    // A spot that has a scene now and had none a frame ago started one.
    uint32_t playing = 0;
    const saySayneteController* scenes = citizens->GetSayneteController();
    const sayBuildingManager* street = scenes != nullptr ? scenes->GetStreetManager() : nullptr;
    for (size_t i = 0; street != nullptr && i < street->GetSpots().size(); ++i)
        playing += street->GetSpots()[i]->m_Scene != nullptr ? 1u : 0u;
    if (playing > m_Playing)
        m_Totals.m_ScenesStarted += playing - m_Playing;
    m_Playing = playing;
}

std::string simRunView::Describe() const
{
    char line[256];
    std::snprintf(line, sizeof(line),
                  "view %s: %u frames, at most %u buildings and %u road segments in view, %u cars and %u "
                  "pedestrians; %u street scenes started; %u citizens followed",
                  m_Kind == Kind::Street ? "street" : "game", m_Totals.m_Frames, m_Totals.m_MostBuildingsInView,
                  m_Totals.m_MostSegmentsInView, m_Totals.m_MostCars, m_Totals.m_MostPedestrians,
                  m_Totals.m_ScenesStarted, m_Totals.m_Selections);
    return line;
}
