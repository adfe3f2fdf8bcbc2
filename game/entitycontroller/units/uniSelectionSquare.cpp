// uniSelectionSquare: the band around the selected object: its outline, its vertices and its draw.
#include "uniSelectionSquare.h"

#include "dispDev.h"
#include "entBase.h"
#include "entSimulationHooks.h"
#include "pfRenderTypes.h"
#include "proPrototype.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qmGeometry2D.h"
#include "scaCarpet.h"
#include "srdMeshSegment.h"
#include "srdRoadGround.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "uniUnitHooks.h"
#include "wdGameModeHooks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Turns the outline of the selected entity or road segment into a triangle strip in one reusable
// vertex buffer, then draws it in a flat colour. Init must run first, because BuildVertices writes
// nothing without a buffer. SetSelectedEntity and SetSelectedRoad fill the outline, its offset
// copy and the colour, and hand over to BuildVertices. The vertex count links the two halves: it
// drops to 0 before each rebuild and is set again after a complete write, and Render draws nothing
// while it is 0.
constexpr uint32_t RS_FILLMODE = 8, RS_FOGENABLE = 28, RS_SPECULARENABLE = 29, RS_TEXTUREFACTOR = 60, RS_LIGHTING = 137,
                   RS_COLORVERTEX = 141, RS_DIFFUSEMATERIALSOURCE = 145, RS_SPECULARMATERIALSOURCE = 146,
                   RS_AMBIENTMATERIALSOURCE = 147, RS_EMISSIVEMATERIALSOURCE = 148;
constexpr uint32_t TSS_COLORARG1 = 2, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5, TA_TFACTOR = 3;
// Entity footprints are offset by this value as it is, carpets and roads by its negative.
constexpr float s_Offset = 50.0f;
// Added to road heights and to a shared height when the vertices are written, but not to heights
// read from the terrain.
constexpr float s_Lift = 15.0f;
// Applied by the world matrix at draw time, so it is not in the stored vertices: a road point at
// height 100 is written at 115 and drawn at 145.
constexpr float s_Raise = 30.0f;
constexpr int s_StateEditor = 11;

// Takes the higher of ground and water, so that over water the band lies on the surface: a bed at
// -20 under water at 0 gives 0.
float GroundOrWater(float x, float y)
{
    const srdRoadGround* ground = srdRoadGround::Get();
    if (ground == nullptr)
        return 0.0f;
    return std::max(ground->GetHeight(x, y), ground->GetWaterHeight());
}

} // namespace

uniSelectionSquare::~uniSelectionSquare()
{
    Release();
}

void uniSelectionSquare::Release()
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The controller needs the pointer, so it destroys the buffer before the slot is emptied.
    // Without an engine just the reference is dropped.
    if (engine != nullptr && m_Buffer.Get())
        engine->GetVBCtrl().Destroy(m_Buffer.Get());
    m_Buffer.Set(boost::shared_ptr<qgVBDx>());
    m_VertexCount = 0;
}

const qgVBDx* uniSelectionSquare::GetBuffer() const
{
    return m_Buffer.Get().get();
}

void uniSelectionSquare::Init()
{
    // Starts from a fresh state set, so a second Init carries nothing over from the first.
    m_Material = shdStateSet();
    m_Material.SetRenderState(pfD3DRS_ZENABLE, 1);
    // Depth is tested but not written: nearer objects hide the band, and the band hides nothing
    // drawn after it.
    m_Material.SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    m_Material.SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    m_Material.SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA);
    m_Material.SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA);
    m_Material.SetRenderState(RS_SPECULARENABLE, 0);
    m_Material.SetRenderState(RS_FOGENABLE, 0);
    m_Material.SetRenderState(RS_FILLMODE, 3);
    m_Material.SetRenderState(RS_COLORVERTEX, 1);
    // The strip's winding depends on the direction of the outline and the sign of the offset, so
    // neither side may be culled.
    m_Material.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    m_Material.SetRenderState(RS_LIGHTING, 0);
    for (uint32_t source :
         {RS_DIFFUSEMATERIALSOURCE, RS_SPECULARMATERIALSOURCE, RS_AMBIENTMATERIALSOURCE, RS_EMISSIVEMATERIALSOURCE})
        m_Material.SetRenderState(source, 1);
    m_Material.SetRenderState(RS_TEXTUREFACTOR, m_TextureFactor);
    // Colour and alpha both come from the texture factor, so the vertices need positions alone and
    // a new owner colour costs one render state.
    m_Material.SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_Material.SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    m_Material.SetTextureStageState(0, TSS_ALPHAOP, pfD3DTOP_SELECTARG1);
    m_Material.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    // Gives up the buffer of an earlier Init before a new one is created.
    Release();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    const boost::shared_ptr<qgVBDx> buffer = engine->GetVBCtrl().CreateVB(
        MAX_VERTICES, qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY, 0x1, pfD3DPT_TRIANGLESTRIP);
    if (buffer)
        buffer->Unlock();
    // A failed creation stores null here; BuildVertices and Render both test for it.
    m_Buffer.Set(buffer);
}

void uniSelectionSquare::SetSelectedEntity(entBase* entity)
{
    // Zeroed first, so that each early return below leaves no band from the previous selection.
    m_VertexCount = 0;
    if (entity == nullptr)
        return;
    const proPrototype* prototype = entity->GetPrototype();
    // The prototype's flag decides whether a band is shown, except in the editor state, where even
    // an entity without a prototype gets one.
    if (wdGetGameModeHooks().m_GetGameState() != s_StateEditor && (prototype == nullptr || !prototype->m_ShowGabarit))
        return;
    // A negative player number means no owner and gives white.
    const uint32_t colour =
        entity->GetPlayerID() >= 0 ? uniGetUnitHooks().m_GetPlayerColour(entity->GetPlayerID()) : 0xFFFFFFFFu;
    // Keeps the colour's RGB and forces the alpha: 0xFF3366CC becomes 0xC83366CC.
    m_TextureFactor = (colour & 0x00FFFFFFu) | 0xC8000000u;
    m_Footprint.clear();
    float height = 0.0f;
    float offset = s_Offset;
    if (const scaCarpet* carpet = static_cast<const scaCarpet*>(entity->GetGroundCarpet()))
    {
        for (uint32_t i = 0; i < carpet->GetPointCount(); ++i)
            m_Footprint.push_back(carpet->GetPoint(i));
        height = carpet->GetHeight();
        offset = -s_Offset;
    }
    else
    {
        P3f corners[4];
        entity->GetFootprint(corners, 0.0f, 0.0f);
        for (const P3f& corner : corners)
            m_Footprint.push_back(P2f(corner.x, corner.y));
        // A height of exactly 0 makes BuildVertices take each vertex's height from the terrain
        // instead.
        height = entity->GetPosition().z;
    }
    qmOffsetPolygonInto(m_Footprint, m_OffsetFootprint, offset, false);
    BuildVertices(height, false);
}

// Outlines the segment as a strip of its road type's half width on both sides of the centre line,
// in the colour of the current player. A segment lacking either end point, or with no length in
// the plane, gets no band.
void uniSelectionSquare::SetSelectedRoad(srdMeshSegment* segment)
{
    m_VertexCount = 0;
    if (segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr)
        return;
    const uint32_t colour = uniGetUnitHooks().m_GetPlayerColour(entGetSimulationHooks().m_GetCurrentPlayer());
    m_TextureFactor = (colour & 0x00FFFFFFu) | 0xC8000000u;
    const P3f start = segment->GetStart()->GetPosition();
    const P3f end = segment->GetEnd()->GetPosition();
    float dx = end.x - start.x, dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Guards the division below: coinciding ends have no direction.
    if (length < 1e-6f)
        return;
    dx /= length;
    dy /= length;
    const float side = srdRoadParameters::GetActive().GetHalfWidth(segment->GetType());
    // The centre line through the samples of the segment's profile, from its start to its end.
    qkVector<P3f> centre;
    centre.push_back(start);
    srdProfilePoint sample;
    // Samples at or beyond the ends are skipped, since both end points are added on their own and
    // would otherwise appear twice.
    for (int32_t i = 0; i < segment->GetProfileCount(); ++i)
        if (segment->GetProfilePoint(sample, i, segment->GetStart()) && sample.distance > 0.0f &&
            sample.distance < length)
            centre.push_back(P3f(start.x + dx * sample.distance, start.y + dy * sample.distance, sample.height));
    centre.push_back(end);
    m_Footprint.clear();
    m_Heights.clear();
    // One side is walked forwards and the other backwards, so the points form a closed ring. A
    // segment from (0, 0) to (100, 0) with half width 10 gives (0, 10), (100, 10), (100, -10), (0,
    // -10). Each point pushes one height as well, because BuildVertices reads both lists with the
    // same index.
    for (const P3f& p : centre)
    {
        m_Footprint.push_back(P2f(p.x - dy * side, p.y + dx * side));
        m_Heights.push_back(p.z);
    }
    // The test comes before the decrement, so the unsigned index runs down to 0 without wrapping.
    for (size_t i = centre.size(); i-- > 0;)
    {
        m_Footprint.push_back(P2f(centre[i].x + dy * side, centre[i].y - dx * side));
        m_Heights.push_back(centre[i].z);
    }
    const float top = std::max(m_Heights.front(), m_Heights.back());
    m_Heights.front() = m_Heights.back() = top;
    qmOffsetPolygonInto(m_Footprint, m_OffsetFootprint, -s_Offset, false);
    BuildVertices(0.0f, true);
}

// Needs the outline and its offset copy filled, with at least as many offset points as outline
// points, and for a road one height a point. If a check or the lock fails, the count stays 0 and
// no band is drawn.
void uniSelectionSquare::BuildVertices(float height, bool perPoint)
{
    m_VertexCount = 0;
    const uint32_t points = std::min<uint32_t>(uint32_t(m_Footprint.size()), MAX_POINTS);
    qgVBDx* buffer = m_Buffer.Get().get();
    if (buffer == nullptr || points < 2 || m_OffsetFootprint.size() < points)
        return;
    // Four corners give 10 vertices; the limit of 299 points gives exactly 600.
    const uint32_t count = 2 * points + 2;
    // Discarding gives up the old contents, so the whole locked range has to be written again
    // below.
    if (buffer->Lock(0, count, qgVBDx::LOCK_DISCARD) == nullptr)
        return;
    auto z = [&](uint32_t i, const P2f& p) {
        if (perPoint)
            return m_Heights[i] + s_Lift;
        return height != 0.0f ? height + s_Lift : GroundOrWater(p.x, p.y);
    };
    // Runs one step past the last point; the modulo brings it back to point 0, which closes the
    // ring. Even vertices are the offset outline, odd ones the outline itself.
    for (uint32_t k = 0; k <= points; ++k)
    {
        const uint32_t i = k % points;
        const P2f& outer = m_OffsetFootprint[i];
        const P2f& inner = m_Footprint[i];
        buffer->SetPosition(2 * k, outer.x, outer.y, z(i, outer));
        buffer->SetPosition(2 * k + 1, inner.x, inner.y, z(i, inner));
    }
    buffer->Unlock();
    m_VertexCount = count;
    // The vertices are kept for the draw record.
    m_Recorded.clear();
    for (uint32_t k = 0; k <= points; ++k)
    {
        const uint32_t i = k % points;
        m_Recorded.push_back(P3f(m_OffsetFootprint[i].x, m_OffsetFootprint[i].y, z(i, m_OffsetFootprint[i])));
        m_Recorded.push_back(P3f(m_Footprint[i].x, m_Footprint[i].y, z(i, m_Footprint[i])));
    }
}

void uniSelectionSquare::Render()
{
    qgEngineDx* engine = qgEngineDx::Get();
    qgVBDx* buffer = m_Buffer.Get().get();
    if (m_VertexCount == 0 || engine == nullptr || buffer == nullptr)
        return;
    // The translation sits in the last row, as Direct3D's row vectors expect.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, s_Raise, 1};
    engine->SetWorldMatrix(world);
    // The material still holds the colour of the last draw or of Init, so the current one is set
    // before it is applied.
    m_Material.SetRenderState(RS_TEXTUREFACTOR, m_TextureFactor);
    engine->GetDispDev().ApplyStateSet(m_Material);
    buffer->Activate(0);
    // A strip of n vertices has n - 2 triangles: 10 vertices draw 8.
    buffer->Draw(0, m_VertexCount - 2);
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Buffer;
    record.m_Text = "band";
    record.m_Flags = pfD3DPT_TRIANGLESTRIP;
    record.m_Count = m_VertexCount - 2;
    record.m_Filled = true;
    record.m_Colour = m_TextureFactor;
    // Copied, not moved: the same vertices are needed again next frame while the selection stands.
    record.m_Points.assign(m_Recorded.begin(), m_Recorded.end());
    engine->RecordDraw(std::move(record));
}
