// Tests of the graph engine's passes over its priority list and action set: the render passes and their orders,
// the shadow and own-list draws, the cull into the list against a brute-force sphere test, AddSubtree, and the
// walks of the other actions (deformers, modifiers, actors, light sets, time, levels of detail, name map, per-type
// callbacks and bones).
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "qmOverlayDraw.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgLight.h"
#include "sgPriorityList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Log;

// A graphic that logs its draws with the pass kind; its kind can be chosen.
class PassDrawable : public sgGraphic
{
public:
    PassDrawable(const char* name, int32_t type = Type_Graphic) : m_Type(type)
    {
        SetName(name);
        SetDrawable(true);
    }
    int32_t GetType() const override { return m_Type; }
    using sgNode::SetDrawable;
    uint32_t GetPassMask() const override { return m_Mask; }
    void Draw(qgRenderContext& context) override
    {
        s_Log.push_back(std::to_string(context.m_PassKind) + ":" + GetName().c_str());
    }

    uint32_t m_Mask = 0xFFu;

private:
    int32_t m_Type;
};

template <class T> T* Add(T* node, sgNode* father)
{
    node->SetFather(father);
    return node;
}

PassDrawable* AddAt(const char* name, float x, sgNode* father)
{
    PassDrawable* node = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, name), father);
    node->SetLocalPosition(x, 0, 0);
    return node;
}

class Listener : public sgRenderPassListener
{
public:
    void Begin(uint32_t kind) override { s_Log.push_back("begin " + std::to_string(kind)); }
    void End(uint32_t kind) override { s_Log.push_back("end " + std::to_string(kind)); }
};

class sgEnginePasses : public ::testing::Test
{
protected:
    void SetUp() override { s_Log.clear(); }

    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
    qgRenderContext m_Context;
};

} // namespace

TEST_F(sgEnginePasses, TheEngineStartsWithThreePassesNearToFarFarToNearAndNearToFar)
{
    const qkVector<sgRenderPass>& passes = m_Engine.GetRenderPasses();
    ASSERT_EQ(passes.size(), 3u);
    const uint32_t kinds[] = {1, 2, 4}, orders[] = {0, 1, 0};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(passes[i].m_Kind, kinds[i]);
        EXPECT_EQ(passes[i].m_Order, orders[i]);
        EXPECT_TRUE(passes[i].m_ClearColour && passes[i].m_ClearDepth && passes[i].m_ClearStencil);
        EXPECT_EQ(passes[i].m_Target, nullptr);
        EXPECT_EQ(passes[i].m_Listener, nullptr);
    }
}

TEST_F(sgEnginePasses, RenderWithoutACullSortsByDepthDrawsEachPassInItsOrderThenEmptiesTheList)
{
    sgNode* root = m_Engine.GetRoot();
    AddAt("c", 30, root);
    AddAt("a", 10, AddAt("b", 20, root));
    m_Context.m_Eye = P3f(0, 0, 0);
    EXPECT_EQ(m_Engine.Render(m_Context), 3u);
    // a lies at 30 below b at 20: c and a tie, and keep their pre-order (c first) near to far.
    const std::vector<std::string> expected = {"1:b", "1:c", "1:a", "2:a", "2:c", "2:b", "4:b", "4:c", "4:a"};
    EXPECT_EQ(s_Log, expected);
    EXPECT_EQ(m_Engine.GetPriorityList().GetLength(), 0u);
    // A second render without a cull evaluates the list again, from the context's eye.
    s_Log.clear();
    m_Context.m_Eye = P3f(100, 0, 0);
    Listener listener;
    qkVector<sgRenderPass> passes(1);
    passes[0].m_Name = "Main";
    passes[0].m_Listener = &listener;
    EXPECT_EQ(m_Engine.Render(m_Context, passes, nullptr), 3u);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"begin 1", "1:c", "1:a", "1:b", "end 1"}));
}

TEST_F(sgEnginePasses, AHiddenGraphicIsNeitherDrawnNorDescendedIntoAndANodeWithoutCallbackPassesItsSons)
{
    sgNode* root = m_Engine.GetRoot();
    PassDrawable* hidden = AddAt("h", 5, root);
    hidden->Hide();
    AddAt("under h", 6, hidden);
    sgLight* light = Add(qkNEW(sgNode::s_MemCategory, sgLight), root);
    AddAt("under light", 7, light);
    qkVector<sgRenderPass> passes(1);
    EXPECT_EQ(m_Engine.Render(m_Context, passes, nullptr), 1u);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"1:under light"}));
}

TEST_F(sgEnginePasses, TheShadowAndOwnListDrawsUseTheirPassKindsOnTheCulledList)
{
    sgNode* root = m_Engine.GetRoot();
    AddAt("far", 50, root);
    AddAt("near", 5, root);
    qmFrustum volume;
    m_Engine.FrustumCull(volume, nullptr);
    ASSERT_EQ(m_Engine.GetPriorityList().GetLength(), 2u);
    EXPECT_EQ(m_Engine.DrawList(m_Context, 0u), 2u);
    EXPECT_EQ(m_Engine.DrawOwnList(m_Context), 2u);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"8:near", "8:far", "16:near", "16:far"}));
    // The list stays until the next render.
    EXPECT_EQ(m_Engine.GetPriorityList().GetLength(), 2u);
    sgPriorityList other;
    EXPECT_EQ(m_Engine.DrawList(m_Context, other, 0u), 0u);
}

namespace {

P3f s_TestCentre;
float s_TestReach = 0.0f;

// The brute-force sphere test the cull is checked against: in view when the sphere reaches within the reach of
// the test centre.
bool SphereNearCentre(const qmFrustum&, const P3f& centre, float radius)
{
    const float dx = centre.x - s_TestCentre.x, dy = centre.y - s_TestCentre.y, dz = centre.z - s_TestCentre.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) - radius <= s_TestReach;
}

class SphereTest
{
public:
    SphereTest() { qmGetOverlayDrawHooks().m_IsSphereInFrustum = &SphereNearCentre; }
    ~SphereTest() { qmGetOverlayDrawHooks().m_IsSphereInFrustum = nullptr; }
    SphereTest(const SphereTest&) = delete;
    SphereTest& operator=(const SphereTest&) = delete;
};

} // namespace

TEST_F(sgEnginePasses, TheCullOfTenThousandRandomNodesListsWhatABruteForceTestKeepsNearToFarTiesInPreOrder)
{
    SphereTest sphereTest;
    s_TestCentre = P3f(0, 0, 0);
    s_TestReach = 40.0f;
    std::mt19937 random(108);
    std::vector<sgNode*> nodes = {m_Engine.GetRoot()};
    for (int i = 0; i < 10000; ++i)
    {
        sgNode* father = nodes[random() % nodes.size()];
        sgNode* node = nullptr;
        if (random() % 10 == 0)
        {
            node = qkNEW(sgNode::s_MemCategory, sgNode);
            node->SetName(("n" + std::to_string(i)).c_str());
        }
        else
        {
            PassDrawable* graphic = qkNEW(sgNode::s_MemCategory, PassDrawable, ("g" + std::to_string(i)).c_str());
            graphic->SetBoundingSphere(0, 0, 0, float(random() % 4));
            graphic->SetDrawable(random() % 8 != 0);
            if (random() % 50 == 0)
                graphic->Hide();
            node = graphic;
        }
        // Small whole steps, so that equal distances are common.
        node->SetLocalPosition(float(int(random() % 21) - 10), float(int(random() % 21) - 10), 0.0f);
        node->SetFather(father);
        nodes.push_back(node);
    }
    qmFrustum volume;
    volume.m_Eye = P3f(3, 4, 0);
    m_Engine.FrustumCull(volume, nullptr);

    // The brute force: every node in pre-order, skipped below a hidden graphic.
    std::vector<std::pair<float, sgNode*>> expected;
    std::vector<sgNode*> work = {m_Engine.GetRoot()};
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->IsHidden())
            continue;
        if (node->IsType(sgNode::Type_Graphic) && node->IsDrawable())
        {
            const qmSphere sphere = static_cast<sgGraphic*>(node)->GetWorldBoundingSphere();
            const P3f world = node->GetWorldMatrix().GetTranslation();
            if (SphereNearCentre(volume, world, sphere.m_Radius))
            {
                const float dx = world.x - 3, dy = world.y - 4, dz = world.z;
                expected.push_back({std::sqrt(dx * dx + dy * dy + dz * dz), node});
            }
        }
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const sgPriorityList& list = m_Engine.GetPriorityList();
    ASSERT_GT(expected.size(), 100u);
    ASSERT_EQ(list.GetLength(), expected.size());
    size_t ties = 0;
    for (uint32_t i = 0; i < list.GetLength(); ++i)
    {
        ASSERT_EQ(list.Get(i).m_Node, expected[i].second) << "entry " << i;
        EXPECT_FLOAT_EQ(list.Get(i).m_Priority, expected[i].first);
        ties += i > 0 && expected[i].first == expected[i - 1].first ? 1 : 0;
    }
    EXPECT_GT(ties, 10u) << "the graph should hold equal distances";
}

namespace {

// A kind 40 gate that accepts its whole subtree at once.
bool AcceptSubtree(sgNode* node, const qmFrustum&, sgActionCulling& action, sgPriorityList&)
{
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        action.AddSubtree(node->GetSon(i));
    return false;
}

} // namespace

TEST_F(sgEnginePasses, ACallbackAcceptsASubtreeThroughAddSubtreeSortedWithTheRest)
{
    SphereTest sphereTest;
    s_TestReach = -1000.0f; // the sphere test refuses everything it is asked
    m_Actions.GetCulling().SetTypeCallback(40, &AcceptSubtree);
    sgNode* root = m_Engine.GetRoot();
    sgNode* gate = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "gate", 40), root);
    AddAt("a", 30, gate);
    AddAt("b", 10, AddAt("c", 20, gate));
    // A bounded graphic (an unbounded one would be seen by any test).
    AddAt("outside", 15, root)->SetBoundingSphere(0, 0, 0, 1);
    m_Engine.FrustumCull(qmFrustum(), nullptr);
    const sgPriorityList& list = m_Engine.GetPriorityList();
    // The depth sort reads the visible flags as the graphics hold them (visible since made).
    std::string names;
    for (uint32_t i = 0; i < list.GetLength(); ++i)
        names += std::string(list.Get(i).m_Node->GetName().c_str()) + ",";
    // c lies at 20, a at 30 and b at 30 below c: a and b tie, in pre-order; "outside" the sphere test refused.
    EXPECT_EQ(names, "c,a,b,");
}

TEST_F(sgEnginePasses, EachUpdatePassWalksItsOwnAction)
{
    m_Actions.GetDeformers().SetTypeCallback(4, [](sgNode* node, sgActionDeformers&) {
        s_Log.push_back(std::string("deform ") + node->GetName().c_str());
        return true;
    });
    m_Actions.GetModifier().SetTypeCallback(4, [](sgNode* node, sgActionModifier&) {
        s_Log.push_back(std::string("modify ") + node->GetName().c_str());
        return false;
    });
    m_Actions.GetActorAction().SetTypeCallback(4, [](sgNode* node, sgActionActor&) {
        s_Log.push_back(std::string("actor ") + node->GetName().c_str());
        return true;
    });
    // The spare pass runs nothing in this engine, not even the spare action's callbacks.
    m_Actions.GetSpareAction().SetTypeCallback(4, [](sgNode* node, sgActionSpare&) {
        s_Log.push_back(std::string("spare ") + node->GetName().c_str());
        return true;
    });
    AddAt("s", 0, AddAt("f", 0, m_Engine.GetRoot()));
    m_Engine.UpdateDeformers();
    m_Engine.UpdateModifiers();
    m_Engine.SparePass();
    m_Engine.UpdateActors(m_Engine.GetRoot()->GetSon(0)->GetSon(0));
    EXPECT_EQ(s_Log, (std::vector<std::string>{"deform f", "deform s", "modify f", "actor s"}));
}

TEST_F(sgEnginePasses, LightSetsAreBuiltFromTheLightsOfTheSubtreeAndCleared)
{
    sgNode* root = m_Engine.GetRoot();
    sgLight* first = Add(qkNEW(sgNode::s_MemCategory, sgLight), root);
    AddAt("lit", 0, root);
    sgLight* second = Add(qkNEW(sgNode::s_MemCategory, sgLight), first);
    static size_t s_Lights = 0;
    m_Actions.GetLightset().SetTypeCallback(4, [](sgNode*, const qkVector<sgNode*>* lights, sgActionLightset&) {
        s_Lights = lights->size();
        return true;
    });
    m_Actions.GetClearLightset().SetTypeCallback(4, [](sgNode* node, sgActionClearLightset&) {
        s_Log.push_back(std::string("clear ") + node->GetName().c_str());
        return true;
    });
    m_Engine.PrepareLightsets();
    EXPECT_EQ(m_Engine.GetLightList(), (qkVector<sgNode*>{first, second}));
    EXPECT_EQ(s_Lights, 2u);
    m_Engine.ClearLightsets();
    EXPECT_EQ(s_Log, (std::vector<std::string>{"clear lit"}));
}

TEST_F(sgEnginePasses, TimeAndLevelOfDetailPassesHandTheirArgumentsToTheCallbacks)
{
    static std::string s_Seen;
    m_Actions.GetTimeAction().SetTypeCallback(1, [](sgNode*, sgActionContext& action) {
        const auto& time = static_cast<sgActionTimeCallback&>(action);
        s_Seen = std::to_string(time.GetFrameStep()) + "/" + std::to_string(time.GetTime());
        return true;
    });
    Add(qkNEW(sgNode::s_MemCategory, sgNode), m_Engine.GetRoot());
    m_Engine.RunTimeCallbacks(40.0f, 12000.0);
    EXPECT_EQ(s_Seen, "40/12000");
    m_Actions.GetLod().SetTypeCallback(2, [](sgNode*, const P3f& position, float squared, sgActionLod&) {
        s_Seen = std::to_string(int(position.x)) + "," + std::to_string(int(squared));
        return true;
    });
    m_Engine.SelectLod(P3f(7, 0, 0), 3.0f);
    EXPECT_EQ(s_Seen, "7,9");
}

TEST_F(sgEnginePasses, TheNameMapTheTypeCollectionAndTheBonesFollowTheirDefaults)
{
    sgNode* root = m_Engine.GetRoot();
    sgNode* body = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "Bip01 Pelvis", sgNode::Type_Actor), root);
    sgNode* hand = Add(qkNEW(sgNode::s_MemCategory, sgNode), body);
    hand->SetName("Bip01 L Hand");
    sgNode* skin = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "skin"), hand);
    sgNode* mesh = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "skin", sgNode::Type_Mesh), body);
    Add(qkNEW(sgNode::s_MemCategory, sgNode), body);

    sgNameMap map;
    m_Engine.BuildNameMap(map);
    ASSERT_NE(map.Find("skin"), nullptr);
    EXPECT_EQ(map.Find("skin")->m_Value, mesh) << "the later node of a name stays";
    EXPECT_EQ(map.Find("ROOT")->m_Value, root);
    EXPECT_EQ(map.Find("EmptyName"), nullptr) << "unnamed nodes are not entered";

    // Exactly the type: the mesh is no plain graphic here.
    qkVector<sgNode*> graphics;
    m_Engine.RunTypeCallbacks(sgNode::Type_Graphic, reinterpret_cast<intptr_t>(&graphics), nullptr);
    EXPECT_EQ(graphics, (qkVector<sgNode*>{skin}));

    // The start is never collected, though its name is a bone's; the hand is marked and collected by its name.
    qkVector<sgNode*> bones;
    m_Engine.CollectBones(bones, body);
    EXPECT_EQ(bones, (qkVector<sgNode*>{hand, skin, mesh}));
    EXPECT_EQ(hand->GetUserValue() & 0xFFFFu, 1u);
    EXPECT_EQ(skin->GetUserValue(), 0u);
    EXPECT_TRUE(m_Actions.GetBoneNames().GetExclusions().empty()) << "the engine walks a copy";
}

namespace {

// A kind 41 node whose priority is its user value, or no number when the value is 0.
bool PriorityFromValue(float& priority, sgNode* node, const P3f&, sgActionDepthSort&)
{
    priority = node->GetUserValue() != 0 ? float(node->GetUserValue()) : std::nanf("");
    return true;
}

} // namespace

TEST_F(sgEnginePasses, APriorityThatIsNoNumberCountsAsMinusOneAndTheSonsAreStillEvaluated)
{
    m_Actions.GetDepthSort().SetTypeCallback(41, &PriorityFromValue);
    m_Actions.GetRender().SetTypeCallback(41, &sgActionRender::DrawVisible);
    sgNode* root = m_Engine.GetRoot();
    PassDrawable* none = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "none", 41), root);
    PassDrawable* two = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "two", 41), none);
    two->SetUserValue(2);
    PassDrawable* one = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "one", 41), root);
    one->SetUserValue(1);
    qkVector<sgRenderPass> passes(1);
    EXPECT_EQ(m_Engine.Render(m_Context, passes, nullptr), 2u);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"1:one", "1:two"}));
}

namespace {

// Another view's culling: the node named "far" is out of it, the others in.
bool RefuseFar(sgNode* node, const qmFrustum&, sgActionCulling&, sgPriorityList&)
{
    const bool in = node->GetName() != qkString("far");
    static_cast<sgGraphic*>(node)->SetVisible(in);
    return in;
}

std::string Names(const sgPriorityList& list)
{
    std::string names;
    for (uint32_t i = 0; i < list.GetLength(); ++i)
        names += std::string(list.Get(i).m_Node->GetName().c_str()) + ",";
    return names;
}

} // namespace

TEST_F(sgEnginePasses, ACullWithAnotherActionIntoAnotherListLeavesTheEnginesOwnListAndLastVolume)
{
    sgNode* root = m_Engine.GetRoot();
    AddAt("far", 50, root);
    AddAt("near", 5, root);
    AddAt("mid", 60, root);
    qmFrustum own;
    own.m_Eye = P3f(0, 0, 0);
    m_Engine.FrustumCull(own, nullptr);
    EXPECT_EQ(Names(m_Engine.GetPriorityList()), "near,far,mid,");

    // A view from beyond the nodes with a culling action of its own: keyed from its own eye.
    sgActionCulling other(49);
    other.SetTypeCallback(sgNode::Type_Graphic, &RefuseFar);
    qmFrustum volume;
    volume.m_Eye = P3f(100, 0, 0);
    sgPriorityList list;
    m_Engine.FrustumCull(other, volume, list, nullptr);
    EXPECT_EQ(Names(list), "mid,near,");
    EXPECT_EQ(other.GetTestedCount(), 3u) << "each graphic's callback asked once";
    EXPECT_EQ(Names(m_Engine.GetPriorityList()), "near,far,mid,") << "the engine's own list stays";
    ASSERT_NE(m_Engine.GetLastCullVolume(), nullptr);
    EXPECT_EQ(m_Engine.GetLastCullVolume()->m_Eye.x, 0.0f) << "the last volume is the engine's own cull's";

    // Keep leaves the accepted pairs in their order; the shadow-casting draw takes them whatever their masks.
    list.Keep([](const sgNode& node) { return node.GetName() != qkString("mid"); });
    EXPECT_EQ(Names(list), "near,");
    static_cast<PassDrawable*>(root->GetSon(1))->m_Mask = 1;
    EXPECT_EQ(m_Engine.DrawList(m_Context, list, 0u), 1u);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"8:near"}));
    s_Log.clear();
    qkVector<sgRenderPass> passes(1);
    passes[0].m_Kind = 2;
    EXPECT_EQ(m_Engine.Render(m_Context, passes, list, nullptr), 1u);
    EXPECT_TRUE(s_Log.empty()) << "another pass keeps to the pass mask";

    // Without an action set the list is emptied.
    sgGraphEngine bare;
    m_Engine.FrustumCull(other, volume, list, nullptr);
    ASSERT_EQ(list.GetLength(), 2u);
    bare.FrustumCull(other, volume, list, nullptr);
    EXPECT_EQ(list.GetLength(), 0u);
}

TEST_F(sgEnginePasses, TheTypeCollectionTakesExactlyTheTypeWithOrWithoutAnActionSet)
{
    sgGraphEngine bare;
    for (sgGraphEngine* engine : {&m_Engine, &bare})
    {
        sgNode* root = engine->GetRoot();
        sgNode* graphic = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "g"), root);
        sgNode* mesh = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "m", sgNode::Type_Mesh), graphic);
        sgNode* plain = Add(qkNEW(sgNode::s_MemCategory, sgNode), root);
        PassDrawable* hidden = Add(qkNEW(sgNode::s_MemCategory, PassDrawable, "h"), plain);
        hidden->Hide();
        qkVector<sgNode*> found;
        engine->RunTypeCallbacks(sgNode::Type_Graphic, found);
        EXPECT_EQ(found, (qkVector<sgNode*>{graphic, hidden})) << "a mesh is no plain graphic; hidden ones count";
        found.clear();
        engine->RunTypeCallbacks(sgNode::Type_Mesh, found, graphic);
        EXPECT_EQ(found, (qkVector<sgNode*>{mesh}));
        engine->RunTypeCallbacks(sgNode::Type_Node, found);
        EXPECT_EQ(found, (qkVector<sgNode*>{mesh, plain})) << "appended to what the list held";
    }
}
