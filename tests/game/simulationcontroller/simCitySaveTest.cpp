// Tests of the city's saved block: its frame, the rows of older versions, the name defaults, the round trip of a
// city with citizens, loans, objectives and events, and the refusal of damaged blocks.
#include "simCity.h"

#include "cSimParameters.h"
#include "fwkTestSupport.h"
#include "lcDataHandlerL.h"
#include "lcFileL.h"
#include "qkStreamBin.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simEmprunt.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simObjectifManager.h"
#include "simScriptObjectif.h"
#include "simService.h"
#include "simSimulationController.h"

#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Offsets of the newest rows of a block written by this program: the header, the culture satisfactions (row 2),
// the map-screen index (row 3) and the landscape block (row 4), whose sizes never vary.
constexpr size_t ROW2 = 6;
// The constants add up the fixed sizes: 6 bytes of header, then 48, 4 and 105 bytes, so row 3
// begins at 54, row 4 at 58 and row 5 at 163. A row that grows moves all offsets after it.
constexpr size_t ROW3 = ROW2 + 6 * 8;
constexpr size_t ROW4 = ROW3 + 4;
constexpr size_t ROW5 = ROW4 + 105;

// The city is not const, since writing also mends the old default name. A failed write is
// reported, but the caller still gets the bytes.
Bytes Save(simCity& city)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(city.Serialize(out));
    return Bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

// An empty block leaves the stream without a buffer, which is the case of a cut at length 0.
bool Load(simCity& city, const Bytes& bytes)
{
    qkStreamBin in;
    if (!bytes.empty())
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    return city.Serialize(in);
}

// Copied bytewise because the offsets follow no alignment (row 2 is at 6). The caller keeps offset
// + 4 within the block.
void SetWord(Bytes& bytes, size_t offset, uint32_t word)
{
    std::memcpy(bytes.data() + offset, &word, 4);
}

uint32_t WordAt(const Bytes& bytes, size_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// A block of an older version: the header word of that version and the rows it lacks cut out.
Bytes OlderBlock(const Bytes& block, uint32_t version, size_t cutFrom, size_t cutTo)
{
    // The bytes from cutFrom up to but not including cutTo go: for version 16, 6 to 54 drops the
    // 48 bytes of row 2, and the header word becomes 0x80000010.
    Bytes older(block.begin(), block.begin() + cutFrom);
    older.insert(older.end(), block.begin() + cutTo, block.end());
    SetWord(older, 0, version | 0x80000000u);
    return older;
}

// Where the city's float series (row 19) begins: its version 1, position 0, size 60, word 0 and count 60.
size_t SeriesOffset(const Bytes& block)
{
    // The 20 bytes are sought from row 5 on and the first match counts. Position 0 holds only for
    // a series into which nothing was pushed. With no match the result is 0, which is why callers
    // require an offset beyond ROW5.
    const uint32_t head[5] = {1, 0, 60, 0, 60};
    for (size_t i = ROW5; i + sizeof head <= block.size(); ++i)
        if (std::memcmp(block.data() + i, head, sizeof head) == 0)
            return i;
    return 0;
}

class simCitySaveTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        ASSERT_TRUE(m_Texts.LoadFile((std::string(VH_DATA_DIR) + "/overlay/texts/game_uk.loc").c_str()));
        m_Texts.GetCurrentFile()->SetText("DETROIT_KEYLOC", qkToWideString(qkString("Detroit")));
        simCity::SetTextTable(&m_Texts);
        simSimulationController::SetCityUpdateOn(true);
    }
    void TearDown() override
    {
        // The city class keeps a static pointer to m_Texts, which dies with the fixture, so it is
        // withdrawn here. The update switch is static as well and is left on for the next test.
        simCity::SetTextTable(nullptr);
        simSimulationController::SetCityUpdateOn(true);
        fwkFolderTest::TearDown();
    }

    // A city with what every part of the block carries: citizens, loans, objectives, events and locked names.
    static void Fill(simCity& city)
    {
        for (int32_t culture : {2, 0, 5})
        {
            simCitoyen* citizen = city.GetCitizens()->CreateCitizen(culture);
            citizen->SetSatisfaction(40.0f + float(culture));
            city.GetCitizens()->AddCitizen(citizen);
        }
        simEmpruntManager& loans = *city.GetLoans();
        loans.AddLoan(loans.CreateLoan(100000.0f));
        loans.AddLoan(loans.CreateLoan(2500.0f));
        simObjectifManager& objectives = *city.GetObjectives();
        objectives.RecordEntry(1, 2, 500, qkString("ObjectifPopulation"), qkString("OBJECTIF_POPULATION"));
        objectives.GetObjective(0)->GetEntry(3)->m_Result = 2;
        objectives.SetCall(true, 2, qkString("Won"));
        objectives.SetCall(false, 0, qkString("Lost"));
        simEventScript& events = *city.GetEventScript();
        events.AddTimerEvent(qkString("Tick"), 5.0f, {1.0f, 2.5f});
        events.AddDateEvent(qkString("Remind"), 30, 12, 1, {});
        city.LockPrototype(qkString("Town_Hall"), true);
        city.LockPrototype(qkString("church"), true);
        city.LockPrototype(qkString("Bank"), true);
        city.SetTimeSeconds(1234.5f);
        city.cityName = qkToWideString(qkString("Varnholm"));
        city.m_CultureSatisfaction[3] = 42.0f;
        city.m_AllTownTotals[16] = 7.0f;
        city.KeyHistory.Assign("HISTORY");
    }

    lcDataHandlerL m_Texts;
    fwkReportCatch m_Reports;
};

TEST_F(simCitySaveTest, ABlockStartsWithItsTaggedVersionAndEndsWithTheEndTag)
{
    simCity city;
    const Bytes block = Save(city);
    ASSERT_GE(block.size(), 8u);
    // Version 17 is 0x11; with the top bit set the word 0x80000011 lies in memory as 11 00 00 80,
    // low byte first, and the two bytes BE BE close the header.
    const Bytes start(block.begin(), block.begin() + 6);
    EXPECT_EQ(start, (Bytes{0x11, 0x00, 0x00, 0x80, 0xBE, 0xBE}));
    EXPECT_EQ(block[block.size() - 2], 0xED);
    EXPECT_EQ(block[block.size() - 1], 0xED);
    // The landscape block of row 4 sits where the offsets say.
    EXPECT_EQ(WordAt(block, ROW4), 0x80000000u);
    EXPECT_EQ(WordAt(block, ROW5), 0u);
}

TEST_F(simCitySaveTest, SaveLoadSaveGivesEqualBytesWithCitizensLoansObjectivesAndEvents)
{
    simCity city;
    Fill(city);
    const Bytes first = Save(city);
    // A situation carries the step-state entry beside the block: what the citizens' activities need to go on.
    qkStreamBin state;
    state.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(city.GetStepState().Write(city, state));
    // Everything the block carries is changed before it is read back.
    city.GetLoans()->Clear();
    city.GetObjectives()->Reset();
    city.GetObjectives()->SetCall(true, 2, qkString("Other"));
    city.GetEventScript()->ClearEvents();
    city.LockPrototype(qkString("church"), false);
    // The mill is locked only after the save, so the load must replace the set of locked names,
    // not add to it.
    city.LockPrototype(qkString("mill"), true);
    city.SetTimeSeconds(1.0f);
    city.KeyHistory.Assign("");
    ASSERT_TRUE(Load(city, first));
    // Writing left the stream at its end, so it goes back to the start before it is read.
    state.Seek(0, qkSEEK_SET);
    state.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(city.GetStepState().Read(city, state));
    EXPECT_EQ(city.GetCitizens()->GetCitizenList().size(), 3u);
    EXPECT_EQ(city.GetLoans()->GetLoanCount(), 2u);
    EXPECT_EQ(city.GetEventScript()->GetActiveCount(), 2u);
    EXPECT_TRUE(city.IsPrototypeLocked(qkString("church")));
    EXPECT_FALSE(city.IsPrototypeLocked(qkString("mill")));
    EXPECT_FLOAT_EQ(city.GetTime(), 1234.5f);
    EXPECT_STREQ(city.KeyHistory.c_str(), "HISTORY");
    EXPECT_EQ(city.cityName, qkToWideString(qkString("Varnholm")));
    const simObjectifEntry* entry = city.GetObjectives()->GetObjective(1)->GetEntry(2);
    EXPECT_EQ(entry->m_Value, 500);
    EXPECT_STREQ(entry->m_Text.c_str(), "OBJECTIF_POPULATION");
    EXPECT_EQ(entry->m_FunctionId, -1) << "no script is compiled: the entry waits for the next resolution";
    EXPECT_EQ(city.GetObjectives()->GetResult(0, 3), 2.0f);
    EXPECT_STREQ(city.GetObjectives()->GetCall(true, 2).m_FunctionName.c_str(), "Won");
    const Bytes second = Save(city);
    // Equal sizes are required first, as the loop below indexes both blocks by the length of the
    // first.
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        if (second[i] != first[i])
        {
            ADD_FAILURE() << "the bytes differ first at offset " << i << " of " << first.size();
            break;
        }
}

TEST_F(simCitySaveTest, OlderVersionsReadOnlyTheRowsTheyHold)
{
    simCity city;
    // These values differ from those of a new city, so that a value read, a value kept and a
    // default can be told apart.
    city.m_CultureSatisfaction[0] = 55.0f;
    city.m_MapScreenIndex = 7;
    city.envBonus.m_OverrideDefault = true;
    city.envBonus.m_Env.m_BaseValue = 99.0f;
    city.tourismMapAttraction = 0.5f;
    city.m_AllTownFactors[3] = 4.0f;
    const Bytes block = Save(city);
    const size_t series = SeriesOffset(block);
    ASSERT_GT(series, ROW5);

    // Version 16: no row 2; the satisfactions stay what the city holds.
    city.m_CultureSatisfaction[0] = 77.0f;
    city.m_MapScreenIndex = 1;
    // Only row 2 is cut, so the map-screen index comes back as the saved 7 although the city held
    // 1, while 77 stays because nothing in the block replaces it.
    ASSERT_TRUE(Load(city, OlderBlock(block, 16, ROW2, ROW3)));
    EXPECT_EQ(city.m_CultureSatisfaction[0], 77.0f);
    EXPECT_EQ(city.m_MapScreenIndex, 7u);
    EXPECT_TRUE(city.envBonus.m_OverrideDefault);

    // Version 14: neither rows 2, 3 nor 4; the landscape sets are the parameters' own and not overridden.
    city.m_MapScreenIndex = 1;
    // The 157 bytes from 6 to 163 go. The missing rows are not treated alike: the index stays as
    // held, while the landscape sets fall back to the parameters.
    ASSERT_TRUE(Load(city, OlderBlock(block, 14, ROW2, ROW5)));
    EXPECT_EQ(city.m_MapScreenIndex, 1u);
    EXPECT_FALSE(city.envBonus.m_OverrideDefault);
    EXPECT_EQ(city.envBonus.m_Env.m_BaseValue, city.GetParameters()->m_Env.m_BaseValue);
    EXPECT_EQ(city.tourismMapAttraction, 0.5f) << "row 6 is still there in version 14";

    // Version 0: the header, then rows 19 to 41 only.
    city.tourismMapAttraction = 0.25f;
    city.m_AllTownFactors[3] = 9.0f;
    city.cityName = qkToWideString(qkString("Elsewhere"));
    ASSERT_TRUE(Load(city, OlderBlock(block, 0, ROW2, series)));
    // The block has no row for either value: the attraction goes back to 1, not to the 0.25 held,
    // whereas the factors keep their 9.
    EXPECT_EQ(city.tourismMapAttraction, 1.0f);
    EXPECT_EQ(city.m_AllTownFactors[3], 9.0f);
    EXPECT_EQ(city.cityName, m_Texts.GetText("RANGE_CITY")) << "a block without row 11 keeps the default name";
    EXPECT_TRUE(city.cityNameEditable);
}

TEST_F(simCitySaveTest, TheOldDefaultNameLoadsAsTheLocalisedCityName)
{
    simCity city;
    for (const char* name : {"Detroit", "DETROIT", "detroit"})
    {
        SCOPED_TRACE(name);
        city.cityName = qkToWideString(qkString(name));
        // Saving changes the city itself, so its name is already the localised one before anything
        // is loaded. Another name is then put in, so that the result after Load cannot be a
        // leftover.
        const Bytes block = Save(city);
        EXPECT_EQ(city.cityName, m_Texts.GetText("RANGE_CITY")) << "the writer mends its own name too";
        city.cityName = qkToWideString(qkString("Other"));
        ASSERT_TRUE(Load(city, block));
        EXPECT_EQ(city.cityName, m_Texts.GetText("RANGE_CITY"));
        EXPECT_STREQ(qkToNarrow(city.cityName).c_str(), "New Harbour");
    }
}

TEST_F(simCitySaveTest, ANewerVersionIsRefusedAndTheCityKeepsItsMembers)
{
    simCity city;
    city.SetTimeSeconds(50.0f);
    city.GetLoans()->AddLoan(city.GetLoans()->CreateLoan(1000.0f));
    Bytes block = Save(city);
    // These are changed after the save, so the block and the city differ and a reader that took
    // rows before the version check would show.
    city.TaxeChoice = 5;
    city.cityName = qkToWideString(qkString("Kept"));
    city.cityNameEditable = false;
    // 18 is the first version beyond the writer's 17, and 0x7FFFFFFF the largest that fits beside
    // the top bit.
    for (uint32_t version : {18u, 0x7FFFFFFFu})
    {
        SCOPED_TRACE(version);
        SetWord(block, 0, version | 0x80000000u);
        EXPECT_FALSE(Load(city, block));
        EXPECT_EQ(city.TaxeChoice, 5u);
        EXPECT_FLOAT_EQ(city.GetTime(), 50.0f);
        EXPECT_EQ(city.GetLoans()->GetLoanCount(), 1u);
        // Only the name defaults of a read are taken.
        EXPECT_EQ(city.cityName, m_Texts.GetText("RANGE_CITY"));
        EXPECT_TRUE(city.cityNameEditable);
    }
}

TEST_F(simCitySaveTest, EveryTruncationAndEveryDamagedRowIsRefused)
{
    simCity city;
    Fill(city);
    const Bytes block = Save(city);
    const size_t series = SeriesOffset(block);
    ASSERT_GT(series, ROW5);
    // Every cut of the block fails, whatever row it falls in.
    for (size_t length = 0; length < block.size(); length += 1 + length / 64)
    {
        // The step grows with the length: all lengths from 0 to 64 are tried, then 66, 68 and so
        // on, with a step of 11 at length 640. The full length is left out, as it must load.
        SCOPED_TRACE(length);
        EXPECT_FALSE(Load(city, Bytes(block.begin(), block.begin() + length)));
    }
    // The rows of fixed counts: row 8 (6) lies right after row 7.
    const size_t row8 = ROW5 + 4 + 4 + 21;
    // Row 8 starts at 163 + 29 = 192 and holds a count word and six 4-byte values, so row 9 starts
    // at 220.
    const size_t row9 = row8 + 4 + 24;
    // Each case replaces one 4-byte word. Offsets into the series follow its head: position at 4,
    // size at 8, count at 16. The start tag case writes BF BE EE ED from offset 4 on, so it also
    // touches the first two bytes of row 2.
    struct Case
    {
        const char* m_What;
        size_t m_Offset;
        uint32_t m_Word;
    } cases[] = {
        {"row 8 counts 5", row8, 5},
        {"row 8 counts 18", row8, 18},
        {"row 9 counts 18", row9, 18},
        {"row 9 counts 1000", row9, 1000},
        {"the start tag", 4, 0xEDEEBEBF},
        {"the series of size 0", series + 8, 0},
        {"the series of a size other than its count", series + 8, 59},
        {"the series of a size beyond 4096", series + 8, 100000},
        {"the series' position beyond its size", series + 4, 61},
        {"the series' count beyond the bytes", series + 16, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        Bytes damaged = block;
        SetWord(damaged, c.m_Offset, c.m_Word);
        EXPECT_FALSE(Load(city, damaged));
    }
    Bytes endTag = block;
    endTag[endTag.size() - 1] = 0xEE;
    EXPECT_FALSE(Load(city, endTag));
    EXPECT_TRUE(Load(city, block)) << "the good block still reads after the damaged ones";
}

TEST_F(simCitySaveTest, AnElapsedTimeThatIsNoTimeIsRefused)
{
    simCity city;
    const float marker = 1234.25f;
    city.SetTimeSeconds(marker);
    const Bytes block = Save(city);
    size_t offset = 0;
    // The time's offset is found by its value: 1234.25 is exact in a float, so its four bytes can
    // be compared. Offset 0 means not found and also keeps the loop going.
    for (size_t i = ROW5; i + 4 <= block.size() && offset == 0; ++i)
        if (std::memcmp(block.data() + i, &marker, 4) == 0)
            offset = i;
    ASSERT_NE(offset, 0u);
    // Past the end of the calendar's last year is no time either: 1e30 seconds would count more days than an
    // int32 holds.
    const float lastSecond = float(simCity::LAST_YEAR + 1) * cSimParameters::DEFAULT_YEAR;
    // The last value is the smallest float above lastSecond, so the limit is tested from both
    // sides: this one is refused, lastSecond itself is accepted below.
    for (float elapsed : {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity(),
                          1.0e30f, std::numeric_limits<float>::max(), std::nextafter(lastSecond, 1.0e38f)})
    {
        SCOPED_TRACE(elapsed);
        Bytes damaged = block;
        std::memcpy(damaged.data() + offset, &elapsed, 4);
        EXPECT_FALSE(Load(city, damaged));
        EXPECT_FLOAT_EQ(city.GetTime(), marker);
    }
    // The last second of the calendar is a time, and its date gives its day number.
    Bytes last = block;
    std::memcpy(last.data() + offset, &lastSecond, 4);
    ASSERT_TRUE(Load(city, last));
    EXPECT_EQ(city.GetTime(), lastSecond);
    int32_t day = 0, month = 0, year = 0;
    city.GetDate(day, month, year);
    EXPECT_EQ(simCity::GetDayNumber(day, month, year), 360 * (simCity::LAST_YEAR + 1));
}

TEST_F(simCitySaveTest, ASeriesChainOfMoreThanFourLevelsIsRefused)
{
    for (uint32_t levels : {4u, 5u, 1000000u})
    {
        SCOPED_TRACE(levels);
        Bytes bytes;
        // No more than six levels are written even for the count of a million; the sixth then
        // still announces another one, so the block is short but claims a deep chain.
        const uint32_t reach = levels > 6 ? 6 : levels;
        for (uint32_t level = 0; level < reach; ++level)
        {
            // One level is 29 bytes: a head of version 1, position 0, size 1, word 0 and count 1,
            // one value, four zero bytes and the follow-on byte.
            const uint32_t head[5] = {1, 0, 1, 0, 1};
            const uint8_t* raw = reinterpret_cast<const uint8_t*>(head);
            bytes.insert(bytes.end(), raw, raw + sizeof head);
            const float value = 1.0f;
            const uint8_t* v = reinterpret_cast<const uint8_t*>(&value);
            bytes.insert(bytes.end(), v, v + 4);
            bytes.insert(bytes.end(), {0, 0, 0, 0});
            // 1 says that a further level follows: four levels end in 1, 1, 1, 0.
            bytes.push_back(level + 1 < levels ? 1 : 0);
        }
        simService series;
        series.SetSize(1);
        qkStreamBin in;
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        // Four levels are the most that read; with five the chain is refused although its bytes
        // are complete.
        EXPECT_EQ(series.Serialize(in), levels <= simService::MAX_LEVELS);
    }
}

} // namespace
