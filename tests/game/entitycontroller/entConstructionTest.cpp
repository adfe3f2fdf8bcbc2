// Tests of the construction sites and their manager: the progress of a site, the half-way and completion steps,
// demolitions, level changes, the step clock, decay records, conversions, the block and the link pass.
#include "entConstruction.h"
#include "entConstructionManager.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "linkParticle.h"
#include "sgNode.h"

#include <array>
#include <cstring>
#include <vector>

// An entity that records how its site ended.
class entRecordingBuilding : public entBuilding
{
public:
    // The outcome is noted before the base class acts on it, so the record does not depend on what
    // the base does to the building.
    void EndConstruction(bool finished) override
    {
        m_Ends.push_back(finished);
        entBuilding::EndConstruction(finished);
    }
    // One entry for each end, in order: true for a completion, false for a demolition. Tests
    // compare the whole vector, so a second end of the same building would fail them as surely as
    // a wrong one.
    std::vector<bool> m_Ends;
};

// Shares one site manager between the tests' buildings. StartConstruction, Close and
// StartConversion are given no manager, yet the sites, records and conversions they make turn up
// in m_Sites, which the tests then advance by hand.
class entConstructionTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        // Ten seconds make each second worth ten percent, and many of the numbers below rest on
        // that: a step of 2.5 s is 25 percent. A test that needs another duration sets it before
        // it starts the site.
        Prototype("villa")->m_ConstructionDuration = 10.0f;
    }

    // A building of the test's own class, entered in the manager like any other.
    entRecordingBuilding* MakeRecording(const char* prototype = "villa")
    {
        // Built by hand because Make picks the class from a constant and returns an entBase, so it
        // cannot yield this test class. No test deletes the result; it leaves through the
        // manager's Reset or ProcessDestructions.
        entRecordingBuilding* entity = qkNEW(qkMEM_CAT_DEFAULT, entRecordingBuilding);
        entity->SetPlayerID(0);
        entity->SetPrototype(Prototype(prototype), true);
        entity->CreateGraphicAndNotify(0);
        entity->SetPosition(100.0f, 200.0f, 30.0f);
        m_Manager.GetIdRegister()->AssignEntityId(entity);
        m_Manager.AddEntity(entity);
        return entity;
    }

    entConstructionManager m_Sites;
    linkParticle m_Particles;
};

TEST_F(entConstructionTest, ATenSecondSiteAtTwoAndAHalfSecondsAStepShowsItsQuartersAndEndsAtAHundred)
{
    entRecordingBuilding* building = MakeRecording();
    entConstruction* site = building->StartConstruction();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(building->GetConstruction(), site);
    EXPECT_FLOAT_EQ(site->GetDuration(), 10.0f);
    // Hidden by hand so that the graphic can become visible again only through the site's own
    // half-way step.
    building->GetGraphic()->Hide();
    // Each row is the state after one more step of 2.5 s. The half-way step falls exactly on 50
    // percent, in the second row, and the end on the fourth.
    const struct
    {
        float m_Percent;
        bool m_Half;
        bool m_Shown;
        size_t m_Ends;
    } steps[] = {{25.0f, false, false, 0}, {50.0f, true, true, 0}, {75.0f, true, true, 0}, {100.0f, true, true, 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Percent);
        ASSERT_EQ(m_Sites.GetSites().size(), 1u);
        m_Sites.Process(2.5f);
        // The completed site is deleted at the end of its step.
        if (step.m_Ends == 0)
        {
            EXPECT_FLOAT_EQ(site->GetPercent(), step.m_Percent);
            EXPECT_EQ(site->IsHalfWay(), step.m_Half);
        }
        // The building outlives its site, so these two checks also hold for the last row, where
        // the site pointer is already dangling.
        EXPECT_EQ(!building->GetGraphic()->IsHidden(), step.m_Shown);
        EXPECT_EQ(building->m_Ends.size(), step.m_Ends);
    }
    // The site completed in the frame that reached 100 and was deleted at its end.
    EXPECT_TRUE(m_Sites.GetSites().empty());
    EXPECT_EQ(building->GetConstruction(), nullptr);
    EXPECT_EQ(building->m_Ends, std::vector<bool>{true});
}

TEST_F(entConstructionTest, TheStepClockEndsASiteAtTheSameStepWhateverTheFrames)
{
    // A 10 s site; the simulation steps every 200 ms of its clock. Frames of 16 ms and of 33 ms see the step
    // clock at their own moments; the site must end at the same step.
    auto run = [this](int64_t frame) {
        // Clears the building of the previous run, so that each run has a single site starting
        // from nothing.
        m_Manager.Reset();
        entRecordingBuilding* building = MakeRecording();
        building->StartConstruction();
        uint64_t step = 0;
        // The second run takes the clock back to 0 after the first left it near 10000. This call
        // shows the manager the new start before any frame counts.
        m_Sites.ProcessStepClock(step);
        for (int64_t now = 0; now < 60000; now += frame)
        {
            // Rounds the frame time down to the last full step. With 16 ms frames the step 200 is
            // first seen at 208 and then repeated up to 384; with 33 ms frames it is first seen at
            // 231. A repeated value must therefore add no time to the site.
            step = static_cast<uint64_t>(now / 200) * 200;
            m_Sites.ProcessStepClock(step);
            if (!building->m_Ends.empty())
                return step;
        }
        // Reached when the site has not ended within 60 s. Two such runs would compare equal, and
        // it is the lower bound below that turns the 0 into a failure.
        return uint64_t{0};
    };
    const uint64_t at16 = run(16);
    const uint64_t at33 = run(33);
    EXPECT_EQ(at16, at33);
    // Fifty steps of 0.2 s in single precision reach the end at the fiftieth step or the next.
    EXPECT_GE(at16, 10000u);
    EXPECT_LE(at16, 10200u);
}

TEST_F(entConstructionTest, ADemolitionEndsAtItsFirstStepWithFailureAndRemovesItsOwner)
{
    entRecordingBuilding* building = MakeRecording();
    building->StartConstruction();
    // Despite its name, CreateConstruction starts the demolition; StartConstruction above is the
    // call that builds. The two kinds are kept in separate lists.
    entConstruction* demolition = building->CreateConstruction();
    ASSERT_NE(demolition, nullptr);
    EXPECT_TRUE(building->IsRemoving());
    EXPECT_EQ(m_Sites.GetDemolitions().size(), 1u);
    // A single millisecond is enough: a demolition does not wait for the building's ten seconds.
    m_Sites.Process(0.001f);
    // The construction site was queued by the demolition and went without ending; the demolition ended once.
    EXPECT_EQ(building->m_Ends, std::vector<bool>{false});
    EXPECT_TRUE(m_Sites.GetSites().empty());
    EXPECT_TRUE(m_Sites.GetDemolitions().empty());
    EXPECT_TRUE(building->IsPendingDestruction() || building->IsRemoving());
    // The entity leaves the manager here, so everything read from the building has to stand above
    // this call.
    m_Manager.ProcessDestructions();
    EXPECT_EQ(m_Manager.GetCount(), 0u);
}

TEST_F(entConstructionTest, TheInstantFlagReachesAHundredAtOnceButTheHalfWayStepTakesThatFrame)
{
    m_Sites.SetInstant(true);
    entRecordingBuilding* building = MakeRecording();
    entConstruction* site = building->StartConstruction();
    // The percentage jumps to 100, but this step is spent on passing half way. The site is
    // therefore still alive and can be read below; after the next step it is gone.
    m_Sites.Process(0.1f);
    EXPECT_FLOAT_EQ(site->GetPercent(), 100.0f);
    EXPECT_TRUE(building->m_Ends.empty());
    m_Sites.Process(0.1f);
    EXPECT_EQ(building->m_Ends, std::vector<bool>{true});
}

TEST_F(entConstructionTest, ASiteWithoutADurationCompletesAtItsNextStep)
{
    // Zero and negative durations must both be caught before the elapsed time is divided by them.
    // Unlike the instant flag, they need no second step to complete.
    for (float duration : {0.0f, -5.0f})
    {
        SCOPED_TRACE(duration);
        Prototype("villa")->m_ConstructionDuration = duration;
        entRecordingBuilding* building = MakeRecording();
        building->StartConstruction();
        m_Sites.Process(0.2f);
        EXPECT_EQ(building->m_Ends, std::vector<bool>{true});
        EXPECT_FALSE(building->GetGraphic()->IsHidden());
    }
}

TEST_F(entConstructionTest, ALevelChangeAppliesTheNewHouseAtSeventyFivePercentAndCompletesAsAConstruction)
{
    Prototype("house2")->m_ConstructionDuration = 4.0f;
    entStanding* house = static_cast<entStanding*>(Make(entCLASS_STANDING, "house"));
    house->SetEvolutionTarget(Prototype("house2"));
    house->ChangeLevel(1);
    entConstruction* site = house->GetConstruction();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetKind(), entConstruction::KIND_LEVEL_CHANGE);
    // The owner still has the old prototype at this point, so it is the duration of "house" that
    // TakeOwnerValues brings into the running site. With 4 s, the steps below land on 50, 75 and
    // 100 percent.
    Prototype("house")->m_ConstructionDuration = 4.0f;
    site->TakeOwnerValues();
    m_Sites.Process(2.0f);
    EXPECT_EQ(house->GetPrototype(), Prototype("house"));
    // 3 s of 4 s is 75 percent: the owner takes the new prototype and variant and loses its
    // evolution target, while the same site object carries on under the construction kind for its
    // last quarter.
    m_Sites.Process(1.0f);
    EXPECT_EQ(house->GetPrototype(), Prototype("house2"));
    EXPECT_EQ(site->GetKind(), entConstruction::KIND_CONSTRUCTION);
    EXPECT_EQ(house->GetEvolutionTarget(), nullptr);
    EXPECT_EQ(house->GetVariant(), 1u);
    m_Sites.Process(1.0f);
    EXPECT_EQ(house->GetConstruction(), nullptr);
    // The same level again starts no site.
    house->ChangeLevel(1);
    EXPECT_EQ(house->GetConstruction(), nullptr);
}

TEST_F(entConstructionTest, AClosedBuildingDecaysByItsRateOncePerSecondAndAPeriodOfZeroMakesNoRecord)
{
    Prototype("villa")->m_ErosionRatio = 20.0f; // period 20 × 10 × 0.01 = 2 s, rate 100 / 2 = 50
    entBase* building = Make(entCLASS_BUILDING, "villa");
    building->SetHitPoints(100.0f);
    building->Close();
    ASSERT_EQ(m_Sites.GetDamageRecords().size(), 1u);
    // A reference into a record that Open removes further down; it must not be used after that
    // call.
    const entDamageRecord& record = *m_Sites.GetDamageRecords()[0];
    EXPECT_FLOAT_EQ(record.m_Rate, 50.0f);
    EXPECT_FLOAT_EQ(record.m_HalfTime, 1.0f);
    // Damage falls once a full second has gathered, so half a second costs nothing. The next half
    // completes the second and takes the whole rate at once: 100 - 50 = 50. That moment is also
    // the half time of 1 s, which sets the flag.
    m_Sites.Process(0.5f);
    EXPECT_FLOAT_EQ(building->GetHitPoints(), 100.0f);
    m_Sites.Process(0.5f);
    EXPECT_FLOAT_EQ(building->GetHitPoints(), 50.0f);
    EXPECT_EQ(record.m_HalfFlag, 1u);
    building->Open();
    EXPECT_TRUE(m_Sites.GetDamageRecords().empty());

    // A ratio of zero or less gives a period that cannot serve as a divisor for the rate, so
    // closing such a building leaves no record.
    for (float ratio : {0.0f, -3.0f})
    {
        Prototype("school")->m_ErosionRatio = ratio;
        Make(entCLASS_BUILDING, "school")->Close();
        EXPECT_TRUE(m_Sites.GetDamageRecords().empty()) << ratio;
    }
}

TEST_F(entConstructionTest, AConversionFinishesOnceItsMarkerReachesAHundred)
{
    entBase* building = Make(entCLASS_BUILDING, "villa");
    // The conversion takes this clock value as its start, so it has to be set before
    // StartConversion. At 1500 the marker is (1500 - 1000) / 10 = 50, and at 2000 it is 100, which
    // ends the conversion.
    entTestCity::s_StepTime = 1000;
    building->StartConversion(qkString("school"));
    ASSERT_EQ(m_Sites.GetConversions().size(), 1u);
    // The marker is the milliseconds since the start divided by the construction duration (10).
    entTestCity::s_StepTime = 1500;
    m_Sites.Process(0.5f);
    EXPECT_EQ(building->GetConversionMarker(), 50);
    entTestCity::s_StepTime = 2000;
    m_Sites.Process(0.5f);
    EXPECT_TRUE(m_Sites.GetConversions().empty());
    // -1 marks a building with no conversion running, distinct from 0, which is a conversion just
    // begun.
    EXPECT_EQ(building->GetConversionMarker(), -1);
    EXPECT_EQ(building->GetPrototype(), Prototype("school"));
}

TEST_F(entConstructionTest, TheBlockSavesAndLoadsSitesAndRecordsAndDropsThoseWhoseOwnersAreGone)
{
    Prototype("villa")->m_ErosionRatio = 20.0f;
    // The order of creation matters: after the load the two buildings are found again as entities
    // 0 and 1, since the old pointers no longer serve.
    entBase* a = Make(entCLASS_BUILDING, "villa", 0, 10.0f, 20.0f);
    entBase* b = Make(entCLASS_BUILDING, "villa", 0, 30.0f, 40.0f);
    a->StartConstruction();
    m_Sites.Process(2.5f);
    b->Close();
    // A site of a building that is not in the entity block: its owner does not resolve after the load.
    entBuilding orphan;
    // Attached and added by hand, as the owner never enters the entity manager. The site is saved
    // like any other but refers to an entity that the block does not hold.
    entConstruction* lost = qkNEW(qkMEM_CAT_DEFAULT, entConstruction, entConstruction::KIND_CONSTRUCTION);
    lost->Attach(&orphan);
    m_Sites.AddSite(lost);

    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    // Entities and sites are saved within one link session, entities first, so that a site's owner
    // can be written as a reference to an entity of the same save. The load below must read the
    // two blocks in the same order.
    m_Links.BeginSave();
    ASSERT_TRUE(m_Manager.Save(out));
    ASSERT_TRUE(m_Sites.Serialize(out));
    m_Links.EndSave();

    qkStreamBin in;
    in.CreateCopy(out.GetBuffer(), out.GetLength());
    in.SetMode(qkSTREAM_MODE_READ);
    m_Links.Reset();
    ASSERT_TRUE(m_Manager.Load(in));
    ASSERT_TRUE(m_Sites.Serialize(in));
    // Loading alone drops nothing: both sites are present until the link pass tries to resolve
    // their owners.
    EXPECT_EQ(m_Sites.GetSites().size(), 2u);
    // Entities link before the sites that point to them, and the link table is freed last because
    // both passes need it.
    m_Manager.Link();
    m_Sites.Link();
    m_Links.Free();

    ASSERT_EQ(m_Sites.GetSites().size(), 1u);
    const entConstruction* site = m_Sites.GetSites()[0];
    EXPECT_EQ(site->GetOwner(), m_Manager.GetEntity(0));
    EXPECT_EQ(m_Manager.GetEntity(0)->GetConstruction(), site);
    EXPECT_FLOAT_EQ(site->GetPercent(), 25.0f);
    EXPECT_FLOAT_EQ(site->GetElapsed(), 2.5f);
    EXPECT_FLOAT_EQ(site->GetDuration(), 10.0f);
    EXPECT_FLOAT_EQ(site->GetAttachPosition().x, 10.0f);
    ASSERT_EQ(m_Sites.GetDamageRecords().size(), 1u);
    EXPECT_EQ(m_Sites.GetDamageRecords()[0]->m_Entity, m_Manager.GetEntity(1));
    EXPECT_EQ(CountReports("a site whose owner no longer exists is dropped"), 1u);
}

TEST_F(entConstructionTest, ASiteRecordOfVersionZeroReadsWithoutTranslationAndPosition)
{
    // A version-0 site record: header, start tag, owner 0, reserved, elapsed 4, percent 40, kind 1, half 0.
    std::vector<uint8_t> bytes;
    // Appends field by field, so no struct padding gets into the record. The bytes go in the
    // machine's own order.
    auto put = [&bytes](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    const uint32_t header = 0x80000000u, owner = 0;
    const uint16_t start = 0xBEBE, end = 0xEDED;
    const float reserved = 7.0f, elapsed = 4.0f, percent = 40.0f;
    const int32_t kind = 1;
    const uint8_t half = 0;
    put(&header, 4);
    put(&start, 2);
    put(&owner, 4);
    put(&reserved, 4);
    put(&elapsed, 4);
    put(&percent, 4);
    // The kind starts seven bytes from the end: four of its own, one for the half flag and two for
    // the end tag. The last part of this test overwrites its first byte there.
    put(&kind, 4);
    put(&half, 1);
    put(&end, 2);
    qkStreamBin in;
    in.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    // Starts as a demolition so that the construction kind found afterwards can only have come
    // from the record.
    entConstruction site(entConstruction::KIND_DEMOLITION);
    ASSERT_TRUE(site.Serialize(in));
    EXPECT_EQ(site.GetKind(), entConstruction::KIND_CONSTRUCTION);
    EXPECT_FLOAT_EQ(site.GetPercent(), 40.0f);
    EXPECT_FLOAT_EQ(site.GetReservedValue(), 7.0f);
    EXPECT_FLOAT_EQ(site.GetInitialTranslation().z, 0.0f);
    EXPECT_FLOAT_EQ(site.GetAttachPosition().x, 0.0f);
    // A kind outside 0 to 2 is damage.
    bytes[bytes.size() - 7] = 9;
    // A second stream is needed because the first has already been read through and was filled
    // before the kind was changed.
    qkStreamBin bad;
    bad.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bad.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(site.Serialize(bad));
}

TEST_F(entConstructionTest, ACountRunningPastTheBlockFailsWithoutMakingAnything)
{
    const uint32_t words[] = {0x80000000u, 0x0000BEBEu};
    std::vector<uint8_t> bytes(6);
    std::memcpy(bytes.data(), words, 4);
    std::memcpy(bytes.data() + 4, &words[1], 2);
    // Announces 2147483647 entries with no byte behind them. The count has to be checked against
    // what is left in the stream before anything is allocated for it.
    const uint32_t huge = 0x7FFFFFFFu;
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&huge), reinterpret_cast<const uint8_t*>(&huge) + 4);
    qkStreamBin in;
    in.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(m_Sites.Serialize(in));
    EXPECT_TRUE(m_Sites.GetDemolitions().empty());
}

TEST_F(entConstructionTest, RenderLowersARisingBuildingAndDrawsItsScaffoldOnlyWhileTheGaugesShow)
{
    entBase* building = Make(entCLASS_BUILDING, "villa", 0, 0.0f, 0.0f);
    building->SetBoundingBox(std::array<float, 6>{-100, -100, 0, 100, 100, 900}.data());
    entConstruction* site = building->StartConstruction();
    m_Sites.Process(3.0f); // 30 percent: factor 0.4, lowered by 0.6 × the height
    m_Sites.Render();
    const float height = building->GetHeight();
    // The factor is 30 × 0.013333334 = 0.4, so the building stands 0.6 of its height below ground;
    // a height of 900 would give -540. By this formula the lowering is used up at 75 percent.
    EXPECT_NEAR(building->GetPosition().z, -(1.0f - 30.0f * 0.013333334f) * height, 1e-3f);
    EXPECT_EQ(m_Sites.GetScaffolding().GetScaffoldingCount(), 1u);
    m_Sites.SetGaugesVisible(false);
    m_Sites.Render();
    // Hiding the gauges leaves the scaffold in place: the count neither drops to zero nor grows
    // with a second Render.
    EXPECT_EQ(m_Sites.GetScaffolding().GetScaffoldingCount(), 1u);
    (void)site;
}

TEST_F(entConstructionTest, SitesAndDecayRecordsAdvanceAlikeInOneCallOrInManySteps)
{
    // The simulation's time seen in steps of 200 ms, or in calls of 1400 ms: the sites end alike.
    Prototype("school")->m_ConstructionDuration = 10.0f;
    entConstruction* fineSite = Make(entCLASS_BUILDING, "villa")->StartConstruction();
    entConstruction* coarseSite = Make(entCLASS_BUILDING, "school")->StartConstruction();
    for (int call = 0; call < 3; ++call)
    {
        for (int step = 0; step < 7; ++step)
            fineSite->AdvanceMilliseconds(200);
        coarseSite->AdvanceMilliseconds(1400);
        // Compared exactly, not with a float tolerance: seven additions of 200 ms must give the
        // very same value as one of 1400 ms. The rounds end at 14, 28 and 42 percent, all before
        // the half-way step.
        EXPECT_EQ(fineSite->GetElapsed(), coarseSite->GetElapsed());
        EXPECT_EQ(fineSite->GetPercent(), coarseSite->GetPercent());
    }

    // A closed building (a period of 20 s, 50 hit points a second) loses the same in nine calls of 300 ms as in
    // one of 2700 ms: twice its rate, and the cycle keeps the 700 ms beyond.
    Prototype("rock")->m_ErosionRatio = 200.0f;
    // The period is 200 × 10 × 0.01 = 20 s, and 1000 damage points spread over it give the rate of
    // 50.
    Prototype("rock")->m_ConstructionDuration = 10.0f;
    Prototype("rock")->m_DamagePoints = 1000.0f;
    entBase* building = Make(entCLASS_BUILDING, "rock");
    struct Outcome
    {
        float m_HitPoints;
        uint64_t m_Cycle;
        uint64_t m_Elapsed;
        uint32_t m_Half;
    };
    // Each run starts from full hit points and a new record, because Close makes one and Open
    // removes it again.
    auto run = [&](uint64_t call, int calls) {
        building->SetHitPoints(1000.0f);
        building->Close();
        for (int i = 0; i < calls; ++i)
            m_Sites.ProcessMilliseconds(call);
        const entDamageRecord& record = *m_Sites.GetDamageRecords().back();
        // The values are copied out while the record still exists; Open below destroys it.
        const Outcome outcome{building->GetHitPoints(), record.m_CycleMilliseconds, record.m_ElapsedMilliseconds,
                              record.m_HalfFlag};
        building->Open();
        return outcome;
    };
    // The fine run completes a second at its fourth call (1200 ms, 200 kept) and again at its
    // seventh (1100 ms, 100 kept), then ends at 700. Setting the cycle to zero at each hit would
    // leave 300 instead.
    const Outcome fine = run(300, 9);
    const Outcome coarse = run(2700, 1);
    // Two whole seconds at 50 points each: 1000 - 100 = 900. The single long call must charge both
    // seconds, not just one.
    EXPECT_FLOAT_EQ(fine.m_HitPoints, 900.0f);
    EXPECT_EQ(fine.m_HitPoints, coarse.m_HitPoints);
    EXPECT_EQ(fine.m_Cycle, 700u);
    EXPECT_EQ(coarse.m_Cycle, 700u);
    EXPECT_EQ(fine.m_Elapsed, coarse.m_Elapsed);
    EXPECT_EQ(fine.m_Half, coarse.m_Half);
}
