// tcTerrainPatch: a patch's vertices filled from the height field, its culling volume, draws and weights block.
#include "tcTerrainPatch.h"

#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkStreamIO.h"
#include "qmFrustum.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainDraw.h"
#include "tcTerrainShaderModule.h"
#include "tcTerrainTerritoryDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t s_LockDiscard = 0x2000;
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleStrip = 5;

uint32_t Pack(const P3f& v)
{
    auto byte = [](float c) { return uint32_t(uint8_t((c * 0.5f + 0.5f) * 255.0f)); };
    return byte(v.x) << 16 | byte(v.y) << 8 | byte(v.z);
}

} // namespace

tcTerrainPatch::tcTerrainPatch(tcTerrainShaderModule* module) : m_Module(module) {}

tcTerrainPatch::~tcTerrainPatch()
{
    Shutdown();
}

void tcTerrainPatch::Init(const tcHeightField& field, uint32_t originColumn, uint32_t originRow, uint32_t width,
                          uint32_t height)
{
    m_Field = &field;
    m_OriginColumn = originColumn;
    m_OriginRow = originRow;
    m_Width = width;
    m_Height = height;
    FillVertices();
    Upload();
    m_Draws.assign(m_Module->GetLayerCount(), nullptr);
    if (m_TerritoryDraw == nullptr)
        m_TerritoryDraw = qkNEW(0, tcTerrainTerritoryDraw, this);
}

int32_t tcTerrainPatch::TerrainRow(uint32_t patchRow) const
{
    return int32_t(m_Module->GetCellsY()) - int32_t(m_OriginRow) - int32_t(patchRow) - 1;
}

void tcTerrainPatch::FillVertices()
{
    ++m_GeometryBuilds;
    const tcMapDimensions& d = m_Module->GetTerrain()->GetDimensions();
    const uint32_t cellsX = m_Module->GetCellsX(), cellsY = m_Module->GetCellsY();
    const qmArray2<uint16_t>& heights = m_Field->GetHeights();
    const uint16_t* raw = heights.GetWidth() == cellsX && heights.GetHeight() == cellsY ? heights.GetData() : nullptr;
    const float water = m_Module->GetTerrain()->GetWaterHeight();
    m_Vertices.assign(size_t(m_Width) * m_Height * VERTEX_BYTES, 0);
    m_HasWater = false;
    uint16_t lowest = 0xFFFF, highest = 0;
    uint8_t* out = m_Vertices.data();
    for (uint32_t r = 0; r < m_Height; ++r)
        for (uint32_t c = 0; c < m_Width; ++c, out += VERTEX_BYTES)
        {
            const int32_t column = int32_t(m_OriginColumn + c), row = TerrainRow(r);
            const uint16_t h = m_Field->GetRawWrapped(column, row);
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
            if (water > float(h) * d.m_HeightScale)
                m_HasWater = true;
            const int16_t position[3] = {int16_t(column), int16_t(row), int16_t(int32_t(h) - 32768)};
            std::memcpy(out, position, 6);
            const int32_t fromTop = int32_t(m_OriginRow + r);
            const uint32_t normal = Pack(tcTerrainShaderModule::ComputeVertexNormal(raw, cellsX, cellsY, d.m_CellSize,
                                                                                    d.m_HeightScale, column, fromTop));
            const uint32_t tangent = Pack(tcTerrainShaderModule::ComputeSlopeTangent(raw, cellsX, cellsY, d.m_CellSize,
                                                                                     d.m_HeightScale, column, fromTop));
            std::memcpy(out + 8, &normal, 4);
            std::memcpy(out + 12, &tangent, 4);
        }
    // The culling volume.
    const float cs = d.m_CellSize;
    const float x0 = cs * float(m_OriginColumn), x1 = x0 + cs * float(m_Width);
    const float y0 = cs * (float(cellsY) - float(m_OriginRow) - float(tcTerrainShaderModule::PATCH_SIZE));
    const float y1 = y0 + cs * float(m_Height);
    m_Culling.m_Box =
        qmBox3f(P3f(x0, y0, float(lowest) * d.m_HeightScale), P3f(x1, y1, float(highest) * d.m_HeightScale));
    m_Culling.m_Center[0] = 0.5f * (x0 + x1);
    m_Culling.m_Center[1] = 0.5f * (y0 + y1);
    m_Culling.m_Center[2] = 0.0f;
    m_Culling.m_Radius = 0.5f * std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

void tcTerrainPatch::Upload()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    const uint32_t count = m_Width * m_Height;
    void* bytes = nullptr;
    if (m_VertexBuffer)
        bytes = m_VertexBuffer->Lock(0, count, s_LockDiscard);
    else
    {
        m_VertexBuffer = engine->GetVBCtrl().CreateVBFromDeclaration(count, s_WriteOnly,
                                                                     m_Module->GetPatchDeclaration(), s_TriangleStrip);
        bytes = m_VertexBuffer ? m_VertexBuffer->GetLockedPointer() : nullptr;
    }
    if (bytes == nullptr)
    {
        m_VertexBuffer.reset();
        return;
    }
    std::memcpy(bytes, m_Vertices.data(), m_Vertices.size());
    m_VertexBuffer->Unlock();
}

void tcTerrainPatch::RebuildGeometry()
{
    FillVertices();
    Upload();
}

void tcTerrainPatch::UpdateDraws(const std::vector<tcTerrainWeights>* loaded, int32_t, int32_t, int32_t, int32_t,
                                 bool quick)
{
    const uint32_t layers = m_Module->GetLayerCount();
    if (m_Draws.size() != layers)
        ForgetDraws();
    for (uint32_t i = 0; i < layers; ++i)
    {
        if (m_Draws[i] != nullptr)
        {
            m_Draws[i]->Rebuild(quick);
            continue;
        }
        tcTerrainDraw* draw = qkNEW(0, tcTerrainDraw, this, i, m_Module->GetLayer(i));
        const bool read = loaded != nullptr && loaded->size() >= size_t(2 * (i + 1));
        if (read)
        {
            draw->GetCoverage() = (*loaded)[2 * i];
            draw->GetVariant() = (*loaded)[2 * i + 1];
        }
        draw->Build(read);
        m_Draws[i] = draw;
    }
}

void tcTerrainPatch::OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_Module->IsRefreshPending())
    {
        m_GeometryPending = true;
        return;
    }
    RebuildGeometry();
    UpdateDraws(nullptr, x0, y0, x1, y1, false);
    m_GeometryPending = false;
}

void tcTerrainPatch::OnPaintChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    UpdateDraws(nullptr, x0, y0, x1, y1, true);
}

void tcTerrainPatch::FlushPending()
{
    if (!m_GeometryPending)
        return;
    RebuildGeometry();
    UpdateDraws(nullptr, 0, 0, WHOLE, WHOLE, false);
    m_GeometryPending = false;
}

void tcTerrainPatch::ForgetDraws()
{
    for (tcTerrainDraw* draw : m_Draws)
        qkDELETE(draw);
    m_Draws.assign(m_Module->GetLayerCount(), nullptr);
}

void tcTerrainPatch::DrawLayer(uint32_t slot) const
{
    if (slot < m_Draws.size() && m_Draws[slot] != nullptr)
        m_Draws[slot]->Draw();
}

bool tcTerrainPatch::Serialize(qkStreamIO& stream)
{
    uint32_t filled = 0;
    for (const tcTerrainDraw* draw : m_Draws)
        filled += draw != nullptr ? 1 : 0;
    bool ok = stream.Write(&filled, 4, 1) == 1;
    for (tcTerrainDraw* draw : m_Draws)
        if (draw != nullptr)
            ok = draw->SerializeWeights(stream) && ok;
    return ok;
}

void tcTerrainPatch::Shutdown()
{
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && m_VertexBuffer)
        engine->GetVBCtrl().Destroy(m_VertexBuffer);
    m_VertexBuffer.reset();
    for (tcTerrainDraw* draw : m_Draws)
        qkDELETE(draw);
    m_Draws.clear();
    if (m_TerritoryDraw != nullptr)
        qkDELETE(m_TerritoryDraw);
    m_TerritoryDraw = nullptr;
}

bool tcTerrainPatch::Overlaps(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    const int32_t c0 = int32_t(m_OriginColumn), c1 = c0 + int32_t(m_Width) - 1;
    const int32_t r0 = BottomRow(), r1 = TerrainRow(0);
    return std::min(x0, x1) <= c1 && std::max(x0, x1) >= c0 && std::min(y0, y1) <= r1 && std::max(y0, y1) >= r0;
}

bool tcTerrainPatch::TestVisibility(const qmFrustum& frustum)
{
    m_Culling.m_Visible = frustum.IsAxisBoxVisible(m_Culling.m_Box);
    return m_Culling.m_Visible;
}

float tcTerrainPatch::GetDistance(const float* eye) const
{
    const float dx = eye[0] - m_Culling.m_Center[0], dy = eye[1] - m_Culling.m_Center[1],
                dz = eye[2] - m_Culling.m_Center[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void tcTerrainPatch::DrawDebugBox() const
{
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
        engine->GetShape3D().DrawWireBox(m_Culling.m_Box.m_Min, m_Culling.m_Box.m_Max, 0xFFC8FFE1u, 0);
}
