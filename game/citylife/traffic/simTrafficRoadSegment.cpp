// simTrafficRoadSegment: the traffic of one road segment: binding, visibility, the tick and the car lanes.
#include "simTrafficRoadSegment.h"

#include "simTrafficCarpetSite.h"

#include "genCameraModule.h"
#include "qkRandom.h"
#include "simTrafficCarpetSite.h"
#include "simTrafficCrossroad.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficLane.h"
#include "simTrafficManager.h"
#include "simTrafficRoad.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Runs the cars and pedestrians of one road segment. Init binds it to its road and crossroads and
// makes the lanes; Process then tests visibility each tick, fills a segment that has just come
// into view, and moves the cars before the pavements. Cars come in through EnterLane and leave in
// ProcessCars, and both adjust m_CarsCurrent. Forward lanes come first in m_Lanes and their
// positions grow; backward lanes follow with negative positions that fall, so the absolute value
// is the distance travelled in either. Detach unlinks the segment from its neighbours, which the
// destructor does not do.
int32_t SegmentCameraType()
{
    const genCameraModule* camera = genCameraModule::Get();
    return camera != nullptr ? int32_t(camera->GetCurrentCameraType()) : int32_t(GCM_CAMERA_GAME);
}

// In these views the pavements are not processed, and cars leaving a lane vanish instead of being
// handed to the crossroad.
bool IsSegmentFarView(int32_t camera)
{
    return camera == GCM_CAMERA_GAME || camera == GCM_CAMERA_HIGH_GAME;
}

P3f SegmentHorizontal(const P3f& v)
{
    return P3f(v.x, v.y, 0.0f);
}

} // namespace

simTrafficRoadSegment::simTrafficRoadSegment() = default;

simTrafficRoadSegment::~simTrafficRoadSegment()
{
    for (simTrafficLane* lane : m_Lanes)
        delete lane;
    m_Lanes.clear();
}

// Only adds to the owner's list, and only while m_Listed is 0, so the segment is not listed twice;
// hiding the cell changes just the flag, which IsVisible reads.
void simTrafficRoadSegment::SetInVisibleCell(uint8_t visible)
{
    m_InVisibleCell = visible;
    if (visible != 0 && m_Listed == 0 && m_Owner != nullptr)
        m_Owner->ListInView(this);
}

// Keeps Process running while the segment is out of view; the first tick that finds it visible
// clears the flag.
void simTrafficRoadSegment::Force()
{
    m_Forced = 1;
    if (m_Listed == 0 && m_Owner != nullptr)
        m_Owner->ListInView(this);
}

uint32_t simTrafficCount(float value)
{
    // Counts from formulas over the settings file: not a number or not positive gives 0, and a value beyond
    // 100,000 is cut there, so that no conversion overflows and no file makes a tick endless.
    if (!(value > 0.0f))
        return 0;
    if (value > 100000.0f)
        return 100000;
    return uint32_t(value);
}

// One slot fewer than the whole vehicles that fit: a length of 10,000 with vehicles of 400 gives
// 25, so 24 slots. A road shorter than one vehicle, or a vehicle length of 0, gives 0 without
// wrapping below zero.
void simTrafficRoadSegment::ComputeSlots()
{
    const float vehicle = simTrafficManager::GetSettings().m_VehicleLength;
    const float length = m_Road != nullptr ? m_Road->GetLength() : 0.0f;
    const uint32_t n = vehicle > 0.0f ? simTrafficCount(length / vehicle) : 0;
    m_SlotsPerLane = n != 0 ? n - 1 : 0;
}

void simTrafficRoadSegment::Init(simTrafficRoad* road, simTrafficCrossroad* start, simTrafficCrossroad* end)
{
    m_Road = road;
    if (road != nullptr)
        road->m_pTraffic = this;
    const int32_t type = road != nullptr ? road->GetType() : 0;
    // The double modulo keeps the result in 1 .. 3 for negative types too: type 3 gives 1 lane a
    // direction, type -1 gives 3.
    m_H = ((type % 3) + 3) % 3 + 1;
    ComputeSlots();
    m_CarSpacing = simTrafficManager::GetSettings().m_VehicleLength;
    for (simTrafficLane* lane : m_Lanes)
        delete lane;
    m_Lanes.clear();
    // Indices 0 .. m_H - 1 run from start to end, m_H .. 2 * m_H - 1 from end to start; the rest
    // of the class tells the direction by comparing an index with m_H.
    for (int32_t i = 0; i < 2 * m_H; ++i)
        m_Lanes.push_back(new simTrafficLane());
    m_Start = start;
    m_End = end;
    m_Pavements[0].Init(this, 0);
    m_Pavements[1].Init(this, 1);
}

P3f simTrafficRoadSegment::StartPosition() const
{
    return m_Road != nullptr && m_Road->GetStartPoint() != nullptr ? m_Road->GetStartPoint()->GetPosition() : P3f();
}

P3f simTrafficRoadSegment::EndPosition() const
{
    return m_Road != nullptr && m_Road->GetEndPoint() != nullptr ? m_Road->GetEndPoint()->GetPosition() : P3f();
}

// The distance a car travels from its own lane's origin to the exit crossroad's area. A backward
// lane starts at the end point, so with a length of 10,000 and a free start of 800 it ends at
// 9,200.
float simTrafficRoadSegment::GetLaneEnd(int32_t lane) const
{
    if (m_Road == nullptr)
        return 0.0f;
    return lane < m_H ? m_Road->GetFreeEnd() : m_Road->GetLength() - m_Road->GetFreeStart();
}

float simTrafficRoadSegment::LayerAtStart(int32_t layer) const
{
    const P3f s = StartPosition();
    return simGetTrafficHooks().m_GetLayerValue(layer, s.x, s.y);
}

// Besides answering, it refreshes m_VisibleEnds (bit 1 the start, bit 2 the end) once the cell and
// camera checks have passed.
bool simTrafficRoadSegment::IsVisible()
{
    if (m_InVisibleCell == 0 || m_Road == nullptr)
        return false;
    float sigma = 0.0005f;
    switch (SegmentCameraType())
    {
    case GCM_CAMERA_NEIGHBOUR:
        sigma = 0.0001f;
        break;
    case GCM_CAMERA_GAME:
        sigma = 0.00002f;
        break;
    case GCM_CAMERA_HIGH_GAME:
        sigma = 0.00001f;
        break;
    case GCM_CAMERA_MAPPY:
    case GCM_CAMERA_SEVEN_DOLLAR:
    case GCM_CAMERA_POSTAL_CARD:
        return false;
    default:
        if (SegmentCameraType() > GCM_CAMERA_FPS)
            return false;
        break;
    }
    simTrafficHooks& hooks = simGetTrafficHooks();
    // The number of points tested along the road: a length of 61,000 gives 30 with the default
    // factor and 1 in the game camera. With 0 points the loop below is skipped and the two ends
    // alone decide.
    const uint32_t m = std::min<uint32_t>(simTrafficCount(m_Road->GetLength() * sigma), 10000);
    const P3f start = StartPosition();
    const P3f end = EndPosition();
    m_VisibleEnds = 0;
    if (hooks.m_IsSphereInView(start, 0.0f))
        m_VisibleEnds |= 1;
    if (hooks.m_IsSphereInView(end, 0.0f))
        m_VisibleEnds |= 2;
    if (m_VisibleEnds != 0)
        return true;
    for (uint32_t k = 1; k <= m; ++k)
        if (hooks.m_IsSphereInView(start + (end - start) * (float(k) / float(m)), 2000.0f))
            return true;
    return false;
}

void simTrafficRoadSegment::Process(simTrafficGfxBank& bank, float dt)
{
    if (m_Road == nullptr)
        return;
    const uint8_t was = m_Visible;
    m_Visible = IsVisible() ? 1 : 0;
    if (m_Visible == 0 && m_Forced == 0)
        return;
    if (m_Visible != 0)
    {
        // Three ways to be visible: already visible last tick, so pedestrians may start; until now
        // kept running by Force, so the lanes are in use and must not be refilled; or newly in
        // view, so traffic is evaluated and filled in. Pedestrians therefore start one tick after
        // the fill at the earliest.
        if (was != 0)
            m_PedestriansActive = 1;
        else if (m_Forced != 0)
            m_Forced = 0;
        else
        {
            EvaluateTraffic(bank, false);
            FillLanes(bank, false);
            FillPavements(bank);
        }
    }
    const int32_t camera = SegmentCameraType();
    // IsVisible is false in this view, so only a forced segment gets this far.
    if (camera == GCM_CAMERA_MAPPY)
        return;
    const int32_t type = m_Road->GetType();
    m_MeanSpeed = (m_Road->GetSpeed(type, m_Density) + m_Road->GetSpeed(type, 0.0f)) * 0.5f;
    // The negated comparison also catches a value that is not a number, which would otherwise
    // spread into every car position.
    if (!(m_MeanSpeed >= 0.0f) || !std::isfinite(m_MeanSpeed))
        m_MeanSpeed = 0.0f;
    simTrafficHooks& hooks = simGetTrafficHooks();
    if (hooks.m_SoundSegment.IsFilled())
        hooks.m_SoundSegment(this);
    const float vehicle = simTrafficManager::GetSettings().m_VehicleLength;
    const float length = m_Road->GetLength();
    const float step = m_MeanSpeed * dt;
    const float blockDistance = std::max(vehicle, m_Road->GetTrafficWeight() * length);
    const P3f start = StartPosition();
    const P3f end = EndPosition();
    P3f u = SegmentHorizontal(end - start).Normalized();
    // A road without horizontal extent has no direction; a fixed axis keeps the frames below
    // valid.
    if (u.LengthSquared() == 0.0f)
        u = P3f(1.0f, 0.0f, 0.0f);
    const P3f vertical(0.0f, 0.0f, 1.0f);
    const P3f r = vertical.Cross(u).Normalized();
    // The second axis points against the direction of travel in both frames: -u for forward cars,
    // u for backward ones.
    qmMatrix forward;
    forward.SetAxes(r, -u, u.Cross(r), P3f());
    qmMatrix backward;
    backward.SetAxes(-r, u, u.Cross(r), P3f());
    const int32_t h = m_H;
    // A central reserve moves each direction's lanes 300 units further from the axis.
    const float c = type == 3 ? 1.0f : 0.0f;
    for (int32_t i = 0; i < h; ++i)
    {
        // r points left of the start-to-end direction, so forward lanes lie on the right. With h =
        // 3 and no reserve, lanes 0, 1 and 2 sit at -750, -450 and -150 and move at 0.5, 0.75 and
        // 1 times the step: the lane nearest the axis is fastest.
        const P3f anchor = start + r * (150.0f + 300.0f * (float(i - h) - c));
        ProcessCars(*m_Lanes[size_t(i)], i, bank, anchor, forward, step * (float(1 - h + i) * 0.25f + 1.0f),
                    blockDistance);
    }
    for (int32_t j = 0; j < h; ++j)
    {
        // Mirrors the forward side: lane h is nearest the axis at 150 and fastest. The negative
        // step makes positions fall from the end point.
        const P3f anchor = end + r * (150.0f + 300.0f * (float(j) + c));
        ProcessCars(*m_Lanes[size_t(h + j)], h + j, bank, anchor, backward, -step * (1.0f - float(j) * 0.25f),
                    blockDistance);
    }
    if (!IsSegmentFarView(camera) && m_PedestriansActive != 0)
    {
        m_Pavements[0].Process(bank, dt);
        m_Pavements[1].Process(bank, dt);
    }
}

// Moves the lane's cars in list order, which must run from the foremost to the last, because each
// car is held back by the one kept before it. Survivors are packed to the front of the same list.
void simTrafficRoadSegment::ProcessCars(simTrafficLane& lane, int32_t index, simTrafficGfxBank& bank, const P3f& anchor,
                                        const qmMatrix& frame, float step, float blockDistance)
{
    const float vehicle = simTrafficManager::GetSettings().m_VehicleLength;
    const float end = GetLaneEnd(index);
    const float stop = end - vehicle * 0.5f;
    const bool forwardLane = index < m_H;
    simTrafficCrossroad* exit = forwardLane ? m_End : m_Start;
    const simTrafficRoadPoint* exitPoint = forwardLane ? m_Road->GetEndPoint() : m_Road->GetStartPoint();
    const bool crossroad = exitPoint != nullptr && exitPoint->IsCrossroad();
    const int32_t camera = SegmentCameraType();
    const P3f start = StartPosition();
    const P3f endPoint = EndPosition();
    P3f u = SegmentHorizontal(endPoint - start).Normalized();
    if (u.LengthSquared() == 0.0f)
        u = P3f(1.0f, 0.0f, 0.0f);
    // A resting crossroad's lights are brought up to date before a car reads them.
    if (exit != nullptr && !lane.m_Cars.empty())
        exit->Wake();
    lane.m_Queued = 0;
    bool hasFront = false;
    float frontDistance = 0.0f;
    size_t kept = 0;
    for (size_t i = 0; i < lane.m_Cars.size(); ++i)
    {
        simTrafficCar car = lane.m_Cars[i];
        // The chosen way is looked up within the list: an index that a rebuild left behind gives none.
        const simTrafficConnection* connection = car.m_Next >= 0 ? lane.GetConnection(car.m_Next) : nullptr;
        car.m_Position += step;
        float d = std::fabs(car.m_Position);
        float opacity = 1.0f;
        if (connection == nullptr)
        {
            // A car with no way on fades over its last 1,000 units before the stop line and is
            // removed on reaching it.
            if (d > stop - 1000.0f)
                opacity = stop > d ? (stop - d) * 0.001f : 0.0f;
            if (car.m_Next == simTrafficCar::NEXT_UNCHOSEN)
            {
                // A car that has not chosen yet fades in from 1,000 to 2,000 units, so 1,500 gives
                // 0.5; from 2,000 on it picks its way.
                if (d < 2000.0f)
                    opacity = (d - 1000.0f) * 0.001f;
                else
                    car.m_Next = lane.ChooseConnection(bank.GetRandom(), TrafficCategoryOf(car.m_Id));
            }
        }
        bool limited = false;
        float limit = 0.0f;
        // Only the foremost car looks at the light; the others follow the car ahead, and so stop
        // behind it.
        if (hasFront)
        {
            limited = true;
            limit = frontDistance;
        }
        else if (d > stop - 4000.0f && lane.m_Light != simTrafficLane::GREEN && crossroad)
        {
            limited = true;
            limit = stop;
        }
        if (limited)
        {
            const float gap = limit - d - vehicle;
            if (gap < 4000.0f)
            {
                // Slows the car as the gap closes: at a gap of 99 it loses a hundredth of its
                // step, at 0 the whole step. The added 1 avoids a division by zero.
                if (gap >= 0.0f)
                {
                    car.m_Position -= step / (gap + 1.0f);
                    d = std::fabs(car.m_Position);
                }
                else if (lane.m_Light == simTrafficLane::RED || hasFront)
                {
                    // Too close: the car is set back to exactly one vehicle length behind its
                    // limit and counted as queued. A foremost car is held this way only on red, so
                    // with any other light it drives on over the line.
                    ++lane.m_Queued;
                    if (forwardLane)
                        car.m_Position += gap;
                    else
                        car.m_Position -= gap;
                    d = std::fabs(car.m_Position);
                    // The queue has grown longer than blockDistance, so the car is taken off the
                    // lane. Clearing the connection keeps it from being handed to the crossroad as
                    // if it had driven there.
                    if (stop - blockDistance > d)
                    {
                        opacity = 0.0f;
                        connection = nullptr;
                    }
                }
            }
        }
        if (d > end || !(opacity > 0.0f))
        {
            if (connection != nullptr && !IsSegmentFarView(camera) && exit != nullptr)
                exit->AddCrossingCar(car.m_Id, *connection, m_MeanSpeed);
            // The clamp keeps a large category inside the array, and the test keeps the unsigned
            // count from wrapping below zero.
            uint32_t& count = m_CarsCurrent[std::min(TrafficCategoryOf(car.m_Id), TRAFFIC_CATEGORY_COUNT - 1)];
            count = count > 0 ? count - 1 : 0;
            continue;
        }
        // Turns a negative position into a distance from the start point: -300 on a road of 10,000
        // is 9,700.
        const float w = car.m_Position >= 0.0f ? car.m_Position : m_Road->GetLength() + car.m_Position;
        P3f normal(0.0f, 0.0f, 1.0f);
        const float height = m_Road->GetHeightAtDistance(w, normal);
        qmMatrix transform = frame;
        P3f position = anchor + u * car.m_Position;
        position.z = height - 20.0f;
        // The up axis is replaced by the surface normal so that the car tilts with the road; the
        // other two axes stay horizontal.
        transform.SetAxes(P3f(frame.At(0, 0), frame.At(0, 1), frame.At(0, 2)),
                          P3f(frame.At(1, 0), frame.At(1, 1), frame.At(1, 2)), normal, position);
        bank.AddCar(car.m_Id, transform, opacity);
        lane.m_Cars[kept++] = car;
        // Set only for cars that stay, so a car that has just left no longer holds back the next
        // one.
        hasFront = true;
        frontDistance = d;
    }
    lane.m_Cars.resize(kept);
}

uint32_t simTrafficRoadSegment::CountCars() const
{
    uint32_t n = 0;
    for (const simTrafficLane* lane : m_Lanes)
        n += uint32_t(lane->m_Cars.size());
    return n;
}

bool simTrafficRoadSegment::HasObject(TrafficObjectId id) const
{
    for (const simTrafficLane* lane : m_Lanes)
        for (const simTrafficCar& car : lane->m_Cars)
            if (car.m_Id == id)
                return true;
    return m_Pavements[0].HasPedestrian(id) || m_Pavements[1].HasPedestrian(id);
}

// Measured horizontally and not clamped: a point behind the start gives a negative distance.
float simTrafficRoadSegment::DistanceAlong(const P3f& point) const
{
    const P3f start = StartPosition();
    const P3f u = SegmentHorizontal(EndPosition() - start).Normalized();
    return SegmentHorizontal(point - start).Dot(u);
}

// The sign of a cross product tells the side: with a road toward +x, a point at smaller y gives a
// positive value and pavement 1, on the right. A point exactly on the axis also gets pavement 1.
simTrafficPavement& simTrafficRoadSegment::PickPavement(const P3f& point)
{
    const P3f start = StartPosition();
    const P3f d = EndPosition() - start;
    const float side = (point.x - start.x) * d.y - (point.y - start.y) * d.x;
    return m_Pavements[side >= 0.0f ? 1 : 0];
}

void simTrafficRoadSegment::AddPedestrianAt(TrafficObjectId id, const P3f& point, int32_t side)
{
    const float d = DistanceAlong(point);
    const float length = m_Road != nullptr ? m_Road->GetLength() : 0.0f;
    simTrafficPavement& pavement = m_Pavements[side & 1];
    // Pavement 0 is measured from the end point and pavement 1 from the start: at 3,000 along a
    // road of 10,000, side 0 gives 7,000 and side 1 gives 3,000. The pedestrian starts at the
    // pavement's full width, the edge away from the road.
    pavement.InsertPedestrian(id, (side & 1) == 0 ? length - d : d, pavement.GetWidth(),
                              std::min(TrafficCategoryOf(id), TRAFFIC_CATEGORY_COUNT - 1));
}

int32_t simTrafficRoadSegment::AddCarpet(simTrafficCarpetSite* carpet, const void* node)
{
    if (carpet == nullptr)
        return 0;
    const P3f spot = carpet->GetLinkPosition(node);
    const P3f start = StartPosition();
    const P3f end = EndPosition();
    const P3f d = end - start;
    const int32_t side = (spot.x - start.x) * d.y - (spot.y - start.y) * d.x > 0.0f ? 1 : 0;
    float u = (spot - start).Dot(d.Normalized());
    // Converts to pavement 0's direction, which runs from the end point back.
    if (side == 0)
        u = d.Length() - u;
    m_Pavements[side].AddCarpet(carpet, node, u);
    return side;
}

bool simTrafficRoadSegment::RemoveCarpet(simTrafficCarpetSite* carpet, const void* node)
{
    // The second pavement is asked only when the first did not have the carpet.
    return m_Pavements[0].RemoveCarpet(carpet, node) || m_Pavements[1].RemoveCarpet(carpet, node);
}

simTrafficCrossroad* simTrafficRoadSegment::CrossroadAt(const simTrafficRoadPoint* point) const
{
    if (m_Road == nullptr)
        return nullptr;
    if (point == m_Road->GetStartPoint())
        return m_Start;
    return point == m_Road->GetEndPoint() ? m_End : nullptr;
}

void simTrafficRoadSegment::DropCrossingCarsOn(int32_t lane)
{
    simTrafficCrossroad* exit = lane < m_H ? m_End : m_Start;
    if (exit != nullptr)
        exit->DropCarsOnLane(m_Lanes[size_t(lane)]->m_Connections);
}

// Empties all lanes, not just those leading to the removed segment: packing the connections shifts
// their indices, and a car's m_Next would then select another way.
void simTrafficRoadSegment::ForgetNeighbour(const simTrafficRoadSegment* removed)
{
    for (int32_t i = 0; i < int32_t(m_Lanes.size()); ++i)
    {
        simTrafficLane& lane = *m_Lanes[size_t(i)];
        // Crossing cars hold their connection: they go before the list changes under them.
        DropCrossingCarsOn(i);
        size_t kept = 0;
        for (size_t k = 0; k < lane.m_Connections.size(); ++k)
            if (lane.m_Connections[k].m_Target != removed)
                lane.m_Connections[kept++] = lane.m_Connections[k];
        lane.m_Connections.resize(kept);
        lane.m_Cars.clear();
    }
    // The lanes are empty now, so the counts must drop with them.
    std::fill(m_CarsCurrent, m_CarsCurrent + TRAFFIC_CATEGORY_COUNT, 0u);
}

// Neighbours are told first, while the crossroads are still set up, since ForgetNeighbour drops
// crossing cars through them. A neighbour that meets this road at both ends is told twice, which
// changes nothing the second time.
void simTrafficRoadSegment::Detach()
{
    if (m_Road != nullptr)
    {
        for (simTrafficRoadPoint* point : {m_Road->GetStartPoint(), m_Road->GetEndPoint()})
        {
            if (point == nullptr)
                continue;
            for (int32_t i = 0; i < point->GetSegmentCount(); ++i)
            {
                simTrafficRoad* other = point->GetSegment(i);
                // Segments that are themselves being removed are skipped.
                if (other == nullptr || other == m_Road || other->m_pTraffic == nullptr || other->m_pTraffic == this ||
                    other->m_pTraffic->m_Removing)
                    continue;
                other->m_pTraffic->ForgetNeighbour(this);
            }
        }
    }
    if (m_Start != nullptr)
        m_Start->Reset();
    if (m_End != nullptr)
        m_End->Reset();
    m_Pavements[0].Clear();
    m_Pavements[1].Clear();
    // Cleared only while it still points here, so that a record bound to the road later keeps its
    // link.
    if (m_Road != nullptr && m_Road->m_pTraffic == this)
        m_Road->m_pTraffic = nullptr;
}

void simTrafficRoadSegment::ForgetCrossroad(const simTrafficCrossroad* crossroad)
{
    if (crossroad == nullptr)
        return;
    if (m_Start == crossroad)
        m_Start = nullptr;
    if (m_End == crossroad)
        m_End = nullptr;
}

// The car is not added, nor counted, when the target lane does not exist or its entry is taken.
void simTrafficRoadSegment::EnterLane(TrafficObjectId id, const simTrafficConnection& connection,
                                      simTrafficGfxBank& bank)
{
    if (connection.m_TargetLane < 0 || connection.m_TargetLane >= int32_t(m_Lanes.size()))
        return;
    simTrafficLane& lane = *m_Lanes[size_t(connection.m_TargetLane)];
    simTrafficHooks& hooks = simGetTrafficHooks();
    // The picked or followed car is let in even when the entry is taken.
    const bool followed = id == bank.GetPickedId() || (hooks.m_IsFollowed.IsFilled() && hooks.m_IsFollowed(id));
    const float vehicle = simTrafficManager::GetSettings().m_VehicleLength;
    // New cars go to the back of the list, so the last one is nearest the entry; within one
    // vehicle length of it there is no room. The absolute difference works for both directions.
    if (!followed && !lane.m_Cars.empty() &&
        std::fabs(lane.m_Cars.back().m_Position - connection.m_EntryPosition) <= vehicle)
        return;
    simTrafficCar car;
    car.m_Id = id;
    car.m_Position = connection.m_EntryPosition;
    // A followed car takes its way from the path; the others draw one at random for their
    // category.
    car.m_Next =
        followed ? lane.ChooseConnectionOnPath(m_Road) : lane.ChooseConnection(bank.GetRandom(), TrafficCategoryOf(id));
    lane.m_Cars.push_back(car);
    ++m_CarsCurrent[std::min(TrafficCategoryOf(id), TRAFFIC_CATEGORY_COUNT - 1)];
}
