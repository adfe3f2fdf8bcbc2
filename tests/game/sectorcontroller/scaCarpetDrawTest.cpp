// Tests of the carpet drawer on the engine's null device: cells by terrain size, visibility through a
// neighbour, tile uploads and their capacities, 32-bit indices, rebuilds, cell records, and the carpet effect (on
// the GL device too: the sample effect compiles under every set of definitions).
#include "scaCarpetDraw.h"

#include "cLinkTable.h"
#include "pfDirect3D.h"
#include "pfEffect.h"
#include "pfEffectFile.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkStreamBin.h"
#include "scaCarpetDrawCell.h"
#include "scaCarpetHooks.h"
#include "scaCarpetTileBuffers.h"
#include "shdFXCarpet.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A carpet of a rectangle that gives a fixed geometry to one tile: vertices along a row and the indices of
// consecutive triangles; either count may be zero.
class TestCarpet : public scaCarpet
{
public:
    // The box is filled in the body, so UpdateBounds has to come after it; from then on the base's
    // bounds are valid for AddCarpet.
    TestCarpet(float minX, float minY, float maxX, float maxY, int32_t tile, uint32_t vertices, uint32_t indices)
        : m_Tile(tile), m_Vertices(vertices), m_Indices(indices)
    {
        m_Box[0] = minX, m_Box[1] = minY, m_Box[2] = maxX, m_Box[3] = maxY;
        UpdateBounds();
    }
    void GetCentroid(float& x, float& y, float& z) const override
    {
        x = 0.5f * (m_Box[0] + m_Box[2]), y = 0.5f * (m_Box[1] + m_Box[3]), z = 0.0f;
    }
    // Appends this carpet's part of a tile. The three references are running cursors shared by the
    // carpets of the tile, so they must end just past what was written. Another tile leaves them
    // untouched and returns 0.
    uint32_t FillTile(int32_t tile, scaCarpetVertex*& vertices, uint32_t*& indices, uint32_t& base) const override
    {
        if (tile != m_Tile)
            return 0;
        for (uint32_t i = 0; i < m_Vertices; ++i, ++vertices)
        {
            *vertices = scaCarpetVertex();
            vertices->x = m_Box[0] + float(i);
            vertices->y = m_Box[1];
        }
        // Triangle k uses vertices k, k + 1 and k + 2: six indices over four vertices give 0, 1,
        // 2, 1, 2, 3, each shifted by base. The modulo keeps indices within the carpet's own
        // vertices, and its floor of 1 avoids a division by zero for a carpet that has indices but
        // no vertices.
        for (uint32_t i = 0; i < m_Indices; ++i)
            *indices++ = base + (i % 3 == 0 ? i / 3 : i / 3 + i % 3) % std::max(m_Vertices, 1u);
        // base moves on only after the indices are written, since they refer to vertices that
        // start at the old value.
        base += m_Vertices;
        return m_Vertices;
    }
    // Adds to the totals rather than setting them, and by the same amounts that FillTile writes
    // for this tile. The two must stay in step.
    void CountTile(int32_t tile, uint32_t& indexCount, uint32_t& vertexCount) const override
    {
        if (tile == m_Tile)
            indexCount += m_Indices, vertexCount += m_Vertices;
    }
    // Writes one value per vertex, in the number FillTile writes, so that the value stream lines
    // up with the position stream.
    void FillValues(int32_t tile, uint32_t*& cursor) const override
    {
        if (tile == m_Tile)
            for (uint32_t i = 0; i < m_Vertices; ++i)
                *cursor++ = m_Value;
    }
    bool Serialize(qkStreamIO&) override { return true; }
    void PostLink() override {}
    float GetHeight() const override { return 0.0f; }
    bool IsSurface() const override { return true; }
    bool Contains(const P2f&) const override { return false; }
    void UpdateBounds() override
    {
        // The bounds the drawer reads are the base's.
        float* bounds = const_cast<float*>(GetBounds());
        for (int i = 0; i < 4; ++i)
            bounds[i] = m_Box[i];
    }
    float GetArea() const override { return (m_Box[2] - m_Box[0]) * (m_Box[3] - m_Box[1]); }
    uint32_t GetPointCount() const override { return 0; }
    P2f GetPoint(uint32_t) const override { return P2f(0.0f, 0.0f); }

    int32_t m_Tile;
    uint32_t m_Vertices;
    uint32_t m_Indices;
    uint32_t m_Value = 0x11223344u;
    float m_Box[4];
};

class scaCarpetDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The carpet hooks a test fills (the patch visibility) go back to what they were when it ends.
        scaGetCarpetHooks();
        m_KeptHooks = std::make_unique<vhKeptHooks>();
        m_Engine = qgEngineDx::Create();
        // The null machine has to be in place before InitDirect3D, which starts the engine on it.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        cLinkTable::Publish(&m_Links);
    }
    void TearDown() override
    {
        // The drawer goes first, while the device behind its tile buffers still exists. The link
        // table is withdrawn before the engine ends, and the hooks are put back last.
        m_Draw.reset();
        cLinkTable::Publish(nullptr);
        m_Engine->End3D();
        qgEngineDx::Destroy();
        m_KeptHooks.reset();
    }
    void SetMap(uint32_t x, uint32_t y)
    {
        // Works on a copy of the current dimensions, so only the two cell counts change and the
        // cell size used by Span stays as it was.
        tcMapDimensions dimensions = m_Terrain.GetDimensions();
        dimensions.m_CellsX = x;
        dimensions.m_CellsY = y;
        m_Terrain.SetMapDimensions(dimensions);
    }
    // The world width of one draw cell, which covers 64 terrain cells in each direction.
    float Span() const { return 64.0f * m_Terrain.GetDimensions().m_CellSize; }

    // Made in SetUp, once the carpet hooks' table exists, so that its entries are kept too.
    std::unique_ptr<vhKeptHooks> m_KeptHooks;
    qgEngineDx* m_Engine = nullptr;
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    // Made with the fixture, before SetUp has created an engine, so building a drawer must not
    // need a device.
    std::unique_ptr<scaCarpetDraw> m_Draw = std::make_unique<scaCarpetDraw>();
};

TEST_F(scaCarpetDrawTest, CellsFollowTheTerrainSizeAndDropTheRemainders)
{
    // The counts are whole divisions by 64: 100 gives 1 and drops 36 terrain cells, while 384 by
    // 128 gives 6 by 2. A side of 63 gives 0, so the last case has no draw cells at all and the
    // loop over them does not run.
    const struct
    {
        uint32_t m_X, m_Y;
        int32_t m_CellsX, m_CellsY;
    } cases[] = {{192, 192, 3, 3}, {100, 100, 1, 1}, {384, 128, 6, 2}, {63, 64, 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_X);
        SetMap(c.m_X, c.m_Y);
        m_Draw->BuildCells();
        EXPECT_EQ(m_Draw->GetCellsX(), c.m_CellsX);
        EXPECT_EQ(m_Draw->GetCellsY(), c.m_CellsY);
        EXPECT_EQ(m_Draw->GetCellCount(), uint32_t(c.m_CellsX * c.m_CellsY));
        for (uint32_t i = 0; i < m_Draw->GetCellCount(); ++i)
            EXPECT_TRUE(m_Draw->GetCell(i)->m_Dirty && m_Draw->GetCell(i)->m_Visible && !m_Draw->GetCell(i)->m_Forced);
    }
}

TEST_F(scaCarpetDrawTest, ACarpetOverThreeCellsIsDrawnByItsHomeCellWhenOneOtherIsVisible)
{
    SetMap(192, 192);
    m_Draw->BuildCells();
    // Home in cell 1, reaching cells 0 and 2 of the first row.
    TestCarpet wide(Span() - 1000.0f, 100.0f, 2.0f * Span() + 1000.0f, 900.0f, 3, 6, 6);
    m_Draw->AddCarpet(wide);
    // The home cell comes first, then the other cells touched. The carpet runs from 1000 before
    // the end of cell 0 to 1000 into cell 2, so its centre is at 1.5 spans, inside cell 1.
    ASSERT_EQ(wide.GetDrawCells(), (qkVector<uint32_t>{1, 0, 2}));
    // Only cell 2 shows.
    scaGetCarpetHooks().m_IsTerrainPatchVisible = [](int32_t column, int32_t row) { return column == 2 && row == 0; };
    // Cell 2 passes the hook and is visible. Cells 0 and 1 fail it but are touched by the same
    // carpet, so they are marked forced instead, and the six cells the carpet does not reach get
    // neither mark.
    m_Draw->MarkVisibleCells();
    for (uint32_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(m_Draw->GetCell(i)->m_Visible, i == 2) << i;
        EXPECT_EQ(m_Draw->GetCell(i)->m_Forced, i == 1 || i == 0) << i;
    }
    m_Draw->RebuildDirty();
    // Only the home cell owns geometry. Cell 0 lists the carpet as well but gets no tile,
    // otherwise the carpet would be drawn twice.
    ASSERT_NE(m_Draw->GetCell(1)->GetTile(3), nullptr);
    EXPECT_EQ(m_Draw->GetCell(0)->GetTile(3), nullptr);
    pfRenderDevice& device = m_Engine->GetDevice();
    // Recording starts after the rebuild, so the list holds only what Render sends.
    device.RecordCalls(true);
    m_Draw->Render(nullptr);
    uint32_t draws = 0;
    for (const pfDeviceCall& call : device.GetCalls())
        draws += call.m_Kind == pfDeviceCall::DrawIndexed;
    // Without the effect nothing is drawn; with it, the home cell's one tile.
    EXPECT_EQ(draws, 0u);
}

TEST_F(scaCarpetDrawTest, UploadsReuseTheBuffersBelowTheirCapacityAndGrowWithTheSlack)
{
    // The effect is here only for its two vertex layouts, which UploadTile needs; no technique or
    // texture of it is used.
    shdFXCarpet effect;
    effect.LoadEffect(nullptr);
    scaCarpetTileBuffers tile;
    std::vector<scaCarpetVertex> vertices(70000);
    std::vector<uint32_t> values(70000, 7u), indices(70000);
    // Each index equals its own position, so any entry read back later shows at once whether it
    // was kept.
    for (uint32_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    // A count must stay below the capacity to reuse a buffer; on reaching it, the vertex buffer
    // grows to the count plus 100 and the index buffer to the count plus 200. So 200 vertices in a
    // capacity of 200 give 300, and 350 indices in 350 give 550. m_NewBuffers speaks of the
    // position buffer alone, which is why the last row says false although its index capacity
    // grows.
    const struct
    {
        uint32_t m_Vertices, m_Indices, m_VertexCapacity, m_IndexCapacity;
        bool m_NewBuffers;
    } cases[] = {{100, 150, 200, 350, true},
                 {150, 300, 200, 350, false},
                 {200, 300, 300, 350, true},
                 {200, 350, 300, 550, false}};
    // Null at first, so the first upload counts as a new buffer.
    const qgVBDx* previous = nullptr;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Vertices);
        tile.m_VertexCount = c.m_Vertices;
        tile.m_IndexCount = c.m_Indices;
        ASSERT_TRUE(tile.UploadTile(vertices.data(), values.data(), indices.data(), effect.GetPositionLayout(),
                                    effect.GetValueLayout()));
        EXPECT_EQ(tile.m_VertexCapacity, c.m_VertexCapacity);
        EXPECT_EQ(tile.m_IndexCapacity, c.m_IndexCapacity);
        EXPECT_EQ(tile.m_Positions.get() != previous, c.m_NewBuffers);
        EXPECT_EQ(tile.m_Positions->GetVertexCount(), c.m_VertexCapacity);
        // Positions and values are separate streams, of 24 and 4 bytes per vertex, which lets the
        // values be rewritten without touching the positions.
        EXPECT_EQ(tile.m_Positions->GetStride(), 24u);
        EXPECT_EQ(tile.m_Values->GetStride(), 4u);
        EXPECT_FALSE(tile.Has32BitIndices());
        previous = tile.m_Positions.get();
    }
    // More vertices than 16 bits name: 32-bit indices that keep every value.
    tile.m_VertexCount = 70000;
    // 69999 is 23333 whole triangles, and the last index used is 69998.
    tile.m_IndexCount = 69999;
    ASSERT_TRUE(tile.UploadTile(vertices.data(), values.data(), indices.data(), effect.GetPositionLayout(),
                                effect.GetValueLayout()));
    ASSERT_TRUE(tile.Has32BitIndices());
    void* bytes = nullptr;
    ASSERT_EQ(tile.m_Indices->GetDeviceBuffer()->Lock(0, 0, bytes, 0), pfD3D_OK);
    // Cut to 16 bits, 69998 would read back as 4462, so this entry tells the two index sizes
    // apart.
    EXPECT_EQ(static_cast<const uint32_t*>(bytes)[69998], 69998u);
    tile.m_Indices->GetDeviceBuffer()->Unlock();
    // A release must clear the capacities along with the buffers. A capacity left behind would let
    // the next upload take the reuse path with no buffer to write to.
    tile.ReleaseTile();
    EXPECT_EQ(tile.m_VertexCapacity + tile.m_IndexCapacity + tile.m_VertexCount + tile.m_IndexCount, 0u);
    EXPECT_FALSE(tile.m_Positions || tile.m_Values || tile.m_Indices);
}

TEST_F(scaCarpetDrawTest, ARebuildKeepsOnlyTilesWithVerticesAndIndicesAndRefillsValues)
{
    SetMap(64, 64);
    m_Draw->BuildCells();
    // The three carpets share one box and so one cell, but each fills a tile of its own: tile 0 is
    // complete, tile 1 has vertices without indices, and tile 2 has indices without vertices.
    TestCarpet full(10, 10, 20, 20, 0, 4, 6), noIndices(10, 10, 20, 20, 1, 4, 0), noVertices(10, 10, 20, 20, 2, 0, 6);
    for (TestCarpet* carpet : {&full, &noIndices, &noVertices})
        m_Draw->AddCarpet(*carpet);
    m_Draw->RebuildDirty();
    // The reference stays good to the end of the test because BuildCells is not called again.
    scaCarpetDrawCell& cell = *m_Draw->GetCell(0);
    EXPECT_FALSE(cell.m_Dirty);
    ASSERT_NE(cell.GetTile(0), nullptr);
    EXPECT_EQ(cell.GetTile(1), nullptr);
    EXPECT_EQ(cell.GetTile(2), nullptr);
    EXPECT_EQ(cell.GetTile(0)->m_VertexCount, 4u);
    // A colour change refills the value stream alone.
    full.m_Value = 0xFF00FF00u;
    m_Draw->RefreshValues();
    void* bytes = nullptr;
    ASSERT_EQ(cell.GetTile(0)->m_Values->GetDeviceBuffer()->Lock(0, 0, bytes, 0), pfD3D_OK);
    // Entry 3 belongs to the last of the four vertices, so the refill is seen to reach the end of
    // the carpet.
    EXPECT_EQ(static_cast<const uint32_t*>(bytes)[3], 0xFF00FF00u);
    cell.GetTile(0)->m_Values->GetDeviceBuffer()->Unlock();
    // The carpet gone, the tile's buffers go at the next rebuild.
    m_Draw->RemoveCarpet(full);
    m_Draw->RebuildDirty();
    EXPECT_EQ(cell.GetTile(0), nullptr);
}

TEST_F(scaCarpetDrawTest, AVersionZeroCellKeepsItsHomeListAndAYSizeChangeRebuilds)
{
    // The words are version 0, a count of 2 and the two home entries 7 and 9. Nothing follows
    // them, so reading an overlap list from this version would run past the end.
    std::vector<uint32_t> words = {0, 2, 7, 9};
    qkStreamBin stream;
    stream.CreateCopy(words.data(), uint32_t(words.size() * 4));
    stream.SetMode(qkSTREAM_MODE_READ);
    scaCarpetDrawCell cell;
    // Cleared first, so that the flag found set afterwards must come from Serialize: a loaded cell
    // has no tiles yet and needs a rebuild.
    cell.m_Dirty = false;
    ASSERT_TRUE(cell.Serialize(stream));
    EXPECT_EQ(cell.m_Home.size(), 2u);
    EXPECT_TRUE(cell.m_Overlap.empty());
    EXPECT_TRUE(cell.m_Dirty);

    SetMap(192, 192);
    m_Draw->BuildCells();
    TestCarpet carpet(100, 100, 200, 200, 0, 4, 6);
    m_Draw->AddCarpet(carpet);
    qkVector<scaCarpet*> all{&carpet};
    // The same size: nothing is rebuilt.
    m_Draw->LinkSituation(all);
    EXPECT_EQ(m_Draw->GetCellCount(), 9u);
    // Only the rows change: the cells follow, and the carpet is registered again.
    SetMap(192, 256);
    m_Draw->LinkSituation(all);
    // 256 / 64 gives 4 rows, and with the 3 columns unchanged that makes 12 cells. A comparison of
    // the columns alone would miss this change.
    EXPECT_EQ(m_Draw->GetCellsY(), 4);
    EXPECT_EQ(m_Draw->GetCellCount(), 12u);
    // The old registration must be replaced and not added to: the carpet names cell 0 once, and
    // that cell's home list holds it once.
    EXPECT_EQ(carpet.GetDrawCells(), qkVector<uint32_t>{0});
    EXPECT_EQ(m_Draw->GetCell(0)->m_Home.size(), 1u);
}

// The carpet effect of the sample data, read from a copy of the shader folder as the program's data lays it.
class scaCarpetEffectTest : public scaCarpetDrawTest
{
protected:
    void SetUp() override
    {
        scaCarpetDrawTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("scaCarpetEffectTest"));
        std::filesystem::create_directories(m_Folder.Path() / "data" / "shader");
        // The source folder is spelled Shader and the copy shader. The difference matters where
        // file names are case-sensitive, so relative paths must use the lower-case form.
        for (const char* name : {"Carpet_2.fx", "CarpetCommon.fxh"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Shader" / name,
                                       m_Folder.Path() / "data" / "shader" / name);
        // The current folder belongs to the whole process, so it is remembered before the change
        // for TearDown to put back.
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
    }
    void TearDown() override
    {
        // Comes first, so that the process has left the temporary folder before m_Folder is
        // destroyed with the fixture.
        std::filesystem::current_path(m_Kept);
        scaCarpetDrawTest::TearDown();
    }
    std::string Effect() const { return (m_Folder.Path() / "data" / "shader" / "Carpet_2.fx").string(); }

    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
};

TEST_F(scaCarpetEffectTest, TheTechniqueFollowsThePixelShadersAndTheHalfFloatTextures)
{
    // Technique t0 needs both pixel shader 2.0 and half-float textures. The second row takes away
    // the texture format and the third lowers the shader version to 1.1, and either one alone
    // leads to t1.
    const struct
    {
        uint32_t m_Version;
        bool m_HalfFloat;
        const char* m_Technique;
    } cases[] = {{0xFFFF0200u, true, "t0"}, {0xFFFF0200u, false, "t1"}, {0xFFFF0101u, true, "t1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Technique);
        // The adapter's formats are part of the machine given before InitDirect3D, so each case
        // needs a new engine. The last one is left in m_Engine for TearDown to end.
        m_Engine->End3D();
        qgEngineDx::Destroy();
        pfNullMachine machine = pfDefaultNullMachine();
        std::vector<uint32_t>& formats = machine.m_Adapters[0].m_TextureFormats;
        // Any entry already in the default list is removed first. Otherwise the case without
        // half-float textures would still find the format, and the other cases might hold it
        // twice.
        std::erase(formats, uint32_t(pfD3DFMT_A16B16G16R16F));
        if (c.m_HalfFloat)
            formats.push_back(pfD3DFMT_A16B16G16R16F);
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Engine->SetPixelShaderVersion(c.m_Version);
        shdFXCarpet effect;
        ASSERT_TRUE(effect.LoadEffect(Effect().c_str()));
        EXPECT_STREQ(effect.GetEffect()->GetTechniqueName(effect.GetTechnique()), c.m_Technique);
        EXPECT_EQ(effect.GetEffect()->GetCurrentTechnique(), effect.GetTechnique());
        // Each handle must be found whichever technique was chosen; the name is printed because an
        // index alone would say little on a failure.
        for (uint32_t i = 0; i < shdFXCarpet::HandleCount; ++i)
            EXPECT_NE(effect.GetHandle(i), nullptr) << shdFXCarpet::HANDLE_NAMES[i];
        // The engine's shadow-map controller is on path 1; fog always; no receiving without the options.
        ASSERT_EQ(effect.GetDefines().GetCount(), 2u);
        EXPECT_STREQ(effect.GetDefines().GetDefines()[0].first, "_NV_SHADOW");
        EXPECT_STREQ(effect.GetDefines().GetDefines()[1].first, "_FOG_D");
    }
}

// The carpets keep an effect of their own; the other effect shaders share the bank's.
TEST_F(scaCarpetEffectTest, EachCarpetEffectHoldsACopyOfItsOwn)
{
    shdFXCarpet first, second;
    ASSERT_TRUE(first.LoadEffect(Effect().c_str()));
    ASSERT_TRUE(second.LoadEffect(Effect().c_str()));
    EXPECT_NE(first.GetEffect(), second.GetEffect());
    shdFXShader shared;
    // The same file and the same definitions are used, so a different effect object cannot be put
    // down to different input.
    ASSERT_TRUE(shared.LoadFile(Effect().c_str(), first.GetDefines()));
    EXPECT_NE(shared.GetEffect(), first.GetEffect());
    EXPECT_NE(shared.GetEffect(), second.GetEffect());
}

TEST_F(scaCarpetEffectTest, AnEmptyTileSetsNothingAndACopySharesTheTextures)
{
    shdFXCarpet effect;
    ASSERT_TRUE(effect.LoadEffect(Effect().c_str()));
    EXPECT_EQ(effect.GetPassCount(), 1u);
    pfRenderDevice& device = m_Engine->GetDevice();
    // Only the address of this variable matters: it stands in for a texture, so any change of
    // stage 0 shows up as a different pointer.
    int marker = 0;
    device.SetTexture(0, &marker);
    device.RecordCalls(true);
    // Neither tile has a texture yet. Both calls must leave the device alone, so the marker set
    // above is still on stage 0.
    effect.ActivateTile(5);
    effect.ActivateTile(40);
    EXPECT_TRUE(device.GetCalls().empty());
    EXPECT_EQ(device.GetTexture(0), &marker);

    qgTextureCtrl::Texture texture;
    // The fixture copies no file of this name, yet the test counts on a texture object coming
    // back: it is dereferenced at the end.
    m_Engine->GetTextureCtrl().LoadTextureDXT5(texture, qkString("missing-tile.dds"), 0);
    effect.SetCarpetTexture(5, texture);
    auto copy = std::make_unique<shdFXCarpet>();
    copy->Copy(effect);
    EXPECT_EQ(copy->GetTexture(5).get(), texture.get());
    EXPECT_EQ(copy->GetHandle(shdFXCarpet::SunDir), effect.GetHandle(shdFXCarpet::SunDir));
    // The count is taken while the copy is alive. One fewer after the reset means that the copy
    // held exactly one reference and gave it back.
    const long held = texture.use_count();
    copy.reset();
    EXPECT_EQ(texture.use_count(), held - 1);
    // The same call that did nothing above now sets stage 0, because tile 5 has a texture.
    effect.ActivateTile(5);
    EXPECT_EQ(device.GetTexture(0), texture->GetD3DTexture());
}

TEST_F(scaCarpetEffectTest, TheDrawerDrawsEachVisibleTileOfEachCellOnce)
{
    SetMap(192, 192);
    m_Draw->BuildCells();
    // The drawer's effect is made by Init from the virtual table's path; without one it still makes the effect.
    m_Draw->Init();
    ASSERT_NE(m_Draw->GetEffect(), nullptr);
    ASSERT_TRUE(m_Draw->GetEffect()->LoadEffect(Effect().c_str()));
    // a and c share cell 0 but use tiles 0 and 7, while b lies one span to the right in cell 1 and
    // uses tile 0. That makes three pairs of cell and tile, hence three draws.
    TestCarpet a(100, 100, 200, 200, 0, 4, 6), b(Span() + 100, 100, Span() + 200, 200, 0, 4, 6),
        c(100, 100, 200, 200, 7, 8, 12);
    for (TestCarpet* carpet : {&a, &b, &c})
        m_Draw->AddCarpet(*carpet);
    m_Draw->RebuildDirty();
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    qgRenderContext context;
    ASSERT_NE(m_Draw->GetCell(0)->GetTile(0), nullptr);
    ASSERT_NE(m_Draw->GetCell(1)->GetTile(0), nullptr);
    // MarkVisibleCells is not called in this test, so Render relies on cells being visible from
    // the moment they are built.
    ASSERT_TRUE(m_Draw->GetCell(0)->m_Visible);
    m_Draw->Render(&context);
    uint32_t draws = 0;
    for (const pfDeviceCall& call : device.GetCalls())
        draws += call.m_Kind == pfDeviceCall::DrawIndexed;
    // Tile 0 of cells 0 and 1, then tile 7 of cell 0; the program is gone after the effect ends.
    EXPECT_EQ(draws, 3u);
    EXPECT_EQ(device.GetProgram(), nullptr);
    EXPECT_EQ(device.GetRenderState(22), 1u);
}

// The sample effect's includes, read from the data's shader folder; counts what is still open.
class DataInclude : public pfEffectInclude
{
public:
    int32_t Open(const char* name, const void*& data, uint32_t& bytes) override
    {
        std::ifstream in(std::filesystem::path(VH_DATA_DIR) / "Shader" / name, std::ios::binary);
        if (!in)
            return pfD3DERR_NOTAVAILABLE;
        // A list is used because adding to it does not move the strings it already holds. The
        // pointers given out for earlier includes stay valid while a nested one is opened, and the
        // texts live as long as this object.
        m_Texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        data = m_Texts.back().data();
        bytes = uint32_t(m_Texts.back().size());
        // Counted only after a successful read, so a name that cannot be opened calls for no
        // matching Close.
        ++m_Open;
        return pfD3D_OK;
    }
    void Close(const void*) override { --m_Open; }
    std::list<std::string> m_Texts;
    int m_Open = 0;
};

// Every set of definitions the carpet effect is loaded with compiles on the GL device, both techniques.
TEST(scaCarpetEffectGLTest, TheSampleEffectCompilesUnderEveryDefinitionSet)
{
    std::string why;
    std::unique_ptr<pfDirect3D> system = pfCreateGLDirect3D(&why);
    if (!system)
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 8;
    p.BackBufferHeight = 8;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    p.Windowed = true;
    pfRenderDevice* made = nullptr;
    ASSERT_EQ(system->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, made),
              pfD3D_OK);
    // Takes ownership of the raw pointer from CreateDevice. As it is declared after system, the
    // device is destroyed before the system that made it.
    std::unique_ptr<pfRenderDevice> device(made);
    const std::string path = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "Carpet_2.fx").string();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* const shadows[] = {nullptr, "_NV_SHADOW", "_ATI_SHADOW"};
    // Two receive settings times three shadow paths give six sets, and the fog definition is in
    // each of them.
    for (int receive = 0; receive < 2; ++receive)
        for (const char* shadowPath : shadows)
        {
            std::vector<pfEffectDefine> defines;
            if (receive != 0)
                defines.push_back({"_B_SHADOW_RECEIVE", "1"});
            if (shadowPath != nullptr)
                defines.push_back({shadowPath, "1"});
            defines.push_back({"_FOG_D", "1"});
            // The array is passed without a count, so a pair of nulls has to close it.
            defines.push_back({nullptr, nullptr});
            DataInclude include;
            pfEffect* effect = nullptr;
            std::string errors;
            EXPECT_EQ(pfEffect::Create(*device, text.data(), uint32_t(text.size()), "Carpet_2.fx", defines.data(),
                                       &include, 0, effect, &errors),
                      pfD3D_OK)
                << errors;
            // Each include opened during the compile must have been closed again by the time
            // Create returns.
            EXPECT_EQ(include.m_Open, 0);
            ASSERT_NE(effect, nullptr) << errors;
            EXPECT_NE(effect->GetTechniqueByName("t0"), nullptr);
            EXPECT_NE(effect->GetTechniqueByName("t1"), nullptr);
            // The effect was made on this device and is released here, inside the loop, while the
            // device still exists.
            effect->Release();
        }
}

} // namespace
