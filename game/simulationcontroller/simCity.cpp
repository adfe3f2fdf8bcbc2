// simCity: the city model of a game in progress: its owned objects, its state and its property table.
#include "simCity.h"

#include "cSimParameters.h"
#include "fwkConsoleText.h"
#include "lcDataHandlerL.h"
#include "qkReportError.h"
#include "qoWidgetManager.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qscFunctionCtrl.h"
#include "qscScriptRunner.h"
#include "qscTypes.h"
#include "simCitizenRevaluation.h"
#include "simCitoyenManager.h"
#include "simCityCata.h"
#include "simCityVar.h"
#include "simDemography.h"
#include "simDifficulty.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simEventTable.h"
#include "simFunction.h"
#include "simObjectifManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScenarioE3.h"
#include "simSimulationController.h"
#include "simTownSettings.h"
#include "wdMessageCodes.h"

#include <cstdio>
#include <cstring>

namespace {

simCity* s_Instance = nullptr;
const lcDataHandlerL* s_Texts = nullptr;
qpPropertySet<simCity>* s_Table = nullptr;

// The property table of the city; the manager owns it, and its destruction lets the next request build it again.
class simCityTable : public qpPropertySet<simCity>
{
public:
    simCityTable() { s_Table = this; }
    ~simCityTable() override
    {
        if (s_Table == this)
            s_Table = nullptr;
    }
};

// The culture of each "Percent_Unworker_" property, in the table's order.
const struct
{
    const char* m_Path;
    int32_t m_Culture;
} s_UnworkerProperties[] = {
    {"Percent_Unworker_LowLife", simCULTURE_LOWLIFE}, {"Percent_Unworker_AllAm", simCULTURE_ALLAM},
    {"Percent_Unworker_Fringe", simCULTURE_FRINGE},   {"Percent_Unworker_Bobos", simCULTURE_BOBOS},
    {"Percent_Unworker_Suits", simCULTURE_SUITS},     {"Percent_Unworker_Preppy", simCULTURE_PREPPY}};

const lcDataHandlerL* TextTable()
{
    if (s_Texts != nullptr)
        return s_Texts;
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? &widgets->GetTextTable() : nullptr;
}

// The player the console commands act for, handed to the city as a parameter.
uint32_t ConsolePlayer()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetCurrentPlayer() : 0;
}

// A native finds its result below the stack pointer and its arguments below the result, first to last.
void AddDebugSimHintNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
        city->AddDebugSimHint(*static_cast<qkString*>(P[-2]), *static_cast<float*>(P[-3]));
    *static_cast<int32_t*>(P[-1]) = 0;
}

} // namespace

simCity::simCity()
{
    m_ScenarioName.Assign("NONE");
    // The bits of the f32 0.1.
    const float tenth = 0.1f;
    std::memcpy(&m_ReservedWord, &tenth, 4);
    RegisterConsoleCommands();
    s_Instance = this;
    // The city draws from a stream of its own, seeded from the session.
    m_SimRandom.Seed(qkGetStartSeed());

    m_Demography = new simDemography();
    m_Events = new simEventTable();
    m_Events->LoadEventFiles("..\\data\\events\\");
    m_Parameters = new cSimParameters();
    m_Parameters->Load();
    // The fourth object, the float grid of the layer computation, is the empty member m_Grid.
    TaxeChoice = 2;
    for (uint32_t& word : m_ReservedWords)
        word = 0;
    m_FrameCounter = 0;
    m_ReservedTime = 0;
    m_CityLevel = 0;
    m_CityVar = new simCityVar(simCityVar::CATASTROPHE_COUNT);
    m_CityVar->LoadSettings();
    m_Difficulty = new simDifficulty();
    m_Difficulty->LoadDefault();
    m_CityCata = new simCityCata();
    m_CityCata->Init();
    m_Functions = new simFunction();
    m_Functions->Start();
    m_TownSettings = new simTownSettings();
    m_TownSettings->Load(simTownSettings::FILE, m_Parameters->GetFloat("SIM/TimeOnYear", 0.0f));
    m_Citizens = new simCitoyenManager();
    m_Loans = new simEmpruntManager();
    m_Objectives = new simObjectifManager();
    m_Objectives->Reset();
    m_EventScript = new simEventScript();
    m_Revaluation = new simCitizenRevaluation();

    MisionID = -1;
    SubMisionID = -1;
    GoldAtBegin = 0;
    m_CitySeries.SetSize(SERIES_SIZE);
    m_CityIntSeries.SetSize(SERIES_SIZE);
    for (auto& array : m_CultureSeries)
        for (simService& series : array)
        {
            series.SetSize(SERIES_SIZE);
            series.AddLevel();
            series.GetLevel()->AddLevel();
        }

    m_Scenario = new simScenarioE3();
    m_Scenario->Load(simScenarioE3::FILE);

    for (uint32_t i = 0; i < LAYER_COUNT; ++i)
    {
        m_AllTownFactors[i] = 1.0f;
        m_AllTownTotals[i] = 0.0f;
    }
    if (const lcDataHandlerL* texts = TextTable())
        cityName = texts->GetText("RANGE_CITY");
    cityNameEditable = true;
    m_DebugHints = false;
    m_MapScreenIndex = 22;
    m_TopStanding = false;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        m_SocialPeaceMalus[c] = 0.0f;
        m_CultureSatisfaction[c] = 100.0f;
        m_CultureCap[c] = 100000;
    }
}

simCity::~simCity()
{
    for (auto& array : m_CultureSeries)
        for (simService& series : array)
            series.ClearLevels();
    delete m_Parameters;
    m_Grid.Free();
    delete m_CityVar;
    delete m_Difficulty;
    delete m_CityCata;
    delete m_Functions;
    delete m_Citizens;
    delete m_Demography;
    delete m_Revaluation;
    delete m_Events;
    delete m_TownSettings;
    delete m_Loans;
    delete m_Objectives;
    delete m_Scenario;
    delete m_EventScript;
    // The in-game screen clears the pointer too; clearing it here leaves no dangling city behind any owner.
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCity* simCity::Get()
{
    return s_Instance;
}

void simCity::ClearInstance()
{
    s_Instance = nullptr;
}

void simCity::SetTextTable(const lcDataHandlerL* texts)
{
    s_Texts = texts;
}

void simCity::RegisterConsoleCommands()
{
    RegisterInstruction("tovaleng", [](const qkVString&) {
        if (simCity* city = simCity::Get())
            city->AddMoney(ConsolePlayer(), 100000.0f);
    });
    RegisterInstruction("pobek", [](const qkVString&) {
        if (simCity* city = simCity::Get())
            city->AddMoney(ConsolePlayer(), 100000000.0f);
    });
    RegisterInstruction("hembrastu", [](const qkVString&) {
        if (simCity* city = simCity::Get())
            city->ToggleTopStanding();
    });
    RegisterInstruction("falzot3", [](const qkVString&) { simCity::CheatFreeTechnology(); });
}

void simCity::RegisterScriptFunctions(qscFunctionCtrl& functions)
{
    qkVString arguments;
    arguments.emplace_back("qkString");
    arguments.emplace_back("f32");
    const int32_t index = functions.DeclareFunction("AddDebugSimHint", "s32", arguments, 0, -1);
    if (index >= 0)
        functions.SetNativeFunction(index, AddDebugSimHintNative);
}

void simCity::Reset()
{
    // The reset of the update cycle comes with the calendar rules; the clocks of the steps start again.
    m_FrameCounter = 0;
    m_HasUpdated = false;
    m_LastStepTime = 0;
}

void simCity::Update(int64_t playTime, float speedFactor)
{
    if (!m_HasUpdated)
    {
        m_HasUpdated = true;
        m_LastUpdateTime = playTime;
        return;
    }
    // At most a few steps catch up a long frame, so that a stalled frame cannot freeze the game in steps.
    for (int32_t steps = 0; playTime - m_LastUpdateTime >= STEP_PERIOD && steps < 5; ++steps)
    {
        m_LastUpdateTime += STEP_PERIOD;
        Step(int64_t(float(STEP_PERIOD) * speedFactor));
    }
    if (playTime - m_LastUpdateTime >= STEP_PERIOD)
        m_LastUpdateTime = playTime;
}

void simCity::Step(int64_t elapsed)
{
    qkRandom* previous = qkSetCurrentRandom(&m_SimRandom);
    m_StepClock += elapsed;
    m_ElapsedTime += float(elapsed) * 0.001f;
    m_LastStepTime = uint64_t(m_LastUpdateTime);
    ++m_FrameCounter;
    // The scheduler, the culture manager, the player history and the demography come with the update cycle.
    qkSetCurrentRandom(previous);
}

void simCity::AddMoney(uint32_t player, float amount)
{
    simPlayerManager* players = simPlayerManager::Get();
    simPlayer* target = players != nullptr ? players->GetPlayer(player) : nullptr;
    if (target != nullptr)
        target->AddMoney(amount);
    // The construction panel refreshes its availability after every money change when it comes.
}

void simCity::AddDebugSimHint(const qkString& name, float value)
{
    m_DebugHintNames.push_back(name);
    m_DebugHintValues.push_back(value);
}

void simCity::UpdateDebugSimHints()
{
    if (!m_DebugHints)
        return;
    m_DebugHintNames.clear();
    m_DebugHintValues.clear();
    qscScriptRunner* runner = qscScriptRunner::Get();
    const int32_t function =
        runner != nullptr ? runner->FindFunctionByTypeNames("UpdateDebugSimHints", qkVString()) : -1;
    // Without the script function nothing runs and the text is empty.
    if (function >= 0)
        runner->ExecFunction(function);
    qkString text;
    for (uint32_t i = 0; i < m_DebugHintNames.size(); ++i)
    {
        char value[64];
        std::snprintf(value, sizeof value, i + 1 < m_DebugHintNames.size() ? " %0.02f\n" : " %0.02f",
                      double(m_DebugHintValues[i]));
        text = text + m_DebugHintNames[i] + value;
    }
    qkToWide(text, m_DebugHintText);
    // The text becomes the information string of the widget "INGAMESCREEN" once widgets carry one.
}

void simCity::AddSocialPeaceMalus(int32_t culture, float rise)
{
    if (culture >= 0 && culture < simCULTURE_COUNT)
        m_SocialPeaceMalus[culture] += rise;
}

void simCity::DispatchSocialPeaceMalus()
{
    // The houses of the entity manager grouped by their inhabitants' culture; each takes its share of its culture's
    // penalty off its cultural peace. The houses and their peace come with the entities, so no culture has houses
    // yet and nothing is spread.
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        m_SocialPeaceMalus[c] = 0.0f;
}

void simCity::ToggleTopStanding()
{
    m_TopStanding = !m_TopStanding;
    // When it becomes set every house takes the highest cultural peace; the houses come with the entities.
}

void simCity::CheatFreeTechnology()
{
    if (!simSimulationController::SwitchFreeTechnologyOn())
        return;
    qkREPORT(wdMSG_INFO, "CheatFreeTechno : %d", 1);
}

void simCity::ReloadParameters()
{
    if (m_Parameters != nullptr)
        m_Parameters->Load();
    if (m_TownSettings != nullptr)
        m_TownSettings->Load(simTownSettings::FILE, m_Parameters->GetFloat("SIM/TimeOnYear", 0.0f));
}

void simCity::ReloadScenario()
{
    if (m_Scenario != nullptr)
        m_Scenario->Load(simScenarioE3::FILE);
}

float simCity::GetTimeYear() const
{
    const float year = m_Parameters != nullptr ? m_Parameters->GetFloat("SIM/TimeOnYear", 0.0f) : 0.0f;
    return year > 0.0f ? m_ElapsedTime / year : 0.0f;
}

void simCity::SetTimeYear(float years)
{
    const float year = m_Parameters != nullptr ? m_Parameters->GetFloat("SIM/TimeOnYear", 0.0f) : 0.0f;
    m_ElapsedTime = years * year;
}

void simCity::SetScenarioFlag(bool scenario)
{
    m_ScenarioFlag = scenario;
    if (m_Scenario != nullptr)
        m_Scenario->SetScenarioFlag(scenario);
}

float simCity::GetPercentUnworker(int32_t) const
{
    // The share of citizens without work comes with the citizens' jobs; a city without citizens has none.
    return 0.0f;
}

int32_t simCity::GetTotalCitoyens() const
{
    int32_t total = 0;
    if (m_Citizens != nullptr)
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
            total += int32_t(m_Citizens->GetCitizenCount(c));
    return total;
}

int32_t simCity::GetTotalWorkers() const
{
    return 0;
}

int32_t simCity::GetTotalUnworkers() const
{
    return GetTotalCitoyens() - GetTotalWorkers();
}

qpPropertySet<simCity>* simCity::GetPropertyTable()
{
    if (s_Table != nullptr)
        return s_Table;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    simCityTable* table = qkNEW(qkMEM_CAT_PROPERTIES, simCityTable);
    if (table == nullptr)
        return nullptr;
    using C = simCity;
    table->CreateRootProperty();
    table->AddProperty<float>("Time Seconds", &C::GetTimeSeconds, &C::SetTimeSeconds);
    table->AddProperty<float>("Time Year", &C::GetTimeYear, &C::SetTimeYear);
    table->AddProperty<bool>("Scenario", &C::GetScenarioFlag, &C::SetScenarioFlag);
    table->AddProperty("TaxeChoice", &C::TaxeChoice);
    table->AddProperty("KeyHistory", &C::KeyHistory);
    table->AddProperty("KeyTitle", &C::KeyTitle);
    table->AddProperty("GoldAtBegin", &C::GoldAtBegin);
    table->AddProperty("MisionID", &C::MisionID);
    table->AddProperty("SubMisionID", &C::SubMisionID);
    table->AddProperty<float>(s_UnworkerProperties[0].m_Path, &C::GetUnworker<simCULTURE_LOWLIFE>,
                              &C::SetReadOnly<float>, qpEFlag_READONLY);
    table->AddProperty<float>(s_UnworkerProperties[1].m_Path, &C::GetUnworker<simCULTURE_ALLAM>, &C::SetReadOnly<float>,
                              qpEFlag_READONLY);
    table->AddProperty<float>(s_UnworkerProperties[2].m_Path, &C::GetUnworker<simCULTURE_FRINGE>,
                              &C::SetReadOnly<float>, qpEFlag_READONLY);
    table->AddProperty<float>(s_UnworkerProperties[3].m_Path, &C::GetUnworker<simCULTURE_BOBOS>, &C::SetReadOnly<float>,
                              qpEFlag_READONLY);
    table->AddProperty<float>(s_UnworkerProperties[4].m_Path, &C::GetUnworker<simCULTURE_SUITS>, &C::SetReadOnly<float>,
                              qpEFlag_READONLY);
    table->AddProperty<float>(s_UnworkerProperties[5].m_Path, &C::GetUnworker<simCULTURE_PREPPY>,
                              &C::SetReadOnly<float>, qpEFlag_READONLY);
    table->AddProperty<int32_t>("Total_Citoyens", &C::GetTotalCitoyens, &C::SetReadOnly<int32_t>, qpEFlag_READONLY);
    table->AddProperty<int32_t>("Total_Workers", &C::GetTotalWorkers, &C::SetReadOnly<int32_t>, qpEFlag_READONLY);
    table->AddProperty<int32_t>("Total_Unworkers", &C::GetTotalUnworkers, &C::SetReadOnly<int32_t>, qpEFlag_READONLY);
    manager->RegisterClass(table);
    return table;
}

qpIterator simCity::GetPropertySet()
{
    qpPropertySet<simCity>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* simCity::FindVariable(const char* path)
{
    qpPropertySet<simCity>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}
