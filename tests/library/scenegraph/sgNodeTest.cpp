// Tests of the scene-graph nodes and the graph engine: linking, cycles refused, search and destruction.
#include "qkMem.h"
#include "sgActor.h"
#include "sgCamera.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgTarget.h"

#include <gtest/gtest.h>

namespace {

// Counts the destructions of its nodes.
int g_Destroyed = 0;

// The count goes up even when the node is deleted through an sgNode pointer or by its father,
// since the base destructor is virtual.
class CountedNode : public sgNode
{
public:
    ~CountedNode() override { ++g_Destroyed; }
};

// Nodes come from the heap because their father deletes them. With a null father the node stays
// unattached, and the caller has to link or delete it.
sgNode* NewNode(const char* name, sgNode* father)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, CountedNode);
    node->SetName(name);
    node->SetFather(father);
    return node;
}

} // namespace

TEST(sgNode, TypeIdsAndClassNamesOfEachKind)
{
    sgMesh mesh;
    sgLight light;
    sgTarget target;
    sgCamera camera;
    sgActor actor("data\\models\\Worker01.sg", nullptr, nullptr, nullptr);
    EXPECT_EQ(mesh.GetType(), 5);
    EXPECT_EQ(light.GetType(), 6);
    EXPECT_EQ(target.GetType(), 7);
    EXPECT_EQ(actor.GetType(), 9);
    EXPECT_EQ(camera.GetType(), 10);
    EXPECT_STREQ(actor.GetClassName(), "sgActor");
    // An actor is a graphic node and a node, and nothing else.
    for (int32_t id = 0; id < 50; ++id)
        EXPECT_EQ(actor.IsType(id), id == 9 || id == 4 || id == 1) << id;
    EXPECT_TRUE(mesh.IsType(4));
    // A light is not of type 4, the graphic type that the mesh and the actor answer to.
    EXPECT_FALSE(light.IsType(4));
    // The actor's name comes from its path: the folder and the extension are dropped and "#" is
    // added.
    EXPECT_STREQ(actor.GetName().c_str(), "Worker01#");
}

TEST(sgNode, FatherAndSonsStayConsistentAcrossRelinks)
{
    sgGraphEngine engine;
    sgNode* a = NewNode("a", engine.GetRoot());
    sgNode* b = NewNode("b", engine.GetRoot());
    EXPECT_EQ(engine.GetRoot()->GetNbSons(), 2u);
    // No detaching is needed first: the one call takes b from the root, whose count falls from 2
    // to 1, and adds it to a.
    EXPECT_TRUE(b->SetFather(a));
    EXPECT_EQ(b->GetFather(), a);
    EXPECT_EQ(engine.GetRoot()->GetNbSons(), 1u);
    EXPECT_EQ(a->GetSon(0), b);
    EXPECT_TRUE(b->SetFather(nullptr));
    EXPECT_EQ(a->GetNbSons(), 0u);
    // Once detached, b belongs to no father and would not be destroyed with the engine, so the
    // test deletes it.
    qkDELETE(b);
}

TEST(sgNode, LinkToItselfOrADescendantIsRefused)
{
    sgGraphEngine engine;
    sgNode* a = NewNode("a", engine.GetRoot());
    sgNode* b = NewNode("b", a);
    sgNode* c = NewNode("c", b);
    EXPECT_FALSE(a->SetFather(a));
    // c hangs under b, which hangs under a, so this link would close a ring and cut all three off
    // from the root.
    EXPECT_FALSE(a->SetFather(c));
    EXPECT_FALSE(engine.GetRoot()->SetFather(c));
    // A refused link must leave the existing links as they were, not detach the node first.
    EXPECT_EQ(a->GetFather(), engine.GetRoot());
    EXPECT_EQ(c->GetFather(), b);
    EXPECT_TRUE(c->SetFather(a)); // a sibling branch is fine
}

TEST(sgGraphEngine, FindNodeKeepsTheLastMatchInPreOrderAndIgnoresCase)
{
    sgGraphEngine engine;
    sgNode* first = NewNode("first", engine.GetRoot());
    sgNode* deep = NewNode("Lamp01", first);
    sgNode* second = NewNode("LAMP01", engine.GetRoot());
    EXPECT_EQ(engine.FindNode("lamp01"), second); // the last met in pre-order
    // The second argument limits the search to that subtree. Under "first" only the deep node
    // matches, although the whole graph gave "second".
    EXPECT_EQ(engine.FindNode("lamp01", first), deep);
    // The start node is itself a candidate, not just what hangs below it.
    EXPECT_EQ(engine.FindNode("lamp01", second), second);
    EXPECT_EQ(engine.FindNode("missing"), nullptr);
}

TEST(sgGraphEngine, DestroyingANodeDetachesItAndDestroysItsSubtree)
{
    // The counter is shared by the tests, so each test that uses it starts it from zero.
    g_Destroyed = 0;
    sgGraphEngine engine;
    sgNode* a = NewNode("a", engine.GetRoot());
    NewNode("b", a);
    NewNode("c", engine.FindNode("b"));
    NewNode("keep", engine.GetRoot());
    // Deleting a takes b and c with it, which makes 3. "keep" is a sibling and remains the root's
    // only son.
    qkDELETE(a);
    EXPECT_EQ(g_Destroyed, 3);
    EXPECT_EQ(engine.GetRoot()->GetNbSons(), 1u);
    EXPECT_EQ(engine.FindNode("c"), nullptr);
}

TEST(sgGraphEngine, LongChainIsSearchedAndDestroyedWithoutDeepRecursion)
{
    g_Destroyed = 0;
    {
        // The engine lives in an inner scope so that its destructor has taken the whole chain down
        // before the count is read.
        sgGraphEngine engine;
        // Built from the leaf up, so that each link's cycle test has one node to look at.
        sgNode* leaf = NewNode("end", nullptr);
        sgNode* head = leaf;
        // The count starts at 1 because the leaf is already the first of the 100000 nodes.
        for (int i = 1; i < 100000; ++i)
        {
            sgNode* father = NewNode("link", nullptr);
            head->SetFather(father);
            head = father;
        }
        head->SetFather(engine.GetRoot());
        EXPECT_EQ(engine.FindNode("end"), leaf);
    }
    EXPECT_EQ(g_Destroyed, 100000);
}

TEST(sgNode, LocalPositionIsTheTranslation)
{
    sgTarget node;
    node.SetLocalPosition(1.5f, -2.0f, 3.25f);
    float x = 0, y = 0, z = 0;
    node.GetLocalPosition(x, y, z);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(z, 3.25f);
    // The translation sits in elements 12 to 14 of the matrix, so x is found at 12.
    EXPECT_EQ(node.GetLocalMatrix()[12], 1.5f);
    EXPECT_TRUE(node.IsWorldDirty());
}

TEST(sgNode, SonsFollowTheirFatherAndGoWithIt)
{
    sgNode* root = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "root");
    sgNode* a = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "A");
    sgNode* b = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "Dum_Door");
    a->SetFather(root);
    b->SetFather(a);
    EXPECT_EQ(root->GetNbSons(), 1u);
    EXPECT_EQ(root->GetSon(0), a);
    // An index past the last son gives null.
    EXPECT_EQ(root->GetSon(1), nullptr);
    EXPECT_EQ(root->FindNode("DUM_DOOR"), b);
    EXPECT_EQ(root->FindNode("root"), root);
    EXPECT_EQ(root->FindNode("none"), nullptr);
    EXPECT_EQ(root->FindNode(nullptr), nullptr);
    // Moving a son detaches it from its old father.
    b->SetFather(root);
    EXPECT_EQ(a->GetNbSons(), 0u);
    EXPECT_EQ(root->GetNbSons(), 2u);
    // After this the root no longer owns b, so b is deleted by hand and is not deleted a second
    // time with the root.
    b->SetFather(nullptr);
    EXPECT_FALSE(b->HasFather());
    EXPECT_EQ(root->GetNbSons(), 1u);
    qkDELETE(b);
    // Deleting a node deletes its sons (the sanitizer checks the rest).
    qkDELETE(root);
}

TEST(sgNode, TheWorldMatrixIsTheLocalOneAppliedBeforeTheFathers)
{
    sgNode father("father");
    qmMatrix turn;
    // The father turns by a quarter about Z and then moves by 100 in x. The son's (10, 0, 0) turns
    // into (0, 10, 0) and ends at (100, 10, 0). Applying the father first would give (110, 0, 0).
    turn.RotationZ(1.5707963f);
    turn.SetTranslation(P3f(100.0f, 0.0f, 0.0f));
    father.SetMatrix(turn);
    sgNode* son = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "son");
    son->SetFather(&father);
    son->SetLocalPosition(10.0f, 0.0f, 0.0f);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    son->GetLocalPosition(x, y, z);
    EXPECT_FLOAT_EQ(x, 10.0f);
    const P3f world = son->GetWorldPosition();
    // The angle is only close to a quarter turn in float, hence the tolerance.
    EXPECT_NEAR(world.x, 100.0f, 1e-4f);
    EXPECT_NEAR(world.y, 10.0f, 1e-4f);
    son->Hide();
    EXPECT_TRUE(son->IsHidden());
    son->Show();
    EXPECT_FALSE(son->IsHidden());
}
