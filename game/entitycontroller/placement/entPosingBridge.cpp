// entPosing: the bridge rules of placement (mode 1): the snap of the second bank, the layout of the pattern
// with its preview graphics, the pieces' test and the mode-1 handler.
#include "entPosing.h"

#include "entForestModule.h"
#include "entInterfaceHooks.h"
#include "entPosingCarpet.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmGeometry2D.h"
#include "qmMatrix.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadBridgePatternElt.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance from each bank, measured inward along the deck's direction, at which the ground is
// checked against the water level.
constexpr float s_BankProbe = 1000.0f;
constexpr float s_DeckStep = 500.0f;
// Added to the height of carpets of kind 1 only, so the bridge is tested against a taller obstacle
// there than the carpet states.
constexpr float s_FieldClearanceBonus = 1000.0f;

// Without a ground object both this and WaterLevel give 0, so comparisons of ground against water
// find nothing below water.
float GroundHeight(float x, float y)
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
}

float WaterLevel()
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetWaterHeight() : 0.0f;
}

float Distance2D(const P3f& a, const P3f& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Points that coincide in plan give (1, 0) instead of a division by zero. From (0, 0) to (300,
// 400) the distance is 500 and the result (0.6, 0.8).
P2f Unit(const P3f& from, const P3f& to)
{
    const float d = Distance2D(from, to);
    return d > 0.0f ? P2f((to.x - from.x) / d, (to.y - from.y) / d) : P2f(1.0f, 0.0f);
}

srdRoadSubPiece PlainSubPiece(const PosingRoadPiece& piece)
{
    srdRoadSubPiece sub;
    sub.m_Start = piece.m_Start;
    sub.m_End = piece.m_End;
    sub.m_Flags = 0;
    return sub;
}

// A carpet's rectangle (its four corners) as an oriented rectangle grown by a margin on every side.
entOrientedRect RectOfCorners(const qkVector<P2f>& corners, float margin)
{
    entOrientedRect rect;
    if (corners.size() < 4)
        return rect;
    // Corners must run around the outline: 0 to 1 gives the X side and 0 to 3 the Y side. Fewer
    // than four return a default rectangle above.
    const P2f x(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    const P2f y(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
    const float width = std::sqrt(x.x * x.x + x.y * x.y), height = std::sqrt(y.x * y.x + y.y * y.y);
    rect.m_AxisX = width > 0.0f ? P2f(x.x / width, x.y / width) : P2f(1.0f, 0.0f);
    // A side without length takes the perpendicular of the X axis, so the two axes stay usable.
    rect.m_AxisY = height > 0.0f ? P2f(y.x / height, y.y / height) : P2f(-rect.m_AxisX.y, rect.m_AxisX.x);
    // The corner steps back by the margin along both axes, and each side then grows by twice the
    // margin. With aligned axes, a 400 by 200 rectangle at (0, 0) and a margin of 50 becomes 500
    // by 300 at (-50, -50).
    rect.m_Corner = P2f(corners[0].x - margin * (rect.m_AxisX.x + rect.m_AxisY.x),
                        corners[0].y - margin * (rect.m_AxisX.y + rect.m_AxisY.y));
    rect.m_fWidth = width + 2.0f * margin;
    rect.m_fHeight = height + 2.0f * margin;
    return rect;
}

} // namespace

// Once the first bank is set, keeps the second within the lengths the pattern can span by sliding
// it along the line from the first. The road snap at the end runs in every case, on the position
// as adjusted here.
void entPosing::SnapBridgePosition()
{
    const srdRoadBridgePattern* pattern = GetBridgePattern();
    if (!m_Points.empty() && pattern != nullptr)
    {
        const P3f& s = m_Points[0];
        // A cursor on top of the first bank is pushed aside so that a real direction exists; the
        // gap along x is then more than 4.
        if (std::fabs(m_Position.x - s.x) < 1.0f && std::fabs(m_Position.y - s.y) < 1.0f)
            m_Position.x += 5.0f;
        const float d = Distance2D(s, m_Position);
        const float e = pattern->m_fRoadBufferLength;
        const P2f u = Unit(s, m_Position);
        float wanted = d;
        // Both limits include a road buffer at each end. With a buffer of 100 and a minimum span
        // of 300 the least distance is 500, so a cursor at 350 is moved out to 500.
        if (d < 2.0f * e + pattern->m_fMinSpan)
            wanted = 2.0f * e + pattern->m_fMinSpan;
        else if (d > 2.0f * e + pattern->m_fMaxBridgeLength)
            wanted = 2.0f * e + pattern->m_fMaxBridgeLength;
        if (wanted != d)
            m_Position = P3f(s.x + u.x * wanted, s.y + u.y * wanted, m_Position.z);
        // Height is read again after the move and is the higher of ground and water, so a bank
        // over water sits on the surface.
        m_Position.z = GroundHeight(m_Position.x, m_Position.y);
        const float water = WaterLevel();
        if (water > m_Position.z)
            m_Position.z = water;
    }
    SnapRoadPosition();
}

// Tops up the pool of preview graphics to what the current parts list needs. The pool is one
// vector grouped by kind, with m_BridgeEnds[k] the index just past group k. Surplus graphics stay
// for reuse, so the parts list must be filled by the pattern's layout first.
void entPosing::LoadBridgeGraphics()
{
    srdRoadManager* roads = srdRoadManager::Get();
    const srdRoadBridgePattern* pattern = GetBridgePattern();
    if (roads == nullptr || pattern == nullptr)
        return;
    int32_t needed[4] = {0, 0, 0, 0};
    for (int32_t kind : roads->GetBridgeParts())
        ++needed[kind & 3];
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        const int32_t begin = kind == 0 ? 0 : m_BridgeEnds[kind - 1];
        int32_t have = m_BridgeEnds[kind] - begin;
        if (have >= needed[kind])
            continue;
        const proPrototype* prototype = proFindPrototype(pattern->GetPart(kind).m_Prototype.c_str());
        for (; have < needed[kind]; ++have)
        {
            sgNode* graphic = prototype != nullptr ? secGraphicVH::LoadGraphicGroup(*prototype, 1, 0) : nullptr;
            if (graphic == nullptr)
            {
                // Reported once per failed load; the layout places no graphic for that part.
                qkREPORT(wdMSG_ERROR, "Cannot load graphic object");
                break;
            }
            // Inserting at the end of a group shifts all later groups, so the ends from this kind
            // onward rise together. With ends {2, 3, 3, 5}, a new graphic of kind 1 goes to index
            // 3 and the ends become {2, 4, 4, 6}.
            m_BridgeGraphics.insert(m_BridgeGraphics.begin() + m_BridgeEnds[kind], graphic);
            for (int32_t k = kind; k < 4; ++k)
                ++m_BridgeEnds[k];
        }
    }
}

// Fits the pattern between the first bank and the cursor, places the graphics and leaves exactly
// three connection pieces: approach, level deck, approach. It returns false without a manager, a
// pattern or a first point, and also when nothing fits; only the last case sets an error.
bool entPosing::LayoutBridge()
{
    srdRoadManager* roads = srdRoadManager::Get();
    const srdRoadBridgePattern* pattern = GetBridgePattern();
    if (roads == nullptr || pattern == nullptr || m_Points.empty())
        return false;
    const P3f s = m_Points[0];
    const P3f e = m_Position;
    const float b = Distance2D(s, e);
    qkVector<int32_t>& parts = roads->GetBridgeParts();
    const float covered = pattern->Layout(b - 2.0f * pattern->m_fRoadBufferLength, parts, roads->GetBridgePiers());
    qkVector<srdRoadSubPiece>& subPieces = roads->GetSubPieces();
    // When no parts fit, a single straight piece from bank to bank replaces the three, so code
    // that indexes the approaches must not run after a false return.
    if (covered == 0.0f)
    {
        HideBridgeGraphics();
        m_ConnectionPieces.clear();
        m_ConnectionPieces.push_back(PosingRoadPiece{s, e});
        subPieces.clear();
        subPieces.push_back(PlainSubPiece(m_ConnectionPieces[0]));
        m_Error = entPOSINGERROR_BRIDGETOOSHORT;
        return false;
    }
    // Loading needs the parts list just written by Layout. Hiding everything next keeps graphics
    // left from a longer bridge out of sight, as only the slots used below are shown again.
    LoadBridgeGraphics();
    HideBridgeGraphics();
    const P2f u = Unit(s, e);
    // The length the parts do not cover is shared equally by the two approaches: a distance of
    // 5000 with 4000 covered leaves 500 at each end.
    const float o = (b - covered) * 0.5f;
    // The deck is level and measured from the higher bank, so the approach from the lower bank
    // climbs more.
    const float h = std::max(s.z, e.z) + pattern->m_fDeckHeight;
    const P3f ds(s.x + u.x * o, s.y + u.y * o, h);
    const float depth = roads->GetParameters().m_CarriagewayDepth;
    int32_t used[4] = {0, 0, 0, 0};
    float a = 0.0f;
    secGraphModule* sectors = secGraphModule::Get();
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const int32_t kind = parts[i] & 3;
        const float length = pattern->GetPart(kind).m_fLength;
        const int32_t begin = kind == 0 ? 0 : m_BridgeEnds[kind - 1];
        const int32_t slot = begin + used[kind];
        // A kind whose graphics failed to load has too few slots. Such a part is left undrawn, but
        // its length is still added below, so the following parts keep their places.
        if (slot < m_BridgeEnds[kind])
        {
            ++used[kind];
            sgNode* graphic = m_BridgeGraphics[static_cast<size_t>(slot)];
            // Parts in the second half are turned by half a turn to face the other bank. Both axes
            // change sign, which rotates the part and does not mirror it. With five parts, indices
            // 2, 3 and 4 are turned.
            const float sign = i >= parts.size() / 2 ? -1.0f : 1.0f;
            // Parts are positioned by their middle: lengths of 300 and 500 give centres at 150 and
            // 550 from the deck's start.
            const float centre = a + length * 0.5f;
            qmMatrix transform(true);
            transform.SetAxes(P3f(sign * u.x, sign * u.y, 0.0f), P3f(-sign * u.y, sign * u.x, 0.0f),
                              P3f(0.0f, 0.0f, 1.0f), P3f(ds.x + u.x * centre, ds.y + u.y * centre, h - depth));
            graphic->SetLocalMatrix(transform);
            // Graphics are reused between layouts, so only one without a father is attached to the
            // graph.
            if (sectors != nullptr && sectors->GetGraph() != nullptr && graphic->GetFather() == nullptr)
                graphic->SetFather(sectors->GetGraph());
            graphic->Show();
        }
        a += length;
    }
    // The deck's end comes from the summed part lengths, so it meets the last part exactly.
    const P3f de(ds.x + u.x * a, ds.y + u.y * a, h);
    m_ConnectionPieces.clear();
    m_ConnectionPieces.push_back(PosingRoadPiece{s, ds});
    m_ConnectionPieces.push_back(PosingRoadPiece{ds, de});
    m_ConnectionPieces.push_back(PosingRoadPiece{de, e});
    return true;
}

// Publishes the three pieces as sub-pieces, then tests the approaches' slopes and the crossroads
// at the two banks. With fewer than three pieces there is nothing to test, which also keeps index
// 2 below valid.
int32_t entPosing::TestBridgePieces()
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || m_ConnectionPieces.size() < 3)
        return entPOSINGERROR_NONE;
    qkVector<srdRoadSubPiece>& subPieces = roads->GetSubPieces();
    subPieces.clear();
    for (const PosingRoadPiece& piece : m_ConnectionPieces)
        subPieces.push_back(PlainSubPiece(piece));
    // Only the approaches can slope; LayoutBridge gives both ends of the deck the same height.
    for (size_t end : {size_t(0), size_t(2)})
    {
        const int32_t code = TestPieceSlope(subPieces[end], false);
        if (code != entPOSINGERROR_NONE)
            return code;
    }
    return TestCrossroadsAtEnds(PosingRoadPiece{m_ConnectionPieces[0].m_Start, m_ConnectionPieces[2].m_End});
}

// Runs the bridge's checks in turn and stops at the first that fails. m_Valid becomes true only
// before the first bank is set or after the very last check; the failing paths do not write it, so
// its value on entry stands.
void entPosing::TestValidPosingBridge()
{
    if (m_Points.empty())
    {
        m_Valid = true;
        return;
    }
    srdRoadManager* roads = srdRoadManager::Get();
    const srdRoadBridgePattern* pattern = GetBridgePattern();
    if (roads == nullptr || pattern == nullptr)
        return;
    ClearDestroyedLists();
    // The segment loop at the end skips roads found in this list, so nodes left from an earlier
    // position would exempt the wrong roads.
    roads->GetPosingNodes().clear();
    if (!LayoutBridge())
        return;
    // A true result from LayoutBridge guarantees the three pieces indexed here.
    const P3f s = m_ConnectionPieces[0].m_Start;
    const P3f ds = m_ConnectionPieces[1].m_Start;
    const P3f de = m_ConnectionPieces[1].m_End;
    const P3f e = m_ConnectionPieces[2].m_End;
    const float h = ds.z;
    const float w = roads->GetParameters().m_OuterHalfWidth;
    if (entForestModule* forests = entForestModule::Get())
        forests->FindTreesAlongSegment(s, e, w + m_Params.m_BBoxCollisionDoodadExt, m_DestroyedForests,
                                       m_DestroyedEntries, false);
    const int32_t pieces = TestBridgePieces();
    if (pieces != entPOSINGERROR_NONE)
    {
        m_Error = pieces;
        return;
    }
    const P2f sa(s.x, s.y), ea(e.x, e.y);
    entOrientedRect span;
    // The whole chord from bank to bank at the road's outer half width; it serves the territory
    // test and the overlap tests with carpets and roads.
    span.SetAlongChord(sa, ea, w);
    P2f spanQuad[4];
    for (int k = 0; k < 4; ++k)
        spanQuad[k] = span.GetCorner(k);
    if (TestTerritoryInBox(span) != entPOSINGERROR_NONE)
        return;
    const P2f g = Unit(ds, de);
    const float water = WaterLevel();
    // Each bank must be dry both at its end point and 1000 units inward. Ground exactly at water
    // level passes, as only a lower height fails.
    if (GroundHeight(s.x, s.y) < water || GroundHeight(s.x + s_BankProbe * g.x, s.y + s_BankProbe * g.y) < water ||
        GroundHeight(e.x - s_BankProbe * g.x, e.y - s_BankProbe * g.y) < water || GroundHeight(e.x, e.y) < water)
    {
        m_Error = entPOSINGERROR_INVALIDTERRAINTYPE;
        return;
    }
    const int32_t profile = TestBridgeDeckProfile(PosingRoadPiece{ds, de}, s_DeckStep);
    if (profile != entPOSINGERROR_NONE)
    {
        m_Error = profile;
        return;
    }
    // The boxes are 100 narrower on each side than the span: an outer half width of 400 gives 300.
    const float boxHalfWidth = w - 100.0f;
    m_BridgeBoxes.clear();
    entOrientedRect box;
    box.SetAlongChord(sa, P2f(ds.x, ds.y), boxHalfWidth);
    m_BridgeBoxes.push_back(box);
    // Pier ranges are distances from the deck's start, so a range of (800, 1000) becomes a box
    // from 800 to 1000 along the deck. Together with the two approaches these form the boxes
    // tested for clearance, and the open deck between piers has none.
    for (const P2f& range : roads->GetBridgePiers())
    {
        box.SetAlongChord(P2f(ds.x + range.x * g.x, ds.y + range.x * g.y),
                          P2f(ds.x + range.y * g.x, ds.y + range.y * g.y), boxHalfWidth);
        m_BridgeBoxes.push_back(box);
    }
    box.SetAlongChord(P2f(de.x, de.y), ea, boxHalfWidth);
    m_BridgeBoxes.push_back(box);

    const float beneath = pattern->m_fBeneathCollisionSpace;
    const float above = pattern->m_fAboveCollisionSpace;
    const float minX = std::min(s.x, e.x) - w, maxX = std::max(s.x, e.x) + w;
    const float minY = std::min(s.y, e.y) - w, maxY = std::max(s.y, e.y) + w;
    qkVector<entPosingCarpet> carpets;
    entGetInterfaceHooks().m_GetCarpetsInRect(minX, minY, maxX, maxY, carpets);
    for (const entPosingCarpet& carpet : carpets)
    {
        int32_t code = entPOSINGERROR_NONE;
        // Kind 1 is tested by its real outline. Other carpets are reduced to a rectangle built
        // from their first, second and fourth corners.
        if (carpet.m_Kind == 1)
        {
            if (qmIsQuadCrossingQmPolygon(carpet.m_Outline, spanQuad, false))
                code = TestBoxesClearancePolygon(m_BridgeBoxes, h, beneath, carpet.m_Outline,
                                                 carpet.m_Height + s_FieldClearanceBonus);
        }
        else
        {
            // Growing the carpet by the bridge's half width, less the tolerance, lets the bridge
            // be treated as a bare centre line in the crossing test below.
            const entOrientedRect rect = RectOfCorners(carpet.m_Outline, w - m_Params.m_BuildingCollisionTolerance);
            qkVector<P2f> corners(4);
            for (int k = 0; k < 4; ++k)
                corners[static_cast<size_t>(k)] = rect.GetCorner(k);
            if (qmIsSegmentCrossingPointVector(corners, sa, ea, false))
                code = TestBoxesClearance(m_BridgeBoxes, h, beneath, rect, carpet.m_Height);
        }
        if (code != entPOSINGERROR_NONE)
        {
            m_Error = code;
            return;
        }
    }
    const qkVector<PosingNode>& nodes = roads->GetPosingNodes();
    const qkVector<srdMeshSegment*> segments = roads->GetSegmentsInRect(minX, minY, maxX, maxY);
    for (const srdMeshSegment* segment : segments)
    {
        bool met = false;
        // A road counts as met if a node lies on it or if a node's mesh point belongs to it. The
        // bridge joins such roads, so they are not obstacles.
        for (const PosingNode& node : nodes)
            met =
                met || node.m_pSegment == segment || (node.m_pPoint != nullptr && node.m_pPoint->IndexOf(segment) >= 0);
        if (met)
            continue;
        P2f outline[4];
        int32_t count = 0;
        segment->GetSurfaceOutline(outline, count);
        // The second test also catches an outline whose first point lies inside the span.
        if (count <= 0 || !(qmIsQuadCrossingPolygon(outline, count, spanQuad, false) ||
                            IsPointInPointList(spanQuad, 4, outline[0], false)))
            continue;
        int32_t code = entPOSINGERROR_NONE;
        m_SegmentOutline.assign(outline, outline + count);
        if (segment->IsBridge())
        {
            float deck = 0.0f, clearance = 0.0f;
            segment->GetBridgeFootprint(m_ScratchBoxes, deck, clearance, 0.0f);
            const srdRoadBridgePattern* other = segment->GetBridge()->GetPattern();
            const float otherAbove = other != nullptr ? other->m_fAboveCollisionSpace : 0.0f;
            // The higher bridge supplies the boxes and the lower one the obstacle. With h = 900
            // and above = 300, an existing deck at 1200 is tested against a height of 1200; an
            // existing deck at 500 with 300 above it gives an obstacle of height 800 for the new
            // bridge. Equal decks take the first branch.
            if (deck >= h)
                code = TestBoxesClearance(m_ScratchBoxes, deck, clearance, span, h + above);
            else
                code = TestBoxesClearancePolygon(m_BridgeBoxes, h, beneath, m_SegmentOutline, deck + otherAbove);
        }
        else
            code = TestBoxesClearancePolygon(m_BridgeBoxes, h, beneath, m_SegmentOutline, 0.0f);
        if (code != entPOSINGERROR_NONE)
        {
            m_Error = code;
            return;
        }
    }
    m_Valid = true;
}
