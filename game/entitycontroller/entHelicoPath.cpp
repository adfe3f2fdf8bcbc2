// entHelicoPath: a helicopter's flight path, a smooth curve that climbs over the carpets and bridges in its way.
#include "entHelicoPath.h"

#include "entHelicoCarpets.h"
#include "entInterfaceHooks.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmGeometry2D.h"
#include "qmHermite.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(const P3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

P2f Flat(const P3f& p)
{
    return P2f(p.x, p.y);
}

// The crossing of the path's line with the outline edge that the segment's edge test reported last.
bool CrossSegment(const srdMeshSegment& segment, const P2f& start, const P2f& end, const P2f& direction, P2f& crossing)
{
    int32_t edge = -1;
    bool side = false;
    if (!segment.IntersectEdges(start, edge, side, start, end, direction, false) || edge < 0)
        return false;
    P2f ends[2];
    segment.GetEdge(edge, ends, false);
    return qmSegmentIntersection2D(crossing, start, end, ends[0], ends[1]);
}

} // namespace

// A separating-axis test that errs towards true. w and h are the full sides of the widened
// rectangle, yet they are compared with offsets from its centre, so a near miss can pass and the
// callers still compute the exact crossing. A rectangle from 0 to 1000 in x with margin 500 gives
// w = 2000 and centre 500, so an origin at x = -1400 is not rejected by the x test.
bool entHelicoPath::RayMayMeet(const float* rect, float margin, const P2f& origin, const P2f& direction)
{
    const float xmin = rect[0] - margin;
    const float ymin = rect[1] - margin;
    const float xmax = rect[2] + margin;
    const float ymax = rect[3] + margin;
    const float w = xmax - xmin;
    const float h = ymax - ymin;
    const float cx = origin.x - (xmin + xmax) * 0.5f;
    const float cy = origin.y - (ymin + ymax) * 0.5f;
    const float dx = direction.x;
    const float dy = direction.y;
    // An origin beyond this limit that moves away from the rectangle, or parallel to that side,
    // can never reach it.
    if (std::fabs(cx) > w && cx * dx >= 0.0f)
        return false;
    if (std::fabs(cy) > h && cy * dy >= 0.0f)
        return false;
    // The right side is the centre's distance from the ray's line, the left side the rectangle's
    // reach across that line, both scaled by the direction's length.
    return !(h * std::fabs(dx) + w * std::fabs(dy) < std::fabs(dx * cy - cx * dy));
}

// The two end keys go in first because InsertKey refuses to work with fewer than two. Carpets,
// roads and terrain then offer their keys through InsertKey, and the tangents come last because
// each depends on the neighbours that finally remain. Length and direction are measured in the xy
// plane, so distances along the path ignore climb and descent.
void entHelicoPath::Build(const P3f& from, const P3f& to)
{
    m_Keys.clear();
    m_Start = from;
    m_End = to;
    const P2f delta(to.x - from.x, to.y - from.y);
    m_Length = delta.Length();
    // Coinciding ends would divide by zero; they get a zero direction, and Evaluate then answers
    // with the end point.
    m_Direction = m_Length > 0.0f ? P2f(delta.x / m_Length, delta.y / m_Length) : P2f(0.0f, 0.0f);
    entHelicoPathKey first;
    first.m_Position = m_Start;
    entHelicoPathKey last;
    last.m_Position = m_End;
    last.m_Distance = m_Length;
    m_Keys.push_back(first);
    m_Keys.push_back(last);
    const float rect[4] = {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                           std::max(from.y, to.y)};
    AddCarpets(rect);
    AddRoads(rect);
    AddTerrain();
    ComputeTangents();
}

void entHelicoPath::AddCarpets(const float* rect)
{
    const entHelicoCarpets* carpets = entHelicoCarpets::Get();
    if (carpets == nullptr)
        return;
    qkVector<entHelicoCarpet> met;
    carpets->GetCarpetsInRect(rect[0], rect[1], rect[2], rect[3], met);
    const P2f start = Flat(m_Start);
    for (const entHelicoCarpet& carpet : met)
    {
        if (!RayMayMeet(carpet.m_Rect, CARPET_MARGIN, start, m_Direction))
            continue;
        P2f crossing;
        if (!carpets->IntersectRay(carpet, start, m_Direction, crossing))
            continue;
        float height = carpet.m_Heights[0];
        if (carpet.m_Kind != 1)
        {
            // A carpet of a kind other than 1 adds no key when it encloses either end of the
            // flight. A carpet of kind 1 is not tested for this and uses its first height.
            if (carpets->Contains(carpet, start) || carpets->Contains(carpet, Flat(m_End)))
                continue;
            height = carpet.m_Heights[1];
        }
        // The direction has unit length, so the dot product is the distance flown to the crossing:
        // an offset of (600, 800) along (0.6, 0.8) gives 360 + 640 = 1000.
        InsertKey(P3f(crossing.x, crossing.y, height + OBSTACLE_CLEARANCE), (crossing - start).Dot(m_Direction));
    }
}

void entHelicoPath::AddRoads(const float* rect)
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return;
    const P2f start = Flat(m_Start);
    const P2f end = Flat(m_End);
    // The manager's result list is refilled by other queries: the path walks a copy.
    const qkVector<srdMeshSegment*> segments = roads->GetSegmentsInRect(rect[0], rect[1], rect[2], rect[3]);
    for (const srdMeshSegment* segment : segments)
    {
        if (!RayMayMeet(segment->GetBounds(), CARPET_MARGIN, start, m_Direction))
            continue;
        P2f crossing;
        if (!CrossSegment(*segment, start, end, m_Direction, crossing))
            continue;
        float height = segment->GetPointAtProjection(crossing, true);
        // On a bridge the pattern's space comes on top of the road height, before the clearance:
        // 200 + 300 + 1000 puts the key at 1500.
        if (const srdRoadBridge* bridge = segment->GetBridge())
            if (const srdRoadBridgePattern* pattern = bridge->GetPattern())
                height += pattern->m_fAboveCollisionSpace;
        InsertKey(P3f(crossing.x, crossing.y, height + OBSTACLE_CLEARANCE), (crossing - start).Dot(m_Direction));
    }
}

void entHelicoPath::AddTerrain()
{
    // A NaN or infinite length has to stop here, before the step count is cast to an integer.
    if (!(m_Length >= 0.0f) || !std::isfinite(m_Length))
        return;
    const float steps = std::floor(m_Length / TERRAIN_SPACING);
    // The limit is compared as a float, since casting a count too large for int32_t would be
    // undefined. A length of 10000 gives 2 keys, at 4000 and 8000; one of 12000 gives 3, but
    // InsertKey drops the third because it lies on the end.
    const int32_t n = steps >= static_cast<float>(MAX_TERRAIN_KEYS) ? MAX_TERRAIN_KEYS : static_cast<int32_t>(steps);
    entInterfaceHooks& hooks = entGetInterfaceHooks();
    for (int32_t k = 1; k <= n; ++k)
    {
        const float distance = TERRAIN_SPACING * static_cast<float>(k);
        const P2f at = Flat(m_Start) + m_Direction * distance;
        InsertKey(P3f(at.x, at.y, hooks.m_GetTerrainHeight(at.x, at.y) + TERRAIN_CLEARANCE), distance);
    }
}

void entHelicoPath::InsertKey(const P3f& position, float distance)
{
    // The negated comparisons also turn away a NaN distance. On a path shorter than 400 no
    // distance satisfies both margins, so it keeps just its two end keys.
    if (!(distance >= END_MARGIN) || !(distance <= m_Length - END_MARGIN) || m_Keys.size() < 2)
        return;
    entHelicoPathKey key;
    key.m_Position = position;
    key.m_Distance = distance;
    const size_t count = m_Keys.size();
    // The loop visits the keys between the ends. These never fall towards the end, so comparing
    // with the next key is enough to keep the new one from lying below the previous one. With keys
    // at 4000 (height 1200) and 8000 (height 1500), a new key at 6000 is dropped at height 1400
    // but replaces the one at 8000 at height 1600.
    for (size_t i = 1; i + 1 < count; ++i)
    {
        if (!(m_Keys[i].m_Distance > distance))
            continue;
        if (position.z < m_Keys[i].m_Position.z)
            return;
        // The key takes the place of the higher keys behind it and the end follows it at once; the keys
        // beyond the copied end would never be reached and are dropped, so that the end's tangent comes
        // from the key before it.
        const entHelicoPathKey end = m_Keys.back();
        m_Keys[i] = key;
        m_Keys[i + 1] = end;
        m_Keys.resize(i + 2);
        return;
    }
    // No inner key lies farther along, so the new key is compared with the last one before the
    // end, which is the start itself while there are no inner keys.
    if (position.z < m_Keys[count - 2].m_Position.z)
        return;
    const entHelicoPathKey end = m_Keys.back();
    m_Keys.back() = key;
    m_Keys.push_back(end);
}

// The end tangents point straight up and straight down with half the length of their neighbouring
// gap; an inner tangent points from the previous key to the next with a quarter of the distance
// between them. Keys at 0, 4000 and 10000 give lengths of 2000, 2500 and 3000.
void entHelicoPath::ComputeTangents()
{
    const size_t n = m_Keys.size();
    if (n < 2)
        return;
    for (size_t i = 0; i < n; ++i)
    {
        entHelicoPathKey& key = m_Keys[i];
        if (i == 0)
            key.m_Tangent = P3f(0.0f, 0.0f, m_Keys[1].m_Distance * 0.5f);
        else if (i == n - 1)
            key.m_Tangent = P3f(0.0f, 0.0f, -(m_Length - m_Keys[n - 2].m_Distance) * 0.5f);
        else
        {
            const float span =
                (key.m_Distance - m_Keys[i - 1].m_Distance) + (m_Keys[i + 1].m_Distance - key.m_Distance);
            key.m_Tangent = (m_Keys[i + 1].m_Position - m_Keys[i - 1].m_Position).Normalized() * (span * 0.5f * 0.5f);
        }
    }
}

bool entHelicoPath::Evaluate(float distance, P3f& point) const
{
    if (m_Keys.size() < 2)
        return false;
    // A path without length is its end.
    if (!(m_Length > 0.0f))
    {
        point = m_Keys.back().m_Position;
        return true;
    }
    // NaN is replaced first because std::clamp would let it through, and no key would then compare
    // as reached.
    const float s = std::clamp(std::isnan(distance) ? 0.0f : distance, 0.0f, m_Length);
    for (size_t i = 1; i < m_Keys.size(); ++i)
    {
        const entHelicoPathKey& b = m_Keys[i];
        if (!(b.m_Distance >= s))
            continue;
        const entHelicoPathKey& a = m_Keys[i - 1];
        const float span = b.m_Distance - a.m_Distance;
        // KeysAreSound accepts a loaded second key at distance 0, which would make the division
        // below one by zero.
        if (!(span > 0.0f))
        {
            point = b.m_Position;
            return true;
        }
        // The curve parameter is the share of the gap already covered: distance 5000 between keys
        // at 4000 and 8000 gives 0.25.
        point = qmVec3Hermite(a.m_Position, a.m_Tangent, b.m_Position, b.m_Tangent, (s - a.m_Distance) / span);
        return true;
    }
    return false;
}

bool entHelicoPath::KeysAreSound() const
{
    if (m_Keys.size() < 2 || !std::isfinite(m_Length) || m_Length < 0.0f)
        return false;
    float previous = 0.0f;
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        const entHelicoPathKey& key = m_Keys[i];
        if (!Finite(key.m_Position) || !Finite(key.m_Tangent) || !std::isfinite(key.m_Distance))
            return false;
        // Equal distances are accepted, falling ones are not, because Evaluate takes the first key
        // at or beyond the distance asked for.
        if ((i == 0 && key.m_Distance != 0.0f) || key.m_Distance < previous)
            return false;
        previous = key.m_Distance;
    }
    // Exact comparison works here because Build copies the length into the last key and both are
    // saved as raw floats.
    return m_Keys.back().m_Distance == m_Length;
}

bool entHelicoPath::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    bool ok = tag.GetVersion() == VERSION;
    ok = ok && stream.Serialize(&m_Start, 4, 3) == 3 && stream.Serialize(&m_End, 4, 3) == 3 &&
         stream.Serialize(&m_Direction, 4, 2) == 2 && stream.Serialize(&m_Length, 4, 1) == 1;
    uint32_t count = static_cast<uint32_t>(m_Keys.size());
    ok = ok && stream.Serialize32(&count) == 1;
    if (ok && reading)
    {
        m_Keys.clear();
        // Dividing the bytes left avoids overflow in count × 28 and refuses a huge count before
        // memory is reserved: 100 bytes left allow 3 keys.
        if (count > stream.GetRemaining() / sizeof(entHelicoPathKey))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entHelicoPath: %u keys run past the block", count);
            stream.SetDataError();
            ok = false;
        }
        else
            m_Keys.resize(count);
    }
    if (ok && count > 0)
        ok = stream.Serialize(m_Keys.data(), sizeof(entHelicoPathKey), count) == count;
    if (!tag.CheckSectionTag())
        ok = false;
    if (!reading)
        return ok;
    // Without finite ends there is nothing to rebuild from, so the path is emptied and Evaluate
    // returns false.
    if (!Finite(m_Start) || !Finite(m_End))
    {
        m_Start = m_End = P3f();
        m_Keys.clear();
        m_Length = 0.0f;
        m_Direction = P2f(0.0f, 0.0f);
        return false;
    }
    // Keys that the curve cannot walk are made again from the ends they join.
    if (!ok || !KeysAreSound())
        Build(m_Start, m_End);
    // A failed read is still reported although the path was rebuilt; unsound keys alone do not
    // make the result false.
    return ok && !stream.HasDataError();
}
