// Tests of the surface carpet's fill: the walkway graph, the motif's ground type, the props with their figures,
// saynete anchors and fade groups, a fill laid again from a situation, the prop boxes and the dressing reload.
#include "scaCarpetDesc.h"
#include "scaCarpetManager.h"
#include "scaCarpetPropBox.h"
#include "scaCarpetSurface.h"
#include "scaMotifCarpetManager.h"

#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkStreamBin.h"
#include "sayCarpet.h"
#include "sayCarpetHooks.h"
#include "sayCarpetManager.h"
#include "sayCarpetNode.h"
#include "saySayneteController.h"
#include "secFadeAlphaVH.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

namespace {

// Each motif lays one tile inside the 2000 x 2000 test square: its elements land at (500 + PosX, 500 + PosY).
const char* const s_Motifs = R"(<?xml version="1.0"?>
<Root>
  <Carpets_Motif>
    <Walk SizeX="1000" SizeY="1000" Texture="fringe_2">
      <A PosX="400" PosY="400" PosZ="5" Waypoint="1"/>
      <B PosX="600" PosY="400" PosZ="5" Waypoint="1"/>
      <C PosX="400" PosY="700" Waypoint="1"/>
      <D PosX="599.9" PosY="700" Waypoint="1"/>
    </Walk>
    <Plain SizeX="1000" SizeY="1000">
      <Bench PosX="500" PosY="500"><P>prop_bench</P></Bench>
    </Plain>
    <Square SizeX="1000" SizeY="1000" Texture="Suit_1">
      <Stage PosX="400" PosY="500" PosZ="10" Orientation="90"><P>prop_stage</P></Stage>
      <Pot PosX="600" PosY="400"><P>prop_pot</P><P>prop_pot_b</P></Pot>
      <Lamp PosX="600" PosY="600"><P>prop_pot</P><P>prop_pot_b</P></Lamp>
      <Broken PosX="500" PosY="800"><P>prop_broken</P></Broken>
    </Square>
    <Park SizeX="1000" SizeY="1000">
      <A PosX="500" PosY="500" Waypoint="1"><L>E</L></A>
      <B PosX="650" PosY="500" Waypoint="1"/>
      <E PosX="1700" PosY="500"/>
      <Bench PosX="500" PosY="650"><P>prop_bench</P></Bench>
    </Park>
  </Carpets_Motif>
</Root>
)";

sgNode* AddNode(sgNode* parent, sgNode* node, const char* name)
{
    node->SetName(qkString(name));
    node->SetFather(parent);
    return node;
}

// A dummy of the scene files, as the scene import will make them.
class TestDummy : public sgNode
{
public:
    int32_t GetType() const override { return scaCarpetSurface::KIND_DUMMY; }
    bool IsType(int32_t type) const override { return type == scaCarpetSurface::KIND_DUMMY || sgNode::IsType(type); }
};

sgNode* AddDummy(sgNode* parent, const char* name)
{
    return AddNode(parent, qkNEW(sgNode::s_MemCategory, TestDummy), name);
}

sgMesh* AddMesh(sgNode* parent, const char* name, float radius)
{
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    AddNode(parent, mesh, name);
    mesh->SetBoundingSphere(0.0f, 0.0f, 0.0f, radius);
    return mesh;
}

// The sample props: a bench with two figure slots and two saynete spots (the second spot named twice), a
// stage too wide for the small fade group with a lower-case slot, pots without dummies and a broken model.
bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    const std::string name = file.c_str();
    if (name == "bench.sg")
    {
        sgNode* bench = AddNode(parent, qkNEW(sgNode::s_MemCategory, sgNode), "bench");
        AddMesh(bench, "seat", 80.0f);
        AddDummy(bench, "DUM_ANIM_guitarist");
        AddDummy(bench, "Dum_Anim_Reader");
        AddDummy(bench, "DUM_SAY_bench01");
        sgNode* back = AddNode(bench, qkNEW(sgNode::s_MemCategory, sgNode), "back");
        AddDummy(back, "dum_say_bench02");
        AddDummy(back, "DUM_PUB_01");
        return true;
    }
    if (name == "stage.sg")
    {
        sgNode* stage = AddNode(parent, qkNEW(sgNode::s_MemCategory, sgNode), "stage");
        AddMesh(stage, "floor", 5000.0f);
        AddDummy(stage, "dum_anim_Singer");
        AddNode(parent, qkNEW(sgNode::s_MemCategory, sgNode), "stage_lights");
        return true;
    }
    if (name == "pot.sg" || name == "pot_b.sg")
    {
        sgNode* pot = AddNode(parent, qkNEW(sgNode::s_MemCategory, sgNode), name.c_str());
        AddMesh(pot, "pot", 40.0f);
        AddDummy(pot, "DUM_ANIM");
        AddDummy(pot, "DUM_ANIM_");
        return true;
    }
    return false;
}

qkVector<P2f> Square()
{
    return {P2f(0, 0), P2f(0, 2000), P2f(2000, 2000), P2f(2000, 0)};
}

class scaCarpetFill : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("scaCarpetFill"));
        for (const char* file : {"guitarist.sg", "guitarist.anim", "Reader.sg", "Reader.anim", "Singer.sg"})
            std::ofstream((m_Folder.Path() / file).string()) << "x";
        const std::string motifs = (m_Folder.Path() / "CarpetMotifs.xml").string();
        std::ofstream(motifs) << s_Motifs;
        cVirtualTable::Create()->AddFolder(qkString(m_Folder.Path().string().c_str()));
        qgEngineDx::Create();
        for (const char* motion : {"GUITARIST.ANIM", "READER.ANIM"})
            qgEngineDx::Get()->GetMotionBank().Add(qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion, motion, 1000));
        secGraphicVH::SetHierarchyBuilder(&BuildModel);
        secGraphicVH::SetGraphEngine(&m_Engine);
        // The default distances: props wider than 500 fade as big ones.
        secGraphicVH::LoadLodDistancesFrom(nullptr, 0);
        Prototype("prop_bench", "bench.max");
        proPrototype* stage = Prototype("prop_stage", "stage.max");
        stage->m_HasPropBox = true;
        stage->m_PropBox.m_Extents[0] = 3.0f;
        stage->m_PropBox.m_Extents[1] = 0.5f;
        stage->m_PropBox.m_Value = 7.0f;
        Prototype("prop_pot", "pot.max");
        Prototype("prop_pot_b", "pot_b.max");
        Prototype("prop_broken", "broken.max");
        m_Motifs.LoadFile(motifs.c_str());
        ASSERT_TRUE(m_Motifs.HasMotifList());
    }
    void TearDown() override
    {
        secGraphicVH::SetHierarchyBuilder(nullptr);
        secGraphicVH::SetGraphEngine(nullptr);
        qgEngineDx::Destroy();
        cVirtualTable::Destroy();
    }

    proPrototype* Prototype(const char* name, const char* model)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        prototype->m_MeshState[0] = model;
        m_Buildings.AddPrototype(prototype);
        return prototype;
    }

    // A carpet of the square at the height, set with the motif selected.
    void Lay(scaCarpetSurface& carpet, const char* motif, float height = 0.0f)
    {
        m_Motifs.SetMotif(motif);
        scaCarpetDesc desc;
        desc.m_Polygon = Square();
        desc.m_Type = E_SCA_Carpet_Bobo_1;
        desc.m_Height = height;
        carpet.Set(desc);
    }

    static const secFadeAlphaVH* GroupOf(const sgNode* node)
    {
        const sgNode* father = node->GetFather();
        return father != nullptr && father->GetType() == sgNode::Type_SectorFadeAlpha
                   ? static_cast<const secFadeAlphaVH*>(father)
                   : nullptr;
    }

    vhTempFolder m_Folder;
    sgGraphEngine m_Engine;
    proBuildingManager m_Buildings;
    wdControllerBase m_Sectors;
    scaMotifCarpetManager m_Motifs{&m_Sectors};
};

} // namespace

TEST_F(scaCarpetFill, WaypointsNearerThanTwoHundredAreLinkedAndRaisedToTheCarpet)
{
    scaCarpetSurface carpet;
    Lay(carpet, "Walk", 50.0f);
    const qkVector<P3f>& points = carpet.GetWaypoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], P3f(900, 900, 55));
    EXPECT_EQ(points[3].z, 50.0f);
    const qkVector<qkVector<uint32_t>>& neighbours = carpet.GetWaypointNeighbours();
    ASSERT_EQ(neighbours.size(), 4u);
    // A and B lie exactly 200 apart: not linked; C and D 199.9 apart: linked both ways, once.
    EXPECT_TRUE(neighbours[0].empty());
    EXPECT_TRUE(neighbours[1].empty());
    EXPECT_EQ(neighbours[2], qkVector<uint32_t>({3}));
    EXPECT_EQ(neighbours[3], qkVector<uint32_t>({2}));
    EXPECT_EQ(carpet.GetWaypointFlags(), qkVector<uint8_t>(4, 0));
    // The motif names its ground type, and the carpet keeps the motif's name.
    EXPECT_EQ(carpet.GetType(), 5);
    EXPECT_EQ(carpet.GetDesc().m_Motif, qkString("Walk"));
    EXPECT_TRUE(carpet.GetPropNodes().empty());
    ASSERT_NE(carpet.GetSceneNode(), nullptr);
}

TEST_F(scaCarpetFill, TheGroundTypeChangesOnlyWithAMotifTexture)
{
    const struct
    {
        const char* m_Motif;
        int32_t m_Type;
        size_t m_Props;
    } cases[] = {{"Plain", E_SCA_Carpet_Bobo_1, 1}, {"Square", E_SCA_Carpet_Suit_1, 3}, {"", E_SCA_Carpet_Bobo_1, 0}};
    for (const auto& c : cases)
    {
        scaCarpetSurface carpet;
        Lay(carpet, c.m_Motif);
        EXPECT_EQ(carpet.GetType(), c.m_Type) << c.m_Motif;
        EXPECT_EQ(carpet.GetPropNodes().size(), c.m_Props) << c.m_Motif;
        EXPECT_EQ(carpet.GetPropPrototypes().size(), c.m_Props) << c.m_Motif;
        // Without a motif the carpet is still a node of the scene, with nothing under it.
        ASSERT_NE(carpet.GetSceneNode(), nullptr) << c.m_Motif;
        EXPECT_EQ(carpet.GetSceneNode()->GetNbSons() == 0, c.m_Props == 0) << c.m_Motif;
    }
}

TEST_F(scaCarpetFill, TwoFigureSlotsGiveOneFigureAndEverySayneteDummyIsAnAnchorOnce)
{
    std::set<std::string> chosen;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        qkGetRandom().Seed(seed);
        m_Engine.SetCurrentTime(2300);
        scaCarpetSurface carpet;
        Lay(carpet, "Plain");
        ASSERT_EQ(carpet.GetPropNodes().size(), 1u);
        const sgNode* bench = carpet.GetPropNodes()[0];
        EXPECT_EQ(bench->GetName(), qkString("bench"));
        ASSERT_EQ(carpet.GetFigures().size(), 1u) << seed;
        const sgActor* figure = carpet.GetFigures()[0];
        const std::string slot = figure->GetFather()->GetName().c_str();
        chosen.insert(slot);
        // The file is named by the slot's own letters after "DUM_ANIM" and its separator.
        const std::string file = figure->GetModelGraphFile().c_str();
        EXPECT_EQ(file.substr(file.size() - (slot.size() - 9 + 3)), slot.substr(9) + ".sg");
        EXPECT_TRUE(figure->IsVisible());
        // Advanced to the scene's time, then by the carpet's own step.
        EXPECT_FLOAT_EQ(figure->GetMotionTime(), 300.0f);
        carpet.UpdateFigures(4750);
        EXPECT_FLOAT_EQ(figure->GetMotionTime(), 750.0f);

        ASSERT_EQ(carpet.GetSayneteAnchors().size(), 2u);
        EXPECT_EQ(carpet.GetSayneteAnchors()[0]->GetName(), qkString("DUM_SAY_bench01"));
        EXPECT_EQ(carpet.GetSayneteAnchors()[1]->GetName(), qkString("dum_say_bench02"));
    }
    // Both slots are chosen, the lower-case one among them.
    EXPECT_EQ(chosen, (std::set<std::string>{"DUM_ANIM_guitarist", "Dum_Anim_Reader"}));
}

TEST_F(scaCarpetFill, SlotsWithoutAFigureLeaveTheirPropBare)
{
    // The stage's lower-case slot names a model without a motion; the pots' slots are too short to name one.
    scaCarpetSurface carpet;
    Lay(carpet, "Square");
    ASSERT_EQ(carpet.GetPropNodes().size(), 3u);
    EXPECT_TRUE(carpet.GetFigures().empty());
    EXPECT_TRUE(carpet.GetSayneteAnchors().empty());
}

TEST_F(scaCarpetFill, BigPropsFadeInTheirOwnGroupAndPropsStandWhereTheMotifSays)
{
    qkGetRandom().Seed(3);
    scaCarpetSurface carpet;
    Lay(carpet, "Square", 20.0f);
    ASSERT_EQ(carpet.GetPropNodes().size(), 3u);
    const secGraphicVH* node = carpet.GetSceneNode();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetNbSons(), 2u);
    const sgNode* stage = carpet.GetPropNodes()[0];
    EXPECT_EQ(stage->GetName(), qkString("stage"));
    const secFadeAlphaVH* big = GroupOf(stage);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetFlags(), scaCarpetSurface::BIG_PROP_FLAGS);
    EXPECT_EQ(big->GetFather(), node);
    // The stage's second top node goes with it.
    EXPECT_EQ(big->GetNbSons(), 2u);
    for (size_t i = 1; i < 3; ++i)
    {
        const secFadeAlphaVH* small = GroupOf(carpet.GetPropNodes()[i]);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->GetFlags(), scaCarpetSurface::PROP_FLAGS);
        EXPECT_EQ(small->GetFather(), node);
    }

    // The stage stands at (900, 1000), 10 above the carpet, turned a quarter round.
    const P3f at = stage->GetWorldPosition();
    EXPECT_NEAR(at.x, 900.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1000.0f, 1e-3f);
    EXPECT_NEAR(at.z, 30.0f, 1e-3f);
    const P3f yAxis = stage->GetWorldMatrix().GetAxisY();
    EXPECT_NEAR(yAxis.x, -1.0f, 1e-5f);
    EXPECT_NEAR(yAxis.y, 0.0f, 1e-5f);

    // The node's sphere covers the carpet from its centroid.
    EXPECT_EQ(node->GetBoundingSphere().m_Center, P3f(1000, 1000, 20));
    EXPECT_NEAR(node->GetBoundingSphere().m_Radius, 1000.0f * std::sqrt(2.0f), 1e-2f);
}

TEST_F(scaCarpetFill, OnlyPropsWithABoxRecordGiveABox)
{
    scaCarpetSurface carpet;
    Lay(carpet, "Square", 20.0f);
    qkVector<scaCarpetPropBox> boxes;
    boxes.push_back(scaCarpetPropBox()); // the list is appended to
    carpet.CollectPropBoxes(boxes);
    ASSERT_EQ(boxes.size(), 2u);
    const scaCarpetPropBox& box = boxes[1];
    EXPECT_EQ(box.m_Value, 7.0f);
    const P3f at = box.m_Box.GetTranslation();
    EXPECT_NEAR(at.x, 900.0f, 1e-3f);
    EXPECT_NEAR(at.z, 30.0f, 1e-3f);
    // Y axis (turned to -x) scaled by 3, Z axis by 0.5.
    EXPECT_NEAR(box.m_Box.GetAxisY().x, -3.0f, 1e-5f);
    EXPECT_NEAR(box.m_Box.GetAxisZ().z, 0.5f, 1e-6f);
}

TEST_F(scaCarpetFill, ACarpetReadBackIsLaidAgainWithItsStoredChoices)
{
    qkGetRandom().Seed(11);
    scaCarpetSurface saved;
    Lay(saved, "Square");
    ASSERT_EQ(saved.GetDesc().m_Variants.size(), 2u);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(saved.Serialize(stream));

    // The player has chosen another motif since; the fresh draws would differ.
    m_Motifs.SetMotif("Walk");
    for (uint32_t seed : {1u, 2u, 5u})
    {
        qkGetRandom().Seed(seed);
        stream.Seek(0, qkSEEK_SET);
        stream.SetMode(qkSTREAM_MODE_READ);
        scaCarpetSurface loaded;
        ASSERT_TRUE(loaded.Serialize(stream));
        EXPECT_TRUE(loaded.GetPropNodes().empty());
        loaded.PostLink();
        EXPECT_EQ(loaded.GetDesc().m_Variants, saved.GetDesc().m_Variants);
        EXPECT_EQ(loaded.GetPropPrototypes(), saved.GetPropPrototypes());
        EXPECT_EQ(loaded.GetType(), E_SCA_Carpet_Suit_1);
        EXPECT_EQ(m_Motifs.GetMotifName(), qkString("Walk"));
    }

    // A carpet saved without a motif gets no props, but its node.
    scaCarpetSurface bare;
    Lay(bare, "");
    qkStreamBin bareStream;
    bareStream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(bare.Serialize(bareStream));
    bareStream.Seek(0, qkSEEK_SET);
    bareStream.SetMode(qkSTREAM_MODE_READ);
    m_Motifs.SetMotif("Square");
    scaCarpetSurface loaded;
    ASSERT_TRUE(loaded.Serialize(bareStream));
    loaded.PostLink();
    EXPECT_TRUE(loaded.GetPropNodes().empty());
    EXPECT_TRUE(loaded.GetWaypoints().empty());
    EXPECT_NE(loaded.GetSceneNode(), nullptr);
}

TEST_F(scaCarpetFill, ClearingRemovesWhatTheFillBuiltAndSettingAgainDoesNotStack)
{
    scaCarpetSurface carpet;
    Lay(carpet, "Plain");
    ASSERT_EQ(carpet.GetFigures().size(), 1u);
    carpet.ClearFill();
    EXPECT_EQ(carpet.GetSceneNode(), nullptr);
    EXPECT_TRUE(carpet.GetPropNodes().empty());
    EXPECT_TRUE(carpet.GetPropPrototypes().empty());
    EXPECT_TRUE(carpet.GetFigures().empty());
    EXPECT_TRUE(carpet.GetSayneteAnchors().empty());
    carpet.ClearFill(); // twice is harmless

    const scaCarpetDesc desc = carpet.GetDesc();
    carpet.Set(desc);
    carpet.Set(desc);
    EXPECT_EQ(carpet.GetPropNodes().size(), 1u);
    EXPECT_EQ(carpet.GetSayneteAnchors().size(), 2u);
    ASSERT_NE(carpet.GetSceneNode(), nullptr);
    EXPECT_EQ(carpet.GetSceneNode()->GetNbSons(), 1u);
}

TEST_F(scaCarpetFill, TheManagerMovesFiguresAndReloadsTheDressingOfEveryCarpet)
{
    wdControllerBase controller;
    scaCarpetManager manager(&controller);
    m_Motifs.SetMotif("Plain");
    scaCarpetDesc desc;
    desc.m_Polygon = Square();
    scaCarpetSurface* first = manager.AddSurfaceCarpet(desc);
    m_Motifs.SetMotif("Square");
    scaCarpetSurface* second = manager.AddSurfaceCarpet(desc);
    ASSERT_EQ(first->GetFigures().size(), 1u);

    m_Engine.SetCurrentTime(5400);
    manager.Process();
    EXPECT_FLOAT_EQ(first->GetFigures()[0]->GetMotionTime(), 400.0f);

    qkVector<scaCarpetPropBox> boxes;
    manager.CollectPropBoxes(boxes);
    EXPECT_EQ(boxes.size(), 1u);

    // The reload lays the current motif on every carpet again, nothing stacked.
    m_Motifs.SetMotif("Plain");
    manager.ReloadDressing();
    for (scaCarpetSurface* carpet : {first, second})
    {
        EXPECT_EQ(carpet->GetPropNodes().size(), 1u);
        EXPECT_EQ(carpet->GetFigures().size(), 1u);
        EXPECT_EQ(carpet->GetDesc().m_Motif, qkString("Plain"));
    }
    boxes.clear();
    manager.CollectPropBoxes(boxes);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(scaCarpetFill, AFilledCarpetGivesTheStreetWalkersItsWalkway)
{
    wdControllerBase controller;
    scaCarpetManager manager(&controller);
    ASSERT_TRUE(manager.Ignite(""));
    sayCarpetHooks& hooks = sayGetCarpetHooks();
    ASSERT_TRUE(hooks.m_GetWalkNetwork.IsFilled());
    ASSERT_TRUE(hooks.m_GetVisibleCarpets.IsFilled());

    scaCarpetDesc desc;
    desc.m_Polygon = Square();
    desc.m_Height = 40.0f;
    m_Motifs.SetMotif("Park");
    scaCarpetSurface* park = manager.AddSurfaceCarpet(desc);
    m_Motifs.SetMotif("Plain");
    scaCarpetSurface* plain = manager.AddSurfaceCarpet(desc);

    // A and B, 150 apart, are linked by the fill; A's link to E crosses the border at (2000, 1000), an entrance.
    sayCarpetNetwork network;
    ASSERT_TRUE(hooks.m_GetWalkNetwork(park, network));
    ASSERT_EQ(network.m_Points.size(), 3u);
    EXPECT_EQ(network.m_Points[0], P3f(1000, 1000, 40));
    EXPECT_EQ(network.m_Points[2], P3f(2000, 1000, 40));
    EXPECT_EQ(network.m_Entrances, qkVector<uint8_t>({0, 0, 1}));
    ASSERT_EQ(network.m_Neighbours.size(), 3u);
    EXPECT_EQ(network.m_Neighbours[0], qkVector<int32_t>({1}));
    EXPECT_EQ(network.m_Objects, park->GetSayneteAnchors());
    EXPECT_EQ(network.m_Objects.size(), 2u);
    // A carpet without a walkway, and an address that is no carpet of the manager, have no network.
    EXPECT_FALSE(hooks.m_GetWalkNetwork(plain, network));
    EXPECT_FALSE(hooks.m_GetWalkNetwork(&network, network));

    // The walkers build their site on it: three nodes, the bench's spots on the node beside it.
    sayCarpetManager walkers;
    sayCarpet* site = walkers.BuildSite(park);
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->GetNodeCount(), 3u);
    EXPECT_EQ(site->GetNode(0).m_Objects.size(), 2u);
    EXPECT_TRUE(site->GetNode(1).m_Objects.empty());
    EXPECT_EQ(site->GetNode(1).m_Neighbours.size(), 1u);
    EXPECT_EQ(walkers.BuildSite(plain), nullptr);
    walkers.Clear();

    // Looking down on the carpets from above both are in view; looking away from them, neither.
    qmMatrix view, projection;
    projection.PerspectiveFovRH(1.2f, 1.0f, 10.0f, 100000.0f);
    qgEngineDx::Get()->SetProjectionMatrix(projection);
    view.LookAtRH(P3f(1000, -3000, 5000), P3f(1000, 1000, 0), P3f(0, 0, 1));
    qgEngineDx::Get()->SetViewMatrix(view);
    qkVector<const void*> visible;
    hooks.m_GetVisibleCarpets(visible);
    EXPECT_EQ(visible, qkVector<const void*>({park, plain}));
    view.LookAtRH(P3f(1000, -3000, 5000), P3f(1000, -9000, 5000), P3f(0, 0, 1));
    qgEngineDx::Get()->SetViewMatrix(view);
    visible.clear();
    hooks.m_GetVisibleCarpets(visible);
    EXPECT_TRUE(visible.empty());

    // In a close camera the saynetes' walkers keep a site on the carpet in view, take the new anchors when the
    // dressing is laid again, and let go of the carpet before it goes.
    genCameraModule camera{nullptr};
    const E_GCM_CameraParam street[4] = {GCM_CAMERA_STREET, GCM_CAMERA_STREET, GCM_CAMERA_STREET, GCM_CAMERA_STREET};
    camera.SetCurrentCameraType(GCM_CAMERA_STREET);
    camera.SetParamTypes(street, 4);
    view.LookAtRH(P3f(1000, -3000, 5000), P3f(1000, 1000, 0), P3f(0, 0, 1));
    qgEngineDx::Get()->SetViewMatrix(view);
    saySayneteController saynetes;
    saynetes.Init(&m_Engine, qkString((m_Folder.Path().string() + "/").c_str()));
    sayCarpetManager& sites = *saynetes.GetCarpetManager();
    m_Motifs.SetMotif("Park");
    scaCarpetSurface* added = manager.AddSurfaceCarpet(desc);
    ASSERT_EQ(sites.GetSiteCount(), 2u); // the plain carpet has no walkway
    EXPECT_EQ(sites.GetSite(1).GetCarpet(), added);
    manager.ReloadDressing();
    ASSERT_EQ(sites.GetSiteCount(), 3u); // the reload lays the current motif, Park, on every carpet
    for (uint32_t i = 0; i < 3; ++i)
    {
        const scaCarpetSurface* carpet = static_cast<const scaCarpetSurface*>(sites.GetSite(i).GetCarpet());
        EXPECT_EQ(sites.GetSite(i).GetNode(0).m_Objects, carpet->GetSayneteAnchors()) << i;
    }
    manager.RemoveSurfaceCarpet(added);
    EXPECT_EQ(sites.GetSiteCount(), 2u);
    manager.DestroyAllSurfaceCarpets();
    EXPECT_EQ(sites.GetSiteCount(), 0u);

    manager.Shutdown();
    EXPECT_FALSE(hooks.m_GetWalkNetwork.IsFilled());
    EXPECT_FALSE(hooks.m_GetVisibleCarpets.IsFilled());
}

// In the sector controller's world the carpet's node hangs in the quad tree until the carpet goes; carpets still
// standing at the shutdown leave the tree before it is deleted.
TEST(scaCarpetFillInTheSectors, TheCarpetsNodeHangsInTheQuadTreeWhileTheCarpetStands)
{
    vhKeptHooks kept;
    secSectorController controller;
    ASSERT_TRUE(controller.Ignite(""));
    scaCarpetManager* manager = GetScaCarpetManager();
    secGraphQuadTree* root = GetSecGraphModule()->GetQuadRoot();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(root, nullptr);
    const int32_t before = root->GetObjectCount();
    scaCarpetDesc desc;
    desc.m_Polygon = Square();
    desc.m_Height = 30.0f;
    scaCarpetSurface* carpet = manager->AddSurfaceCarpet(desc);
    ASSERT_NE(carpet->GetSceneNode(), nullptr);
    const sgNode* square = carpet->GetSceneNode()->GetFather();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetType(), sgNode::Type_SectorQuadTree);
    EXPECT_EQ(root->GetObjectCount(), before + 1);
    manager->RemoveSurfaceCarpet(carpet);
    EXPECT_EQ(root->GetObjectCount(), before);
    manager->AddSurfaceCarpet(desc);
    controller.Shutdown();
}
