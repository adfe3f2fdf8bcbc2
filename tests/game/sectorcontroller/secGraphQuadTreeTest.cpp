// Tests of the sector quad tree: its depth and size, where objects hang, the counts that show and hide
// squares, the leaf register and the callbacks.
#include "secGraphQuadTree.h"
#include "secCullCall.h"

#include "qmFrustum.h"
#include "qmMatrix.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

// An object of the city: a sector graphic at a place with a bounding radius.
secGraphicVH* MakeObject(float x, float y, float radius)
{
    secGraphicVH* object = qkNEW(sgNode::s_MemCategory, secGraphicVH);
    object->SetLocalPosition(x, y, 0.0f);
    object->SetBoundingSphere(0.0f, 0.0f, 0.0f, radius);
    return object;
}

// A tree over a 1000 x 1000 square at depth 2 (4 x 4 leaves of 250), without margin.
class QuadTreeTest : public ::testing::Test
{
protected:
    // The last argument is the one the leaf keys are computed with, as LeafKey takes it too. No
    // controller exists in this fixture, so Build has to work without a register.
    void SetUp() override { m_Root.Build(2, 0.0f, 0.0f, 1000.0f, 1000.0f, 0.0f, 1000.0f); }

    secGraphQuadTree m_Root;
};

} // namespace

TEST(secGraphQuadTree, TheDepthFollowsThePatchesPerSide)
{
    // The expected depth is the base-2 logarithm rounded down: 24 and 31 lie between 16 and 32 and
    // give 4, while 32 gives 5. Zero patches has no logarithm and must give 0.
    const struct
    {
        uint32_t patches;
        int32_t depth;
    } cases[] = {{24, 4}, {32, 5}, {16, 4}, {31, 4}, {1, 0}, {0, 0}, {2, 1}, {1024, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(secGraphModule::ComputeQuadDepth(c.patches), c.depth) << c.patches;
}

TEST(secGraphQuadTree, ABuildMakesFourSonsPerLevelUpToTheClampedDepth)
{
    const struct
    {
        int32_t depth;
        // A full tree of depth d has (4^(d+1) - 1) / 3 nodes, the root included: for depth 4 that
        // is 1 + 4 + 16 + 64 + 256 = 341. A negative depth counts as 0 and leaves the root alone.
        uint32_t nodes;
    } cases[] = {{4, 341}, {5, 1365}, {0, 1}, {-3, 1}};
    for (const auto& c : cases)
    {
        secGraphQuadTree root;
        root.Build(c.depth, 0.0f, 0.0f, 1000.0f, 1000.0f, 0.0f, 1000.0f);
        EXPECT_EQ(root.CountNodes(), c.nodes) << c.depth;
    }
}

TEST(secGraphQuadTree, TheDepthIsClampedToEightLevels)
{
    // The node count grows fourfold with the depth, so the upper limit keeps a huge request such
    // as 1 << 30 from being built. The limit itself, 8, still passes unchanged.
    const int32_t cases[][2] = {{-1, 0}, {0, 0}, {8, 8}, {9, 8}, {1 << 30, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(secGraphQuadTree::ClampDepth(c[0]), c[1]) << c[0];
}

TEST(secGraphQuadTree, TheSquaresAreHiddenAndTheLeavesVisibleAfterABuild)
{
    secGraphQuadTree root;
    root.Build(1, -100.0f, -100.0f, 300.0f, 300.0f, 10.0f, 400.0f);
    EXPECT_TRUE(root.IsHidden());
    EXPECT_EQ(root.GetObjectCount(), 0);
    EXPECT_FALSE(root.IsLeaf());
    // The square is widened by the margin; its sphere reaches its corners.
    EXPECT_EQ(root.GetMinX(), -110.0f);
    EXPECT_EQ(root.GetMaxY(), 310.0f);
    // The widened side is 400 + 2 * 10 = 420. One more margin is added before multiplying by half
    // the square root of 2, so the radius is about 304, a little more than the 297 to the corners.
    EXPECT_FLOAT_EQ(root.GetBoundingSphere().m_Radius, 0.70710677f * (420.0f + 10.0f));
    EXPECT_EQ(root.GetBoundingSphere().m_Center.x, 100.0f);
    EXPECT_EQ(root.GetBoundingSphere().m_Center.z, 3750.0f);
    // Bit 0 of the son's index picks the x half and bit 1 the y half. The halves are cut from the
    // square before widening and then widened themselves: son 0 covers -100 to 100 and becomes
    // -110 to 110, son 1 starts at 90, so neighbours overlap by 20.
    const struct
    {
        uint32_t child;
        float minX, minY, maxX, maxY;
    } quarters[] = {{0, -110, -110, 110, 110}, {1, 90, -110, 310, 110}, {2, -110, 90, 110, 310}, {3, 90, 90, 310, 310}};
    for (const auto& q : quarters)
    {
        const secGraphQuadTree* child = root.GetChild(q.child);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsLeaf()) << q.child;
        // Hidden and visible are two separate flags: the first follows the object count, the
        // second holds the last culling result and starts as true.
        EXPECT_TRUE(child->IsHidden()) << q.child;
        EXPECT_TRUE(child->IsVisible()) << q.child;
        EXPECT_EQ(child->GetMinX(), q.minX) << q.child;
        EXPECT_EQ(child->GetMinY(), q.minY) << q.child;
        EXPECT_EQ(child->GetMaxX(), q.maxX) << q.child;
        EXPECT_EQ(child->GetMaxY(), q.maxY) << q.child;
    }
    // GetType returns 30, yet IsType refuses 30 and accepts 4 and 1. Code that has to tell a quad
    // node from other graphics can't rely on IsType(30).
    EXPECT_EQ(root.GetType(), 30);
    EXPECT_TRUE(root.IsType(4));
    EXPECT_TRUE(root.IsType(1));
    EXPECT_FALSE(root.IsType(30));
    EXPECT_STREQ(root.GetClassName(), "sgGraphic");
}

TEST_F(QuadTreeTest, AnObjectHangsInTheDeepestSquareThatHoldsItsCircle)
{
    const struct
    {
        const char* what;
        float x, y, radius;
        // Depth counts the levels left below a square, so a leaf has 0 and the root 2. The circle
        // at x = 250 with radius 1 spans 249 to 251, crosses the middle of the quarter 0 to 500
        // and stays at 1. Bounds are inclusive: 125 with radius 125 spans exactly 0 to 250 and
        // still fits the leaf.
        int32_t depth; // of the square it hangs in; -1: refused
    } cases[] = {
        {"inside a leaf", 100, 100, 10, 0},
        {"across a leaf's middle line, small", 125, 100, 1, 0},
        {"across the root's middle line, small", 500, 100, 1, 2},
        {"across a middle line one level down", 250, 100, 1, 1},
        {"touching a leaf's bounds", 125, 125, 125, 0},
        {"touching the root's bounds", 500, 500, 500, 2},
        {"beyond the root", 995, 500, 10, -1},
        {"outside altogether", -50, 500, 10, -1},
    };
    for (const auto& c : cases)
    {
        secGraphicVH* object = MakeObject(c.x, c.y, c.radius);
        const bool inserted = m_Root.Insert(object);
        EXPECT_EQ(inserted, c.depth >= 0) << c.what;
        if (!inserted)
        {
            // A refused object gets no father and stays with the caller, who has to delete it.
            // After a successful insertion the test leaves it to the tree.
            EXPECT_EQ(object->GetFather(), nullptr) << c.what;
            qkDELETE(object);
            continue;
        }
        ASSERT_NE(object->GetFather(), nullptr) << c.what;
        EXPECT_EQ(static_cast<const secGraphQuadTree*>(object->GetFather())->GetDepth(), c.depth) << c.what;
    }
}

TEST_F(QuadTreeTest, CountsShowTheSquaresUpToTheRootAndAMoveCountsTheObjectOff)
{
    secGraphicVH* object = MakeObject(100, 100, 10);
    ASSERT_TRUE(m_Root.Insert(object));
    secGraphQuadTree* leaf = static_cast<secGraphQuadTree*>(object->GetFather());
    secGraphQuadTree* middle = m_Root.GetChild(0);
    EXPECT_EQ(leaf, middle->GetChild(0));
    for (const secGraphQuadTree* square : {leaf, middle, &m_Root})
    {
        EXPECT_EQ(square->GetObjectCount(), 1);
        EXPECT_FALSE(square->IsHidden());
    }
    EXPECT_TRUE(m_Root.GetChild(3)->IsHidden());

    // Moved to the far corner and inserted again: the squares it left count it off and hide again.
    object->SetLocalPosition(900, 900, 0);
    // The position has already changed when Insert runs, so the old squares can't be found from
    // it. The object has to be counted off along its old fathers before it is counted in at the
    // new place; the root loses one and gains one and stays at 1.
    ASSERT_TRUE(m_Root.Insert(object));
    EXPECT_EQ(leaf->GetObjectCount(), 0);
    EXPECT_TRUE(leaf->IsHidden());
    EXPECT_EQ(middle->GetObjectCount(), 0);
    EXPECT_TRUE(middle->IsHidden());
    EXPECT_EQ(m_Root.GetObjectCount(), 1);
    EXPECT_FALSE(m_Root.IsHidden());
    EXPECT_EQ(m_Root.GetChild(3)->GetObjectCount(), 1);

    // Inserted again where it is: nothing is counted twice.
    ASSERT_TRUE(m_Root.Insert(object));
    EXPECT_EQ(m_Root.GetObjectCount(), 1);
}

TEST_F(QuadTreeTest, ARemovedObjectIsCountedOffAndItsSquaresHideAgain)
{
    secGraphicVH* object = MakeObject(100, 100, 10);
    ASSERT_TRUE(m_Root.Insert(object));
    secGraphQuadTree* leaf = static_cast<secGraphQuadTree*>(object->GetFather());
    // Remove takes the object off its father and lowers the counts up to the root, but doesn't
    // delete it. The object belongs to the caller again, hence the delete at the end of the test.
    secGraphQuadTree::Remove(object);
    EXPECT_EQ(object->GetFather(), nullptr);
    for (const secGraphQuadTree* square : {leaf, m_Root.GetChild(0), &m_Root})
    {
        EXPECT_EQ(square->GetObjectCount(), 0);
        EXPECT_TRUE(square->IsHidden());
    }
    // A node under no square, and a second removal, change nothing.
    secGraphQuadTree::Remove(object);
    EXPECT_EQ(m_Root.GetObjectCount(), 0);
    qkDELETE(object);
}

TEST_F(QuadTreeTest, AQuadNodeInsertedCountsNothing)
{
    // Counts stand for city objects. If a square raised them, an empty subtree would show its
    // ancestors although there is nothing in it to draw.
    secGraphQuadTree* square = qkNEW(sgNode::s_MemCategory, secGraphQuadTree);
    square->Build(0, 100, 100, 200, 200, 0, 1000);
    ASSERT_TRUE(m_Root.Insert(square));
    EXPECT_EQ(m_Root.GetObjectCount(), 0);
    EXPECT_TRUE(m_Root.IsHidden());
}

TEST(secGraphQuadTree, ATreeOfDepthZeroIsOneRegisteredLeafThatTakesEverything)
{
    vhKeptHooks kept;
    // Leaves register during Build, which isn't handed a controller, so one has to exist
    // beforehand. Declared before the root, it is also destroyed after it.
    secSectorController controller;
    secGraphQuadTree root;
    root.Build(0, -3200, -3200, 10000, 10000, 0, 6800);
    EXPECT_TRUE(root.IsLeaf());
    EXPECT_TRUE(root.IsVisible());
    EXPECT_EQ(controller.GetQuadLeafCount(), 1u);
    EXPECT_EQ(controller.FindQuadLeaf(secGraphQuadTree::LeafKey(-3200, -3200, 6800)), &root);
    for (float x : {-3000.0f, 0.0f, 9000.0f})
        EXPECT_TRUE(root.Insert(MakeObject(x, 5000, 100))) << x;
    EXPECT_EQ(root.GetObjectCount(), 3);
}

TEST(secGraphQuadTree, LeavesOfOneBlockRegisterTheFirstBuilt)
{
    vhKeptHooks kept;
    secSectorController controller;
    // 16 leaves of 100 units: all lie in the 6400-unit block of key 0, and only the first one built is kept.
    secGraphQuadTree root;
    // The leaf corners lie at 0, 100, 200 and 300, and divided by 6400 they all round down to 0.
    // Sons are built in index order, depth first, so son 0 of son 0 comes first and later leaves
    // don't replace it.
    root.Build(2, 0, 0, 400, 400, 0, 400);
    EXPECT_EQ(controller.GetQuadLeafCount(), 1u);
    EXPECT_EQ(controller.FindQuadLeaf(0), root.GetChild(0)->GetChild(0));
    // Keys of squares below and left of the map wrap as 32-bit values.
    EXPECT_EQ(secGraphQuadTree::LeafKey(-3200, -3200, 153600), uint32_t(int32_t(-153601)));
    // The key is the y block times the last argument plus the x block, with blocks rounded down:
    // 12800 and 6400 give 1 * 153600 + 2. For -3200 both blocks are -1, which gives -153600 - 1.
    EXPECT_EQ(secGraphQuadTree::LeafKey(12800, 6400, 153600), 153602u);
}

TEST(secGraphQuadTree, TheCullCallbackSkipsHiddenSquaresAndTestsTheBoxOfTheOthers)
{
    secGraphQuadTree square;
    square.Build(0, 0, 0, 100, 100, 0, 100);
    // A volume whose only limiting plane is x <= 50: its outside lies at x > 50.
    qmFrustum volume;
    // All planes are first set so far out that they reject nothing; plane 0 is overwritten
    // afterwards, so the order of the two steps matters.
    for (qmFrustumPlane& plane : volume.m_Planes)
    {
        plane.m_Normal = P3f(0, 0, 1);
        plane.m_Distance = 1e9f;
    }
    volume.m_Planes[0].m_Normal = P3f(1, 0, 0);
    volume.m_Planes[0].m_Distance = 50.0f;
    EXPECT_FALSE(CallCull(&secGraphQuadTree::CullCallback, &square, volume)) << "hidden";
    // No object was inserted, so the square is still hidden from Build and has to be shown by hand
    // before the box test can be reached.
    square.Show();
    EXPECT_TRUE(CallCull(&secGraphQuadTree::CullCallback, &square, volume));
    EXPECT_TRUE(square.IsVisible());
    float depth = 0.0f;
    EXPECT_TRUE(CallSort(&secGraphQuadTree::SortCallback, depth, &square));
    EXPECT_EQ(depth, -1.0f);
    // The box begins at x = 0 and so lies wholly outside x <= -1. The bounding sphere, centred at
    // x = 50 with radius about 70.7, would still reach -20.7 and pass, so this distance tells a
    // box test from a sphere test.
    volume.m_Planes[0].m_Distance = -1.0f;
    EXPECT_FALSE(CallCull(&secGraphQuadTree::CullCallback, &square, volume));
    EXPECT_FALSE(square.IsVisible());
    EXPECT_FALSE(CallSort(&secGraphQuadTree::SortCallback, depth, &square));
    square.SetDisabled(true);
    // The plane goes back to the distance that accepted the box, so the refusal can come from the
    // disabled flag alone.
    volume.m_Planes[0].m_Distance = 50.0f;
    EXPECT_FALSE(CallCull(&secGraphQuadTree::CullCallback, &square, volume));
}
