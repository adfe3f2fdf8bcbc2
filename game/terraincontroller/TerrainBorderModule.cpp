// TerrainBorderModule: the skirt of ground around the map's edge.
#include "TerrainBorderModule.h"

#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "shdPass.h"
#include "shdShader.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"

#include <algorithm>

namespace {

// The device states of the band's pass that the render types do not name.
constexpr uint32_t s_FillMode = 8, s_FillSolid = 3;
constexpr uint32_t s_FogEnable = 28, s_SpecularEnable = 29;
constexpr uint32_t s_Lighting = 137, s_ColourVertex = 141;
constexpr uint32_t s_DiffuseSource = 145, s_SpecularSource = 146, s_AmbientSource = 147, s_EmissiveSource = 148;
constexpr uint32_t s_MaterialFromColour1 = 1;
constexpr uint32_t s_StageColourArg1 = 2, s_StageAlphaOp = 4, s_StageAlphaArg1 = 5, s_ArgDiffuse = 0;
// Position and diffuse colour; one triangle strip.
constexpr uint32_t s_VertexMask = 0x21;
constexpr uint32_t s_TriangleStrip = 5;

uint32_t PackColour(const float colour[4])
{
    // Clamping first keeps a channel from spilling into its neighbour, and the added 0.5 rounds to
    // nearest. The input is in red, green, blue, alpha order: {1, 0.5, 0, 1} gives 0xFFFF8000.
    auto channel = [](float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(colour[3]) << 24 | channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]);
}

} // namespace

// Pairs with the extern template declaration in the header, which only forward-declares qgVBDx;
// the slot's members are instantiated here, where the type is complete.
template class qkSharedSlot<qgVBDx>;

TerrainBorderModule::TerrainBorderModule(wdControllerBase* controller) : wdModuleBase(controller) {}

TerrainBorderModule::~TerrainBorderModule()
{
    // Covers an object destroyed without Shutdown, which otherwise has already nulled the pointer.
    if (m_Shader != nullptr)
        qkDELETE(m_Shader);
}

bool TerrainBorderModule::Ignite(const char* name)
{
    const bool ok = wdModuleBase::Ignite(name);
    // A repeated call keeps the existing shader, so nothing leaks and no second pass is built.
    if (m_Shader != nullptr)
        return ok;
    m_Shader = qkNEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    static const uint32_t s_States[][2] = {
        {pfD3DRS_ZENABLE, 1},
        {pfD3DRS_ZWRITEENABLE, 1},
        {pfD3DRS_ALPHABLENDENABLE, 1},
        {pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA},
        {pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA},
        {s_SpecularEnable, 0},
        {s_FogEnable, 0},
        {s_FillMode, s_FillSolid},
        {s_ColourVertex, 1},
        {pfD3DRS_CULLMODE, pfD3DCULL_CCW},
        {s_Lighting, 0},
        {s_DiffuseSource, s_MaterialFromColour1},
        {s_SpecularSource, s_MaterialFromColour1},
        {s_EmissiveSource, s_MaterialFromColour1},
        {s_AmbientSource, s_MaterialFromColour1},
    };
    for (const auto& state : s_States)
        pass->SetRenderState(state[0], state[1]);
    // Both colour and alpha take argument 1, the diffuse value, so the vertex colour is used
    // without any texture; its alpha then drives the blending set above.
    pass->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    pass->SetTextureStageState(0, s_StageColourArg1, s_ArgDiffuse);
    pass->SetTextureStageState(0, s_StageAlphaOp, pfD3DTOP_SELECTARG1);
    pass->SetTextureStageState(0, s_StageAlphaArg1, s_ArgDiffuse);
    m_Shader->AddPass(pass);
    return ok;
}

bool TerrainBorderModule::Shutdown()
{
    if (m_Shader != nullptr)
        qkDELETE(m_Shader);
    // Lets a later Ignite build the shader again and keeps the destructor from deleting it twice.
    m_Shader = nullptr;
    // The buffer is given back through the engine's control while the slot still holds it; the
    // slot is emptied only afterwards.
    if (m_VertexBuffer.Get())
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_VertexBuffer.Get());
    m_VertexBuffer.Set(boost::shared_ptr<qgVBDx>());
    return wdModuleBase::Shutdown();
}

bool TerrainBorderModule::m_bLinkSituation()
{
    // Builds at once, whereas Reset and PostIgnite only mark the band dirty and leave the work to
    // Render.
    Rebuild();
    return true;
}

void TerrainBorderModule::OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t cellsX,
                                           uint32_t cellsY)
{
    // The corners are inclusive sample indices: with 256 cells across, x1 = 255 touches the edge
    // and 254 does not.
    if (x0 <= 0 || y0 <= 0 || x1 >= int32_t(cellsX) - 1 || y1 >= int32_t(cellsY) - 1)
        Rebuild();
}

void TerrainBorderModule::Rebuild()
{
    const auto* terrain = static_cast<const tcTerrainController*>(GetController());
    if (terrain == nullptr)
        return;
    const tcMapDimensions& d = terrain->GetDimensions();
    const float cell = d.m_CellSize;
    const float bottom = terrain->GetBaseHeight() * 1.0f - DEPTH_BELOW_BASE;
    const float water = terrain->GetWaterHeight();
    tcTerrainLight light;
    tcGetTerrainShaderHooks().m_GetLight(light);
    // The colour is baked into each vertex, so a changed border colour shows only after the next
    // rebuild.
    const uint32_t colour = PackColour(light.m_BorderColour);
    const float extentX = float(d.m_PatchSize) * cell * float(d.m_PatchesX);
    const float extentY = float(d.m_PatchSize) * cell * float(d.m_PatchesY);
    // A point of the edge moved inside the map, where the ground is sampled.
    auto inside = [](float value, float extent) {
        // With an extent of 1000, an edge value of 0 is sampled at 1 and a value of 1000 at 999;
        // values in between are used as they are. Only the sampling point moves, the vertex keeps
        // its place.
        return value <= 0.0f ? 1.0f : value >= extent ? extent - 1.0f : value;
    };

    m_Vertices.clear();
    m_Vertices.reserve(VertexCountOf(d.m_CellsX, d.m_CellsY));
    auto step = [&](float x, float y) {
        // Where the ground lies under water the band has to reach the water surface, or a gap
        // would show between the two.
        const float top = std::max(terrain->GetHeight(inside(x, extentX), inside(y, extentY)), water);
        // Bottom then top at every step: the strip joins each pair to the one before it, so this
        // order also fixes which way the triangles face for culling.
        m_Vertices.push_back({P3f(x, y, bottom), colour});
        m_Vertices.push_back({P3f(x, y, top), colour});
    };
    const int32_t cx = int32_t(d.m_CellsX), cy = int32_t(d.m_CellsY);
    // The last sample sits at cells - 1: four cells of size 100 put the far edge at 300.
    const float farX = float(cx) * cell - cell, farY = float(cy) * cell - cell;
    // The four loops walk the edge as one continuous path: out along y = 0, up the far x side,
    // back along the far y side and down x = 0. Changing a direction would stretch triangles
    // across the map. Each corner is stepped twice, which only adds triangles of no area.
    for (int32_t i = 0; i < cx; ++i)
        step(float(i) * cell, 0.0f);
    for (int32_t i = 0; i < cy; ++i)
        step(farX, float(i) * cell);
    for (int32_t i = cx - 1; i >= 0; --i)
        step(float(i) * cell, farY);
    for (int32_t i = cy - 1; i >= 0; --i)
        step(0.0f, float(i) * cell);
    // Repeating the first pair closes the ring. A 4 × 4 map takes 16 steps, so 32 vertices and
    // these 2 give the 34 of VertexCountOf. The map needs at least one cell for these two reads.
    const Vertex first = m_Vertices[0], second = m_Vertices[1];
    m_Vertices.push_back(first);
    m_Vertices.push_back(second);
    FillBuffer();
    m_Dirty = false;
    ++m_Rebuilds;
}

void TerrainBorderModule::FillBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    const uint32_t count = uint32_t(m_Vertices.size());
    boost::shared_ptr<qgVBDx> buffer = m_VertexBuffer.Get();
    void* write = nullptr;
    // The count depends only on the map's size, so an ordinary height change rewrites the existing
    // buffer; discarding is fine because every vertex is written again below.
    if (buffer && buffer->GetVertexCount() == count)
        write = buffer->Lock(0, 0, qgVBDx::LOCK_DISCARD);
    else
    {
        if (buffer)
            engine->GetVBCtrl().Destroy(buffer);
        // The bank hands the buffer out locked.
        buffer = engine->GetVBCtrl().CreateVB(count, qgVBDx::USAGE_WRITEONLY, s_VertexMask, s_TriangleStrip);
        m_VertexBuffer.Set(buffer);
        write = buffer ? buffer->GetLockedPointer() : nullptr;
    }
    // Reached without a buffer or when locking gave no memory; m_Vertices stays valid for its
    // readers either way.
    if (write == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const P3f& p = m_Vertices[i].m_Position;
        buffer->SetPosition(i, p.x, p.y, p.z);
        buffer->SetColor(i, m_Vertices[i].m_Colour);
    }
    // Both branches above arrive with the buffer locked, so this one call ends either lock before
    // drawing.
    buffer->Unlock();
}

void TerrainBorderModule::Render()
{
    // Must come before the buffer is fetched below, since a rebuild can replace it.
    if (m_Dirty)
        Rebuild();
    qgEngineDx* engine = qgEngineDx::Get();
    qgVBDx* buffer = m_VertexBuffer.Get().get();
    if (engine == nullptr || m_Shader == nullptr || buffer == nullptr || m_Vertices.size() < 3)
        return;
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The vertices are already in world coordinates, so a matrix left by an earlier draw would
    // displace the band.
    engine->SetWorldMatrix(s_Identity);
    m_Shader->RenderPass(0);
    // The band is of a vertex format: a declaration a draw before left set (the water's) would be read in its
    // place.
    engine->GetDevice().SetVertexDeclaration(nullptr);
    buffer->Activate(0);
    // A strip of n vertices holds n - 2 triangles, 32 for 34 vertices; the size test above keeps
    // this unsigned subtraction from wrapping.
    buffer->Draw(0, uint32_t(m_Vertices.size()) - 2);
}

const qgVBDx* TerrainBorderModule::GetVertexBuffer() const
{
    return m_VertexBuffer.Get().get();
}
