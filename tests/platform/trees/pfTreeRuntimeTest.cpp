// Tests of the tree runtime: its promises on the sample trees and on random descriptions, levels of detail,
// billboards, the leaf table, instances and the same bytes from the same seed.
#include "pfTreeRuntime.h"
#include "vhTestPath.h"
#include "vhTreeInvariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A file that cannot be opened gives an empty string and no error, because iterators over a failed
// stream are at their end at once. KeepsEveryPromise therefore asserts that the text is not empty
// before it grows a tree. Binary mode hands the bytes over unchanged.
std::string ReadSample(const std::string& name)
{
    std::ifstream file(std::string(VH_DATA_DIR) + "/Trees/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A tree computed the way the tree model computes it.
std::unique_ptr<pfTreeRuntime> Grow(const std::string& text, uint32_t seed, float size, const char* name = "tree")
{
    // The flip is set on the class and not on one tree, so it is set again here before each growth
    // instead of relying on what an earlier test left.
    pfTreeRuntime::SetTextureFlip(true);
    auto tree = std::make_unique<pfTreeRuntime>();
    // The result of LoadTree is not looked at here: Compute returns false after a failed load, so
    // the failure still reaches the caller as a null tree.
    tree->LoadTree(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), name);
    tree->SetLocalMatrices(0, 4);
    tree->SetNumLeafRockingGroups(1);
    tree->SetTreeSize(size, 0.0f);
    tree->SetLeafRockingState(true);
    // Null tells the caller to stop; the reason can then be read from GetCurrentError, as the
    // asserts in the tests do.
    if (!tree->Compute(nullptr, seed, true))
        return nullptr;
    return tree;
}

// One sample with the height and the seed it is grown with. The file name also becomes the tree's
// name and, cut at the dot, the name of the test.
struct SampleCase
{
    const char* m_File;
    float m_Size;
    uint32_t m_Seed;
};

class pfTreeSampleTest : public testing::TestWithParam<SampleCase>
{
};

// Grows the sample three times: one tree to examine, one with the same seed that must match it
// byte for byte, and one with the next seed that must differ, so that a generator ignoring its
// seed would fail.
TEST_P(pfTreeSampleTest, KeepsEveryPromise)
{
    const SampleCase& c = GetParam();
    const std::string text = ReadSample(c.m_File);
    ASSERT_FALSE(text.empty()) << c.m_File;
    auto tree = Grow(text, c.m_Seed, c.m_Size, c.m_File);
    ASSERT_NE(tree, nullptr) << pfTreeRuntime::GetCurrentError();
    // The checker returns a text, and an empty one means that nothing was broken. Comparing with
    // "" makes a failure print what it found.
    EXPECT_EQ(vhCheckTreeInvariants(*tree), "");
    float box[6];
    tree->GetBoundingBox(box);
    // The box holds the three minima, then the three maxima, so index 5 minus index 2 is the
    // height. For the oak, 1200 with a tolerance of 15 percent accepts 1020 to 1380.
    EXPECT_NEAR(box[5] - box[2], c.m_Size, 0.15f * c.m_Size) << "the tree is as high as asked";
    EXPECT_GT(tree->GetBranchTriangleCount(), 0);
    EXPECT_GT(tree->GetLeafTriangleCount(), 0);
    pfTreeRuntime::STextures textures;
    tree->GetTextures(textures);
    EXPECT_STRNE(textures.m_BranchTextureFilename, "");
    auto again = Grow(text, c.m_Seed, c.m_Size, c.m_File);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(vhSameTreeBytes(*tree, *again)) << "the same seed gives the same bytes";
    auto other = Grow(text, c.m_Seed + 1, c.m_Size, c.m_File);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(vhSameTreeBytes(*tree, *other)) << "another seed gives another tree";
}

INSTANTIATE_TEST_SUITE_P(Samples, pfTreeSampleTest,
                         testing::Values(SampleCase{"oak.spt", 1200.0f, 52000}, SampleCase{"pine.spt", 900.0f, 52000},
                                         SampleCase{"Birch.spt", 1400.0f, 23}, SampleCase{"Mangrove.spt", 900.0f, 41}),
                         [](const testing::TestParamInfo<SampleCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the extension has to go: "oak.spt" becomes "oak".
                             std::string name = info.param.m_File;
                             return name.substr(0, name.find('.'));
                         });

// The description and the seed both derive from i, so a failing case can be repeated from the
// number in the trace. The seeds run from 0 to 49 * 7919 = 388031.
TEST(pfTreeRandomTest, FiftyRandomDescriptionsKeepEveryPromise)
{
    for (uint32_t i = 0; i < 50; ++i)
    {
        SCOPED_TRACE(testing::Message() << "random description " << i);
        const std::string text = vhRandomTreeDescription(i);
        auto tree = Grow(text, i * 7919u, 0.0f);
        ASSERT_NE(tree, nullptr) << pfTreeRuntime::GetCurrentError() << "\n" << text;
        EXPECT_EQ(vhCheckTreeInvariants(*tree), "") << text;
        auto again = Grow(text, i * 7919u, 0.0f);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(vhSameTreeBytes(*tree, *again));
    }
}

// A fixture with the oak at known LOD distances.
class pfTreeLodTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Tree = Grow(ReadSample("oak.spt"), 52000, 1200.0f, "oak.spt");
        ASSERT_NE(m_Tree, nullptr) << pfTreeRuntime::GetCurrentError();
        // Full detail up to 1000 and none from 5000 on; the expected levels in the distance test
        // are worked out from these two numbers.
        m_Tree->SetLodLimits(1000.0f, 5000.0f);
        // The tree stands away from the origin, so a distance measured from the origin would give
        // wrong levels.
        m_Tree->SetTreePosition(100.0f, 200.0f, 0.0f);
        // This switch belongs to the class, and one of the tests turns it off, so each test starts
        // by turning it on.
        pfTreeRuntime::SetDropToBillboard(true);
    }
    // Puts the eye on the +x side of the tree, looking back at it along -x. A distance of 500
    // places the eye at (600, 200, 0).
    void LookFrom(float distance)
    {
        const float eye[3] = {100.0f + distance, 200.0f, 0.0f};
        const float dir[3] = {-1.0f, 0.0f, 0.0f};
        pfTreeRuntime::SetCamera(eye, dir);
    }
    std::unique_ptr<pfTreeRuntime> m_Tree;
};

// At 3000 the share is 2000 / 4000, which gives level 0.5. Distances up to 1000 clamp to level 1
// and those from 5000 on to level 0. The level is computed again after each camera move, before it
// is read.
TEST_F(pfTreeLodTest, LevelIsOneMinusTheClampedShareOfTheDistance)
{
    const float distances[] = {0.0f, 500.0f, 1000.0f, 1500.0f, 3000.0f, 4999.0f, 5000.0f, 9000.0f};
    for (float d : distances)
    {
        LookFrom(d);
        m_Tree->ComputeLodLevel();
        const float expected = 1.0f - std::fmin(1.0f, std::fmax(0.0f, (d - 1000.0f) / 4000.0f));
        EXPECT_NEAR(m_Tree->GetLodLevel(), expected, 1e-5f) << "distance " << d;
    }
}

// Walks the level from 0 to 1 in steps of 0.01. Steps 0 to 14 must show the billboard and a
// negative branch level; step 15 is exactly 0.15f and already counts as not below the start.
TEST_F(pfTreeLodTest, BillboardsShowOnlyBelowTheStart)
{
    pfTreeRuntime::SGeometry g;
    for (int i = 0; i <= 100; ++i)
    {
        const float lod = float(i) / 100.0f;
        m_Tree->SetLodLevel(lod);
        m_Tree->GetGeometry(g, pfTreeRuntime::AllGeometry);
        const bool below = lod < 0.15f;
        EXPECT_EQ(g.m_Billboard0.m_IsActive, below) << "lod " << lod;
        EXPECT_EQ(g.m_Branches.m_DiscreteLodLevel < 0, below) << "lod " << lod;
        if (!below)
        {
            EXPECT_TRUE(g.m_Leaves0.m_IsActive) << "lod " << lod;
        }
    }
    m_Tree->SetLodLevel(1.0f);
    m_Tree->GetGeometry(g, pfTreeRuntime::AllGeometry);
    EXPECT_EQ(g.m_Branches.m_DiscreteLodLevel, 0);
    EXPECT_EQ(g.m_Leaves0.m_DiscreteLodLevel, 0);
    EXPECT_LT(g.m_Leaves0.m_AlphaTestValue, 254.0f);
    EXPECT_FALSE(g.m_Leaves1.m_IsActive);
    pfTreeRuntime::SetDropToBillboard(false);
    // With the drop turned off, level 0 keeps the coarsest branch level, which is the last index,
    // instead of a negative one.
    m_Tree->SetLodLevel(0.0f);
    m_Tree->GetGeometry(g, pfTreeRuntime::AllGeometry);
    EXPECT_FALSE(g.m_Billboard0.m_IsActive) << "without the drop, no billboard";
    EXPECT_EQ(g.m_Branches.m_DiscreteLodLevel, int(m_Tree->GetNumBranchLodLevels()) - 1);
}

TEST_F(pfTreeLodTest, LeafLevelsThinAndGrow)
{
    pfTreeRuntime::SGeometry g;
    const float* sizes = m_Tree->GetLeafLodSizeAdjustments();
    // Starting from the largest value lets the first level pass with any normal count; after that
    // each level must have strictly fewer leaves than the one before, and a larger size factor.
    uint32_t previous = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < m_Tree->GetNumLeafLodLevels(); ++i)
    {
        // The last argument names the leaf level outright, so the result does not hang on the
        // camera distance.
        m_Tree->GetGeometry(g, pfTreeRuntime::LeafGeometry, -1, -1, int(i));
        EXPECT_LT(g.m_Leaves0.m_LeafCount, previous);
        previous = g.m_Leaves0.m_LeafCount;
        if (i > 0)
        {
            EXPECT_GT(sizes[i], sizes[i - 1]);
        }
        EXPECT_FLOAT_EQ(g.m_Leaves0.m_SizeAdjustment, sizes[i]);
    }
    // Two triangles a leaf: 4000 leaves at full detail make 8000.
    EXPECT_EQ(m_Tree->GetLeafTriangleCount(1.0f), 2 * 4000);
}

TEST_F(pfTreeLodTest, TheLeafTableFollowsTheCameraAndTheTime)
{
    uint32_t count = 0;
    LookFrom(100.0f);
    pfTreeRuntime::SetTime(0.0f);
    const float* table = m_Tree->GetLeafBillboardTable(count);
    ASSERT_EQ(count, 2u * 16u) << "16 floats for each of the oak's two clusters";
    // The values are copied out because the table is asked for again below and the comparison
    // needs the old ones.
    const std::vector<float> first(table, table + count);
    // Facing -x: the corners lie in the y-z plane, corner 0 at the top left.
    for (uint32_t k = 0; k < count; k += 4)
    {
        EXPECT_NEAR(first[k + 0], 0.0f, 0.2f * std::fabs(first[k + 1]) + 1e-3f);
        EXPECT_EQ(first[k + 3], 0.0f);
    }
    // Index 2 is the z of corner 0, and index 10 = 2 * 4 + 2 is the z of corner 2.
    EXPECT_GT(first[2], 0.0f) << "corner 0 is at the top";
    EXPECT_LT(first[10], 0.0f) << "corner 2 is at the bottom";
    pfTreeRuntime::SetTime(1.0f);
    table = m_Tree->GetLeafBillboardTable(count);
    EXPECT_NE(std::vector<float>(table, table + count), first) << "the leaves rock with the time";
    const float eye[3] = {0.0f, 0.0f, 0.0f}, dir[3] = {0.0f, 1.0f, 0.0f};
    pfTreeRuntime::SetCamera(eye, dir);
    // The time goes back to 0 so that only the camera differs from the first table.
    pfTreeRuntime::SetTime(0.0f);
    table = m_Tree->GetLeafBillboardTable(count);
    EXPECT_NEAR(table[1], 0.0f, 0.2f * std::fabs(table[0]) + 1e-3f) << "facing +y: the corners lie in x-z";
}

TEST(pfTreeInstanceTest, AnInstanceOutlivesItsModel)
{
    auto model = Grow(ReadSample("pine.spt"), 5, 900.0f, "pine.spt");
    ASSERT_NE(model, nullptr);
    float box[6];
    model->GetBoundingBox(box);
    // The caller owns the instance that MakeInstance returns, hence the unique_ptr.
    std::unique_ptr<pfTreeRuntime> instance(model->MakeInstance());
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(vhSameTreeBytes(*model, *instance));
    instance->SetTreePosition(50.0f, 0.0f, 0.0f);
    instance->SetLodLevel(0.5f);
    EXPECT_EQ(model->GetLodLevel(), 1.0f) << "an instance has its own level";
    // The model goes first on purpose: what the instance reads from here on must not depend on the
    // model being alive. The box must still match bit for bit, although the instance was moved, so
    // the position does not enter it.
    model.reset();
    float kept[6];
    instance->GetBoundingBox(kept);
    EXPECT_EQ(0, std::memcmp(box, kept, sizeof(box)));
    EXPECT_EQ(vhCheckTreeInvariants(*instance), "");
}

TEST(pfTreeInstanceTest, AFailedComputationLeavesNothingToDraw)
{
    pfTreeRuntime tree;
    // The length 7 leaves out the terminator of the literal. The error text checked below carries
    // the given name and the line number, and it is still there after Compute has failed too.
    EXPECT_FALSE(tree.LoadTree(reinterpret_cast<const uint8_t*>("nothing"), 7, "bad.spt"));
    EXPECT_FALSE(tree.Compute(nullptr, 1, true));
    EXPECT_STREQ(pfTreeRuntime::GetCurrentError(), "bad.spt:1: expected \"VHTREE 1\"");
    pfTreeRuntime::SGeometry g;
    tree.GetGeometry(g);
    EXPECT_EQ(g.m_Branches.m_VertexCount, 0u);
    EXPECT_EQ(g.m_Branches.m_DiscreteLodLevel, -1);
    EXPECT_FALSE(g.m_Leaves0.m_IsActive);
    EXPECT_EQ(tree.GetBranchTriangleCount(), 0);
    EXPECT_EQ(tree.GetLeafTriangleCount(), 0);
    // A start value other than 0 proves that the call itself writes the 0.
    uint32_t count = 7;
    tree.GetLeafBillboardTable(count);
    EXPECT_EQ(count, 0u);
}

TEST(pfTreeInstanceTest, TheTransformMovesTheTree)
{
    const std::string text = ReadSample("Birch.spt");
    auto plain = Grow(text, 3, 1000.0f);
    ASSERT_NE(plain, nullptr);
    pfTreeRuntime::SetTextureFlip(true);
    // Built by hand because Grow passes no matrix to Compute.
    pfTreeRuntime moved;
    moved.LoadTree(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), "tree");
    moved.SetTreeSize(1000.0f);
    // The offset stands in the last row, elements 12 to 14. Each check below takes one axis: the
    // lowest x moves by 10, the highest y by 20 and the highest z by 30.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    ASSERT_TRUE(moved.Compute(m, 3, true));
    float a[6], b[6];
    plain->GetBoundingBox(a);
    moved.GetBoundingBox(b);
    EXPECT_NEAR(b[0] - a[0], 10.0f, 1e-2f);
    EXPECT_NEAR(b[4] - a[4], 20.0f, 1e-2f);
    EXPECT_NEAR(b[5] - a[5], 30.0f, 1e-2f);
}

} // namespace
