// Tests of the electricity and waste manager: which list a building joins, the lazy totals, the conversion of a
// surplus or deficit into money, the month booked to a player, and the block written to a file and read back.
#include "simElectricityManager.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "vhKeptHooks.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Drives the electricity manager with invented figures in place of buildings. Entity passes the
// address of a simElectricityFigures off as an entBase pointer and the hook filled in SetUp casts
// it back, so such a pointer may only be compared or handed to that hook, never used as a real
// entity. Registering, unregistering or the citizen hook's mark makes the totals stale, and the
// next Process sums them from the lists. The money and file tests skip the lists and set the
// totals directly.
entBase* Entity(simElectricityFigures& figures)
{
    return reinterpret_cast<entBase*>(&figures);
}

class simElectricityManagerTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        // The figures are copied out at each call, so a test changes a building by editing its
        // struct in place; the manager notices only when it sums again.
        simGetRuleHooks().m_GetElectricityFigures = [](const entBase* e, simElectricityFigures& out) {
            out = *reinterpret_cast<const simElectricityFigures*>(e);
            return true;
        };
    }
    void TearDown() override
    {
        // The loaded version is shared by the whole process. The file test lowers it to 38 and 29,
        // which would change what later tests read.
        wdSetLoadedVersion(wdDATA_VERSION);
        fwkFolderTest::TearDown();
    }

    // The table is made first and the hooks kept next, so that what a test fills goes back when it ends.
    simRuleHooks& m_Rules = simGetRuleHooks();
    vhKeptHooks m_Kept;
    // Declared after m_Kept and therefore destroyed before it, so the manager goes while the
    // test's hooks are still in place.
    simElectricityManager m_Manager{nullptr};
};

TEST_F(simElectricityManagerTest, ABuildingJoinsTheListsOfItsValuesAndTheTotalsFollowLazily)
{
    simElectricityFigures plant;
    plant.m_ProduceBase = 1000.0f;
    plant.m_ProduceByWorker = 10.0f;
    plant.m_Workers = 5;
    plant.m_UpkeepByWorker = 2.0f;
    plant.m_UpkeepFixed = 100.0f;
    simElectricityFigures house;
    house.m_UsedByPerson = 3.0f;
    house.m_PolluteBase = 1.0f;
    house.m_PolluteByPerson = 0.5f;
    house.m_Residents = 4;
    simElectricityFigures treater;
    treater.m_TreatBase = 7.0f;
    simElectricityFigures none;
    m_Manager.Register(Entity(plant));
    // The house has both a consumption and a pollution figure, so it joins two lists with one
    // call.
    m_Manager.Register(Entity(house));
    m_Manager.Register(Entity(treater));
    m_Manager.Register(Entity(none));
    m_Manager.Register(Entity(plant));
    EXPECT_EQ(m_Manager.GetProducers().size(), 1u) << "registering again moves, never doubles";
    EXPECT_EQ(m_Manager.GetUsers().size(), 1u);
    EXPECT_EQ(m_Manager.GetPolluters().size(), 1u);
    ASSERT_EQ(m_Manager.GetTreaters().size(), 1u);
    EXPECT_EQ(m_Manager.GetTreaters()[0], Entity(treater)) << "a treater only is a treater and nothing else";
    EXPECT_FALSE(simElectricityManager::IsConcerned(Entity(none)));
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityProduced, 0.0f) << "nothing is summed before the next Process";
    m_Manager.Process();
    EXPECT_FALSE(m_Manager.IsDirty());
    // The totals combine a fixed part with a part per head: 1000 + 10 * 5 workers produced, 100 +
    // 2 * 5 upkeep, 3 * 4 residents used, and 1 + 0.5 * 4 waste.
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityProduced, 1050.0f);
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityUpkeep, 110.0f);
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityUsed, 12.0f);
    EXPECT_FLOAT_EQ(m_Manager.m_WasteProduced, 3.0f);
    EXPECT_FLOAT_EQ(m_Manager.m_WasteTreated, 7.0f);
    m_Manager.Unregister(Entity(plant));
    // Unregistering marks the totals too, otherwise this Process would keep the 1050 of the plant
    // that has gone.
    m_Manager.Process();
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityProduced, 0.0f);
    // The reset empties the lists and leaves the totals until the next change.
    m_Manager.Reset();
    EXPECT_TRUE(m_Manager.GetUsers().empty());
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityUsed, 12.0f);
}

TEST_F(simElectricityManagerTest, AChangeOfWorkersMarksTheTotalsWhichFollowAtTheNextProcess)
{
    // Ignite has to come first: it connects the manager to the m_MarkUtilityBalance hook called
    // below, and Shutdown disconnects it again.
    ASSERT_TRUE(m_Manager.Ignite(""));
    simElectricityFigures plant;
    plant.m_ProduceByWorker = 10.0f;
    plant.m_UpkeepByWorker = 2.0f;
    plant.m_Workers = 5;
    m_Manager.Register(Entity(plant));
    m_Manager.Process();
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityProduced, 50.0f);
    // Two workers hired: the job component marks the balances, and the next Process sums them again.
    plant.m_Workers = 7;
    // With no mark set this call must leave the old 50, although the figures already say 7 * 10.
    m_Manager.Process();
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityProduced, 50.0f) << "nothing marked, nothing summed";
    simGetCitizenHooks().m_MarkUtilityBalance();
    EXPECT_TRUE(m_Manager.IsDirty());
    m_Manager.Process();
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityProduced, 70.0f);
    EXPECT_FLOAT_EQ(m_Manager.m_ElectricityUpkeep, 14.0f);
    m_Manager.Shutdown();
    EXPECT_FALSE(simGetCitizenHooks().m_MarkUtilityBalance.IsFilled());
}

TEST_F(simElectricityManagerTest, ASurplusIsSoldAtAFallingPriceAndADeficitCostsUpToItsLimit)
{
    const simElectricityManager::Conversion defaults;
    float factor = 0.0f;
    EXPECT_NEAR(simElectricityManager::Convert(20000.0f, defaults, factor), 7482.0f, 1.0f);
    // The price per unit is a sum of two falling exponentials, about 0.2943 + 0.0798 = 0.3741, and
    // 20000 units at that price bring about 7482.
    EXPECT_NEAR(factor, 0.8 * std::exp(-1.0) + 0.08 * std::exp(-0.0025), 1e-6);
    // A deficit is charged at a factor of 1 and stops at a floor of one million, so -2000000
    // becomes -1000000 while the -300 below passes unchanged.
    EXPECT_FLOAT_EQ(simElectricityManager::Convert(-2000000.0f, defaults, factor), -1000000.0f);
    EXPECT_FLOAT_EQ(factor, 1.0f);
    EXPECT_FLOAT_EQ(simElectricityManager::Convert(-300.0f, defaults, factor), -300.0f);

    // The player manager is never handed to m_Manager; BookMonth gets an index and finds the
    // player by itself, so this object must be alive when it runs.
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    players.GetPlayer(1)->SetMoney(0.0f);
    players.GetPlayer(2)->SetMoney(0.0f);
    m_Manager.m_ElectricityProduced = 20000.0f;
    m_Manager.m_WasteProduced = 100.0f;
    m_Manager.BookMonth(1);
    // Untreated waste is a deficit: 0 treated less 100 produced costs 100, taken from the 7482
    // earned by the electricity.
    EXPECT_NEAR(players.GetPlayer(1)->GetMoney(), 7482.0f - 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(players.GetPlayer(2)->GetMoney(), 0.0f) << "only the player booked is paid";
    m_Manager.m_ElectricityUpkeep = 482.0f;
    // Upkeep is subtracted after the conversion, 7482 - 482. Taken from the 20000 units beforehand
    // it would give another result.
    EXPECT_NEAR(m_Manager.GetElectricityBalance(), 7000.0f, 1.0f);
    // Only three players exist, so index 7 finds none; the call simply has to return.
    m_Manager.BookMonth(7);
}

TEST_F(simElectricityManagerTest, TheBlockReadsBackFromAFileAndAnOlderSituationHasNone)
{
    // Six different values, so that a total read back into the wrong member shows up.
    m_Manager.m_ElectricityProduced = 1.5f;
    m_Manager.m_ElectricityUsed = 2.5f;
    m_Manager.m_WasteTreated = 3.5f;
    m_Manager.m_WasteProduced = 4.5f;
    m_Manager.m_ElectricityUpkeep = 5.5f;
    m_Manager.m_WasteUpkeep = 6.5f;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Manager.Serialize(out));
    // Four bytes of head and six totals of four bytes, 28 in all.
    ASSERT_EQ(out.GetLength(), 4u + 6u * 4u);
    Write("simElectricityManager.situation.auto",
          std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength()));
    std::ifstream file(PathOf("simElectricityManager.situation.auto"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The version is set before Serialize because it decides whether a block is expected at all.
    // The size may be smaller than the file to imitate a cut one.
    const auto Read = [&bytes](simElectricityManager& into, uint32_t version, size_t size) {
        wdSetLoadedVersion(version);
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(size)));
        in.SetMode(qkSTREAM_MODE_READ);
        return into.Serialize(in);
    };
    simElectricityManager read(nullptr);
    ASSERT_TRUE(Read(read, 38, bytes.size()));
    EXPECT_FLOAT_EQ(read.m_WasteProduced, 4.5f);
    EXPECT_FLOAT_EQ(read.m_WasteUpkeep, 6.5f);
    simElectricityManager old(nullptr);
    EXPECT_FALSE(Read(old, 29, bytes.size())) << "data version 29 reads no electricity block";
    EXPECT_FLOAT_EQ(old.m_WasteProduced, 0.0f);
    EXPECT_TRUE(old.IsDirty()) << "the totals are recomputed from the lists";
    simElectricityManager cut(nullptr);
    // Ten bytes hold the head, one whole total and half of the next, so the reader has values in
    // hand before it meets the end.
    EXPECT_FALSE(Read(cut, 38, 10));
    EXPECT_FLOAT_EQ(cut.m_WasteProduced, 0.0f) << "a cut block changes nothing";
}

} // namespace
