// Tests of the helicopters' actors: built from the type's model below the sector graph, playing the type's motion
// from the engine's bank, following the helicopter's place and heading, gone with the helicopter.
#include "cVirtualTable.h"
#include "entBuilding.h"
#include "entHelicoInst.h"
#include "entHelicoModule.h"
#include "entTestSupport.h"
#include "motActorMotion.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "secGraphEngine.h"
#include "sgActor.h"
#include "simTransmitterJob.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The helicopter's scene as the scene import builds it: the cabin and the rotor the motion turns.
bool ReadHelicopter(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    qkNEW(sgNode::s_MemCategory, sgNode, "helico01_cabin")->SetFather(&actor);
    qkNEW(sgNode::s_MemCategory, sgNode, "helico01_rotor")->SetFather(&actor);
    return true;
}

class entHelicoActorTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        m_Engine = qgEngineDx::Create();
        cVirtualTable::Destroy();
        cVirtualTable::Create()->AddFolder(
            qkString((std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples").string().c_str()));
        sgActor::SetSkeletonReader(&ReadHelicopter);
    }
    void TearDown() override
    {
        m_Helicos.Reset();
        m_Manager.Reset();
        sgActor::SetSkeletonReader(nullptr);
        secGraphEngine::Destroy();
        cVirtualTable::Destroy();
        qgEngineDx::Destroy();
        entWorldTest::TearDown();
    }
    entHelicoInst* Police(float x, float y)
    {
        entBuilding* home = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "school", 0, x, y));
        entHelicoInst* helico = m_Helicos.AddHelico(entHelicoInst::KIND_POLICE, home);
        home->SetHelico(helico);
        return helico;
    }

    vhKeptHooks m_Kept;
    qgEngineDx* m_Engine = nullptr;
    entHelicoModule m_Helicos{nullptr};
};

} // namespace

TEST_F(entHelicoActorTest, WithoutTheSectorGraphAHelicopterHasNoActor)
{
    entHelicoInst* helico = Police(1000.0f, 0.0f);
    EXPECT_EQ(helico->GetActor(), nullptr);
}

TEST_F(entHelicoActorTest, TheActorPlaysTheHelicoptersMotionWhereItFlies)
{
    secGraphEngine* sectors = secGraphEngine::Create();
    entHelicoInst* helico = Police(1000.0f, 0.0f);
    const sgActor* actor = helico->GetActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetFather(), sectors->GetGraph());
    EXPECT_STREQ(actor->GetName().c_str(), "helico01#");
    ASSERT_TRUE(actor->GetMotion()) << "helico01.anim from the engine's bank";
    EXPECT_STREQ(actor->GetMotion()->GetName().c_str(), "HELICO01");
    EXPECT_NEAR(actor->GetMotion()->GetDuration(), 400.0f, 0.01f);
    // Placed at the hover point above its home, scaled by the module's unit scale.
    EXPECT_EQ(actor->GetWorldPosition(), helico->GetPosition());
    EXPECT_FLOAT_EQ(actor->GetWorldMatrix().GetScale().x, m_Helicos.GetUnitScale());

    // A frame: the rotor turns a quarter in 100 ms, and the actor follows the helicopter's place.
    helico->SetPosition(P3f(5000.0f, 200.0f, 1500.0f));
    helico->Update(100);
    EXPECT_FLOAT_EQ(actor->GetMotionTime(), 100.0f);
    EXPECT_EQ(actor->GetWorldPosition(), P3f(5000.0f, 200.0f, 1500.0f));
    const sgNode* rotor = const_cast<sgActor*>(actor)->FindNode("helico01_rotor");
    ASSERT_NE(rotor, nullptr);
    EXPECT_NEAR(rotor->GetLocalMatrix().GetTranslation().z, 240.0f, 1e-3f);
    EXPECT_NEAR(rotor->GetLocalMatrix().GetScale().x, 1.0f, 1e-4f);

    // Removing the helicopter takes its actor out of the graph.
    m_Helicos.RemoveHelico(helico);
    EXPECT_EQ(sectors->GetGraph()->GetNbSons(), 0u);
}

// A media helicopter takes the television model and motion of its home's culture, the culture of the media
// building's prototype; a home of no culture leaves it the plain model.
TEST_F(entHelicoActorTest, AMediaHelicopterFliesTheTelevisionModelOfItsHomesCulture)
{
    secGraphEngine::Create();
    const struct
    {
        int32_t m_Culture;
        const char* m_Actor;
        const char* m_Motion;
    } cases[] = {{0, "Veh_Helico_TV_Sui#", "VEH_HELICO_TV_SUI"},
                 {1, "Veh_Helico_TV_pre#", "VEH_HELICO_TV_PRE"},
                 {2, "Veh_Helico_TV_All#", "VEH_HELICO_TV_ALL"},
                 {3, "Veh_Helico_TV_low#", "VEH_HELICO_TV_LOW"},
                 {4, "Veh_Helico_TV_fri#", "VEH_HELICO_TV_FRI"},
                 {5, "Veh_Helico_TV_Bob#", "VEH_HELICO_TV_BOB"},
                 {-1, "helico01#", "HELICO01"}};
    simTransmitterJob job;
    proPrototype* station = Prototype("school");
    ASSERT_NE(station, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Culture);
        job.m_DominantCulture = c.m_Culture;
        station->m_TransmitterJob = c.m_Culture >= 0 ? &job : nullptr;
        entBuilding* home = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "school", 0, 3000.0f, 0.0f));
        entHelicoInst* helico = m_Helicos.AddHelico(entHelicoInst::KIND_MEDIA, home);
        ASSERT_NE(helico, nullptr);
        home->SetHelico(helico);
        EXPECT_EQ(helico->GetKind(), entHelicoInst::KIND_MEDIA);
        const sgActor* actor = helico->GetActor();
        ASSERT_NE(actor, nullptr);
        EXPECT_STREQ(actor->GetName().c_str(), c.m_Actor);
        ASSERT_TRUE(actor->GetMotion());
        EXPECT_STREQ(actor->GetMotion()->GetName().c_str(), c.m_Motion);
        EXPECT_NEAR(actor->GetMotion()->GetDuration(), 400.0f, 0.01f);
        helico->Update(100);
        EXPECT_FLOAT_EQ(actor->GetMotionTime(), 100.0f);
        home->SetHelico(nullptr);
        m_Helicos.RemoveHelico(helico);
    }
    station->m_TransmitterJob = nullptr;
}
