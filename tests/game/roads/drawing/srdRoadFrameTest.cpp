// Tests of the road frame on the engine's null device: the batches of a cell (splits, shrinking, empty cells),
// the frame's draw calls by layer and camera, the visibility spread, the overlay renderer's flushes and device
// reset, the road effect's technique, texture quality, decal offsets and shadows, and the debug marks.
#include "srdRoadDraw.h"

#include "dispDev.h"
#include "genCameraModule.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "scaCarpetHooks.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "shdFXDynRoad.h"
#include "shdFXRoad.h"
#include "srdMeshSegment.h"
#include "srdRoadDrawBatch.h"
#include "srdRoadDynDraw.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float s_Cell = 64.0f * 800.0f;

uint32_t Count(pfRenderDevice& device, uint32_t kind)
{
    uint32_t n = 0;
    for (const pfDeviceCall& call : device.GetCalls())
        n += call.m_Kind == kind;
    return n;
}

// The null engine, a flat ground of 192 x 192 cells and the road effects of the sample data, copied to a
// shader folder as the program's data lays it out.
class srdRoadFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("srdRoadFrameTest"));
        const std::filesystem::path shader = m_Folder.Path() / "data" / "shader";
        std::filesystem::create_directories(shader);
        // The renderer's start loads the effects by their bare names (from the working folder); the bank shares
        // what it compiled with the loads from the copied data folder.
        for (const char* name : {"Road_2.fx", "RoadCommon.fxh", "RoadDyn.fx"})
            for (const std::filesystem::path& folder : {shader, m_Folder.Path()})
                std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Shader" / name, folder / name);
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        StartEngine(0xFFFF0200u);
    }
    void TearDown() override
    {
        m_Draw.reset();
        m_Net.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        std::filesystem::current_path(m_Kept);
    }
    void StartEngine(uint32_t pixelShaders)
    {
        if (m_Engine != nullptr)
        {
            m_Engine->End3D();
            qgEngineDx::Destroy();
        }
        m_Engine = qgEngineDx::Create();
        // The half-float texture type, which the GL device reports, lets the full technique run.
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters[0].m_TextureFormats.push_back(pfD3DFMT_A16B16G16R16F);
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Engine->SetPixelShaderVersion(pixelShaders);
    }
    std::string Shader(const char* name) const { return (m_Folder.Path() / "data" / "shader" / name).string(); }
    // The renderer with its effects loaded from the copied folder.
    void StartDraw()
    {
        m_Draw = std::make_unique<srdRoadDraw>();
        m_Draw->Init();
        ASSERT_NE(m_Draw->GetEffect(), nullptr);
        ASSERT_TRUE(m_Draw->GetEffect()->LoadRoad(Shader("Road_2.fx").c_str()));
        ASSERT_NE(m_Draw->GetOverlay(), nullptr);
        ASSERT_TRUE(m_Draw->GetOverlay()->GetEffect()->LoadDyn(Shader("RoadDyn.fx").c_str()));
    }
    // Isolated straight segments along x in cell 0, three thousand units apart, until the cell's layer 0 holds
    // at least that many vertices; their count is returned.
    int32_t FillCell(int32_t vertices)
    {
        int32_t total = 0, made = 0;
        for (float y = 1000.0f; total < vertices && y < s_Cell; y += 100.0f)
            for (float x = 1000.0f; total < vertices && x + 4000.0f < s_Cell; x += 4500.0f)
            {
                srdMeshSegment* segment = m_Net->Segment(m_Net->Point(x, y), m_Net->Point(x + 4000.0f, y));
                segment->UpdateMesh(0);
                int32_t i = 0, v = 0;
                segment->CountLayer(0, i, v);
                total += v;
                m_Draw->UpdateSegment(segment);
                ++made;
            }
        return total;
    }

    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
    qgEngineDx* m_Engine = nullptr;
    srdTestGround m_Ground{193, 800.0f, 1.0f, [](float, float) { return 0.0f; }};
    std::unique_ptr<srdTestNetwork> m_Net = std::make_unique<srdTestNetwork>();
    std::unique_ptr<srdRoadDraw> m_Draw;
};

TEST_F(srdRoadFrameTest, ACellAbove65536VerticesSplitsBetweenWholeItemsAndAShrinkKeepsTheSecondBuffers)
{
    StartDraw();
    const int32_t total = FillCell(70000);
    ASSERT_GE(total, 70000);
    m_Draw->Update();
    srdRoadDrawCell* cell = m_Draw->GetCell(0);
    ASSERT_EQ(cell->m_bDirty, 0);
    const qkVector<srdRoadDrawBatch*>& batches = cell->GetBatches(0);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_LE(batches[0]->m_nVertexCount, srdRoadDrawBatch::MAX_VERTICES);
    EXPECT_EQ(batches[0]->m_nVertexCount + batches[1]->m_nVertexCount, total);
    EXPECT_EQ(batches[0]->m_nEndItem, batches[1]->m_nFirstItem);
    EXPECT_EQ(batches[1]->m_nEndItem, int32_t(cell->m_PrimarySegments.size() + cell->m_Points.size()));
    // The buffers keep a margin of 200 vertices and 500 indices.
    EXPECT_EQ(batches[1]->m_nVertexCapacity, batches[1]->m_nVertexCount + 200);
    EXPECT_EQ(batches[1]->m_nIndexCapacity, batches[1]->m_nIndexCount + 500);
    // Every other cell owns one empty batch per layer.
    for (int32_t layer = 0; layer < 3; ++layer)
    {
        ASSERT_EQ(m_Draw->GetCell(4)->GetBatches(layer).size(), 1u);
        EXPECT_FALSE(m_Draw->GetCell(4)->GetBatches(layer)[0]->IsDrawn());
    }

    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    m_Draw->Render();
    // Layer 0 in two batches; the pavements and decals of segments without crossroads fit one each when present.
    const uint32_t drawn = Count(device, pfDeviceCall::DrawIndexed);
    uint32_t expected = 0;
    for (int32_t layer = 0; layer < 3; ++layer)
        for (const srdRoadDrawBatch* batch : cell->GetBatches(layer))
            expected += batch->IsDrawn();
    EXPECT_EQ(drawn, expected);
    EXPECT_GE(drawn, 2u);

    // Shrinking: all but one segment go; the second batch keeps its buffers with zero counts and is not drawn.
    const boost::shared_ptr<qgVBDx> kept = batches[1]->m_VertexBuffer;
    while (cell->m_PrimarySegments.size() > 1)
        m_Draw->RemoveSegment(cell->m_PrimarySegments.back());
    m_Draw->Update();
    ASSERT_EQ(cell->GetBatches(0).size(), 2u);
    EXPECT_EQ(cell->GetBatches(0)[1]->m_nVertexCount, 0);
    EXPECT_EQ(cell->GetBatches(0)[1]->m_VertexBuffer, kept);
    EXPECT_FALSE(cell->GetBatches(0)[1]->IsDrawn());
    // A smaller upload reuses the first batch's buffer.
    EXPECT_GT(cell->GetBatches(0)[0]->m_nVertexCapacity, cell->GetBatches(0)[0]->m_nVertexCount);
}

TEST_F(srdRoadFrameTest, OneItemAbove65536VerticesIsDrawnInABatchOfItsOwnWithThirtyTwoBitIndices)
{
    StartDraw();
    // A fine subdivision over a rippled ground keeps every profile sample: the long segment alone needs more
    // vertices in its base layer than 16-bit indices reach.
    srdRoadParameters fine = srdRoadParameters::GetDefaults();
    fine.m_SubdivisionStep = 2.0f;
    srdRoadParameters::Publish(&fine);
    srdTestGround rippled{193, 800.0f, 1.0f, [](float x, float) { return 1000.0f + 200.0f * std::sin(x / 40.0f); }};
    srdMeshSegment* small = m_Net->Segment(m_Net->Point(1000.0f, 1000.0f), m_Net->Point(5000.0f, 1000.0f));
    srdMeshSegment* big = m_Net->Segment(m_Net->Point(2000.0f, 20000.0f), m_Net->Point(48000.0f, 20000.0f));
    for (srdMeshSegment* segment : {small, big})
    {
        segment->SampleProfile();
        segment->UpdateMesh(0);
        m_Draw->UpdateSegment(segment);
    }
    int32_t bigIndices = 0, bigVertices = 0;
    big->CountLayer(0, bigIndices, bigVertices);
    ASSERT_GT(bigVertices, srdRoadDrawBatch::MAX_VERTICES);
    m_Draw->Update();
    srdRoadParameters::Publish(nullptr);
    const srdRoadDrawCell* cell = m_Draw->GetCell(0);
    const qkVector<srdRoadDrawBatch*>& batches = cell->GetBatches(0);
    const srdRoadDrawBatch* wide = nullptr;
    uint32_t wideCount = 0;
    for (const srdRoadDrawBatch* batch : batches)
        if (batch->HasWideIndices())
        {
            wide = batch;
            ++wideCount;
        }
        else
            EXPECT_LE(batch->m_nVertexCount, srdRoadDrawBatch::MAX_VERTICES);
    ASSERT_EQ(wideCount, 1u);
    EXPECT_EQ(wide->m_nVertexCount, bigVertices);
    EXPECT_EQ(wide->m_nIndexCount, bigIndices);
    EXPECT_EQ(wide->m_nEndItem - wide->m_nFirstItem, 1);
    ASSERT_TRUE(wide->IsDrawn());
    EXPECT_EQ(wide->m_IndexBuffer->GetIndexSize(), 4u);
    // The indices name vertices past the 16-bit range, none past the batch's own.
    pfRenderBuffer* buffer = m_Engine->GetDevice().FindBuffer(wide->m_IndexBuffer->GetDeviceBuffer());
    ASSERT_NE(buffer, nullptr);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, pfD3DLOCK_READONLY), pfD3D_OK);
    const auto* indices = static_cast<const uint32_t*>(data);
    const uint32_t highest = *std::max_element(indices, indices + bigIndices);
    buffer->Unlock();
    EXPECT_GE(highest, uint32_t(srdRoadDrawBatch::MAX_VERTICES));
    EXPECT_LT(highest, uint32_t(bigVertices));

    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    m_Draw->Render();
    uint32_t expected = 0, wideDraws = 0;
    for (int32_t layer = 0; layer < 3; ++layer)
        for (const srdRoadDrawBatch* batch : cell->GetBatches(layer))
            expected += batch->IsDrawn();
    for (const pfDeviceCall& call : device.GetCalls())
        wideDraws += call.m_Kind == pfDeviceCall::DrawIndexed && call.m_C == uint32_t(bigIndices / 3);
    EXPECT_EQ(Count(device, pfDeviceCall::DrawIndexed), expected);
    EXPECT_EQ(wideDraws, 1u);
}

TEST_F(srdRoadFrameTest, TheMappyCameraDrawsNoDecalsAndTheDecalsWriteNoDepth)
{
    StartDraw();
    // A four-way crossing: its decal layer holds the square crossing's marks.
    m_Net->Star(P3f(20000.0f, 20000.0f, 0.0f), {0.0f, 1.5707964f, 3.1415927f, 4.712389f}, {1, 1, 1, 1}, 8000.0f);
    for (auto& point : m_Net->m_Points)
        m_Draw->UpdatePoint(point.get());
    for (auto& segment : m_Net->m_Segments)
        m_Draw->UpdateSegment(segment.get());
    m_Draw->Update();
    uint32_t perLayer[3] = {};
    for (int32_t layer = 0; layer < 3; ++layer)
        for (int32_t c = 0; c < m_Draw->GetCellCount(); ++c)
            for (const srdRoadDrawBatch* batch : m_Draw->GetCell(c)->GetBatches(layer))
                perLayer[layer] += batch->IsDrawn();
    ASSERT_GT(perLayer[2], 0u);
    genCameraModule camera(nullptr);
    const struct
    {
        E_GCM_CameraParam type;
        uint32_t draws;
    } cases[] = {{GCM_CAMERA_GAME, perLayer[0] + perLayer[1] + perLayer[2]},
                 {GCM_CAMERA_MAPPY, perLayer[0] + perLayer[1]}};
    pfRenderDevice& device = m_Engine->GetDevice();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        camera.SetCurrentCameraType(c.type);
        device.ClearCalls();
        device.RecordCalls(true);
        m_Draw->Render();
        EXPECT_EQ(Count(device, pfDeviceCall::DrawIndexed), c.draws);
    }
    // After the frame in the game camera the last layer drawn was the decals, without depth writes.
    camera.SetCurrentCameraType(GCM_CAMERA_GAME);
    m_Draw->Render();
    EXPECT_EQ(m_Engine->GetDispDev().GetMirror().m_Render[14], 0u);
    EXPECT_EQ(m_Engine->GetDevice().GetRenderState(14), 0u);
}

TEST_F(srdRoadFrameTest, ASegmentReachingIntoTheViewDrawsItsHiddenPrimaryCell)
{
    StartDraw();
    static int32_t s_VisibleColumn = 0;
    scaGetCarpetHooks().m_IsTerrainPatchVisible = [](int32_t column, int32_t row) {
        return column == s_VisibleColumn && row == 0;
    };
    // A long segment whose midpoint lies in cell 0 and whose body reaches into cell 1, and a short one in cell 0.
    srdMeshSegment* longOne = m_Net->Segment(m_Net->Point(1000.0f, 5000.0f), m_Net->Point(s_Cell + 20000.0f, 5000.0f));
    srdMeshSegment* shortOne = m_Net->Segment(m_Net->Point(2000.0f, 30000.0f), m_Net->Point(9000.0f, 30000.0f));
    m_Draw->UpdateSegment(longOne);
    m_Draw->UpdateSegment(shortOne);
    ASSERT_EQ(longOne->m_DrawCells[0], 0);
    m_Draw->Update();
    s_VisibleColumn = 1;
    m_Draw->UpdateVisibility();
    EXPECT_EQ(m_Draw->GetCell(0)->m_bVisible, 0);
    EXPECT_EQ(m_Draw->GetCell(0)->m_bNeeded, 1);
    EXPECT_EQ(m_Draw->GetCell(1)->m_bVisible, 1);
    EXPECT_EQ(m_Draw->GetCell(2)->m_bNeeded, 0);
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    m_Draw->Render();
    uint32_t expected = 0;
    for (int32_t layer = 0; layer < 3; ++layer)
        for (const srdRoadDrawBatch* batch : m_Draw->GetCell(0)->GetBatches(layer))
            expected += batch->IsDrawn();
    EXPECT_GT(expected, 0u);
    EXPECT_EQ(Count(device, pfDeviceCall::DrawIndexed), expected);
    // Nothing in view: nothing drawn, the cell not needed.
    s_VisibleColumn = 2;
    device.ClearCalls();
    device.RecordCalls(true);
    m_Draw->Render();
    EXPECT_EQ(Count(device, pfDeviceCall::DrawIndexed), 0u);
    EXPECT_EQ(m_Draw->GetCell(0)->m_bNeeded, 0);
}

TEST_F(srdRoadFrameTest, TheOverlayFlushesEvery20000VerticesAndSurvivesADeviceReset)
{
    StartDraw();
    srdRoadDynDraw& overlay = *m_Draw->GetOverlay();
    ASSERT_EQ(overlay.GetCapacity(), 20000);
    pfRenderDevice& device = m_Engine->GetDevice();
    const struct
    {
        std::vector<size_t> calls;
        uint32_t draws;
        uint32_t primitives;
    } cases[] = {
        {{15000, 15000, 15000}, 3, 15000}, {{}, 0, 0}, {{2}, 0, 0}, {{45000}, 3, 15000}, {{19998, 3}, 2, 6667},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.calls.size());
        device.ClearCalls();
        device.RecordCalls(true);
        overlay.Begin();
        for (size_t n : c.calls)
            overlay.AddTriangles(std::vector<srdRoadOverlayVertex>(n).data(), n);
        overlay.End();
        uint32_t draws = 0, primitives = 0;
        for (const pfDeviceCall& call : device.GetCalls())
            if (call.m_Kind == pfDeviceCall::Draw)
                ++draws, primitives += call.m_C;
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(primitives, c.primitives);
        EXPECT_EQ(device.GetProgram(), nullptr);
    }
    overlay.OnLostDevice();
    EXPECT_EQ(overlay.GetCapacity(), 0);
    EXPECT_FALSE(overlay.GetBuffer());
    overlay.OnResetDevice();
    EXPECT_EQ(overlay.GetCapacity(), 20000);
    ASSERT_TRUE(overlay.GetBuffer());
    EXPECT_FALSE(overlay.GetBuffer()->IsLocked());
    overlay.Begin();
    EXPECT_TRUE(overlay.GetBuffer()->IsLocked());
    EXPECT_EQ(overlay.GetBuffer()->GetLastLockFlags(), 0x2000u);
    overlay.End();
}

TEST_F(srdRoadFrameTest, TheRoadEffectChoosesItsTechniqueAndLoadsTheAtlasAtTheAllowedQuality)
{
    static int32_t s_Quality = 0;
    srdGetRoadHooks().m_GetTextureQuality = [] { return s_Quality; };
    const struct
    {
        uint32_t pixelShaders;
        int32_t option;
        const char* technique;
        int32_t loaded;
    } cases[] = {
        {0xFFFF0200u, 0, "t0", 0}, {0xFFFF0200u, 1, "t0", 0}, {0xFFFF0200u, 2, "t0", 1}, {0xFFFF0101u, 0, "t1", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.technique);
        StartEngine(c.pixelShaders);
        s_Quality = c.option;
        shdFXRoad effect;
        const uint32_t depth = m_Engine->GetTextureCtrl().GetLoadOptionDepth();
        ASSERT_TRUE(effect.LoadRoad(Shader("Road_2.fx").c_str()));
        EXPECT_EQ(m_Engine->GetTextureCtrl().GetLoadOptionDepth(), depth);
        EXPECT_EQ(effect.GetLoadedQuality(), c.loaded);
        EXPECT_STREQ(effect.GetEffect()->GetTechniqueName(effect.GetTechnique()), c.technique);
        EXPECT_EQ(effect.GetPassCount(), 2u);
        for (uint32_t i = 0; i < shdFXRoad::HandleCount; ++i)
            EXPECT_NE(effect.GetHandle(i), nullptr) << shdFXRoad::HANDLE_NAMES[i];
        // The atlas is missing here: every slot holds the engine's stand-in texture.
        for (uint32_t slot = 0; slot < shdFXRoad::TextureCount; ++slot)
            EXPECT_TRUE(effect.GetTexture(slot)) << shdFXRoad::TEXTURE_NAMES[slot];
        EXPECT_EQ(effect.GetTexture(shdFXRoad::TexRoadBase).get(),
                  m_Engine->GetTextureCtrl().GetMissingTexture().get());
        // The engine's shadow-map controller is on path 1; fog always; no receiving without the options.
        ASSERT_EQ(effect.GetDefines().GetCount(), 2u);
        EXPECT_STREQ(effect.GetDefines().GetDefines()[0].first, "_NV_SHADOW");
        EXPECT_STREQ(effect.GetDefines().GetDefines()[1].first, "_FOG_D");
    }
}

TEST_F(srdRoadFrameTest, TheDecalsLieHalfwayBetweenTwoCamerasOffsetsAndMappyTurnsTheShadowsOff)
{
    srdDecalDepthBias bias;
    bias.m_PreviousNear = 10.0f, bias.m_CurrentNear = 30.0f;
    bias.m_PreviousFar = -100.0f, bias.m_CurrentFar = 100.0f;
    bias.m_Transition = 0.5f;
    float n = 0.0f, f = 0.0f;
    shdFXRoad::GetDepthOffsets(bias, n, f);
    EXPECT_FLOAT_EQ(n, 20.0f);
    EXPECT_FLOAT_EQ(f, 0.0f);
    static srdDecalDepthBias s_Bias;
    s_Bias = bias;
    srdGetRoadHooks().m_GetDecalDepthBias = [](srdDecalDepthBias& out) {
        out = s_Bias;
        return true;
    };
    for (int32_t layer : {0, 1, 2})
    {
        shdFXRoad::GetDepthOffsets(layer, n, f);
        EXPECT_FLOAT_EQ(n, layer == 2 ? 20.0f : 0.0f) << layer;
    }

    shdFXRoad effect;
    ASSERT_TRUE(effect.LoadRoad(Shader("Road_2.fx").c_str()));
    static int32_t s_EntryFour = 2;
    secGetGeneralHooks().m_GetParamType = [](int32_t entry) { return entry == 4 ? s_EntryFour : 2; };
    secGetEnvironmentHooks().m_GetDayEffect = [](secDayEffectValues& out) {
        out.m_Shadow = 0.25f;
        out.m_Cloud = 0.5f;
        return true;
    };
    for (int32_t type : {2, 3})
    {
        s_EntryFour = type;
        ASSERT_TRUE(effect.Begin(nullptr));
        effect.BeginPass(0);
        float density = 0.0f, cloud[4] = {};
        effect.GetEffect()->GetFloatArray(effect.GetHandle(shdFXRoad::ShadowDensity), &density, 1);
        effect.GetEffect()->GetFloatArray(effect.GetHandle(shdFXRoad::CloudColor0), cloud, 4);
        EXPECT_FLOAT_EQ(density, type == 3 ? 1.0f : 0.75f) << type;
        EXPECT_FLOAT_EQ(cloud[0], type == 3 ? 1.0f : 0.5f) << type;
        effect.End();
    }
}

TEST(srdRoadDebugMarks, DistanceColoursAndValueLabels)
{
    // Work distance 25600 of a maximum 51200: red 127, green 255, blue 128.
    EXPECT_EQ(srdRoadMeshPoint::DistanceColour(25600.0f, 51200.0f), 0xFF7FFF80u);
    EXPECT_EQ(srdRoadMeshPoint::DistanceColour(0.0f, 51200.0f), 0xFFFFFF00u);
    EXPECT_EQ(srdRoadMeshPoint::DistanceColour(90000.0f, 51200.0f), 0xFF00FFFFu);
    srdRoadMeshPoint point;
    point.m_nSerial = 0x2a;
    point.m_afValues[6 * 2 + 3] = 1.5f;
    point.m_anSources[6 * 2 + 3] = 42;
    char text[64];
    point.FormatValueLabel(2, 3, text, sizeof(text));
    EXPECT_STREQ(text, "1.500000#42#2a");

    // A point behind the camera gets no label; one in front does.
    qgEngineDx* engine = qgEngineDx::Create();
    qmMatrix view(true);
    view.LookAtRH(P3f(0.0f, -1000.0f, 0.0f), P3f(0.0f, 0.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f));
    qmMatrix projection(true);
    projection.PerspectiveFovRH(1.0f, 1.0f, 10.0f, 100000.0f);
    engine->SetViewMatrix(view);
    engine->SetProjectionMatrix(projection);
    point.SetPosition(P3f(0.0f, 500.0f, 0.0f));
    EXPECT_TRUE(point.DebugLabelValue(2, 3));
    point.SetPosition(P3f(0.0f, -5000.0f, 0.0f));
    EXPECT_FALSE(point.DebugLabelValue(2, 3));
    qgEngineDx::Destroy();
}

} // namespace
