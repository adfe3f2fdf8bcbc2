// Tests of the building colouring overlay on a small town behind the hooks: the colour scales, the culture cycle,
// the alarm pass at its thresholds, the display bytes, the views' tints, icons and labels as recorded calls, the
// information views' edge cases, and the settings that take their defaults.
#include "simBuildingColor.h"

#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "simBuildingColorHooks.h"
#include "simBuildingColorPrivate.h"
#include "simBuildingColorVignette.h"
#include "simCitizenTestSupport.h"
#include "simCityHooks.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulas.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "simTransmitter.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t RED = 0xFFFF0000u, YELLOW = 0xFFFFFF00u, GREEN = 0xFF00FF00u;

// What the overlay did, one line per call, in order.
struct Record
{
    std::vector<std::string> m_Calls;
    std::map<const entBase*, float> m_Satisfaction;
    std::map<const entBase*, bool> m_Burning;
    std::map<const entBase*, std::pair<float, int32_t>> m_Conflict;
    std::map<const entBase*, simTransmitter*> m_Transmitters;
    std::map<const entBase*, bool> m_Service;
    std::map<const entBase*, int32_t> m_Culture;
    std::map<const entBase*, float> m_Income;
    entBase* m_Subject = nullptr;
};
Record* s_Record = nullptr;

std::string Name(const entBase* entity)
{
    char text[16];
    std::snprintf(text, sizeof(text), "b%u", simFakeTown::Of(entity)->m_Id - 0x100u);
    return text;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

std::string NarrowColorText(const qkUniString& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        out += char(text.c_str()[i]);
    return out;
}

class simBuildingColorTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        // The hooks this fixture fills go back to what they were when the test ends (the tables made first, so
        // that their entries are kept too).
        simGetBuildingColorHooks();
        simGetCityHooks();
        simGetCitizenHooks();
        simGetCultureFormulaHooks();
        m_KeptHooks = std::make_unique<vhKeptHooks>();
        simCitizenTest::SetUp();
        s_Record = &m_Record;
        simBuildingColorHooks& h = simGetBuildingColorHooks();
        h.m_SetColour = [](entBase* e, uint32_t colour, bool carpet) {
            s_Record->m_Calls.push_back("tint " + Name(e) + " " + Hex(colour) + (carpet ? " carpet" : ""));
        };
        h.m_ResetColour = [](entBase* e) { s_Record->m_Calls.push_back("reset " + Name(e)); };
        h.m_IsBurning = [](const entBase* e) { return s_Record->m_Burning[e]; };
        h.m_GetPlacement = [](const entBase* e, P3f& position, float& height) {
            position = P3f(simFakeTown::Of(e)->m_X, simFakeTown::Of(e)->m_Y, 0.0f);
            height = 1000.0f;
            return true;
        };
        h.m_GetConflict = [](const entBase* e, float& value, int32_t& stage) {
            auto found = s_Record->m_Conflict.find(e);
            if (found == s_Record->m_Conflict.end())
                return false;
            value = found->second.first;
            stage = found->second.second;
            return true;
        };
        h.m_IsServiceBuilding = [](const entBase* e) { return s_Record->m_Service[e]; };
        h.m_GetEntityCulture = [](const entBase* e) {
            auto found = s_Record->m_Culture.find(e);
            return found != s_Record->m_Culture.end() ? found->second : -1;
        };
        h.m_AddIcon = [](const P3f& p, int32_t first, int32_t second, int32_t firstSmall, int32_t secondSmall,
                         int32_t kind) {
            char text[96];
            std::snprintf(text, sizeof(text), "icon %g,%g,%g %d %d %d %d kind %d", double(p.x), double(p.y),
                          double(p.z), first, second, firstSmall, secondSmall, kind);
            s_Record->m_Calls.push_back(text);
        };
        h.m_AddLabel = [](const qkUniString& text, const P3f&, uint32_t colour, int32_t icon, int32_t small,
                          int32_t kind, const float* offsets) {
            char line[96];
            std::snprintf(line, sizeof(line), "label %s %s %d %d kind %d%s", NarrowColorText(text).c_str(),
                          Hex(colour).c_str(), icon, small, kind, offsets != nullptr ? " offsets" : "");
            s_Record->m_Calls.push_back(line);
        };
        h.m_ClearDisplay = [] { s_Record->m_Calls.push_back("clear"); };
        h.m_SetRoadColorMode = [](int32_t mode) { s_Record->m_Calls.push_back("road " + std::to_string(mode)); };
        h.m_ShowOverlayState = [](bool on) { s_Record->m_Calls.push_back(on ? "overlay on" : "overlay off"); };
        simCityHooks& city = simGetCityHooks();
        city.m_ListBuildings = [](qkVector<entBase*>& out) {
            for (simFakeBuilding& b : simFakeTown::Current()->m_Buildings)
                out.push_back(b.Entity());
        };
        city.m_GetTransmitter = [](const entBase* e) -> const simTransmitter* {
            auto found = s_Record->m_Transmitters.find(e);
            return found != s_Record->m_Transmitters.end() ? found->second : nullptr;
        };
        city.m_GetCultureTransmitter = [](const entBase*) -> const simTransmitterCulture* { return nullptr; };
        simCitizenHooks& citizens = simGetCitizenHooks();
        citizens.m_SetAsCurrentSubject = [](entBase* e) { s_Record->m_Subject = e; };
        citizens.m_ComputeIncome = [](entBase* e, float& total, float& housing, float& job, float& activity) {
            total = housing = job = s_Record->m_Income[e];
            activity = 0.0f;
            return true;
        };
        citizens.m_GetUpkeepCost = [](entBase*) { return 10.0f; };
        // The satisfaction of every need of the subject is the one the test gives its house: demand 100 - s.
        simGetCultureFormulaHooks().m_GetDemand = [](int32_t, int32_t) {
            return 100.0f - s_Record->m_Satisfaction[s_Record->m_Subject];
        };
        simGetCultureFormulaHooks().m_GetJobAvailability = [](int32_t) { return 100.0f; };
        qkINI ini;
        ini.Parse(qkString("[LAYER_BUILDINGCOLOR]\nRed=255 0 0\nGreen=0 255 0\nYellow=255 255 0\n"
                           "[ELEC_WASTE_DISPLAy_COLOR]\nElec=1 2 3\n"),
                  true);
        simBuildingColor::Init(&ini, false);
        simBuildingColor::SetAlarmColouring(true);
    }
    void TearDown() override
    {
        for (simCitoyen* citizen : m_Citizens)
            delete citizen;
        for (simTransmitter* transmitter : m_Transmitters)
            delete transmitter;
        s_Record = nullptr;
        simCitizenTest::TearDown();
        m_KeptHooks.reset();
    }

    // A house of the culture with n residents of it, the first `jobless` of them without a job.
    simFakeBuilding& House(int32_t culture, int32_t residents, int32_t jobless, float satisfaction, int32_t capacity)
    {
        simFakeBuilding& house = m_Town.AddHouse(culture);
        house.m_X = 100.0f * float(m_Town.m_Buildings.size());
        house.m_Capacity[6] = capacity;
        for (int32_t i = 0; i < residents; ++i)
        {
            auto* citizen = new simCitoyen(culture);
            if (i >= jobless)
                citizen->SetPlace(simSLOT_JOB, m_Work.Entity(), 0.0f);
            house.m_Residents.push_back(citizen);
            m_Citizens.push_back(citizen);
        }
        m_Record.m_Satisfaction[house.Entity()] = satisfaction;
        return house;
    }
    simTransmitter* Emitter(simFakeBuilding& building, int32_t kind, float impact)
    {
        auto* transmitter = new simTransmitter;
        if (kind >= 0)
        {
            transmitter->m_Impact[kind] = impact;
            transmitter->m_Emits[kind] = 1;
        }
        m_Transmitters.push_back(transmitter);
        m_Record.m_Transmitters[building.Entity()] = transmitter;
        return transmitter;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(m_Record.m_Calls);
        return calls;
    }
    static int32_t Alert(int32_t index) { return simBuildingColor::GetAlertIcon(index, false); }

    Record m_Record;
    std::unique_ptr<vhKeptHooks> m_KeptHooks;
    std::vector<simCitoyen*> m_Citizens;
    std::vector<simTransmitter*> m_Transmitters;
    // The workplace the employed residents work at (not in the workplace list).
    simFakeBuilding m_Work;
};

TEST_F(simBuildingColorTest, TheRedToGreenScaleRunsThroughItsStops)
{
    const float stops[3] = {0.5f, 0.7f, 0.6f};
    const struct
    {
        float m_Value;
        uint32_t m_Colour;
    } rows[] = {
        {0.0f, RED},
        {0.4999f, RED},
        {0.5f, RED},
        // Three quarters of the way to Yellow: green 0.75 x 255 = 191.25.
        {0.65f, 0xFFFFBF00u},
        {0.7f, GREEN},
        {1.0f, GREEN},
        {std::numeric_limits<float>::quiet_NaN(), GREEN},
    };
    for (const auto& row : rows)
        EXPECT_EQ(simBuildingColor::RedToGreen(stops, row.m_Value), row.m_Colour) << "value " << row.m_Value;
    EXPECT_EQ(simBuildingColor::GreenToRed(stops, 0.65f), 0xFFBFFF00u);
}

TEST_F(simBuildingColorTest, LerpTruncatesAndKeepsTheResultsAlpha)
{
    uint32_t result = 0x12000000u;
    simBuildingColor::LerpColor(result, 0xFF000000u, 0xFFFFFFFFu, 0.5f);
    EXPECT_EQ(result, 0x127F7F7Fu);
    // The vacancy pair's defaults run downwards: below 0.7 Yellow, from there Red.
    uint32_t colour = 0;
    simBuildingColor::TwoStopColor(colour, YELLOW, RED, 0.7f, 0.5f, 0.6f);
    EXPECT_EQ(colour, YELLOW);
    simBuildingColor::TwoStopColor(colour, YELLOW, RED, 0.7f, 0.5f, 0.7f);
    EXPECT_EQ(colour, RED);
}

TEST_F(simBuildingColorTest, TheCultureCommandsShareOneCycleFromPreppy)
{
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < 7; ++i)
        shown.push_back(simBuildingColor::NextCultureCycle());
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 1}));
}

TEST_F(simBuildingColorTest, ThePopulationKeysAreTheVignetteNamesWithoutTheirPrefix)
{
    const qkEnum* vignettes = qkEnumOf<E_BUILDINGCOLOR_Vignette>();
    ASSERT_NE(vignettes, nullptr);
    ASSERT_EQ(vignettes->GetValues().size(), size_t(simBuildingColor::POPULATION_ICON_COUNT));
    for (int32_t i = 0; i < simBuildingColor::POPULATION_ICON_COUNT; ++i)
    {
        const qkString* name = vignettes->GetName(uint32_t(i));
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(simBuildingColor::GetPopulationKey(i), name->c_str()) << i;
    }
    const struct
    {
        const char* m_Name;
        uint32_t m_Value;
    } names[] = {{"SUIT", 0},         {"BOBO_HOUSE", 11}, {"PROCUREMENT_LACK", 23}, {"LAND", 24}, {"ALLCULTURES", 36},
                 {"SMALL_BEGIN", 38}, {"SUIT_SMALL", 39}, {"EMPTY_SMALL", 76},      {"MAX", 77}};
    for (const auto& row : names)
    {
        uint32_t position = 0, value = 0;
        EXPECT_TRUE(vignettes->ParseName(qkString(row.m_Name), position, value)) << row.m_Name;
        EXPECT_EQ(value, row.m_Value) << row.m_Name;
    }
    uint32_t position = 0, value = 0;
    EXPECT_FALSE(vignettes->ParseName(qkString("E_BUILDINGCOLOR_Vignette_SUIT"), position, value));
}

TEST_F(simBuildingColorTest, TheIconTablesReadTheirKeysAndTheirSmallForms)
{
    EXPECT_STREQ(simBuildingColor::GetPopulationKey(39), "SUIT_SMALL");
    EXPECT_STREQ(simBuildingColor::GetPopulationKey(76), "EMPTY_SMALL");
    EXPECT_STREQ(simBuildingColor::GetAlertKey(24), "BOBO_CONFLICT_COMING_ALERT");
    EXPECT_STREQ(simBuildingColor::GetAlertKey(72), "ALERT_JOBLESS");
    // No file names any icon: every identifier is -1; the sample file names them all.
    EXPECT_EQ(simBuildingColor::GetPopulationIcon(0), -1);
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString((std::string(VH_DATA_DIR) + "/DefaultGlobal.INI").c_str()), true, false));
    // The icons are graphics of the overlay's graphic bank: every picture the section names is registered.
    qoWidgetManager widgets;
    {
        std::ifstream file(std::string(VH_DATA_DIR) + "/DefaultGlobal.INI");
        std::string line;
        bool inSection = false;
        while (std::getline(file, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '[')
                inSection = line.rfind("[VIGNETTE_POPULATION]", 0) == 0;
            const size_t equals = line.find('=');
            if (!inSection || equals == std::string::npos)
                continue;
            std::string value = line.substr(equals + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t") + 1);
            qkString name(value.c_str());
            name.MakeUpper();
            if (!name.IsEmpty() && widgets.GetGraphicCtrl().FindGraphic(name.c_str()) < 0)
                widgets.GetGraphicCtrl().AddGraphicFromFile(name, nullptr);
        }
    }
    simBuildingColor::LoadIcons(&ini);
    for (int32_t i = 0; i < simBuildingColor::POPULATION_ICON_COUNT; ++i)
    {
        if (i != simBuildingColor::VIGNETTE_SMALL_BEGIN && i != simBuildingColor::VIGNETTE_MAX)
        {
            EXPECT_NE(simBuildingColor::GetPopulationIcon(i), -1) << simBuildingColor::GetPopulationKey(i);
        }
    }
    for (int32_t i = 0; i < simBuildingColor::ALERT_ICON_COUNT; ++i)
    {
        EXPECT_NE(simBuildingColor::GetAlertIcon(i, false), -1) << simBuildingColor::GetAlertKey(i);
        EXPECT_NE(simBuildingColor::GetAlertIcon(i, true), -1) << simBuildingColor::GetAlertKey(i);
    }
    EXPECT_EQ(simBuildingColor::GetPopulationSmallIcon(0), simBuildingColor::GetPopulationIcon(39));
    // The need icons: procurement's red one, land's green one; the relations need has none.
    EXPECT_EQ(simBuildingColor::GetNeedIcon(simNEED_PROCUREMENT, simBuildingColor::SHADE_RED), 30);
    EXPECT_EQ(simBuildingColor::GetNeedIcon(simNEED_LAND, simBuildingColor::SHADE_GREEN), 37);
    EXPECT_EQ(simBuildingColor::GetNeedIcon(simNEED_JOB, simBuildingColor::SHADE_RED), -1);
}

TEST_F(simBuildingColorTest, TheAlarmPassMeetsItsThresholdsExactly)
{
    // b1: 7 of 10 jobless, exactly the threshold: no jobless alarm, and a satisfaction of exactly 50 shows nothing.
    House(2, 10, 7, 50.0f, 10);
    // b2: 8 of 10 jobless.
    House(2, 10, 8, 90.0f, 10);
    // b3 to b5: a red, a yellow and a green need icon.
    House(2, 1, 0, 20.0f, 4);
    House(2, 1, 0, 40.0f, 4);
    House(-1, 1, 0, 49.0f, 4);
    // b6: a workplace with 10 jobs and 4 workers (6 free, above 5).
    simFakeBuilding& work = m_Town.AddWorkplace({10});
    work.m_X = 5000.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* worker = new simCitoyen(0);
        m_Citizens.push_back(worker);
        work.m_Job->AddWorker(worker);
    }
    simBuildingColor::ShowAlarms();
    const std::vector<std::string> calls = Take();
    char jobless[96], workers[96];
    std::snprintf(jobless, sizeof(jobless), "label 8/10 FFFFFFFF %d %d kind 1 offsets", Alert(72),
                  simBuildingColor::GetAlertIcon(72, true));
    std::snprintf(workers, sizeof(workers), "label 4/10 FFFFFFFF %d %d kind 1 offsets", Alert(56),
                  simBuildingColor::GetAlertIcon(56, true));
    // b2's share 0.8 lies past the jobless stops (green to red); b3 to b6 lie below the first stop (red). Below
    // 26 the need icon is red (kind 2), below 51 yellow (kind 3): with the alarm's line at 50 the green shade
    // needs other thresholds. A house without a culture is asked as culture 3.
    const std::vector<std::string> expected = {
        "clear",
        "reset b1",
        "reset b2",
        "reset b3",
        "reset b4",
        "reset b5",
        "reset b6",
        "road -1",
        "tint b2 FFFF0000",
        jobless,
        "tint b3 FFFF0000",
        "tint b4 FFFF0000",
        "tint b5 FFFF0000",
        "tint b6 FFFF0000",
        workers,
        "road 5",
    };
    std::vector<std::string> withoutIcons;
    std::vector<std::string> icons;
    for (const std::string& call : calls)
        (call.rfind("icon", 0) == 0 ? icons : withoutIcons).push_back(call);
    EXPECT_EQ(withoutIcons, expected);
    ASSERT_EQ(icons.size(), 3u) << "a red and two yellow need icons";
    EXPECT_NE(icons[0].find("kind 2"), std::string::npos);
    EXPECT_NE(icons[1].find("kind 3"), std::string::npos);
    EXPECT_NE(icons[2].find("kind 3"), std::string::npos);
    const int32_t worst = GetWorstNeed(2);
    for (int32_t i = 0; i < 3; ++i)
    {
        const int32_t shade = i == 0 ? simBuildingColor::SHADE_RED : simBuildingColor::SHADE_YELLOW;
        const std::string id = " " + std::to_string(Alert(simBuildingColor::GetNeedIcon(worst, shade))) + " -1 ";
        EXPECT_NE(icons[size_t(i)].find(id), std::string::npos) << icons[size_t(i)];
    }
}

TEST_F(simBuildingColorTest, ClearingADisplayByteRemovesEverythingAndSettingItRedrawsOnlyAlarms)
{
    House(1, 2, 2, 90.0f, 4);
    simBuildingColor::SetDisplayFlag(0, 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"overlay off", "clear", "reset b1", "road -1"}));
    simBuildingColor::SetAlarmFlag(false);
    simBuildingColor::SetDisplayFlag(1, 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"overlay on", "clear", "reset b1", "road -1"}));
    simBuildingColor::SetAlarmFlag(true);
    simBuildingColor::SetDisplayFlag(0, 0);
    Take();
    simBuildingColor::RefreshIfActive();
    EXPECT_TRUE(Take().empty()) << "the alarm view is live only while both bytes are set";
    simBuildingColor::SetDisplayFlag(1, 0);
    const std::vector<std::string> calls = Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "overlay on");
    EXPECT_EQ(calls.back(), "road 5");
}

TEST_F(simBuildingColorTest, ConflictStagesOutsideZeroToFourGetNoColour)
{
    const struct
    {
        int32_t m_Stage;
        const char* m_Tint;
    } rows[] = {{0, "tint b1 FF00FF00"},
                {1, "tint b2 FF80FF00"},
                {2, "tint b3 FFFFFF00"},
                {3, "tint b4 FFFF8000"},
                {4, "tint b5 FFFF0000"},
                {5, nullptr},
                {-1, nullptr}};
    for (const auto& row : rows)
        m_Record.m_Conflict[House(1, 1, 0, 90.0f, 4).Entity()] = {-1.0f, row.m_Stage};
    simBuildingColor::ShowConflictStages();
    std::vector<std::string> expected;
    for (const auto& row : rows)
        if (row.m_Tint != nullptr)
            expected.push_back(row.m_Tint);
    EXPECT_EQ(Take(), expected);
}

TEST_F(simBuildingColorTest, TheOccupancyAndUnemploymentViewsLabelTheirHouses)
{
    House(0, 3, 1, 90.0f, 4);
    House(0, 0, 0, 90.0f, 0);
    simBuildingColor::ShowHousingOccupancy(simBuildingColor::ALL_CULTURES);
    char first[96], second[96];
    const int32_t all = simBuildingColor::GetPopulationIcon(simBuildingColor::VIGNETTE_ALLCULTURES);
    const int32_t allSmall = simBuildingColor::GetPopulationSmallIcon(simBuildingColor::VIGNETTE_ALLCULTURES);
    std::snprintf(first, sizeof(first), "label 3/4 FFFFFFFF %d %d kind 1", all, allSmall);
    std::snprintf(second, sizeof(second), "label 0/0 FFFFFFFF %d %d kind 1", all, allSmall);
    // 0.75 lies past the second stop; an empty house of no capacity takes the last colour.
    EXPECT_EQ(Take(), (std::vector<std::string>{"tint b1 FF00FF00", first, "tint b2 FF00FF00", second}));
    simBuildingColor::ShowUnemployment(simBuildingColor::ALL_CULTURES);
    char jobless[96];
    std::snprintf(jobless, sizeof(jobless), "label 1/3 FFFFFFFF %d %d kind 1", Alert(71),
                  simBuildingColor::GetAlertIcon(71, true));
    EXPECT_EQ(Take(), (std::vector<std::string>{"tint b1 FF00FF00", jobless}));
}

// A label writes its two numbers as "%d/%d" would: zero, many digits, minus signs and the ends of the range.
TEST_F(simBuildingColorTest, ALabelWritesItsNumbersAsTheDecimalFormatDoes)
{
    simFakeBuilding& house = House(0, 0, 0, 90.0f, 0);
    const struct
    {
        int32_t m_A;
        int32_t m_B;
    } cases[] = {{0, 0}, {3, 4}, {10, 100}, {1234567, 9}, {-5, 12}, {-2147483647 - 1, 2147483647}};
    for (const auto& c : cases)
    {
        simBuildingColorPrivate::Label(house.Entity(), c.m_A, c.m_B, 7, 8, false);
        char expected[96];
        std::snprintf(expected, sizeof(expected), "label %d/%d FFFFFFFF 7 8 kind 1", c.m_A, c.m_B);
        EXPECT_EQ(Take(), std::vector<std::string>{expected});
    }
}

TEST_F(simBuildingColorTest, AMapValueOfZeroTurnsBlackAndAboveOneTruncates)
{
    EXPECT_EQ(simBuildingColor::ScaleColour(0x80C86432u, 0.0f), 0x80000000u);
    // 200 x 2 = 400 keeps its low byte 144; 100 x 2 = 200; 50 x 2 = 100.
    EXPECT_EQ(simBuildingColor::ScaleColour(0x80C86432u, std::sqrt(4.0f)), 0x8090C864u);
    EXPECT_EQ(simBuildingColor::ScaleColour(0xFF808080u, 0.5f), 0xFF404040u);
}

TEST_F(simBuildingColorTest, AServiceBuildingWithoutImpactKeepsItsColourInTheCoverageView)
{
    simFakeBuilding& service = m_Town.AddActivity(4);
    Emitter(service, -1, 0.0f);
    House(1, 1, 0, 10.0f, 4);
    simBuildingColor::ShowCoverage(service.Entity());
    EXPECT_TRUE(Take().empty());
}

TEST_F(simBuildingColorTest, ProfitForAllAndForACultureTakeDifferentWorkplaces)
{
    // b1 a service building of culture 2, b2 emitting safety, b3 with an activity component, b4 a plain workplace;
    // all four earn more than their upkeep.
    simFakeBuilding& service = m_Town.AddWorkplace({5});
    simFakeBuilding& safety = m_Town.AddWorkplace({5});
    simFakeBuilding& activity = m_Town.AddWorkplace({5});
    activity.m_ActivityData = std::make_unique<simTransmitterActivity>();
    activity.m_Activity = std::make_unique<simActivityComponent>(activity.m_ActivityData.get());
    simFakeBuilding& plain = m_Town.AddWorkplace({5});
    m_Record.m_Service[service.Entity()] = true;
    Emitter(safety, 1, 1.0f);
    for (simFakeBuilding* b : {&service, &safety, &activity, &plain})
    {
        m_Record.m_Culture[b->Entity()] = 2;
        m_Record.m_Income[b->Entity()] = 20.0f;
    }
    simBuildingColor::ShowProfit(6);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tint b2 FF00FF00", "tint b3 FF00FF00", "tint b4 FF00FF00"}));
    simBuildingColor::ShowProfit(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tint b1 FF00FF00", "tint b4 FF00FF00"}));
    m_Record.m_Income[plain.Entity()] = 10.0f;
    simBuildingColor::ShowProfit(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tint b1 FF00FF00", "tint b4 FFFFFF00"}));
}

TEST_F(simBuildingColorTest, TheAttractivenessViewDrawsFromTheCosmeticStream)
{
    // Nothing attracts at b1: no culture is preferred, the house is tinted Yellow and shows its house icon alone.
    House(1, 1, 0, 0.0f, 4);
    simBuildingColor::ShowAttractivity(simBuildingColor::ALL_CULTURES);
    std::vector<std::string> calls = Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find(" -1 "), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "tint b1 FFFFFF00");
    // Every culture equally attracted at b2: the ties are drawn from the process-wide stream.
    House(-1, 0, 0, 50.0f, 4);
    const uint32_t before = qkGetRandom().GetState();
    simBuildingColor::ShowAttractivity(0);
    EXPECT_TRUE(Take().empty()) << "culture 0 has no house";
    simBuildingColor::ShowAttractivity(simBuildingColor::ALL_CULTURES);
    EXPECT_NE(qkGetRandom().GetState(), before);
    calls = Take();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3], "tint b2 FFFFFF00") << "a house without a culture is never Green";
}

// Bad settings: a group of stops that are equal, reversed or not numbers keeps its defaults and is reported; a
// missing key takes its default quietly.
TEST(simBuildingColorSettingsTest, BadStopsTakeTheirDefaultsWithAReport)
{
    const struct
    {
        const char* m_Text;
        bool m_Sound;
        float m_First;
        float m_Second;
    } rows[] = {
        {"[LAYER_BUILDINGCOLOR]\nThresholdSatisfactionRed=0.2\nThresholdSatisfactionYellow=0.4\n", true, 0.2f, 0.4f},
        {"[LAYER_BUILDINGCOLOR]\nThresholdSatisfactionRed=0.4\nThresholdSatisfactionYellow=0.4\n", false, 0.5f, 0.7f},
        {"[LAYER_BUILDINGCOLOR]\nThresholdSatisfactionRed=0.9\nThresholdSatisfactionYellow=0.4\n", false, 0.5f, 0.7f},
        {"[LAYER_BUILDINGCOLOR]\nThresholdSatisfactionYellow=0.8\n", true, 0.5f, 0.8f},
        {"[LAYER_BUILDINGCOLOR]\nThresholdSatisfactionYellow=0.3\n", false, 0.5f, 0.7f},
        {"[LAYER_BUILDINGCOLOR]\nThresholdSatisfactionRed=0.7\n", false, 0.5f, 0.7f},
        {"", true, 0.5f, 0.7f},
    };
    for (const auto& row : rows)
    {
        qkINI ini;
        ini.Parse(qkString(row.m_Text), true);
        simBuildingColorSettings settings;
        const qkErrorHandler kept = qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", nullptr});
        EXPECT_EQ(simBuildingColor::ReadSettings(&ini, settings), row.m_Sound) << row.m_Text;
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", kept});
        EXPECT_EQ(settings.m_Satisfaction[0], row.m_First) << row.m_Text;
        EXPECT_EQ(settings.m_Satisfaction[1], row.m_Second) << row.m_Text;
        EXPECT_EQ(settings.m_JobOccupied[0], 0.5f) << "the other groups keep theirs";
        EXPECT_EQ(settings.m_Red, 0xFFFFFFFFu) << "a missing colour is opaque white";
    }
}

// What the player sees after a sequence of the overlay's calls: the tints, the display's icons and labels in
// order, its floating texts (a "float" line stands for one that others add) and the road colouring.
struct Shown
{
    std::map<std::string, std::string> m_Tints;
    std::vector<std::string> m_Items;
    std::vector<std::string> m_Floats;
    std::string m_Road = "none";

    void Apply(const std::vector<std::string>& calls)
    {
        for (const std::string& call : calls)
        {
            const size_t space = call.find(' ');
            const std::string verb = call.substr(0, space);
            const std::string rest = space == std::string::npos ? "" : call.substr(space + 1);
            if (verb == "clear")
            {
                m_Items.clear();
                m_Floats.clear();
            }
            else if (verb == "reset")
                m_Tints.erase(rest);
            else if (verb == "tint")
                m_Tints[rest.substr(0, rest.find(' '))] = rest.substr(rest.find(' ') + 1);
            else if (verb == "icon" || verb == "label")
                m_Items.push_back(call);
            else if (verb == "float")
                m_Floats.push_back(call);
            else if (verb == "road")
                m_Road = rest;
        }
    }
    bool operator==(const Shown& other) const
    {
        return m_Tints == other.m_Tints && m_Items == other.m_Items && m_Floats == other.m_Floats &&
               m_Road == other.m_Road;
    }
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    for (const auto& [building, tint] : shown.m_Tints)
        *out << building << "=" << tint << " ";
    for (const std::string& item : shown.m_Items)
        *out << "[" << item << "] ";
    for (const std::string& item : shown.m_Floats)
        *out << "{" << item << "} ";
    *out << "road " << shown.m_Road;
}

class simBuildingColorHoldTest : public simBuildingColorTest
{
protected:
    // Three houses with alarms (jobless, a red and a yellow need) and a workplace short of workers, shown under
    // the occupancy view, so that the redraw has colours to reset.
    void Town()
    {
        m_Houses[0] = House(2, 10, 8, 90.0f, 10).Entity();
        m_Houses[1] = House(2, 1, 0, 20.0f, 4).Entity();
        m_Houses[2] = House(2, 1, 0, 40.0f, 4).Entity();
        simFakeBuilding& work = m_Town.AddWorkplace({10});
        work.m_X = 5000.0f;
        simBuildingColor::ShowHousingOccupancy(simBuildingColor::ALL_CULTURES);
    }
    entBase* m_Houses[3] = {};
};

// A step that lights fires and changes its houses between them shows, once it ends, what one full redraw at its
// end shows: the same tints, icons, labels and road colouring, the other items of the display that the last
// redraw would have cleared cleared and those added after it kept; the houses are worked out once.
TEST_F(simBuildingColorHoldTest, HeldRedrawsShowWhatOneFullRedrawShowsWhenTheStepEnds)
{
    Town();
    Shown before;
    before.Apply(Take());
    std::vector<std::string> held;
    {
        simBuildingColorAlarmHold hold;
        simBuildingColor::RefreshIfActive();
        m_Record.m_Calls.push_back("float first");
        m_Record.m_Satisfaction[m_Houses[1]] = 90.0f;
        m_Record.m_Burning[m_Houses[0]] = true;
        simBuildingColor::RefreshIfActive();
        EXPECT_TRUE(simBuildingColor::AreAlarmsHeld());
        m_Record.m_Calls.push_back("float second");
        m_Record.m_Satisfaction[m_Houses[2]] = 10.0f;
        held = Take();
        EXPECT_EQ(held, (std::vector<std::string>{"clear", "float first", "clear", "float second"}))
            << "only the floating display is emptied while the redraw is held";
    }
    EXPECT_FALSE(simBuildingColor::AreAlarmsHeld());
    const std::vector<std::string> drawn = Take();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "road 5"), 1) << "one alarm pass";
    Shown shown = before;
    shown.Apply(held);
    shown.Apply(drawn);

    // The same town redrawn whole at the step's end, and what was added after that redraw.
    Shown full = before;
    simBuildingColor::ShowAlarms();
    full.Apply(Take());
    full.Apply({"float second"});
    EXPECT_EQ(shown, full);
    EXPECT_EQ(shown.m_Tints.count("b1"), 0u) << "the burning house is reset";
    EXPECT_EQ(shown.m_Tints.count("b2"), 0u) << "the satisfied house has no alarm";
    EXPECT_EQ(shown.m_Tints.count("b3"), 1u);
    EXPECT_EQ(shown.m_Road, "5");
}

// Every other operation of the overlay draws a held redraw first, so that the calls are those of the redraw at
// once; a clear drops it; holds nest, and the outermost draws.
TEST_F(simBuildingColorHoldTest, OtherOperationsDrawTheHeldRedrawFirstAndAClearDropsIt)
{
    Town();
    Take();
    simBuildingColor::RefreshIfActive();
    simBuildingColor::ShowUnemployment(simBuildingColor::ALL_CULTURES);
    simBuildingColor::RefreshIfActive();
    simBuildingColor::SetAlarmColouring(false);
    simBuildingColor::RefreshIfActive();
    const std::vector<std::string> direct = Take();
    simBuildingColor::SetAlarmColouring(true);
    Take();
    {
        simBuildingColorAlarmHold outer;
        simBuildingColorAlarmHold inner;
        simBuildingColor::RefreshIfActive();
        simBuildingColor::ShowUnemployment(simBuildingColor::ALL_CULTURES);
        simBuildingColor::RefreshIfActive();
        simBuildingColor::SetAlarmColouring(false);
        simBuildingColor::RefreshIfActive();
        inner.End();
        EXPECT_TRUE(simBuildingColor::AreAlarmsHeld()) << "the inner hold's end does not draw";
    }
    EXPECT_EQ(Take(), direct) << "the held calls are those of the redraws at once";
    {
        simBuildingColorAlarmHold hold;
        simBuildingColor::RefreshIfActive();
        simBuildingColor::Clear();
        EXPECT_FALSE(simBuildingColor::AreAlarmsHeld());
    }
    const std::vector<std::string> cleared = Take();
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back(), "road -1") << "nothing is drawn after the clear";
}

} // namespace
