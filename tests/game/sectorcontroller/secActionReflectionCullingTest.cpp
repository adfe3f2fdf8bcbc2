// Tests of the reflection's cull into a priority list: street furniture is never seen and its sons never visited,
// particles are passed through unseen, a hidden square cuts off everything under it, kind 22 is tested as a plain
// graphic and meshes by their placed box, the other kinds take their bases' callbacks as in the sectors' set, and
// the list runs near to far from the reflected eye.
#include "secActionReflectionCulling.h"

#include "qkMem.h"
#include "qmFrustum.h"
#include "secFadeAlphaVH.h"
#include "secFrustumTest.h"
#include "secGraphEngine.h"
#include "secGraphQuadTree.h"
#include "sgActionCulling.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgPriorityList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A drawable graphic of any kind, with a sphere and a box of 10 around its place.
class Drawn : public sgGraphic
{
public:
    Drawn(int32_t kind, const char* name, float x = 0.0f) : m_Kind(kind)
    {
        SetName(name);
        SetDrawable(true);
        SetLocalPosition(x, 0, 0);
        SetBoundingSphere(0, 0, 0, 10);
        SetLocalBoundingBox(-10, -10, -10, 10, 10, 10);
    }
    int32_t GetType() const override { return m_Kind; }
    bool IsType(int32_t type) const override { return type == m_Kind || sgGraphic::IsType(type); }

private:
    int32_t m_Kind;
};

class secActionReflectionCullingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Straight down on a window of 1000 by 1000 around the origin.
        qmMatrix view;
        view.LookAtRH(P3f(0, 0, 5000), P3f(0, 0, 0), P3f(0, 1, 0));
        qmMatrix projection;
        projection.OrthoRH(1000.0f, 1000.0f, 100.0f, 10000.0f);
        secMakeViewVolume(m_Volume, view, projection);
    }

    Drawn* Add(sgNode* father, int32_t kind, const char* name, float x = 0.0f)
    {
        Drawn* node = qkNEW(sgNode::s_MemCategory, Drawn, kind, name, x);
        node->SetFather(father);
        return node;
    }

    // The names of what the cull listed to draw, in the list's order.
    std::string Collected()
    {
        std::string names;
        for (uint32_t i = 0; i < m_List.GetLength(); ++i)
            names += (names.empty() ? "" : " ") + std::string(m_List.Get(i).m_Node->GetName().c_str());
        return names;
    }
    void Run(sgNode* start = nullptr) { m_Culling.Run(m_Volume, m_List, start); }

    // The sectors' action set: its depth-sort action keys what the reflection's callbacks accept.
    secActionCtrl m_Actions{secGraphEngine::KIND_COUNT};
    sgGraphEngine m_Engine{&m_Actions};
    secActionReflectionCulling m_Culling{&m_Engine};
    sgPriorityList m_List;
    qmFrustum m_Volume;
};

} // namespace

TEST_F(secActionReflectionCullingTest, StreetFurnitureIsNeverSeenAndItsSonsNeverVisited)
{
    secFadeAlphaVH* bench = secFadeAlphaVH::Create(0, P3f(0, 0, 0));
    bench->SetFather(m_Engine.GetRoot());
    Drawn* lamp = Add(bench, sgNode::Type_Graphic, "lamp");
    lamp->SetVisible(true);
    bench->SetVisible(true);
    Run();
    EXPECT_EQ(Collected(), "");
    EXPECT_FALSE(bench->IsVisible());
    // The lamp's callback was never asked: its flag is as it was.
    EXPECT_TRUE(lamp->IsVisible());
    EXPECT_EQ(m_Culling.GetCulling().GetTestedCount(), 1u);
}

TEST_F(secActionReflectionCullingTest, ParticlesArePassedThroughUnseen)
{
    for (int32_t kind : {11, 12, 13})
    {
        Drawn* particle = Add(m_Engine.GetRoot(), kind, "particle");
        Add(particle, sgNode::Type_Graphic, "under");
        Run();
        EXPECT_EQ(Collected(), "under") << kind;
        EXPECT_FALSE(particle->IsVisible()) << kind;
        qkDELETE(particle);
    }
}

TEST_F(secActionReflectionCullingTest, AHiddenSquareCutsOffEverythingUnderIt)
{
    secGraphQuadTree* square = qkNEW(sgNode::s_MemCategory, secGraphQuadTree);
    square->SetFather(m_Engine.GetRoot());
    square->Build(0, -500, -500, 500, 500, 0, 1000);
    square->Show();
    Add(square, sgNode::Type_Graphic, "inSquare");
    Run();
    EXPECT_EQ(Collected(), "inSquare");
    square->Hide();
    Run();
    EXPECT_EQ(Collected(), "");
}

TEST_F(secActionReflectionCullingTest, GraphicsByTheirSphereAndMeshesByTheirPlacedBox)
{
    const struct
    {
        int32_t kind;
        float x;
        bool kept;
    } cases[] = {
        {sgNode::Type_Graphic, 0, true},
        {sgNode::Type_Graphic, 50000, false},
        {22, 0, true},
        {22, 50000, false},
        {sgNode::Type_Mesh, 0, true},
        {sgNode::Type_Mesh, 50000, false},
        {sgNode::Type_Actor, 0, true},
        {sgNode::Type_Actor, 50000, false},
    };
    for (const auto& c : cases)
    {
        Drawn* node = Add(m_Engine.GetRoot(), c.kind, "node", c.x);
        Run();
        EXPECT_EQ(Collected(), c.kept ? "node" : "") << c.kind << " at " << c.x;
        EXPECT_EQ(node->IsVisible(), c.kept) << c.kind << " at " << c.x;
        node->SetDisabled(true);
        Run();
        EXPECT_EQ(Collected(), "") << c.kind << " disabled";
        qkDELETE(node);
    }
    // A mesh whose sphere passes but whose box, turned away by its matrix, lies outside is not kept.
    Drawn* mesh = Add(m_Engine.GetRoot(), sgNode::Type_Mesh, "mesh", 0);
    mesh->SetBoundingSphere(0, 0, 0, 100000);
    mesh->SetLocalBoundingBox(20000, 20000, -10, 20010, 20010, 10);
    Run();
    EXPECT_EQ(Collected(), "");
    // The walk may start below the root.
    mesh->SetLocalBoundingBox(-10, -10, -10, 10, 10, 10);
    Drawn* group = Add(m_Engine.GetRoot(), sgNode::Type_Graphic, "group");
    Add(group, sgNode::Type_Graphic, "son");
    Run(group);
    EXPECT_EQ(Collected(), "group son");
}

TEST_F(secActionReflectionCullingTest, TheOtherKindsTakeTheirBasesCallbacksAndTheListRunsNearToFar)
{
    // Kinds without a callback of their own in the reflection: the prototypes' and roads' graphic kinds, the
    // trees, the billboards' base, an actor kind of another subsystem; tested by their spheres as their bases.
    const int32_t kinds[] = {31, 34, 40, 41, 43, 44, sgNode::Type_SpeedTree, 32, 36};
    for (const int32_t kind : kinds)
    {
        Drawn* inside = Add(m_Engine.GetRoot(), kind, "inside", 0);
        Drawn* outside = Add(m_Engine.GetRoot(), kind, "outside", 50000);
        Run();
        EXPECT_EQ(Collected(), "inside") << kind;
        EXPECT_FALSE(outside->IsVisible()) << kind;
        qkDELETE(inside);
        qkDELETE(outside);
    }
    // Near to far from the volume's eye (5000 above the origin), ties in the walk's order.
    Add(m_Engine.GetRoot(), sgNode::Type_Graphic, "low");
    Add(m_Engine.GetRoot(), sgNode::Type_Mesh, "tie");
    Drawn* high = Add(m_Engine.GetRoot(), sgNode::Type_Graphic, "high");
    high->SetLocalPosition(0, 0, 1000);
    Run();
    EXPECT_EQ(Collected(), "high low tie");
    // The engine's own list and its last cull's volume are left alone.
    EXPECT_EQ(m_Engine.GetPriorityList().GetLength(), 0u);
    EXPECT_EQ(m_Engine.GetLastCullVolume(), nullptr);
}
