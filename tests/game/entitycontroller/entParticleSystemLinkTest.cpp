// Tests of the entities' particle-system entries: point clouds for the linked particles, and the saynetes'
// particle links started, advanced and given back through the linked-particle manager.
#include "entParticleSystemLink.h"
#include "entParticleHooks.h"
#include "linkParticle.h"
#include "qkMem.h"
#include "qkString.h"
#include "sayParticleHooks.h"
#include "sgPCloud.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class entParticleSystemLinkTest : public testing::Test
{
protected:
    void SetUp() override { entParticleSystemLink::Fill(); }
    void TearDown() override { entParticleSystemLink::Empty(); }

    static qkString Particles(const char* name)
    {
        return qkString((std::string(VH_DATA_DIR) + "/Particles/" + name).c_str());
    }

    linkParticle m_Particles;
    sgNode m_Hand;
};

} // namespace

TEST_F(entParticleSystemLinkTest, ASayneteCloudStartsUnderItsParentAdvancesAndIsForgottenWhenGivenBack)
{
    sayParticleHooks& hooks = sayGetParticleHooks();
    sgNode* system = hooks.m_StartParticle(Particles("FireSystem.pcloud"), &m_Hand);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->IsType(sgNode::Type_PCloud));
    sgPCloud* cloud = static_cast<sgPCloud*>(system);
    EXPECT_NE(cloud->GetSystem(), nullptr);
    EXPECT_EQ(system->GetFather(), &m_Hand);
    EXPECT_FALSE(system->IsHidden());
    EXPECT_EQ(m_Particles.GetLinkCount(), 1u);
    // The manager's frames advance the cloud; a link without end stays while it emits.
    m_Particles.UpdateAll(16.0f, 1000.0);
    m_Particles.UpdateAll(16.0f, 1016.0);
    EXPECT_EQ(cloud->GetLastUpdateTime(), 1016.0);
    EXPECT_EQ(m_Particles.GetLinkCount(), cloud->IsActive() ? 1u : 0u);
    hooks.m_StopParticle(system);
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
    EXPECT_EQ(system->GetFather(), &m_Hand) << "the element that started it detaches and deletes it";
    system->SetFather(nullptr);
    qkDELETE(cloud);
    // Giving back a system the manager no longer holds changes nothing.
    hooks.m_StopParticle(&m_Hand);
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
}

TEST_F(entParticleSystemLinkTest, MissingFilesSpraysAndUnknownFormatsStartNothingAndLeaveNoLink)
{
    for (const char* name : {"absent.pcloud", "FireSystem.sspray", "FireSystem.par"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(sayGetParticleHooks().m_StartParticle(Particles(name), &m_Hand), nullptr);
        EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
        EXPECT_EQ(m_Hand.GetNbSons(), 0u);
    }
}

TEST_F(entParticleSystemLinkTest, TheLinkFillsOnlyEmptyEntriesAndEmptiesOnlyItsOwn)
{
    entParticleSystemLink::Empty();
    entParticleHooks& particles = entGetParticleHooks();
    particles.m_IsSystemAlive = [](const sgNode*) { return true; };
    entParticleSystemLink::Fill();
    sgNode plain;
    EXPECT_TRUE(particles.m_IsSystemAlive(&plain)) << "an entry filled before is kept";
    EXPECT_TRUE(sayGetParticleHooks().m_StartParticle.IsFilled());
    entParticleSystemLink::Empty();
    EXPECT_TRUE(particles.m_IsSystemAlive.IsFilled());
    EXPECT_FALSE(sayGetParticleHooks().m_StartParticle.IsFilled());
    particles.m_IsSystemAlive = nullptr;
    entParticleSystemLink::Fill();
}
