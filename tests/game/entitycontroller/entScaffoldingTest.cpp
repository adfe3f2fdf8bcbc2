// Tests of the construction scaffolding on the null device: the quads of a batch, its flushes, and the storeys,
// walls, platforms and frames of a set.
#include "entScaffoldingSet.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkMemTestSupport.h"
#include "wdMessageCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Builds batches and sets on an engine made fresh for each fixture test, then checks the geometry
// they wrote and the draws they issued. Quads go into a batch through AddQuad or AddScaffolding, a
// flush sends them to the device, and only then are vertices read back through Vertices or draws
// counted through IndexedDraws. The last test leaves the fixture out, to run a set with no engine
// at all.
class entScaffoldingTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Engine = qgEngineDx::Create(); }
    // A test's local batches and sets are destroyed when its body ends, so they are gone before
    // the engine is.
    void TearDown() override { qgEngineDx::Destroy(); }
    pfRenderDevice& Device() { return m_Engine->GetDevice(); }

    // The vertices a batch wrote, read back from its device buffer.
    std::vector<entScaffolding::Vertex> Vertices(const entScaffolding& batch, uint32_t quads)
    {
        // Four vertices a quad, so quad q starts at index 4 * q. The count must not exceed the
        // batch's capacity, since the copy below reads that many vertices from the start of the
        // buffer.
        std::vector<entScaffolding::Vertex> out(quads * 4);
        pfRenderBuffer* buffer = Device().FindBuffer(batch.GetVertexBuffer()->GetDeviceBuffer());
        void* data = nullptr;
        if (buffer == nullptr || buffer->Lock(0, 0, data, pfD3DLOCK_READONLY) != pfD3D_OK)
            return {};
        std::memcpy(out.data(), data, out.size() * sizeof(entScaffolding::Vertex));
        buffer->Unlock();
        return out;
    }

    // Counts only the calls the device recorded, so a test turns on RecordCalls before the draws
    // it wants counted.
    uint32_t IndexedDraws() const
    {
        uint32_t draws = 0;
        for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
            if (call.m_Kind == pfDeviceCall::DrawIndexed)
                ++draws;
        return draws;
    }

    qkMemReportCatcher m_Reports{{wdMSG_WARNING}};
    qgEngineDx* m_Engine = nullptr;
};

TEST_F(entScaffoldingTest, AQuadHasItsFourCornersAndTexturesRepeatingOncePerTile)
{
    entScaffolding batch;
    ASSERT_TRUE(batch.Create(4, "echaff_top.tga"));
    // 4 quads of 4 corners make 16 vertices; a position of three floats and two texture
    // coordinates take 20 bytes.
    EXPECT_EQ(batch.GetVertexBuffer()->GetVertexCount(), 16u);
    EXPECT_EQ(batch.GetVertexBuffer()->GetStride(), 20u);
    // The point is the quad's centre and the two vectors are its full sides. Half of each side is
    // taken off or added: x runs from 100 - 500 = -400 to 600, z from 300 - 250 = 50 to 550. The
    // tile sizes divide the side lengths, giving u = 1000 / 500 = 2 and v = 500 / 1000 = 0.5, with
    // v = 0 at the upper edge.
    batch.AddQuad(P3f(100, 200, 300), P3f(1000, 0, 0), P3f(0, 0, 500), 500.0f, 1000.0f);
    EXPECT_TRUE(batch.IsLocked());
    EXPECT_EQ(batch.GetCount(), 1u);
    batch.Flush();
    EXPECT_FALSE(batch.IsLocked());
    const std::vector<entScaffolding::Vertex> v = Vertices(batch, 1);
    ASSERT_EQ(v.size(), 4u);
    const struct
    {
        P3f m_Position;
        float m_U;
        float m_V;
    } expected[] = {{P3f(-400, 200, 550), 0.0f, 0.0f},
                    {P3f(-400, 200, 50), 0.0f, 0.5f},
                    {P3f(600, 200, 50), 2.0f, 0.5f},
                    {P3f(600, 200, 550), 2.0f, 0.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].m_Position, expected[i].m_Position);
        EXPECT_FLOAT_EQ(v[i].m_U, expected[i].m_U);
        EXPECT_FLOAT_EQ(v[i].m_V, expected[i].m_V);
    }
}

TEST_F(entScaffoldingTest, AFullBatchDrawsItsQuadsBeforeTakingTheNextAndAnEmptyOneDrawsNothing)
{
    entScaffolding batch;
    ASSERT_TRUE(batch.Create(entScaffoldingSet::CAPACITY, "echaff_side.tga"));
    Device().RecordCalls(true);
    batch.Flush();
    EXPECT_EQ(IndexedDraws(), 0u);
    // 125 quads fill the batch exactly, and filling it does not draw yet: the draw waits for a
    // quad that no longer fits.
    for (uint32_t i = 0; i < 125; ++i)
        batch.AddQuad(P3f(float(i), 0, 0), P3f(1, 0, 0), P3f(0, 1, 0), 1.0f, 1.0f);
    EXPECT_EQ(IndexedDraws(), 0u);
    // The 126th quad: the first 125 are drawn, then it is written first into the emptied batch.
    batch.AddQuad(P3f(999, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0), 1.0f, 1.0f);
    ASSERT_EQ(IndexedDraws(), 1u);
    // Each quad is two triangles, so 125 quads give 250 primitives, and the single quad left gives
    // 2 below.
    EXPECT_EQ(Device().GetCalls().back(), (pfDeviceCall{pfDeviceCall::DrawIndexed, 4, 0, 250}));
    EXPECT_EQ(batch.GetCount(), 1u);
    batch.Flush();
    EXPECT_EQ(IndexedDraws(), 2u);
    EXPECT_EQ(Device().GetCalls().back(), (pfDeviceCall{pfDeviceCall::DrawIndexed, 4, 0, 2}));
    // The first corner lies half a side before the centre: 999 - 0.5 = 998.5. Finding it at vertex
    // 0 shows that writing restarted at the front of the buffer.
    EXPECT_FLOAT_EQ(Vertices(batch, 1)[0].m_Position.x, 998.5f);
    // The drawn count adds up over flushes: 125 + 1.
    EXPECT_EQ(batch.GetDrawnQuads(), 126u);
    // The flush draws with the scaffolding's states: blending, alpha test from 1, no culling, no fog.
    EXPECT_EQ(Device().GetRenderState(pfD3DRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(Device().GetRenderState(pfD3DRS_ALPHAREF), 1u);
    EXPECT_EQ(Device().GetRenderState(pfD3DRS_ALPHAFUNC), uint32_t(pfD3DCMP_GREATEREQUAL));
    EXPECT_EQ(Device().GetRenderState(pfD3DRS_CULLMODE), uint32_t(pfD3DCULL_NONE));
    EXPECT_EQ(Device().GetRenderState(pfD3DRS_SRCBLEND), uint32_t(pfD3DBLEND_SRCALPHA));
    EXPECT_EQ(Device().GetTextureStageState(0, pfD3DTSS_COLOROP), uint32_t(pfD3DTOP_SELECTARG1));
}

// The storeys are the whole storey heights in the height, plus one: 999 gives 1, 1000 gives 2,
// 8000 gives 9. Each storey has four frames, and a platform stands on storeys 0, 4, 8 and so on,
// so 9 storeys have 36 frames and 3 platforms.
TEST_F(entScaffoldingTest, StoreysFollowTheHeightWithAPlatformEveryFourth)
{
    const struct
    {
        const char* m_Name;
        float m_Height;
        uint32_t m_Platforms;
        uint32_t m_Frames;
    } cases[] = {
        {"height 0: one storey", 0.0f, 1, 4},  {"just below one storey", 999.0f, 1, 4},
        {"one storey height", 1000.0f, 1, 8},  {"4 storeys' height: 5 storeys", 4000.0f, 2, 20},
        {"8 storeys' height", 8000.0f, 3, 36},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        entScaffoldingSet set;
        set.SetTiling(500.0f, 1000.0f);
        set.AddScaffolding(P3f(0, 0, 100), P3f(2000, 0, 0), P3f(0, 1000, 0), c.m_Height);
        // Walls stand on the ground storey alone, so their number stays at four whatever the
        // height.
        EXPECT_EQ(set.GetWalls().GetCount(), 4u);
        EXPECT_EQ(set.GetPlatforms().GetCount(), c.m_Platforms);
        EXPECT_EQ(set.GetFrames().GetCount(), c.m_Frames);
        set.FlushAll();
        // Platform k stands at the base raised by 4k storeys.
        const std::vector<entScaffolding::Vertex> platforms = Vertices(set.GetPlatforms(), c.m_Platforms);
        for (uint32_t k = 0; k < c.m_Platforms; ++k)
            EXPECT_FLOAT_EQ(platforms[4 * k].m_Position.z, 100.0f + 4000.0f * float(k));
    }
}

TEST_F(entScaffoldingTest, WallsCloseTheGroundStoreyOnTheFootprintsSides)
{
    entScaffoldingSet set;
    set.AddScaffolding(P3f(0, 0, 0), P3f(2000, 0, 0), P3f(0, 1000, 0), 0.0f);
    set.FlushAll();
    const std::vector<entScaffolding::Vertex> walls = Vertices(set.GetWalls(), 4);
    // The four quads' centres: the two sides across v, then the two across u, each half a storey up.
    const P3f centres[] = {P3f(0, -500, 500), P3f(0, 500, 500), P3f(-1000, 0, 500), P3f(1000, 0, 500)};
    // Corners 0 and 2 of a quad are opposite each other, so their midpoint is its centre.
    for (uint32_t q = 0; q < 4; ++q)
    {
        SCOPED_TRACE(q);
        const P3f centre = (walls[4 * q].m_Position + walls[4 * q + 2].m_Position) * 0.5f;
        EXPECT_EQ(centre, centres[q]);
    }
    // The long wall repeats its texture four times across, once up.
    EXPECT_FLOAT_EQ(walls[2].m_U, 4.0f);
    EXPECT_FLOAT_EQ(walls[2].m_V, 1.0f);
}

TEST_F(entScaffoldingTest, FlushAllDrawsPlatformsFramesThenWallsAndNothingWhenEmpty)
{
    entScaffoldingSet set;
    Device().RecordCalls(true);
    set.FlushAll();
    EXPECT_EQ(IndexedDraws(), 0u);
    set.AddScaffolding(P3f(0, 0, 0), P3f(100, 0, 0), P3f(0, 100, 0), 4000.0f);
    set.FlushAll();
    std::vector<uint32_t> primitives;
    for (const pfDeviceCall& call : Device().GetCalls())
        if (call.m_Kind == pfDeviceCall::DrawIndexed)
            primitives.push_back(call.m_C);
    // Five storeys give 2 platforms, 20 frames and 4 walls. The three counts differ, so the list
    // proves the order of the draws as well as their sizes.
    EXPECT_EQ(primitives, (std::vector<uint32_t>{2 * 2, 2 * 20, 2 * 4}));
}

// NaN and the infinities add no quads. 1e38 is finite and takes the other branch: its storeys are
// capped at MAX_STOREYS.
TEST_F(entScaffoldingTest, AHeightThatIsNoFiniteNumberOfStoreysAddsNothing)
{
    const float heights[] = {NAN, INFINITY, -INFINITY, 1e38f};
    for (float height : heights)
    {
        SCOPED_TRACE(height);
        entScaffoldingSet set;
        set.AddScaffolding(P3f(0, 0, 0), P3f(100, 0, 0), P3f(0, 100, 0), height);
        const uint32_t quads = set.GetWalls().GetCount() + set.GetPlatforms().GetCount() + set.GetFrames().GetCount() +
                               set.GetFrames().GetDrawnQuads();
        // The capped frames may overflow a batch, which then draws itself, so drawn and waiting
        // quads are added together.
        if (std::isfinite(height))
            EXPECT_EQ(set.GetFrames().GetDrawnQuads() + set.GetFrames().GetCount(),
                      4u * uint32_t(entScaffoldingSet::MAX_STOREYS));
        else
            EXPECT_EQ(quads, 0u);
    }
    entScaffoldingSet zeroStorey;
    // With a storey height of 0 no number of storeys can be worked out, and the scaffolding is not
    // even counted.
    zeroStorey.SetTiling(500.0f, 0.0f);
    zeroStorey.AddScaffolding(P3f(0, 0, 0), P3f(100, 0, 0), P3f(0, 100, 0), 10.0f);
    EXPECT_EQ(zeroStorey.GetScaffoldingCount(), 0u);
}

// Without an engine the batches are not created. The set still counts the scaffolding, but its
// quads are dropped, and flushing must cope with batches that have no buffer.
TEST(entScaffoldingWithoutEngine, TakesNoQuadsAndDrawsNothing)
{
    entScaffoldingSet set;
    EXPECT_FALSE(set.GetWalls().IsCreated());
    set.AddScaffolding(P3f(0, 0, 0), P3f(100, 0, 0), P3f(0, 100, 0), 100.0f);
    EXPECT_EQ(set.GetScaffoldingCount(), 1u);
    EXPECT_EQ(set.GetWalls().GetCount(), 0u);
    set.FlushAll();
}

} // namespace
