// The service emitter's tests: its 75 properties in order, the sticky emission marks, the transmitting and service
// tests, and its cache record of version 2 with the older versions and the records the cache refuses.
#include "simTransmitter.h"
#include "qkINI.h"
#include "qpVariable.h"
#include "simEmitterTestSupport.h"
#include "vhTempFolder.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Drives the emitter through its named properties, its direct setter, design files and cache
// records. Values set by property or by SetValue also mark their kind as emitting, whereas tests
// that write the arrays directly bypass that mark. The arrays have 17 slots, though just nine
// kinds have named properties. The record tests rely on the fixed layout described by the size
// constants, and they patch or cut a written record before reading it into a fresh emitter.
class simTransmitterTest : public simEmitterTest
{
protected:
    // Goes through the property's text setter, so the marking is tested together with the value. A
    // failed ASSERT here leaves this helper but not the calling test, which goes on with the value
    // unset.
    static void Set(simTransmitter& t, const char* path, const char* value)
    {
        qpVariable* variable = t.FindVariable(path);
        ASSERT_NE(variable, nullptr) << path;
        ASSERT_TRUE(variable->FromString(value)) << path;
    }
};

// The fixed header of a version-2 record: the header word with the tag bit, then the start tag.
constexpr size_t kHeader = 6;
// A count word and 17 floats: 4 + 68 = 72 bytes.
constexpr size_t kArray = 4 + 17 * 4;
// The size of a record whose three building-condition lists are empty: 6 + 504 + 21 + 1 + 28 + 1 +
// 12 + 2 = 575. The 21 are the count and the flags of Emits, and the 12 are the counts of the
// three lists.
constexpr size_t kRecordSize = kHeader + 7 * kArray + (4 + 17) + 1 + 7 * 4 + 1 + 3 * 4 + 2;

// Overwrites four bytes in place in the machine's byte order; the caller keeps the offset within
// the record.
void PutTransmitterU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

} // namespace

TEST_F(simTransmitterTest, PublishesItsSeventyFivePropertiesInOrder)
{
    simTransmitter t;
    const std::vector<std::string> names = Names(t.GetIterator());
    ASSERT_EQ(names.size(), 75u);
    EXPECT_EQ(names[0], "Transmit_Type");
    EXPECT_EQ(names[10], "Transmit_TechnoConditionBuildingLevel");
    const char* kinds[] = {"Education", "Land",        "Novelty",        "Health",     "Luxury",
                           "Safety",    "Procurement", "CalmingCulture", "FireProtect"};
    const char* groups[] = {"Impact",         "ImpactByWorker", "ImpactRangeMin", "ImpactRangeMinByWorker",
                            "ImpactRangeMax", "AllTownFactor",  "AllTownAdd"};
    // Eleven properties come before the grid of seven groups by nine kinds, and one follows it: 11
    // + 63 + 1 = 75. The kinds vary fastest, so each group is a run of nine names.
    size_t at = 11;
    for (const char* group : groups)
        for (const char* kind : kinds)
            EXPECT_EQ(names[at++], std::string(kind) + group);
    EXPECT_EQ(names[11], "EducationImpact");
    EXPECT_EQ(names[73], "FireProtectAllTownAdd");
    EXPECT_EQ(names[74], "StandingSizeEffect");
    EXPECT_STREQ(t.FindVariable("Transmit_TechnoConditionBuildingNb")->GetTypeName(), "qkVector<u32>");
    EXPECT_STREQ(t.FindVariable("Transmit_Type")->GetTypeName(), "u8");
    EXPECT_STREQ(t.FindVariable("Transmit_SafetySquadNumber")->GetTypeName(), "s32");
    EXPECT_STREQ(t.FindVariable("HealthImpact")->GetTypeName(), "f32");
    // Kinds without a property of their own are not found by name, so a lookup has to be checked
    // for null.
    EXPECT_EQ(t.FindVariable("SuitsImpact"), nullptr);
}

TEST_F(simTransmitterTest, ANewTransmitterEmitsNothing)
{
    simTransmitter t;
    EXPECT_EQ(t.m_Type, 1);
    for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
    {
        EXPECT_FALSE(t.GetEmits(k)) << k;
        EXPECT_FALSE(t.IsTransmitting(k)) << k;
        // The neutral factor is 1, since it multiplies; a default of 0 would count as a change
        // from neutral.
        EXPECT_EQ(t.m_AllTownFactor[k], 1.0f);
        EXPECT_EQ(t.m_ImpactRangeMin[k], 10.0f);
        EXPECT_EQ(t.m_ImpactRangeMax[k], 10.0f);
    }
    EXPECT_FALSE(t.IsService());
    // 17 is the first kind past the arrays, and both questions answer false for it instead of
    // reading beyond them.
    EXPECT_FALSE(t.GetEmits(17));
    EXPECT_FALSE(t.IsTransmitting(17));
}

TEST_F(simTransmitterTest, SettersMarkTheKindAndNeverClearTheMark)
{
    struct Case
    {
        const char* m_Path;
        const char* m_Value;
        uint32_t m_Kind;
        bool m_Emits;
        bool m_Transmitting;
    };
    // The rows keep two questions apart. A kind is marked once a value differs from neutral, which
    // is 0 for impacts and additions and 1 for the factor; ranges do not mark it. Transmitting
    // needs more: an impact has to be above 0.01, so 0.01 and -20 are marked but do not transmit,
    // while 0.011 does both.
    const Case cases[] = {
        {"EducationImpact", "0", 3, false, false},
        {"SafetyAllTownFactor", "1", 1, false, false},
        {"SafetyAllTownFactor", "1.5", 1, true, true},
        {"HealthImpact", "0.01", 5, true, false},
        {"HealthImpact", "0.011", 5, true, true},
        {"HealthImpact", "-20", 5, true, false},
        {"LandImpactByWorker", "0.02", 0, true, true},
        {"NoveltyAllTownAdd", "0.5", 2, true, true},
        {"ProcurementImpactRangeMin", "300", 6, false, false},
        {"ProcurementImpactRangeMax", "300", 6, false, false},
        {"ProcurementImpactRangeMinByWorker", "3", 6, false, false},
        {"CalmingCultureImpact", "4", 15, true, true},
        {"FireProtectImpact", "4", 16, true, true},
    };
    for (const Case& c : cases)
    {
        // A new emitter for each row, because a mark left by the row before would stay.
        simTransmitter t;
        Set(t, c.m_Path, c.m_Value);
        EXPECT_EQ(t.GetEmits(c.m_Kind), c.m_Emits) << c.m_Path << "=" << c.m_Value;
        EXPECT_EQ(t.IsTransmitting(c.m_Kind), c.m_Transmitting) << c.m_Path << "=" << c.m_Value;
    }

    simTransmitter sticky;
    Set(sticky, "EducationImpact", "5");
    // Going back to 0 stores the 0 but keeps the mark, so GetEmits tells that a value was once set
    // and IsTransmitting whether it has an effect now.
    Set(sticky, "EducationImpact", "0");
    EXPECT_TRUE(sticky.GetEmits(3));
    EXPECT_EQ(sticky.m_Impact[3], 0.0f);
    EXPECT_FALSE(sticky.IsTransmitting(3));

    simTransmitter slots;
    // These two kinds are eighth and ninth in the property list but are stored in slots 15 and 16.
    // The checks on 7 and 8 would fail if the list position were used as the slot.
    Set(slots, "CalmingCultureImpact", "4");
    Set(slots, "FireProtectImpact", "6");
    EXPECT_EQ(slots.m_Impact[15], 4.0f);
    EXPECT_EQ(slots.m_Impact[16], 6.0f);
    EXPECT_EQ(slots.m_Impact[7], 0.0f);
    EXPECT_EQ(slots.m_Impact[8], 0.0f);
    EXPECT_FALSE(slots.GetEmits(7));
    EXPECT_FALSE(slots.GetEmits(8));

    simTransmitter notANumber;
    // NaN differs from 0, so the kind is marked, but no comparison with the 0.01 limit holds for
    // it, so it does not transmit.
    notANumber.SetValue(simTransmitter::GroupImpact, 4, std::nanf(""));
    EXPECT_TRUE(notANumber.GetEmits(4));
    EXPECT_FALSE(notANumber.IsTransmitting(4));
}

TEST_F(simTransmitterTest, LuxuryAloneIsAServiceButNotAPublicOne)
{
    simTransmitter luxury;
    Set(luxury, "LuxuryImpact", "10");
    EXPECT_TRUE(luxury.IsService());
    EXPECT_FALSE(luxury.IsPublicService());
    simTransmitter fire;
    Set(fire, "FireProtectImpact", "10");
    EXPECT_TRUE(fire.IsService());
    EXPECT_TRUE(fire.IsPublicService());
    simTransmitter culture;
    // Slot 7 has no named property, so it is set by number; even an impact of 50 there does not
    // make the emitter a service.
    culture.SetValue(simTransmitter::GroupImpact, 7, 50.0f);
    EXPECT_FALSE(culture.IsService());
}

// A design INI file that gives an emitter value is obsolete data and is reported; one that gives none has
// nothing obsolete in it. Either way nothing is read.
TEST_F(simTransmitterTest, ReadingFromADesignFileIsObsoleteAndChangesNothing)
{
    struct Case
    {
        const char* m_Text;
        bool m_Reported;
    } cases[] = {
        {"[SIM]\nHealthImpact=40\n", true},
        {"[TRANSMITTER]\nsafetyimpactrangemax=9000\n", true},
        {"[SIM]\nEducationAllTownAdd=1\nConstructionCost=10\n", true},
        {"[SIM]\nConstructionCost=8000\n[JOB]\nBobos=2\n", false},
        {"[SIM]\nHealth=40\nImpact=3\n", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        // The message list is emptied for each row, or the count below would include the rows
        // before.
        Messages().clear();
        qkINI ini;
        ini.Parse(c.m_Text, false);
        simTransmitter t;
        EXPECT_TRUE(t.LoadIni(ini));
        EXPECT_EQ(t.m_Impact[5], 0.0f);
        // Compared with a new emitter's default, so the check does not depend on that number.
        EXPECT_EQ(t.m_ImpactRangeMax[1], simTransmitter().m_ImpactRangeMax[1]);
        ASSERT_EQ(Messages().size(), c.m_Reported ? 1u : 0u);
        if (c.m_Reported)
        {
            EXPECT_EQ(Messages()[0], "Code Obsolete");
        }
    }
}

// The emitter's values may come from a file the design includes.
TEST_F(simTransmitterTest, AnEmitterValueInAnIncludedFileIsReportedToo)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("simTransmitterInclude"));
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete on disk before Load opens them.
    std::ofstream(folder.Path() / "base.ini") << "[SIM]\nLuxuryImpact=12\n";
    std::ofstream(folder.Path() / "design.ini") << "[#INCLUDE]\nFILE0 = base.ini\n[SIM]\nConstructionCost=5\n";
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString((folder.Path() / "design.ini").c_str()), false, true));
    simTransmitter t;
    EXPECT_TRUE(t.LoadIni(ini));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Code Obsolete");
}

TEST_F(simTransmitterTest, TheRecordRoundTripsEveryFieldButTheStandingSizeEffect)
{
    simTransmitter t;
    // The seven arrays get different values at the same index, so two arrays swapped between
    // writing and reading would show up. Alternating the flags does the same for a shifted Emits.
    for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
    {
        t.m_ImpactByWorker[k] = 0.5f * float(k);
        t.m_ImpactRangeMinByWorker[k] = 1.0f + float(k);
        t.m_AllTownAdd[k] = 2.0f + float(k);
        t.m_AllTownFactor[k] = 3.0f + float(k);
        t.m_Impact[k] = 4.0f + float(k);
        t.m_ImpactRangeMin[k] = 500.0f + float(k);
        t.m_ImpactRangeMax[k] = 900.0f + float(k);
        t.m_Emits[k] = k % 2;
    }
    t.m_Type = 0;
    t.m_UpkeepCost = 12.5f;
    t.m_UpkeepCostByWorker = 1.5f;
    t.m_SafetySquadNumber = 3;
    t.m_RoadBonusImpact = 7.0f;
    t.m_RoadBonusImpactRangeMin = 8.0f;
    t.m_RoadBonusImpactRangeMax = 9.0f;
    t.m_Technology = -4;
    t.m_TechnoConditionBuilding.push_back("church");
    t.m_TechnoConditionBuilding.push_back("school");
    t.m_TechnoConditionBuildingNb = {1, 2};
    t.m_TechnoConditionBuildingLevel = {3};
    t.m_StandingSizeEffect = 6.0f;

    const std::vector<uint8_t> bytes = Written(t);
    // Beyond the empty-list size there are three 4-byte numbers, two for Nb and one for Level, and
    // the two names on top of them.
    EXPECT_GT(bytes.size(), kRecordSize + 3 * 4);
    simTransmitter back;
    // The standing size effect is not in the record, so comparing bytes cannot cover it. The -1
    // set here must survive the read.
    back.m_StandingSizeEffect = -1.0f;
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_EQ(Written(back), bytes);
    EXPECT_EQ(back.m_StandingSizeEffect, -1.0f);
    EXPECT_EQ(back.m_TechnoConditionBuilding.size(), 2u);
    EXPECT_TRUE(back.m_TechnoConditionBuilding[1] == "school");
    EXPECT_EQ(back.m_Technology, -4);
    EXPECT_EQ(back.m_Emits[3], 1);

    simTransmitter fresh;
    EXPECT_EQ(Written(fresh).size(), kRecordSize);
}

TEST_F(simTransmitterTest, OlderRecordsLeaveTheMissingArraysAsTheyWere)
{
    simTransmitter t;
    for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
    {
        t.m_AllTownAdd[k] = 5.0f;
        t.m_AllTownFactor[k] = 2.0f;
        t.m_Impact[k] = 9.0f;
    }
    const std::vector<uint8_t> v2 = Written(t);
    // Version 1 lacks AllTownAdd; version 0 lacks AllTownFactor as well.
    for (uint32_t version : {0u, 1u})
    {
        std::vector<uint8_t> bytes = v2;
        // The top bit belongs to the header and stays set; the low bits carry the version.
        PutTransmitterU32(bytes, 0, 0x80000000u | version);
        // The newest arrays come first in the record, so an older one is made by cutting at the
        // front: 72 bytes for version 1 and 144 for version 0.
        bytes.erase(bytes.begin() + kHeader, bytes.begin() + kHeader + (2 - version) * kArray);
        simTransmitter back;
        ASSERT_TRUE(Read(back, bytes)) << version;
        for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
        {
            EXPECT_EQ(back.m_AllTownAdd[k], 0.0f) << version;
            // Version 1 still brings the stored factor of 2; version 0 has none, so the new
            // emitter's 1 stays.
            EXPECT_EQ(back.m_AllTownFactor[k], version == 1 ? 2.0f : 1.0f) << version;
            EXPECT_EQ(back.m_Impact[k], 9.0f) << version;
        }
    }
}

TEST_F(simTransmitterTest, TheCacheRefusesCutNewerAndOverfullRecords)
{
    simTransmitter t;
    const std::vector<uint8_t> bytes = Written(t);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        simTransmitter back;
        EXPECT_FALSE(Read(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
    std::vector<uint8_t> newer = bytes;
    // Version 3 is one above the newest known, and is refused instead of being read with the
    // version 2 layout.
    PutTransmitterU32(newer, 0, 0x80000003u);
    simTransmitter back;
    EXPECT_FALSE(Read(back, newer));

    struct Count
    {
        uint32_t m_Count;
        bool m_Read;
    };
    for (const Count& c : {Count{16, true}, Count{17, true}, Count{18, false}, Count{0xFFFFFFFFu, false}})
    {
        // The first array's count; a smaller count leaves its last elements as they were.
        std::vector<uint8_t> changed = bytes;
        // The count alone is changed here. For 16 the seventeenth float is then removed, so that
        // the fields behind the array stay in step with the reader.
        PutTransmitterU32(changed, kHeader, c.m_Count);
        if (c.m_Count < 17)
            changed.erase(changed.begin() + kHeader + 4 + c.m_Count * 4, changed.begin() + kHeader + kArray);
        simTransmitter counted;
        // A value the record does not hold, to show whether the last element was written.
        counted.m_AllTownAdd[16] = 42.0f;
        EXPECT_EQ(Read(counted, changed), c.m_Read) << c.m_Count;
        if (c.m_Count == 16)
        {
            EXPECT_EQ(counted.m_AllTownAdd[16], 42.0f);
        }
    }
    // The Emits count.
    std::vector<uint8_t> emits = bytes;
    // The Emits count follows the header and the seven arrays, at 6 + 504 = 510; 18 is one more
    // than there are kinds.
    PutTransmitterU32(emits, kHeader + 7 * kArray, 18);
    simTransmitter flags;
    EXPECT_FALSE(Read(flags, emits));
}
