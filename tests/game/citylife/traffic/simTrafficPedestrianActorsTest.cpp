// Tests of the traffic's pedestrians as actors of the sample data: each model's rows built from its citizen's
// scene by the scene import, the walking rows playing the motion cultures.ini names on the spot where their
// pavement carries them, the standing row posed by each stopped pedestrian's idle motion, and their meshes drawn
// on the null device with the pedestrian's opacity.
#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "motActorMotion.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "sgActor.h"
#include "sgGraphBuilder.h"
#include "sgMesh.h"
#include "shdBank.h"
#include "shdLoader.h"
#include "shdShader.h"
#include "simCarShop.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

std::filesystem::path SampleModels()
{
    return std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples";
}

bool InPedestrianView(const P3f&, float)
{
    return true;
}

// Counts its draws.
uint32_t s_PedestrianDraws = 0;

class PedestrianShader : public shdShader
{
public:
    uint32_t Begin(qgRenderContext*) override
    {
        ++s_PedestrianDraws;
        return 1;
    }
    bool RenderPass(uint32_t) const override { return true; }
};

class PedestrianShaderLoader : public shdLoader
{
public:
    PedestrianShaderLoader() : shdLoader(nullptr) {}
    void Load(Ref& result, const qkString&, uint32_t, const shdContext*) override
    {
        result.reset(new PedestrianShader);
    }
    bool Accepts(const qkString&) override { return false; }
};

// The sample culture file's shop, the sample models found through the file table, the scene import's reader and
// a started engine on the null device.
class simTrafficPedestrianActorsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        simTrafficManager::ResetSettings();
        simGetTrafficHooks().m_IsSphereInView = &InPedestrianView;
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        shdBank::GetEngineBank()->AddLoader(boost::shared_ptr<shdLoader>(new PedestrianShaderLoader));
        sgActor::SetSkeletonReader(&sgGraphBuilder::ReadSkeleton);
        cVirtualTable::Destroy();
        cVirtualTable* files = cVirtualTable::Create();
        files->AddFolder(qkString(SampleModels().string().c_str()));
        files->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Textures").c_str()));
        qkINI ini;
        ASSERT_TRUE(ini.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
        m_Shop.Load(ini);
        m_Bank = std::make_unique<simTrafficGfxBank>();
        m_Bank->Init(m_Shop);
        m_Bank->SetRandom(m_Random);
    }
    void TearDown() override
    {
        m_Bank.reset();
        sgActor::SetSkeletonReader(nullptr);
        cVirtualTable::Destroy();
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        simGetTrafficHooks().m_IsSphereInView = nullptr;
        simTrafficManager::ResetSettings();
    }
    // A pedestrian's frame as its pavement gives it: side, length (its back) and up axes at the place.
    static qmMatrix Frame(const P3f& place)
    {
        qmMatrix m;
        m.SetAxes(P3f(0.0f, 1.0f, 0.0f), P3f(-1.0f, 0.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f), place);
        return m;
    }
    // The first suit man (Civ_Sui_MW01.sg) of the SUITS category.
    TrafficObjectId FirstSuit(uint32_t serial) const { return MakeTrafficObjectId(false, 0, 0, serial); }
    const simTrafficGfxBank::PedestrianNode& Node(int32_t row)
    {
        const simTrafficGfxBank::PedestrianNode* node = m_Bank->GetPedestrianNode(row, 0, 0);
        EXPECT_NE(node, nullptr);
        return *node;
    }
    static P3f WorldOf(sgActor& actor, const char* bone)
    {
        const sgNode* node = actor.FindNode(bone);
        EXPECT_NE(node, nullptr) << bone;
        return node != nullptr ? node->GetWorldPosition() : P3f(0.0f, 0.0f, 0.0f);
    }

    qgEngineDx* m_Engine = nullptr;
    genCameraModule m_Camera{nullptr};
    qkRandom m_Random{7};
    simCarShop m_Shop;
    std::unique_ptr<simTrafficGfxBank> m_Bank;
};

} // namespace

TEST_F(simTrafficPedestrianActorsTest, EveryRowOfAModelIsAnActorOfItsCitizenWithItsMotions)
{
    m_Bank->AddPedestrian(FirstSuit(1), Frame(P3f(0.0f, 0.0f, 0.0f)), 1.0f, 0);
    m_Bank->Render(0, 16);
    for (int32_t row = 0; row < simTrafficGfxBank::PEDESTRIAN_ROWS; ++row)
    {
        SCOPED_TRACE(row);
        const simTrafficGfxBank::PedestrianNode& node = Node(row);
        EXPECT_STREQ(node.m_Graph.c_str(), "Civ_Sui_MW01.sg");
        ASSERT_NE(node.m_Actor, nullptr);
        EXPECT_STREQ(node.m_Actor->GetName().c_str(), "Civ_Sui_MW01#");
        ASSERT_NE(node.m_Actor->GetSkeletonRoot(), nullptr);
        EXPECT_EQ(node.m_Meshes.size(), 2u) << "the body and the hat";
        for (const sgMesh* mesh : node.m_Meshes)
            EXPECT_TRUE(mesh->GetMesh() != nullptr) << mesh->GetName().c_str();
        if (row < simTrafficGfxBank::WALK_KINDS)
        {
            EXPECT_STREQ(node.m_Motion.c_str(), "walk.anim");
            ASSERT_NE(node.m_MotionData, nullptr);
            EXPECT_EQ(node.m_Actor->GetMotion().get(), node.m_MotionData);
            EXPECT_NEAR(node.m_MotionData->GetDuration(), 1000.0f, 0.01f);
            EXPECT_TRUE(node.m_Waits.empty());
        }
        else
        {
            ASSERT_EQ(node.m_Waits.size(), 2u) << "wait and wave";
            ASSERT_TRUE(node.m_Waits[0] != nullptr && node.m_Waits[1] != nullptr);
            EXPECT_NEAR(node.m_Waits[0]->GetDuration(), 2000.0f, 0.01f);
            EXPECT_NEAR(node.m_Waits[1]->GetDuration(), 1000.0f, 0.01f);
        }
    }
    // The rows' motions are the engine bank's: one motion for every walking row.
    EXPECT_EQ(Node(0).m_MotionData, Node(3).m_MotionData);
}

TEST_F(simTrafficPedestrianActorsTest, AWalkingPedestrianStridesOnTheSpotWhereItsPavementCarriesIt)
{
    const P3f place(1000.0f, 2000.0f, 10.0f);
    m_Bank->AddPedestrian(FirstSuit(1), Frame(place), 0.5f, 0);
    m_Bank->Render(0, 16);
    ASSERT_NE(Node(0).m_Actor, nullptr);
    sgActor& actor = *Node(0).m_Actor;
    const uint32_t before = s_PedestrianDraws;
    P3f lastFoot;
    // At a quarter and at half the stride the motion's root has travelled 30 and 60; the pedestrian's root stays
    // above its place while its feet move.
    for (const int64_t time : {250, 500})
    {
        SCOPED_TRACE(time);
        m_Bank->BeginFrame();
        m_Bank->AddPedestrian(FirstSuit(1), Frame(place), 0.5f, 0);
        m_Bank->Render(time, 16);
        EXPECT_NEAR(actor.GetMotionTime(), float(time), 1e-3f);
        const P3f root = WorldOf(actor, "Bip01");
        EXPECT_NEAR(root.x, place.x, 1e-2f);
        EXPECT_NEAR(root.y, place.y, 1e-2f);
        const P3f foot = WorldOf(actor, "Bip01 L Foot");
        if (time == 500)
        {
            EXPECT_GT((foot - lastFoot).Length(), 1.0f) << "the foot moves through the stride";
        }
        lastFoot = foot;
    }
    for (const sgMesh* mesh : Node(0).m_Meshes)
        EXPECT_FLOAT_EQ(mesh->GetAlpha(), 0.5f) << "the pedestrian's opacity";
    EXPECT_GE(s_PedestrianDraws, before + 4) << "its body and hat are drawn at each frame";
    EXPECT_NE(Node(1).m_Actor, Node(0).m_Actor) << "each row is an actor of its own";
}

TEST_F(simTrafficPedestrianActorsTest, AStoppedPedestrianIsPosedByItsIdleMotionAtItsOwnTime)
{
    simTrafficActorAnim anim;
    anim.m_Motion = 0;
    anim.m_AnimTime = 480.0f;
    anim.m_RemainingTime = 5000.0f;
    m_Bank->ChoosePedestrianModel(0);
    const P3f place(-300.0f, 50.0f, 10.0f);
    m_Bank->AddActor(FirstSuit(2), &anim, Frame(place));
    m_Bank->Render(0, 20);
    EXPECT_EQ(anim.m_RemainingTime, 4980.0f);
    EXPECT_EQ(anim.m_AnimTime, 500.0f);
    EXPECT_EQ(anim.m_MotionLength, 2000.0f) << "the wait's own length";
    const simTrafficGfxBank::PedestrianNode& node = Node(4);
    ASSERT_NE(node.m_Actor, nullptr);
    // The pose is the wait's at 500 ms: a citizen of its own posed so has the same spine.
    std::unique_ptr<sgActor, void (*)(sgActor*)> own(qkNEW(sgNode::s_MemCategory, sgActor,
                                                           *cVirtualTable::Get()->Find("Civ_Sui_MW01.sg"), nullptr,
                                                           nullptr, nullptr),
                                                     [](sgActor* a) { qkDELETE(a); });
    own->ApplyMotion(*node.m_Waits[0], 500.0f);
    const qmMatrix& expected = own->FindNode("Bip01 Spine")->GetLocalMatrix();
    const qmMatrix& posed = node.m_Actor->FindNode("Bip01 Spine")->GetLocalMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(posed[i], expected[i]) << i;
    const P3f root = WorldOf(*node.m_Actor, "Bip01");
    EXPECT_NEAR(root.x, place.x, 1e-2f);
    EXPECT_NEAR(root.y, place.y, 1e-2f);
    // Past the wait's end it restarts with an idle the shop names for the man.
    anim.m_AnimTime = 1990.0f;
    m_Bank->BeginFrame();
    m_Bank->AddActor(FirstSuit(2), &anim, Frame(place));
    m_Bank->Render(20, 20);
    EXPECT_EQ(anim.m_AnimTime, 0.0f);
    EXPECT_TRUE(anim.m_Motion == 0 || anim.m_Motion == 1) << anim.m_Motion;
}

TEST(simCarShop, EveryMotionTheSampleCultureFileNamesIsASampleFile)
{
    qkINI ini;
    ASSERT_TRUE(ini.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
    simCarShop shop;
    shop.Load(ini);
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
        for (int32_t model = 0; model < int32_t(shop.GetPedestrianCount(c)); ++model)
        {
            SCOPED_TRACE(std::string(simCarShop::GetSectionName(c)) + " " + shop.GetMesh(c, model).c_str());
            EXPECT_TRUE(std::filesystem::exists(SampleModels() / shop.GetMesh(c, model).c_str()));
            for (int32_t k = 0; k < simCarShop::ANIM_KINDS; ++k)
                EXPECT_TRUE(std::filesystem::exists(SampleModels() / shop.GetAnim(k, c, model).c_str()))
                    << shop.GetAnim(k, c, model).c_str();
            EXPECT_GT(shop.GetWaitCount(c, model), 0u);
            for (uint32_t n = 0; n < shop.GetWaitCount(c, model); ++n)
                EXPECT_TRUE(std::filesystem::exists(SampleModels() / shop.GetWait(c, model, n).c_str()))
                    << shop.GetWait(c, model, n).c_str();
        }
}
