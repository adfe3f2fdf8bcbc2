// entPosingRender: the shapes of the placement preview: decals, influence rings, ribbons, circles and outlines.
#include "entPosingRender.h"

#include "entBase.h"
#include "entFootprintRect.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entPosing.h"
#include "pfRenderTypes.h"
#include "proPrototype.h"
#include "qgDrawRecord.h"
#include "qgShape3D.h"
#include "qgVBDx.h"
#include "qmGeometry2D.h"
#include "qmPolygonFunc.h"
#include "simTransmitter.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "srdRoadSubPiece.h"
#include "uniUnitHooks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float s_TwoPi = 6.28318530717958647692f;
// The camera records carry no ring width yet: the rings are drawn with the game camera's.
constexpr float s_RingHalfWidth = 40.0f;
constexpr float s_RibbonLift = 110.0f;
constexpr float s_RibbonPiece = 300.0f;
constexpr float s_ShareTolerance = 3.0f;
constexpr uint32_t s_Green = 0xFF00FF00u;
constexpr uint32_t s_Red = 0xFFFF0000u;
constexpr uint32_t s_Blue = 0xE63296FFu;
constexpr uint32_t s_BlueClosing = 0x643296FFu;
constexpr uint32_t s_RedLine = 0xE6FF0000u;
constexpr uint32_t s_Yellow = 0xFFFFFF00u;

qgShape3D* Shapes()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? &engine->GetShape3D() : nullptr;
}

float Ground(float x, float y)
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
}

// Unit normal in the ground plane, to the left of the direction from a to b: from (0, 0) to (10,
// 0) it is (0, 1). Points that coincide give (0, 0) instead of a division by zero, so a quad built
// from them collapses to no width.
P2f Normal(const P3f& a, const P3f& b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-6f)
        return P2f(0.0f, 0.0f);
    dx /= length;
    dy /= length;
    return P2f(-dy, dx);
}

bool Shares(const P3f& a, const P3f& b)
{
    return std::fabs(a.x - b.x) <= s_ShareTolerance && std::fabs(a.y - b.y) <= s_ShareTolerance;
}

} // namespace

// Keeps x and y and replaces z; the height passed in is lost. With ground at -50, water at 0 and a
// lift of 110 the result is 110, so shapes over water lie above its surface. Without a ground
// object z is just the lift.
P3f entPosingRender::SnapToGround(const P3f& point, float lift)
{
    P3f out = point;
    const srdRoadGround* ground = srdRoadGround::Get();
    out.z = Ground(point.x, point.y);
    if (ground != nullptr)
        out.z = std::max(out.z, ground->GetWaterHeight());
    out.z += lift;
    return out;
}

// Clips the ghost's footprint against the terrain triangles below it, so that the decal bends
// where the terrain does. The result is a list of loose triangles in m_DecalVertices; without a
// ghost it is left empty, which clears the former decal.
void entPosingRender::BuildFootprintDecal()
{
    m_DecalVertices.clear();
    const entBase* ghost = m_Posing.m_Ghost;
    if (ghost == nullptr)
        return;
    entFootprintRect rect;
    const qmMatrix world = ghost->GetWorldMatrix();
    rect.InitFromBox(ghost->GetBoundingBox(), world.GetElements(), 0.0f);
    P2f corners[4];
    rect.GetCorners(corners);
    m_Footprint.assign(corners, corners + 4);
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    rect.GetBounds(minX, minY, maxX, maxY, 0.0f);
    // The terrain's triangles under the box: two a cell of the height field.
    const srdRoadGround* ground = srdRoadGround::Get();
    const float cell = ground != nullptr && ground->GetCellSize() > 0.0f ? ground->GetCellSize() : 100.0f;
    // Floor rather than a plain cast, which would round towards zero: with cells of 100, x = -50
    // belongs to cell -1, not 0.
    const int32_t x0 = int32_t(std::floor(minX / cell)), x1 = int32_t(std::floor(maxX / cell));
    const int32_t y0 = int32_t(std::floor(minY / cell)), y1 = int32_t(std::floor(maxY / cell));
    qmPolygonList clipped;
    for (int32_t cy = y0; cy <= y1; ++cy)
        for (int32_t cx = x0; cx <= x1; ++cx)
        {
            const P2f a(float(cx) * cell, float(cy) * cell), b(a.x + cell, a.y), c(a.x + cell, a.y + cell),
                d(a.x, a.y + cell);
            const P2f halves[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto& half : halves)
            {
                m_Triangle.assign(half, half + 3);
                qmPolygonFunc::Intersect(clipped, m_Triangle, m_Footprint);
                for (const qmPolygon& piece : clipped)
                {
                    if (piece.size() < 3)
                        continue;
                    qmPolygonFunc::Triangulate(m_Triangulation, piece);
                    for (const P2f& p : m_Triangulation)
                    {
                        DecalVertex vertex;
                        // Clipping works in x and y alone, so the height is looked up afresh for
                        // each point, cut corners included. The lift of 0 puts the decal exactly
                        // on the ground or water.
                        vertex.m_Position = SnapToGround(P3f(p.x, p.y, 0.0f), 0.0f);
                        m_DecalVertices.push_back(vertex);
                    }
                }
            }
        }
}

// Unlike the footprint, the polygon is filled flat at m_PolygonHeight and does not follow the
// terrain. Under three points the vertex list stays empty.
void entPosingRender::BuildPolygonDecal()
{
    m_DecalVertices.clear();
    if (m_Posing.m_Polygon.size() < 3)
        return;
    qmPolygonFunc::Triangulate(m_Triangulation, m_Posing.m_Polygon);
    for (const P2f& p : m_Triangulation)
    {
        DecalVertex vertex;
        vertex.m_Position = P3f(p.x, p.y, m_Posing.m_PolygonHeight);
        m_DecalVertices.push_back(vertex);
    }
}

// Turns the road manager's prepared sub-pieces, which entPosing::TestRoadPieces fills, into a band
// of quads around each centre line. That list must therefore belong to the current preview when
// this runs; a stale one is drawn as it stands.
void entPosingRender::BuildRoadDecal(bool bridge)
{
    m_DecalVertices.clear();
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return;
    const qkVector<srdRoadSubPiece>& pieces = roads->GetSubPieces();
    const srdRoadParameters& parameters = roads->GetParameters();
    const float lift = 2.0f * parameters.m_PointLift;
    const srdRoadBridgePattern* pattern =
        bridge && m_Posing.m_Prototype != nullptr ? m_Posing.m_Prototype->m_BridgePattern : nullptr;
    for (size_t k = 0; k < pieces.size(); ++k)
    {
        const srdRoadSubPiece& piece = pieces[k];
        float halfWidth = parameters.GetHalfWidth(roads->GetCurrentRoadType());
        if (bridge && k == 1 && pattern != nullptr)
            halfWidth = parameters.GetHalfWidth(pattern->m_nRoadSegmentType);
        const P2f normal = Normal(piece.m_Start, piece.m_End);
        const float length = piece.GetLength();
        // The centre line: the start, the profile's samples, the end.
        m_Points.clear();
        m_Points.push_back(piece.m_Start);
        const P2f direction(normal.y, -normal.x);
        for (const srdProfilePoint& sample : piece.m_Profile)
            if (sample.distance > 0.0f && sample.distance < length)
                m_Points.push_back(P3f(piece.m_Start.x + direction.x * sample.distance,
                                       piece.m_Start.y + direction.y * sample.distance, sample.height));
        m_Points.push_back(piece.m_End);
        // Where the piece starts at a point another prepared piece shares, its side points follow the bisector.
        P2f startSide = normal * halfWidth;
        for (size_t j = 0; j < pieces.size(); ++j)
        {
            if (j == k)
                continue;
            // The neighbour may end here, and then both run the same way through the point, or
            // start here too. In the second case it runs the opposite way, so its normal is turned
            // round before the two are added.
            const bool atEnd = Shares(pieces[j].m_End, piece.m_Start);
            if (!atEnd && !Shares(pieces[j].m_Start, piece.m_Start))
                continue;
            P2f other = Normal(pieces[j].m_Start, pieces[j].m_End);
            if (!atEnd)
                other = other * -1.0f;
            // Dividing by the cosine lengthens the bisector so that the band keeps its width at
            // the bend. For a half width of 100 and normals (0, 1) and (-1, 0), the cosine is
            // 0.707 and the side (-100, 100). When the roads double back the cosine nears 0 and
            // the corner would shoot far out, so the plain side is kept.
            P2f bisector = normal + other;
            const float size = std::sqrt(bisector.x * bisector.x + bisector.y * bisector.y);
            if (size > 1e-6f)
            {
                bisector = bisector * (1.0f / size);
                const float cosine = bisector.x * normal.x + bisector.y * normal.y;
                if (cosine > 1e-3f)
                    startSide = bisector * (halfWidth / cosine);
            }
            const float shared = atEnd ? pieces[j].m_End.z : pieces[j].m_Start.z;
            // The higher of the two ends wins, so this piece does not start below its neighbour.
            // The change is made to the copied centre line; the manager's sub-pieces stay as they
            // are. The first neighbour found settles the joint.
            m_Points[0].z = std::max(m_Points[0].z, shared);
            break;
        }
        for (size_t i = 0; i + 1 < m_Points.size(); ++i)
        {
            P3f a = m_Points[i], b = m_Points[i + 1];
            // A road is lifted along its whole length, a bridge just at its two outer ends: the
            // first point of the first piece and the last point of the last. Points between keep
            // their own heights.
            if (!bridge)
            {
                a.z += lift;
                b.z += lift;
            }
            else
            {
                if (k == 0 && i == 0)
                    a.z += lift;
                if (k + 1 == pieces.size() && i + 2 == m_Points.size())
                    b.z += lift;
            }
            const P2f sa = i == 0 ? startSide : normal * halfWidth;
            const P2f sb = normal * halfWidth;
            const P3f quad[4] = {P3f(a.x + sa.x, a.y + sa.y, a.z), P3f(a.x - sa.x, a.y - sa.y, a.z),
                                 P3f(b.x - sb.x, b.y - sb.y, b.z), P3f(b.x + sb.x, b.y + sb.y, b.z)};
            for (int corner : {0, 1, 2, 0, 2, 3})
            {
                DecalVertex vertex;
                vertex.m_Position = quad[corner];
                m_DecalVertices.push_back(vertex);
            }
        }
    }
}

uint32_t entPosingRender::GetRingSteps(float radius)
{
    // Written as a negated comparison so that NaN also gives 0 steps. A radius of 1000 gives 6
    // steps (6.28 rounded down), one of 159 gives 0 (0.999) and so no ring.
    if (!(radius > 0.0f))
        return 0;
    return uint32_t(std::floor(s_TwoPi * radius / 1000.0f));
}

void entPosingRender::DrawRing(const P3f& centre, float radius, uint32_t colour)
{
    const uint32_t steps = GetRingSteps(radius);
    // A ring of less than one step is not drawn.
    if (steps == 0 || m_RingCapacity == 0)
        return;
    // A pair of vertices for each step, one more pair to close the circle and two for the join: 6
    // steps need 16. The join is counted even when the strip is empty.
    const uint32_t needed = 2 * (steps + 1) + 2;
    if (needed > m_RingCapacity)
        return;
    // Flushing before the first vertex keeps a ring whole within one draw. The test for a join
    // further down has to come after this, because an emptied strip has nothing to join.
    if (m_RingVertices.size() + needed > m_RingCapacity)
        FlushRings();
    const srdRoadGround* ground = srdRoadGround::Get();
    float maxX = 3.4e38f, maxY = 3.4e38f;
    if (ground != nullptr)
    {
        maxX = ground->GetCellSize() * float(std::max(ground->GetSamplesX() - 1, 0));
        maxY = ground->GetCellSize() * float(std::max(ground->GetSamplesY() - 1, 0));
    }
    const float water = ground != nullptr ? ground->GetWaterHeight() : 0.0f;
    const bool join = !m_RingVertices.empty();
    if (m_RingTurnSteps != steps)
    {
        // The rings of one range share their turns: 500 buildings of a kind compute them once.
        const float step = s_TwoPi / float(steps);
        // One entry more than steps, so that the last turn is a full circle and the strip closes
        // on its start. The turns carry no radius and serve any ring with this step count.
        m_RingTurns.resize(steps + 1);
        for (uint32_t i = 0; i <= steps; ++i)
            m_RingTurns[i] = P2f(std::cos(step * float(i)), std::sin(step * float(i)));
        m_RingTurnSteps = steps;
    }
    m_RingVertices.reserve(m_RingCapacity);
    for (uint32_t i = 0; i <= steps; ++i)
    {
        const float c = m_RingTurns[i].x, s = m_RingTurns[i].y;
        P3f point(centre.x + radius * c, centre.y + radius * s, 0.0f);
        // Clamped before the height lookup, so a ring that leaves the map runs along its edge. The
        // width is added afterwards and can reach 40 units past it.
        point.x = std::clamp(point.x, 0.0f, std::max(maxX, 0.0f));
        point.y = std::clamp(point.y, 0.0f, std::max(maxY, 0.0f));
        point.z = ground != nullptr ? std::max(ground->GetHeight(point.x, point.y), water) : 0.0f;
        ColourVertex outer, inner;
        outer.m_Position = P3f(point.x + s_RingHalfWidth * c, point.y + s_RingHalfWidth * s, point.z);
        inner.m_Position = P3f(point.x - s_RingHalfWidth * c, point.y - s_RingHalfWidth * s, point.z);
        outer.m_Colour = inner.m_Colour = colour;
        outer.m_U = 0.0f;
        inner.m_U = 1.0f;
        if (i == 0 && join)
        {
            // The degenerate join: the last vertex of the strip, then the first of this ring, twice.
            const ColourVertex last = m_RingVertices.back();
            // Two extra vertices keep the count even, so outer and inner points alternate in the
            // same order from ring to ring and the triangles face the same way.
            m_RingVertices.push_back(last);
            m_RingVertices.push_back(outer);
        }
        m_RingVertices.push_back(outer);
        m_RingVertices.push_back(inner);
    }
    m_RingWrite = uint32_t(m_RingVertices.size());
}

// Draws the prototype's own ring and, while placing, looks for a transmitter kind with an impact.
// A prototype without a radius ends here unless something is being placed, because the colouring
// by impact does not depend on the radius.
void entPosingRender::DrawInfluenceRings(const proPrototype* prototype, const P3f& centre, bool placing)
{
    if (prototype == nullptr || prototype->m_InfluenceType != E_PROTO_INFLUENCE_TYPE_RADIUS)
    {
        if (!placing)
            return;
    }
    else
        DrawRing(centre, prototype->m_InfluenceRange, prototype->m_InfluenceColor.m_Value);
    const int32_t mode = m_Posing.m_Mode;
    if (placing && prototype != nullptr && prototype->m_Transmitter != nullptr &&
        (mode == entPOSING_ENTITY || mode == entPOSING_CARPET || mode == entPOSING_CARPET_FIELD))
    {
        for (uint32_t kind = 0; kind < simTransmitter::KindCount; ++kind)
        {
            const float value = prototype->m_Transmitter->GetValue(simTransmitter::GroupImpact, kind);
            // The first non-zero kind decides and ends the loop. With impacts 0, -5, 3 the
            // negative one stops the search without any colouring and the 3 is not reached; with
            // 0, 4, 3 the buildings are coloured by kind 1.
            if (value == 0.0f)
                continue;
            if (value > 0.0f)
            {
                uniUnitHooks& hooks = uniGetUnitHooks();
                hooks.m_SetBuildingColouringEnable(0, false);
                hooks.m_ColourBuildingsByKind(int32_t(kind));
                // Standing entities of the same prototype show their rings as well; those with a
                // construction or being removed are passed over. The rings gather in the strip,
                // which the flush at the end draws.
                if (prototype->m_InfluenceType == E_PROTO_INFLUENCE_TYPE_RADIUS)
                    if (const entManager* manager = entManager::Get())
                        for (const entBase* entity : manager->GetList(entLIST_ALL))
                            if (!entity->IsRemoving() && !entity->HasConstruction() &&
                                entity->GetPrototype() == prototype)
                                DrawRing(entity->GetPosition(), prototype->m_InfluenceRange,
                                         prototype->m_InfluenceColor.m_Value);
            }
            break;
        }
    }
    FlushRings();
}

void entPosingRender::DrawSelectedRing()
{
    const entBase* selected = entGetInterfaceHooks().m_GetSelectedEntity();
    const proPrototype* prototype = selected != nullptr ? selected->GetPrototype() : nullptr;
    if (prototype == nullptr || prototype->m_InfluenceType != E_PROTO_INFLUENCE_TYPE_RADIUS)
        return;
    DrawRing(selected->GetPosition(), prototype->m_InfluenceRange, prototype->m_InfluenceColor.m_Value);
    FlushRings();
}

// Builds loose triangles, one colour for each line between two points. With fewer colours than
// lines the last colour goes on; with none the lines are green. No points, or a single one, leave
// the list empty.
void entPosingRender::BuildRibbon(const qkVector<P3f>& points, const qkVector<uint32_t>& colours, float halfWidth)
{
    m_RibbonVertices.clear();
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const P3f& a = points[i];
        const P3f& b = points[i + 1];
        const uint32_t colour = i < colours.size() ? colours[i] : (colours.empty() ? s_Green : colours.back());
        const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        // Pieces of about 300 units: 250 is one quad, 650 two of 325.
        const uint32_t count = std::max<uint32_t>(1, uint32_t(length / s_RibbonPiece));
        const P2f side = Normal(a, b) * halfWidth;
        for (uint32_t k = 0; k < count; ++k)
        {
            const float t0 = float(k) / float(count), t1 = float(k + 1) / float(count);
            // Neighbouring quads work out their shared end from the same fraction and so meet
            // exactly. Both sides take the height of the centre line, which leaves the ribbon
            // level across its width.
            const P3f p0 = SnapToGround(a + (b - a) * t0, s_RibbonLift);
            const P3f p1 = SnapToGround(a + (b - a) * t1, s_RibbonLift);
            const P3f quad[4] = {P3f(p0.x + side.x, p0.y + side.y, p0.z), P3f(p0.x - side.x, p0.y - side.y, p0.z),
                                 P3f(p1.x - side.x, p1.y - side.y, p1.z), P3f(p1.x + side.x, p1.y + side.y, p1.z)};
            for (int corner : {0, 1, 2, 0, 2, 3})
            {
                ColourVertex vertex;
                vertex.m_Position = quad[corner];
                vertex.m_Colour = colour;
                m_RibbonVertices.push_back(vertex);
            }
        }
    }
}

// The line runs through the clicked points to the cursor and, from two clicks on, back to the
// first point. It needs one colour less than points: three clicks give five points and the colours
// green, green, blue and the closing blue with less alpha.
void entPosingRender::DrawPolygonRibbon()
{
    const entPosing& posing = m_Posing;
    m_Points.clear();
    m_Colours.clear();
    const uint32_t clicked = std::min<uint32_t>(posing.m_PointCount, uint32_t(posing.m_Points.size()));
    if (clicked == 0)
        return;
    for (uint32_t i = 0; i < clicked; ++i)
        m_Points.push_back(posing.m_Points[i]);
    m_Points.push_back(posing.m_Position);
    if (clicked == 1)
        m_Colours.push_back(posing.m_Valid ? s_Blue : s_RedLine);
    else
    {
        for (uint32_t i = 0; i + 1 < clicked; ++i)
            m_Colours.push_back(s_Green);
        m_Colours.push_back(s_Blue);
        m_Points.push_back(posing.m_Points[0]);
        m_Colours.push_back(s_BlueClosing);
    }
    BuildRibbon(m_Points, m_Colours, 24.0f);
    DrawRibbon();
    if (!posing.m_PolygonClosed)
        if (qgShape3D* shapes = Shapes())
            shapes->DrawSphere(SnapToGround(posing.m_Points[0], 0.0f), 125.0f, s_Green);
}

void entPosingRender::DrawBorderRibbon()
{
    const entPosing& posing = m_Posing;
    if (posing.m_Points.empty())
        return;
    m_Points.clear();
    m_Colours.clear();
    m_Points.push_back(posing.m_Points[0]);
    m_Points.push_back(posing.m_Position);
    m_Colours.push_back(posing.m_Valid ? s_Green : s_Red);
    BuildRibbon(m_Points, m_Colours, 35.0f);
    DrawRibbon();
}

void entPosingRender::DrawResourceCircle()
{
    const entPosing& posing = m_Posing;
    qgShape3D* shapes = Shapes();
    if (shapes == nullptr || posing.m_Prototype == nullptr)
        return;
    const P3f centre = posing.m_Ghost != nullptr ? posing.m_Ghost->GetPosition() : posing.m_Position;
    const float radius = posing.m_Prototype->m_ResourceRangeInfluence;
    std::vector<P3f> circle;
    // 51 points at steps of 7.2 degrees; the last repeats the first so that the strip closes.
    for (int i = 0; i <= 50; ++i)
    {
        const float angle = s_TwoPi * float(i) / 50.0f;
        circle.push_back(
            SnapToGround(P3f(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0.0f), 20.0f));
    }
    shapes->DrawLineStrip(circle, posing.m_Valid ? s_Green : s_Red);
}

// Outlines each listed entity's footprint 10 units above the ground or water and draws its three
// axes. The axes start at the entity's own position, which is not moved to the ground.
void entPosingRender::DrawGabarits()
{
    qgShape3D* shapes = Shapes();
    const entManager* manager = entManager::Get();
    if (shapes == nullptr || manager == nullptr)
        return;
    for (const entBase* entity : manager->GetList(entLIST_ALL))
    {
        P3f corners[4];
        entity->GetFootprint(corners, 0.0f, 0.0f);
        std::vector<P3f> outline;
        for (int i = 0; i <= 4; ++i)
            outline.push_back(SnapToGround(corners[i % 4], 10.0f));
        shapes->DrawLineStrip(outline, s_Yellow);
        const qmMatrix world = entity->GetWorldMatrix();
        const P3f origin = entity->GetPosition();
        const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        for (int axis = 0; axis < 3; ++axis)
        {
            const P3f direction(world.At(axis, 0), world.At(axis, 1), world.At(axis, 2));
            shapes->DrawLine(origin, origin + direction.Normalized() * 1000.0f, colours[axis], colours[axis]);
        }
    }
}
