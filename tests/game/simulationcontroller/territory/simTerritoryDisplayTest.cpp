// Tests of the territory displays and editor tools: the district view's fills and inner borders as geometry and as
// draws on the null device, the colours by state, the border ribbon's pieces, mitres, heights and joins, and the
// editor's tools driven by recorded mouse actions.
#include "coDebugMenu.h"
#include "genModuleEvent.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "shdFXTerritoryBorder.h"
#include "shdFXTerritoryQuad.h"
#include "simMapManagerModule.h"
#include "simSimulationController.h"
#include "simTerritoryBorderMesh.h"
#include "simTerritoryQuadRender.h"
#include "simTerritoryTestSupport.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<float, float>;

// Points rounded to whole units, for comparing geometry as sets.
std::set<Point> Rounded(const qkVector<P2f>& points, uint32_t begin, uint32_t end)
{
    std::set<Point> out;
    for (uint32_t i = begin; i < end; ++i)
        out.insert({std::round(points[i].x), std::round(points[i].y)});
    return out;
}

class simTerritoryDisplayTest : public simTerritoryTest
{
protected:
    void Split() { Add(5000.0f, 0.0f, 5000.0f, MAX); }
};

TEST_F(simTerritoryDisplayTest, TheDefaultDistrictCoversTheMapAndBeyondItsEdges)
{
    simTerritoryQuadRender quads;
    quads.RebuildQuads(m_Module);
    ASSERT_EQ(quads.GetRecords().size(), 1u);
    const simTerritoryQuadRender::CellRecord& record = quads.GetRecords()[0];
    EXPECT_EQ(record.m_FillVertexEnd - record.m_FillVertexBegin, 6u) << "two triangles";
    EXPECT_EQ(record.m_FillIndexEnd, record.m_FillVertexEnd);
    // The corner district is extended by 40000 beyond both edges.
    EXPECT_EQ(Rounded(quads.GetFillVertices(), 0, 6),
              (std::set<Point>{{-40000, -40000}, {50000, -40000}, {50000, 50000}, {-40000, 50000}}));
    // Four map-edge segments, one quad each, their inner corners 1250 inside the corners (mitres of 45 degrees).
    EXPECT_EQ(record.m_BorderVertexEnd - record.m_BorderVertexBegin, 16u);
    EXPECT_EQ(record.m_BorderIndexEnd - record.m_BorderIndexBegin, 24u);
    std::set<Point> inner;
    for (uint32_t q = 0; q < 4; ++q)
        for (uint32_t k : {1u, 2u})
            inner.insert({std::round(quads.GetBorderVertices()[4 * q + k].x),
                          std::round(quads.GetBorderVertices()[4 * q + k].y)});
    EXPECT_EQ(inner, (std::set<Point>{{1250, 1250}, {8750, 1250}, {8750, 8750}, {1250, 8750}}));
    const std::vector<uint32_t> indices(quads.GetBorderIndices().begin(), quads.GetBorderIndices().begin() + 6);
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(simTerritoryDisplayTest, ADistrictWithoutSegmentGetsItsFillButNoBorder)
{
    Split();
    ASSERT_EQ(m_Module.GetCells().size(), 2u);
    m_Module.GetCells()[1]->m_Segments.clear();
    simTerritoryQuadRender quads;
    quads.RebuildQuads(m_Module);
    const simTerritoryQuadRender::CellRecord& record = quads.GetRecords()[1];
    EXPECT_GT(record.m_FillVertexEnd, record.m_FillVertexBegin);
    EXPECT_EQ(record.m_BorderVertexBegin, record.m_BorderVertexEnd);
    EXPECT_EQ(record.m_BorderIndexBegin, record.m_BorderIndexEnd);
    // The other district's range ends where the border list ends.
    EXPECT_EQ(quads.GetRecords()[0].m_BorderVertexEnd, quads.GetBorderVertices().size());
}

TEST_F(simTerritoryDisplayTest, TheColoursFollowTheDistrictsState)
{
    Split();
    simTerritoryCell* left = CellAt(1000.0f, 1000.0f);
    simTerritoryCell* right = CellAt(9000.0f, 1000.0f);
    ASSERT_TRUE(left != nullptr && right != nullptr);
    uint32_t colour = 0;
    float hatching = -1.0f;
    auto check = [&](const simTerritoryCell* cell, simTerritoryQuadRender::Part part, uint32_t expected,
                     float expectedHatching) {
        simTerritoryQuadRender::GetCellColour(m_Module, cell, part, colour, hatching);
        EXPECT_EQ(colour, expected);
        EXPECT_EQ(hatching, expectedHatching);
    };
    // With the player owning nothing every district of the reachable level is grey (adjacent by definition).
    check(left, simTerritoryQuadRender::PART_FILL, 0x78464646u, 0.0f);
    check(left, simTerritoryQuadRender::PART_BORDER, 0x780F0F0Fu, 0.0f);
    right->m_RequiredLevel = 1;
    check(right, simTerritoryQuadRender::PART_FILL, 0x64FF0000u, 0.0f);
    // A blocked district is dark and hatched without a border, whatever the player's money or level.
    right->m_Blocked = 1;
    check(right, simTerritoryQuadRender::PART_FILL, 0x96000000u, 1.0f);
    check(right, simTerritoryQuadRender::PART_BORDER, 0x00000000u, 0.0f);
    // The player's district: clear with a white border.
    simTerritory* player = m_Module.GetPlayerTerritory();
    left->SetOwner(player);
    player->AddCell(left);
    check(left, simTerritoryQuadRender::PART_FILL, 0x00000000u, 0.0f);
    check(left, simTerritoryQuadRender::PART_BORDER, 0x64FFFFFFu, 0.0f);
    right->m_Blocked = 0;
    // Owning a district meets every level.
    check(right, simTerritoryQuadRender::PART_FILL, 0x78464646u, 0.0f);
}

TEST_F(simTerritoryDisplayTest, ListsOfMoreThanSixteenBitVerticesTakeWideIndices)
{
    EXPECT_EQ(simTerritoryQuadRender::GetIndexFormat(65536), qgIBDx::FORMAT_INDEX16);
    EXPECT_EQ(simTerritoryQuadRender::GetIndexFormat(65537), qgIBDx::FORMAT_INDEX32);
}

// The district view drawn on the null device: two indexed draws per district and pass.
class simTerritoryDrawTest : public simTerritoryDisplayTest
{
protected:
    void SetUp() override
    {
        simTerritoryDisplayTest::SetUp();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Folder.Make("simTerritoryDrawTest"));
        for (const char* name : {"TerritoryQuad.fx", "BorderTerritory.fx"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Shader" / name, m_Folder.Path() / name);
        for (const char* name : {"TerritoryFill.tga", "territory_border.tga"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Textures" / name, m_Folder.Path() / name);
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_Kept);
        m_Engine->End3D();
        qgEngineDx::Destroy();
        simTerritoryDisplayTest::TearDown();
    }
    std::vector<pfDeviceCall> Draws(uint32_t kind)
    {
        std::vector<pfDeviceCall> out;
        for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
            if (call.m_Kind == kind)
                out.push_back(call);
        return out;
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
};

TEST_F(simTerritoryDrawTest, EveryDistrictIsDrawnAsItsFillAndItsBorder)
{
    Split();
    simTerritoryQuadRender quads;
    ASSERT_TRUE(quads.InitQuads());
    quads.RebuildQuads(m_Module);
    ASSERT_TRUE(quads.GetFillBuffer());
    ASSERT_TRUE(quads.GetFillIndexBuffer());
    EXPECT_EQ(quads.GetFillIndexBuffer()->GetFormat(), qgIBDx::FORMAT_INDEX16);
    m_Engine->GetDevice().RecordCalls(true);
    ASSERT_TRUE(quads.Draw(m_Module, nullptr));
    const std::vector<pfDeviceCall> draws = Draws(pfDeviceCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 4u);
    for (const pfDeviceCall& call : draws)
        EXPECT_EQ(call.m_A, 4u) << "triangle lists";
    // A rebuild that does not grow rewrites the buffers in place.
    const qgVBCtrl::Ref before = quads.GetFillBuffer();
    quads.RebuildQuads(m_Module);
    EXPECT_EQ(quads.GetFillBuffer(), before);
    // No district: every buffer released, nothing drawn.
    m_Module.ClearAll();
    quads.RebuildQuads(m_Module);
    EXPECT_FALSE(quads.GetFillBuffer());
    EXPECT_FALSE(quads.GetBorderIndexBuffer());
    m_Engine->GetDevice().ClearCalls();
    quads.Draw(m_Module, nullptr);
    EXPECT_TRUE(Draws(pfDeviceCall::DrawIndexed).empty());
}

TEST_F(simTerritoryDrawTest, TheRibbonIsOneStripWithItsEffectAndNothingWithoutDistricts)
{
    simTerritoryBorderMesh ribbon;
    qkINI ini;
    ini.Parse(qkString(""), true);
    ASSERT_TRUE(ribbon.IgniteBorder(&ini));
    ASSERT_NE(ribbon.GetEffect(), nullptr);
    EXPECT_TRUE(ribbon.GetEffect()->GetTexture());
    m_Engine->GetDevice().RecordCalls(true);
    EXPECT_FALSE(ribbon.RenderBorder()) << "count 0: nothing is submitted";
    EXPECT_TRUE(Draws(pfDeviceCall::Draw).empty());
    Split();
    for (const simTerritoryCell* cell : m_Module.GetCells())
        ribbon.BuildBorderRibbon(m_Module, cell, 0xC8FFFF00u);
    ribbon.Upload();
    ASSERT_TRUE(ribbon.GetBuffer());
    EXPECT_GE(ribbon.GetCapacity(), ribbon.GetCount() + 4);
    EXPECT_EQ(ribbon.GetCapacity() % simTerritoryBorderMesh::FIRST_CAPACITY, 0u);
    ASSERT_TRUE(ribbon.RenderBorder());
    const std::vector<pfDeviceCall> draws = Draws(pfDeviceCall::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], (pfDeviceCall{pfDeviceCall::Draw, 5, 0, ribbon.GetCount() - 2}));
    // The scroll: the shared time wraps past 10 seconds.
    shdFXTerritoryBorder::SetTime(9.5f);
    ribbon.GetEffect()->SetParameters(1.0f);
    EXPECT_FLOAT_EQ(shdFXTerritoryBorder::GetTime(), 0.5f);
}

TEST_F(simTerritoryDrawTest, TheModuleDrawsNothingWhileTheGameInterfaceIsHidden)
{
    simGetTerritoryHooks().m_IsTerritoryWindowVisible = [] { return true; };
    simTerritoryModule module(nullptr);
    ASSERT_TRUE(module.Ignite(""));
    module.AddSegment(P3f(5000.0f, 0.0f, 0.0f), P3f(5000.0f, MAX, 0.0f));
    m_Engine->GetDevice().RecordCalls(true);
    simSimulationController::HideGameInterface();
    module.Render();
    EXPECT_TRUE(Draws(pfDeviceCall::Draw).empty());
    EXPECT_TRUE(module.IsNeedUpdate()) << "not even rebuilt";
    simSimulationController::ShowGameInterface();
    module.Render();
    EXPECT_FALSE(module.IsNeedUpdate());
    EXPECT_FALSE(Draws(pfDeviceCall::Draw).empty()) << "the ribbons of the window's view";
    module.Shutdown();
}

TEST_F(simTerritoryDisplayTest, TheGameOffersTheTwoTerritoryTogglesAndTheEditorNone)
{
    static bool s_Editor = false;
    wdGetProgramHooks().m_IsWorldEditor = [] { return s_Editor; };
    for (bool editor : {true, false})
    {
        SCOPED_TRACE(editor);
        s_Editor = editor;
        coDebugMenu menu(nullptr, nullptr);
        simTerritoryModule module(nullptr);
        ASSERT_TRUE(module.Ignite(""));
        ASSERT_EQ(menu.GetToggleCount(), editor ? 0u : 2u);
        if (!editor)
        {
            // "Territory - cell info", then "Territory - show all cells", whose change asks for a rebuild.
            ASSERT_TRUE(menu.OnCommand(coDEBUG_FIRST_TOGGLE_ID));
            EXPECT_TRUE(module.IsCellInfoShown());
            module.Render();
            ASSERT_FALSE(module.IsNeedUpdate());
            ASSERT_TRUE(menu.OnCommand(coDEBUG_FIRST_TOGGLE_ID + 1));
            EXPECT_TRUE(module.IsAllCellsShown());
            EXPECT_TRUE(module.IsNeedUpdate());
        }
        module.Shutdown();
    }
}

// The ribbon's pieces, with the default settings and a flat terrain at height 0.
class simTerritoryRibbonTest : public simTerritoryDisplayTest
{
protected:
    simTerritoryBorderMesh m_Ribbon;
};

TEST_F(simTerritoryRibbonTest, ASegmentGivesOnePairPerWholeStep)
{
    const P2f up(0.0f, 1.0f);
    const struct
    {
        float m_Length;
        uint32_t m_Vertices;
    } rows[] = {{200.0f, 4}, {350.0f, 4}, {700.0f, 6}, {10000.0f, 2 + 2 * 28}};
    for (const auto& row : rows)
    {
        m_Ribbon.ResetBorder();
        m_Ribbon.AddPiece(up, up, up, P3f(0.0f, 0.0f, 0.0f), P3f(row.m_Length, 0.0f, 0.0f), true, 0xFFFFFFFFu, 0.625f,
                          0.875f);
        EXPECT_EQ(m_Ribbon.GetCount(), row.m_Vertices) << "length " << row.m_Length;
        const simTerritoryBorderMesh::Vertex& last = m_Ribbon.GetVertices().back();
        EXPECT_FLOAT_EQ(last.m_Y, 400.0f) << "the inner edge lies one width inside";
        EXPECT_FLOAT_EQ(last.m_Z, 50.0f) << "the ground plus the height offset";
        EXPECT_FLOAT_EQ(last.m_U, row.m_Length / 7500.0f);
        EXPECT_EQ(last.m_V, simTerritoryBorderMesh::V_INNER);
    }
}

TEST_F(simTerritoryRibbonTest, ASharpCornersMitreIsCappedAtThreeWidths)
{
    const P2f nc(0.0f, 1.0f);
    const float a = 3.0f; // radians: a corner folding almost back
    const P2f nn(std::sin(a), std::cos(a));
    m_Ribbon.AddPiece(nc, nc, nn, P3f(0.0f, 0.0f, 0.0f), P3f(200.0f, 0.0f, 0.0f), true, 0xFFFFFFFFu, 0.625f, 0.875f);
    const simTerritoryBorderMesh::Vertex& inner = m_Ribbon.GetVertices().back();
    EXPECT_NEAR(std::hypot(inner.m_X - 200.0f, inner.m_Y), 1200.0f, 0.01f);
    // A join that folds back entirely (opposite normals) takes the cap too.
    m_Ribbon.ResetBorder();
    m_Ribbon.AddPiece(nc, nc, P2f(0.0f, -1.0f), P3f(0.0f, 0.0f, 0.0f), P3f(200.0f, 0.0f, 0.0f), true, 0xFFFFFFFFu,
                      0.625f, 0.875f);
    for (const simTerritoryBorderMesh::Vertex& vertex : m_Ribbon.GetVertices())
        EXPECT_TRUE(std::isfinite(vertex.m_X) && std::isfinite(vertex.m_Y));
}

TEST_F(simTerritoryRibbonTest, PointsBelowTheWaterLieOnTheWater)
{
    simMapManagerModule maps(nullptr);
    maps.SetWaterLevel(300.0f);
    m_Hooks.m_GetTerrainHeight = [](float x, float) { return x < 100.0f ? 0.0f : 1000.0f; };
    const P2f up(0.0f, 1.0f);
    m_Ribbon.AddPiece(up, up, up, P3f(0.0f, 0.0f, 0.0f), P3f(200.0f, 0.0f, 0.0f), true, 0xFFFFFFFFu, 0.625f, 0.875f);
    EXPECT_FLOAT_EQ(m_Ribbon.GetVertices().front().m_Z, 350.0f);
    EXPECT_FLOAT_EQ(m_Ribbon.GetVertices().back().m_Z, 1050.0f);
}

TEST_F(simTerritoryRibbonTest, EveryDistrictStartsAPieceJoinedByTwoRepeatedVertices)
{
    Split();
    ASSERT_EQ(m_Module.GetCells().size(), 2u);
    m_Ribbon.BuildBorderRibbon(m_Module, m_Module.GetCells()[0], 1);
    const uint32_t first = m_Ribbon.GetCount();
    m_Ribbon.BuildBorderRibbon(m_Module, m_Module.GetCells()[1], 2);
    const qkVector<simTerritoryBorderMesh::Vertex>& v = m_Ribbon.GetVertices();
    ASSERT_GT(v.size(), first + 3);
    // The last vertex of the first district, then the first of the second twice.
    EXPECT_EQ(v[first].m_Colour, 1u);
    EXPECT_EQ(v[first].m_X, v[first - 1].m_X);
    EXPECT_EQ(v[first + 1].m_Colour, 2u);
    EXPECT_EQ(v[first + 1].m_X, v[first + 2].m_X);
    EXPECT_EQ(v[first + 1].m_Y, v[first + 2].m_Y);
    EXPECT_EQ(v[first + 2].m_U, 0.0f) << "the running u starts again";
}

// Bad settings: steps or ratios of 0, or a negative width, take their defaults with a report.
TEST(simTerritoryBorderSettingsTest, SettingsThatWouldRunAwayTakeTheirDefaults)
{
    const struct
    {
        const char* m_Text;
        bool m_Sound;
        float m_Width, m_Step, m_Ratio;
    } rows[] = {
        {"[TERRITORY]\nBorderWidth=300\nTesselationStep=100\nTextureRatio=50\n", true, 300.0f, 100.0f, 50.0f},
        {"[TERRITORY]\nTesselationStep=0\n", false, 400.0f, 350.0f, 7500.0f},
        {"[TERRITORY]\nTextureRatio=0\n", false, 400.0f, 350.0f, 7500.0f},
        {"[TERRITORY]\nBorderWidth=-5\n", false, 400.0f, 350.0f, 7500.0f},
        {"[TERRITORY]\nBorderWidth=0\n", true, 0.0f, 350.0f, 7500.0f},
        {"[TERRITORY]\nTesselationStep=-1\n", false, 400.0f, 350.0f, 7500.0f},
        {"", true, 400.0f, 350.0f, 7500.0f},
    };
    for (const auto& row : rows)
    {
        qkINI ini;
        ini.Parse(qkString(row.m_Text), true);
        simTerritoryBorderMesh::Settings settings;
        const qkErrorHandler kept = qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", nullptr});
        EXPECT_EQ(simTerritoryBorderMesh::ReadSettings(&ini, settings), row.m_Sound) << row.m_Text;
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", kept});
        EXPECT_EQ(settings.m_BorderWidth, row.m_Width) << row.m_Text;
        EXPECT_EQ(settings.m_TesselationStep, row.m_Step) << row.m_Text;
        EXPECT_EQ(settings.m_TextureRatio, row.m_Ratio) << row.m_Text;
    }
}

// The editor's tools, driven by mouse actions through the input-event module: a screen point (x, y) picks the
// ground at (100 x, 100 y).
class simTerritoryToolTest : public simTerritoryDisplayTest
{
protected:
    void SetUp() override
    {
        simTerritoryDisplayTest::SetUp();
        m_Hooks.m_PickGround = [](int32_t x, int32_t y, float& wx, float& wy) {
            wx = 100.0f * float(x);
            wy = 100.0f * float(y);
            return true;
        };
        m_Module.RegisterEditorActions();
        m_Events.TakeDefaultCopy();
        // Three districts side by side: x below 3000, 3000 to 6000, above 6000.
        Add(3000.0f, 0.0f, 3000.0f, MAX);
        Add(6000.0f, 0.0f, 6000.0f, MAX);
        m_Territory = m_Module.AddTerritory();
        m_Module.SetCurrentTerritory(m_Territory);
    }
    // A press and its release at the point.
    bool Click(int32_t button, int32_t x, int32_t y)
    {
        m_Events.OnMouseMove(x, y);
        const bool handled = m_Events.OnMouseButton(button, true);
        m_Events.OnMouseButton(button, false);
        return handled;
    }
    simTerritoryCell* Left() { return CellAt(1000.0f, 5000.0f); }
    simTerritoryCell* Middle() { return CellAt(4500.0f, 5000.0f); }
    simTerritoryCell* Right() { return CellAt(9000.0f, 5000.0f); }

    genModuleEvent m_Events{nullptr};
    simTerritory* m_Territory = nullptr;
};

TEST_F(simTerritoryToolTest, PaintingWorksAnywhereFirstThenOnlyNextToTheTerritory)
{
    m_Module.SelectTool(simTerritoryModule::TOOL_PAINT);
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), "Ed_OnMousePaintCell");
    EXPECT_TRUE(Click(0, 10, 50)) << "the first district of an empty territory";
    EXPECT_EQ(Left()->m_Owner, m_Territory);
    EXPECT_FALSE(Click(0, 90, 50)) << "off the territory";
    EXPECT_EQ(Right()->m_Owner, nullptr);
    EXPECT_TRUE(Click(0, 45, 50));
    EXPECT_TRUE(Click(0, 90, 50));
    EXPECT_EQ(m_Territory->m_Cells.size(), 3u);
    // Unpainting the middle one would cut the territory in two; the end one may go.
    m_Module.SelectTool(simTerritoryModule::TOOL_UNPAINT);
    EXPECT_FALSE(Click(0, 45, 50));
    EXPECT_EQ(Middle()->m_Owner, m_Territory);
    EXPECT_TRUE(Click(0, 90, 50));
    EXPECT_EQ(Right()->m_Owner, nullptr);
    EXPECT_TRUE(m_Module.IsNeedUpdate());
}

TEST_F(simTerritoryToolTest, RemovingAMapEdgeSegmentDoesNothing)
{
    m_Module.SelectTool(simTerritoryModule::TOOL_REMOVE_BORDERS);
    const size_t segments = m_Module.GetSegments().size();
    EXPECT_FALSE(Click(0, 0, 50)) << "the left map edge";
    EXPECT_EQ(m_Module.GetSegments().size(), segments);
    EXPECT_FALSE(Click(0, 45, 50)) << "no segment within 800";
    EXPECT_TRUE(Click(0, 31, 50)) << "the border at 3000, 100 away";
    EXPECT_EQ(m_Module.GetCells().size(), 2u);
}

TEST_F(simTerritoryToolTest, RightClickWithThePickToolDeselectsAndEndsTheTool)
{
    m_Module.SelectTool(simTerritoryModule::TOOL_PICK_PARCEL);
    EXPECT_TRUE(Click(0, 45, 50));
    EXPECT_EQ(m_Module.GetSelectedCell(), Middle());
    EXPECT_TRUE(Click(2, 45, 50));
    EXPECT_EQ(m_Module.GetSelectedCell(), nullptr);
    EXPECT_EQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), nullptr);
    EXPECT_FALSE(Click(0, 45, 50)) << "the tool ended";
}

TEST_F(simTerritoryToolTest, RequiredLevelsOfFourOrMoreAreStoredAsThree)
{
    m_Module.SelectCellAt(P2f(4500.0f, 5000.0f));
    ASSERT_EQ(m_Module.GetSelectedCell(), Middle());
    const struct
    {
        int32_t m_Typed;
        uint32_t m_Stored;
    } rows[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {7, 3}};
    for (const auto& row : rows)
    {
        m_Module.SetSelectedRequiredLevel(row.m_Typed);
        EXPECT_EQ(Middle()->m_RequiredLevel, row.m_Stored) << row.m_Typed;
    }
    // "Player owned parcel" toggles the selected district.
    m_Module.TogglePlayerCell();
    EXPECT_TRUE(Middle()->IsPlayerOwned());
    m_Module.TogglePlayerCell();
    EXPECT_FALSE(Middle()->IsPlayerOwned());
}

// The district view drawn on the GL device, headless through EGL (or in a window on Xvfb with VH_WINDOW), seen
// from above over the map: the player's district stays clear under its white border, the other one shows its
// grey fill over the clear colour; the picture is compared with the expected colours at a tolerance.
class simTerritoryDrawGLTest : public simTerritoryDisplayTest
{
protected:
    static constexpr uint32_t WIDTH = 64, HEIGHT = 64, CLEAR = 0xFF204010u;

    void SetUp() override
    {
        simTerritoryDisplayTest::SetUp();
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        const char* window = std::getenv("VH_WINDOW");
        m_HadWindow = window != nullptr;
        m_Window = window != nullptr ? window : "";
        setenv("VH_RENDER", "gl", 1);
        // The windowed run (a child of the Xvfb case below) draws into a window on the display it was given.
        const bool windowed = vhXvfbRerun::IsChild();
        if (window == nullptr && !windowed)
            setenv("VH_WINDOW", "headless", 1);
        ASSERT_TRUE(m_Folder.Make("simTerritoryDrawGLTest"));
        for (const char* name : {"TerritoryQuad.fx", "BorderTerritory.fx"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Shader" / name, m_Folder.Path() / name);
        for (const char* name : {"TerritoryFill.tga", "territory_border.tga"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Textures" / name, m_Folder.Path() / name);
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(WIDTH), int32_t(HEIGHT));
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    void TearDown() override
    {
        if (m_Engine != nullptr)
            qgEngineDx::Destroy();
        pfWindowShutdown();
        if (!m_Kept.empty())
            std::filesystem::current_path(m_Kept);
        Restore("VH_RENDER", m_HadRender, m_Render);
        Restore("VH_WINDOW", m_HadWindow, m_Window);
        simTerritoryDisplayTest::TearDown();
    }
    static void Restore(const char* name, bool had, const std::string& value)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    // A view from above over the map, [0, MAX] on both axes.
    void LookDown()
    {
        const float projection[16] = {2.0f / MAX,       0, 0,     0,     0,    2.0f / MAX, 0, 0, 0, 0,
                                      -1.0f / 10000.0f, 0, -1.0f, -1.0f, 0.5f, 1.0f};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_Engine->GetDevice().SetTransform(pfD3DTS_VIEW, identity);
        m_Engine->GetDevice().SetTransform(pfD3DTS_PROJECTION, projection);
    }
    uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        const uint32_t px = std::min(WIDTH - 1, uint32_t(x / MAX * float(WIDTH)));
        const uint32_t py = std::min(HEIGHT - 1, uint32_t((1.0f - y / MAX) * float(HEIGHT)));
        return pixels[size_t(py) * WIDTH + px] & 0x00FFFFFFu;
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
    // The source colour blended over the destination by the source's alpha.
    static uint32_t Over(uint32_t source, uint32_t destination)
    {
        const float a = float(source >> 24) / 255.0f;
        uint32_t out = 0;
        for (int shift : {0, 8, 16})
        {
            const float s = float((source >> shift) & 0xFF), d = float((destination >> shift) & 0xFF);
            out |= uint32_t(std::lround(s * a + d * (1.0f - a))) << shift;
        }
        return out;
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
    bool m_HadRender = false, m_HadWindow = false;
    std::string m_Render, m_Window;
};

TEST_F(simTerritoryDrawGLTest, ThePlayersDistrictStaysClearAndTheOtherShowsItsGreyFill)
{
    Split();
    simTerritoryCell* left = CellAt(1000.0f, 1000.0f);
    ASSERT_NE(left, nullptr);
    simTerritory* player = m_Module.GetPlayerTerritory();
    left->SetOwner(player);
    player->AddCell(left);
    simTerritoryQuadRender quads;
    ASSERT_TRUE(quads.InitQuads());
    quads.RebuildQuads(m_Module);
    LookDown();
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0);
    ASSERT_TRUE(quads.Draw(m_Module, nullptr));
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, WIDTH);
    ASSERT_EQ(height, HEIGHT);
    const uint32_t clear = CLEAR & 0x00FFFFFFu;
    // The golden: the player's district at its middle is the clear colour; the other district's middle is its
    // grey fill over it; the outer border of the player's district is lighter than the clear colour.
    EXPECT_TRUE(Near(At(pixels, 2500.0f, 5000.0f), clear, 6)) << std::hex << At(pixels, 2500.0f, 5000.0f);
    const uint32_t grey = Over(0x78464646u, CLEAR);
    EXPECT_TRUE(Near(At(pixels, 7500.0f, 5000.0f), grey, 10))
        << std::hex << At(pixels, 7500.0f, 5000.0f) << " against " << grey;
    const uint32_t edge = At(pixels, 300.0f, 5000.0f);
    EXPECT_GT(edge & 0xFF, clear & 0xFF) << std::hex << edge << ": the white border inside the map's edge";
}

// The district view again in the engine's window on an X server, run in a child process that takes the display and
// the windowed mode from its settings.
TEST(simTerritoryDrawGLXvfbTest, TheDistrictViewPassesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("simTerritoryDrawGLTest.*", 1));
}

} // namespace
