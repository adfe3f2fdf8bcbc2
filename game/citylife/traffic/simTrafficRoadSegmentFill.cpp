// simTrafficRoadSegment: the connections at the segment's ends, the targets of cars and pedestrians, the fills
// and the selection of a car for a citizen.
#include "qkRandom.h"
#include "simCitoyenSelection.h"
#include "simTrafficCrossroad.h"
#include "simTrafficGfxBank.h"
#include "simTrafficLane.h"
#include "simTrafficManager.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include "genCameraModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Drops the height so that directions and sideways offsets are worked out in the ground plane; a
// sloping road would otherwise shorten them.
P3f FlatFill(const P3f& v)
{
    return P3f(v.x, v.y, 0.0f);
}

// The layers of the service categories 6 .. 11: for cars (−1: none, the road's generator flags decide), and
// for pedestrians.
const int32_t s_CarLayer[6] = {1, 5, 6, 0, -1, -1};
// Indexed by category − 6, so the service loop in EvaluateDemography relies on categories ending
// at 11.
const int32_t s_PedestrianLayer[6] = {1, 5, 6, 0, 3, 4};

// Subtracts the smaller from the larger because the counts are unsigned: 3 − 5 would wrap to a
// huge number, while this gives 2.
uint32_t Difference(uint32_t a, uint32_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

// Works in a fixed order: the lanes are emptied of connections first, since BuildConnections only
// appends and would otherwise leave duplicates, then both ends are built, then the lights of ends
// without a crossroad are set.
void simTrafficRoadSegment::PostInit()
{
    for (int32_t i = 0; i < int32_t(m_Lanes.size()); ++i)
    {
        // Crossing cars still on a connection of this lane would keep a way that the rebuild removes.
        DropCrossingCarsOn(i);
        m_Lanes[size_t(i)]->m_Connections.clear();
    }
    BuildConnections(0);
    BuildConnections(1);
    if (m_Road == nullptr)
        return;
    // Lanes h .. 2h−1 arrive at the start point and lanes 0 .. h−1 at the end point, so each end
    // sets the light of the lanes that arrive there. Where the point is a crossroad, the light is
    // left as it was.
    const simTrafficRoadPoint* start = m_Road->GetStartPoint();
    const simTrafficRoadPoint* end = m_Road->GetEndPoint();
    if (start != nullptr && !start->IsCrossroad())
        for (int32_t i = m_H; i < 2 * m_H; ++i)
            m_Lanes[size_t(i)]->m_Light = simTrafficLane::GREEN;
    if (end != nullptr && !end->IsCrossroad())
        for (int32_t i = 0; i < m_H; ++i)
            m_Lanes[size_t(i)]->m_Light = simTrafficLane::GREEN;
}

// Links the lanes arriving at one end (0 the start point, 1 the end point) with the lanes leaving
// it on every other usable road there. Normally each arriving lane gets one connection per leaving
// lane: 2 arriving lanes and a road with 3 lanes a direction give 6.
void simTrafficRoadSegment::BuildConnections(int32_t end)
{
    if (m_Road == nullptr || m_Road->GetStartPoint() == nullptr || m_Road->GetEndPoint() == nullptr)
        return;
    const simTrafficRoadPoint* point = end == 0 ? m_Road->GetStartPoint() : m_Road->GetEndPoint();
    const simTrafficRoadPoint* farPoint = end == 0 ? m_Road->GetEndPoint() : m_Road->GetStartPoint();
    const P3f q = point->GetPosition();
    const P3f far = farPoint->GetPosition();
    // The direction in which cars arrive at the point; s1 is that direction turned a quarter to
    // the left, so the negative offsets below lie on the right of travel.
    const P3f d = FlatFill(q - far).Normalized();
    const P3f s1 = P3f(-d.y, d.x, 0.0f).Normalized();
    const int32_t h = m_H;
    const int32_t c = m_Road->GetType() == 3 ? 1 : 0;
    const int32_t count = point->GetSegmentCount();
    for (int32_t i = 0; i < count; ++i)
    {
        simTrafficRoad* other = point->GetSegment(i);
        if (other == nullptr || other == m_Road || other->m_pTraffic == nullptr || other->GetStartPoint() == nullptr ||
            other->GetEndPoint() == nullptr)
            continue;
        simTrafficRoadSegment* target = other->m_pTraffic;
        // Exact comparison of positions: a road that starts at this point is left on its lanes 0
        // .. g−1, one that ends here on its lanes g .. 2g−1.
        const bool forward = other->GetStartPoint()->GetPosition() == q;
        const P3f far2 = forward ? other->GetEndPoint()->GetPosition() : other->GetStartPoint()->GetPosition();
        const P3f d2 = FlatFill(far2 - q);
        const P3f s2 = P3f(-d2.y, d2.x, 0.0f).Normalized();
        const int32_t g = target->GetLanesPerDirection();
        const int32_t c2 = other->GetType() == 3 ? 1 : 0;
        // Two roads of one type meeting within about 26 degrees of a straight line (cosine above
        // 0.9) are joined lane to lane, without lane changes. The equal type guarantees equal lane
        // counts, so each j finds its k.
        const bool oneToOne =
            count == 2 && other->GetType() == m_Road->GetType() && std::fabs(d2.Normalized().Dot(d)) > 0.9f;
        for (int32_t j = 0; j < h; ++j)
        {
            // Lane centres are 300 apart and j = 0 is the outermost: with h = 2 and c = 0 the
            // offsets are −450 and −150. Type 3 (c = 1) is moved out by one more lane width.
            const P3f off1 = s1 * (150.0f + 300.0f * float(j - h - c));
            // Turns j, counted from the outside, into a lane index. With h = 2, j = 0, 1 means
            // lanes 0, 1 at the end point but lanes 3, 2 at the start point, because the lanes
            // running back are numbered from the middle outwards.
            simTrafficLane& lane = *m_Lanes[size_t(end == 1 ? j : 2 * h - j - 1)];
            for (int32_t k = 0; k < g; ++k)
            {
                if (oneToOne && k != j)
                    continue;
                const P3f off2 = s2 * (150.0f + 300.0f * float(k - g - c2));
                simTrafficConnection connection;
                connection.Build(*this, far, q, far2, off1, off2, forward, target, end);
                connection.m_TargetLane = forward ? k : 2 * g - k - 1;
                lane.m_Connections.push_back(connection);
            }
        }
    }
}

// Out of view the targets keep their last values; the citizen selections therefore call the two
// evaluations directly instead of going through here.
void simTrafficRoadSegment::Evaluate(simTrafficGfxBank& bank, bool night)
{
    if (m_Visible == 0)
        return;
    EvaluateTraffic(bank, night);
    EvaluateDemography(bank, night);
}

// Shares the segment's slots among the cultures by their part of the road's users: 2 lanes of 10
// slots, 30 of 60 users, a factor of 0.5 and a weight of 1 give 5 cars. Without users the result
// is 0, which also avoids the division by zero.
uint32_t simTrafficRoadSegment::GetCarTarget(bool night, int32_t culture) const
{
    if (m_Road == nullptr || culture < 0 || culture > 5)
        return 0;
    const uint32_t users = m_Road->GetUsers();
    if (users == 0)
        return 0;
    const simTrafficManager::Settings& s = simTrafficManager::GetSettings();
    const float factor = night ? s.m_SimFactorNight : s.m_SimFactorDay;
    const float lanes = float(m_Lanes.size());
    return simTrafficCount(lanes * float(m_Road->GetCultureUsers(culture)) * float(m_SlotsPerLane) / float(users) *
                           factor * m_Road->GetTrafficWeight());
}

// Sets the car targets, adds at most one car per category in a call, then derives density and
// spacing. AddOneCar therefore still works with the spacing of the previous evaluation.
void simTrafficRoadSegment::EvaluateTraffic(simTrafficGfxBank& bank, bool night)
{
    if (m_Road == nullptr)
        return;
    const simTrafficManager::Settings& s = simTrafficManager::GetSettings();
    for (int32_t i = 0; i < 6; ++i)
        m_CarsTarget[i] = GetCarTarget(night, i);
    const float lanes = float(m_Lanes.size());
    float budget = lanes * float(m_SlotsPerLane) * s.m_ServiceRatio;
    // Taken before anything is spent, so a category's share does not depend on those before it
    // until the budget runs short. With a budget of 8 the quarter is 2: a layer value of 3 takes
    // 6, and a second one gets only the remaining 2.
    const float quarter = budget * 0.25f;
    for (int32_t category = 6; category <= 9; ++category)
    {
        const float v = LayerAtStart(s_CarLayer[category - 6]);
        // Written as a negation so that a value that is not a number also gives a target of 0.
        if (!(v > 0.0f))
        {
            m_CarsTarget[category] = 0;
            continue;
        }
        const float take = std::min(v * quarter, budget);
        budget -= take;
        m_CarsTarget[category] = simTrafficCount(take);
        // The categories after one that used up the budget keep their previous targets.
        if (!(budget > 0.0f))
            break;
    }
    uint32_t current = 0;
    uint32_t total = 0;
    for (int32_t category = 0; category <= 9; ++category)
    {
        // The count rises only when a car was really placed; a full or blocked segment tries again
        // at the next evaluation.
        if (m_CarsTarget[category] > m_CarsCurrent[category] && AddOneCar(bank, category))
            ++m_CarsCurrent[category];
        current += m_CarsCurrent[category];
        total += m_CarsTarget[category];
    }
    // total is left alone inside this loop, so both categories get a tenth of the sum over 0 .. 9,
    // rounded down: 45 gives 4 each.
    for (int32_t category = 10; category <= 11; ++category)
    {
        m_CarsTarget[category] = m_Road->GetGeneratorFlag(category - 10) ? total / 10 : 0;
        if (m_CarsTarget[category] > m_CarsCurrent[category] && AddOneCar(bank, category))
            ++m_CarsCurrent[category];
    }
    total += m_CarsTarget[10] + m_CarsTarget[11];
    // With a single slot per lane the density is drawn toward the middle: on 2 lanes, no car gives
    // 0.25 and two cars give 0.75 instead of 0 and 1.
    const float capacity = lanes * float(m_SlotsPerLane);
    // A segment without slots divides by zero: its density is infinite.
    if (capacity > 0.0f)
        m_Density = m_SlotsPerLane >= 2 ? float(current) / capacity : float(current + 1) * 0.5f / capacity;
    else
        m_Density = std::numeric_limits<float>::infinity();
    const float length = m_Road->GetLength();
    // The spacing comes from the targets, not from the cars present: 12 cars on 2 lanes of length
    // 6000 give 1000. It is at most the road length, but the vehicle length is applied last and
    // wins on a very short road.
    if (total == 0)
        m_CarSpacing = length;
    else
        m_CarSpacing = std::max(s.m_VehicleLength, std::min(length, lanes * length / float(total)));
}

// Puts a car at the entry of the first lane that can take one, starting from a random lane. The
// caller must raise m_CarsCurrent on true; AddCarAt, by contrast, counts its car itself.
bool simTrafficRoadSegment::AddOneCar(simTrafficGfxBank& bank, int32_t category)
{
    if (m_Lanes.empty())
        return false;
    const int32_t lanes = int32_t(m_Lanes.size());
    const int32_t first = bank.GetRandom().Next() % lanes;
    const genCameraModule* camera = genCameraModule::Get();
    const bool street = camera != nullptr && camera->GetCurrentCameraType() == GCM_CAMERA_STREET;
    for (int32_t k = 0; k < lanes; ++k)
    {
        const int32_t index = (first + k) % lanes;
        simTrafficLane& lane = *m_Lanes[size_t(index)];
        // With the street camera, a lane is skipped when the end where its cars enter is flagged
        // in m_VisibleEnds: bit 1 for lanes entering at the start point, bit 2 for those entering
        // at the end point. This keeps cars from popping up in front of the viewer.
        if (street && (m_VisibleEnds & (index < m_H ? 1 : 2)) != 0)
            continue;
        if (lane.m_Cars.size() >= m_SlotsPerLane)
            continue;
        // The last car of the list is the one nearest the entry. As the new car starts at 1000,
        // this leaves more than one spacing between them: with a spacing of 500 the last car must
        // be beyond 1500.
        if (!lane.m_Cars.empty() && !(std::fabs(lane.m_Cars.back().m_Position) > m_CarSpacing + 1000.0f))
            continue;
        const TrafficObjectId id = bank.ChooseCarModel(category);
        if (id == TRAFFIC_NONE)
            continue;
        simTrafficCar car;
        car.m_Id = id;
        // The magnitude is the distance from the lane's entry; lanes running back store it
        // negated, which is why readers of m_Position take the absolute value.
        car.m_Position = index < m_H ? 1000.0f : -1000.0f;
        car.m_Next = simTrafficCar::NEXT_UNCHOSEN;
        lane.m_Cars.push_back(car);
        return true;
    }
    return false;
}

// For example, with targets 2, 1, 0, 0, 0, 0, counts 2, 0, 0, 0, 0, 0 and a random start at 4,
// cultures 4, 5 and 0 match and culture 1 is returned. A fill that counts each placement thus
// moves on once a culture has reached its target.
int32_t simTrafficRoadSegment::ChooseFillCulture(simTrafficGfxBank& bank, const uint32_t* target,
                                                 const uint32_t* current) const
{
    const int32_t first = bank.GetRandom().Next() % 6;
    for (int32_t k = 0; k < 6; ++k)
    {
        const int32_t culture = (first + k) % 6;
        if (target[culture] != current[culture])
            return culture;
    }
    return first;
}

void simTrafficRoadSegment::AddCarAt(simTrafficGfxBank& bank, uint32_t slot, int32_t lane)
{
    const int32_t culture = ChooseFillCulture(bank, m_CarsTarget, m_CarsCurrent);
    const TrafficObjectId id = bank.ChooseCarModel(culture);
    if (id == TRAFFIC_NONE)
        return;
    const float vehicle = simTrafficManager::GetSettings().m_VehicleLength;
    const int32_t r = bank.GetRandom().Next() % 10 + 1;
    // The random part is 8 to 80 percent of the free room in a slot: slot 2, spacing 1000, vehicle
    // 500 and r = 5 give 2200. Cars of neighbouring slots stay at least a vehicle length apart as
    // long as the spacing is not below that length.
    float position = float(slot) * m_CarSpacing + float(r) * (m_CarSpacing - vehicle) * 0.08f;
    if (lane >= m_H)
        position = -position;
    ++m_CarsCurrent[culture];
    simTrafficCar car;
    car.m_Id = id;
    car.m_Position = position;
    car.m_Next = simTrafficCar::NEXT_NONE;
    m_Lanes[size_t(lane)]->m_Cars.push_back(car);
}

// Replaces the cars on the lanes in one go, where EvaluateTraffic adds them one by one at the
// entries. It uses m_CarSpacing as the last EvaluateTraffic left it.
void simTrafficRoadSegment::FillLanes(simTrafficGfxBank& bank, bool night)
{
    if (m_Lanes.empty())
        return;
    uint32_t total = 0;
    for (int32_t i = 0; i < 6; ++i)
    {
        m_CarsTarget[i] = GetCarTarget(night, i);
        total += m_CarsTarget[i];
    }
    // Rebuilding makes the present cars vanish, so a difference below 10 is left to the gradual
    // additions; this also means that an empty segment with a target of 9 is not filled here.
    if (Difference(total, CountCars()) < 10)
        return;
    // Service counts are reset too, because their cars are removed with the rest; EvaluateTraffic
    // brings them back one at a time.
    std::fill(m_CarsCurrent, m_CarsCurrent + TRAFFIC_CATEGORY_COUNT, 0u);
    // Rounded down, so a remainder is not placed: 17 cars on 4 lanes give 4 per lane.
    const uint32_t k = std::min<uint32_t>(total / uint32_t(m_Lanes.size()), m_SlotsPerLane);
    for (int32_t lane = 0; lane < int32_t(m_Lanes.size()); ++lane)
    {
        m_Lanes[size_t(lane)]->m_Cars.clear();
        if (k > 0)
        {
            // Runs from the farthest slot down so that the car nearest the entry ends up last in
            // the list, the order AddOneCar relies on.
            for (uint32_t slot = k; slot >= 1; --slot)
                AddCarAt(bank, slot, lane);
            continue;
        }
        if (total == 0)
            break;
        AddCarAt(bank, 0, lane);
        --total;
    }
}

// As with AddOneCar, counting the new pedestrian is left to the caller.
bool simTrafficRoadSegment::AddOnePedestrian(simTrafficGfxBank& bank, int32_t category, int32_t side)
{
    const TrafficObjectId id = bank.ChoosePedestrianModel(category);
    if (id == TRAFFIC_NONE)
        return false;
    return m_Pavements[side & 1].AddPedestrian(id, category);
}

// Derives pedestrian targets from the citizens of the linked buildings on each side, then the
// service targets from those sums. Roads of type 2 are left out, here and in FillPavements.
void simTrafficRoadSegment::EvaluateDemography(simTrafficGfxBank& bank, bool night)
{
    if (m_Road == nullptr || m_Road->GetType() == 2)
        return;
    const simTrafficManager::Settings& s = simTrafficManager::GetSettings();
    const float factor = night ? s.m_DemographyFactorNight : s.m_DemographyFactorDay;
    m_PedestriansFromBuildings[0] = 0;
    m_PedestriansFromBuildings[1] = 0;
    const P3f start = StartPosition();
    const P3f d = EndPosition() - start;
    qkRandom& random = bank.GetRandom();
    for (int32_t culture = 0; culture < 6; ++culture)
    {
        float count[2] = {0.0f, 0.0f};
        for (int32_t b = 0; b < m_Road->GetLinkedBuildingCount(); ++b)
        {
            const P3f p = m_Road->GetLinkedBuildingPosition(b);
            // The sign of the cross product tells the side: for a road along +x, a building at y =
            // 5 gets side 0 and one at y = −5 side 1. A building exactly on the axis counts as
            // side 1.
            const int32_t side = (p.x - start.x) * d.y - (p.y - start.y) * d.x >= 0.0f ? 1 : 0;
            count[side] += float(m_Road->GetLinkedBuildingCitizens(b, culture));
        }
        for (int32_t side = 0; side < 2; ++side)
        {
            const uint32_t t = simTrafficCount(count[side] * factor);
            m_PedestriansFromBuildings[side] += t;
            m_PedestriansTarget[side][culture] = t;
            // One chance in ten per evaluation lets a pavement fill gradually. The draw is made
            // only when a pedestrian is wanted.
            if (t > m_PedestriansCurrent[side][culture] && random.Next() % 100 < 10 &&
                AddOnePedestrian(bank, culture, side))
                ++m_PedestriansCurrent[side][culture];
        }
    }
    // Must follow the culture loop, which completes m_PedestriansFromBuildings. With 40
    // pedestrians from buildings, a layer value of 1 and a service factor of 0.5, f is 0.25 and
    // the target 10.
    for (int32_t category = 6; category < TRAFFIC_CATEGORY_COUNT; ++category)
    {
        const float v = LayerAtStart(s_PedestrianLayer[category - 6]);
        const float f = v * s.m_DemographyFactorService * 0.5f;
        for (int32_t side = 0; side < 2; ++side)
        {
            const uint32_t t = f > 0.0f ? simTrafficCount(float(m_PedestriansFromBuildings[side]) * f) : 0;
            m_PedestriansTarget[side][category] = t;
            if (t > m_PedestriansCurrent[side][category] && random.Next() % 100 < 10 &&
                AddOnePedestrian(bank, category, side))
                ++m_PedestriansCurrent[side][category];
        }
    }
}

// Unlike FillLanes, this does not compute targets: EvaluateDemography has to run before it.
void simTrafficRoadSegment::FillPavements(simTrafficGfxBank& bank)
{
    if (m_Road == nullptr)
        return;
    uint32_t totals[2] = {0, 0};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t culture = 0; culture < 6; ++culture)
        {
            m_PedestriansCurrent[side][culture] = 0;
            totals[side] += m_PedestriansTarget[side][culture];
        }
    if (m_Road->GetType() == 2)
        return;
    const uint32_t walking = m_Pavements[0].GetPedestrianCount() + m_Pavements[1].GetPedestrianCount();
    if (Difference(totals[0] + totals[1], walking) < 10)
        return;
    const float length = m_Road->GetLength();
    qkRandom& random = bank.GetRandom();
    for (int32_t side = 0; side < 2; ++side)
    {
        // At most one pedestrian per 150 of length.
        const uint32_t n = std::min(totals[side], simTrafficCount(length * 0.006666667f));
        m_Pavements[side].ClearPedestrians();
        if (n == 0)
            continue;
        // The steps below are 0.2 to 2 times this average spacing, but at least 150, so
        // pedestrians are spread unevenly without crowding.
        const float spacing = length / float(n);
        float x = 0.0f;
        for (uint32_t i = 0; i < n; ++i)
        {
            const int32_t culture = ChooseFillCulture(bank, m_PedestriansTarget[side], m_PedestriansCurrent[side]);
            const TrafficObjectId id = bank.ChoosePedestrianModel(culture);
            // The place advances before the model is checked, so a failed choice leaves a gap
            // instead of shifting the following pedestrians.
            x += std::max(float(random.Next() % 10 + 1) * spacing * 0.2f, 150.0f);
            if (id == TRAFFIC_NONE)
                continue;
            ++m_PedestriansCurrent[side][culture];
            m_Pavements[side].InsertPedestrian(id, x, -1.0f, culture);
        }
    }
}

// Picks one matching car per lane, then one of those at random, so a lane with many matches weighs
// no more than a lane with one. A negative position accepts a car anywhere on the lane.
TrafficObjectId simTrafficRoadSegment::SelectCarAsACitoyen(simTrafficGfxBank& bank, int32_t category, float position,
                                                           int32_t directions)
{
    if (m_Lanes.empty())
        return TRAFFIC_NONE;
    // Lane 0 alone stands for the segment being unfilled. EvaluateTraffic comes first because it
    // sets the spacing that FillLanes places cars with.
    if (m_Lanes[0]->m_Cars.empty())
    {
        EvaluateTraffic(bank, m_Visible == 0);
        FillLanes(bank, true);
    }
    Force();
    qkRandom& random = bank.GetRandom();
    // Bit 1 of directions selects lanes 0 .. h−1 and bit 2 lanes h .. 2h−1; 3 searches all lanes
    // and 0 gives an empty range, hence TRAFFIC_NONE.
    const int32_t from = (directions & 1) != 0 ? 0 : m_H;
    const int32_t to = (directions & 2) != 0 ? 2 * m_H : m_H;
    qkVector<TrafficObjectId> found;
    for (int32_t i = from; i < to; ++i)
    {
        const simTrafficLane& lane = *m_Lanes[size_t(i)];
        if (position < 0.0f)
        {
            qkVector<TrafficObjectId> candidates;
            for (const simTrafficCar& car : lane.m_Cars)
                if (TrafficCategoryOf(car.m_Id) == category)
                    candidates.push_back(car.m_Id);
            if (!candidates.empty())
                found.push_back(candidates[size_t(random.Next()) % candidates.size()]);
            continue;
        }
        // Takes the first match in list order, not the nearest. The distance counts from the
        // lane's own entry, so for lanes running back it starts at the end point; a position of
        // 4000 accepts 1500 to 6500.
        for (const simTrafficCar& car : lane.m_Cars)
            if (TrafficCategoryOf(car.m_Id) == category && std::fabs(std::fabs(car.m_Position) - position) <= 2500.0f)
            {
                found.push_back(car.m_Id);
                break;
            }
    }
    if (found.empty())
        return TRAFFIC_NONE;
    return found[size_t(random.Next()) % found.size()];
}

// Rolls against the target sum but walks through the current counts, so a thinly filled pavement
// often yields nothing: with a sum of 10 and 3 + 2 present, rolls 0 .. 2 give culture 0, 3 .. 4
// culture 1 and 5 .. 9 TRAFFIC_NONE. The result is a newly chosen model, not someone already
// walking.
TrafficObjectId simTrafficRoadSegment::ChooseWeightedPedestrian(simTrafficGfxBank& bank, int32_t side)
{
    const uint32_t total = m_PedestriansFromBuildings[side & 1];
    if (total == 0)
        return TRAFFIC_NONE;
    const uint32_t r = uint32_t(bank.GetRandom().Next()) % total;
    uint32_t sum = 0;
    for (int32_t culture = 0; culture < 6; ++culture)
    {
        sum += m_PedestriansCurrent[side & 1][culture];
        if (sum > r)
            return bank.ChoosePedestrianModel(culture);
    }
    return TRAFFIC_NONE;
}

TrafficObjectId simTrafficRoadSegment::SelectSomeoneAsACitoyen(simTrafficGfxBank& bank, const entBase* building,
                                                               int32_t category, int32_t model)
{
    float distance = 0.0f;
    const int32_t side = simCitoyenSelection::DoorDistance(building, distance);
    if (side < 0 || m_Road == nullptr)
        return TRAFFIC_NONE;
    simTrafficPavement& pavement = m_Pavements[side & 1];
    if (pavement.GetPedestrianCount() == 0)
    {
        // Called directly because Evaluate does nothing out of view, and FillPavements needs the
        // targets it sets.
        EvaluateDemography(bank, m_Visible == 0);
        FillPavements(bank);
    }
    Force();
    return pavement.SelectSomeoneAsACitoyen(bank.GetRandom(), category, model, distance);
}

TrafficObjectId simTrafficRoadSegment::PickWalkingPedestrian(simTrafficGfxBank& bank, int32_t category,
                                                             int32_t direction, float from, int32_t side)
{
    // Pavement 1 runs from the start point, pavement 0 from the end point.
    const bool towardEnd = direction == 1;
    // The two pavements run in opposite directions, so the same heading is forward on one and
    // backward on the other: direction 1 is forward on side 1 and back on side 0.
    const bool forward = (side & 1) == 1 ? towardEnd : !towardEnd;
    return m_Pavements[side & 1].PickWalkingPedestrian(bank.GetRandom(), category, forward, from);
}

// When neither pavement holds the pedestrian, u and direction are left untouched, so callers must
// test for −1 before using them.
int32_t simTrafficRoadSegment::GetPedestrianPlacement(TrafficObjectId id, float& u, int32_t& direction)
{
    for (int32_t side = 1; side >= 0; --side)
        if (m_Pavements[side].HasPedestrian(id))
        {
            direction = m_Pavements[side].GetPedestrianPlace(id, u) < 0.0f ? -1 : 1;
            return side;
        }
    return -1;
}
