// Tests of the scoring module: the medal check once per game second, the paused clock and the sandbox, the
// update operations and their guards, the building recount after a load, the level file and the saved record.
#include "simScoringTestSupport.h"

#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qpVariable.h"
#include "simCity.h"
#include "simIncendieModule.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_Satisfaction.h"
#include "simTerritoryHooks.h"
#include "wdTerrainHooks.h"

#include <cmath>

namespace {

// Drives one scoring module through the fixture: a test defines objectives, feeds figures with the
// Update calls, lets game time pass with Frame or Step, and reads back the next medal, the queued
// reports and the stored profile. The figures alone set the progress; a medal is awarded later, by
// the timed check. The suspension of building counts and the module pointer are shared by all
// modules, so a reset or a second module in a test reaches beyond the object it is called on. The
// record tests write tagged blocks by hand or with Serialize and read them through ReadBack, using
// values that differ from the current state to tell a read field from a kept one.
void DefineObjective(simScoringVictory& victory, uint32_t slot, E_SCO_Category category, float value)
{
    victory.GetObjective(slot)->SetCategory(category);
    victory.GetObjective(slot)->m_Value = value;
}

// Copies the written bytes up to the stream's length, so two records can be compared whole.
std::vector<uint8_t> ScoringBytes(qkStreamBin& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Reads from a copy of the written bytes, so the same record can be read again and the reader
// starts at its beginning. False means that either the copy or the module's Serialize failed.
bool ReadBack(simScoringModule& module, const qkStreamBin& out)
{
    qkStreamBin in;
    if (!in.CreateCopy(out.GetBuffer(), const_cast<qkStreamBin&>(out).GetLength()))
        return false;
    in.SetMode(qkSTREAM_MODE_READ);
    return module.Serialize(in);
}

const int32_t kShares[6] = {50, 50, 0, 0, 0, 0};

TEST_F(simScoringTest, BronzeIsWonAtTheFirstCheckAndSilverOneGameSecondLater)
{
    // With 60 citizens both targets are met before the first check, 60 of 50 being capped at 100
    // and 60 of 60 exactly 100. What spaces the two medals is therefore the check alone.
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Population, 50.0f);
    DefineObjective(*m_Scoring.GetVictory(1), 0, E_SCO_Category_Population, 60.0f);
    m_Scoring.UpdatePopulation(60, kShares);
    ASSERT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 100.0f);
    ASSERT_FLOAT_EQ(m_Scoring.GetVictory(1)->GetProgress(), 100.0f) << "exactly 100 % wins";

    Frame(600);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 0) << "not a game second yet";
    // The two steps add up to 1.2 s, which passes the second and runs one check.
    Frame(600);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1) << "one medal per check";
    EXPECT_EQ(Queued(), std::vector<std::string>{"MR_SCORING_BRONZE"});
    EXPECT_EQ(m_Reports.GetQueue()[0].m_Urgency, 5) << "the kind's priority with no bonus";
    EXPECT_EQ(m_Players.GetProfileMedal().GetBestMedal(), 0);
    EXPECT_EQ(StoredMedal(), 0) << "the profile is saved at once";
    // The 0.2 s beyond the second is dropped, not carried over.
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.0f);

    // A carried remainder would make 0.2 + 0.9 = 1.1 s and win silver here already; from 0 the
    // timer stays short of the second until the next 200 ms.
    Frame(900);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    Frame(200);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 2);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MR_SCORING_BRONZE", "MR_SCORING_SILVER"}));
    EXPECT_EQ(StoredMedal(), 1);

    Frame(5000);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 2) << "gold's victory has no objective: never won";
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.0f) << "a check that finds no medal starts the second again";
}

// The frame's processing checks nothing: only the city's steps do, whatever time the frames take.
TEST_F(simScoringTest, FramesAloneWinNoMedal)
{
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Population, 1.0f);
    m_Scoring.UpdatePopulation(10, kShares);
    for (int32_t i = 0; i < 10; ++i)
    {
        // Frame would also step the scoring, so the clock and Process are called directly.
        m_Clock.Advance(1000);
        m_Scoring.Process();
    }
    EXPECT_EQ(m_Scoring.GetNextMedal(), 0);
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.0f);
    // Steps of negative or unknown time add nothing either.
    m_Scoring.Step(-5.0f);
    // Were it added, the timer would stay no number for good, since every later sum and comparison
    // with it fails; the -5 above would hold back the next check by five seconds.
    m_Scoring.Step(std::nanf(""));
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.0f);
    m_Scoring.Step(0.6f);
    m_Scoring.Step(0.6f);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"MR_SCORING_BRONZE"});
}

// The city's step runs the check on its own game time, and its step state keeps the timer across a save and a
// load, the link after the load included: the reloaded game wins the medal at the step the saved one would.
TEST_F(simScoringTest, TheCitysStepChecksAndItsStepStateKeepsTheTimer)
{
    // Ten citizens meet a target of one at once, which leaves the timer as the one thing that
    // decides when the medal comes.
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Population, 1.0f);
    m_Scoring.UpdatePopulation(10, kShares);
    simCity city;
    city.Step(600);
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.6f);
    qkStreamBin state;
    state.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(city.GetStepState().Write(city, state));
    // A timer that has been set survives one link, so the link on the next line uses that up. The
    // loaded timer must then earn its own reprieve from Read.
    m_Scoring.SetCheckTimer(0.0f);
    m_Scoring.m_bLinkSituation();
    // The same stream is read back, so it goes to its start and changes mode first.
    state.Seek(0, qkSEEK_SET);
    state.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(city.GetStepState().Read(city, state));
    m_Scoring.m_bLinkSituation();
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.6f) << "the link after a load keeps the loaded timer";
    m_Scoring.m_bLinkSituation();
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.0f) << "any other link starts the second again";
    // If the link cleared this value, the step below would reach 0.6 s and win nothing; kept, it
    // makes 1.2 s.
    m_Scoring.SetCheckTimer(0.6f);
    m_Scoring.m_bLinkSituation();
    city.Step(600);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"MR_SCORING_BRONZE"});
}

TEST_F(simScoringTest, APausedClockTheSandboxAndTheSaveScreenAwardNothing)
{
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Population, 1.0f);
    m_Scoring.UpdatePopulation(10, kShares);
    m_Clock.SetPaused(true);
    // Frame skips the scoring's step while the clock is paused, so 20 s of frames add nothing to
    // the timer.
    for (int32_t i = 0; i < 20; ++i)
        Frame(1000);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 0) << "the clock gives no game time while paused";
    m_Clock.SetPaused(false);

    m_Players.m_Sandbox = true;
    // Three seconds would be enough for a check outside the sandbox. As none of it is stored,
    // leaving the sandbox starts a full second.
    Frame(3000);
    EXPECT_FLOAT_EQ(m_Scoring.GetCheckTimer(), 0.0f) << "in sandbox mode the timer does not even advance";
    m_Players.m_Sandbox = false;

    // The objective is met and time passes, so the hook's answer is what withholds the medal.
    simGetScoringHooks().m_IsSaveScreenShown = [] { return true; };
    Frame(3000);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 0);
    simGetScoringHooks().m_IsSaveScreenShown = nullptr;
    // 1.5 s is enough by itself, whatever the timer did while the save screen was up.
    Frame(1500);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    EXPECT_EQ(StoredMedal(), 0);
}

TEST_F(simScoringTest, PreviewsAndSuspendedCountingAreNotCountedUntilTheRecount)
{
    simScoringVictory& bronze = *m_Scoring.GetVictory(0);
    DefineObjective(bronze, 0, E_SCO_Category_Building_Category, 2.0f);
    bronze.GetObjective(0)->GetBuildingCategory()->m_Type = E_SCO_BuildingCategory_Hotel;
    simScoringEntity hotel;
    hotel.m_InWorld = true;
    hotel.m_IsHotel = true;
    // The preview differs from the hotel in m_InWorld alone, so that flag must be what keeps it
    // out of the count.
    simScoringEntity preview = hotel;
    preview.m_InWorld = false;

    m_Scoring.UpdateBuilding(AsEntity(preview), true);
    // A null entity is accepted and changes nothing.
    m_Scoring.UpdateBuilding(nullptr, true);
    EXPECT_EQ(bronze.GetObjective(0)->GetBuildingCategory()->m_Count, 0) << "a placement preview is never counted";
    m_Scoring.UpdateBuilding(AsEntity(hotel), true);
    EXPECT_FLOAT_EQ(bronze.GetProgress(), 50.0f);

    // Reset clears the progress and suspends counting but leaves the count itself at 1, as the
    // check after the next update shows. The suspension is asked of the class, not of one module,
    // and holds until a link lifts it.
    m_Scoring.Reset();
    EXPECT_TRUE(simScoringModule::IsSuspended());
    EXPECT_FLOAT_EQ(bronze.GetProgress(), 0.0f) << "a reset clears the progress";
    m_Scoring.UpdateBuilding(AsEntity(hotel), true);
    EXPECT_EQ(bronze.GetObjective(0)->GetBuildingCategory()->m_Count, 1) << "suspended: not counted";

    // After a load the counts start at 0 and the link recounts every entity once.
    bronze.GetObjective(0)->SetCategory(E_SCO_Category_Building_Category);
    // The kind is set again because it belongs to the parameter, which the category has just
    // renewed. An old count of 1 left in it would make 3 of the two hotels below.
    bronze.GetObjective(0)->GetBuildingCategory()->m_Type = E_SCO_BuildingCategory_Hotel;
    Listed().push_back(std::make_unique<simScoringEntity>(hotel));
    Listed().push_back(std::make_unique<simScoringEntity>(preview));
    Listed().push_back(std::make_unique<simScoringEntity>(hotel));
    // The link walks the listed entities, skips the preview and lifts the suspension; two hotels
    // of two give 100.
    EXPECT_TRUE(m_Scoring.m_bLinkSituation());
    EXPECT_FALSE(simScoringModule::IsSuspended());
    EXPECT_EQ(bronze.GetObjective(0)->GetBuildingCategory()->m_Count, 2);
    EXPECT_FLOAT_EQ(bronze.GetProgress(), 100.0f);
}

TEST_F(simScoringTest, UpdatesReachOnlyTheVictoriesStillToBeWon)
{
    // For fires fewer is better: a count of 0 gives 100 against a target of 0. A victory that gets
    // no figure stays at 0, so the progress tells which victories were updated.
    for (int32_t medal = 0; medal < 3; ++medal)
        DefineObjective(*m_Scoring.GetVictory(medal), 0, E_SCO_Category_Conflict_Fire, 0.0f);
    m_Scoring.SetNextMedal(1);
    m_Scoring.UpdateFires(0);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 0.0f) << "bronze is won: no longer updated";
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(1)->GetProgress(), 100.0f);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(2)->GetProgress(), 100.0f);
    // 3 lies past gold and -1 before bronze. Four fires would take gold from 100 to 0 if they
    // still reached it.
    for (int32_t next : {3, -1})
    {
        SCOPED_TRACE(next);
        m_Scoring.SetNextMedal(next);
        m_Scoring.UpdateFires(4);
        EXPECT_FLOAT_EQ(m_Scoring.GetVictory(2)->GetProgress(), 100.0f) << "no victory to update";
        Frame(2000);
        EXPECT_EQ(m_Scoring.GetNextMedal(), next) << "the check is off";
    }
    EXPECT_EQ(m_Scoring.GetVictory(3), m_Scoring.GetVictory(0)) << "an index above 2 names bronze";
    EXPECT_EQ(m_Scoring.GetVictory(-1), m_Scoring.GetVictory(0));
}

// The fire module's count of the last twelve months goes to the scoring when a month ends, not before: a victory
// of no fire at all holds until the month of the fire is over.
TEST_F(simScoringTest, TheFiresOfTheLastTwelveMonthsReachTheScoringWhenTheirMonthEnds)
{
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Conflict_Fire, 0.0f);
    simCity city;
    simIncendieModule fires(nullptr);
    // A month is a twelfth of a year, about 0.083, so 0.01 and 0.05 fall in the first month and
    // 0.09 in the second.
    city.SetTimeYear(0.01f);
    fires.Step(10000);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 100.0f) << "the counter starts with no fire";
    // The fire goes into the counter at once; the scoring hears of it at the first step in the new
    // month.
    fires.GetFireCounter().Add(1);
    city.SetTimeYear(0.05f);
    fires.Step(20000);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 100.0f) << "the month of the fire is not over";
    city.SetTimeYear(0.09f);
    fires.Step(30000);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 0.0f) << "one fire in the last twelve months";
    EXPECT_EQ(fires.GetFireCounter().GetTotal(), 1);
}

TEST_F(simScoringTest, TheConstructedSurfaceIsAShareOfTheMap)
{
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Surface_Constructed, 50.0f);
    m_Scoring.UpdateSurfaceConstructed(100.0f);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetObjective(0)->m_Current, 0.0f) << "without a map, no share";
    // 11 cells of 100 cm: a map of 10 m by 10 m; 25 square metres are a quarter of it.
    wdGetTerrainHooks().m_GetTerrainCells = [](uint32_t& x, uint32_t& y, float& size) {
        // The size is one less than the cell count: (11 - 1) x 100 cm is 10 m on each side.
        x = 11;
        y = 11;
        size = 100.0f;
        return true;
    };
    // 25 of 100 square metres is a share of 25 %, and against the target of 50 that is a progress
    // of 50. The objective thus holds the share and not the surface.
    m_Scoring.UpdateSurfaceConstructed(25.0f);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetObjective(0)->m_Current, 25.0f);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 50.0f);
    EXPECT_FLOAT_EQ(m_Scoring.GetConstructedSurface(), 25.0f);
}

TEST_F(simScoringTest, TheGlobalPointerIsClearedWithTheModule)
{
    EXPECT_EQ(simScoringModule::Get(), &m_Scoring);
    {
        // The module built last takes over the pointer. Its destruction leaves null and does not
        // hand the pointer back to the fixture's module, although that one still lives.
        simScoringModule other(nullptr);
        EXPECT_EQ(simScoringModule::Get(), &other);
    }
    EXPECT_EQ(simScoringModule::Get(), nullptr) << "a figure pushed in teardown goes nowhere";
}

TEST_F(simScoringTest, TheLevelFileSetsTheVictoriesByPropertyPaths)
{
    simScoringVictory& gold = *m_Scoring.GetVictory(2);
    DefineObjective(gold, 2, E_SCO_Category_Satisfaction_Min, 65.0f);
    gold.GetObjective(2)->GetSatisfaction()->m_Culture = E_SCO_Culture_All;
    gold.GetObjective(2)->m_Alternate = true;
    const std::string path = (m_Temp.Path() / "level.xml").string();
    ASSERT_TRUE(m_Scoring.SaveVictories(path.c_str()));

    // A new module has no objectives, so whatever is found in it below came from the file.
    simScoringModule loaded(nullptr);
    ASSERT_TRUE(loaded.LoadVictories(path.c_str()));
    const simScoringObjectiveCat& read = *loaded.GetVictory(2)->GetObjective(2);
    EXPECT_EQ(read.m_Category, E_SCO_Category_Satisfaction_Min);
    EXPECT_FLOAT_EQ(read.m_Value, 65.0f);
    EXPECT_TRUE(read.m_Alternate);
    ASSERT_NE(const_cast<simScoringObjectiveCat&>(read).GetSatisfaction(), nullptr);
    EXPECT_EQ(const_cast<simScoringObjectiveCat&>(read).GetSatisfaction()->m_Culture, E_SCO_Culture_All);

    // Property paths count objectives from 1, so slot 2 is Objective3.
    qpVariable* value = loaded.m_SpecificPack.FindVariable("SCORING/Specific_Gold/Objective3/Value");
    ASSERT_NE(value, nullptr);
    qkString text;
    ASSERT_TRUE(value->ToString(text));
    EXPECT_STREQ(text.c_str(), "65");
    // Which variables exist depends on the category: the parameter's own properties appear with
    // the parameter, so the category has to be applied before them when a level is read.
    EXPECT_EQ(loaded.m_SpecificPack.FindVariable("SCORING/Specific_Gold/Objective3/Culture/Suit"), nullptr)
        << "a satisfaction objective has no culture flags";
    EXPECT_NE(loaded.m_SpecificPack.FindVariable("SCORING/Specific_Gold/Objective3/Satisfaction/Culture"), nullptr);

    // A missing file counts as success, so the return value does not tell whether a level was
    // loaded.
    EXPECT_TRUE(loaded.LoadVictories((m_Temp.Path() / "missing.xml").string().c_str()));
    EXPECT_EQ(loaded.GetVictory(2)->GetObjective(2)->m_Category, E_SCO_Category_Satisfaction_Min)
        << "a missing file changes nothing";
    const struct
    {
        const char* m_Name;
        // The first text is cut off inside a tag; the second is well-formed and fails on its
        // category name.
        const char* m_Text;
    } broken[] = {
        {"not XML", "<SCORING><Specific_Gold"},
        {"an unknown category", "<SCORING><Specific_Bronze><Objective1><Category>Popularity</Category>"
                                "</Objective1></Specific_Bronze></SCORING>"},
    };
    for (const auto& c : broken)
    {
        SCOPED_TRACE(c.m_Name);
        const std::string bad = (m_Temp.Path() / "bad.xml").string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load.
        std::ofstream(bad) << c.m_Text;
        // Made anew in each round, so the count belongs to this text alone.
        fwkReportCatch reports;
        EXPECT_FALSE(loaded.LoadVictories(bad.c_str()));
        EXPECT_GT(reports.Count(), 0u);
        // A failed load leaves the earlier level in place: gold keeps its objective, and bronze's
        // first slot, which the second text names, stays empty.
        EXPECT_EQ(loaded.GetVictory(2)->GetObjective(2)->m_Category, E_SCO_Category_Satisfaction_Min);
        EXPECT_EQ(loaded.GetVictory(0)->GetObjective(0)->m_Category, E_SCO_Category_None);
    }
}

TEST_F(simScoringTest, TheRecordOfVersionTwoReadsBackAndTheStoredMedalIsClamped)
{
    DefineObjective(*m_Scoring.GetVictory(1), 4, E_SCO_Category_Bridge_Longest, 80.0f);
    m_Scoring.SetNextMedal(1);
    // A longest bridge of 40 against 80 gives the 50 % expected after reading.
    m_Scoring.UpdateBridges(40.0f, 40.0f);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Scoring.Serialize(out));

    simScoringModule read(nullptr);
    ASSERT_TRUE(ReadBack(read, out));
    EXPECT_EQ(read.GetNextMedal(), 1);
    EXPECT_FLOAT_EQ(read.GetVictory(1)->GetProgress(), 50.0f);
    EXPECT_FLOAT_EQ(read.GetVictory(1)->GetObjective(4)->m_Value, 80.0f);
    // Writing the loaded module again and comparing bytes covers the fields that the checks above
    // do not name.
    qkStreamBin again;
    again.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(read.Serialize(again));
    EXPECT_EQ(ScoringBytes(again), ScoringBytes(out));

    // The range read back is -1 to 3, and both ends are values at which the medal check is off. 7
    // and -5 are brought to the nearer end, while 2 and -1 pass unchanged.
    for (const auto& [stored, clamped] : std::vector<std::pair<int32_t, int32_t>>{{7, 3}, {-5, -1}, {2, 2}, {-1, -1}})
    {
        SCOPED_TRACE(stored);
        m_Scoring.SetNextMedal(stored);
        qkStreamBin block;
        block.SetMode(qkSTREAM_MODE_WRITE);
        m_Scoring.Serialize(block);
        ASSERT_TRUE(ReadBack(read, block));
        EXPECT_EQ(read.GetNextMedal(), clamped);
    }
}

// A version-1 block: the default pack, the specific pack and the next medal; version 0: the next medal and three
// victories that are dropped; version 3: nothing is read.
TEST_F(simScoringTest, OlderRecordsAreReadAndANewerOneKeepsTheState)
{
    // Its category differs from the population objective that m_Scoring holds, which shows below
    // whether a victory was taken from a record or kept.
    simScoringVictory victory;
    DefineObjective(victory, 0, E_SCO_Category_Tourism_Population, 9.0f);
    auto writeVictories = [&](qkStreamBin& out, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            victory.Serialize(out);
    };
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Population, 50.0f);

    qkStreamBin v1;
    v1.SetMode(qkSTREAM_MODE_WRITE);
    {
        // The braces follow the nesting of the record: both packs lie inside the version 1 tag,
        // and the next medal comes after them within it.
        qkSerializeTag tag(v1, 1);
        {
            qkSerializeTag defaults(v1, 0);
            for (int32_t i = 0; i < 3; ++i)
                victory.SerializeDefault(v1);
        }
        {
            qkSerializeTag specific(v1, 0);
            // The bytes are not zero, and a reader that did not skip them would take each
            // following field three bytes too early.
            const uint8_t dropped[3] = {1, 2, 3};
            v1.Write(dropped, 1, 3);
            writeVictories(v1, 3);
        }
        int32_t next = 2;
        v1.Write(&next, 4, 1);
    }
    simScoringModule one(nullptr);
    ASSERT_TRUE(ReadBack(one, v1));
    EXPECT_EQ(one.GetNextMedal(), 2);
    EXPECT_EQ(one.GetVictory(2)->GetObjective(0)->m_Category, E_SCO_Category_Tourism_Population)
        << "a specific pack of version 0 drops three bytes first";

    qkStreamBin v0;
    v0.SetMode(qkSTREAM_MODE_WRITE);
    {
        qkSerializeTag tag(v0, 0);
        // Version 0 has the next medal ahead of the victories, where version 1 has it last.
        int32_t next = 1;
        v0.Write(&next, 4, 1);
        writeVictories(v0, 3);
    }
    ASSERT_TRUE(ReadBack(m_Scoring, v0));
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    EXPECT_EQ(m_Scoring.GetVictory(0)->GetObjective(0)->m_Category, E_SCO_Category_Population)
        << "the victories of version 0 are dropped";
    // The old victories are passed over while reading and none is left behind afterwards.
    EXPECT_TRUE(m_Scoring.m_LegacyVictories.empty());

    qkStreamBin v3;
    v3.SetMode(qkSTREAM_MODE_WRITE);
    {
        qkSerializeTag tag(v3, 3);
        // The module holds 1 at this point, so a 2 taken from this record would show.
        int32_t next = 2;
        v3.Write(&next, 4, 1);
    }
    fwkReportCatch reports;
    // A newer version is reported but does not fail the read, so a caller sees success with the
    // state unchanged.
    ASSERT_TRUE(ReadBack(m_Scoring, v3));
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1) << "a newer record reads nothing";
    EXPECT_TRUE(reports.CountContaining("Wrong file version") > 0);

    // A version-2 block cut in its specific pack keeps the state.
    qkStreamBin whole;
    whole.SetMode(qkSTREAM_MODE_WRITE);
    // This record carries next medal 2 and a tourism objective, both unlike what m_Scoring holds.
    one.Serialize(whole);
    qkStreamBin cut;
    ASSERT_TRUE(cut.CreateCopy(whole.GetBuffer(), whole.GetLength() / 2));
    cut.SetMode(qkSTREAM_MODE_READ);
    // Reading the half record also returns true; the two checks after it show that nothing of it
    // was applied.
    EXPECT_TRUE(m_Scoring.Serialize(cut));
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    EXPECT_EQ(m_Scoring.GetVictory(0)->GetObjective(0)->m_Category, E_SCO_Category_Population);
}

} // namespace

namespace {

TEST_F(simScoringTest, TheCurrentPlayersTerritoryFeedsTheBoughtSurface)
{
    DefineObjective(*m_Scoring.GetVictory(0), 0, E_SCO_Category_Surface_Bought, 20.0f);
    fwkReportCatch reports;
    // Ignite sets up the territory hook that the next lines call, and Shutdown empties it again.
    ASSERT_TRUE(m_Scoring.Ignite(""));
    m_Players.SetCurrentPlayer(1);
    // 30 of 20 would be a full 100 if the hook did not compare the player with the current one.
    simGetTerritoryHooks().m_SetBoughtSurface(m_Players.GetPlayer(2), 30);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 0.0f) << "another player's territory";
    // 10 of the 20 asked for is 50 %.
    simGetTerritoryHooks().m_SetBoughtSurface(m_Players.GetPlayer(1), 10);
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 50.0f);
    m_Scoring.Shutdown();
    EXPECT_FALSE(bool(simGetTerritoryHooks().m_SetBoughtSurface));
}

} // namespace
