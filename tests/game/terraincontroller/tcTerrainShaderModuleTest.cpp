// Tests of the terrain shader module: terrain sets read from files, the falloff table, the patch grid, layer
// weights and strips worked out by hand, refreshes, the saved layer block and the splatting passes on the
// engine's null device.
#include "tcTerrainShaderModule.h"

#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "shdFXInfluence.h"
#include "shdFXTerrain.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainDraw.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A started terrain controller whose shader module reads the set files the test writes.
class tcTerrainShaderModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("tcTerrainShaderModuleTest"));
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Shader = m_Terrain->GetShaderModule();
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
    }
    // Writes the text as a set file and reads it into the module's layers.
    void LoadSet(const char* text, bool contents = false)
    {
        const std::string path = (m_Folder.Path() / "set.ini").string();
        std::ofstream(path) << text;
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString(path.c_str()), false, false));
        m_Shader->LoadTerrainSetFrom(ini, contents);
    }
    // A square map of the size; the patches are built again (the layers stay, the settings name no set).
    void SetMap(uint32_t size)
    {
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = size;
        m_Terrain->SetMapDimensions(d);
    }
    tcTerrainInfoMap& Info() { return *m_Terrain->GetTerrainModule()->GetInfoMap(); }
    tcTerrainDraw* Draw(uint32_t patch, uint32_t slot) { return m_Shader->GetPatches()[patch]->GetDraw(slot); }

    vhTempFolder m_Folder;
    tcTerrainController* m_Terrain = nullptr;
    tcTerrainShaderModule* m_Shader = nullptr;
};

const char* const s_TwoFlat = "[DEFAULT0]\nTexture0=grass.tga\n[DEFAULT1]\nTexture0=soil.tga\n";

std::string Describe(const tcTerrainShaderModule& shader)
{
    std::string out;
    for (uint32_t i = 0; i < shader.GetLayerCount(); ++i)
    {
        const tcTerrainShaderBase* l = shader.GetLayer(i);
        out += std::to_string(l->m_Kind) + ":" + std::to_string(l->m_Group) + "." + std::to_string(l->m_Index) + "m" +
               std::to_string(l->m_Mapping) + " ";
    }
    return out;
}

} // namespace

TEST_F(tcTerrainShaderModuleTest, SetFilesGiveTheirLayersInFileOrderWithTheRockMappingsAndTheSpecialLayers)
{
    struct Case
    {
        const char* m_Name;
        const char* m_File;
        const char* m_Layers;
    } cases[] = {
        {"two flat layers and a planar rock", "[DEFAULT0]\n[DEFAULT1]\n[ROCK0]\nMapping=0\n",
         "0:0.0m0 0:0.1m0 0:1.0m0 0:1.1m1 0:1.2m2 0:1.3m3 0:1.4m4 0:1.5m5 0:1.6m6 1:2.0m0 2:3.0m0 "},
        {"a gap stops the reading", "[DEFAULT0]\n[DEFAULT2]\n", "0:0.0m0 1:2.0m0 2:3.0m0 "},
        {"no layer sections", "[MAPPINGANGLE]\nTiltMappingAngle=30\n", "1:2.0m0 2:3.0m0 "},
        {"a mapped rock gets the six other mappings", "[ROCK0]\nMapping=YTilt\n",
         "0:1.0m5 0:1.1m0 0:1.2m1 0:1.3m2 0:1.4m3 0:1.5m4 0:1.6m6 1:2.0m0 2:3.0m0 "},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        LoadSet(k.m_File, true);
        EXPECT_EQ(Describe(*m_Shader), k.m_Layers);
    }
    // The angles: 90 degrees vertical, 30 tilt.
    LoadSet("[MAPPINGANGLE]\nTiltMappingAngle=30\n");
    EXPECT_NEAR(m_Shader->GetMappingAngle(0)[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m_Shader->GetMappingAngle(1)[0], 0.8660254f, 1e-6f);
    EXPECT_NEAR(m_Shader->GetMappingAngle(1)[1], 0.5f, 1e-6f);
}

TEST_F(tcTerrainShaderModuleTest, LookupsWrapTheIndexAndFindTheMappingOfTheSameTextures)
{
    LoadSet("[DEFAULT0]\n[DEFAULT1]\n[DEFAULT2]\n[ROCK0]\nTexture0=rock.tga\n[ROCK1]\nTexture0=cliff.tga\n"
            "Mapping=X\n[MINIMAP_RESOURCE]\nColor=1 2 3 4\n",
            true);
    EXPECT_EQ(m_Shader->FindLayer(0, 5), m_Shader->GetLayer(2)); // 5 mod 3
    EXPECT_EQ(m_Shader->FindLayer(0, -1), m_Shader->GetLayer(2));
    EXPECT_EQ(m_Shader->CountTexturedLayersInGroup(1), 14u);
    EXPECT_EQ(m_Shader->CountLayersInGroup(2), 1u);
    EXPECT_EQ(m_Shader->FindLayer(2, 0), nullptr) << "a special layer is no textured layer";
    // ROCK1 (mapping X) and its planar copy share its textures; ROCK0's mapping-1 copy has its own.
    const tcTerrainShaderBase* planar = m_Shader->FindLayerWithMapping(1, 1, 0);
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->m_TextureName[0], "cliff.tga");
    EXPECT_NE(planar->m_Index, 1);
    const tcTerrainShaderBase* x = m_Shader->FindLayerWithMapping(1, 0, 1);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_TextureName[0], "rock.tga");
    EXPECT_EQ(m_Shader->GetResourceColour() >> 24, 0xFFu) << "alpha forced to 255";
    std::vector<tcTerrainShaderBase*> rocks;
    m_Shader->CollectLayersOfGroup(1, rocks);
    EXPECT_EQ(rocks.size(), 14u);
}

TEST_F(tcTerrainShaderModuleTest, TheDrawOrderIsStableAmongEqualPrioritiesAndLayerKeysAreRead)
{
    LoadSet("[DEFAULT0]\nTransitionPriority=2\nScaleMapping=3\n[DEFAULT1]\nTransitionPriority=1\n"
            "[DEFAULT2]\nTransitionPriority=2\nMapping=XTiltInv\n[DEFAULT3]\nTransitionPriority=1\n",
            true);
    EXPECT_EQ(m_Shader->GetDrawOrder(), (std::vector<uint32_t>{1, 3, 0, 2}));
    EXPECT_FLOAT_EQ(m_Shader->GetLayer(0)->m_ScaleMapping, 3.0f);
    EXPECT_EQ(m_Shader->GetLayer(2)->m_Mapping, 3);
    // Without contents only the entries are made.
    LoadSet("[DEFAULT0]\nTransitionPriority=2\nScaleMapping=3\n", false);
    EXPECT_FLOAT_EQ(m_Shader->GetLayer(0)->m_ScaleMapping, 1.0f);
    EXPECT_EQ(m_Shader->GetLayer(0)->m_TransitionPriority, 0);
}

TEST_F(tcTerrainShaderModuleTest, TheFalloffTableAndThePatchGridFollowTheMap)
{
    const uint8_t expected[25] = {0,   73, 94, 73,  0,   73,  147, 184, 147, 73, 94, 184, 255,
                                  184, 94, 73, 147, 184, 147, 73,  0,   73,  94, 73, 0};
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(m_Shader->GetFalloff()[i], expected[i]) << i;
    struct Case
    {
        uint32_t m_Size, m_Patches;
    } cases[] = {{192, 9}, {128, 4}, {63, 0}, {200, 9}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Size);
        SetMap(k.m_Size);
        ASSERT_EQ(m_Shader->GetPatches().size(), k.m_Patches);
        if (k.m_Patches == 9)
        {
            const auto& p = m_Shader->GetPatches();
            EXPECT_EQ(p[0]->GetWidth(), 65u);
            EXPECT_EQ(p[1]->GetWidth(), 65u);
            EXPECT_EQ(p[2]->GetWidth(), 64u);
            EXPECT_EQ(p[8]->GetHeight(), 64u);
            EXPECT_EQ(p[5]->GetOriginColumn(), 128u);
            EXPECT_EQ(p[5]->GetOriginRow(), 64u);
            // Grid row 0 lies at the top of the map.
            EXPECT_EQ(p[0]->TerrainRow(0), int32_t(k.m_Size) - 1);
        }
    }
    SetMap(192);
    m_Shader->GetPatches()[2]->SetVisible(false);
    // Patch 2 is column 2 of the top row: row 2 counted from world y = 0.
    EXPECT_FALSE(m_Shader->IsPatchVisibleAt(2, 2));
    m_Shader->GetPatches()[2]->SetVisible(true);
    m_Shader->GetPatches()[6]->SetVisible(false);
    EXPECT_FALSE(m_Shader->IsPatchVisibleAt(0, 0));
    EXPECT_TRUE(m_Shader->IsPatchVisibleAt(3, 0)) << "outside the grid";
    EXPECT_TRUE(m_Shader->IsPatchVisibleAt(0, -1));
}

TEST_F(tcTerrainShaderModuleTest, WeightsAndTheStripOfALayerAroundOneSampleAreTheFalloffAtItsDistance)
{
    LoadSet(s_TwoFlat);
    SetMap(64);
    // Everything DEFAULT0, one DEFAULT1 sample (variant 0) at column 10, row 20.
    Info().GetSplattingMap().At(10, 20) = 1 << 1;
    m_Terrain->OnPaintChanged(0, 0, 63, 63);
    ASSERT_EQ(m_Shader->GetPatches().size(), 1u);
    const tcTerrainDraw* one = Draw(0, 1);
    ASSERT_NE(one, nullptr);
    // Map rows are terrain rows here (the patch's bottom row is 0).
    const tcTerrainWeights& c = one->GetCoverage();
    EXPECT_FALSE(c.m_None);
    EXPECT_FALSE(c.m_Full);
    EXPECT_EQ(c.At(10, 20), 255);
    EXPECT_EQ(c.At(11, 20), 184);
    EXPECT_EQ(c.At(11, 21), 147);
    EXPECT_EQ(c.At(12, 20), 94);
    EXPECT_EQ(c.At(11, 22), 73);
    EXPECT_EQ(c.At(12, 22), 0);
    EXPECT_EQ(c.At(13, 20), 0);
    EXPECT_EQ(one->GetVariant().At(10, 20), 0) << "no variant-1 sample: the first texture";
    // DEFAULT0 is everywhere but at that sample, whose nearest DEFAULT0 neighbour is one step away.
    const tcTerrainDraw* zero = Draw(0, 0);
    EXPECT_EQ(zero->GetCoverage().At(10, 20), 184);
    EXPECT_EQ(zero->GetCoverage().At(30, 30), 255);
    EXPECT_FALSE(zero->GetCoverage().m_Full);
    // DEFAULT1's strip: cell rows 41 to 44 hold cells 7 to 12, rows 40 and 45 cells 8 to 11 (the corner
    // samples have no coverage): 10 + 4 x 16 + 12 indices.
    EXPECT_EQ(one->GetIndexCount(), 86u);
    EXPECT_EQ(one->GetIndices()[0], 8 + 41 * 64);
    EXPECT_EQ(one->GetIndices()[1], 8 + 40 * 64);
    // The special layers cover every cell: 63 rows of 128 indices and 62 joins of 2.
    EXPECT_EQ(Draw(0, 2)->GetIndexCount(), 63u * 128u + 62u * 2u);
    // A second sample leaves a gap in every row: the runs are joined by repeating an index at each end.
    Info().GetSplattingMap().At(20, 20) = 1 << 1;
    m_Terrain->OnPaintChanged(0, 0, 63, 63);
    const std::vector<uint16_t>& strip = Draw(0, 1)->GetIndices();
    ASSERT_EQ(strip.size(), 174u);
    EXPECT_EQ(strip[9], 12 + 40 * 64);
    EXPECT_EQ(strip[10], 12 + 40 * 64);
    EXPECT_EQ(strip[11], 18 + 41 * 64);
    EXPECT_EQ(strip[12], 18 + 41 * 64);
    EXPECT_GE(Draw(0, 1)->GetIndexCapacity(), 1u);
}

TEST_F(tcTerrainShaderModuleTest, FullCoverageKeepsNoMapAndALayerOnlyOutsideThePatchDrawsNothingThere)
{
    LoadSet(s_TwoFlat);
    SetMap(128);
    // DEFAULT1 only on column 65, next to the boundary of the left patches (columns 0 to 64).
    for (uint32_t row = 0; row < 128; ++row)
        Info().GetSplattingMap().At(66, row) = 1 << 1;
    m_Terrain->OnPaintChanged(0, 0, 127, 127);
    // Patches 0 and 1 are the top row; patch 0 spans columns 0 to 64.
    const tcTerrainDraw* left = Draw(0, 1);
    EXPECT_TRUE(left->GetCoverage().m_None);
    EXPECT_TRUE(left->GetCoverage().m_Map.empty());
    EXPECT_EQ(left->GetIndexCount(), 0u);
    const tcTerrainDraw* flat = Draw(0, 0);
    EXPECT_TRUE(flat->GetCoverage().m_Full);
    EXPECT_TRUE(flat->GetCoverage().m_Map.empty());
    EXPECT_EQ(flat->GetIndexCount(), 64u * 130u + 63u * 2u);
}

TEST_F(tcTerrainShaderModuleTest, RefreshesRebuildTheOverlappingPatchesOrWaitForTheFlush)
{
    LoadSet(s_TwoFlat);
    SetMap(192);
    const auto& patches = m_Shader->GetPatches();
    std::vector<uint32_t> before;
    for (const tcTerrainPatch* p : patches)
        before.push_back(p->GetGeometryBuilds());
    // Storage rows 0 to 10 are the bottom grid row (patches 6 to 8); columns 60 to 70 touch two columns.
    m_Terrain->OnHeightsChanged(60, 0, 70, 10, false);
    for (uint32_t i = 0; i < patches.size(); ++i)
        EXPECT_EQ(patches[i]->GetGeometryBuilds() - before[i], (i == 6 || i == 7) ? 1u : 0u) << i;
    // Deferred: lowering a sample under the water marks the patch, the flush rebuilds it.
    m_Shader->RequestPatchRefresh();
    m_Terrain->GetHeightField()->GetHeights().At(100, 100) = 10;
    m_Terrain->OnHeightsChanged(100, 100, 100, 100, false);
    EXPECT_TRUE(patches[4]->IsGeometryPending());
    EXPECT_FALSE(patches[4]->HasWater());
    m_Shader->RefreshPendingPatches();
    EXPECT_FALSE(patches[4]->IsGeometryPending());
    EXPECT_TRUE(patches[4]->HasWater());
    EXPECT_FALSE(m_Shader->IsRefreshPending());
}

TEST_F(tcTerrainShaderModuleTest, TheVertexHoldsTheSampleTheNormalAndTheTangent)
{
    LoadSet(s_TwoFlat);
    SetMap(64);
    qmArray2<uint16_t>& h = m_Terrain->GetHeightField()->GetHeights();
    h.At(11, 63) = 4096 + 800; // one cell size higher to the right of (10, 63)
    m_Terrain->OnHeightsChanged(0, 0, 63, 63, false);
    const std::vector<uint8_t>& v = m_Shader->GetPatches()[0]->GetVertices();
    // Patch row 0 is terrain row 63; vertex 10 is column 10.
    const uint8_t* vertex = v.data() + 10 * tcTerrainPatch::VERTEX_BYTES;
    int16_t position[3];
    std::memcpy(position, vertex, 6);
    EXPECT_EQ(position[0], 10);
    EXPECT_EQ(position[1], 63);
    EXPECT_EQ(position[2], 4096 - 32768);
    uint32_t normal = 0, tangent = 0;
    std::memcpy(&normal, vertex + 8, 4);
    std::memcpy(&tangent, vertex + 12, 4);
    // The normal leans to -x: (-0.447, 0, 0.894); the tangent rises at 45 degrees: (0.707, 0, 0.707).
    EXPECT_EQ(normal, uint32_t(70) << 16 | 127u << 8 | 241u);
    EXPECT_EQ(tangent, uint32_t(217) << 16 | 127u << 8 | 217u);
}

TEST_F(tcTerrainShaderModuleTest, ASaveOfTheSameLayersGivesBackTheWeightsAndOtherLayersAreComputedAfresh)
{
    LoadSet(s_TwoFlat);
    SetMap(64);
    Info().GetSplattingMap().At(10, 20) = 1 << 1;
    m_Terrain->OnPaintChanged(0, 0, 63, 63);
    qkStreamBin saved;
    saved.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Shader->Serialize(saved));
    // The ground changes after the save: a matching block brings back the saved weights, not the new ones.
    Info().GetSplattingMap().At(10, 20) = 0;
    saved.Seek(0, 0);
    saved.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Shader->Serialize(saved));
    EXPECT_EQ(Draw(0, 1)->GetCoverage().At(10, 20), 255);
    EXPECT_EQ(Draw(0, 1)->GetIndexCount(), 86u);
    EXPECT_EQ(m_Shader->GetRenderMode(), 0u);
    // Saved with three layers, loaded with two: the block is skipped and the weights computed from the map.
    LoadSet("[DEFAULT0]\n[DEFAULT1]\n[DEFAULT2]\n");
    SetMap(64);
    Info().GetSplattingMap().At(10, 20) = 1 << 1;
    m_Terrain->OnPaintChanged(0, 0, 63, 63);
    qkStreamBin other;
    other.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Shader->Serialize(other));
    LoadSet(s_TwoFlat);
    Info().GetSplattingMap().At(10, 20) = 0;
    other.Seek(0, 0);
    other.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Shader->Serialize(other));
    EXPECT_TRUE(Draw(0, 1)->GetCoverage().m_None);
    EXPECT_EQ(Draw(0, 1)->GetIndexCount(), 0u);
    // A block cut short is dropped whole, reported, and the patches start from the map.
    std::vector<uint8_t> bytes(saved.GetLength());
    saved.Seek(0, 0);
    saved.Read(bytes.data(), 1, uint32_t(bytes.size()));
    qkStreamBin cut;
    cut.SetMode(qkSTREAM_MODE_WRITE);
    cut.Write(bytes.data(), 1, uint32_t(bytes.size() / 2));
    cut.Seek(0, 0);
    cut.SetMode(qkSTREAM_MODE_READ);
    Info().GetSplattingMap().At(10, 20) = 1 << 1;
    EXPECT_TRUE(m_Shader->Serialize(cut));
    EXPECT_EQ(Draw(0, 1)->GetIndexCount(), 86u);
}

namespace {

// The controller on an engine of the null device with the sample terrain effect.
class tcTerrainShaderDrawTest : public tcTerrainShaderModuleTest
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        tcTerrainShaderModuleTest::SetUp();
    }
    void TearDown() override
    {
        tcTerrainShaderModuleTest::TearDown();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(tcTerrainShaderDrawTest, EachLayerDrawsItsStripOfEveryVisiblePatchInPriorityOrder)
{
    LoadSet("[DEFAULT0]\nTransitionPriority=1\n[DEFAULT1]\nTransitionPriority=0\n", true);
    SetMap(128);
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t column = 0; column < 128; ++column)
            Info().GetSplattingMap().At(column, row) = 1 << 1;
    m_Terrain->OnPaintChanged(0, 0, 127, 127);
    const std::string effect = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "Terrain.fx").string();
    ASSERT_TRUE(m_Shader->GetTerrainEffect()->Load(effect.c_str()));
    for (tcTerrainPatch* patch : m_Shader->GetPatches())
        patch->SetVisible(true);
    m_Shader->GetPatches()[1]->SetVisible(false);
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    m_Shader->Render();
    std::vector<pfDeviceCall> draws;
    for (const pfDeviceCall& call : device.GetCalls())
        if (call.m_Kind == pfDeviceCall::DrawIndexed)
            draws.push_back(call);
    device.RecordCalls(false);
    // DEFAULT1 (priority 0) first: the top-left patch holds it in its bottom row (patch 1 is hidden), the
    // lower patches 2 and 3 whole; then DEFAULT0, only in patch 0: the lower patches have DEFAULT0 within
    // reach but no sample of it, so they keep no coverage of it.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].m_C, Draw(0, 1)->GetIndexCount() - 2);
    EXPECT_EQ(draws[1].m_C, 63u * 130u + 62u * 2u - 2u);
    EXPECT_EQ(draws[2].m_C, 63u * 128u + 62u * 2u - 2u);
    EXPECT_EQ(draws[3].m_C, Draw(0, 0)->GetIndexCount() - 2);
    for (const pfDeviceCall& draw : draws)
        EXPECT_EQ(draw.m_A, 5u) << "triangle strips";
}

// A height change refills only the vertices and weights its rectangle reaches, and keeps the strips and
// streams on the device where no weight moved: what it leaves must be what a whole rebuild gives, also after
// a second change over the first, at the map's wrapped edges and with the corners given the other way round.
TEST_F(tcTerrainShaderDrawTest, AHeightChangeLeavesWhatAWholeRebuildGives)
{
    LoadSet("[DEFAULT0]\nTransitionPriority=0\n[DEFAULT1]\nTransitionPriority=1\n[DEFAULT2]\n"
            "TransitionPriority=2\n[ROCK0]\nTransitionPriority=3\n[ROCK1]\nTransitionPriority=4\n");
    SetMap(192);
    // Layers in blocks of 8 x 8 samples, a fifth of them steep, on ground a little uneven.
    tcTerrainInfoMap& info = Info();
    qmArray2<uint16_t>& heights = m_Terrain->GetHeightField()->GetHeights();
    uint32_t state = 7;
    for (uint32_t by = 0; by < 192; by += 8)
        for (uint32_t bx = 0; bx < 192; bx += 8)
        {
            state = state * 214013u + 2531011u;
            const uint32_t pick = (state >> 16) & 0x7FFF;
            const bool steep = pick % 5 == 0;
            for (uint32_t y = by; y < by + 8; ++y)
                for (uint32_t x = bx; x < bx + 8; ++x)
                {
                    info.GetGroupMap().At(x, y) = steep ? 1 : 0;
                    info.GetSplattingMap().At(x, y) = uint8_t(((pick / 5) % (steep ? 2 : 3)) << 1 | (x & 1));
                    heights.At(x, y) = uint16_t(20000 + (x * 7 + y * 3) % 50);
                }
        }
    m_Shader->RebuildPatches(nullptr);
    struct Case
    {
        const char* m_Name;
        int32_t m_X0, m_Y0, m_X1, m_Y1;
    };
    const Case cases[] = {
        {"a brush across a patch corner", 48, 48, 79, 79},
        {"one sample on a patch edge", 64, 100, 64, 100},
        {"the first column and the top row, read wrapped by the last patches", 0, 180, 6, 191},
        {"corners given the other way round", 140, 30, 125, 12},
        {"the whole map", 0, 0, 191, 191},
    };
    struct Snapshot
    {
        std::vector<uint8_t> m_Vertices;
        std::vector<const tcTerrainDraw*> m_Draws;
        std::vector<tcTerrainWeights> m_Weights;
        std::vector<std::vector<uint16_t>> m_Indices;
        std::vector<uint32_t> m_Streams;
    };
    auto take = [&] {
        std::vector<Snapshot> out;
        for (const tcTerrainPatch* patch : m_Shader->GetPatches())
        {
            Snapshot shot;
            shot.m_Vertices = patch->GetVertices();
            for (uint32_t slot = 0; slot < patch->GetDrawCount(); ++slot)
            {
                const tcTerrainDraw* draw = patch->GetDraw(slot);
                shot.m_Draws.push_back(draw);
                if (draw == nullptr)
                    continue;
                shot.m_Weights.push_back(draw->GetCoverage());
                shot.m_Weights.push_back(draw->GetVariant());
                shot.m_Indices.push_back(draw->GetIndices());
                shot.m_Streams.push_back(draw->GetWeightStream() ? 1u : 0u);
            }
            out.push_back(std::move(shot));
        }
        return out;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // First steep ground over the rectangle (its samples turn to rock and their layers move), then
        // flat ground again over the first change.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int32_t y = std::min(c.m_Y0, c.m_Y1); y <= std::max(c.m_Y0, c.m_Y1); ++y)
                for (int32_t x = std::min(c.m_X0, c.m_X1); x <= std::max(c.m_X0, c.m_X1); ++x)
                    heights.At(uint32_t(x), uint32_t(y)) =
                        uint16_t(pass == 0 ? 20000 + ((x + y) % 2) * 3000 : 21000 + (x * 5) % 40);
            m_Terrain->OnHeightsChanged(c.m_X0, c.m_Y0, c.m_X1, c.m_Y1, true);
        }
        const std::vector<Snapshot> changed = take();
        m_Shader->RebuildPatches(nullptr);
        const std::vector<Snapshot> rebuilt = take();
        ASSERT_EQ(changed.size(), rebuilt.size());
        for (size_t i = 0; i < changed.size(); ++i)
        {
            SCOPED_TRACE("patch " + std::to_string(i));
            EXPECT_EQ(changed[i].m_Vertices, rebuilt[i].m_Vertices);
            ASSERT_EQ(changed[i].m_Draws.size(), rebuilt[i].m_Draws.size());
            ASSERT_EQ(changed[i].m_Weights.size(), rebuilt[i].m_Weights.size());
            for (size_t k = 0; k < changed[i].m_Weights.size(); ++k)
            {
                const tcTerrainWeights &a = changed[i].m_Weights[k], &b = rebuilt[i].m_Weights[k];
                EXPECT_EQ(a.m_None, b.m_None) << k;
                EXPECT_EQ(a.m_Full, b.m_Full) << k;
                EXPECT_EQ(a.m_Map, b.m_Map) << k;
            }
            EXPECT_EQ(changed[i].m_Indices, rebuilt[i].m_Indices);
            EXPECT_EQ(changed[i].m_Streams, rebuilt[i].m_Streams);
        }
    }
}

TEST_F(tcTerrainShaderDrawTest, TheMappingModesTurnTheTextureAxesByTheTwoAnglesAndRockLayersTakeTheRockScale)
{
    shdFXTerrain* effect = m_Shader->GetTerrainEffect();
    const std::string path = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "Terrain.fx").string();
    ASSERT_TRUE(effect->Load(path.c_str()));
    shdFXTerrain::Frame frame;
    frame.m_CellsX = frame.m_CellsY = 64;
    frame.m_Angles[0][0] = 0.6f, frame.m_Angles[0][1] = 0.8f;
    frame.m_Angles[1][0] = 0.28f, frame.m_Angles[1][1] = 0.96f;
    effect->SetFrameParameters(frame);
    struct Case
    {
        int32_t m_Mode;
        float m_X[3];
        float m_Y[3];
    };
    const Case cases[] = {
        {0, {1, 0, 0}, {0, 1, 0}},          {1, {0, 1, 0}, {0.6f, 0, 0.8f}}, {2, {0, 1, 0}, {0.28f, 0, 0.96f}},
        {3, {0, 1, 0}, {-0.28f, 0, 0.96f}}, {4, {1, 0, 0}, {0, 0.6f, 0.8f}}, {5, {1, 0, 0}, {0, 0.28f, 0.96f}},
        {6, {1, 0, 0}, {0, -0.28f, 0.96f}}, {7, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        effect->SetMapping(c.m_Mode);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(effect->GetXMapping()[i], c.m_X[i]) << "mode " << c.m_Mode << " x" << i;
            EXPECT_FLOAT_EQ(effect->GetYMapping()[i], c.m_Y[i]) << "mode " << c.m_Mode << " y" << i;
        }
    }
    // The camera settings' two factors: the rock one for the layers of a rock mapping.
    tcTerrainShaderHooks& hooks = tcGetTerrainShaderHooks();
    const tcTerrainShaderHooks kept = hooks;
    hooks.m_GetCameraParameter = [](const char* name, float& value) {
        value = std::string(name) == "Terrain/UV_Scale_Factor_Rock" ? 4.0f : 2.0f;
        return true;
    };
    effect->SetUVScale(2.0f, true);
    EXPECT_FLOAT_EQ(effect->GetLastUVScale(), 4.0f * 2.0f * shdFXTerrain::UV_UNIT);
    effect->SetUVScale(2.0f, false);
    EXPECT_FLOAT_EQ(effect->GetLastUVScale(), 2.0f * 2.0f * shdFXTerrain::UV_UNIT);
    hooks = kept;
}

TEST_F(tcTerrainShaderDrawTest, TheMapLayerDrawsOnlyWhenShownAndKeepsItsTextureWhileTheSizeStays)
{
    LoadSet(s_TwoFlat);
    SetMap(128);
    const std::string folder = (std::filesystem::path(VH_DATA_DIR) / "Shader").string();
    ASSERT_TRUE(m_Shader->GetInfluenceEffect()->Load((folder + "/InfluenceMap.fx").c_str()));
    for (tcTerrainPatch* patch : m_Shader->GetPatches())
        patch->SetVisible(true);
    pfRenderDevice& device = m_Engine->GetDevice();
    auto draws = [&] {
        device.RecordCalls(true);
        device.ClearCalls();
        m_Shader->RenderMapLayer();
        uint32_t count = 0;
        for (const pfDeviceCall& call : device.GetCalls())
            count += call.m_Kind == pfDeviceCall::DrawIndexed;
        device.RecordCalls(false);
        return count;
    };
    m_Shader->SetMapDisplay(true);
    EXPECT_EQ(draws(), 0u) << "no map texture yet";
    qgTextureCtrl::Texture image;
    m_Engine->GetTextureCtrl().CreateTexture(image, qkString("mapImage"), 64, 64, 10, 1, false);
    ASSERT_TRUE(image);
    m_Shader->SetMapLayerTexture(image.get());
    const qgTextureCtrl::Texture first = m_Shader->GetMapLayerTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(draws(), 4u) << "one draw of the ground strip per visible patch";
    m_Shader->SetMapLayerTexture(image.get());
    EXPECT_EQ(m_Shader->GetMapLayerTexture().get(), first.get());
    m_Shader->GetPatches()[2]->SetVisible(false);
    EXPECT_EQ(draws(), 3u);
    m_Shader->SetMapDisplay(false);
    EXPECT_EQ(draws(), 0u);
}

namespace {

// The technique the terrain effect takes on a null machine of the pixel-shader version, with or without
// half-float textures.
std::string TechniqueOn(uint32_t pixelShader, bool halfFloat)
{
    pfNullMachine machine = pfDefaultNullMachine();
    for (pfNullAdapter& adapter : machine.m_Adapters)
    {
        adapter.m_Caps.PixelShaderVersion = pixelShader;
        if (halfFloat)
            adapter.m_TextureFormats.push_back(pfD3DFMT_A16B16G16R16F);
    }
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(machine);
    std::string name = "no device";
    if (engine->InitDirect3D() && engine->Begin3D(nullptr))
    {
        shdFXTerrain effect;
        const std::string path = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "Terrain.fx").string();
        name = effect.Load(path.c_str()) ? effect.GetEffect()->GetTechniqueName(effect.GetTechnique()) : "not loaded";
        engine->End3D();
    }
    qgEngineDx::Destroy();
    return name;
}

} // namespace

TEST(tcTerrainShaderTechnique, BumpMapsNeedPixelShadersTwoAndHalfFloatTextures)
{
    EXPECT_EQ(TechniqueOn(0xFFFF0200u, true), "t0");
    EXPECT_EQ(TechniqueOn(0xFFFF0200u, false), "t1");
    EXPECT_EQ(TechniqueOn(0xFFFF0104u, true), "t1");
}
