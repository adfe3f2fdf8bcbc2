// entPosing: the tests the road, field and bridge rules share (slope, water, clearance, deck height, territory).
#include "entPosing.h"

#include "entForestSelection.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qmGeometry2D.h"
#include "qmPolygonFunc.h"
#include "sgNode.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadGround.h"
#include "srdRoadSubPiece.h"

#include <algorithm>
#include <cmath>

namespace {

// Tests planned road pieces, bridge decks, boxes and polygons against the ground, the water, the
// bridge pattern and the territory, answering with an error code whose NONE means passed. Ground
// and water heights come from the current road ground and are 0 when there is none. Most tests
// leave the object as it is, but the territory tests also store a failure in m_Error. The field
// outline, the destruction lists and the bridge graphics kept by the placement are rebuilt,
// emptied or hidden here too.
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

// The four corners of a rectangle, around from its corner.
void Corners(const entOrientedRect& box, P2f out[4])
{
    for (int k = 0; k < 4; ++k)
        out[k] = box.GetCorner(k);
}

} // namespace

const srdRoadBridgePattern* entPosing::GetBridgePattern() const
{
    return m_Prototype != nullptr ? m_Prototype->m_BridgePattern : nullptr;
}

// The water pass covers the whole piece before the slope pass begins, so a piece that fails both
// reports the terrain type. Water is judged by the ground under the samples, slope by the road's
// own heights.
int32_t entPosing::TestPieceSlope(const srdRoadSubPiece& piece, bool checkWater) const
{
    const P2f a(piece.m_Start.x, piece.m_Start.y), b(piece.m_End.x, piece.m_End.y);
    const float length = piece.GetLength();
    // A piece without length gets an arbitrary direction, which avoids a division by zero.
    const P2f u = length > 0.0f ? P2f((b.x - a.x) / length, (b.y - a.y) / length) : P2f(1.0f, 0.0f);
    // The samples: the start, the profile's points, the end; each with its distance and road height.
    const uint32_t count = static_cast<uint32_t>(piece.m_Profile.size()) + 2;
    auto sample = [&](uint32_t i, float& distance, float& height) {
        if (i == 0)
        {
            distance = 0.0f;
            height = piece.m_Start.z;
        }
        else if (i + 1 == count)
        {
            distance = length;
            height = piece.m_End.z;
        }
        else
        {
            distance = piece.m_Profile[i - 1].distance;
            height = piece.m_Profile[i - 1].height;
        }
    };
    if (checkWater)
    {
        const float water = WaterLevel();
        for (uint32_t i = 0; i < count; ++i)
        {
            float d = 0.0f, h = 0.0f;
            sample(i, d, h);
            if (GroundHeight(a.x + u.x * d, a.y + u.y * d) < water)
                return entPOSINGERROR_INVALIDTERRAINTYPE;
        }
    }
    // The maximum slope is an angle in radians: 0.1 gives a limit of about 0.1003, so a run of
    // 1000 may rise or fall by about 100.
    const float limit = std::tan(m_Params.m_MaxRoadSlope);
    for (uint32_t i = 1; i < count; ++i)
    {
        float d0 = 0.0f, h0 = 0.0f, d1 = 0.0f, h1 = 0.0f;
        sample(i - 1, d0, h0);
        sample(i, d1, h1);
        const float run = d1 - d0;
        // Samples at the same distance have no run and are passed over.
        if (run > 0.0f && std::fabs(h1 - h0) > limit * run)
            return entPOSINGERROR_SLOPETOOHIGH;
    }
    return entPOSINGERROR_NONE;
}

// The height test comes first and does not depend on the boxes: a top of 600 over a floor of 200
// with a clearance of 500 is refused even when the list is empty.
int32_t entPosing::TestBoxesClearance(const qkVector<entOrientedRect>& boxes, float top, float clearance,
                                      const entOrientedRect& box, float floor)
{
    if (top - floor < clearance)
        return entPOSINGERROR_NOROOM;
    for (const entOrientedRect& b : boxes)
        if (b.Overlaps(box))
            return entPOSINGERROR_NOROOM;
    return entPOSINGERROR_NONE;
}

int32_t entPosing::TestBoxesClearancePolygon(const qkVector<entOrientedRect>& boxes, float top, float clearance,
                                             const qkVector<P2f>& polygon, float floor)
{
    if (top - floor < clearance)
        return entPOSINGERROR_NOROOM;
    for (const entOrientedRect& b : boxes)
    {
        P2f quad[4];
        Corners(b, quad);
        // The crossing test looks at the outlines; a polygon lying wholly inside the box crosses
        // nothing, and testing one of its points is then enough to find it.
        if (qmIsQuadCrossingQmPolygon(polygon, quad, false) ||
            (!polygon.empty() && IsPointInPointList(quad, 4, polygon[0], false)))
            return entPOSINGERROR_NOROOM;
    }
    return entPOSINGERROR_NONE;
}

int32_t entPosing::TestBridgeDeckProfile(const PosingRoadPiece& deck, float step) const
{
    const srdRoadBridgePattern* pattern = GetBridgePattern();
    const float dx = deck.m_End.x - deck.m_Start.x, dy = deck.m_End.y - deck.m_Start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Without a pattern, a length or a positive step there is nothing to sample and the deck
    // passes. The positive step also guarantees that the loop below ends.
    if (pattern == nullptr || !(length > 0.0f) || !(step > 0.0f))
        return entPOSINGERROR_NONE;
    const float ux = dx / length, uy = dy / length;
    // The deck is compared with the ground at one level, the mean of its two ends.
    const float mean = (deck.m_Start.z + deck.m_End.z) * 0.5f;
    const float halfBegin = pattern->GetPart(0).m_fLength * 0.5f;
    for (int32_t k = 0;; ++k)
    {
        const float at = static_cast<float>(k) * step;
        const float d = static_cast<float>(k + 1) * step;
        const float above = mean - GroundHeight(deck.m_Start.x + ux * d, deck.m_Start.y + uy * d);
        // The end zones are chosen by the sample before the one measured. Length 2500, step 1000
        // and halfBegin 600 measure at 1000, 2000 and 3000 with "at" 0, 1000 and 2000; the first
        // and last use the begin altitude. The loop stops after the first sample at or past the
        // end.
        const bool nearEnd = at <= halfBegin || at >= length - halfBegin;
        if (above < (nearEnd ? pattern->m_fMinAltitudeBegin : pattern->m_fMinAltitude))
            return entPOSINGERROR_NOROOM;
        if (above > pattern->m_fMaxAltitude)
            return entPOSINGERROR_BRIDGETOOHIGH;
        if (!(d < length))
            break;
    }
    return entPOSINGERROR_NONE;
}

// A pass leaves m_Error untouched, so callers must use the returned code. A missing territory
// module or an empty polygon passes.
int32_t entPosing::TestTerritoryInPolygon(const qkVector<P2f>& polygon)
{
    const simTerritoryModule* territory = simTerritoryModule::Get();
    if (territory == nullptr || polygon.empty())
        return entPOSINGERROR_NONE;
    qmRect2f bounds;
    GetPointListBounds(polygon, bounds, 0.0f);
    const simTerritoryCell* cell = territory->FindForeignCellUnderFootprint(bounds, polygon);
    if (cell == nullptr)
        return entPOSINGERROR_NONE;
    m_Error = cell->m_Blocked != 0 ? entPOSINGERROR_DISTRICTRESTRICTEDZONE : entPOSINGERROR_DISTRICTBUYFIRST;
    return m_Error;
}

int32_t entPosing::TestTerritoryInBox(const entOrientedRect& box)
{
    qkVector<P2f> outline(4);
    for (int k = 0; k < 4; ++k)
        outline[static_cast<size_t>(k)] = box.GetCorner(k);
    return TestTerritoryInPolygon(outline);
}

void entPosing::RebuildFieldOutline()
{
    m_Polygon.clear();
    // A single clicked point has no outline yet: its edge to the cursor is tested alone.
    if (m_Points.size() < 2)
    {
        m_PolygonArea = 0.0f;
        return;
    }
    for (const P3f& p : m_Points)
        m_Polygon.push_back(P2f(p.x, p.y));
    if (!m_Points.empty())
    {
        // An open outline runs on to the cursor, so two clicked points already enclose an area; a
        // closed one repeats its first point.
        if (m_PolygonClosed)
            m_Polygon.push_back(P2f(m_Points[0].x, m_Points[0].y));
        else
            m_Polygon.push_back(P2f(m_Position.x, m_Position.y));
    }
    // Square metres: the area in square world units (centimetres) times 0.0001.
    m_PolygonArea = m_Polygon.size() >= 3 ? qmPolygonFunc::GetArea(m_Polygon) * 0.0001f : 0.0f;
}

void entPosing::ClearDestroyedLists()
{
    // The index lists are emptied through the pointers before these are dropped, since the
    // selections cannot be reached from here afterwards.
    for (entForestSelection* selection : m_DestroyedForests)
        if (selection != nullptr)
            selection->m_Indices.clear();
    m_DestroyedForests.clear();
    m_DestroyedEntries.clear();
}

void entPosing::HideBridgeGraphics()
{
    for (sgNode* graphic : m_BridgeGraphics)
        if (graphic != nullptr)
            graphic->Hide();
}
