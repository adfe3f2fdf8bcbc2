// Tests of what a prototype asks the subsystems above it through its hooks table: the catalogue leaf, the
// lock and the availability, the carpet codes, and the light-map and bridge records.
#include "proGameModeHooks.h"
#include "proPrototype.h"
#include "proSectorHooks.h"
#include "proSimulationHooks.h"
#include "proTestSupport.h"
#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkStreamIO.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// What the subsystems would give: a leaf knows its path, a light-map record its size and a bridge pattern its
// element count. They stand behind the subsystems' own types, which the prototypes only point to.
struct TestLeaf
{
    std::string m_Path;
};
struct TestRecord
{
    int32_t m_Value = 0;
};

void ParseIni(qkINI& ini, const char* text)
{
    ini.Parse(qkString(text), false);
}

// The hook lambdas capture nothing, so what they record or consult sits in static members, which
// outlive a single test and have to be reset in SetUp. Each group of hooks has its own setter, and
// a test can call it halfway through to compare the same prototype before and after the subsystem
// appears.
class proHooks : public vhHooksTest
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        s_Blocked.clear();
        s_FreeTechnology = false;
        s_TechnologyMet = true;
        s_LiveRecords = 0;
    }
    void TearDown() override
    {
        // The fixture owns the leaves, since a prototype only points to its leaf. The prototypes
        // of a test body are local to it and are gone when this runs, so no pointer to a leaf is
        // left in use.
        for (TestLeaf* leaf : s_Leaves)
            delete leaf;
        s_Leaves.clear();
        // The count rises in NewRecord and falls in DeleteRecord, so a lost record leaves it above
        // zero and one deleted twice takes it below.
        EXPECT_EQ(s_LiveRecords, 0) << "every record made through a hook went back through it";
    }

    static void SetCatalogueHooks()
    {
        // A new leaf is made on every call, even for a path seen before. The cache test relies on
        // this to tell a leaf placed again from a copied pointer.
        proGetGameModeHooks().m_MakeCatalogueLeaf = [](const qkString& path, proPrototype&) {
            s_Calls.push_back(std::string("leaf ") + path.c_str());
            s_Leaves.push_back(new TestLeaf{path.c_str()});
            return reinterpret_cast<gmoLeaf*>(s_Leaves.back());
        };
        // The reverse of the hook above: it turns the opaque leaf back into the text it was made
        // from.
        proGetGameModeHooks().m_GetCatalogueLeafPath = [](const gmoLeaf& leaf, qkString& path) {
            path = reinterpret_cast<const TestLeaf&>(leaf).m_Path.c_str();
            return true;
        };
        // This hook only logs the name and gives nothing back, so a bonus building ends up without
        // a leaf.
        proGetGameModeHooks().m_AddBonusBuilding = [](proPrototype& prototype) {
            s_Calls.push_back(std::string("bonus ") + prototype.m_Name.c_str());
        };
    }
    static void SetAvailabilityHooks()
    {
        // The set compares names exactly, case included, so a test can tell in which case the
        // prototype passes its name.
        proGetSimulationHooks().m_IsPrototypeBlocked = [](const qkString& name) {
            return s_Blocked.count(name.c_str()) != 0;
        };
        proGetSimulationHooks().m_IsFreeTechnologyOn = [] { return s_FreeTechnology; };
        proGetSimulationHooks().m_CheckTechnology = [](const proPrototype&) { return s_TechnologyMet; };
    }
    // Light-map records read "LIGHTMAPINFO/Size", bridge patterns "BRIDGE_STRUCTURE/MaxBridgeElt"; both carry
    // their value through a tagged block.
    static void SetRecordHooks()
    {
        proGetSimulationHooks().m_CreateLightMapInfo = [] { return reinterpret_cast<smoMobilierLMInfo*>(NewRecord()); };
        proGetSimulationHooks().m_LoadLightMapInfo = [](smoMobilierLMInfo& info, qkINI& ini) {
            // A missing key would give 0, which is why the tests use sizes other than 0: the value
            // then proves that the key was read.
            AsRecord(&info)->m_Value = ini.GetInt("LIGHTMAPINFO", "Size", 0);
            return true;
        };
        proGetSimulationHooks().m_SerializeLightMapInfo = [](smoMobilierLMInfo& info, qkStreamIO& stream) {
            return SerializeRecord(AsRecord(&info), stream);
        };
        proGetSimulationHooks().m_DeleteLightMapInfo = [](smoMobilierLMInfo* info) { DeleteRecord(AsRecord(info)); };
        proGetSimulationHooks().m_CreateBridgePattern = [] {
            return reinterpret_cast<srdRoadBridgePattern*>(NewRecord());
        };
        proGetSimulationHooks().m_LoadBridgePattern = [](srdRoadBridgePattern& pattern, qkINI& ini) {
            AsRecord(&pattern)->m_Value = ini.GetInt("BRIDGE_STRUCTURE", "MaxBridgeElt", 0);
            return true;
        };
        proGetSimulationHooks().m_SerializeBridgePattern = [](srdRoadBridgePattern& pattern, qkStreamIO& stream) {
            return SerializeRecord(AsRecord(&pattern), stream);
        };
        proGetSimulationHooks().m_DeleteBridgePattern = [](srdRoadBridgePattern* pattern) {
            DeleteRecord(AsRecord(pattern));
        };
    }

    // Undoes the casts of the create hooks. It is valid only for pointers that came from
    // NewRecord.
    template <class T> static TestRecord* AsRecord(T* record) { return reinterpret_cast<TestRecord*>(record); }
    static TestRecord* NewRecord()
    {
        ++s_LiveRecords;
        return new TestRecord;
    }
    static void DeleteRecord(TestRecord* record)
    {
        --s_LiveRecords;
        delete record;
    }
    static bool SerializeRecord(TestRecord* record, qkStreamIO& stream)
    {
        // The tag stays open until the return expression has been evaluated, so the value lies
        // inside the tagged block. The same code serves both directions, as the mode of the stream
        // decides whether m_Value is written or filled.
        qkSerializeTag tag(stream, 0);
        return stream.Serialize(&record->m_Value, 4, 1) == 1;
    }

    // The record must exist, so callers assert that the pointer is not null first.
    static int32_t LightMapValue(const proPrototype& p) { return AsRecord(p.m_MobilierLMInfo)->m_Value; }
    static int32_t BridgeValue(const proPrototype& p) { return AsRecord(p.m_BridgePattern)->m_Value; }

    static inline std::vector<std::string> s_Calls;
    static inline std::vector<TestLeaf*> s_Leaves;
    static inline std::set<std::string> s_Blocked;
    static inline bool s_FreeTechnology = false;
    static inline bool s_TechnologyMet = true;
    static inline int s_LiveRecords = 0;
};

// The record written and read back into a new prototype.
bool RoundTrip(proPrototype& from, proPrototype& to)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    if (!from.SerializeUnlinked(stream))
        return false;
    // Without going back to the start, the read would begin where the write ended and find
    // nothing.
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    // Success also needs the stream to be used up, so a reader that stops before the end of what
    // was written fails here even if it reports no error.
    return to.SerializeUnlinked(stream) && stream.GetRemaining() == 0;
}

} // namespace

TEST_F(proHooks, TheLeafComesFromTheConstructionPanelAndABonusBuildingJoinsItsBonusList)
{
    proPrototype p;
    p.SetName(qkString("villa"));
    p.SetLeafPath(qkString("Housing/Villas"));
    EXPECT_EQ(p.m_Leaf, nullptr); // no construction panel

    SetCatalogueHooks();
    // The same path is set again because the first call came before the hook existed. That call
    // left no trace, so the log checked below holds a single leaf entry.
    p.SetLeafPath(qkString("Housing/Villas"));
    ASSERT_NE(p.m_Leaf, nullptr);
    EXPECT_EQ(reinterpret_cast<TestLeaf*>(p.m_Leaf)->m_Path, "Housing/Villas");

    proPrototype bonus;
    bonus.SetName(qkString("statue"));
    // The flag has to be set before the path, since SetLeafPath is where the choice between a leaf
    // and the bonus list is made.
    bonus.m_BonusBuilding = true;
    bonus.SetLeafPath(qkString("Bonus/Statues"));
    EXPECT_EQ(bonus.m_Leaf, nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"leaf Housing/Villas", "bonus statue"}));
}

TEST_F(proHooks, TheLeafTravelsThroughTheCacheAsItsPath)
{
    SetCatalogueHooks();
    proPrototype p;
    p.SetLeafPath(qkString("Services/Fire"));
    proPrototype back;
    ASSERT_TRUE(RoundTrip(p, back));
    ASSERT_NE(back.m_Leaf, nullptr);
    EXPECT_NE(back.m_Leaf, p.m_Leaf); // placed in the catalogue again
    EXPECT_EQ(reinterpret_cast<TestLeaf*>(back.m_Leaf)->m_Path, "Services/Fire");

    // A record without a leaf leaves the reader without one.
    proPrototype plain;
    // The reader still holds the Services/Fire leaf at this point, so a null afterwards shows that
    // reading replaces the old state and does not merely add to it.
    ASSERT_TRUE(RoundTrip(plain, back));
    EXPECT_EQ(back.m_Leaf, nullptr);
}

TEST_F(proHooks, ALockIsTheScriptModulesBlockOfTheLowerCaseName)
{
    proPrototype p;
    p.SetName(qkString("Villa"));
    EXPECT_FALSE(p.IsLocked()); // no script module
    SetAvailabilityHooks();
    EXPECT_FALSE(p.IsLocked());
    // Only the lower-case form is blocked while the prototype is called Villa, so the lock is
    // found only if the name is lowered before it reaches the hook.
    s_Blocked.insert("villa");
    EXPECT_TRUE(p.IsLocked());
    EXPECT_STREQ(p.m_Name.c_str(), "Villa"); // the name itself is left as it is
}

TEST_F(proHooks, AvailabilityIsTheCheatOrAnUnlockedPrototypeWhoseConditionsAreMet)
{
    proPrototype p;
    p.SetName(qkString("school"));
    EXPECT_TRUE(p.IsAvailable()); // nothing holds it back without the subsystems
    SetAvailabilityHooks();
    // In the third row the block alone is enough to refuse, although the conditions are met. In
    // the fourth the cheat wins over both a block and unmet conditions.
    const struct
    {
        bool m_Cheat;
        bool m_Blocked;
        bool m_Met;
        bool m_Available;
    } cases[] = {
        {false, false, true, true}, {false, false, false, false}, {false, true, true, false},
        {true, true, false, true},  {true, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Cheat << c.m_Blocked << c.m_Met);
        s_FreeTechnology = c.m_Cheat;
        s_TechnologyMet = c.m_Met;
        s_Blocked.clear();
        if (c.m_Blocked)
            s_Blocked.insert("school");
        EXPECT_EQ(p.IsAvailable(), c.m_Available);
    }
}

TEST_F(proHooks, CarpetWordsBecomeCodesOfTheCarpetManager)
{
    // Without the manager a number stands for itself (4 gives 4) and a word falls back to -2. With
    // it the text goes to the hook even when it is a number, so 4 becomes 40. UseCulture stays -2
    // where the hook would have answered -1, so that answer is not simply passed on.
    const struct
    {
        const char* m_Text;
        bool m_WithManager;
        int32_t m_Code;
    } cases[] = {
        {"", false, -2},
        {"[GRAPHIC]\nCarpetType = UseCulture\n", false, -2},
        {"[GRAPHIC]\nCarpetType = 4\n", false, 4},
        {"[GRAPHIC]\nCarpetType = Grass\n", false, -2},
        {"[GRAPHIC]\nCarpetType = USECULTURE\n", true, -2},
        {"[GRAPHIC]\nCarpetType = Grass\n", true, 7},
        {"[GRAPHIC]\nCarpetType = 4\n", true, 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Text) + (c.m_WithManager ? " with the manager" : ""));
        // The hooks table outlives the loop turn, so it is cleared each time and a row does not
        // depend on the rows before it.
        proGetSectorHooks().m_CarpetCodeOf = nullptr;
        if (c.m_WithManager)
            proGetSectorHooks().m_CarpetCodeOf = [](const qkString& word) {
                return word.IsEqual("grass") ? 7 : word.IsEqual("4") ? 40 : -1;
            };
        qkINI ini;
        ParseIni(ini, c.m_Text);
        proPrototype p;
        p.LoadIni(ini);
        EXPECT_EQ(p.m_CarpetType, c.m_Code);
    }
}

TEST_F(proHooks, TheLightMapAndBridgeKeysMakeTheirRecordsThroughTheirSubsystems)
{
    const char* text = "[LIGHTMAPINFO]\nSize = 64\n[BRIDGE_STRUCTURE]\nMaxBridgeElt = 5\n";
    {
        qkINI ini;
        ParseIni(ini, text);
        proPrototype p;
        p.LoadIni(ini);
        EXPECT_EQ(p.m_MobilierLMInfo, nullptr); // no street furniture, no roads
        EXPECT_EQ(p.m_BridgePattern, nullptr);
        // When loading cannot make a record the flag stays false too, unlike SetPresence, which
        // sets the flag even without the subsystem.
        EXPECT_FALSE(p.m_HasMobilierLMInfo);
        EXPECT_FALSE(p.m_HasBridgePattern);
    }
    // The same text is now loaded with the hooks in place. The prototype lives in an inner block
    // so that its destruction can be checked right after it.
    SetRecordHooks();
    {
        qkINI ini;
        ParseIni(ini, text);
        proPrototype p;
        p.LoadIni(ini);
        ASSERT_NE(p.m_MobilierLMInfo, nullptr);
        ASSERT_NE(p.m_BridgePattern, nullptr);
        EXPECT_EQ(LightMapValue(p), 64);
        EXPECT_EQ(BridgeValue(p), 5);
        EXPECT_TRUE(p.m_HasMobilierLMInfo);
        EXPECT_TRUE(p.m_HasBridgePattern);
        EXPECT_EQ(s_LiveRecords, 2);
    }
    EXPECT_EQ(s_LiveRecords, 0); // deleted with the prototype
    {
        // The sections without their keys make nothing.
        qkINI ini;
        // Both sections exist but hold other keys, so it is the key and not the section that calls
        // for a record.
        ParseIni(ini, "[LIGHTMAPINFO]\nWidth = 64\n[BRIDGE_STRUCTURE]\nPillar = 1\n");
        proPrototype p;
        p.LoadIni(ini);
        EXPECT_EQ(p.m_MobilierLMInfo, nullptr);
        EXPECT_EQ(p.m_BridgePattern, nullptr);
    }
}

TEST_F(proHooks, ThePresenceFlagsMakeAndDeleteTheLightMapAndBridgeRecords)
{
    proPrototype p;
    p.SetPresence<&proPrototype::m_HasMobilierLMInfo>(true);
    EXPECT_EQ(p.m_MobilierLMInfo, nullptr);
    EXPECT_TRUE(p.m_HasMobilierLMInfo); // the flag alone, without the street furniture
    SetRecordHooks();
    // The flag is already true from the call made without hooks, yet the record is still made:
    // what counts is the missing record, not a change of the flag.
    p.SetPresence<&proPrototype::m_HasMobilierLMInfo>(true);
    p.SetPresence<&proPrototype::m_HasBridgePattern>(true);
    ASSERT_NE(p.m_MobilierLMInfo, nullptr);
    ASSERT_NE(p.m_BridgePattern, nullptr);
    smoMobilierLMInfo* made = p.m_MobilierLMInfo;
    p.SetPresence<&proPrototype::m_HasMobilierLMInfo>(true);
    EXPECT_EQ(p.m_MobilierLMInfo, made);
    // Setting a flag that already has its record must not make another. The pointer shows the
    // record was not replaced, and the count that no spare one was made and lost.
    EXPECT_EQ(s_LiveRecords, 2);
    p.SetPresence<&proPrototype::m_HasMobilierLMInfo>(false);
    p.SetPresence<&proPrototype::m_HasBridgePattern>(false);
    EXPECT_EQ(p.m_MobilierLMInfo, nullptr);
    EXPECT_EQ(p.m_BridgePattern, nullptr);
    EXPECT_EQ(s_LiveRecords, 0);
}

TEST_F(proHooks, TheLightMapAndBridgeBlocksTravelThroughTheCache)
{
    SetRecordHooks();
    qkINI ini;
    ParseIni(ini, "[LIGHTMAPINFO]\nSize = 32\n[BRIDGE_STRUCTURE]\nMaxBridgeElt = 9\n");
    proPrototype p;
    p.LoadIni(ini);
    proPrototype back;
    ASSERT_TRUE(RoundTrip(p, back));
    ASSERT_NE(back.m_MobilierLMInfo, nullptr);
    ASSERT_NE(back.m_BridgePattern, nullptr);
    EXPECT_EQ(LightMapValue(back), 32);
    EXPECT_EQ(BridgeValue(back), 9);
    EXPECT_TRUE(back.m_HasMobilierLMInfo);
    EXPECT_TRUE(back.m_HasBridgePattern);

    // A record without them drops those the reader held.
    proPrototype plain;
    ASSERT_TRUE(RoundTrip(plain, back));
    EXPECT_EQ(back.m_MobilierLMInfo, nullptr);
    EXPECT_EQ(back.m_BridgePattern, nullptr);
    // Four records were alive after the first trip, two in each prototype. Reading the plain one
    // deletes the pair of the reader, and the pair of p remains.
    EXPECT_EQ(s_LiveRecords, 2);
}

TEST_F(proHooks, ALightMapBlockCannotBeReadWithoutTheStreetFurniture)
{
    SetRecordHooks();
    qkINI ini;
    ParseIni(ini, "[LIGHTMAPINFO]\nSize = 32\n");
    proPrototype p;
    p.LoadIni(ini);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(p.SerializeUnlinked(stream));
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    // The hooks are emptied only after the write, so the stream does hold a light-map block and
    // the reader meets it with no subsystem to hand it to.
    vhKeptHooks::EmptyAll();
    proReportCatch reports;
    proPrototype back;
    // The block is not skipped silently: the whole read fails, with one report, and no record is
    // left behind.
    EXPECT_FALSE(back.SerializeUnlinked(stream));
    EXPECT_EQ(reports.CountContaining("the light-map block cannot be read"), 1u);
    EXPECT_EQ(back.m_MobilierLMInfo, nullptr);
    SetRecordHooks(); // p's record goes back through its subsystem
}
