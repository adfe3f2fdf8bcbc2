// Tests of the entities' particle-system entries: sprays, point clouds and their forces for the linked particles,
// the default gravity under the sector graph, and the saynetes' particle links started, advanced and given back
// through the linked-particle manager.
#include "entParticleSystemLink.h"
#include "cVirtualTable.h"
#include "entParticleHooks.h"
#include "genModuleChrono.h"
#include "linkParticle.h"
#include "linkParticleLink.h"
#include "qkMem.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "sayParticleHooks.h"
#include "secGraphEngine.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgGravity.h"
#include "sgPCloud.h"
#include "sgSuperSpray.h"
#include "sysGravityForce.h"
#include "sysPCloud.h"
#include "sysParticle.h"
#include "sysSystemMdl.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    // The cloud emits and waits for the saynete's first frame to take its time; the manager's frames leave it to
    // the saynete, and its link stays until the element gives it back.
    EXPECT_TRUE(cloud->IsActive());
    m_Particles.UpdateAll(16.0f, 1000.0);
    m_Particles.UpdateAll(16.0f, 1016.0);
    EXPECT_EQ(cloud->GetLastUpdateTime(), -1.0);
    EXPECT_EQ(m_Particles.GetLinkCount(), 1u);
    hooks.m_StopParticle(system);
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
    EXPECT_EQ(system->GetFather(), &m_Hand) << "the element that started it detaches and deletes it";
    system->SetFather(nullptr);
    qkDELETE(cloud);
    // Giving back a system the manager no longer holds changes nothing.
    hooks.m_StopParticle(&m_Hand);
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
}

namespace {

// A cloud whose system records the step and the catch-up time each update hands it.
class RecordingCloud : public sysPCloud
{
public:
    void SetMatrix(float step, const qmMatrix& world) override
    {
        m_Steps.push_back(step);
        m_CatchUps.push_back(m_CatchUpTime);
        sysPCloud::SetMatrix(step, world);
    }
    std::vector<float> m_Steps;
    std::vector<float> m_CatchUps;
};

class RecordingCloudNode : public sgPCloud
{
public:
    RecordingCloud& Cloud() const { return *static_cast<RecordingCloud*>(GetSystem()); }

protected:
    sysSystemMdl* CreateSystem() const override { return qkNEW(s_MemCategory, RecordingCloud); }
};

} // namespace

// The game clock stops during a pause and runs thirty times faster at x30, while the game-mode clock of the entity
// controller's frames goes on. The saynete's time pass alone advances its particle, on the game clock the particle
// nodes read, so no frame sees a gap of the other clock: no catch-up, no particle killed, the cloud emits on.
TEST_F(entParticleSystemLinkTest, ASayneteParticleLivesThroughAPauseAndAChangeOfSpeed)
{
    // The systems are made as the link makes them, of clouds that record their updates; the link's own entry comes
    // back at the end.
    struct OwnCreate
    {
        ~OwnCreate()
        {
            entGetParticleHooks().m_CreateSystem = nullptr;
            entParticleSystemLink::Fill();
        }
    } restore;
    entGetParticleHooks().m_CreateSystem = [](int32_t, const char* file) -> sgNode* {
        RecordingCloudNode* node = qkNEW(sgNode::s_MemCategory, RecordingCloudNode);
        node->Load(qkString(file));
        return node;
    };
    genModuleChrono chrono(nullptr);
    int64_t gameTime = 60000;
    int64_t modeTime = 4000;
    chrono.SetGameTime(gameTime);
    chrono.SetGameModeTime(modeTime);
    secGraphEngine* sectors = secGraphEngine::Create();
    sgNode* system = sayGetParticleHooks().m_StartParticle(Particles("FireSystem.pcloud"), &m_Hand);
    ASSERT_NE(system, nullptr);
    RecordingCloudNode* cloud = static_cast<RecordingCloudNode*>(system);
    struct Phase
    {
        const char* m_Name;
        int64_t m_Speed;
        int m_Frames;
    };
    const Phase phases[] = {{"x1", 1, 10}, {"paused", 0, 10}, {"x30", 30, 10}, {"x1 again", 1, 10}};
    std::vector<float> steps;
    for (const Phase& phase : phases)
        for (int frame = 0; frame < phase.m_Frames; ++frame)
        {
            SCOPED_TRACE(phase.m_Name);
            const int64_t gameStep = 20 * phase.m_Speed;
            gameTime += gameStep;
            modeTime += 20;
            chrono.SetGameTime(gameTime);
            chrono.SetGameModeTime(modeTime);
            // The entity controller's frame, on the game-mode clock.
            m_Particles.UpdateAll(20.0f, static_cast<double>(modeTime));
            // The saynete's frame: its time pass below its root, with the game clock's values.
            sgActionTimeCallback& time = sectors->GetEngine()->GetActionController()->GetTimeAction();
            time.SetFrameStep(gameStep);
            time.SetTime(gameTime);
            time.Traverse(&m_Hand);
            steps.push_back(static_cast<float>(gameStep));
            EXPECT_EQ(cloud->GetLastUpdateTime(), static_cast<double>(gameTime));
            EXPECT_TRUE(cloud->IsActive());
        }
    EXPECT_EQ(cloud->Cloud().m_Steps, steps) << "one update a frame, by the game clock's step";
    EXPECT_EQ(cloud->Cloud().m_CatchUps, std::vector<float>(steps.size(), 0.0f));
    EXPECT_EQ(m_Particles.GetLinkCount(), 1u);
    size_t living = 0;
    for (const sysParticle& particle : cloud->Cloud().GetParticles())
        living += particle.m_Life < 1.0f ? 1 : 0;
    EXPECT_GT(living, 0u);
    sayGetParticleHooks().m_StopParticle(system);
    system->SetFather(nullptr);
    qkDELETE(cloud);
    secGraphEngine::Destroy();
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

namespace {

// A gravity file of the given strength, as the force writes it.
void WriteGravity(const std::filesystem::path& path, float strength)
{
    const uint32_t words[2] = {100, 0};
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(words), sizeof(words));
    file.write(reinterpret_cast<const char*>(&strength), sizeof(strength));
}

// The linked particles find their force files through the virtual file table of a folder of their own.
class entParticleForcesTest : public entParticleSystemLinkTest
{
protected:
    void SetUp() override
    {
        entParticleSystemLinkTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("entParticleForces"));
        std::filesystem::copy_file(std::string(VH_DATA_DIR) + "/Particles/FireSystem.pcloud",
                                   m_Folder.Path() / "Blaze.pcloud");
        WriteGravity(m_Folder.Path() / "gravity_Blaze.gravity", 3.0f);
        WriteGravity(m_Folder.Path() / "default.gravity", 0.5f);
        std::filesystem::copy_file(std::string(VH_DATA_DIR) + "/Particles/Wind01.wind",
                                   m_Folder.Path() / "Wind01.wind");
        cVirtualTable::Destroy();
        cVirtualTable::Create()->AddFolder(qkString(m_Folder.Path().string().c_str()));
    }
    void TearDown() override
    {
        cVirtualTable::Destroy();
        entParticleSystemLinkTest::TearDown();
    }
    vhTempFolder m_Folder;
};

} // namespace

TEST_F(entParticleForcesTest, ALinkedSystemGetsItsFilesGravityPullingDownAndBothForcesGoWithTheLink)
{
    linkParticleLink* link = m_Particles.NewLink();
    qmMatrix identity;
    identity.SetIdentity();
    const std::string file = (m_Folder.Path() / "Blaze.pcloud").string();
    ASSERT_TRUE(m_Particles.Setup(*link, file.c_str(), identity, -1.0f, &m_Hand, true, true));
    ASSERT_NE(link->GetGravity(), nullptr);
    ASSERT_NE(link->GetWind(), nullptr);
    sgPCloud* cloud = static_cast<sgPCloud*>(link->GetSystem());
    ASSERT_EQ(cloud->GetForceFields().size(), 2u);
    const sgGravity* gravity = static_cast<const sgGravity*>(link->GetGravity());
    const sysGravityForce* pull = gravity->GetForce();
    ASSERT_NE(pull, nullptr);
    EXPECT_FLOAT_EQ(pull->m_Strength, 3.0f);
    ASSERT_EQ(cloud->GetSystem()->GetForces().size(), 2u);
    EXPECT_EQ(cloud->GetSystem()->GetForces()[0], pull);
    // The first update turns the pull down the world's z axis, 1.6 long.
    m_Particles.UpdateAll(16.0f, 1000.0);
    EXPECT_NEAR(pull->m_Direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(pull->m_Direction.z, -1.6f, 1e-5f);
    // Deleting the link frees its forces and unlinks them from the system, which the hand still holds.
    m_Particles.Reset();
    EXPECT_TRUE(cloud->GetForceFields().empty());
    EXPECT_TRUE(cloud->GetSystem()->GetForces().empty());
    cloud->SetFather(nullptr);
    qkDELETE(cloud);
}

TEST_F(entParticleForcesTest, TheDefaultGravityHangsUnderTheSectorGraphWhichMayFreeItFirst)
{
    secGraphEngine* sectors = secGraphEngine::Create();
    {
        linkParticle particles;
        particles.CreateDefaultGravity();
        ASSERT_NE(particles.GetDefaultGravity(), nullptr);
        EXPECT_TRUE(particles.GetDefaultGravity()->IsType(sgNode::Type_Gravity));
        EXPECT_EQ(particles.GetDefaultGravity()->GetFather(), sectors->GetGraph());
    }
    EXPECT_EQ(sectors->GetGraph()->GetNbSons(), 0u) << "the manager frees its gravity";
    linkParticle particles;
    particles.CreateDefaultGravity();
    ASSERT_NE(particles.GetDefaultGravity(), nullptr);
    secGraphEngine::Destroy();
    EXPECT_EQ(particles.GetDefaultGravity(), nullptr) << "the graph went first and the manager forgot its gravity";
}

TEST_F(entParticleForcesTest, ForceFilesThatCannotBeReadMakeNoNode)
{
    entParticleHooks& hooks = entGetParticleHooks();
    const std::string cut = (m_Folder.Path() / "cut.gravity").string();
    std::ofstream(cut, std::ios::binary) << "abcdef";
    const std::string absent = (m_Folder.Path() / "absent.wind").string();
    EXPECT_EQ(hooks.m_CreateForce(entParticleHooks::FORCE_GRAVITY, cut.c_str()), nullptr);
    EXPECT_EQ(hooks.m_CreateForce(entParticleHooks::FORCE_WIND, absent.c_str()), nullptr);
    EXPECT_EQ(hooks.m_CreateForce(7, cut.c_str()), nullptr);
    sgNode* wind =
        hooks.m_CreateForce(entParticleHooks::FORCE_WIND, (m_Folder.Path() / "Wind01.wind").string().c_str());
    ASSERT_NE(wind, nullptr);
    EXPECT_TRUE(wind->IsType(sgNode::Type_Wind));
    hooks.m_FreeForce(wind);
    // A spray is made from its file.
    sgNode* spray = hooks.m_CreateSystem(entParticleHooks::SYSTEM_SPRAY, Particles("Fire.sspray").c_str());
    ASSERT_NE(spray, nullptr);
    EXPECT_TRUE(spray->IsType(sgNode::Type_SuperSpray));
    EXPECT_NE(static_cast<sgSuperSpray*>(spray)->GetSystem(), nullptr);
    qkDELETE(spray);
}
