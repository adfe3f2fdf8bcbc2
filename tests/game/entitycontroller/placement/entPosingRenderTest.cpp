// Tests of the placement preview on the null device's list of draws: the ghost's decal, the rings, the ribbons,
// the cost texts, the error fade, the floating costs and the ring buffer across a lost device.
#include "entPosingRender.h"

#include "cVirtualTable.h"
#include "entInterfaceHooks.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entTestGround.h"
#include "entTestSupport.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "pfEffect.h"
#include "pfRenderSystem.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "qkINI.h"
#include "qkMemTestSupport.h"
#include "qmMatrix.h"
#include "shdFXPosing.h"
#include "vhTestPath.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Stands in for the game's text lookup and gives the same words whatever it is asked for, so a
// test can pick the error out of the draw list by its text alone.
const char16_t* ErrorText(const char*)
{
    return u"No room";
}

// Gives each test a placement and its renderer on an engine whose device is not started. Tests set
// the placement's fields, render, and then read what was recorded in the engine's draw list. A
// test that needs effects starts a null device itself.
class entPosingRenderTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        m_Engine = qgEngineDx::Create();
        // Identity view and projection: a world point (x, y) in [-1, 1] is on the screen.
        m_Engine->SetCameraMatrices(qmMatrix(true), qmMatrix(true));
        // The fonts are looked up through the virtual file table, so this folder has to be in it
        // before InitCostDisplay runs below.
        cVirtualTable::Create()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Fonte").c_str()));
        entGetPosingHooks().m_GetText = ErrorText;
        m_Posing = std::make_unique<entPosing>();
        m_Render = m_Posing->GetRenderer();
        m_Render->InitCostDisplay();
        // With a frame time of zero, fades and pulses stand still until a test sets its own step.
        m_Render->SetFrameTime(0.0f);
        // Drops whatever the set-up recorded, so that the tests count just their own draws.
        m_Engine->ClearDrawList();
    }
    void TearDown() override
    {
        // The placement goes first, while the engine and the file table that its renderer uses
        // still exist. m_Render dangles from here on.
        m_Posing.reset();
        // The hooks are global, so the default table is put back to keep ErrorText from reaching
        // later tests.
        entGetPosingHooks() = entPosingHooks();
        cVirtualTable::Destroy();
        qgEngineDx::Destroy();
        entWorldTest::TearDown();
    }

    // Picks the records of one kind, in drawing order. The name is compared with the record's
    // text, which is a label such as "ring" for buffer draws and the shown words for text draws;
    // null takes them all. The pointers lead into the engine's own list, so use them before it is
    // cleared or drawn into again.
    std::vector<const qgDrawRecord*> Draws(qgDrawRecord::Kind kind, const char* name = nullptr) const
    {
        std::vector<const qgDrawRecord*> out;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            if (record.m_Kind == kind && (name == nullptr || record.m_Text == qkString(name)))
                out.push_back(&record);
        return out;
    }

    // A ghost of the prototype, 400 x 200 about its centre, at the point, placed in mode 0.
    void PlaceGhost(const char* prototype, const P3f& at)
    {
        entBase* ghost = m_Classes.FindByClassID(entCLASS_BUILDING)->CreateInstance();
        ghost->SetInWorld(false);
        ghost->SetGhost(true);
        ghost->SetPrototype(Prototype(prototype), false);
        // The box is relative to the entity's position: a ghost placed at (10000, 10000) covers x
        // from 9800 to 10200 and y from 9900 to 10100.
        const float box[6] = {-200.0f, -100.0f, 0.0f, 200.0f, 100.0f, 300.0f};
        ghost->SetBoundingBox(box);
        ghost->SetPosition(at.x, at.y, at.z);
        // The state is written directly instead of going through the placement's own input
        // handling. Since this makes the placement moved and valid, a test that wants otherwise
        // must change the field after calling PlaceGhost.
        m_Posing->m_Active = true;
        m_Posing->m_Mode = entPOSING_ENTITY;
        m_Posing->m_Moved = true;
        m_Posing->m_Valid = true;
        m_Posing->m_Prototype = Prototype(prototype);
        m_Posing->SetGhostEntity(ghost);
        m_Posing->m_Position = at;
    }

    // Flat ground at height 0; the checks on z further down, 0 for the decal and 110 for the
    // ribbon, count on it.
    entTestGround m_Ground{64, 0.0f};
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<entPosing> m_Posing;
    // Borrowed from m_Posing and valid just as long as it lives.
    entPosingRender* m_Render = nullptr;
};

TEST_F(entPosingRenderTest, TheRingStepsFollowTheCircumferenceInThousands)
{
    const struct
    {
        float m_Radius;
        uint32_t m_Steps;
    } cases[] = {{999.0f, 6}, {1000.0f, 6}, {1600.0f, 10}, {159.0f, 0}, {20000.0f, 125}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Radius);
        EXPECT_EQ(entPosingRender::GetRingSteps(c.m_Radius), c.m_Steps);
        m_Engine->ClearDrawList();
        m_Render->DrawRing(P3f(20000.0f, 20000.0f, 0.0f), c.m_Radius, 0xFF0000FFu);
        // DrawRing gathers rings in the shared strip; the flush is needed before the last of them
        // appear in the draw list.
        m_Render->FlushRings();
        const auto rings = Draws(qgDrawRecord::Kind_Buffer, "ring");
        if (c.m_Steps == 0)
        {
            EXPECT_TRUE(rings.empty());
            continue;
        }
        ASSERT_EQ(rings.size(), 1u);
        // Two vertices a step and the closing pair, drawn as one strip.
        EXPECT_EQ(rings[0]->m_Points.size(), 2 * (c.m_Steps + 1));
        // The count is in triangles, and a strip has two fewer of them than vertices: 10 steps
        // make 22 vertices and 20 triangles.
        EXPECT_EQ(rings[0]->m_Count, 2 * c.m_Steps);
        EXPECT_EQ(rings[0]->m_Flags, 5u);
        EXPECT_EQ(rings[0]->m_Colour, 0xFF0000FFu);
    }
}

// A ring of radius 20000 has 125 steps, hence 2 * 126 = 252 vertices. The 78th ring ends at vertex
// 19810 and one more would end at 20064, past the buffer's 20000, so the last two of the 80 rings
// go into a second draw.
TEST_F(entPosingRenderTest, RingsShareTheStripThroughADegenerateJoinAndRestartWhenTheBufferIsFull)
{
    // 252 vertices a ring of 20000 and two more for each join: 78 rings fit in 20000 vertices, the 79th
    // restarts the strip.
    for (int i = 0; i < 80; ++i)
        m_Render->DrawRing(P3f(30000.0f, 30000.0f, 0.0f), 20000.0f, 0xFF00FF00u);
    m_Render->FlushRings();
    const auto rings = Draws(qgDrawRecord::Kind_Buffer, "ring");
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0]->m_Points.size(), 252u + 77u * 254u);
    EXPECT_EQ(rings[1]->m_Points.size(), 252u + 254u);
    // The join repeats the last vertex of one ring and the first of the next.
    EXPECT_EQ(rings[0]->m_Points[252], rings[0]->m_Points[251]);
    // The two repeated vertices make triangles without area, so no visible band links one ring to
    // the next.
    EXPECT_EQ(rings[0]->m_Points[253], rings[0]->m_Points[254]);
    EXPECT_LE(rings[0]->m_Points.size(), entPosingRender::RING_VERTICES);
}

TEST_F(entPosingRenderTest, AModeZeroGhostGetsADepthTestedDecalOverItsFootprintAndItsInfluenceRing)
{
    proPrototype* school = Prototype("school");
    school->m_InfluenceType = E_PROTO_INFLUENCE_TYPE_RADIUS;
    // A range of 1600 gives 10 steps, which is where the 11 vertex pairs expected at the end come
    // from.
    school->m_InfluenceRange = 1600.0f;
    school->m_InfluenceColor = qgColor(0xFF112233u);
    PlaceGhost("school", P3f(10000.0f, 10000.0f, 0.0f));
    m_Posing->Render();
    const auto decals = Draws(qgDrawRecord::Kind_Buffer, "decal");
    ASSERT_EQ(decals.size(), 1u);
    EXPECT_TRUE(decals[0]->m_Filled);
    EXPECT_EQ(decals[0]->m_Flags, 4u);
    // The triangles cover the 400 x 200 footprint exactly, on the ground.
    double area = 0.0;
    const std::vector<P3f>& p = decals[0]->m_Points;
    ASSERT_EQ(p.size() % 3, 0u);
    for (size_t i = 0; i < p.size(); i += 3)
    {
        // Half the cross product of two edges is the triangle's area, and the absolute value makes
        // the winding irrelevant. Overlapping triangles would push the sum above 80000 and gaps
        // would pull it below.
        area += std::fabs(double((p[i + 1].x - p[i].x) * (p[i + 2].y - p[i].y) -
                                 (p[i + 2].x - p[i].x) * (p[i + 1].y - p[i].y))) *
                0.5;
        for (size_t k = i; k < i + 3; ++k)
        {
            EXPECT_GE(p[k].x, 9800.0f - 0.5f);
            EXPECT_LE(p[k].x, 10200.0f + 0.5f);
            EXPECT_FLOAT_EQ(p[k].z, 0.0f);
        }
    }
    EXPECT_NEAR(area, 400.0 * 200.0, 1.0);
    const auto rings = Draws(qgDrawRecord::Kind_Buffer, "ring");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->m_Points.size(), 2u * 11u);
    EXPECT_EQ(rings[0]->m_Colour, 0xFF112233u);
}

// With the effects loaded on a started null device, the decal draws through its effect object: a valid placement
// pulses green with the renderer's phase, an invalid one is a steady red at 0.8.
TEST_F(entPosingRenderTest, AValidDecalPulsesGreenAndAnInvalidOneIsASteadyRed)
{
    m_Engine->UseNullMachine(pfDefaultNullMachine());
    // The set-up leaves the device unstarted, and the effects need a running one, so it is started
    // before LoadEffects.
    ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    m_Engine->SetPixelShaderVersion(0xFFFF0101u);
    m_Engine->SetCameraMatrices(qmMatrix(true), qmMatrix(true));
    // Posing.fx is found through the file table, so the folder has to be added before the effects
    // are loaded.
    cVirtualTable::Get()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Shader").c_str()));
    m_Render->LoadEffects();
    const shdFXPosing* decal = m_Render->GetDecalShader();
    ASSERT_NE(decal, nullptr) << "Posing.fx loads through the virtual file table";
    ASSERT_NE(decal->GetEffect(), nullptr);
    // Reads the colour back from the effect object itself, which shows what the last draw really
    // set there.
    const auto colour = [decal] {
        std::vector<float> rgba(4, 0.0f);
        decal->GetEffect()->GetFloatArray(decal->GetEffect()->GetParameterByName(nullptr, "PosingColor"), rgba.data(),
                                          4);
        return rgba;
    };
    // The phase needs a frame time above zero to move between frames; with the set-up's zero the
    // waves could not differ.
    m_Render->SetFrameTime(0.25f);
    for (const bool valid : {true, false})
    {
        SCOPED_TRACE(valid ? "valid" : "invalid");
        PlaceGhost("school", P3f(0.0f, 0.0f, 0.0f));
        // Set after PlaceGhost, which marks the placement valid each time.
        m_Posing->m_Valid = valid;
        std::vector<float> waves;
        for (int frame = 0; frame < 3; ++frame)
        {
            m_Engine->ClearDrawList();
            m_Posing->Render();
            m_Render->RenderGround();
            ASSERT_FALSE(Draws(qgDrawRecord::Kind_Buffer, "decal").empty());
            waves.push_back(decal->GetLastWave());
        }
        const std::vector<float> rgba = colour();
        if (valid)
        {
            EXPECT_EQ(rgba, (std::vector<float>{0.2f, 0.8f, 0.0f, 0.7f}));
            // Two neighbouring frames are enough to show movement; the invalid case below instead
            // needs all three waves to be equal.
            EXPECT_NE(waves[0], waves[1]) << "a valid placement pulses";
        }
        else
        {
            EXPECT_EQ(rgba, (std::vector<float>{1.0f, 0.2f, 0.2f, 0.7f}));
            EXPECT_EQ(waves, (std::vector<float>{0.8f, 0.8f, 0.8f}));
        }
    }
    // The ghost and the effects are let go while the device is still running, ahead of End3D.
    m_Posing->SetGhostEntity(nullptr);
    m_Render->ClearEffects();
    m_Engine->End3D();
}

// While nothing is placed, the selected entity, as the selection answers through the entities' table, shows the
// influence ring of its prototype; no selection, or a prototype without a radius, shows none.
TEST_F(entPosingRenderTest, WhileNothingIsPlacedTheSelectedEntityShowsItsInfluenceRing)
{
    // Static so that the hook's lambda can read it without a capture.
    static entBase* s_Selected = nullptr;
    proPrototype* school = Prototype("school");
    school->m_InfluenceType = E_PROTO_INFLUENCE_TYPE_RADIUS;
    school->m_InfluenceRange = 1600.0f;
    school->m_InfluenceColor = qgColor(0xFF445566u);
    entBase* selected = Make(entCLASS_BUILDING, "school", 0, 10000.0f, 10000.0f);
    m_Posing->m_Active = false;
    m_Posing->Render();
    EXPECT_TRUE(Draws(qgDrawRecord::Kind_Buffer, "ring").empty()) << "the selection answers nothing";
    // From here the selection answers whatever s_Selected holds, so each case can switch it
    // between the building and null.
    entGetInterfaceHooks().m_GetSelectedEntity = [] { return s_Selected; };
    const struct
    {
        bool m_Selected;
        bool m_Radius;
        size_t m_Rings;
    } cases[] = {{false, true, 0}, {true, true, 1}, {true, false, 0}};
    // The last case keeps the building selected but takes the radius type from its prototype,
    // which shows that the range alone does not bring a ring.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Selected << c.m_Radius);
        s_Selected = c.m_Selected ? selected : nullptr;
        school->m_InfluenceType = c.m_Radius ? E_PROTO_INFLUENCE_TYPE_RADIUS : E_PROTO_INFLUENCE_TYPE_NONE;
        m_Engine->ClearDrawList();
        m_Posing->Render();
        const auto rings = Draws(qgDrawRecord::Kind_Buffer, "ring");
        ASSERT_EQ(rings.size(), c.m_Rings);
        if (c.m_Rings != 0)
        {
            EXPECT_EQ(rings[0]->m_Colour, 0xFF445566u);
            EXPECT_EQ(rings[0]->m_Points.size(), 2u * 11u);
            // The strip goes round the selected entity.
            P3f sum;
            for (const P3f& point : rings[0]->m_Points)
                sum += point;
            const float count = float(rings[0]->m_Points.size());
            // The closing pair repeats the start of the ring and pulls the mean off the centre by
            // about 1600 / 11 = 145 units, so the tolerance has to be wider than that.
            EXPECT_NEAR(sum.x / count, 10000.0f, 400.0f);
            EXPECT_NEAR(sum.y / count, 10000.0f, 400.0f);
        }
    }
    // The static outlives this test's world, so it is cleared to keep it from pointing at an
    // entity that has gone.
    s_Selected = nullptr;
}

TEST_F(entPosingRenderTest, TheGroundPassDrawsNothingWhileTheMouseHasNotMoved)
{
    PlaceGhost("villa", P3f(10000.0f, 10000.0f, 0.0f));
    // In this mode the decal comes from the ground pass, which is called directly here without
    // Render.
    m_Posing->m_Mode = entPOSING_ENTITY_AT_ONCE;
    m_Posing->m_Moved = false;
    m_Render->RenderGround();
    // No name is given, so a buffer draw of any sort would fail this.
    EXPECT_TRUE(Draws(qgDrawRecord::Kind_Buffer).empty());
    m_Posing->m_Moved = true;
    m_Render->RenderGround();
    const auto decals = Draws(qgDrawRecord::Kind_Buffer, "decal");
    // The list is not cleared between the two passes, so the single decal belongs to the second.
    ASSERT_EQ(decals.size(), 1u);
    // This mode's decal is recorded as not filled, unlike that of mode 0.
    EXPECT_FALSE(decals[0]->m_Filled);
}

// A stretch is cut into equal pieces, at least one however short it is: 650 makes two of 325, 900
// three of 300, and 100 stays a single piece.
TEST_F(entPosingRenderTest, RibbonPiecesOfAboutThreeHundredUnitsMakeTheirQuads)
{
    const struct
    {
        float m_Length;
        size_t m_Quads;
    } cases[] = {{250.0f, 1}, {650.0f, 2}, {100.0f, 1}, {900.0f, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Length);
        qkVector<P3f> points;
        points.push_back(P3f(1000.0f, 1000.0f, 0.0f));
        points.push_back(P3f(1000.0f + c.m_Length, 1000.0f, 0.0f));
        qkVector<uint32_t> colours;
        // One colour for the one stretch between the two points.
        colours.push_back(0xFF00FF00u);
        m_Render->BuildRibbon(points, colours, 24.0f);
        const qkVector<entPosingRender::ColourVertex>& v = m_Render->GetRibbonVertices();
        // Six vertices are two triangles a quad. The exact count also shows that nothing of the
        // previous case's ribbon is left in the list.
        ASSERT_EQ(v.size(), 6 * c.m_Quads);
        const float piece = c.m_Length / float(c.m_Quads);
        for (size_t q = 0; q < c.m_Quads; ++q)
        {
            // In each quad, vertices 0 and 1 are the two sides of its starting edge and vertex 2
            // lies on its far edge, so neighbouring quads meet without a gap.
            EXPECT_NEAR(v[6 * q].m_Position.x, 1000.0f + piece * float(q), 0.01f);
            EXPECT_NEAR(v[6 * q + 2].m_Position.x, 1000.0f + piece * float(q + 1), 0.01f);
            // Half the width on each side, lifted above the ground.
            EXPECT_NEAR(v[6 * q].m_Position.y - v[6 * q + 1].m_Position.y, 48.0f, 0.01f);
            EXPECT_FLOAT_EQ(v[6 * q].m_Position.z, 110.0f);
        }
        m_Render->DrawRibbon();
    }
    // One draw for each of the four cases, however many quads it has.
    EXPECT_EQ(Draws(qgDrawRecord::Kind_Buffer, "ribbon").size(), 4u);
}

TEST_F(entPosingRenderTest, CostItemsShowTruncatedAndTheTotalItsWholeCost)
{
    // The camera matrices are identity, so the points stay within -1 to 1 to be on the screen.
    PlaceGhost("villa", P3f(0.2f, 0.2f, 0.0f));
    entPosingCostItem item;
    item.m_Cost = 12.7f;
    item.m_Position = P3f(0.5f, 0.5f, 0.0f);
    m_Posing->m_CostItems.push_back(item);
    m_Posing->m_Cost = 63.0f;
    m_Posing->m_CostPosition = P3f(0.0f, 0.0f, 0.0f);
    m_Posing->Render();
    std::vector<std::string> texts;
    for (const qgDrawRecord* record : Draws(qgDrawRecord::Kind_Text))
        texts.push_back(record->m_Text.c_str());
    // Each text comes with its shadow first.
    ASSERT_EQ(texts.size(), 4u);
    // The items come before the total, and the odd entries are the texts themselves. 12.7 is cut
    // to 12, and only the total carries the trailing minus.
    EXPECT_EQ(texts[1], "12");
    EXPECT_EQ(texts[3], "63 -");
    const auto text = Draws(qgDrawRecord::Kind_Text);
    EXPECT_EQ(text[1]->m_Colour, entPosingRender::FREE_COST_COLOUR);
    EXPECT_EQ(text[3]->m_Colour, entPosingRender::COST_COLOUR);
    EXPECT_EQ(text[0]->m_Colour >> 24, 100u);
    // The shadow lies deeper than its text, so it stays behind it.
    EXPECT_GT(text[0]->m_Depth, text[1]->m_Depth);
    // Free of charge, the items are not shown.
    m_Engine->ClearDrawList();
    m_Posing->m_Free = true;
    m_Posing->Render();
    // What remains is the total and its shadow.
    EXPECT_EQ(Draws(qgDrawRecord::Kind_Text).size(), 2u);
}

// Each tenth of a second adds 0.3 of full alpha: 0.3 * 255 is about 76, then 153, then about 230.
// The third step reaches the upper limit, so the fourth changes nothing.
TEST_F(entPosingRenderTest, TheErrorFadesInOverThreeTenthsOfASecondAndLeavesAtOnceWhenValid)
{
    PlaceGhost("villa", P3f(0.0f, 0.0f, 0.0f));
    m_Posing->m_Position = P3f(0.0f, 0.0f, -1000.0f);
    m_Posing->m_Valid = false;
    m_Posing->m_Error = entPOSINGERROR_NOROOM;
    const float steps[] = {0.1f, 0.1f, 0.1f, 0.1f};
    const uint32_t alphas[] = {76, 153, 230, 230};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        m_Engine->ClearDrawList();
        m_Render->SetFrameTime(steps[i]);
        m_Posing->Render();
        const qgDrawRecord* error = nullptr;
        // The shadow has the same words and is recorded first, so keeping the last match leaves
        // the text itself, whose alpha is the one to check.
        for (const qgDrawRecord* record : Draws(qgDrawRecord::Kind_Text))
            if (record->m_Text == qkString("No room"))
                error = record;
        ASSERT_NE(error, nullptr);
        EXPECT_NEAR(double(error->m_Colour >> 24), double(alphas[i]), 1.0);
    }
    EXPECT_FLOAT_EQ(m_Render->GetErrorFade(), entPosingRender::ERROR_FADE_MAX);
    m_Posing->m_Valid = true;
    m_Engine->ClearDrawList();
    // A single valid frame takes the fade to zero without passing through the values between,
    // although the frame time is still 0.1.
    m_Posing->Render();
    EXPECT_FLOAT_EQ(m_Render->GetErrorFade(), 0.0f);
    for (const qgDrawRecord* record : Draws(qgDrawRecord::Kind_Text))
        EXPECT_NE(record->m_Text, qkString("No room"));
}

TEST_F(entPosingRenderTest, AFloatingCostRisesFadesAndLeavesAfterItsDisplayTime)
{
    // Costs of zero or less are not taken up, so nothing floats for them.
    m_Render->AddFloatingCost(0.0f, P3f());
    m_Render->AddFloatingCost(-5.0f, P3f());
    EXPECT_TRUE(m_Render->GetFloatingCosts().empty());
    m_Render->AddFloatingCost(40.4f, P3f(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(m_Render->GetFloatingCosts().size(), 1u);
    const float time = m_Render->GetDisplayCostTime();
    EXPECT_FLOAT_EQ(time, 2.0f);
    m_Render->SetFrameTime(1.0f);
    m_Render->Render();
    // One floating cost gives two records, the shadow and then the text; 40.4 shows as 40.
    const auto texts = Draws(qgDrawRecord::Kind_Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->m_Text, qkString("40 -"));
    // Half its time: half its rise and half its alpha.
    EXPECT_NEAR(double(texts[1]->m_Colour >> 24), 127.0, 1.0);
    // Together with the first second this makes 2.01, just past the display time of 2, so the
    // entry is removed during this frame.
    m_Render->SetFrameTime(1.01f);
    m_Render->Render();
    EXPECT_TRUE(m_Render->GetFloatingCosts().empty());
}

// The renderer follows the engine's loss and reset calls: the buffer is null between them and
// comes back at its full size.
TEST_F(entPosingRenderTest, TheRingBufferIsReleasedAtADeviceLossAndMadeAgainAtItsReset)
{
    ASSERT_NE(m_Render->GetRingBuffer(), nullptr);
    EXPECT_EQ(m_Render->GetRingBuffer()->GetVertexCount(), entPosingRender::RING_VERTICES);
    m_Engine->OnLostDevice();
    EXPECT_EQ(m_Render->GetRingBuffer(), nullptr);
    // A ring asked for while there is no buffer is dropped, and the write position stays at the
    // start.
    m_Render->DrawRing(P3f(5000.0f, 5000.0f, 0.0f), 1000.0f, 0xFFFFFFFFu);
    EXPECT_EQ(m_Render->GetRingWritePosition(), 0u);
    m_Engine->OnResetDevice();
    ASSERT_NE(m_Render->GetRingBuffer(), nullptr);
    EXPECT_EQ(m_Render->GetRingBuffer()->GetVertexCount(), entPosingRender::RING_VERTICES);
}

TEST_F(entPosingRenderTest, AMissingFontIsReportedAndLeavesTheDisplayWithoutIt)
{
    // Has to be in place before InitCostDisplay, whose report it collects.
    qkMemReportCatcher reports{{0xFFFFFFFFu}};
    qkINI settings;
    // Only FontName is given, and it names the small font; the large one keeps its default and
    // still loads.
    settings.Parse(qkString("[POSING_RENDER]\nFontName=missing.fnt\n"), false);
    fwkSetGlobalSettings(&settings);
    m_Render->InitCostDisplay();
    // The global pointer leads to a local object, so it is cleared before that goes out of scope.
    fwkSetGlobalSettings(nullptr);
    ASSERT_EQ(reports.Count(), 1u);
    EXPECT_EQ(reports.Last().m_Message, "Can't find posing Font");
    // The set-up had already run InitCostDisplay with the default settings; running it again with
    // a missing file leaves the small font null and does not keep the earlier one.
    EXPECT_EQ(m_Render->GetSmallFont(), nullptr);
    EXPECT_NE(m_Render->GetLargeFont(), nullptr);
}

} // namespace
