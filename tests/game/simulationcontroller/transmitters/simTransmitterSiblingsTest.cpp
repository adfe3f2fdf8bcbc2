// The culture, activity, job and action emitters' tests: their properties, design-file readers, dominant culture,
// event links and cache records, with the records the cache refuses.
#include "qkINI.h"
#include "simEmitterTestSupport.h"
#include "simEventTable.h"
#include "simEvents.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterJob.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Checks four emitter types through the same steps: fill one from its properties, a design text or
// its fields, write it to bytes, then read those bytes into a fresh object. The fixture keeps the
// parsed design files and cuts records short, while Written and Read come from the base fixture.
// Writing is not passive for the job emitter: it works out the total and the dominant culture, so
// tests look at those fields after Written. The refusal tests patch single words of a good record,
// which ties them to the byte offsets of the layout.
class simTransmitterSiblingsTest : public simEmitterTest
{
protected:
    // A design file of the text, kept for the test's length.
    qkINI& Ini(const char* text)
    {
        m_Files.push_back(std::make_unique<qkINI>());
        m_Files.back()->Parse(text, false);
        return *m_Files.back();
    }
    // Held by pointer so that a reference returned by Ini stays valid when a later call makes the
    // vector grow.
    std::vector<std::unique_ptr<qkINI>> m_Files;
    // Every cut of the record is refused.
    template <class T> static void ExpectCutsRefused(const std::vector<uint8_t>& bytes)
    {
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            T back;
            EXPECT_FALSE(Read(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
        }
    }
};

// Overwrites four bytes in the machine's own byte order and leaves the record's length alone.
// There is no bounds check, so at + 4 must not pass the end.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

} // namespace

TEST_F(simTransmitterSiblingsTest, PropertiesFollowTheirDeclarationOrder)
{
    simTransmitterCulture culture;
    EXPECT_EQ(Names(culture.GetIterator()), (std::vector<std::string>{"Radius", "Intensity", "BOBOS", "SUITS", "ALLAM",
                                                                      "LOWLIFE", "FRINGE", "PREPPY"}));
    simTransmitterActivity activity;
    const std::vector<std::string> activityNames = Names(activity.GetIterator());
    // Three plain values, six admitted cultures, three activity types and six satisfactions: 3 + 6
    // + 3 + 6 = 18, so the groups start at 3, 9 and 12.
    ASSERT_EQ(activityNames.size(), 18u);
    EXPECT_EQ(activityNames[0], "CustomerMax");
    EXPECT_EQ(activityNames[3], "CultureAdmit_SUITS");
    EXPECT_EQ(activityNames[9], "ActivityType_Shopping");
    EXPECT_EQ(activityNames[17], "Satisfaction_BOBOS");
    simTransmitterJob job;
    const std::vector<std::string> jobNames = Names(job.GetIterator());
    // Two plain values and two groups of six cultures make 14.
    ASSERT_EQ(jobNames.size(), 14u);
    EXPECT_EQ(jobNames[0], "TotalJob");
    EXPECT_EQ(jobNames[2], "JobCulture_SUITS");
    EXPECT_EQ(jobNames[13], "JobSatisfaction_BOBOS");
    simTransmitterAction action;
    const std::vector<std::string> actionNames = Names(action.GetIterator());
    ASSERT_EQ(actionNames.size(), 9u);
    EXPECT_EQ(actionNames[2], "ActionPossible_OpenBuilding");
    EXPECT_EQ(actionNames[8], "ActionPossible_Event4");

    // BOBOS is the first culture in the property list but has culture number 5, so the property
    // order must not be used as an index into the flags. Number 6 is the first one past the end
    // and answers false.
    ASSERT_NE(culture.FindVariable("BOBOS"), nullptr);
    ASSERT_TRUE(culture.FindVariable("BOBOS")->FromString("1"));
    EXPECT_TRUE(culture.EmitsCulture(5));
    EXPECT_FALSE(culture.EmitsCulture(6));
}

TEST_F(simTransmitterSiblingsTest, DesignFileReaders)
{
    simTransmitterCulture culture;
    ASSERT_TRUE(culture.LoadIni(Ini("[CULTURE]\nRadius=3000\nIntensity=-5\nSuits=1\nBobos=1\n")));
    EXPECT_EQ(culture.m_Radius, 3000.0f);
    EXPECT_EQ(culture.m_Intensity, -5.0f);
    for (uint32_t c = 0; c < 6; ++c)
        EXPECT_EQ(culture.EmitsCulture(c), c == 0 || c == 5) << c;

    simTransmitterCulture notANumber;
    // Text that parses to no finite number must not reach the fields: a radius of nan becomes 0,
    // and an infinite intensity ends up finite.
    notANumber.LoadIni(Ini("[CULTURE]\nRadius=nan\nIntensity=inf\n"));
    EXPECT_EQ(notANumber.m_Radius, 0.0f);
    EXPECT_TRUE(std::isfinite(notANumber.m_Intensity));

    simTransmitterAction action;
    // Switched on beforehand to show that the reader replaces the flags: bit 6 is gone afterwards.
    // Bit 2 comes from OpenBuilding, and bit 1 is set although the text does not name it.
    action.SetPossible(6, true);
    ASSERT_TRUE(action.LoadIni(Ini("[ACTION]\nOpenBuilding=1\n")));
    EXPECT_EQ(action.GetFlags(), (1u << 1) | (1u << 2));

    simTransmitterJob job;
    ASSERT_TRUE(job.LoadIni(Ini("[JOB]\nSuits=3\nAllAm=2\n")));
    // The file gives no total; it is the sum of the cultures' jobs, 3 + 2 = 5.
    EXPECT_EQ(job.m_TotalJob, 5);
    EXPECT_EQ(job.m_IncomeByCitoyen, 0);
    EXPECT_EQ(job.m_JobCulture[0], 3);
    EXPECT_EQ(job.m_JobCulture[2], 2);

    simTransmitterActivity activity;
    activity.m_ActivityType[1] = 1;
    // The key CustomerMax is the property's name, not the file's, so it leaves the maximum at 0;
    // the file's key is CustomersMax, read further down. The negative income ends at 0 because the
    // field is unsigned and must not wrap to a huge number.
    ASSERT_TRUE(activity.LoadIni(Ini("[ACTIVITY]\nShopping=1\nCustomerMax=40\nIncomeByCitoyen=-3\nHappy_Fringe=2\n")));
    EXPECT_EQ(activity.m_WaitingTimeByCitoyen, 5.0f);
    EXPECT_EQ(activity.m_CustomerMax, 0u);
    EXPECT_EQ(activity.m_IncomeByCitoyen, 0u);
    EXPECT_EQ(activity.m_Satisfaction[4], 2.0f);
    EXPECT_TRUE(activity.HasActivityType(1));
    EXPECT_FALSE(activity.HasActivityType(0));
    // There are three activity types, 0 to 2, so 3 is out of range and answers false.
    EXPECT_FALSE(activity.HasActivityType(3));
    activity.LoadIni(Ini("[ACTIVITY]\nCustomersMax=40\n"));
    EXPECT_EQ(activity.m_CustomerMax, 40u);
}

TEST_F(simTransmitterSiblingsTest, TheDominantCultureIsTheMostSatisfiedOne)
{
    struct Case
    {
        float m_Satisfaction[6];
        int32_t m_Dominant;
    };
    // The rows fit a search that starts at 0, lets a later culture win a tie and compares with the
    // whole part of the best so far. So 9.2 at index 3 follows 9.5 at index 2, since 9.2 is not
    // below 9; six zeros end at the last culture, 5; and values below 0 leave -1, for none.
    const Case cases[] = {
        {{2.5f, 2.7f, 0, 0, 0, 0}, 1}, {{-1, -2, -3, -4, -5, -6}, -1}, {{0, 0, 0, 0, 0, 0}, 5},
        {{9, 1, 1, 1, 1, 1}, 0},       {{1, 1, 9.5f, 9.2f, 1, 1}, 3},
    };
    for (const Case& c : cases)
    {
        simTransmitterJob job;
        std::memcpy(job.m_JobSatisfaction, c.m_Satisfaction, sizeof(c.m_Satisfaction));
        EXPECT_EQ(job.m_DominantCulture, -1);
        // The bytes are not needed here. Writing the record is what sets the dominant culture,
        // which is -1 until then.
        Written(job);
        EXPECT_EQ(job.m_DominantCulture, c.m_Dominant) << c.m_Satisfaction[0];
    }
}

TEST_F(simTransmitterSiblingsTest, EventsSetTheirActionFlagsOnly)
{
    qkINI& ini = Ini("[EVENT]\nevent0=fire\nevent1=flood\n");
    simEventTable table;
    table.AddEvent(qkString("Fire"), qkString());
    table.AddEvent(qkString("Flood"), qkString());
    simEvents events;
    events.LoadIni(ini);
    // Both events count although the file writes their names in small letters and the table with a
    // capital.
    ASSERT_EQ(events.GetEventCount(), 2u);
    simTransmitterAction action;
    // Set before linking to show that LinkEvents adds flags and does not clear one whose event is
    // absent.
    action.SetPossible(7, true);
    action.LinkEvents(events);
    // Event n of the file sets flag 4 + n, so the two events set 4 and 5, while 6 stays off. Flag
    // 9 lies past the nine actions.
    EXPECT_TRUE(action.IsPossible(4));
    EXPECT_TRUE(action.IsPossible(5));
    EXPECT_FALSE(action.IsPossible(6));
    EXPECT_TRUE(action.IsPossible(7));
    EXPECT_FALSE(action.IsPossible(8));
    EXPECT_FALSE(action.IsPossible(9));
}

TEST_F(simTransmitterSiblingsTest, RecordsHaveTheirSizesAndRoundTrip)
{
    simTransmitterCulture culture;
    culture.m_Cultures[2] = 1;
    culture.m_Radius = 12.0f;
    culture.m_Intensity = -3.0f;
    const std::vector<uint8_t> cultureBytes = Written(culture);
    ASSERT_EQ(cultureBytes.size(), 14u);
    EXPECT_EQ(cultureBytes[2], 1);
    simTransmitterCulture cultureBack;
    ASSERT_TRUE(Read(cultureBack, cultureBytes));
    // Writing the copy again and comparing bytes covers the whole record without naming each
    // field.
    EXPECT_EQ(Written(cultureBack), cultureBytes);
    ExpectCutsRefused<simTransmitterCulture>(cultureBytes);

    simTransmitterActivity activity;
    activity.m_CustomerMax = 30;
    activity.m_IncomeByCitoyen = 4;
    activity.m_WaitingTimeByCitoyen = 2.5f;
    activity.m_CultureAdmit[3] = 1;
    activity.m_Satisfaction[5] = 7.0f;
    activity.m_ActivityType[2] = 1;
    const std::vector<uint8_t> activityBytes = Written(activity);
    // Three 4-byte values, then three arrays that each start with a 4-byte count: 12 + (4 + 6) +
    // (4 + 24) + (4 + 3) = 57.
    ASSERT_EQ(activityBytes.size(), 57u);
    simTransmitterActivity activityBack;
    ASSERT_TRUE(Read(activityBack, activityBytes));
    EXPECT_EQ(Written(activityBack), activityBytes);
    EXPECT_TRUE(activityBack.HasActivityType(2));
    ExpectCutsRefused<simTransmitterActivity>(activityBytes);

    simTransmitterJob job;
    job.m_JobCulture[0] = 4;
    job.m_JobCulture[5] = 6;
    // A wrong total on purpose: writing replaces 99 with the sum of the jobs, 4 + 6 = 10.
    job.m_TotalJob = 99;
    job.m_IncomeByCitoyen = 8;
    job.m_JobSatisfaction[4] = 3.0f;
    const std::vector<uint8_t> jobBytes = Written(job);
    ASSERT_EQ(jobBytes.size(), 64u);
    EXPECT_EQ(job.m_TotalJob, 10);
    simTransmitterJob jobBack;
    ASSERT_TRUE(Read(jobBack, jobBytes));
    EXPECT_EQ(jobBack.m_TotalJob, 10);
    EXPECT_EQ(jobBack.m_DominantCulture, 4);
    EXPECT_EQ(jobBack.m_IncomeByCitoyen, 8);
    ExpectCutsRefused<simTransmitterJob>(jobBytes);

    simTransmitterAction action;
    action.SetPossible(0, true);
    action.SetPossible(8, true);
    const std::vector<uint8_t> actionBytes = Written(action);
    ASSERT_EQ(actionBytes.size(), 9u);
    simTransmitterAction actionBack;
    ASSERT_TRUE(Read(actionBack, actionBytes));
    EXPECT_EQ(actionBack.GetFlags(), action.GetFlags());
    ExpectCutsRefused<simTransmitterAction>(actionBytes);
}

TEST_F(simTransmitterSiblingsTest, CountsAboveTheArraySizeAndUnknownCulturesAreRefused)
{
    simTransmitterActivity activity;
    const std::vector<uint8_t> bytes = Written(activity);
    // The counts of CultureAdmit (at 12), Satisfaction (at 22) and ActivityType (at 50).
    struct Count
    {
        size_t m_At;
        uint32_t m_Count;
    };
    // Each count is one above its array's size, 6, 6 and 3, and the last is the largest a 32-bit
    // word holds. Accepting any of them would let the reader write past the array.
    for (const Count& c : {Count{12, 7}, Count{22, 7}, Count{50, 4}, Count{12, 0xFFFFFFFFu}})
    {
        std::vector<uint8_t> changed = bytes;
        PutU32(changed, c.m_At, c.m_Count);
        simTransmitterActivity back;
        EXPECT_FALSE(Read(back, changed)) << c.m_At;
    }
    simTransmitterJob job;
    std::vector<uint8_t> jobBytes = Written(job);
    // This array's count stands at 24; with six 4-byte elements after it, the array ends at 24 + 4
    // + 24 = 52, where the dominant culture follows.
    PutU32(jobBytes, 24, 7);
    simTransmitterJob overfull;
    EXPECT_FALSE(Read(overfull, jobBytes));
    // The valid range is -1 to 5, so 6 and -2 are the nearest values outside it.
    for (int32_t dominant : {9, 6, -2})
    {
        std::vector<uint8_t> changed = Written(job);
        PutU32(changed, 52, uint32_t(dominant));
        simTransmitterJob back;
        EXPECT_FALSE(Read(back, changed)) << dominant;
    }
}
