// Tests of the prototype cache file: its framing, the round trip of every record field, the table rebuild and
// the refusal of damaged caches.
#include "proPrototypeCache.h"
#include "cLinkTable.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "proTestSupport.h"
#include "proTreeManager.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "simBuilding.h"
#include "simEventTable.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* kCache = "../Data/Prototype.dat";

proPrototype* Make(const char* name, int32_t index)
{
    proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    prototype->SetName(qkString(name));
    prototype->m_InternalID = index;
    return prototype;
}

// Gives every field of the record a value other than its default, sub-records and entries included.
void FillEveryField(proPrototype& p)
{
    qkINI ini;
    ini.Parse(qkString("[SIM]\nType = receptor\nWaterLevelRuine = 7\n[HOTEL]\nRooms = 1\n[CULTURE]\nRadius = 1\n"
                       "Suits = 1\nIntensity = -4\n[EVENT]\nevent0 = x\n[JOB]\nBobos = 1\nHappy_Bobos = 3\n"
                       "[ACTIVITY]\nShopping = 1\nCustomersMax = 7\n[ACTION]\nRepair = 1\n[TOURISM]\nx = 1\n"),
              false);
    ASSERT_TRUE(p.LoadIni(ini));
    p.SetName(qkString("house_small"));
    p.m_EntityClassName = "entBuilding";
    p.m_EntityClassID = 3;
    p.m_DesignFile = "..\\DATA\\DESIGN\\house_small.xml";
    p.m_MeshState[0] = "a.sg";
    p.m_MeshState[1] = "b.sg";
    p.m_MeshState[2] = "c.spt";
    p.m_IsCityHall = true;
    p.m_IncomeByCitoyen = 9;
    p.m_ShowGabarit = true;
    p.m_PosingType = E_POSING_TYPE_FLATTEN;
    p.m_InvalidSoilTypes = {1, 2};
    p.m_SlopeTolerance = 0.25f;
    p.m_SnapRotationAngle = 3;
    p.m_InfluenceType = E_PROTO_INFLUENCE_TYPE_ROAD;
    p.m_InfluenceRange = 12.5f;
    p.m_InfluenceColor2 = qgColor(0x11223344u);
    p.m_ConstructionCost = 1000.0f;
    p.m_ErosionRatio = 0.5f;
    p.m_MaxCitoyen = 12;
    p.m_SpecificType = 4;
    p.m_ResourceType = -3;
    p.m_FlyingResource = true;
    p.m_DamagePoints = 33.0f;
    p.m_ReceiveShadow = true;
    p.m_HasParticleDummy = true;
    p.m_ParticleDummy = "smoke_dummy";
    p.m_ParticleName = "smoke";
    p.m_GabaritWidth = 1.0f;
    p.m_SpeedTreeSeed = 99;
    p.m_StringList1.push_back(qkString("one"));
    p.m_StringList2.push_back(qkString("two"));
    p.m_StringList2.push_back(qkString(""));
    p.m_AdditionalLocInfo = "extra";
    p.m_EmitSoundKeyName = "bells";
    p.m_EmitSoundKeyNameSup = "birds";
    p.m_IntervalSilenceMaxSup = 77;
    p.m_CantBeDemolished = true;
    p.m_IsSgActor = true;
    p.m_ReservedWord = 0xDEADBEEFu;
    p.m_HasDummy = true;
    p.m_CursorID = 5;
    p.m_UserID2 = 6;
    p.m_InternalID = 0;
    p.m_HasCpsSubway = true;
    p.m_Icon = "house.tga";
    p.m_BonusBuildingCost = 17;
    p.m_CarpetExtraWidth = 2.5f;
    p.m_CarpetType = 4;
    p.m_IsMetaSnapable = true;
    p.m_MonthFigures[7] = 8.5f;
    p.m_CategorySoundInterfaceSelection = 8;
    p.m_IsGangLord = true;
    p.m_IsHelicoFireMenBuilding = true;
    p.m_FireTimeResistance = 0.75f;
    p.m_PropagationFireThreshold = 44;
    p.m_NbCitizen = 500;
    p.m_CulturePercent[0] = 10;
    p.m_CulturePercent[5] = 42;
    p.m_Money = 7;
    p.m_Building1 = "school";
    p.m_NbBuilding2 = 3;
    p.m_IsRuin = true;
    p.m_IncomeMaxByDemography = 1.5f;
    p.m_IsTrainingBuilding = true;
    p.m_TrainingBuildingNbStudents = 30;
    p.m_MaxPrototypeNameForPlayer = 2;
    p.m_EntryList1.push_back({qkString("first"), 1, 2, 3, 4});
    p.m_EntryList1.push_back({qkString(""), 5, 6, 7, 8});
    p.m_EntryList2.push_back({qkString("second"), 40, 0, 9, 10});
}

// A link table published for the length of a test.
struct proPublishedLinks
{
    proPublishedLinks() { cLinkTable::Publish(&m_Links); }
    ~proPublishedLinks() { cLinkTable::Publish(nullptr); }
    proPublishedLinks(const proPublishedLinks&) = delete;
    proPublishedLinks& operator=(const proPublishedLinks&) = delete;
    cLinkTable m_Links;
};

// The managers and the table of one cache test, with a fresh program folder.
class proCache : public proFolderTest
{
protected:
    void SetUp() override
    {
        proFolderTest::SetUp();
        std::filesystem::create_directories(m_Root / "Data");
    }

    // The bytes of a cache written from the managers.
    std::string WriteBytes()
    {
        proPrototypeCache cache(m_Trees, m_Buildings);
        EXPECT_TRUE(cache.Write(kCache));
        return Read("Data/Prototype.dat");
    }

    proTreeManager m_Trees;
    proBuildingManager m_Buildings;
    qkVector<proPrototype*> m_Table;
};

uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

} // namespace

TEST_F(proCache, ACacheWithoutPrototypesIsTheVersionWordAndTwoEmptyBlocks)
{
    const std::string bytes = WriteBytes();
    ASSERT_EQ(bytes.size(), proPrototypeCache::EMPTY_SIZE);
    ASSERT_EQ(bytes.size(), 28u);
    const uint8_t block[] = {0x00, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0, 0, 0, 0, 0xED, 0xED};
    EXPECT_EQ(Word(bytes, 0), 38u);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, block, sizeof block), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 16, block, sizeof block), 0);
    // Read back, it gives no table: a cache without prototypes is no source of prototypes.
    proPrototypeCache cache(m_Trees, m_Buildings);
    EXPECT_FALSE(cache.Read(kCache, m_Table));
    EXPECT_TRUE(m_Table.empty());
}

TEST_F(proCache, EveryFieldOfARecordComesBackAndWritesTheSameBytes)
{
    // The city's event that the record's event list names.
    simEventTable events;
    events.AddEvent(qkString("x"), qkString());
    proPublishedLinks published;
    cLinkTable& links = published.m_Links;
    proPrototype* written = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    FillEveryField(*written);
    m_Buildings.AddPrototype(written);
    m_Trees.AddPrototype(Make("oak", 1));
    proPrototypeCache::s_EntryCounter1 = 70;
    proPrototypeCache::s_EntryCounter2 = 80;
    const std::string first = WriteBytes();

    proTreeManager trees;
    proBuildingManager buildings;
    proPrototypeCache::s_EntryCounter1 = 0;
    proPrototypeCache::s_EntryCounter2 = 0;
    proPrototypeCache cache(trees, buildings);
    const bool read = cache.Read(kCache, m_Table);
    // The read records registered their identities; the reader emptied the table afterwards.
    EXPECT_FALSE(links.IsLoading());
    ASSERT_TRUE(read);
    EXPECT_EQ(wdGetLoadedVersion(), 38u);
    ASSERT_EQ(trees.GetCount(), 1u);
    ASSERT_EQ(buildings.GetCount(), 1u);
    const proPrototype& back = *buildings.GetPrototype(0);
    ASSERT_EQ(m_Table.size(), 2u);
    EXPECT_EQ(m_Table[0], &back);
    EXPECT_EQ(m_Table[1], trees.GetPrototype(0));

    EXPECT_STREQ(back.m_Name.c_str(), "house_small");
    EXPECT_STREQ(back.m_DesignFile.c_str(), "..\\DATA\\DESIGN\\house_small.xml");
    EXPECT_STREQ(back.m_MeshState[2].c_str(), "c.spt");
    EXPECT_TRUE(back.m_IsCityHall);
    EXPECT_EQ(back.m_PosingType, E_POSING_TYPE_FLATTEN);
    EXPECT_EQ(back.m_InfluenceType, E_PROTO_INFLUENCE_TYPE_ROAD);
    EXPECT_EQ(back.m_InfluenceColor2.m_Value, 0x11223344u);
    EXPECT_EQ(back.m_InvalidSoilTypes.size(), 2u);
    EXPECT_EQ(back.m_ResourceType, -3);
    EXPECT_FLOAT_EQ(back.m_FireTimeResistance, 0.75f);
    EXPECT_EQ(back.m_CulturePercent[0], 10);
    EXPECT_EQ(back.m_CulturePercent[5], 42);
    EXPECT_EQ(back.m_StringList2.size(), 2u);
    EXPECT_EQ(back.m_ReservedWord, 0xDEADBEEFu);
    EXPECT_EQ(back.m_TrainingBuildingNbStudents, 30u);
    EXPECT_NE(back.m_TransmitterHotel, nullptr);
    EXPECT_NE(back.m_TransmitterTourism, nullptr);
    EXPECT_NE(back.m_TransmitterJob, nullptr);
    EXPECT_NE(back.m_TransmitterActivity, nullptr);
    EXPECT_NE(back.m_Events, nullptr);
    EXPECT_EQ(back.m_BridgePattern, nullptr);
    // The emitters come back with their values.
    ASSERT_NE(back.m_TransmitterCulture, nullptr);
    EXPECT_TRUE(back.m_TransmitterCulture->EmitsCulture(0));
    EXPECT_EQ(back.m_TransmitterCulture->m_Intensity, -4.0f);
    EXPECT_EQ(back.m_TransmitterJob->m_JobCulture[5], 1);
    EXPECT_EQ(back.m_TransmitterJob->m_DominantCulture, 5);
    EXPECT_EQ(back.m_TransmitterActivity->m_CustomerMax, 7u);
    ASSERT_NE(back.m_TransmitterAction, nullptr);
    EXPECT_TRUE(back.m_TransmitterAction->IsPossible(3));
    EXPECT_TRUE(back.m_TransmitterAction->IsPossible(4));
    ASSERT_NE(back.m_SimBuilding, nullptr);
    EXPECT_EQ(back.m_SimBuilding->m_WaterLevelRuine, 7.0f);
    ASSERT_NE(back.m_Transmitter, nullptr);
    EXPECT_EQ(back.m_Transmitter->m_Type, 1);
    ASSERT_EQ(back.m_EntryList1.size(), 2u);
    EXPECT_STREQ(back.m_EntryList1[0].m_Name.c_str(), "first");
    EXPECT_EQ(back.m_EntryList1[1].m_A, 5u);
    EXPECT_EQ(back.m_EntryList1[1].m_B, 6u);
    EXPECT_EQ(back.m_EntryList1[1].m_D, 8u);
    ASSERT_EQ(back.m_EntryList2.size(), 1u);
    EXPECT_EQ(back.m_EntryList2[0].m_A, 40u);
    EXPECT_EQ(back.m_EntryList2[0].m_D, 10u);
    // Word b of the second kind is not stored.
    EXPECT_EQ(back.m_EntryList2[0].m_B, 0u);
    // The counters come back from the file; the second stays above every id read.
    EXPECT_EQ(proPrototypeCache::s_EntryCounter1, 70u);
    EXPECT_EQ(proPrototypeCache::s_EntryCounter2, 80u);

    // Written again, the read prototypes give the same file byte for byte, identities and counters included.
    proPrototypeCache again(trees, buildings);
    ASSERT_TRUE(again.Write(kCache));
    EXPECT_EQ(Read("Data/Prototype.dat"), first);
}

TEST_F(proCache, TheSecondCounterRisesAboveTheIdsRead)
{
    proPrototype* p = Make("a", 0);
    p->m_EntryList2.push_back({qkString("x"), 41, 0, 0, 0});
    m_Buildings.AddPrototype(p);
    proPrototypeCache::s_EntryCounter2 = 3;
    WriteBytes();
    proTreeManager trees;
    proBuildingManager buildings;
    proPrototypeCache cache(trees, buildings);
    ASSERT_TRUE(cache.Read(kCache, m_Table));
    EXPECT_EQ(proPrototypeCache::s_EntryCounter2, 42u);
}

TEST_F(proCache, AnEmptyStringIsTheCountOneAndAZeroByte)
{
    proPrototype p;
    p.SetName(qkString(""));
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(p.Serialize(out));
    // Tag (6 bytes) and identity (4), then the name.
    const uint8_t expected[] = {1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out.GetBuffer() + 10, expected, sizeof expected), 0);
}

// The rebuilt table holds each prototype at its index; others stay out and only a table without holes counts.
TEST(proCacheTable, EachPrototypeSitsAtItsIndexAndOnlyAWholeTableCounts)
{
    struct Case
    {
        const char* m_What;
        std::vector<int32_t> m_Trees;
        std::vector<int32_t> m_Buildings;
        bool m_Whole;
        std::string m_Table; // the names placed, "-" for an empty place
    };
    const Case cases[] = {
        {"trees and buildings interleaved", {1, 3}, {0, 2}, true, "b0 t0 b1 t1"},
        {"loaders' prototypes at -1 stay out", {-1, 0}, {-1, 1, -1}, true, "t1 b1"},
        {"an index beyond the count stays out", {0, 9}, {1}, true, "t0 b0"},
        {"a repeated index keeps the first and refuses", {0, 1}, {1}, false, "t0 t1"},
        {"a hole refuses", {0, 2, -1}, {}, false, "t0 - t1"},
        {"nothing placed refuses", {-1}, {-1}, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        proTreeManager trees;
        proBuildingManager buildings;
        for (size_t i = 0; i < c.m_Trees.size(); ++i)
            trees.AddPrototype(Make(("t" + std::to_string(i)).c_str(), c.m_Trees[i]));
        for (size_t i = 0; i < c.m_Buildings.size(); ++i)
            buildings.AddPrototype(Make(("b" + std::to_string(i)).c_str(), c.m_Buildings[i]));
        qkVector<proPrototype*> table;
        EXPECT_EQ(proPrototypeCache::RebuildTable(trees, buildings, table), c.m_Whole);
        std::string names;
        for (proPrototype* p : table)
            names += std::string(names.empty() ? "" : " ") + (p != nullptr ? p->m_Name.c_str() : "-");
        EXPECT_EQ(names, c.m_Table);
    }
}

TEST_F(proCache, ADamagedCacheIsRefusedAndTheManagersKeepWhatTheyHeld)
{
    for (int i = 0; i < 3; ++i)
        m_Trees.AddPrototype(Make(("t" + std::to_string(i)).c_str(), i));
    const std::string good = WriteBytes();
    struct Case
    {
        const char* m_What;
        std::string m_Bytes;
    };
    std::string badStart = good;
    badStart[8] = 0x00; // the start tag of the tree block
    std::string badEnd = good;
    badEnd[badEnd.size() - 1] = 0x00; // the end tag of the building block
    std::string newer = good;
    newer[0] = 39;
    std::string cut = good.substr(0, good.size() / 2);
    std::string recordVersion = good;
    recordVersion[4 + 6 + 4] = 7; // the first record's version above 6
    const Case cases[] = {
        {"a bad start tag", badStart},
        {"a bad end tag", badEnd},
        {"a newer data version", newer},
        {"a cache cut in half", cut},
        {"a record of a newer version", recordVersion},
        {"only the version word", good.substr(0, 4)},
        {"nothing", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        Write("Data/Prototype.dat", c.m_Bytes);
        proTreeManager trees;
        proBuildingManager buildings;
        trees.AddPrototype(Make("kept", -1));
        proPrototypeCache cache(trees, buildings);
        m_Table.assign(1, nullptr);
        m_Reports.Clear();
        EXPECT_FALSE(cache.Read(kCache, m_Table));
        EXPECT_TRUE(m_Table.empty());
        ASSERT_EQ(trees.GetCount(), 1u);
        EXPECT_STREQ(trees.GetPrototype(0)->m_Name.c_str(), "kept");
        EXPECT_EQ(buildings.GetCount(), 0u);
        EXPECT_GE(m_Reports.CountContaining("is damaged and is not used"), 1u);
    }
}

TEST_F(proCache, AMissingCacheIsNotRead)
{
    proPrototypeCache cache(m_Trees, m_Buildings);
    EXPECT_FALSE(cache.Read(kCache, m_Table));
    EXPECT_TRUE(m_Table.empty());
}

// Every count is bounded by the bytes left and by what it fills.
TEST_F(proCache, CountsTheFileCannotHoldAreRefused)
{
    proPrototype* p = Make("counted", 0);
    p->m_EntryList1.push_back({qkString("e"), 1, 2, 3, 4});
    m_Buildings.AddPrototype(p);
    const std::string good = WriteBytes();
    // Offsets: version 4, tree block 12, building block tag 6 and count 4, record tag 6, identity 4, name
    // "counted" 12, ten presence bytes, then the first entry count.
    const size_t recordCount = 4 + 12 + 6;
    const size_t record = recordCount + 4;
    const size_t entries1 = record + 6 + 4 + 12 + 10;
    ASSERT_EQ(Word(good, recordCount), 1u);
    ASSERT_EQ(Word(good, entries1), 1u);
    // The culture count lies 26 bytes before the end: 6 percentages, 2 s32, two strings of 1 byte each
    // (5 bytes), 2 s32, u8, f32, u8, 2 u32, the end tag of the record and of the block.
    const size_t cultures = good.size() - (2 + 2 + 4 + 4 + 1 + 4 + 1 + 4 + 5 + 4 + 5 + 4 + 4 + 6 * 4) - 4;
    ASSERT_EQ(Word(good, cultures), 6u);

    auto with = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    struct Case
    {
        const char* m_What;
        std::string m_Bytes;
        const char* m_Report;
    };
    const Case cases[] = {
        {"records", with(recordCount, 0x10000000u), "records do not fit"},
        {"entries", with(entries1, 0xFFFFFFF0u), "entries do not fit"},
        {"seven culture percentages", with(cultures, 7), "at most 6 fit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        Write("Data/Prototype.dat", c.m_Bytes);
        proTreeManager trees;
        proBuildingManager buildings;
        proPrototypeCache cache(trees, buildings);
        m_Reports.Clear();
        EXPECT_FALSE(cache.Read(kCache, m_Table));
        EXPECT_EQ(buildings.GetCount(), 0u);
        EXPECT_EQ(m_Reports.CountContaining(c.m_Report), 1u);
    }
}

TEST(proCacheEntries, AnEntryOfAnotherVersionIsSkippedAfterItsVersionWord)
{
    // Two entries of kind 2: an untagged header of version 7 (nothing else of it is read; the newer version
    // is reported), then a tagged entry of version 0.
    proReportCatch reports;
    qkStreamBin in;
    in.SetMode(qkSTREAM_MODE_WRITE);
    const uint32_t count = 2;
    const uint32_t skipped = 7;
    in.Write(&count, 4, 1);
    in.Write(&skipped, 4, 1);
    qkVector<proPrototypeEntry> entries;
    entries.push_back({qkString("kept"), 11, 0, 12, 13});
    proPrototypeCache::s_EntryCounter2 = 0;
    qkStreamBin one;
    one.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(proPrototypeCache::SerializeEntries(one, entries, 2));
    in.Write(one.GetBuffer() + 4, 1, one.GetLength() - 4);

    in.Seek(0, qkSEEK_SET);
    in.SetMode(qkSTREAM_MODE_READ);
    qkVector<proPrototypeEntry> back;
    ASSERT_TRUE(proPrototypeCache::SerializeEntries(in, back, 2));
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_STREQ(back[0].m_Name.c_str(), "kept");
    EXPECT_EQ(back[0].m_C, 12u);
    EXPECT_EQ(proPrototypeCache::s_EntryCounter2, 12u);
    EXPECT_EQ(reports.CountContaining("Wrong file version"), 1u);
    EXPECT_TRUE(in.HasDataError());
}

TEST_F(proCache, AFewerCulturePercentagesLeaveTheRestAsTheyAre)
{
    m_Buildings.AddPrototype(Make("few", 0));
    m_Buildings.GetPrototype(0)->m_CulturePercent[0] = 5;
    m_Buildings.GetPrototype(0)->m_CulturePercent[1] = 6;
    std::string bytes = WriteBytes();
    // Drop the last four of the six percentages and say two.
    const size_t cultures = bytes.size() - (2 + 2 + 4 + 4 + 1 + 4 + 1 + 4 + 5 + 4 + 5 + 4 + 4 + 6 * 4) - 4;
    const uint32_t two = 2;
    std::memcpy(&bytes[cultures], &two, 4);
    bytes.erase(cultures + 4 + 8, 16);
    Write("Data/Prototype.dat", bytes);
    proTreeManager trees;
    proBuildingManager buildings;
    proPrototypeCache cache(trees, buildings);
    ASSERT_TRUE(cache.Read(kCache, m_Table));
    const proPrototype& back = *buildings.GetPrototype(0);
    EXPECT_EQ(back.m_CulturePercent[0], 5);
    EXPECT_EQ(back.m_CulturePercent[1], 6);
    EXPECT_EQ(back.m_CulturePercent[2], -1);
    EXPECT_EQ(back.m_CulturePercent[5], -1);
}

TEST_F(proCache, AFolderThatCannotTakeTheFileIsReported)
{
    proPrototypeCache cache(m_Trees, m_Buildings);
    EXPECT_FALSE(cache.Write("../Nowhere/Prototype.dat"));
    EXPECT_EQ(m_Reports.CountContaining("cannot be written"), 1u);
    EXPECT_FALSE(Exists("Nowhere"));
}

TEST_F(proCache, WritingReplacesTheOldFileWhole)
{
    Write("Data/Prototype.dat", std::string(1000, 'x'));
    m_Trees.AddPrototype(Make("oak", 0));
    const std::string bytes = WriteBytes();
    EXPECT_LT(bytes.size(), 1000u);
    EXPECT_EQ(Word(bytes, 0), 38u);
    // No temporary file is left beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root / "Data"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(proCacheRecord, ARecordBeforeTheEmittersIsRefused)
{
    proPrototype written;
    written.m_IsCityHall = true;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(written.Serialize(out));
    const std::string bytes(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
    // Records of versions 0 to 4 hold the emitters' empty stand-in blocks: the cache is rebuilt instead.
    for (char version : {0, 2, 4})
    {
        std::string older = bytes;
        older[0] = version;
        qkStreamBin in;
        ASSERT_TRUE(in.CreateCopy(older.data(), static_cast<uint32_t>(older.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        proPrototype back;
        EXPECT_FALSE(back.Serialize(in)) << int(version);
    }
}

// The managers already hold the prototypes of the INI design folders when the cache, which holds them too,
// is read: a record of a held name updates that prototype, and only the others are appended.
TEST_F(proCache, ARecordOfAHeldNameUpdatesThatPrototypeInPlace)
{
    proPrototype* oakRecord = Make("oak", -1);
    oakRecord->m_SpeedTreeSeed = 7;
    oakRecord->m_StringList1.push_back(qkString("cached"));
    m_Trees.AddPrototype(oakRecord);
    m_Trees.AddPrototype(Make("pine", 0));
    // Two designs of one name: each record meets its own prototype.
    m_Buildings.AddPrototype(Make("house", -1));
    m_Buildings.AddPrototype(Make("house", 1));
    m_Buildings.AddPrototype(Make("school", 2));
    WriteBytes();

    proTreeManager trees;
    proBuildingManager buildings;
    proPrototype* oak = Make("OAK", -1);
    oak->m_SpeedTreeSeed = 1;
    oak->m_StringList1.push_back(qkString("from the ini"));
    oak->m_StringList1.push_back(qkString("two"));
    proDummyGraph* graph = oak->GetDummyGraph();
    trees.AddPrototype(oak);
    proPrototype* house = Make("house", -1);
    buildings.AddPrototype(house);
    proPrototypeCache cache(trees, buildings);
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(cache.Read(kCache, m_Table));
        ASSERT_EQ(trees.GetCount(), 2u);
        ASSERT_EQ(buildings.GetCount(), 3u);
        EXPECT_EQ(trees.GetPrototype(0), oak);
        EXPECT_EQ(buildings.GetPrototype(0), house);
        EXPECT_STREQ(oak->m_Name.c_str(), "oak");
        EXPECT_EQ(oak->m_SpeedTreeSeed, 7u);
        ASSERT_EQ(oak->m_StringList1.size(), 1u);
        EXPECT_STREQ(oak->m_StringList1[0].c_str(), "cached");
        EXPECT_EQ(oak->m_InternalID, -1);
        // What the record does not hold stays the prototype's own.
        EXPECT_EQ(oak->GetDummyGraph(), graph);
        EXPECT_EQ(house->m_InternalID, -1);
        ASSERT_EQ(m_Table.size(), 3u);
        EXPECT_STREQ(m_Table[0]->m_Name.c_str(), "pine");
        EXPECT_EQ(m_Table[1], buildings.GetPrototype(1));
        EXPECT_STREQ(m_Table[2]->m_Name.c_str(), "school");
        EXPECT_EQ(trees.FindByName("oak"), oak);
    }
}

// A refused cache leaves the held prototypes as they were, also when their records were read: a damaged
// stream, or indices that only the held prototypes' records break.
TEST_F(proCache, ARefusedCacheLeavesTheHeldPrototypesOfItsNamesAsTheyWere)
{
    m_Trees.AddPrototype(Make("oak", -1));
    m_Trees.AddPrototype(Make("pine", 0));
    m_Buildings.AddPrototype(Make("house", -1));
    const std::string good = WriteBytes();
    // The house's record asks for the place of pine.
    m_Buildings.GetPrototype(0)->m_InternalID = 0;
    const std::string twice = WriteBytes();
    std::string badEnd = good;
    badEnd[badEnd.size() - 1] = 0x00;
    struct Case
    {
        const char* m_What;
        std::string m_Bytes;
    };
    const Case cases[] = {
        {"a bad end tag after every record", badEnd},
        {"a record cut", good.substr(0, good.size() - 3)},
        {"an index asked for twice", twice},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        Write("Data/Prototype.dat", c.m_Bytes);
        proTreeManager trees;
        proBuildingManager buildings;
        proPrototype* oak = Make("oak", -1);
        oak->m_SpeedTreeSeed = 3;
        trees.AddPrototype(oak);
        proPrototype* house = Make("House", -1);
        house->m_Level = 4;
        buildings.AddPrototype(house);
        proPrototypeCache cache(trees, buildings);
        EXPECT_FALSE(cache.Read(kCache, m_Table));
        EXPECT_TRUE(m_Table.empty());
        ASSERT_EQ(trees.GetCount(), 1u);
        ASSERT_EQ(buildings.GetCount(), 1u);
        EXPECT_EQ(trees.GetPrototype(0), oak);
        EXPECT_EQ(oak->m_SpeedTreeSeed, 3u);
        EXPECT_EQ(oak->m_InternalID, -1);
        EXPECT_EQ(buildings.GetPrototype(0), house);
        EXPECT_STREQ(house->m_Name.c_str(), "House");
        EXPECT_EQ(house->m_Level, 4u);
        EXPECT_EQ(house->m_InternalID, -1);
    }
}
