// Tests of the burning buildings' flames and smoke through the sectors' fire particle controller: a fire takes a
// flame and a smoke cloud placed on the building and sized to its box, its progress resizes them, its end gives
// them back for the next fire, the smoke reads the fire module's wind, and a burnt building's meshes are greyed.
#include "entFireParticleLink.h"

#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "entBuilding.h"
#include "entInterfaceHooks.h"
#include "entTestSupport.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "secEnvironmentHooks.h"
#include "secFireParticleController.h"
#include "secGraphEngine.h"
#include "sgMesh.h"
#include "sgPCloud.h"
#include "sgWind.h"
#include "simFireHooks.h"
#include "sysGravityForce.h"
#include "sysSystemMdl.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class entFireParticleLinkTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        cVirtualTable::Destroy();
        cVirtualTable::Create()->AddFolder(
            qkString((std::filesystem::path(VH_DATA_DIR) / "Particles").string().c_str()));
        m_Fires = qkNEW(7, secFireParticleController, nullptr);
        entFireParticleLink::Fill();
        m_Parameters.SetFloat("SIM/TimeOnYear", 10.0f);
        m_Parameters.SetFloat("FireVarnholm/BuildingFireTimeResistanceStandard", 1.0f);
        Prototype("villa")->m_FireTimeResistance = 1.0f; // a fire of 10000 ms
    }
    void TearDown() override
    {
        // Buildings give their systems back as they go, before the controller goes.
        m_Manager.Reset();
        entFireParticleLink::Empty();
        qkDELETE(m_Fires);
        cVirtualTable::Destroy();
        entWorldTest::TearDown();
    }
    // A building whose box is 3000 x 9000 and 4000 high.
    entBuilding* Burnable(float x)
    {
        entBuilding* building = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "villa", 0, x, 0.0f));
        const float box[6] = {-1500.0f, -4500.0f, 0.0f, 1500.0f, 4500.0f, 4000.0f};
        building->SetBoundingBox(box);
        return building;
    }
    const sgPCloud* Lent(uint32_t type, size_t index = 0) const { return m_Fires->GetLent(type)[index]; }

    vhKeptHooks m_KeptHooks;
    cSimParameters m_Parameters;
    secFireParticleController* m_Fires = nullptr;
};

} // namespace

TEST_F(entFireParticleLinkTest, AFireTakesFlamesAndSmokeOnItsBuildingAndGivesThemBack)
{
    entBuilding* building = Burnable(0.0f);
    entTestCity::s_StepTime = 1000;
    building->StartFire();
    ASSERT_EQ(m_Fires->GetLent(secEFireSystemType_FIRE).size(), 1u);
    ASSERT_EQ(m_Fires->GetLent(secEFireSystemType_SMOKE).size(), 1u);
    const sgPCloud* fire = Lent(secEFireSystemType_FIRE);
    const sgPCloud* smoke = Lent(secEFireSystemType_SMOKE);
    EXPECT_EQ(fire->GetFather(), building->GetGraphic());
    EXPECT_EQ(smoke->GetFather(), building->GetGraphic());
    EXPECT_EQ(smoke->GetAttachment(), building);
    // Sized to the building's box at the fire's start: no progress yet.
    EXPECT_FLOAT_EQ(smoke->GetSize(), 1000.0f);
    EXPECT_FLOAT_EQ(smoke->GetDim().x, 7000.0f);
    EXPECT_FLOAT_EQ(smoke->GetDim().y, 1000.0f);
    EXPECT_EQ(smoke->GetSystem()->m_MaxParticles, 5u);
    EXPECT_FLOAT_EQ(fire->GetSize(), 750.0f);
    EXPECT_FLOAT_EQ(fire->GetDim().x, 9000.0f);

    // Half way through the fire the flames and smoke grow.
    entTestCity::s_StepTime = 6000;
    building->UpdateFireLook();
    EXPECT_FLOAT_EQ(fire->GetSize(), 750.0f + (1500.0f - 750.0f) * 0.5f);
    EXPECT_EQ(smoke->GetSystem()->m_MaxParticles, 27u);
    EXPECT_FLOAT_EQ(smoke->GetSystem()->m_Speed, 100.0f);

    building->StopFire(false);
    EXPECT_TRUE(m_Fires->GetLent(secEFireSystemType_FIRE).empty());
    EXPECT_TRUE(m_Fires->GetLent(secEFireSystemType_SMOKE).empty());
    EXPECT_EQ(fire->GetFather(), nullptr);
    EXPECT_EQ(smoke->GetAttachment(), nullptr);

    // The next fire, on another building, takes the same two systems again.
    entBuilding* next = Burnable(20000.0f);
    next->StartFire();
    EXPECT_EQ(Lent(secEFireSystemType_FIRE), fire);
    EXPECT_EQ(Lent(secEFireSystemType_SMOKE), smoke);
    EXPECT_EQ(fire->GetFather(), next->GetGraphic());
    EXPECT_TRUE(m_Fires->GetPool(secEFireSystemType_FIRE).empty());
}

TEST_F(entFireParticleLinkTest, TwoFiresHoldTheirOwnSystemsAndAStrangerIsRefused)
{
    entBuilding* first = Burnable(0.0f);
    entBuilding* second = Burnable(20000.0f);
    first->StartFire();
    second->StartFire();
    ASSERT_EQ(m_Fires->GetLent(secEFireSystemType_FIRE).size(), 2u);
    ASSERT_EQ(m_Fires->GetLent(secEFireSystemType_SMOKE).size(), 2u);
    EXPECT_EQ(Lent(secEFireSystemType_FIRE, 1)->GetAttachment(), second);
    EXPECT_EQ(Lent(secEFireSystemType_SMOKE, 1)->GetAttachment(), second);
    // A handle the controller did not lend is refused; nothing changes.
    int stranger = 0;
    {
        qkStringTestReports reports(qkERR_WARNING);
        entGetInterfaceHooks().m_GiveBackFireEmitter(&stranger);
        entGetInterfaceHooks().m_SetFireIntensity(&stranger, 1.0f);
        EXPECT_EQ(reports.Messages().size(), 1u);
    }
    EXPECT_EQ(m_Fires->GetLent(secEFireSystemType_FIRE).size(), 2u);
    // A building that goes while it burns gives its systems back.
    m_Manager.RemoveEntity(first, true);
    qkDELETE(first);
    EXPECT_EQ(m_Fires->GetLent(secEFireSystemType_FIRE).size(), 1u);
    EXPECT_EQ(m_Fires->GetPool(secEFireSystemType_SMOKE).size(), 1u);
}

TEST_F(entFireParticleLinkTest, TheSmokeReadsTheFireModulesWind)
{
    simGetFireHooks().m_GetWind = [](float& x, float& y, float& strength, float& dryness) {
        x = 1.0f;
        y = 0.0f;
        strength = 2.0f;
        dryness = 0.5f;
        return true;
    };
    float x = 0.0f, y = 0.0f, strength = 0.0f;
    ASSERT_TRUE(secGetEnvironmentHooks().m_GetWind(x, y, strength));
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(strength, 2.0f);
    m_Fires->Process();
    EXPECT_FLOAT_EQ(m_Fires->GetWindNode()->GetForce()->m_Strength, 0.66f);
}

// A burnt building's meshes, at any depth below its graphic, are drawn greyed, and as before once it is no longer
// burnt; nothing else of the graph is touched, and the entry is emptied with the link.
TEST_F(entFireParticleLinkTest, ABurntGraphicsMeshesAreGreyedAndGivenTheirLookBack)
{
    const bool made = secGraphEngine::Get() == nullptr;
    secGraphEngine::Create();
    sgNode graphic;
    sgMesh* wall = qkNEW(sgNode::s_MemCategory, sgMesh);
    wall->SetFather(&graphic);
    sgNode* group = qkNEW(sgNode::s_MemCategory, sgNode);
    group->SetFather(&graphic);
    sgMesh* roof = qkNEW(sgNode::s_MemCategory, sgMesh);
    roof->SetFather(group);
    sgMesh elsewhere;
    entInterfaceHooks& hooks = entGetInterfaceHooks();
    ASSERT_TRUE(hooks.m_SetBurntMaterials);
    hooks.m_SetBurntMaterials(&graphic, true);
    EXPECT_TRUE(wall->GetLocalShaderSettings().m_Grayed);
    EXPECT_TRUE(roof->GetLocalShaderSettings().m_Grayed);
    EXPECT_FALSE(elsewhere.GetLocalShaderSettings().m_Grayed);
    hooks.m_SetBurntMaterials(&graphic, false);
    EXPECT_FALSE(wall->GetLocalShaderSettings().m_Grayed);
    EXPECT_FALSE(roof->GetLocalShaderSettings().m_Grayed);
    hooks.m_SetBurntMaterials(nullptr, true);
    if (made)
        secGraphEngine::Destroy();
    entFireParticleLink::Empty();
    EXPECT_FALSE(hooks.m_SetBurntMaterials);
    entFireParticleLink::Fill();
}
