// Tests of the linked particles: life times, finishing, deletion once, the file formats and the owner's field.
#include "linkParticle.h"
#include "entBuilding.h"
#include "entParticleHooks.h"
#include "linkParticleLink.h"
#include "qkErrorManager.h"
#include "qmMatrix.h"
#include "sgNode.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The scene graph's side as the tests see it: nodes made by kind, alive until told otherwise.
struct ParticleWorld
{
    // The kinds asked of the create hook, in order. A test that looks at one Setup alone clears
    // the list first.
    static inline std::vector<int32_t> s_Made;
    // The answer of the alive hook for each node. It is read with operator[], so a node that was
    // not made by the create hook counts as dead.
    static inline std::map<const sgNode*, bool> s_Alive;
    static inline std::vector<std::string> s_Reports;
    static inline int s_Restarts = 0;
    static inline int s_Advances = 0;
    // The nodes live until Uninstall, even when their link is deleted earlier, so no address is
    // used twice within a test and the keys of s_Alive stay unambiguous.
    static inline std::vector<sgNode*> s_Owned;

    static void Install()
    {
        // The records are static and would otherwise carry over from one test to the next. s_Owned
        // is not cleared here because Uninstall empties it together with its nodes.
        s_Made.clear();
        s_Alive.clear();
        s_Reports.clear();
        s_Restarts = s_Advances = 0;
        entParticleHooks& hooks = entGetParticleHooks();
        hooks.m_CreateSystem = [](int32_t kind, const char*) -> sgNode* {
            s_Made.push_back(kind);
            s_Owned.push_back(new sgNode);
            // Marked alive before it is returned: an update drops a link whose system is dead, so
            // an unmarked node would end its link at once.
            s_Alive[s_Owned.back()] = true;
            return s_Owned.back();
        };
        hooks.m_RestartSystem = [](sgNode*, double) { ++s_Restarts; };
        hooks.m_AdvanceSystem = [](sgNode*, float, double) { ++s_Advances; };
        hooks.m_IsSystemAlive = [](const sgNode* node) { return s_Alive[node]; };
    }
    static void Uninstall()
    {
        // The hooks go back to their defaults before the nodes are deleted, so nothing can reach a
        // deleted node through them.
        entGetParticleHooks() = entParticleHooks();
        for (sgNode* node : s_Owned)
            delete node;
        s_Owned.clear();
    }
};

class linkParticleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ParticleWorld::Install();
        // Messages are collected instead of going to the handler set before, which is kept so that
        // TearDown can put it back.
        m_Previous = qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo& info) {
            ParticleWorld::s_Reports.push_back(info.m_Message);
            return false;
        });
        ASSERT_TRUE(m_Temp.Make("linkParticle"));
        // Setup reports a missing file differently from an unknown extension, so "fire.spray" must
        // exist for its failure to come from the extension. The content does not matter, since the
        // create hook reads no file.
        for (const char* name : {"smoke.sspray", "dust.SSpray", "cloud.pcloud", "fog.PCLOUD", "fire.spray"})
            std::ofstream((m_Temp.Path() / name).string()) << "particles";
        m_Matrix.SetIdentity();
    }
    void TearDown() override
    {
        qkErrorManager::Get()->SetDefaultHandler(m_Previous);
        ParticleWorld::Uninstall();
    }
    std::string File(const char* name) const { return (m_Temp.Path() / name).string(); }

    vhTempFolder m_Temp;
    linkParticle m_Particles;
    qmMatrix m_Matrix;
    sgNode m_Parent;
    qkErrorHandler m_Previous = nullptr;
};

} // namespace

TEST_F(linkParticleTest, TheExtensionChoosesTheNodeWithoutRegardToCaseAndAnyOtherMakesNothing)
{
    // A kind of -1 marks a file for which Setup must fail and make no node.
    const struct
    {
        const char* m_File;
        int32_t m_Kind;
    } rows[] = {{"smoke.sspray", entParticleHooks::SYSTEM_SPRAY},
                {"dust.SSpray", entParticleHooks::SYSTEM_SPRAY},
                {"cloud.pcloud", entParticleHooks::SYSTEM_POINT_CLOUD},
                {"fog.PCLOUD", entParticleHooks::SYSTEM_POINT_CLOUD},
                {"fire.spray", -1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_File);
        // Cleared for each row, so the comparison below sees the nodes of this Setup alone.
        ParticleWorld::s_Made.clear();
        linkParticleLink* link = m_Particles.NewLink();
        const bool ok = m_Particles.Setup(*link, File(row.m_File).c_str(), m_Matrix, 5.0f, &m_Parent, true, true);
        EXPECT_EQ(ok, row.m_Kind >= 0);
        if (row.m_Kind >= 0)
        {
            ASSERT_EQ(ParticleWorld::s_Made, std::vector<int32_t>{row.m_Kind});
            EXPECT_NE(link->GetSystem(), nullptr);
            EXPECT_TRUE(link->IsRestartPending());
            EXPECT_FLOAT_EQ(link->GetLifeTime(), 5.0f);
        }
        else
        {
            EXPECT_TRUE(ParticleWorld::s_Made.empty());
            EXPECT_EQ(link->GetSystem(), nullptr);
            ASSERT_FALSE(ParticleWorld::s_Reports.empty());
            EXPECT_NE(ParticleWorld::s_Reports.back().find("Partile format unknow"), std::string::npos);
        }
    }
    // The extension is a known one here, so the report must be about the absent file and not about
    // the format.
    linkParticleLink* missing = m_Particles.NewLink();
    EXPECT_FALSE(m_Particles.Setup(*missing, File("none.sspray").c_str(), m_Matrix, 1.0f, &m_Parent, false, false));
    EXPECT_NE(ParticleWorld::s_Reports.back().find("Particle not found <"), std::string::npos);
}

TEST_F(linkParticleTest, ALifeTimeOfMinusOneNeverEndsByTimeOnlyWhenTheSystemDies)
{
    linkParticleLink* link = m_Particles.NewLink();
    ASSERT_TRUE(m_Particles.Setup(*link, File("smoke.sspray").c_str(), m_Matrix, -1.0f, &m_Parent, false, false));
    // 100 updates of 1000 add up to the elapsed 100000 checked below. With a life time of -1 that
    // sum ends nothing.
    for (int i = 0; i < 100; ++i)
        m_Particles.UpdateAll(1000.0f, i * 1000.0);
    EXPECT_TRUE(m_Particles.HasLink(link));
    // The system is restarted once, while every one of the 100 updates advances it, the first
    // included.
    EXPECT_EQ(ParticleWorld::s_Restarts, 1);
    EXPECT_EQ(ParticleWorld::s_Advances, 100);
    EXPECT_FLOAT_EQ(link->GetElapsed(), 100000.0f);
    // Only the alive answer changes, so the removal in the next short update can have no other
    // cause.
    ParticleWorld::s_Alive[link->GetSystem()] = false;
    m_Particles.UpdateAll(1.0f, 0.0);
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
}

TEST_F(linkParticleTest, ALifeTimeEndsTheLinkUnlessItIsKept)
{
    linkParticleLink* ends = m_Particles.NewLink();
    linkParticleLink* kept = m_Particles.NewLink();
    ASSERT_TRUE(m_Particles.Setup(*ends, File("smoke.sspray").c_str(), m_Matrix, 2.0f, &m_Parent, false, false));
    ASSERT_TRUE(m_Particles.Setup(*kept, File("smoke.sspray").c_str(), m_Matrix, 2.0f, &m_Parent, false, false));
    // The two links differ in this flag alone; file, life time and updates are the same.
    kept->SetKeep(true);
    m_Particles.UpdateAll(1.0f, 1.0);
    EXPECT_EQ(m_Particles.GetLinkCount(), 2u);
    // The elapsed time reaches 1 + 1 = 2, exactly the life time. Reaching it is enough, and the
    // link is gone within the same update.
    m_Particles.UpdateAll(1.0f, 2.0);
    EXPECT_FALSE(m_Particles.HasLink(ends));
    EXPECT_TRUE(m_Particles.HasLink(kept));
}

TEST_F(linkParticleTest, ALinkFinishedTwiceInOneFrameIsDeletedOnce)
{
    linkParticleLink* link = m_Particles.NewLink();
    ASSERT_TRUE(m_Particles.Setup(*link, File("cloud.pcloud").c_str(), m_Matrix, -1.0f, &m_Parent, false, false));
    m_Particles.PushFinished(link);
    // The same link is queued by its pointer and again through its system, as when two callers end
    // it in one frame.
    m_Particles.FinishBySystem(link->GetSystem());
    m_Particles.PushFinished(nullptr);
    // The null push adds nothing, but the duplicate stays in the list. DeleteFinished therefore
    // has to recognise a link that it has already deleted, or it would delete it twice.
    EXPECT_EQ(m_Particles.GetFinished().size(), 2u);
    m_Particles.DeleteFinished();
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
    EXPECT_EQ(m_Particles.GetDeletedCount(), 1u);
    EXPECT_TRUE(m_Particles.GetFinished().empty());
}

TEST_F(linkParticleTest, ALinkWithoutASystemEndsAtTheNextUpdate)
{
    // Setup is not called, so the link has no system that could be alive.
    m_Particles.NewLink();
    m_Particles.UpdateAll(1.0f, 1.0);
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
}

TEST_F(linkParticleTest, DeletingALinkClearsItsOwnersFieldAndAnOwnerThatGoesFirstIsForgotten)
{
    entBuilding owner;
    linkParticleLink* link = m_Particles.NewLink();
    // SetOwner writes both sides: the link knows its owner and the owner's field points back at
    // the link.
    link->SetOwner(&owner);
    EXPECT_EQ(owner.GetParticleLink(), link);
    m_Particles.PushFinished(link);
    m_Particles.DeleteFinished();
    EXPECT_EQ(owner.GetParticleLink(), nullptr);

    linkParticleLink* outlived = m_Particles.NewLink();
    {
        entBuilding brief;
        // The building dies at the end of this block while the link lives on, so its destruction
        // has to clear the link's owner.
        outlived->SetOwner(&brief);
    }
    EXPECT_EQ(outlived->GetOwner(), nullptr);
    // Deleting a link clears its owner's field. With the owner not forgotten above, this would
    // write into a destroyed building.
    m_Particles.Reset();
    EXPECT_EQ(m_Particles.GetLinkCount(), 0u);
}
