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

// Maps each component from -1..1 to a byte, truncating: 0 gives 127.5 and so 127, and 1 gives 255,
// so (0, 0, 1) packs to 0x007F7FFF. Components must lie in -1..1, as nothing clamps them before
// the cast.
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

// The origin and size are stored before FillVertices because it reads them. The field is kept by
// pointer, so it must outlive every later rebuild. The layer slots start empty and get their draws
// at the first UpdateDraws.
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

// Patch rows run down from the top edge while storage rows run up from the bottom, hence the flip.
// With 257 rows and origin row 64, patch row 0 is storage row 192 and patch row 64 is 128. The
// result is negative for a patch row past the bottom edge, and FillVertices wraps it.
int32_t tcTerrainPatch::TerrainRow(uint32_t patchRow) const
{
    return int32_t(m_Module->GetCellsY()) - int32_t(m_OriginRow) - int32_t(patchRow) - 1;
}

void tcTerrainPatch::FillVertices()
{
    FillVertices(-WHOLE, -WHOLE, WHOLE, WHOLE);
}

void tcTerrainPatch::FillVertices(int32_t changedX0, int32_t changedY0, int32_t changedX1, int32_t changedY1)
{
    ++m_GeometryBuilds;
    const tcMapDimensions& d = m_Module->GetTerrain()->GetDimensions();
    const uint32_t cellsX = m_Module->GetCellsX(), cellsY = m_Module->GetCellsY();
    const qmArray2<uint16_t>& heights = m_Field->GetHeights();
    // Null when the field's size differs from the module's grid, by which the normal and tangent
    // calls are told to index. Positions still come from the field, wrapped by its own size.
    const uint16_t* raw = heights.GetWidth() == cellsX && heights.GetHeight() == cellsY ? heights.GetData() : nullptr;
    const float water = m_Module->GetTerrain()->GetWaterHeight();
    const size_t bytes = size_t(m_Width) * m_Height * VERTEX_BYTES;
    // A resized buffer is all zeros, so keeping any vertex would keep an empty one: the rectangle
    // is widened to the whole patch.
    if (m_Vertices.size() != bytes)
    {
        m_Vertices.assign(bytes, 0);
        changedX0 = changedY0 = -WHOLE, changedX1 = changedY1 = WHOLE;
    }
    if (changedX0 > changedX1)
        std::swap(changedX0, changedX1);
    if (changedY0 > changedY1)
        std::swap(changedY0, changedY1);
    // A vertex reads its own sample (wrapped at the map's edges) and, for its normal and tangent, the samples
    // next to it: those within one sample of the changed ones are filled again, the others kept.
    const uint16_t* samples = heights.GetData();
    const int32_t fieldW = int32_t(heights.GetWidth()), fieldH = int32_t(heights.GetHeight());
    // The remainder takes the sign of the dividend, so negatives are lifted by n: wrap(-1, 257) is
    // 256 and wrap(257, 257) is 0.
    auto wrap = [](int32_t v, int32_t n) {
        const int32_t r = v % n;
        return r < 0 ? r + n : r;
    };
    // The water flag and the height range are gathered anew from all samples of the patch, also in
    // a partial fill. That is why they are updated before the skip of unchanged vertices below;
    // after it, they would describe the changed rectangle alone.
    m_HasWater = false;
    uint16_t lowest = 0xFFFF, highest = 0;
    uint8_t* out = m_Vertices.data();
    for (uint32_t r = 0; r < m_Height; ++r)
    {
        const int32_t row = TerrainRow(r);
        const int32_t wrappedRow = samples != nullptr ? wrap(row, fieldH) : 0;
        // Two tests are needed. The near one takes the unwrapped position with a margin of one
        // sample, so a change of rows 10 to 12 refills rows 9 to 13. The other takes the wrapped
        // position, for vertices past the map's edge that show a changed sample from the opposite
        // side.
        const bool nearRow = row >= changedY0 - 1 && row <= changedY1 + 1;
        const bool onRow = wrappedRow >= changedY0 && wrappedRow <= changedY1;
        const uint16_t* line = samples != nullptr ? samples + size_t(wrappedRow) * size_t(fieldW) : nullptr;
        for (uint32_t c = 0; c < m_Width; ++c, out += VERTEX_BYTES)
        {
            const int32_t column = int32_t(m_OriginColumn + c);
            const int32_t wrappedColumn = line == nullptr ? 0 : column < fieldW ? column : wrap(column, fieldW);
            const uint16_t h = line != nullptr ? line[wrappedColumn] : 0;
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
            if (water > float(h) * d.m_HeightScale)
                m_HasWater = true;
            const bool changed = (nearRow && column >= changedX0 - 1 && column <= changedX1 + 1) ||
                                 (onRow && wrappedColumn >= changedX0 && wrappedColumn <= changedX1);
            if (!changed)
                continue;
            // The shift by 32768 fits the unsigned height into a signed 16-bit value: 0 becomes
            // -32768 and 65535 becomes 32767. The shader side has to add it back.
            const int16_t position[3] = {int16_t(column), int16_t(row), int16_t(int32_t(h) - 32768)};
            std::memcpy(out, position, 6);
            // The normal and tangent are asked for by the row counted from the top edge, not by
            // the storage row used for the position above.
            const int32_t fromTop = int32_t(m_OriginRow + r);
            const uint32_t normal = Pack(tcTerrainShaderModule::ComputeVertexNormal(raw, cellsX, cellsY, d.m_CellSize,
                                                                                    d.m_HeightScale, column, fromTop));
            const uint32_t tangent = Pack(tcTerrainShaderModule::ComputeSlopeTangent(raw, cellsX, cellsY, d.m_CellSize,
                                                                                     d.m_HeightScale, column, fromTop));
            // Bytes 6 and 7 are never written and keep the zeros of the assign; the packed vectors
            // start at byte 8.
            std::memcpy(out + 8, &normal, 4);
            std::memcpy(out + 12, &tangent, 4);
        }
    }
    // The culling volume.
    const float cs = d.m_CellSize;
    const float x0 = cs * float(m_OriginColumn), x1 = x0 + cs * float(m_Width);
    const float y0 = cs * (float(cellsY) - float(m_OriginRow) - float(tcTerrainShaderModule::PATCH_SIZE));
    const float y1 = y0 + cs * float(m_Height);
    m_Culling.m_Box =
        qmBox3f(P3f(x0, y0, float(lowest) * d.m_HeightScale), P3f(x1, y1, float(highest) * d.m_HeightScale));
    // The centre lies on the plane z = 0 and the radius is half the diagonal of the ground
    // rectangle, so neither depends on the heights: 300 by 400 units give 250. Only the box
    // carries the height range.
    m_Culling.m_Center[0] = 0.5f * (x0 + x1);
    m_Culling.m_Center[1] = 0.5f * (y0 + y1);
    m_Culling.m_Center[2] = 0.0f;
    m_Culling.m_Radius = 0.5f * std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

// Copies the whole vertex array even after a partial fill, because the discarding lock gives up
// the buffer's old contents. Without a started engine the vertices stay in memory only.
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
        // A new buffer is expected to be locked already, so its pointer is fetched without a Lock
        // call; both branches then share the copy and the Unlock.
        m_VertexBuffer = engine->GetVBCtrl().CreateVBFromDeclaration(count, s_WriteOnly,
                                                                     m_Module->GetPatchDeclaration(), s_TriangleStrip);
        bytes = m_VertexBuffer ? m_VertexBuffer->GetLockedPointer() : nullptr;
    }
    if (bytes == nullptr)
    {
        // Dropping the buffer makes the next Upload create a new one instead of locking this one
        // again.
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

void tcTerrainPatch::RebuildGeometryIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    FillVertices(x0, y0, x1, y1);
    Upload();
}

// Loaded weights reach only empty slots; a slot that has its draw ignores them and is rebuilt
// within the rectangle. A changed layer count drops all draws first, since slot numbers must match
// the module's layers.
void tcTerrainPatch::UpdateDraws(const std::vector<tcTerrainWeights>* loaded, int32_t x0, int32_t y0, int32_t x1,
                                 int32_t y1, bool quick)
{
    const uint32_t layers = m_Module->GetLayerCount();
    if (m_Draws.size() != layers)
        ForgetDraws();
    // The weights of a sample read the info map two samples around it, and a height change retypes the samples
    // of its rectangle and their splatting two samples around: four samples around the rectangle, in patch
    // columns and map rows (upwards from the bottom row).
    constexpr int32_t s_Reach = 4;
    const int64_t left = int64_t(m_OriginColumn), bottom = int64_t(BottomRow());
    // The sums are made in 64 bits and then clamped, so extreme corners cannot overflow. With
    // origin column 64, columns 70 to 72 become patch columns 2 to 12.
    auto local = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -WHOLE, WHOLE)); };
    const int32_t c0 = local(int64_t(std::min(x0, x1)) - left - s_Reach);
    const int32_t c1 = local(int64_t(std::max(x0, x1)) - left + s_Reach);
    const int32_t k0 = local(int64_t(std::min(y0, y1)) - bottom - s_Reach);
    const int32_t k1 = local(int64_t(std::max(y0, y1)) - bottom + s_Reach);
    for (uint32_t i = 0; i < layers; ++i)
    {
        if (m_Draws[i] != nullptr)
        {
            m_Draws[i]->Rebuild(quick, c0, k0, c1, k1);
            continue;
        }
        tcTerrainDraw* draw = qkNEW(0, tcTerrainDraw, this, i, m_Module->GetLayer(i));
        // Slot i owns entries 2i and 2i + 1, so slot 3 needs at least 8 entries. A shorter list
        // leaves the remaining slots to be built without loaded weights.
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

// While the module has a refresh pending, only a flag is kept and the rectangle is forgotten,
// which is why FlushPending rebuilds the whole patch.
void tcTerrainPatch::OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_Module->IsRefreshPending())
    {
        m_GeometryPending = true;
        return;
    }
    RebuildGeometryIn(x0, y0, x1, y1);
    UpdateDraws(nullptr, x0, y0, x1, y1, false);
    m_GeometryPending = false;
}

// Painting leaves the heights alone, so the vertices and their buffer are kept and only the draws
// are updated, in quick mode.
void tcTerrainPatch::OnPaintChanged(int32_t, int32_t, int32_t, int32_t)
{
    // A paint stroke may retype beyond the rectangle it reports: the layers search the whole patch again.
    UpdateDraws(nullptr, -WHOLE, -WHOLE, WHOLE, WHOLE, true);
}

void tcTerrainPatch::FlushPending()
{
    if (!m_GeometryPending)
        return;
    RebuildGeometry();
    UpdateDraws(nullptr, 0, 0, WHOLE, WHOLE, false);
    m_GeometryPending = false;
}

// Pointers obtained from GetDraw dangle after this. The slot list is sized to the module's current
// layer count, which UpdateDraws relies on when it indexes it.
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

// Writes the count of filled slots and then their weights in slot order; empty slots are skipped
// and no slot number is stored.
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

// Pointers and lists are cleared after release, so the destructor's call after an explicit
// Shutdown finds nothing left to free.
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

// Corners may come in either order and touching edges count: a patch of columns 64 to 128 overlaps
// a rectangle starting at 128 but not one starting at 129. The bottom row is the smaller storage
// row, so it is the lower bound.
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

// The eye is three floats in world units. As the centre has z = 0, the eye's full height counts,
// whatever the ground's height.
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
