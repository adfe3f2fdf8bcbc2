// Tests of the city variation, its catastrophe records and the counters: the drift of the four values, the curve of
// a catastrophe, the city-level watch, and their records written to files and read back.
#include "simCityVar.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "simCityCata.h"
#include "simRuleHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The log lives in a function-local static, so the hook lambdas reach it without capturing
// anything. It outlives each test, which is why SetUp empties it.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

// Fixture that replaces two rule hooks with recorders, so that a test can read from Calls() what
// the rules asked to show or to run, in the order they asked.
class simCityVarTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        Calls().clear();
        // The four arguments are joined with single spaces into one entry, so one string
        // comparison checks them all, as in "ADVISOR_COW GFX_ADVISOR_POP_UP_SELECTION 7000 8000".
        simGetRuleHooks().m_ShowAdvisorPopUp = [](const qkString& key, const char* picture, int32_t a, int32_t b) {
            Calls().push_back(std::string(key.c_str()) + " " + picture + " " + std::to_string(a) + " " +
                              std::to_string(b));
        };
        simGetRuleHooks().m_RunScriptFunction = [](const char* name) { Calls().push_back(name); };
    }

    // Writes the record into a file, and gives the file's bytes.
    template <class Record> std::string WriteFile(Record& record, const char* name)
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(record.Serialize(out));
        Write(name, std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength()));
        // Binary mode keeps the bytes as they are. In text mode Windows would turn each CR LF pair
        // into one byte and the comparisons of whole records would no longer mean anything.
        std::ifstream file(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Reads the record from the bytes; whether it was read whole.
    template <class Record> bool ReadBytes(Record& record, const std::string& bytes)
    {
        qkStreamBin in;
        // An empty string leaves the stream without any buffer, which is how the cut at 0 bytes is
        // read.
        if (!bytes.empty())
        {
            EXPECT_TRUE(in.CreateCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())));
        }
        in.SetMode(qkSTREAM_MODE_READ);
        // Both answers count: a record is whole only when Serialize succeeds and the stream has
        // met no data error on the way.
        return record.Serialize(in) && !in.HasDataError();
    }

    // The table is made first and the hooks kept next, so that what a test fills goes back when it ends.
    simRuleHooks& m_Rules = simGetRuleHooks();
    vhKeptHooks m_Kept;
};

TEST_F(simCityVarTest, ModeOneDriftsFromTheFirstValueAtTheStartToTheSecondAtTheEnd)
{
    simCityVar var;
    var.SetVariationDifficulty(1);
    // The arguments are the index of the value, then its first and its second value. Index 0 is
    // compared with m_Security below and index 3 with m_Health.
    var.SetVariation(0, 10, 30);
    var.SetVariation(3, -4, 4);
    // No dates are set, so the defaults apply: the drift runs from 300000 to 7200000 ms. At
    // 3750000 the share is 3450000 / 6900000 = 0.5, which gives 10 + 0.5 * 20 = 20. Before the
    // start and after the end the value is held. The last case, 999 ms later, still gives exactly
    // 20, so the time counts in whole seconds.
    const struct
    {
        int64_t m_Ms;
        float m_Security;
        float m_Health;
    } cases[] = {{0, 10.0f, -4.0f},      {300000, 10.0f, -4.0f}, {3750000, 20.0f, 0.0f},
                 {7200000, 30.0f, 4.0f}, {9000000, 30.0f, 4.0f}, {3750999, 20.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Ms);
        var.UpdateVariation(c.m_Ms);
        EXPECT_FLOAT_EQ(var.m_Results[0], c.m_Security);
        EXPECT_FLOAT_EQ(var.m_Results[3], c.m_Health);
    }
    // Mode 2 reaches the second value at half the dates; mode 0 holds the first.
    var.SetVariationDifficulty(2);
    // Half of the default end, 7200000 ms, is 3600000 ms, so the drift is just complete here.
    var.UpdateVariation(3600000);
    EXPECT_FLOAT_EQ(var.m_Results[0], 30.0f);
    var.SetVariationDifficulty(0);
    var.UpdateVariation(3600000);
    EXPECT_FLOAT_EQ(var.m_Results[0], 10.0f);
    // An interval without length jumps to its end, and stores no number that is not one.
    var.SetVariationDifficulty(1);
    // The dates are given in seconds and the update in milliseconds: 500 stands for 500000 ms. One
    // second earlier the first value still holds, and at the date itself the second one does.
    var.SetVariationDate(500, 500);
    var.UpdateVariation(499000);
    EXPECT_FLOAT_EQ(var.m_Results[0], 10.0f);
    var.UpdateVariation(500000);
    EXPECT_FLOAT_EQ(var.m_Results[0], 30.0f);
    // A mode outside 0 to 2 is reported and kept.
    m_Reports.Clear();
    var.SetVariationDifficulty(5);
    EXPECT_EQ(m_Reports.CountContaining("Level demandé (5) dans SetVariationDifficulty impossible"), 1u);
    EXPECT_EQ(var.m_VariationMode, 5);
    var.UpdateVariation(600000);
    // With a mode that has no curve of its own only the bounds are checked: the result must stay
    // between the first value and the second.
    EXPECT_GE(var.m_Results[0], 10.0f);
    EXPECT_LE(var.m_Results[0], 30.0f);
}

TEST_F(simCityVarTest, ACatastropheRisesHoldsFallsAndStopsAndItsAdvisorShowsOnce)
{
    simCityVar var;
    // A reference to the record inside var, so what DailyUpdate changes is seen here without
    // fetching it again.
    simCityCataRecord& cata = var.m_Catastrophes[4];
    EXPECT_STREQ(cata.m_Name.c_str(), "CataCow");
    // The curve rises from 1000 to 2000, holds until 5000 and falls until 6000. At 1500 it is
    // (1500 - 1000) / 1000 = 0.5, and at 5500 it is (6000 - 5500) / 1000 = 0.5.
    cata.m_Active = true;
    cata.m_Start = 1000;
    cata.m_Peak = 2000;
    cata.m_PlateauEnd = 5000;
    cata.m_End = 6000;
    cata.m_AdvisorTime = 1200;
    cata.m_AdvisorKey.Assign("ADVISOR_COW");
    // The end itself still belongs to the curve: at 6000 the record is active with intensity 0,
    // and only at 6001 does it stop.
    const struct
    {
        int64_t m_Now;
        float m_Intensity;
        bool m_Active;
    } cases[] = {{500, 0.0f, true},  {1500, 0.5f, true}, {3000, 1.0f, true},
                 {5500, 0.5f, true}, {6000, 0.0f, true}, {6001, 0.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Now);
        // A value that no case expects is planted before each update, so an expected 0 proves that
        // the update wrote it.
        cata.m_Intensity = 0.25f;
        var.DailyUpdate(c.m_Now);
        EXPECT_FLOAT_EQ(cata.m_Intensity, c.m_Intensity);
        EXPECT_EQ(cata.m_Active, c.m_Active);
    }
    // The advisor is due at 1200, so the update at 500 shows nothing and the one at 1500 shows it.
    // The four updates after that must not show it again.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0], "ADVISOR_COW GFX_ADVISOR_POP_UP_SELECTION 7000 8000");
    // A curve whose points coincide holds its peak rather than dividing by nothing.
    cata.m_Active = true;
    cata.m_Peak = cata.m_Start;
    // Start and peak are both 1000 now, so 1001 already lies on the plateau, which runs to 5000.
    var.DailyUpdate(1000 + 1);
    EXPECT_FLOAT_EQ(cata.m_Intensity, 1.0f);
}

TEST_F(simCityVarTest, TheLevelWatchKeepsTheHighestLevelAndTheUpsetState)
{
    simCityVar var;
    var.StartWatch(1000);
    // The grace period lasts 30000000 from the time given, so here it ends at 30001000.
    EXPECT_EQ(var.m_GraceEnd, 1000 + 30000000);
    var.UpdateCityLevel(5, false, 2000, 0);
    EXPECT_EQ(var.m_CityLevel, 5);
    // Raising the level also stores the time of the change, which is the third argument.
    EXPECT_EQ(var.m_LastLevelChange, 2000);
    var.UpdateCityLevel(3, false, 3000, 0);
    EXPECT_EQ(var.m_CityLevel, 5) << "a lower level leaves the level";
    // The upset state is set by hand, so that the next update has an upset to end.
    var.m_UpsetState = 2;
    var.UpdateCityLevel(3, false, 4000, 0);
    EXPECT_EQ(var.m_UpsetState, 0) << "within the grace period the upset ends";
    // Ending the upset runs this script function by its name through the hook. The log holds
    // nothing else, so the earlier updates called no hook.
    EXPECT_EQ(Calls(), std::vector<std::string>{"CityLevelReturnsToOK"});
    var.m_UpsetState = 2;
    var.UpdateCityLevel(3, false, 40000000, 1);
    EXPECT_EQ(var.m_UpsetState, 2) << "mission 1 is not watched";
    var.UpdateCityLevel(3, false, 40000000, 0);
    EXPECT_EQ(var.m_UpsetState, 2) << "after the grace period nothing changes";
    // Level 0 is the exception to keeping the highest level: it takes the level from 5 back to 0.
    var.UpdateCityLevel(0, false, 40000000, 0);
    EXPECT_EQ(var.m_CityLevel, 0);
}

TEST_F(simCityVarTest, TheScriptSettersWriteOnlyInsideTheirArrays)
{
    simCityVar var;
    m_Reports.Clear();
    // The value comes first and the array index second. Waits and delays are given in seconds and
    // stored in milliseconds, so 60 becomes 60000 and 5 becomes 5000.
    var.SetUpsetWaitPeriodByLevel(60, 9);
    var.SetUpsetWaitPeriodByLevel(60, 10);
    var.SetUpsetDelayByLevel(5, -1);
    var.SetUpsetDelayByLevel(5, 0);
    var.SetUpsetTaxImpact(0.1f, 0);
    var.SetUpsetTaxImpact(0.1f, 5);
    var.SetUpsetTaxImpact(0.2f, 4);
    EXPECT_EQ(var.m_WaitPeriod[9], 60000);
    EXPECT_EQ(var.m_Delay[0], 5000);
    // The refused state 0 leaves its entry at the default of 1.0, although the array has a place
    // for it.
    EXPECT_FLOAT_EQ(var.m_TaxImpact[0], 1.0f);
    EXPECT_FLOAT_EQ(var.m_TaxImpact[4], 0.2f);
    EXPECT_EQ(m_Reports.CountContaining("SetUpsetWaitPeriodByLevel : Level must be beetween 0 and 8"), 1u);
    EXPECT_EQ(m_Reports.CountContaining("SetUpsetDelayByLevel : Level must be beetween 0 and 8"), 1u);
    // Each refused call gives one report: state 0 and state 5 make two.
    EXPECT_EQ(m_Reports.CountContaining("SetUpsetTaxImpact : _State must be beetween 1 and 4"), 2u);
}

TEST_F(simCityVarTest, TheVariationRecordReadsBackFromAFileAndOlderRecordsEndTheGracePeriod)
{
    simCityVar written;
    written.StartWatch(77);
    written.SetVariation(1, 3, 9);
    written.SetVariationDate(10, 20);
    written.m_LevelPercentile = 33;
    written.m_Catastrophes[14].m_Active = true;
    // The value does not fit in 32 bits, whose unsigned limit is 4294967295, so a field cut to
    // that width would show.
    written.m_Catastrophes[14].m_End = 123456789012;
    written.m_Catastrophes[14].m_AdvisorKey.Assign("KEY");
    written.m_CataGlobalFactor = 2.5f;
    const std::string bytes = WriteFile(written, "cityvar.bin");
    simCityVar read;
    ASSERT_TRUE(ReadBytes(read, bytes));
    EXPECT_EQ(read.m_GraceEnd, 77 + 30000000);
    EXPECT_EQ(read.m_Second[1], 9);
    EXPECT_EQ(read.m_VariationEnd, 20);
    EXPECT_EQ(read.m_LevelPercentile, 33);
    EXPECT_TRUE(read.m_Catastrophes[14].m_Active);
    EXPECT_EQ(read.m_Catastrophes[14].m_End, 123456789012);
    EXPECT_STREQ(read.m_Catastrophes[14].m_AdvisorKey.c_str(), "KEY");
    EXPECT_FLOAT_EQ(read.m_CataGlobalFactor, 2.5f);
    // Writing the record that was read must give the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(WriteFile(read, "again.bin"), bytes);

    // The same record as version 1: no grace end, which reads as all bits.
    std::string older = bytes;
    // Byte 0 is the low byte of the version. The eight bytes from offset 6 are the 64-bit grace
    // end, and erasing them moves the later fields to where version 1 has them. A change of the
    // layout before them means changing this offset too.
    older[0] = 1;
    older.erase(6, 8);
    simCityVar one;
    ASSERT_TRUE(ReadBytes(one, older));
    EXPECT_EQ(one.m_GraceEnd, -1);
    EXPECT_EQ(one.m_LevelPercentile, 33);
    // A newer version is reported and skipped up to its end tag.
    std::string newer = bytes;
    newer[0] = 3;
    m_Reports.Clear();
    simCityVar three;
    ReadBytes(three, newer);
    EXPECT_GE(m_Reports.CountContaining("Version Inconnue"), 1u);
    // 20 is the default; the 33 that was written must not be taken from a record of unknown
    // layout.
    EXPECT_EQ(three.m_LevelPercentile, 20);
    // A record cut anywhere reads without crashing and says so.
    for (size_t cut : {size_t(0), size_t(5), size_t(40), bytes.size() / 2, bytes.size() - 3})
    {
        SCOPED_TRACE(cut);
        simCityVar partial;
        EXPECT_FALSE(ReadBytes(partial, bytes.substr(0, cut)));
    }
}

TEST_F(simCityVarTest, ACatastropheRecordOfEachVersionReads)
{
    simCityCataRecord record;
    record.Reset("CataFish");
    record.m_AdvisorKey.Assign("FISH");
    record.m_AdvisorTime = 42;
    record.m_Peak = 9;
    const std::string bytes = WriteFile(record, "cata.bin");
    simCityCataRecord again;
    ASSERT_TRUE(ReadBytes(again, bytes));
    EXPECT_STREQ(again.m_AdvisorKey.c_str(), "FISH");
    EXPECT_EQ(again.m_AdvisorTime, 42);
    EXPECT_EQ(again.m_Peak, 9);
    // Version 0: the name and the curve only.
    std::string zero = std::string("\0\0\0\0", 4) + bytes.substr(4 + 5 + 4 + 5 + 8 + 1 + 4);
    // The version bytes are replaced by zeroes and the advisor's fields are cut out, so the name
    // has to be found right after the version.
    simCityCataRecord old;
    ASSERT_TRUE(ReadBytes(old, zero));
    EXPECT_STREQ(old.m_Name.c_str(), "CataFish");
    EXPECT_EQ(old.m_Peak, 9);
    EXPECT_TRUE(old.m_AdvisorKey.IsEmpty());
    m_Reports.Clear();
    simCityCataRecord newer;
    // The four version bytes are the whole input. An unknown version is reported and nothing more
    // is asked of the stream, so the read still counts as whole.
    EXPECT_TRUE(ReadBytes(newer, std::string("\3\0\0\0", 4)));
    EXPECT_EQ(m_Reports.CountContaining("Version Inconnue"), 1u);
}

TEST_F(simCityVarTest, TheCountersReadBackAndACountClaimsNothingAhead)
{
    simCityCata cata;
    cata.Init();
    cata.m_Entries.push_back({qkString("Flood"), 3});
    cata.m_Entries.push_back({qkString("Drought"), -7});
    cata.m_Values = {1u, 2u, 3u};
    cata.m_Field = 11;
    const std::string bytes = WriteFile(cata, "counters.bin");
    simCityCata read;
    ASSERT_TRUE(ReadBytes(read, bytes));
    ASSERT_EQ(read.GetEntryCount(), 2u);
    EXPECT_STREQ(read.m_Entries[1].m_Name.c_str(), "Drought");
    // A negative value shows that the sign survives the file.
    EXPECT_EQ(read.m_Entries[1].m_Value, -7);
    EXPECT_EQ(read.m_Values.size(), 3u);
    EXPECT_EQ(read.m_Field, 11);
    EXPECT_EQ(WriteFile(read, "again.bin"), bytes);
    // A count of four thousand million entries with nothing behind it fails at the first entry.
    simCityCata huge;
    EXPECT_FALSE(ReadBytes(huge, std::string("\0\0\0\0\xff\xff\xff\xff", 8)));
    // Entries are added as they are read and not made from the count, so the failed first read
    // leaves none.
    EXPECT_EQ(huge.GetEntryCount(), 0u);
    m_Reports.Clear();
    simCityCata newer;
    // Version 1 is already unknown here, while simCityCataRecord reads later ones: each record
    // numbers its versions by itself.
    EXPECT_TRUE(ReadBytes(newer, std::string("\1\0\0\0", 4)));
    EXPECT_EQ(m_Reports.CountContaining("Version Inconnue"), 1u);
}

} // namespace
