// Tests of the reflection's culling walk: street furniture is never seen and its sons never visited, particles
// are passed through unseen, a hidden square cuts off everything under it, kind 22 is tested as a plain
// graphic and meshes by their placed box.
#include "secActionReflectionCulling.h"

#include "qkMem.h"
#include "qmFrustum.h"
#include "secFadeAlphaVH.h"
#include "secFrustumTest.h"
#include "secGraphQuadTree.h"
#include "sgActionCulling.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"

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

    // The names of what the walk keeps to draw, in its order.
    std::string Collected()
    {
        std::string names;
        for (sgNode* node : m_Culling.GetCollected())
            names += (names.empty() ? "" : " ") + std::string(node->GetName().c_str());
        return names;
    }

    sgGraphEngine m_Engine;
    secActionReflectionCulling m_Culling{&m_Engine};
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
    m_Culling.Run(m_Volume);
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
        m_Culling.Run(m_Volume);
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
    m_Culling.Run(m_Volume);
    EXPECT_EQ(Collected(), "inSquare");
    square->Hide();
    m_Culling.Run(m_Volume);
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
        m_Culling.Run(m_Volume);
        EXPECT_EQ(Collected(), c.kept ? "node" : "") << c.kind << " at " << c.x;
        EXPECT_EQ(node->IsVisible(), c.kept) << c.kind << " at " << c.x;
        node->SetDisabled(true);
        m_Culling.Run(m_Volume);
        EXPECT_EQ(Collected(), "") << c.kind << " disabled";
        qkDELETE(node);
    }
    // A mesh whose sphere passes but whose box, turned away by its matrix, lies outside is not kept.
    Drawn* mesh = Add(m_Engine.GetRoot(), sgNode::Type_Mesh, "mesh", 0);
    mesh->SetBoundingSphere(0, 0, 0, 100000);
    mesh->SetLocalBoundingBox(20000, 20000, -10, 20010, 20010, 10);
    m_Culling.Run(m_Volume);
    EXPECT_EQ(Collected(), "");
    // The walk may start below the root.
    mesh->SetLocalBoundingBox(-10, -10, -10, 10, 10, 10);
    Drawn* group = Add(m_Engine.GetRoot(), sgNode::Type_Graphic, "group");
    Add(group, sgNode::Type_Graphic, "son");
    m_Culling.Run(m_Volume, group);
    EXPECT_EQ(Collected(), "group son");
}
