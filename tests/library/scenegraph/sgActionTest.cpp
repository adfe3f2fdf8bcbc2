// Tests of the scene graph's actions and draw: per-kind callbacks with kind parents, the culling walk, the
// depth sort and the passes of a draw.
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgNodeAttribute.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgMesh.h"
#include "sgReportCatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Log;

// A drawable that logs its draws and the node the context names; its pass mask is set by the test.
class LoggedDrawable : public sgGraphic
{
public:
    explicit LoggedDrawable(const char* name, uint32_t mask = 1) : m_Mask(mask)
    {
        SetName(name);
        SetDrawable(true);
    }
    uint32_t GetPassMask() const override { return m_Mask; }
    void Draw(qgRenderContext& context) override
    {
        const qgRenderAttribute* attribute = context.GetAttribute(qgNodeAttribute::Kind);
        const bool named = attribute != nullptr && static_cast<const qgNodeAttribute*>(attribute)->m_Node == this;
        s_Log.push_back(std::string("draw ") + GetName().c_str() + (named ? "" : " (not named)"));
    }

    uint32_t m_Mask;
};

// A graphic of kind 40 whose culling callback answers its flag.
class Gate : public sgGraphic
{
public:
    explicit Gate(bool open) : m_Open(open) {}
    int32_t GetType() const override { return 40; }
    bool m_Open;
};

bool GateCallback(sgNode* node, const qmFrustum&, sgActionCulling&, sgPriorityList&)
{
    s_Log.push_back("gate");
    return static_cast<Gate*>(node)->m_Open;
}

// The depth of a drawable is its user value; one whose value is 0 is dropped.
bool DepthFromValue(float& depth, sgNode* node, const P3f&, sgActionDepthSort&)
{
    depth = float(node->GetUserValue());
    return node->GetUserValue() != 0;
}

class Listener : public sgPassListener
{
public:
    uint32_t OnPassBegin(qgRenderContext&, uint32_t kind) override
    {
        s_Log.push_back("begin " + std::to_string(kind));
        return m_Answer != 0 ? m_Answer : kind;
    }
    void OnPassEnd(qgRenderContext&, uint32_t kind) override { s_Log.push_back("end " + std::to_string(kind)); }
    uint32_t m_Answer = 0;
};

} // namespace

TEST(sgCallbackTable, ATypeWithoutItsOwnCallbackCopiesItsBasesWhenDeclared)
{
    sgReportCatch reports;
    sgActionCulling culling(49);
    EXPECT_TRUE(culling.SetTypeCallback(4, &GateCallback));
    // Beyond the table: refused and reported, each time.
    EXPECT_FALSE(culling.SetTypeCallback(49, &GateCallback));
    EXPECT_FALSE(culling.SetTypeCallback(-1, &GateCallback));
    EXPECT_EQ(reports.Count("no callback slot for node type"), 2u);
    EXPECT_EQ(culling.GetTypeCallback(45), nullptr);
    culling.InheritCallback(45, 4);
    culling.InheritCallback(46, 45);
    EXPECT_EQ(culling.GetTypeCallback(46), &GateCallback);
    // A type with its own keeps it; a base beyond the table changes nothing.
    culling.InheritCallback(4, 46);
    culling.InheritCallback(4, 60);
    EXPECT_EQ(culling.GetTypeCallback(4), &GateCallback);
    // A node type beyond the table has no callback, reported once.
    EXPECT_EQ(culling.GetTypeCallback(100), nullptr);
    EXPECT_EQ(culling.GetTypeCallback(100), nullptr);
    EXPECT_EQ(reports.Count("lies beyond the table"), 1u);
}

// root
//   open gate (kind 40)
//     a, hidden h (with son c), b
//   closed gate (kind 40)
//     d
//   e (with son f)
class sgDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Log.clear();
        // The drawables' walk by its own rules, as the sectors run it: without the graphic nodes' defaults.
        m_Actions.GetCulling().SetTypeCallback(sgNode::Type_Graphic, nullptr);
        m_Actions.GetDepthSort().SetTypeCallback(sgNode::Type_Graphic, nullptr);
        m_Actions.GetCulling().SetTypeCallback(40, &GateCallback);
        sgNode* root = m_Engine.GetRoot();
        Gate* open = Add(qkNEW(sgNode::s_MemCategory, Gate, true), root);
        open->SetLocalPosition(100, 0, 0);
        Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "a"), open);
        LoggedDrawable* hidden = Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "h"), open);
        hidden->Hide();
        Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "c"), hidden);
        m_B = Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "b"), open);
        m_B->SetLocalPosition(0, 10, 0);
        Gate* closed = Add(qkNEW(sgNode::s_MemCategory, Gate, false), root);
        Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "d"), closed);
        LoggedDrawable* e = Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "e"), root);
        Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "f"), e);
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(new qgNodeAttribute));
    }
    template <class T> T* Add(T* node, sgNode* father)
    {
        node->SetFather(father);
        return node;
    }

    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
    qgRenderContext m_Context;
    LoggedDrawable* m_B = nullptr;
};

TEST_F(sgDrawTest, TheWalkEntersWhatItsCallbacksOpenAndSkipsHiddenNodesWithoutOne)
{
    sgPassList passes = {{1, false, nullptr}};
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes));
    const std::vector<std::string> expected = {"gate", "gate", "draw a", "draw b", "draw e", "draw f"};
    EXPECT_EQ(s_Log, expected);
    EXPECT_EQ(m_Engine.GetDrawnCount(), 4u);
    EXPECT_EQ(m_Actions.GetCulling().GetTestedCount(), 2u);
    // The walk kept the world matrices: b sits at its gate's place plus its own.
    const P3f b = m_B->GetCachedWorldMatrix().GetTranslation();
    EXPECT_EQ(b.x, 100.0f);
    EXPECT_EQ(b.y, 10.0f);
    // After the draw no node is named any more.
    EXPECT_EQ(static_cast<qgNodeAttribute*>(m_Context.GetAttribute(qgNodeAttribute::Kind))->m_Node, nullptr);
}

TEST_F(sgDrawTest, EachPassDrawsItsKindBetweenItsListenersCallsAndTheFlaggedOneSortsFromTheFarthest)
{
    Listener listener;
    // Drawables of the translucent pass at increasing distance, and one that keeps the walk's order.
    sgNode* root = m_Engine.GetRoot();
    for (const auto& [name, x] : std::vector<std::pair<const char*, float>>{{"t1", 10}, {"t3", 30}, {"t2", 20}})
    {
        LoggedDrawable* node = Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, name, 2u), root);
        node->SetLocalPosition(x, 0, 0);
    }
    sgPassList passes = {{1, false, &listener}, {2, true, nullptr}, {4, false, nullptr}};
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes));
    const std::vector<std::string> expected = {"gate",   "gate",  "begin 1", "draw a",  "draw b", "draw e",
                                               "draw f", "end 1", "draw t3", "draw t2", "draw t1"};
    EXPECT_EQ(s_Log, expected);

    // A listener may run its pass as another kind.
    s_Log.clear();
    listener.m_Answer = 2;
    passes = {{1, false, &listener}};
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes));
    const std::vector<std::string> asTwo = {"gate", "gate", "begin 1", "draw t1", "draw t3", "draw t2", "end 2"};
    EXPECT_EQ(s_Log, asTwo);
}

TEST_F(sgDrawTest, TheDepthSortAsksTheNearestFatherWithACallbackAndDropsWhatItRefuses)
{
    m_Actions.GetDepthSort().SetTypeCallback(40, &DepthFromValue);
    sgPassList passes = {{1, false, nullptr}};
    // The open gate's value is 0: its drawables are dropped; e and f have no callback in their line.
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes));
    EXPECT_EQ(s_Log, (std::vector<std::string>{"gate", "gate", "draw e", "draw f"}));
    s_Log.clear();
    m_Engine.GetRoot()->GetSon(0)->SetUserValue(5);
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes));
    EXPECT_EQ(s_Log, (std::vector<std::string>{"gate", "gate", "draw a", "draw b", "draw e", "draw f"}));
}

TEST_F(sgDrawTest, AStartNodeAndTheCollectingQuery)
{
    sgPassList passes = {{1, false, nullptr}};
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes, m_Engine.GetRoot()->GetSon(2)));
    EXPECT_EQ(s_Log, (std::vector<std::string>{"draw e", "draw f"}));
    qkVector<sgNode*> graphics;
    m_Engine.RunTypeCallbacks(sgNode::Type_Graphic, graphics);
    EXPECT_EQ(graphics.size(), 7u) << "the seven drawables, hidden ones too; the gates are of kind 40";
    graphics.clear();
    m_Engine.RunTypeCallbacks(40, graphics);
    EXPECT_EQ(graphics.size(), 0u) << "kind 40 has no base in this set: no callback collects the gates";
    // Without an action set nothing is drawn.
    sgGraphEngine bare;
    EXPECT_FALSE(bare.Draw(m_Context, passes));
}

TEST(sgMesh, TheGeometryIsCheckedAndBoundedAndTheDrawReachesTheDevice)
{
    const sgMesh::Vertex vertices[3] = {{0, 0, 0, 0xFFFFFFFF}, {10, 0, 0, 0xFFFFFFFF}, {0, 10, 0, 0xFFFFFFFF}};
    const uint16_t triangle[3] = {0, 1, 2};
    const uint16_t beyond[3] = {0, 1, 3};
    sgMesh mesh;
    EXPECT_FALSE(mesh.IsDrawable());
    EXPECT_FALSE(mesh.SetGeometry(vertices, 3, beyond, 3));
    EXPECT_FALSE(mesh.SetGeometry(vertices, 3, triangle, 2));
    EXPECT_EQ(mesh.GetTriangleCount(), 0u);
    ASSERT_TRUE(mesh.SetGeometry(vertices, 3, triangle, 3));
    EXPECT_TRUE(mesh.IsDrawable());
    EXPECT_EQ(mesh.GetBoundingSphere().m_Center.x, 5.0f);
    EXPECT_FLOAT_EQ(mesh.GetBoundingSphere().m_Radius, std::sqrt(50.0f));
    EXPECT_EQ(mesh.GetPassMask(), 1u);
    mesh.CreateAlphaAttribute(0.5f);
    EXPECT_EQ(mesh.GetPassMask(), 2u);

    // One draw of its triangle list through the engine's device, with the world matrix the walk kept.
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_NE(engine, nullptr);
    mesh.SetLocalPosition(1, 2, 3);
    mesh.UpdateWorldMatrix(qmMatrix());
    const pfDeviceCounters before = engine->GetDevice().GetCounters();
    qgRenderContext context;
    mesh.Draw(context);
    const pfDeviceCounters& after = engine->GetDevice().GetCounters();
    EXPECT_EQ(after.m_DrawCalls, before.m_DrawCalls + 1);
    EXPECT_EQ(after.m_Primitives, before.m_Primitives + 1);
    float world[16];
    engine->GetDevice().GetTransform(pfD3DTS_WORLD, world);
    EXPECT_EQ(world[12], 1.0f);
    EXPECT_EQ(world[14], 3.0f);
    qgEngineDx::Destroy();
}

// A mesh on a started device binds, from its second draw on, the buffers it bound before; once buffers may
// have gone (a reset, a stop and a new start) it binds the ones it has then, which the device knows: every draw
// reaches it.
TEST(sgMesh, EachDrawBindsBuffersTheDeviceHoldsThroughResetsAndRestarts)
{
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_NE(engine, nullptr);
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    const sgMesh::Vertex vertices[3] = {{0, 0, 0, 0xFFFFFFFF}, {10, 0, 0, 0xFFFFFFFF}, {0, 10, 0, 0xFFFFFFFF}};
    const uint16_t triangle[3] = {0, 1, 2};
    sgMesh mesh;
    ASSERT_TRUE(mesh.SetGeometry(vertices, 3, triangle, 3));
    mesh.UpdateWorldMatrix(qmMatrix());
    qgRenderContext context;
    // Draws once, and answers whether the device counted an indexed draw from the mesh's buffers.
    auto drawn = [&]() {
        pfRenderDevice& device = engine->GetDevice();
        const uint32_t draws = device.GetCounters().m_DrawCalls;
        const uint32_t primitives = device.GetCounters().m_Primitives;
        device.SetStreamSource(0, nullptr, 0, 0);
        device.SetIndices(nullptr);
        mesh.Draw(context);
        return device.GetCounters().m_DrawCalls == draws + 1 && device.GetCounters().m_Primitives == primitives + 1 &&
               device.GetStreamSource(0) != nullptr && device.GetIndices() != nullptr;
    };
    ASSERT_TRUE(drawn());
    const void* vertexBuffer = engine->GetDevice().GetStreamSource(0);
    const pfRenderBuffer* indexBuffer = engine->GetDevice().GetIndices();
    EXPECT_TRUE(drawn()) << "the kept buffers";
    EXPECT_EQ(engine->GetDevice().GetStreamSource(0), vertexBuffer);
    EXPECT_EQ(engine->GetDevice().GetIndices(), indexBuffer);
    ASSERT_EQ(engine->ResetDevice(), pfD3D_OK);
    EXPECT_TRUE(drawn()) << "after a reset";
    engine->End3D();
    ASSERT_TRUE(engine->Begin3D(nullptr));
    EXPECT_TRUE(drawn()) << "on the next start's device";
    EXPECT_TRUE(drawn());
    qgEngineDx::Destroy();
}

namespace {

void LogOpening(qgRenderContext& context)
{
    s_Log.push_back("open " + std::to_string(context.m_PassKind));
}

void LogClosing(qgRenderContext& context)
{
    s_Log.push_back("close " + std::to_string(context.m_PassKind));
}

} // namespace

TEST_F(sgDrawTest, ThePassStepsOfTheDrawersAboveRunAroundEveryPassWithTheContextsKindSetToThePasses)
{
    sgGraphEngine::AddPassSteps(&LogOpening, &LogClosing);
    sgGraphEngine::AddPassSteps(&LogOpening, &LogClosing);
    sgGraphEngine::AddPassSteps(nullptr, &LogClosing);
    sgGraphEngine::AddPassSteps(nullptr, nullptr);
    EXPECT_EQ(sgGraphEngine::GetPassStepCount(), 2u) << "each pair once, and a pair of nothing not at all";
    Listener listener;
    listener.m_Answer = 4;
    Add(qkNEW(sgNode::s_MemCategory, LoggedDrawable, "t", 2u), m_Engine.GetRoot());
    m_Context.m_PassKind = 7;
    sgPassList passes = {{1, false, &listener}, {2, true, nullptr}};
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes, m_Engine.GetRoot()->GetSon(2)));
    // The listener runs the first pass as kind 4, which nothing of this subtree draws in.
    const std::vector<std::string> expected = {"begin 1", "open 4", "close 4", "close 4",
                                               "end 4",   "open 2", "close 2", "close 2"};
    EXPECT_EQ(s_Log, expected);
    EXPECT_EQ(m_Context.m_PassKind, 7u) << "the context's kind is given back";

    s_Log.clear();
    sgGraphEngine::RemovePassSteps(&LogOpening, &LogClosing);
    sgGraphEngine::RemovePassSteps(nullptr, &LogClosing);
    EXPECT_EQ(sgGraphEngine::GetPassStepCount(), 0u);
    passes = {{2, true, nullptr}};
    ASSERT_TRUE(m_Engine.Draw(m_Context, passes, m_Engine.GetRoot()->GetSon(3)));
    EXPECT_EQ(s_Log, (std::vector<std::string>{"draw t"}));
}
