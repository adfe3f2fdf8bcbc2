// Tests of the graphic node: its defaults, world sphere, hiding, draw switches, debug markers and properties.
#include "sgGraphic.h"
#include "qgNodeAttribute.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "qmOverlayDraw.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "sgActionCtrl.h"
#include "sgActionDebugDraw.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgPickQuery.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

template <class T> T* Under(sgNode* father)
{
    T* node = qkNEW(sgNode::s_MemCategory, T);
    node->SetFather(father);
    return node;
}

// A box of 10 from the origin, built in code.
void MakeBox(sgMesh& mesh)
{
    const sgMesh::Vertex corners[8] = {{0, 0, 0, 0u},  {10, 0, 0, 0u},  {10, 10, 0, 0u},  {0, 10, 0, 0u},
                                       {0, 0, 10, 0u}, {10, 0, 10, 0u}, {10, 10, 10, 0u}, {0, 10, 10, 0u}};
    const uint16_t faces[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    ASSERT_TRUE(mesh.SetGeometry(corners, 8, faces, 36));
}

// The cull's sphere test: in view when the sphere reaches the plane x = 100 from the low side.
bool SphereBelowX100(const qmFrustum&, const P3f& centre, float radius)
{
    return centre.x - radius <= 100.0f;
}

bool AnySphere(const qmFrustum&, const P3f&, float)
{
    return true;
}

class SphereHook
{
public:
    explicit SphereHook(bool (*test)(const qmFrustum&, const P3f&, float))
    {
        qmGetOverlayDrawHooks().m_IsSphereInFrustum = test;
    }
    ~SphereHook() { qmGetOverlayDrawHooks().m_IsSphereInFrustum = nullptr; }
    SphereHook(const SphereHook&) = delete;
    SphereHook& operator=(const SphereHook&) = delete;
};

std::string Text(qpVariable* variable)
{
    qkString text;
    if (variable == nullptr || !variable->ToString(text))
        return "<none>";
    return text.c_str();
}

// A graphic that notes, while it draws, what the context's attributes say.
class NotingGraphic : public sgGraphic
{
public:
    void Draw(qgRenderContext& context) override
    {
        DrawScope scope(*this, context);
        auto* node = static_cast<qgNodeAttribute*>(context.GetAttribute(qgNodeAttribute::Kind));
        auto* shadow = static_cast<qgShadowAttribute*>(context.GetAttribute(qgShadowAttribute::Kind));
        m_Node = node != nullptr ? node->m_Node : nullptr;
        m_Cast = shadow != nullptr && shadow->GetCastShadow();
        m_Receive = shadow != nullptr && shadow->GetReceiveShadow();
    }
    sgNode* m_Node = nullptr;
    bool m_Cast = false, m_Receive = false;
};

} // namespace

TEST(sgGraphic, ANewGraphicIsUnboundedUnseenCastsAndReceivesShadows)
{
    sgGraphic graphic;
    EXPECT_EQ(graphic.GetType(), sgNode::Type_Graphic);
    EXPECT_TRUE(graphic.IsType(sgNode::Type_Node));
    EXPECT_FALSE(graphic.IsType(sgNode::Type_Mesh));
    EXPECT_EQ(graphic.GetLocalBoundingSphere().m_Radius, FLT_MAX);
    EXPECT_EQ(graphic.GetLocalBoundingSphere().m_Center.x, 0.0f);
    EXPECT_TRUE(graphic.IsVisible()) << "a node no cull has tested yet is drawn";
    EXPECT_FALSE(graphic.IsHidden());
    EXPECT_FALSE(graphic.IsHiddenByMotion());
    EXPECT_FALSE(graphic.GetShowBBox());
    EXPECT_TRUE(graphic.GetShadowCast());
    EXPECT_TRUE(graphic.GetShadowReceive());
    EXPECT_EQ(graphic.GetBoxMin().x, 0.0f);
    EXPECT_EQ(graphic.GetBoxMax().z, 0.0f);
}

// An unbounded graphic far along the axis the test rejects is still seen; a bounded one there is not.
TEST(sgGraphic, AnUnboundedGraphicIsAlwaysSeen)
{
    SphereHook hook(&SphereBelowX100);
    sgActionCtrl actions{49};
    sgGraphEngine engine(&actions);
    sgGraphic* unbounded = Under<sgGraphic>(engine.GetRoot());
    sgGraphic* bounded = Under<sgGraphic>(engine.GetRoot());
    unbounded->SetLocalPosition(1.0e6f, 0.0f, 0.0f);
    bounded->SetLocalPosition(1.0e6f, 0.0f, 0.0f);
    bounded->SetBoundingSphere(0.0f, 0.0f, 0.0f, 5.0f);
    const qmFrustum volume;
    actions.GetCulling().Traverse(engine.GetRoot(), volume);
    EXPECT_TRUE(unbounded->IsVisible());
    EXPECT_FALSE(bounded->IsVisible());
}

// The world radius is the longest of the three axes carried by the world matrix.
TEST(sgGraphic, TheWorldSphereTakesTheLongestAxis)
{
    const struct
    {
        const char* m_Name;
        float m_Scale[3];
        float m_Radius;
    } cases[] = {
        {"a translation alone", {1, 1, 1}, 2.0f},
        {"a uniform scale", {3, 3, 3}, 6.0f},
        {"stretched along x", {4, 1, 1}, 8.0f},
        {"flattened along z", {1, 1, 0.25f}, 2.0f},
        {"stretched along y, shrunk along x", {0.5f, 2.5f, 1}, 5.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        sgNode father;
        sgGraphic* graphic = Under<sgGraphic>(&father);
        qmMatrix scale;
        scale.At(0, 0) = c.m_Scale[0];
        scale.At(1, 1) = c.m_Scale[1];
        scale.At(2, 2) = c.m_Scale[2];
        father.SetLocalMatrix(scale);
        graphic->SetLocalPosition(1.0f, 2.0f, 3.0f);
        graphic->SetBoundingSphere(1.0f, 0.0f, 0.0f, 2.0f);
        graphic->GetWorldMatrix();
        const qmSphere world = graphic->GetWorldBoundingSphere();
        EXPECT_NEAR(world.m_Radius, c.m_Radius, 1e-4f);
        EXPECT_NEAR(world.m_Center.x, 2.0f * c.m_Scale[0], 1e-4f);
        EXPECT_NEAR(world.m_Center.y, 2.0f * c.m_Scale[1], 1e-4f);
        EXPECT_NEAR(world.m_Center.z, 3.0f * c.m_Scale[2], 1e-4f);
        // An unbounded sphere stays unbounded under any matrix.
        graphic->SetLocalBoundingSphere(qmSphere(P3f(0, 0, 0), sgGraphic::UNBOUNDED));
        graphic->GetWorldMatrix();
        EXPECT_EQ(graphic->GetWorldBoundingSphere().m_Radius, FLT_MAX);
    }
}

// A hidden graphic, or one a motion hides, keeps its whole subtree out of the cull (and so the draw) and the
// pick, sons that are not hidden themselves included.
TEST(sgGraphic, HidingHidesTheSubtreeFromCullDrawAndPick)
{
    SphereHook hook(&AnySphere);
    for (const bool byMotion : {false, true})
    {
        SCOPED_TRACE(byMotion ? "hidden by a motion" : "hidden");
        sgActionCtrl actions{49};
        sgGraphEngine engine(&actions);
        sgGraphic* group = Under<sgGraphic>(engine.GetRoot());
        sgMesh* mesh = Under<sgMesh>(group);
        MakeBox(*mesh);
        sgPickQuery query;
        query.m_Origin = P3f(5, 5, 100);
        query.m_Direction = P3f(0, 0, -1);
        query.m_AllHits = true;
        const qmFrustum volume;
        sgActionCulling& culling = actions.GetCulling();

        mesh->SetVisible(false);
        culling.Traverse(engine.GetRoot(), volume);
        EXPECT_TRUE(mesh->IsVisible());
        EXPECT_EQ(culling.GetCollected().size(), 1u);
        sgPickHitList hits;
        EXPECT_EQ(engine.Pick(hits, query), mesh);

        if (byMotion)
            group->SetHiddenByMotion(true);
        else
            group->Hide();
        mesh->SetVisible(false);
        culling.Traverse(engine.GetRoot(), volume);
        EXPECT_FALSE(mesh->IsVisible());
        EXPECT_TRUE(culling.GetCollected().empty());
        hits.clear();
        EXPECT_EQ(engine.Pick(hits, query), nullptr);
        EXPECT_TRUE(hits.empty());
    }
}

// The mesh's cull (the default one of every action set): a sphere in view is not enough, the box carried into the
// world must be too; only the meshes it saw are listed for the draw.
TEST(sgGraphic, AMeshIsSeenWhenItsWorldBoxIsInView)
{
    SphereHook hook(&AnySphere);
    qmMatrix view, projection;
    view.LookAtRH(P3f(5, 5, 100), P3f(5, 5, 0), P3f(0, 1, 0));
    projection.PerspectiveFovYRH(0.5f, 1.0f, 1.0f, 1000.0f);
    qmFrustum volume;
    volume.FromMatrices(view, projection, false);
    volume.ComputePlanes();
    sgActionCtrl actions{49};
    EXPECT_EQ(actions.GetCulling().GetTypeCallback(sgNode::Type_Mesh), &sgMesh::ActionCulling);
    sgGraphEngine engine(&actions);
    sgMesh* ahead = Under<sgMesh>(engine.GetRoot());
    sgMesh* aside = Under<sgMesh>(engine.GetRoot());
    sgMesh* unbounded = Under<sgMesh>(engine.GetRoot());
    MakeBox(*ahead);
    MakeBox(*aside);
    aside->SetLocalPosition(500.0f, 0.0f, 0.0f);
    unbounded->SetLocalPosition(500.0f, 0.0f, 0.0f);
    ahead->SetVisible(false);
    actions.GetCulling().Traverse(engine.GetRoot(), volume);
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_FALSE(aside->IsVisible());
    EXPECT_TRUE(unbounded->IsVisible()) << "a mesh without bounds is seen by its sphere";
    // The box-culled mesh is entered (its sons are tested on their own) but not listed.
    EXPECT_EQ(actions.GetCulling().GetCollected(), (qkVector<sgNode*>{ahead}));
    sgMesh* son = Under<sgMesh>(aside);
    MakeBox(*son);
    son->SetLocalPosition(-500.0f, 0.0f, 0.0f);
    actions.GetCulling().Traverse(engine.GetRoot(), volume);
    EXPECT_TRUE(son->IsVisible());
    EXPECT_EQ(actions.GetCulling().GetCollected(), (qkVector<sgNode*>{ahead, son}));
    aside->SetHiddenByMotion(true);
    aside->SetVisible(true);
    actions.GetCulling().Traverse(engine.GetRoot(), volume);
    EXPECT_FALSE(aside->IsVisible()) << "the cull clears the flag before it prunes";
}

// While a graphic draws, the node attribute names it and the shadow attribute casts (receives) only when both
// the pass and the node do; the pass's switches come back after.
TEST(sgGraphic, TheDrawHandsTheShadowSwitchesOnAndGivesThePassItsOwnBack)
{
    const struct
    {
        bool m_PassCast, m_PassReceive, m_NodeCast, m_NodeReceive;
    } cases[] = {
        {true, true, true, true},   {true, true, false, true}, {true, true, true, false},
        {false, false, true, true}, {true, false, true, true}, {false, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_PassCast << c.m_PassReceive << c.m_NodeCast << c.m_NodeReceive);
        qgRenderContext context;
        context.SetNbAttributes(qgRenderContext::AttributeKinds);
        boost::shared_ptr<qgShadowAttribute> shadow(new qgShadowAttribute);
        boost::shared_ptr<qgNodeAttribute> node(new qgNodeAttribute);
        context.SetAttribute(shadow);
        context.SetAttribute(node);
        shadow->SetCastShadow(c.m_PassCast);
        shadow->SetReceiveShadow(c.m_PassReceive);
        NotingGraphic graphic;
        graphic.SetShadowCast(c.m_NodeCast);
        graphic.SetShadowReceive(c.m_NodeReceive);
        graphic.Draw(context);
        EXPECT_EQ(graphic.m_Node, &graphic);
        EXPECT_EQ(graphic.m_Cast, c.m_PassCast && c.m_NodeCast);
        EXPECT_EQ(graphic.m_Receive, c.m_PassReceive && c.m_NodeReceive);
        EXPECT_EQ(shadow->GetCastShadow(), c.m_PassCast);
        EXPECT_EQ(shadow->GetReceiveShadow(), c.m_PassReceive);
    }
    // A context without attributes is drawn into all the same.
    qgRenderContext bare;
    NotingGraphic graphic;
    graphic.SetShowBBox(true);
    graphic.Draw(bare);
    EXPECT_EQ(graphic.m_Node, nullptr);
}

// The light's markers: its place, then its target and the line to it, or the sphere of a limited range.
TEST(sgGraphic, ALightsDebugMarkersShowItsPlaceTargetAndRange)
{
    sgNode root;
    sgLight* light = Under<sgLight>(&root);
    light->SetLocalPosition(10.0f, 0.0f, 0.0f);
    sgDebugDrawSettings settings;
    std::vector<sgLight::Marker> markers;
    light->GetDebugMarkers(settings, markers);
    EXPECT_TRUE(markers.empty()) << "light markers not asked";
    settings.m_LightMarkers = true;
    light->GetDebugMarkers(settings, markers);
    ASSERT_EQ(markers.size(), 1u) << "the default range is unlimited";
    EXPECT_EQ(markers[0].m_Radius, 10.0f);
    EXPECT_EQ(markers[0].m_Centre.x, 10.0f);
    EXPECT_EQ(markers[0].m_Colour, 0xFF64105Au);
    light->SetRange(40.0f);
    light->GetDebugMarkers(settings, markers);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1].m_Radius, 40.0f);
    EXPECT_EQ(markers[1].m_Colour, 0xFFC8B410u);
    sgNode* target = Under<sgNode>(&root);
    target->SetLocalPosition(0.0f, 30.0f, 0.0f);
    light->SetTarget(target);
    light->GetDebugMarkers(settings, markers);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[1].m_Radius, 5.0f);
    EXPECT_EQ(markers[1].m_Centre.y, 30.0f);
    EXPECT_EQ(markers[2].m_Radius, 0.0f);
    EXPECT_EQ(markers[2].m_End.y, 30.0f);
    EXPECT_EQ(markers[2].m_Colour, 0xFFFAFA40u);
    settings.m_Kind = 0;
    light->GetDebugMarkers(settings, markers);
    EXPECT_TRUE(markers.empty()) << "another kind of drawing";
    // The debug-draw walk runs without a drawer and changes nothing.
    sgActionCtrl actions{49};
    sgActionDebugDraw& debug = actions.GetDebugDraw();
    settings.m_Kind = 1;
    settings.m_BoundingSpheres = settings.m_MeshBoxes = true;
    debug.SetArgument(&settings);
    EXPECT_TRUE(debug.Action(light));
    sgMesh mesh;
    EXPECT_TRUE(debug.Action(&mesh));
}

namespace {

class sgGraphicProperties : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

} // namespace

TEST_F(sgGraphicProperties, TheGraphicPublishesItsSwitchesAfterTheNodes)
{
    sgGraphic graphic;
    graphic.SetName(qkString("Roof"));
    std::vector<std::string> names;
    qpIterator it = graphic.GetIterator();
    for (bool valid = it.IsValid(); valid; valid = it.MoveToNextSibling())
        names.push_back(it.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Node", "Visible", "Hidden", "HiddenByMotion", "ShowBBox", "Shadow"}));
    EXPECT_EQ(Text(graphic.FindVariable("Node/Name")), "Roof");
    ASSERT_NE(graphic.FindVariable("Hidden"), nullptr);
    EXPECT_TRUE(graphic.FindVariable("Hidden")->FromString(qkString("1")));
    EXPECT_TRUE(graphic.IsHidden()) << "Hidden is the node's own switch";
    EXPECT_TRUE(graphic.FindVariable("Shadow/Cast")->FromString(qkString("0")));
    EXPECT_FALSE(graphic.GetShadowCast());
    EXPECT_TRUE(graphic.FindVariable("ShowBBox")->FromString(qkString("1")));
    EXPECT_TRUE(graphic.GetShowBBox());
    EXPECT_FALSE(graphic.FindVariable("Visible")->FromString(qkString("0")));
    EXPECT_TRUE(graphic.IsVisible());
    EXPECT_FALSE(graphic.FindVariable("HiddenByMotion")->FromString(qkString("1")));
    EXPECT_EQ(graphic.FindVariable("Name"), nullptr);
}

TEST_F(sgGraphicProperties, TheMeshPublishesTheGraphicsUnderGraphicAndItsDrawingOptions)
{
    sgMesh mesh;
    mesh.SetName(qkString("Wall"));
    EXPECT_EQ(Text(mesh.FindVariable("Graphic/Node/Name")), "Wall");
    ASSERT_NE(mesh.FindVariable("Graphic/Hidden"), nullptr);
    EXPECT_TRUE(mesh.FindVariable("Graphic/Hidden")->FromString(qkString("1")));
    EXPECT_TRUE(mesh.IsHidden());
    EXPECT_EQ(Text(mesh.FindVariable("Graphic/Shadow/Receive")), Text(mesh.FindVariable("Graphic/Shadow/Cast")));
    for (const char* path : {"Shader Settings/Grayed", "Shader Settings/Highlight", "Shader Settings/Highlight Color",
                             "Shader Settings/Opacity"})
        EXPECT_NE(mesh.FindVariable(path), nullptr) << path;
    EXPECT_TRUE(mesh.FindVariable("Shader Settings/Grayed")->FromString(qkString("1")));
    EXPECT_TRUE(mesh.GetLocalShaderSettings().m_Grayed);
    // Burnt and back: the look it had.
    mesh.FindVariable("Shader Settings/Grayed")->FromString(qkString("0"));
    mesh.SetBurnt(true);
    EXPECT_EQ(Text(mesh.FindVariable("Shader Settings/Grayed")), Text(mesh.FindVariable("Graphic/Hidden")));
    mesh.SetBurnt(false);
    EXPECT_FALSE(mesh.GetLocalShaderSettings().m_Grayed);
}

// A mesh without a skin has no bones: binding one is refused.
TEST(sgGraphic, AMeshWithoutASkinRefusesABoneNode)
{
    sgMesh mesh;
    sgNode bone;
    EXPECT_FALSE(mesh.IsSkinned());
    EXPECT_EQ(mesh.GetNbBones(), 0u);
    EXPECT_FALSE(mesh.SetBoneNode(0, &bone));
    EXPECT_EQ(mesh.GetBoneNode(0), nullptr);
    EXPECT_TRUE(mesh.GetPalette().empty());
    EXPECT_STREQ(mesh.GetBoneName(0).c_str(), "");
}

namespace {

// A graphic that counts the slots the engine's update passes run on it.
class CountingGraphic : public sgGraphic
{
public:
    void UpdateDeformers() override { ++m_Deformers; }
    void UpdateSkin() override { ++m_Skins; }
    void UpdateActor() override { ++m_Actors; }
    int m_Deformers = 0, m_Skins = 0, m_Actors = 0;
};

} // namespace

// The deformer, modifier and actor passes run their slot on every shown graphic (a plain graphic's do nothing);
// a hidden graphic, or one a motion hides, keeps its subtree out of them.
TEST(sgGraphic, TheUpdatePassesRunTheSlotsOfShownGraphicsOnly)
{
    const struct
    {
        const char* m_What;
        bool m_Hidden, m_ByMotion;
        int m_Runs;
    } cases[] = {{"shown", false, false, 1}, {"hidden", true, false, 0}, {"hidden by a motion", false, true, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        sgActionCtrl actions{49};
        sgGraphEngine engine(&actions);
        sgGraphic* group = Under<sgGraphic>(engine.GetRoot());
        CountingGraphic* son = Under<CountingGraphic>(group);
        if (c.m_Hidden)
            group->Hide();
        group->SetHiddenByMotion(c.m_ByMotion);
        engine.UpdateDeformers(nullptr);
        engine.UpdateModifiers(nullptr);
        engine.UpdateActors(nullptr);
        EXPECT_EQ(son->m_Deformers, c.m_Runs);
        EXPECT_EQ(son->m_Skins, c.m_Runs);
        EXPECT_EQ(son->m_Actors, c.m_Runs);
    }
}
