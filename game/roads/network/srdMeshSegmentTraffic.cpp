// srdMeshSegment: the segment's traffic, transport lines, dominant culture, colours, coverage and overlay.
#include "cSimParameters.h"
#include "entBase.h"
#include "genCameraModule.h"
#include "proPrototype.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCultureManager.h"
#include "smoMobilier.h"
#include "smoMobilierSet.h"
#include "srdFloodStamps.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadFunctions.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadOverlayVertex.h"
#include "srdRoadParameters.h"

#include <algorithm>
#include <cmath>

namespace {

// The byte of a line kind in a set: bus, taxi, metro; line kinds are 0 taxi, 1 bus, 2 metro.
int32_t LineByte(int32_t kind)
{
    switch (kind)
    {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 2;
    default:
        return -1;
    }
}

bool IsRecolouring()
{
    const srdRoadManager* roads = srdRoadManager::Get();
    return roads != nullptr && roads->m_bRecolouring != 0;
}

// The transport factor of the parameters: modes 0 bus, 1 taxi, 2 metro.
float TransportFactor(int32_t mode, int32_t culture)
{
    return cSimParameters::Transport(mode, culture);
}

// Any kind other than 0 and 1 gets the metro colour, so the range of the kind has to be checked by
// the caller, as GetLineColour does with LineByte.
uint32_t LineColour(int32_t kind)
{
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return 0;
    switch (kind)
    {
    case 0:
        return p->m_LineTaxiColor.m_Value;
    case 1:
        return p->m_LineBusColor.m_Value;
    default:
        return p->m_LineMetroColor.m_Value;
    }
}

// Relations run from -2, the worst enemy, to 2, the best friend; a value outside adds nothing to a
// score.
float RelationCoefficient(int32_t relation)
{
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return 0.0f;
    switch (relation)
    {
    case -2:
        return p->m_DistrictCultureCoefEnemy;
    case -1:
        return p->m_DistrictCultureCoefEnemyLight;
    case 0:
        return p->m_DistrictCultureCoefSelf;
    case 1:
        return p->m_DistrictCultureCoefFriendPoor;
    case 2:
        return p->m_DistrictCultureCoefFriendRich;
    default:
        return 0.0f;
    }
}

// The hook's result is rounded to the nearest whole number so that it can select a case in
// RelationCoefficient.
int32_t Relation(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::lround(srdGetRoadHooks().m_GetCultureRelation(a, b)));
}

uint32_t WithAlpha(uint32_t colour, float alpha)
{
    // Clamping comes before the cast, because converting a float outside the target's range is
    // undefined. The fraction is cut off: 127.9 becomes 127 in the top byte, and the colour bytes
    // stay as they are.
    const float clamped = std::clamp(alpha, 0.0f, 255.0f);
    return (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(clamped) << 24);
}

} // namespace

bool srdMeshSegment::HasLine(int32_t kind) const
{
    const int32_t b = LineByte(kind);
    if (b < 0)
        return false;
    // While recolouring, a line counts if either set has it: for metro that is byte 2 or byte 5.
    // Otherwise only the first set is asked.
    if (IsRecolouring())
        return m_abLines[b] != 0 || m_abLines[b + 3] != 0;
    return m_abLines[b] != 0;
}

void srdMeshSegment::SetLine(int32_t kind, uint8_t value)
{
    const int32_t b = LineByte(kind);
    if (b < 0)
        return;
    // During recolouring the mark goes into the second set and the first is left untouched, so a
    // bus mark lands in byte 3 instead of byte 0.
    m_abLines[IsRecolouring() ? b + 3 : b] = value;
}

uint8_t srdMeshSegment::GetLineMark(int32_t kind, int32_t set) const
{
    const int32_t b = LineByte(kind);
    // Reads one set as named by the caller, 0 or 1, whether or not recolouring is on; HasLine is
    // the test that depends on that state.
    if (b < 0 || set < 0 || set > 1)
        return 0;
    return m_abLines[b + 3 * set];
}

// Leaves the colour as it was when the segment has no such line, so the caller must give it a
// value first.
void srdMeshSegment::GetLineColour(int32_t kind, uint32_t& colour) const
{
    if (LineByte(kind) >= 0 && HasLine(kind))
        colour = LineColour(kind);
}

void srdMeshSegment::AddTraffic(uint32_t count, int32_t culture)
{
    // A culture outside 0 to 5 is refused before the total changes, so the total does not gain
    // users that no culture counter holds.
    if (culture < 0 || culture >= 6)
        return;
    m_nTraffic += count;
    m_anCultureTraffic[culture] += count;
    RecomputeTraffic();
}

void srdMeshSegment::RemoveTraffic(uint32_t count, int32_t culture)
{
    if (culture < 0 || culture >= 6)
        return;
    // The counters are unsigned, so each stops at 0: taking 8 from 5 gives 0 and not a number near
    // four billion. The total and the culture's counter are limited separately.
    m_nTraffic = m_nTraffic > count ? m_nTraffic - count : 0;
    m_anCultureTraffic[culture] = m_anCultureTraffic[culture] > count ? m_anCultureTraffic[culture] - count : 0;
    RecomputeTraffic();
}

// Resets the counters only. The load and travel time keep their values until RecomputeTraffic
// runs.
void srdMeshSegment::ClearTraffic()
{
    m_nTraffic = 0;
    std::fill(m_anCultureTraffic, m_anCultureTraffic + 6, 0u);
}

void srdMeshSegment::RecomputeTraffic()
{
    // The load must be stored first, as the speed and through it the travel time are derived from
    // it.
    m_fTrafficLoad = ComputeTrafficLoad();
    const float speed = GetSpeed(m_fTrafficLoad);
    srdFloodStamps::SetTravelTime(m_fTravelTime, speed > 0.0f ? m_fLength / speed : 0.0f);
}

// Refreshes the load without the travel time; Serialize uses it for older records and sets the
// travel time itself right after.
void srdMeshSegment::UpdateTrafficLoad()
{
    m_fTrafficLoad = ComputeTrafficLoad();
}

// Weights each culture's users by the factor of every transport line present, then divides the sum
// by the road's capacity. With 100 users of one culture, a bus factor of 0.8 and a metro factor of
// 0.5, the sum is 40; a capacity of 200 gives a load of 0.2.
float srdMeshSegment::ComputeTrafficLoad() const
{
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return 0.0f;
    const bool bus = HasBusLine();
    const bool taxi = HasTaxiLine();
    const bool metro = HasMetroLine();
    float sum = 0.0f;
    for (int32_t c = 0; c < 6; ++c)
    {
        float term = static_cast<float>(m_anCultureTraffic[c]);
        if (bus)
            term *= TransportFactor(0, c);
        if (taxi)
            term *= TransportFactor(1, c);
        if (metro)
            term *= TransportFactor(2, c);
        sum += term;
    }
    const uint32_t capacities[3] = {p->m_TrafficMax1Way, p->m_TrafficMax2Way, p->m_TrafficMax3Way};
    // The types repeat in threes for capacity: type 4 takes m_TrafficMax2Way just as type 1 does.
    const uint32_t capacity = capacities[PositiveModulo(m_nType, 3)];
    // A capacity of 0 in the city file would make every load infinite: such a road carries no load.
    return capacity != 0 ? sum / static_cast<float>(capacity) : 0.0f;
}

float srdMeshSegment::GetSpeed(float load) const
{
    return srdRoadSpeed(m_nType, load);
}

// Scores all six cultures from the district values at both ends, weighted by how the cultures get
// on, then keeps the best one unless a hostile runner-up is too close. The result goes to
// m_nCulture and m_fCultureStrength.
void srdMeshSegment::ComputeDominantCulture()
{
    float a[6] = {0, 0, 0, 0, 0, 0};
    // Each value is the mean of the two ends: 40 and 20 give 30. With an end missing all stay 0,
    // no score rises above 0 and no culture wins.
    for (int32_t c = 0; c < 6 && m_pStart != nullptr && m_pEnd != nullptr; ++c)
        a[c] = (m_pStart->m_afDistrict[c] + m_pEnd->m_afDistrict[c]) * 0.5f;
    int32_t best = -1;
    int32_t second = -1;
    float bestScore = 0.0f;
    float secondScore = 0.0f;
    for (int32_t i = 0; i < 6; ++i)
    {
        float score = 0.0f;
        // The district value of every culture c counts towards i by their relation, so a negative
        // coefficient lets a hostile neighbour pull the score of i down.
        for (int32_t c = 0; c < 6; ++c)
            score += RelationCoefficient(Relation(i, c)) * a[c];
        // The comparison is strict and starts from 0, so a score of 0 or less never leads, and of
        // two equal leaders the lower index stays first while the other becomes second.
        if (score > bestScore)
        {
            // The old leader moves down to second place. Scores of 3, 7 and 5 in turn give best 7
            // and second 3, then second 5.
            second = best;
            secondScore = bestScore;
            best = i;
            bestScore = score;
        }
        else if (score > secondScore)
        {
            second = i;
            secondScore = score;
        }
    }
    const cSimParameters* p = cSimParameters::Get();
    // Dominance is cancelled when the runner-up is hostile and its score times the factor reaches
    // the best. With a factor of 1.5 and a best of 60, a hostile 40 cancels it (60 reaches 60)
    // while 30 does not (45).
    if (best >= 0 && second >= 0 && p != nullptr && RelationCoefficient(Relation(best, second)) < 0.0f &&
        secondScore * p->m_DistrictCultureSupremacyFactor >= bestScore)
    {
        best = -1;
        bestScore = 0.0f;
    }
    // -1 stands for no dominant culture; GetCultureColour turns it into a fully transparent
    // colour.
    m_nCulture = best;
    const float divisor = p != nullptr ? p->m_DistrictCultureTotalDivisor : 0.0f;
    const float strength = divisor != 0.0f ? bestScore / divisor : 0.0f;
    // Strength is capped at 100, so a score of 30 with a divisor of 0.25 is stored as 100 and not
    // 120. A missing or zero divisor gives 0.
    m_fCultureStrength = std::min(strength, 100.0f);
}

// Takes one source out of a value layer: each point reached through points holding it is set to no
// source and resetValue. Other sources met on the way go into sources, and the points they hold
// into boundary. Both lists are added to without duplicates and are not cleared, so entries the
// caller already has remain.
void srdMeshSegment::ClearSource(int32_t index, int32_t source, float resetValue, qkVector<int32_t>& sources,
                                 qkVector<srdRoadMeshPoint*>& boundary)
{
    if (index < 0 || index >= srdPOINT_VALUE_COUNT)
        return;
    // The walk of a recursive descent over the segments that the source reached, kept on an explicit stack so
    // that a long road does not exhaust the call stack; the order of the collected lists is the descent's.
    struct Frame
    {
        srdMeshSegment* segment;
        // 0 while the start point is handled, 1 for the end point, and above 1 when the segment is
        // finished.
        int32_t end;
        // -1 while the current point is still to be tested; after that, the index of the point's
        // next segment to enter.
        int32_t next;
    };
    qkVector<Frame> stack;
    auto enter = [&](srdMeshSegment* segment) {
        if (segment->m_pStart == nullptr || segment->m_pEnd == nullptr)
            return;
        // A segment whose two points hold no source has nothing to clear or to report, so the walk
        // does not go into it.
        if (segment->m_pStart->m_anSources[index] == 0 && segment->m_pEnd->m_anSources[index] == 0)
            return;
        stack.push_back(Frame{segment, 0, -1});
    };
    enter(this);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.end > 1)
        {
            stack.pop_back();
            continue;
        }
        srdRoadMeshPoint* point = frame.end == 0 ? frame.segment->m_pStart : frame.segment->m_pEnd;
        if (frame.next < 0)
        {
            const int32_t held = point->m_anSources[index];
            if (held == source)
            {
                // Clearing the point before its neighbours are entered is what ends the walk on
                // loops: for a non-zero source, a point no longer matches when it is met again and
                // is not expanded twice.
                point->m_anSources[index] = 0;
                point->m_afValues[index] = resetValue;
                frame.next = 0;
            }
            else
            {
                // A point held by another source is noted and a free point, 0, is ignored; the
                // walk goes past neither.
                if (held != 0)
                {
                    if (std::find(sources.begin(), sources.end(), held) == sources.end())
                        sources.push_back(held);
                    if (std::find(boundary.begin(), boundary.end(), point) == boundary.end())
                        boundary.push_back(point);
                }
                ++frame.end;
                continue;
            }
        }
        if (frame.next >= point->GetSegmentCount())
        {
            // The index returns to -1 so that the segment's other end is tested before its
            // neighbours are walked.
            frame.next = -1;
            ++frame.end;
            continue;
        }
        // The index is advanced in the frame before the push, so when the walk comes back to this
        // frame it goes on with the following segment.
        srdMeshSegment* next = point->GetSegment(frame.next++);
        enter(next); // may move the stack: frame is not used after this
    }
}

void srdMeshSegment::GetCultureColour(uint32_t& colour) const
{
    if (m_nCulture < 0)
    {
        colour = 0x00FFFFFFu;
        return;
    }
    // Opacity follows strength: 0 gives 50, 40 gives 110 and the full 100 gives 200, so even a
    // weak culture stays visible.
    colour = WithAlpha(simCultureManager::GetCultureColour(m_nCulture), 50.0f + 1.5f * m_fCultureStrength);
}

void srdMeshSegment::GetViewColour(uint32_t& colour) const
{
    const srdRoadManager* roads = srdRoadManager::Get();
    const int32_t m = roads != nullptr ? roads->m_nColourMode : -1;
    const int32_t k = roads != nullptr ? roads->GetPlacementStationKind() : 3;
    // 0 is fully transparent and remains the answer when no case below applies; AddOverlay takes a
    // zero top byte as nothing to draw.
    colour = 0;
    // Any station kind but 3 overrides the colour mode's own view: only segments with a line of
    // that kind get a colour.
    if (k != 3)
    {
        if (HasLine(k))
            colour = LineColour(m);
        return;
    }
    // Mode 3 shows the load on every segment, while modes 0 to 2 show it only where the first set
    // has that line.
    if (m == 3)
        colour = TrafficLoadColour(m_fTrafficLoad);
    else if (m >= 0 && m < 3 && GetLineMark(m, 0) != 0)
        colour = TrafficLoadColour(m_fTrafficLoad);
    else if (m == 4 || m == 5)
    {
        GetCultureColour(colour);
        if (m == 5)
        {
            const genCameraModule* camera = genCameraModule::Get();
            const float factor = camera != nullptr ? camera->GetCultureViewAlpha() : 1.0f;
            // The factor scales the opacity that GetCultureColour has just set: 200 with a factor
            // of 0.5 becomes 100.
            colour = WithAlpha(colour, static_cast<float>(colour >> 24) * factor);
        }
    }
}

// Returns which part of the segment is covered: 0 none, 1 all, 2 from the start to range[0], 3
// from range[0] to the end, 4 between range[0] and range[1]. Codes 0 and 1 leave the range
// unwritten, and 2 and 3 set only its first entry.
int32_t srdMeshSegment::GetCoverage(float range[2]) const
{
    const srdRoadManager* roads = srdRoadManager::Get();
    const cSimParameters* p = cSimParameters::Get();
    if (roads == nullptr || p == nullptr || m_pStart == nullptr || m_pEnd == nullptr)
        return 0;
    const int32_t j = roads->GetDisplayIndex();
    if (j < 0 || j >= srdPOINT_VALUE_COUNT)
        return 0;
    const float a = m_pStart->m_afValues[j];
    const float b = m_pEnd->m_afValues[j];
    const float divisor = m_fTravelTime * p->m_CoefTrafic;
    // A segment without travel time is crossed at once: the value reaches no further along it.
    const float f = divisor > 0.0f ? p->m_TMaxTrafic / divisor : 0.0f;
    const entRoadLink& link = roads->GetPreviewLinkRecord();
    // A previewed link on this very segment spreads its value both ways from the access point, in
    // addition to what arrives at the ends.
    if (link.GetSegment() == this)
    {
        const P3f& at = link.GetAccessPoint();
        // The access point becomes a distance along the segment, the measure in which the range is
        // given.
        const float w = Project(P2f(at.x, at.y));
        const float r = m_fLength * f * (roads->GetPreviewValue() - 10.0f);
        if (a >= 10.0f && b >= 10.0f)
            return 1;
        // The stretch from the start is taken to join the one around the link: w = 500 and r = 200
        // give coverage from the start to 700.
        if (a >= 10.0f)
        {
            range[0] = w + r;
            return 2;
        }
        if (b >= 10.0f)
        {
            range[0] = w - r;
            return 3;
        }
        range[0] = w - r;
        range[1] = w + r;
        return 4;
    }
    if (a >= 10.0f && b >= 10.0f)
        return 1;
    if (a < 10.0f && b < 10.0f)
        return 0;
    if (a >= 10.0f)
    {
        // Only the value above 10 carries along the road: length 1000, f = 0.05 and a = 14 reach
        // 1000 * 0.05 * 4 = 200 from the start. From the end, the same value gives a limit of 800.
        range[0] = m_fLength * f * (a - 10.0f);
        return 2;
    }
    range[0] = m_fLength - m_fLength * f * (b - 10.0f);
    return 3;
}

namespace {

// Length over which the coverage colour runs out to transparent, in the same unit as the distances
// along the segment.
constexpr float s_Fade = 600.0f;

// One stretch of the coverage drawing: [from, to] with its colours at both ends.
struct Stretch
{
    float from;
    float to;
    uint32_t c0;
    uint32_t c1;
};

} // namespace

// Fills the road manager's overlay list with this segment's triangles and returns whether there is
// something to draw.
bool srdMeshSegment::AddOverlay() const
{
    if (m_bDirty != 0)
        return false;
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return false;
    qkVector<srdRoadOverlayVertex>& list = roads->GetOverlayVertices();
    // The list is shared through the manager, so vertices of an earlier call are lost here and
    // have to be used before the next one. The returns above leave the old ones in place, so the
    // result must be checked before reading the list.
    list.clear();
    // With a preview state set, the spans are drawn in one view colour; otherwise the influence
    // colour shows the coverage.
    if (roads->GetPreviewState() != 0)
    {
        uint32_t colour = 0;
        GetViewColour(colour);
        if ((colour >> 24) == 0)
            return false;
        for (const srdRoadSpan& span : m_Spans)
            AddOverlayQuad(list, span.from, span.to, colour, colour);
        return !list.empty();
    }
    const uint32_t c = roads->GetInfluenceColour();
    // The same colour with zero opacity, so a fade changes only the transparency and not the hue.
    const uint32_t c0 = c & 0x00FFFFFFu;
    float range[2] = {0.0f, 0.0f};
    const int32_t code = GetCoverage(range);
    // The covered range as stretches with their colours, the fades inside each coverage limit.
    qkVector<Stretch> stretches;
    switch (code)
    {
    case 1:
        // The huge limits mean unbounded; clipping against the spans below brings them to real
        // distances.
        stretches.push_back(Stretch{-1e30f, 1e30f, c, c});
        break;
    case 2:
        stretches.push_back(Stretch{-1e30f, range[0] - s_Fade, c, c});
        stretches.push_back(Stretch{range[0] - s_Fade, range[0], c, c0});
        break;
    case 3:
        stretches.push_back(Stretch{range[0], range[0] + s_Fade, c0, c});
        stretches.push_back(Stretch{range[0] + s_Fade, 1e30f, c, c});
        break;
    case 4:
        stretches.push_back(Stretch{range[0], range[0] + s_Fade, c0, c});
        stretches.push_back(Stretch{range[0] + s_Fade, range[1] - s_Fade, c, c});
        stretches.push_back(Stretch{range[1] - s_Fade, range[1], c, c0});
        break;
    default:
        return false;
    }
    for (const srdRoadSpan& span : m_Spans)
        for (const Stretch& s : stretches)
        {
            const float from = std::max(s.from, span.from);
            const float to = std::min(s.to, span.to);
            // Drops stretches that miss the span, and also reversed ones: a range of 0 to 1000
            // puts the full-colour middle of case 4 at 600 to 400.
            if (!(to > from))
                continue;
            // The fade is measured over the whole stretch and not the clipped piece, so it
            // continues across spans: a stretch from 400 to 1000 cut at 700 has run through 300 of
            // 600 and takes the colour halfway.
            const float run = s.to - s.from;
            auto colourAt = [&](float d) {
                if (s.c0 == s.c1 || !(run > 0.0f))
                    return s.c0;
                return LerpColour(s.c0, s.c1, (d - s.from) / run);
            };
            AddOverlayQuad(list, from, to, colourAt(from), colourAt(to));
        }
    return !list.empty();
}

void srdMeshSegment::AddOverlayQuad(qkVector<srdRoadOverlayVertex>& list, float from, float to, uint32_t colourFrom,
                                    uint32_t colourTo) const
{
    if (m_pStart == nullptr)
        return;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    // The outer width applies unless the whole quad lies on the bridge deck, where the road type's
    // own half width is used.
    float r = params.m_OuterHalfWidth;
    if (m_pBridge != nullptr)
    {
        const P3f& a = m_pBridge->GetStart();
        const P3f& b = m_pBridge->GetEnd();
        const float d0 = Project(P2f(a.x, a.y));
        const float d1 = Project(P2f(b.x, b.y));
        // Both ends must lie on the deck, with 0.01 allowed for rounding; a quad that only partly
        // overlaps it keeps the outer width. The minimum and maximum make the order of the
        // projected deck ends irrelevant.
        if (from >= std::min(d0, d1) - 0.01f && to <= std::max(d0, d1) + 0.01f)
            r = params.GetHalfWidth(m_nType);
    }
    const P3f& s = m_pStart->GetPosition();
    const P2f d = GetChordDirection();
    // The chord direction turned a quarter: (1, 0) gives (0, 1), so positive sides lie to the left
    // of the way from start to end.
    const P2f n(-d.y, d.x);
    // Heights are taken at the two ends only, so the quad runs straight between them.
    const float h0 = GetHeightAt(from, false);
    const float h1 = GetHeightAt(to, false);
    auto vertex = [&](float along, float side, float z, uint32_t colour) {
        srdRoadOverlayVertex v;
        v.x = s.x + d.x * along + n.x * side;
        v.y = s.y + d.y * along + n.y * side;
        v.z = z;
        v.colour = colour;
        return v;
    };
    const srdRoadOverlayVertex a = vertex(from, r, h0, colourFrom);
    const srdRoadOverlayVertex b = vertex(from, -r, h0, colourFrom);
    const srdRoadOverlayVertex c = vertex(to, -r, h1, colourTo);
    const srdRoadOverlayVertex e = vertex(to, r, h1, colourTo);
    // Two triangles, a b c and a c e, share the diagonal from a to c and give six vertices per
    // quad.
    for (const srdRoadOverlayVertex& v : {a, b, c, a, c, e})
        list.push_back(v);
}

simTrafficRoadPoint* srdMeshSegment::GetStartPoint() const
{
    return m_pStart;
}

simTrafficRoadPoint* srdMeshSegment::GetEndPoint() const
{
    return m_pEnd;
}

uint32_t srdMeshSegment::GetCultureUsers(int32_t culture) const
{
    return culture >= 0 && culture < 6 ? m_anCultureTraffic[culture] : 0u;
}

bool srdMeshSegment::GetGeneratorFlag(int32_t index) const
{
    return index >= 0 && index < 2 && m_abTrafficGenerators[index] != 0;
}

float srdMeshSegment::GetSpeed(int32_t type, float density) const
{
    return srdRoadSpeed(type, density);
}

float srdMeshSegment::GetHeightAtDistance(float distance, P3f& normal) const
{
    return GetHeightAt(distance, true, &normal);
}

// Counts the list's entries including null ones, so an index below this count can still name no
// entity; the getters below test for that.
int32_t srdMeshSegment::GetLinkedBuildingCount() const
{
    return m_pEntities != nullptr ? static_cast<int32_t>(m_pEntities->size()) : 0;
}

P3f srdMeshSegment::GetLinkedBuildingPosition(int32_t index) const
{
    if (index < 0 || index >= GetLinkedBuildingCount())
        return P3f(0.0f, 0.0f, 0.0f);
    const entBase* entity = (*m_pEntities)[static_cast<size_t>(index)];
    return entity != nullptr ? entity->GetPosition() : P3f(0.0f, 0.0f, 0.0f);
}

uint32_t srdMeshSegment::GetLinkedBuildingCitizens(int32_t index, int32_t culture) const
{
    if (index < 0 || index >= GetLinkedBuildingCount())
        return 0u;
    entBase* entity = (*m_pEntities)[static_cast<size_t>(index)];
    // The residents come from the citizen hook, and a null list counts as nobody living there.
    const qkVector<simCitoyen*>* residents = entity != nullptr ? simGetCitizenHooks().m_GetResidents(entity) : nullptr;
    uint32_t count = 0;
    if (residents != nullptr)
        for (const simCitoyen* resident : *residents)
            if (resident != nullptr && resident->GetCulture() == culture)
                ++count;
    return count;
}

int32_t srdMeshSegment::GetSpanCount() const
{
    return static_cast<int32_t>(m_Spans.size());
}

void srdMeshSegment::GetSpan(int32_t index, float& start, float& end, int32_t& kind) const
{
    if (index < 0 || index >= GetSpanCount())
    {
        // An index out of range gives an empty span of kind 0, so the outputs are set on every
        // path.
        start = end = 0.0f;
        kind = 0;
        return;
    }
    const srdRoadSpan& span = m_Spans[static_cast<size_t>(index)];
    start = span.from;
    end = span.to;
    kind = span.kind;
}

int32_t srdMeshSegment::GetFurnitureCount() const
{
    return m_pFurniture != nullptr ? static_cast<int32_t>(m_pFurniture->GetItems().size()) : 0;
}

void srdMeshSegment::GetFurniture(int32_t index, P3f& position, int32_t& side, float& along, float& across) const
{
    // The defaults are set before any test, so each early return leaves side at -1 and zero
    // extents.
    position = P3f(0.0f, 0.0f, 0.0f);
    side = -1;
    along = across = 0.0f;
    // The count is 0 without a furniture set, so this test also keeps m_pFurniture from being
    // followed when null.
    if (index < 0 || index >= GetFurnitureCount())
        return;
    const smoMobilier* item = m_pFurniture->GetItems()[static_cast<size_t>(index)];
    // An item without graphic stands nowhere: its side matches no pavement.
    if (item == nullptr || !item->HasGraphic())
        return;
    position = item->GetPosition();
    side = item->m_nSide;
    // The half extents of the item's footprint: its width along the road, its depth across.
    if (const proPrototype* prototype = item->GetPrototype())
    {
        // The sign of the prototype's size is ignored: a width of 300 or -300 gives 150 to each
        // side of the position.
        along = std::fabs(prototype->m_GabaritWidth) * 0.5f;
        across = std::fabs(prototype->m_GabaritHeight) * 0.5f;
    }
}
