// Tests of the info module and its page on the controllers window, driven through the desktop's headless
// windows: "Show info" and the controls it enables, the two switches, the counts, the kinds of selection listed
// with their prototypes, the current object's graphic states, its values and motion, and its box outlined with
// the world.
#include "genModuleInfo.h"
#include "entBase.h"
#include "entBridge.h"
#include "entBuilding.h"
#include "entDecor.h"
#include "entFeature.h"
#include "entHotel.h"
#include "entInterfaceHooks.h"
#include "entStanding.h"
#include "entTree.h"
#include "entWorker.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "genInfoPage.h"
#include "motActorMotion.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopPanel.h"
#include "proPrototype.h"
#include "qgCamera.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgActor.h"
#include "sgMesh.h"
#include "tbmTabManager.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

entBase* s_Selected = nullptr;

class genModuleInfoTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        const char* old = std::getenv("VH_DESKTOP");
        m_HadForm = old != nullptr;
        m_OldForm = old != nullptr ? old : "";
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
        tbmTabManager::SetWorkArea(0, 0, 1600, 1000);
        tbmCreate();
        qgEngineDx::Create();
        s_Selected = nullptr;
        entGetInterfaceHooks().m_GetSelectedEntity = [] { return s_Selected; };
        m_Module.Ignite("");
        m_Page = m_Module.GetPage();
        ASSERT_NE(m_Page, nullptr);
    }
    void TearDown() override
    {
        m_Module.Shutdown();
        qgEngineDx::Destroy();
        tbmDestroy();
        pfDesktopApp::Shutdown();
        if (m_HadForm)
            setenv("VH_DESKTOP", m_OldForm.c_str(), 1);
        else
            unsetenv("VH_DESKTOP");
        fwkFolderTest::TearDown();
    }
    template <class T> T& Get(int32_t id)
    {
        auto* control = dynamic_cast<T*>(m_Page->FindChild(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }

    vhKeptHooks m_Kept;
    genModuleInfo m_Module{nullptr};
    pfDesktopPanel* m_Page = nullptr;

private:
    bool m_HadForm = false;
    std::string m_OldForm;
};

TEST_F(genModuleInfoTest, ShowInfoEnablesTheObjectsControlsAndTheSwitchesFollowTheirBoxes)
{
    ASSERT_NE(tbmTabManager::Get()->FindPage("General"), nullptr);
    EXPECT_FALSE(Get<pfDesktopCheckBox>(genINFO_SHOW).IsChecked());
    EXPECT_FALSE(m_Module.IsEnabled());
    const int32_t controls[] = {genINFO_DRAW_SELECTION, genINFO_WIREFRAME, genINFO_DISTANCE, genINFO_VALUES,
                                genINFO_MOTION,         genINFO_STATE,     genINFO_PROTOTYPE};
    for (int32_t id : controls)
        EXPECT_FALSE(m_Page->FindChild(id)->IsEnabled()) << id;

    // The boxes ticked while the display is off take effect when it comes on.
    Get<pfDesktopCheckBox>(genINFO_DRAW_SELECTION).SetChecked(true);
    Get<pfDesktopCheckBox>(genINFO_WIREFRAME).SetChecked(true);
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    EXPECT_TRUE(m_Module.IsEnabled());
    for (int32_t id : controls)
    {
        EXPECT_EQ(m_Page->FindChild(id)->IsEnabled(), id != genINFO_STATE) << id;
    }
    EXPECT_TRUE(m_Module.IsShowingBoxes());
    EXPECT_TRUE(genModuleInfo::IsWireframe());
    // Nothing selected: no prototype, nothing to give a state to.
    EXPECT_EQ(m_Module.GetSelectionIndex(), -1);
    EXPECT_EQ(Get<pfDesktopComboBox>(genINFO_PROTOTYPE).GetItemCount(), 0u);
    EXPECT_FALSE(Get<pfDesktopComboBox>(genINFO_STATE).IsEnabled());

    // Each switch by its own box; off, both are cleared.
    Get<pfDesktopCheckBox>(genINFO_WIREFRAME).Click();
    EXPECT_FALSE(genModuleInfo::IsWireframe());
    Get<pfDesktopCheckBox>(genINFO_WIREFRAME).Click();
    EXPECT_TRUE(genModuleInfo::IsWireframe());
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    EXPECT_FALSE(m_Module.IsShowingBoxes());
    EXPECT_FALSE(genModuleInfo::IsWireframe());
    EXPECT_FALSE(m_Page->FindChild(genINFO_PROTOTYPE)->IsEnabled());
}

TEST_F(genModuleInfoTest, TheSelectedObjectsPrototypeIsListedAndFollowsTheSelection)
{
    proPrototype prototype;
    prototype.SetName(qkString("hut"));
    entTree hut;
    hut.SetPrototype(&prototype, false);
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    EXPECT_EQ(Get<pfDesktopComboBox>(genINFO_PROTOTYPE).GetItemCount(), 0u);

    // A new selection is seen at the next frame.
    s_Selected = &hut;
    m_Module.Advance(0.1f);
    auto& prototypes = Get<pfDesktopComboBox>(genINFO_PROTOTYPE);
    ASSERT_EQ(prototypes.GetItemCount(), 1u);
    EXPECT_EQ(prototypes.GetItem(0), "hut");
    EXPECT_EQ(prototypes.GetSelection(), 0);
    EXPECT_EQ(m_Module.GetSelectionIndex(), 0);
    // An index outside the list selects none; the list is kept.
    m_Module.SelectPrototype(3);
    EXPECT_EQ(m_Module.GetSelectionIndex(), 0) << "the list's first again while it has one";

    s_Selected = nullptr;
    m_Module.Advance(0.1f);
    EXPECT_EQ(prototypes.GetItemCount(), 0u);
    EXPECT_EQ(m_Module.GetSelectionIndex(), -1);
    hut.StorePrototype(nullptr);
}

TEST_F(genModuleInfoTest, TheFrameRateIsShownOnceASecondHasGathered)
{
    auto* rate = m_Page->FindChild(genINFO_FRAME_RATE);
    ASSERT_NE(rate, nullptr);
    m_Module.Advance(0.6f);
    EXPECT_EQ(rate->GetText(), "");
    m_Module.Advance(0.6f);
    EXPECT_EQ(rate->GetText(), "0.0") << "the null engine counted no frame";
    EXPECT_EQ(m_Page->FindChild(genINFO_COUNTS)->GetText(), "0 0/0") << "no primitives and no scene";
    rate->SetText("");
    // A time that is no number counts nothing.
    m_Module.Advance(std::nanf(""));
    EXPECT_EQ(rate->GetText(), "");
}

// The selected house's box: its eight corners placed by its matrix (moved by 1000, 2000, 0), outlined in red
// while "Draw selection info" is on; nothing once it is off, or once the house is no longer the selection
// (the list is made again only while the page is shown, and the house may be gone).
TEST_F(genModuleInfoTest, TheSelectedObjectsBoxIsOutlinedInRedWithTheWorld)
{
    qgEngineDx* engine = qgEngineDx::Get();
    proPrototype prototype;
    prototype.SetName(qkString("house"));
    entStanding house;
    house.SetPrototype(&prototype, false);
    const float box[6] = {-100.0f, -50.0f, 0.0f, 100.0f, 50.0f, 300.0f};
    house.SetBoundingBox(box);
    qmMatrix place;
    place.SetTranslationMatrix(P3f(1000.0f, 2000.0f, 0.0f));
    sgNode* graphic = qkNEW(sgNode::s_MemCategory, sgNode);
    graphic->SetLocalMatrix(place);
    house.SetGraphic(graphic);
    s_Selected = &house;
    Get<pfDesktopCheckBox>(genINFO_DRAW_SELECTION).SetChecked(true);
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    ASSERT_EQ(m_Module.GetSelectionIndex(), 0);

    engine->ClearDrawList();
    m_Module.Render();
    std::vector<qgDrawRecord> draws = engine->GetDrawList();
    ASSERT_EQ(draws.size(), 6u) << "two rings and four uprights";
    for (const qgDrawRecord& draw : draws)
    {
        EXPECT_EQ(draw.m_Kind, qgDrawRecord::Kind_LineStrip);
        EXPECT_EQ(draw.m_Colour, genModuleInfo::BOX_COLOUR);
    }
    ASSERT_EQ(draws[0].m_Points.size(), 5u);
    EXPECT_EQ(draws[0].m_Points[0], P3f(900.0f, 1950.0f, 0.0f));
    EXPECT_EQ(draws[0].m_Points[2], P3f(1100.0f, 2050.0f, 0.0f));
    EXPECT_EQ(draws[0].m_Points[4], draws[0].m_Points[0]) << "the ring is closed";
    EXPECT_EQ(draws[1].m_Points[2], P3f(1100.0f, 2050.0f, 300.0f));
    ASSERT_EQ(draws[5].m_Points.size(), 2u);
    EXPECT_EQ(draws[5].m_Points[0], P3f(1100.0f, 2050.0f, 0.0f));
    EXPECT_EQ(draws[5].m_Points[1], P3f(1100.0f, 2050.0f, 300.0f));

    // The switch off: no box.
    Get<pfDesktopCheckBox>(genINFO_DRAW_SELECTION).Click();
    engine->ClearDrawList();
    m_Module.Render();
    EXPECT_TRUE(engine->GetDrawList().empty());
    Get<pfDesktopCheckBox>(genINFO_DRAW_SELECTION).Click();
    // Another selection, not yet seen by the page: the house is not drawn.
    s_Selected = nullptr;
    engine->ClearDrawList();
    m_Module.Render();
    EXPECT_TRUE(engine->GetDrawList().empty());
    house.StorePrototype(nullptr);
}

// The motion name: the first actor of the graphic that plays one names it, wherever it hangs; a graphic
// without one shows nothing.
TEST_F(genModuleInfoTest, TheMotionOfTheSelectedObjectsActorIsShown)
{
    proPrototype prototype;
    prototype.SetName(qkString("farmer"));
    entWorker farmer;
    farmer.SetPrototype(&prototype, false);
    sgNode* graphic = qkNEW(sgNode::s_MemCategory, sgNode);
    sgNode* body = qkNEW(sgNode::s_MemCategory, sgNode);
    body->SetFather(graphic);
    auto* idle = qkNEW(sgNode::s_MemCategory, sgActor, "idle", nullptr, body, nullptr);
    auto* walker = qkNEW(sgNode::s_MemCategory, sgActor, "walker", nullptr, body, nullptr);
    farmer.SetGraphic(graphic);
    EXPECT_EQ(genModuleInfo::GetMotionName(farmer), "");
    walker->SetMotion(qkMakeShared<motActorMotion>(35, __FILE__, __LINE__, "Walk", 1200));
    EXPECT_EQ(genModuleInfo::GetMotionName(farmer), "Walk") << "the actor without a motion is passed";
    idle->SetMotion(qkMakeShared<motActorMotion>(35, __FILE__, __LINE__, "Idle", 800));
    EXPECT_EQ(genModuleInfo::GetMotionName(farmer), "Idle");

    s_Selected = &farmer;
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    m_Module.Advance(0.1f);
    EXPECT_EQ(m_Page->FindChild(genINFO_MOTION)->GetText(), "Idle");
    s_Selected = nullptr;
    m_Module.Advance(0.1f);
    EXPECT_EQ(m_Page->FindChild(genINFO_MOTION)->GetText(), "") << "nothing selected";
    farmer.StorePrototype(nullptr);
}

// The state list holds the graphic states whose model the prototype names, the object's current one selected;
// choosing one gives the object that state. The values line shows the object's box.
TEST_F(genModuleInfoTest, TheStateListGivesTheObjectItsStateAndTheValuesShowItsBox)
{
    proPrototype prototype;
    prototype.SetName(qkString("mill"));
    prototype.SetModelFile(qkString("mill.vhm"));
    prototype.SetMeshStateText<2>(qkString("mill_ruin.vhm"));
    entWorker mill;
    mill.SetPrototype(&prototype, false);
    const float box[6] = {-100.0f, -50.5f, 0.0f, 100.0f, 50.5f, 300.0f};
    mill.SetBoundingBox(box);
    sgNode* graphic = qkNEW(sgNode::s_MemCategory, sgNode);
    qkNEW(sgNode::s_MemCategory, sgNode)->SetFather(graphic);
    mill.SetGraphic(graphic);
    s_Selected = &mill;
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    auto& states = Get<pfDesktopComboBox>(genINFO_STATE);
    ASSERT_EQ(states.GetItemCount(), 2u);
    EXPECT_EQ(states.GetItem(0), "Intact : mill.vhm");
    EXPECT_EQ(states.GetItem(1), "Destroyed : mill_ruin.vhm");
    EXPECT_EQ(states.GetSelection(), 0);
    EXPECT_TRUE(states.IsEnabled());
    m_Module.Advance(0.1f);
    EXPECT_EQ(m_Page->FindChild(genINFO_VALUES)->GetText(), "-100  -50.5  0  100  50.5  300  ");

    states.Choose(1);
    EXPECT_EQ(mill.GetCurrentState(), 2u);
    EXPECT_EQ(states.GetSelection(), 1);
    states.Choose(0);
    EXPECT_EQ(mill.GetCurrentState(), 0u);
    // An index past the list changes nothing.
    m_Module.SelectState(2);
    EXPECT_EQ(mill.GetCurrentState(), 0u);

    // A graphic without parts takes no state: the list stays on the one the object has.
    mill.SetGraphic(qkNEW(sgNode::s_MemCategory, sgNode));
    states.Choose(1);
    EXPECT_EQ(mill.GetCurrentState(), 0u);
    EXPECT_EQ(states.GetSelection(), 0);

    // A prototype that names no model leaves nothing to list; nothing selected clears the values.
    prototype.SetModelFile(qkString());
    prototype.SetMeshStateText<2>(qkString());
    m_Module.RebuildLists();
    EXPECT_EQ(states.GetItemCount(), 0u);
    EXPECT_FALSE(states.IsEnabled());
    s_Selected = nullptr;
    m_Module.Advance(0.1f);
    EXPECT_EQ(m_Page->FindChild(genINFO_VALUES)->GetText(), "");
    mill.StorePrototype(nullptr);
}

// Which selections the page lists: a tree, a workplace and a house themselves; a bridge itself and the
// entity linked to it; no other kind, and nothing without a prototype.
TEST(genModuleInfo, TheListHoldsTreesWorkplacesHousesAndABridgeWithItsLinkedEntity)
{
    proPrototype prototype;
    prototype.SetName(qkString("thing"));
    entBase plain;
    entBuilding building;
    entFeature feature;
    entDecor decor;
    entHotel hotel;
    entTree tree;
    entWorker workplace;
    entStanding house;
    struct Case
    {
        const char* what;
        entBase* entity;
        bool listed;
    } cases[] = {{"plain entity", &plain, false}, {"building", &building, false}, {"feature", &feature, false},
                 {"decor", &decor, false},        {"hotel", &hotel, false},       {"tree", &tree, true},
                 {"workplace", &workplace, true}, {"house", &house, true}};
    for (const Case& c : cases)
    {
        c.entity->StorePrototype(&prototype);
        const std::vector<entBase*> listed = genModuleInfo::GetListedObjects(c.entity);
        EXPECT_EQ(listed.size(), c.listed ? 1u : 0u) << c.what;
        if (c.listed && !listed.empty())
        {
            EXPECT_EQ(listed[0], c.entity) << c.what;
        }
        c.entity->StorePrototype(nullptr);
        EXPECT_TRUE(genModuleInfo::GetListedObjects(c.entity).empty()) << c.what << " without a prototype";
    }
    EXPECT_TRUE(genModuleInfo::GetListedObjects(nullptr).empty());

    entBridge bridge;
    bridge.StorePrototype(&prototype);
    EXPECT_EQ(genModuleInfo::GetListedObjects(&bridge), std::vector<entBase*>{&bridge}) << "nothing linked";
    bridge.SetLinkedEntity(&plain);
    EXPECT_EQ(genModuleInfo::GetListedObjects(&bridge), std::vector<entBase*>{&bridge}) << "a link without a prototype";
    plain.StorePrototype(&prototype);
    EXPECT_EQ(genModuleInfo::GetListedObjects(&bridge), (std::vector<entBase*>{&bridge, &plain}));
    bridge.SetLinkedEntity(&bridge);
    EXPECT_EQ(genModuleInfo::GetListedObjects(&bridge), std::vector<entBase*>{&bridge}) << "linked to itself";
    bridge.StorePrototype(nullptr);
    bridge.SetLinkedEntity(&plain);
    EXPECT_EQ(genModuleInfo::GetListedObjects(&bridge), std::vector<entBase*>{&plain})
        << "a bridge without a prototype";
    bridge.SetLinkedEntity(nullptr);
    plain.StorePrototype(nullptr);
}

// A selected bridge lists its prototype and its linked entity's; choosing the second shows that entity's states
// and values and gives it the state chosen. Once the bridge's link goes, the entity is no longer shown.
TEST_F(genModuleInfoTest, ASelectedBridgeListsItselfAndItsLinkedEntity)
{
    proPrototype span;
    span.SetName(qkString("bridge_stone"));
    proPrototype pier;
    pier.SetName(qkString("toll_house"));
    pier.SetModelFile(qkString("toll.vhm"));
    pier.SetMeshStateText<1>(qkString("toll_damaged.vhm"));
    entBridge bridge;
    bridge.StorePrototype(&span);
    entBuilding toll;
    toll.StorePrototype(&pier);
    const float box[6] = {-10.0f, -20.0f, 0.0f, 10.0f, 20.0f, 30.0f};
    toll.SetBoundingBox(box);
    sgNode* graphic = qkNEW(sgNode::s_MemCategory, sgNode);
    qkNEW(sgNode::s_MemCategory, sgNode)->SetFather(graphic);
    toll.SetGraphic(graphic);
    bridge.SetLinkedEntity(&toll);
    s_Selected = &bridge;
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();

    auto& prototypes = Get<pfDesktopComboBox>(genINFO_PROTOTYPE);
    ASSERT_EQ(prototypes.GetItemCount(), 2u);
    EXPECT_EQ(prototypes.GetItem(0), "bridge_stone");
    EXPECT_EQ(prototypes.GetItem(1), "toll_house");
    EXPECT_EQ(prototypes.GetSelection(), 0);
    auto& states = Get<pfDesktopComboBox>(genINFO_STATE);
    EXPECT_EQ(states.GetItemCount(), 0u) << "the bridge's prototype names no model";
    EXPECT_FALSE(states.IsEnabled());

    prototypes.Choose(1);
    EXPECT_EQ(m_Module.GetSelectionIndex(), 1);
    ASSERT_EQ(states.GetItemCount(), 2u);
    EXPECT_EQ(states.GetItem(1), "Damaged : toll_damaged.vhm");
    EXPECT_TRUE(states.IsEnabled());
    m_Module.Advance(0.1f);
    EXPECT_EQ(m_Page->FindChild(genINFO_VALUES)->GetText(), "-10  -20  0  10  20  30  ");
    states.Choose(1);
    EXPECT_EQ(toll.GetCurrentState(), 1u);

    // The link goes (the entity may be gone): the entity is neither shown nor given a state, until the list is
    // made again without it.
    bridge.SetLinkedEntity(nullptr);
    m_Module.Refresh();
    m_Page->FindChild(genINFO_VALUES)->SetText("");
    m_Module.Refresh();
    EXPECT_EQ(m_Page->FindChild(genINFO_VALUES)->GetText(), "");
    m_Module.SelectState(0);
    EXPECT_EQ(toll.GetCurrentState(), 1u);
    m_Module.RebuildLists();
    EXPECT_EQ(prototypes.GetItemCount(), 1u);
    EXPECT_EQ(m_Module.GetSelectionIndex(), 0);
    s_Selected = nullptr;
    bridge.StorePrototype(nullptr);
    toll.StorePrototype(nullptr);
}

// The counts line: the frame's primitives, then the scene's drawables in view after its last main pass and the
// objects its quad tree holds.
TEST_F(genModuleInfoTest, TheCountsShowThePrimitivesAndTheScenesVisibleAndObjectCounts)
{
    secSectorController sectors;
    sectors.Ignite("");
    secGraphModule* scene = GetSecGraphModule();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(m_Module.GetCountsText(), "0 0/0");
    const sgMesh::Vertex corners[4] = {
        {-100, -100, 0, 0xFFFFFFFF}, {100, -100, 0, 0xFFFFFFFF}, {100, 100, 0, 0xFFFFFFFF}, {-100, 100, 0, 0xFFFFFFFF}};
    const uint16_t faces[6] = {0, 1, 2, 0, 2, 3};
    // Two squares before the eye, one far behind it.
    const P3f places[3] = {P3f(10000, 12000, 100), P3f(12000, 12000, 100), P3f(60000, 2000, 100)};
    for (const P3f& place : places)
    {
        secGraphicVH* square = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        square->SetLocalPosition(place.x, place.y, place.z);
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        ASSERT_TRUE(mesh->SetGeometry(corners, 4, faces, 6));
        mesh->SetFather(square);
        const qmSphere& sphere = mesh->GetBoundingSphere();
        square->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
        ASSERT_TRUE(scene->InsertInQuadTree(square));
    }
    EXPECT_EQ(m_Module.GetCountsText(), "0 0/3") << "nothing drawn yet";

    qgEngineDx* engine = qgEngineDx::Get();
    qgCamera camera;
    camera.m_Eye = P3f(11000, 2000, 5000);
    camera.m_Target = P3f(11000, 12000, 100);
    camera.m_Up = P3f(0, 0, 1);
    camera.SetProjection(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 100000.0f);
    camera.UpdateMatrices();
    engine->SetViewMatrix(camera.m_View);
    engine->SetProjectionMatrix(camera.m_Projection);
    scene->Render();
    EXPECT_EQ(scene->GetVisibleCount(), 2u);
    m_Module.Render();
    const std::string expected = std::to_string(engine->GetPrimitiveCount()) + " 2/3";
    EXPECT_EQ(m_Module.GetCountsText(), expected);
    // The page shows it once a second has gathered.
    m_Module.Advance(1.5f);
    EXPECT_EQ(m_Page->FindChild(genINFO_COUNTS)->GetText(), expected);
    sectors.Shutdown();
    EXPECT_EQ(m_Module.GetCountsText().substr(m_Module.GetCountsText().find(' ')), " 0/0") << "the scene is gone";
}

} // namespace
