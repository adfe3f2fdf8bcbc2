// Tests of picking: the engine's pick over meshes on a ray, with and without all hits, the nodes passed through
// or pruned, the in-view test, a world matrix that cannot be inverted, and the pick trace.
#include "qkMem.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgReportCatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A square of side 10 in the plane x = 0 of its own space, centred on its origin.
sgMesh* AddSquare(const char* name, float x, sgNode* father)
{
    const sgMesh::Vertex corners[4] = {
        {0, -5, -5, 0xFFFFFFFFu}, {0, 5, -5, 0xFFFFFFFFu}, {0, 5, 5, 0xFFFFFFFFu}, {0, -5, 5, 0xFFFFFFFFu}};
    const uint16_t faces[6] = {0, 1, 2, 0, 2, 3};
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    EXPECT_TRUE(mesh->SetGeometry(corners, 4, faces, 6));
    mesh->SetName(name);
    mesh->SetLocalPosition(x, 0, 0);
    mesh->SetFather(father);
    return mesh;
}

class sgPicking : public ::testing::Test
{
protected:
    sgPickQuery Query(bool allHits) const
    {
        sgPickQuery query;
        query.m_Origin = P3f(0, 1, 1);
        query.m_Direction = P3f(2, 0, 0);
        query.m_AllHits = allHits;
        return query;
    }
    std::string Names(const sgPickHitList& hits) const
    {
        std::string names;
        for (const sgPickHit& hit : hits)
            names += std::string(hit.m_Node->GetName().c_str()) + ",";
        return names;
    }

    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
};

} // namespace

TEST_F(sgPicking, AllHitsGiveTheNearerMeshAndOtherwiseTheFirstMetWithNothingBelowAHitTested)
{
    // far (x 30) -> below (x 20 in the world); near (x 10), through a light that passes the walk on.
    sgMesh* far = AddSquare("far", 30, m_Engine.GetRoot());
    AddSquare("below", -10, far);
    sgLight* light = qkNEW(sgNode::s_MemCategory, sgLight);
    light->SetFather(m_Engine.GetRoot());
    sgMesh* near = AddSquare("near", 10, light);

    sgPickHitList hits;
    EXPECT_EQ(m_Engine.Pick(hits, Query(true)), near);
    EXPECT_EQ(Names(hits), "near,below,far,");
    EXPECT_FLOAT_EQ(hits.front().m_Distance, 10.0f);
    EXPECT_FLOAT_EQ(hits.front().m_Point.x, 10.0f);
    EXPECT_FLOAT_EQ(hits.front().m_Point.y, 1.0f);
    EXPECT_FLOAT_EQ(hits.front().m_Normal.x, -1.0f) << "the normal faces the ray's origin";

    hits.clear();
    EXPECT_EQ(m_Engine.Pick(hits, Query(false)), far);
    EXPECT_EQ(Names(hits), "far,near,") << "below a hit nothing is tested; the other branches are";
}

TEST_F(sgPicking, HiddenNodesInvisibleMeshesAndMatricesThatCannotBeInvertedAreNotHit)
{
    struct Case
    {
        const char* what;
        void (*change)(sgMesh& mesh, sgActor& actor);
        bool inViewOnly;
        bool hit;
    } cases[] = {
        {"as made", [](sgMesh&, sgActor&) {}, false, true},
        {"a hidden actor is not entered", [](sgMesh&, sgActor& actor) { actor.Hide(); }, false, false},
        {"a hidden mesh", [](sgMesh& mesh, sgActor&) { mesh.Hide(); }, false, false},
        {"an actor whose sphere the ray's line misses",
         [](sgMesh&, sgActor& actor) { actor.SetBoundingSphere(0, 500, 0, 1); }, false, false},
        {"a sphere behind the origin still lets the line in",
         [](sgMesh&, sgActor& actor) { actor.SetBoundingSphere(-100, 0, 0, 5); }, false, true},
        {"in view only skips an invisible mesh", [](sgMesh& mesh, sgActor&) { mesh.SetVisible(false); }, true, false},
        {"in view only tests a visible mesh", [](sgMesh&, sgActor&) {}, true, true},
        {"a flattened mesh",
         [](sgMesh& mesh, sgActor&) {
             qmMatrix flat = mesh.GetLocalMatrix();
             flat[0] = 0.0f;
             mesh.SetLocalMatrix(flat);
         },
         false, false},
    };
    for (const Case& c : cases)
    {
        m_Engine.ResetRoot();
        // An actor of no file: its skeleton is not built (no reader is installed).
        sgActor* actor =
            qkNEW(sgNode::s_MemCategory, sgActor, qkString("none.sg"), &m_Engine, m_Engine.GetRoot(), nullptr);
        actor->SetBoundingSphere(0, 0, 0, 1000);
        sgMesh* mesh = AddSquare("square", 20, actor);
        c.change(*mesh, *actor);
        sgPickQuery query = Query(true);
        query.m_InViewOnly = c.inViewOnly;
        sgPickHitList hits;
        EXPECT_EQ(m_Engine.Pick(hits, query), c.hit ? mesh : nullptr) << c.what;
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << c.what;
    }
}

TEST_F(sgPicking, AnEmptyPickLeavesTheListAsItWasAndTheTraceCountsTheNodesHandled)
{
    AddSquare("aside", 10, m_Engine.GetRoot())->SetLocalPosition(10, 100, 0);
    sgPickHitList hits;
    sgReportCatch reports;
    *sgGraphEngine::GetPickTraceSwitch() = true;
    EXPECT_EQ(m_Engine.Pick(hits, Query(true)), nullptr);
    *sgGraphEngine::GetPickTraceSwitch() = false;
    EXPECT_TRUE(hits.empty());
    const std::vector<std::string>& lines = reports.Reports();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[2], "***************** BEGIN PICK *****************");
    EXPECT_EQ(lines[lines.size() - 4], "***************** END PICK *****************");
    EXPECT_EQ(reports.Count("ActionPicking. Node = '"), 2u);
    EXPECT_EQ(lines[lines.size() - 5], "Total Action Count : 2");
    EXPECT_EQ(reports.Count("ActionPicking. No action found. Continue"), 1u) << "the root";
    // Off, a pick says nothing.
    reports.Clear();
    m_Engine.Pick(hits, Query(true));
    EXPECT_TRUE(reports.Reports().empty());
}

// Repeated picks of an unchanged graph read its records rather than its nodes: they answer as the first pick
// did, see a mesh that moved and a node added or hidden since, and step over a subtree a callback refuses.
TEST_F(sgPicking, RepeatedPicksFollowMovesAdditionsAndHiding)
{
    sgMesh* far = AddSquare("far", 30, m_Engine.GetRoot());
    AddSquare("below", -10, far);
    sgNode* group = qkNEW(sgNode::s_MemCategory, sgNode);
    group->SetFather(m_Engine.GetRoot());
    sgMesh* near = AddSquare("near", 10, group);
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(pass);
        sgPickHitList hits;
        EXPECT_EQ(m_Engine.Pick(hits, Query(true)), near);
        EXPECT_EQ(Names(hits), "near,below,far,");
        hits.clear();
        EXPECT_EQ(m_Engine.Pick(hits, Query(false)), far);
        EXPECT_EQ(Names(hits), "far,near,");
    }
    // The group moves the near square behind the far one's branch.
    group->SetLocalPosition(40, 0, 0);
    sgPickHitList hits;
    EXPECT_EQ(m_Engine.Pick(hits, Query(true)), far->GetSon(0));
    EXPECT_EQ(Names(hits), "below,far,near,");
    EXPECT_FLOAT_EQ(hits.back().m_Point.x, 50.0f);
    // A square added in front, picked at once and by the picks after.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 0)
            AddSquare("front", 5, m_Engine.GetRoot());
        hits.clear();
        EXPECT_EQ(m_Engine.Pick(hits, Query(true)), m_Engine.GetRoot()->FindNode("front")) << pass;
        EXPECT_EQ(Names(hits), "front,below,far,near,") << pass;
    }
    far->Hide();
    hits.clear();
    m_Engine.Pick(hits, Query(true));
    EXPECT_EQ(Names(hits), "front,near,") << "a hidden mesh prunes its subtree";
}
