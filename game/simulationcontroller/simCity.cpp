// simCity: the city model of a game in progress: its owned objects, its state and its property table.
#include "simCity.h"

#include "cSimParameters.h"
#include "fwkConsoleText.h"
#include "genModuleChrono.h"
#include "lcDataHandlerL.h"
#include "qkProbase.h"
#include "qkReportError.h"
#include "qoWidgetManager.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qscFunctionCtrl.h"
#include "qscScriptRunner.h"
#include "qscTypes.h"
#include "simActivitySwitcher.h"
#include "simAttractivity.h"
#include "simBuildingColor.h"
#include "simCitizenHooks.h"
#include "simCitizenRevaluation.h"
#include "simCitoyenManager.h"
#include "simCityCata.h"
#include "simCityHooks.h"
#include "simCityVar.h"
#include "simCulture.h"
#include "simCultureFormulaScript.h"
#include "simDemography.h"
#include "simDifficulty.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simEventTable.h"
#include "simFunction.h"
#include "simGroupManager.h"
#include "simIncendieModule.h"
#include "simMapManagerModule.h"
#include "simObjectifManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simPropertyTable.h"
#include "simScenarioE3.h"
#include "simScoringModule.h"
#include "simSimulationController.h"
#include "simTimeModule.h"
#include "simTownSettings.h"
#include "wdMessageCodes.h"
#include "wdNetworkSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

simCity* s_CurrentCity = nullptr;
const lcDataHandlerL* s_Texts = nullptr;
// Process-wide, as the game's tutorial boxes outlive a city: set by "SetTutorialEnd", cleared by the city's reset.
bool s_TutorialEnded = false;

using simCityTable = simPropertyTable<simCity>;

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

// "SetDateInGame" (day, month, year) and "GetDateInGame" (day, month, year written into the arguments' storage).
void SetDateInGameNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
        city->SetDate(*static_cast<int32_t*>(P[-2]), *static_cast<int32_t*>(P[-3]), *static_cast<int32_t*>(P[-4]));
    *static_cast<int32_t*>(P[-1]) = 0;
}

void GetDateInGameNative(qscStackEntry* P)
{
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 0;
    if (const simCity* city = simCity::Get())
        city->GetDate(day, month, year);
    *static_cast<int32_t*>(P[-2]) = day;
    *static_cast<int32_t*>(P[-3]) = month;
    *static_cast<int32_t*>(P[-4]) = year;
    *static_cast<int32_t*>(P[-1]) = 0;
}

// "SetTutorialEnd" (): the tutorial has ended; the tutorial boxes read the flag.
void SetTutorialEndNative(qscStackEntry* P)
{
    simCity::SetTutorialEnd();
    *static_cast<int32_t*>(P[-1]) = 0;
}

// "LockPrototypeDestruction" (prototype name, flag): the city's locked set gains or loses the name.
void LockPrototypeDestructionNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
        city->LockPrototype(*static_cast<qkString*>(P[-2]), *static_cast<int32_t*>(P[-3]) != 0);
    *static_cast<int32_t*>(P[-1]) = 0;
}

float SecondsPerYear(const cSimParameters* parameters)
{
    return parameters != nullptr ? parameters->GetSecondsPerYear() : cSimParameters::DEFAULT_YEAR;
}

// The step-state records of the city: the step clock, the simulation's random stream and the scheduler.
bool SaveStepClock(simCity& city, qkStreamIO& out)
{
    return out.Write(&city.m_StepClock, 8, 1) == 1;
}

bool LoadStepClock(simCity& city, qkStreamIO& in)
{
    int64_t clock = 0;
    if (in.Read(&clock, 8, 1) != 1 || clock < 0)
        return false;
    city.m_StepClock = clock;
    return true;
}

bool SaveStepCounter(simCity& city, qkStreamIO& out)
{
    return out.Write(&city.m_FrameCounter, 4, 1) == 1;
}

bool LoadStepCounter(simCity& city, qkStreamIO& in)
{
    uint32_t counter = 0;
    if (in.GetRemaining() != 4 || in.Read(&counter, 4, 1) != 1)
        return false;
    city.m_FrameCounter = counter;
    return true;
}

bool SaveRandom(simCity& city, qkStreamIO& out)
{
    const uint32_t state = city.GetRandom().GetState();
    return out.Write(&state, 4, 1) == 1;
}

bool LoadRandom(simCity& city, qkStreamIO& in)
{
    uint32_t state = 0;
    if (in.Read(&state, 4, 1) != 1)
        return false;
    city.GetRandom().Seed(state);
    return true;
}

// Without the record the stream starts from the saved city block itself, so that two loads of one save agree.
void SeedRandomFromBlock(simCity& city)
{
    city.SeedRandom(city.GetLoadedBlockCrc());
}

bool SaveScheduler(simCity& city, qkStreamIO& out)
{
    return city.GetFunctions() != nullptr && city.GetFunctions()->SaveState(out);
}

bool LoadScheduler(simCity& city, qkStreamIO& in)
{
    return city.GetFunctions() != nullptr && city.GetFunctions()->LoadState(in);
}

// Without the record the schedule starts again from the file's start offsets.
void RestartScheduler(simCity& city)
{
    if (simFunction* functions = city.GetFunctions())
        functions->Init();
}

// The citizen manager's road-change countdown.
bool SaveCitizens(simCity& city, qkStreamIO& out)
{
    if (city.GetCitizens() == nullptr)
        return false;
    city.GetCitizens()->SaveStepState(out);
    return true;
}

bool LoadCitizens(simCity& city, qkStreamIO& in)
{
    return city.GetCitizens() != nullptr && city.GetCitizens()->LoadStepState(in, in.GetRemaining());
}

// The phase counter of the housing passes' house lists.
bool SaveHousePhase(simCity& city, qkStreamIO& out)
{
    if (city.GetCitizens() == nullptr)
        return false;
    city.GetCitizens()->SavePhaseState(out);
    return true;
}

bool LoadHousePhase(simCity& city, qkStreamIO& in)
{
    return city.GetCitizens() != nullptr && city.GetCitizens()->LoadPhaseState(in, in.GetRemaining());
}

bool SaveActivities(simCity& city, qkStreamIO& out)
{
    if (city.GetCitizens() == nullptr)
        return false;
    city.GetCitizens()->SaveActivityState(out);
    return true;
}

bool LoadActivities(simCity& city, qkStreamIO& in)
{
    return city.GetCitizens() != nullptr && city.GetCitizens()->LoadActivityState(in, in.GetRemaining());
}

bool SaveLeavers(simCity& city, qkStreamIO& out)
{
    if (city.GetCitizens() == nullptr)
        return false;
    city.GetCitizens()->SaveLeavingState(out);
    return true;
}

bool LoadLeavers(simCity& city, qkStreamIO& in)
{
    return city.GetCitizens() != nullptr && city.GetCitizens()->LoadLeavingState(in, in.GetRemaining());
}

// The culture clocks and the groups live beside the city (in the controller and the group manager); a city
// without them writes an empty record, which reads back as nothing to apply.
bool SaveCultures(simCity&, qkStreamIO& out)
{
    if (const simCultureManager* cultures = simCultureManager::Get(); cultures != nullptr && cultures->IsReady())
        cultures->SaveStepState(out);
    return true;
}

bool LoadCultures(simCity&, qkStreamIO& in)
{
    const uint32_t length = in.GetRemaining();
    simCultureManager* cultures = simCultureManager::Get();
    return length == 0 || cultures == nullptr || cultures->LoadStepState(in, length);
}

bool SaveDemography(simCity& city, qkStreamIO& out)
{
    if (city.GetDemography() != nullptr)
        city.GetDemography()->SaveStepState(out);
    return true;
}

bool LoadDemography(simCity& city, qkStreamIO& in)
{
    const uint32_t length = in.GetRemaining();
    return length == 0 || (city.GetDemography() != nullptr && city.GetDemography()->LoadStepState(in, length));
}

bool SaveScenario(simCity& city, qkStreamIO& out)
{
    if (city.GetScenario() != nullptr)
        city.GetScenario()->SaveStepState(out);
    return true;
}

bool LoadScenario(simCity& city, qkStreamIO& in)
{
    // A record that does not fit the scenario loaded now leaves its progress as the reset made it.
    if (city.GetScenario() != nullptr && in.GetRemaining() > 0)
        city.GetScenario()->LoadStepState(in);
    return true;
}

bool SaveGroups(simCity&, qkStreamIO& out)
{
    if (const simGroupManager* groups = simGroupManager::Get())
        groups->SaveStepState(out);
    return true;
}

bool LoadGroups(simCity&, qkStreamIO& in)
{
    const uint32_t length = in.GetRemaining();
    simGroupManager* groups = simGroupManager::Get();
    if (groups == nullptr)
        return true;
    if (length == 0)
    {
        groups->JoinUngroupedCitizens();
        return true;
    }
    return groups->LoadStepState(in, length);
}

// A loaded city without the groups' record: its citizens join groups in the citizen list's order.
void GroupsAbsent(simCity&)
{
    if (simGroupManager* groups = simGroupManager::Get())
        groups->JoinUngroupedCitizens();
}

} // namespace

simCity::simCity()
{
    m_ScenarioName.Assign("NONE");
    // The bits of the f32 0.1.
    const float tenth = 0.1f;
    std::memcpy(&m_ReservedWord, &tenth, 4);
    RegisterConsoleCommands();
    s_CurrentCity = this;
    m_Demography = new simDemography();
    // The city draws from a stream of its own, seeded from the session; so does the demography. In a network game
    // the session's seed is every machine's.
    uint32_t seed = qkGetStartSeed();
    simCityHooks& hooks = simGetCityHooks();
    uint32_t sessionSeed = 0;
    if (hooks.m_GetSessionSeed.IsFilled() && hooks.m_GetSessionSeed(sessionSeed))
        seed = sessionSeed;
    SeedRandom(seed);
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
    m_Functions->Start(this);
    m_TownSettings = new simTownSettings();
    m_TownSettings->Load(simTownSettings::FILE, m_Parameters->GetSecondsPerYear());
    m_Citizens = new simCitoyenManager();
    m_Loans = new simEmpruntManager();
    m_Objectives = new simObjectifManager();
    m_Objectives->Reset();
    m_EventScript = new simEventScript();
    m_Revaluation = new simCitizenRevaluation();
    m_ActivitySwitcher = new simActivitySwitcher();
    for (int32_t i = 0; i < simActivity::COUNT; ++i)
    {
        m_Activities[i].m_Index = i;
        m_Activities[i].m_WorkingDuration = &m_WorkingDurations[i];
    }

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
    m_StepState.Register(simStepState::RECORD_STEP_CLOCK, SaveStepClock, LoadStepClock);
    m_StepState.Register(simStepState::RECORD_RANDOM, SaveRandom, LoadRandom, SeedRandomFromBlock);
    m_StepState.Register(simStepState::RECORD_SCHEDULER, SaveScheduler, LoadScheduler, RestartScheduler);
    m_StepState.Register(simCitoyenManager::STEP_STATE_ID, SaveCitizens, LoadCitizens);
    m_StepState.Register(simCitoyenManager::ACTIVITY_STATE_ID, SaveActivities, LoadActivities);
    m_StepState.Register(simCitoyenManager::PHASE_STATE_ID, SaveHousePhase, LoadHousePhase);
    m_StepState.Register(simCitoyenManager::LEAVING_STATE_ID, SaveLeavers, LoadLeavers);
    m_StepState.Register(simCultureManager::STEP_STATE_ID, SaveCultures, LoadCultures);
    m_StepState.Register(simDemography::STEP_STATE_ID, SaveDemography, LoadDemography);
    m_StepState.Register(simGroupManager::STEP_STATE_ID, SaveGroups, LoadGroups, GroupsAbsent);
    m_StepState.Register(simScenarioE3::STEP_STATE_ID, SaveScenario, LoadScenario);
    m_StepState.Register(simEmpruntManager::STEP_STATE_ID, simEmpruntManager::SaveStepState,
                         simEmpruntManager::LoadStepState, simEmpruntManager::StepStateAbsent);
    m_StepState.Register(simStepState::RECORD_STEP_COUNTER, SaveStepCounter, LoadStepCounter);
    RegisterOwnStepRecords();
    RegisterOwnStateHashParts();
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
    delete m_ActivitySwitcher;
    // The in-game screen clears the pointer too; clearing it here leaves no dangling city behind any owner.
    if (s_CurrentCity == this)
        s_CurrentCity = nullptr;
}

void simCity::SeedRandom(uint32_t seed)
{
    m_SimRandom.Seed(seed);
    // The demography's births and deaths draw from their own stream; seeded apart it would read the wall clock.
    if (m_Demography != nullptr)
        m_Demography->Seed = seed;
}

const simActivity& simCity::GetActivityRecord(int32_t index) const
{
    return m_Activities[index >= 0 && index < simActivity::COUNT ? index : 0];
}

const simActivity& simCity::GetActivityRecordOf(const simCity* city, int32_t index)
{
    if (city != nullptr)
        return city->GetActivityRecord(index);
    // Without a city every activity lasts a year, working or not.
    static const float s_Year = 1.0f;
    static const simActivity s_Defaults[simActivity::COUNT] = {{0, 1.0f, &s_Year}, {1, 1.0f, &s_Year},
                                                               {2, 1.0f, &s_Year}, {3, 1.0f, &s_Year},
                                                               {4, 1.0f, &s_Year}, {5, 1.0f, &s_Year}};
    return s_Defaults[index >= 0 && index < simActivity::COUNT ? index : 0];
}

void simCity::SetActivityDurations(int32_t index, float duration, float workingDuration)
{
    if (index < 0 || index >= simActivity::COUNT)
        return;
    m_Activities[index].m_Duration = duration;
    m_WorkingDurations[index] = workingDuration;
}

simCity* simCity::Get()
{
    return s_CurrentCity;
}

void simCity::ClearInstance()
{
    s_CurrentCity = nullptr;
}

void simCity::SetTextTable(const lcDataHandlerL* texts)
{
    s_Texts = texts;
}

const qkUniString& simCity::GetLocalisedText(const char* key)
{
    static const qkUniString s_Empty;
    const lcDataHandlerL* texts = TextTable();
    return texts != nullptr ? texts->GetText(key) : s_Empty;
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
    simCityVar::RegisterScriptFunctions(functions);
    simTimeModule::RegisterScriptFunctions(functions);
    qkVString arguments;
    arguments.emplace_back("qkString");
    arguments.emplace_back("f32");
    const int32_t index = functions.DeclareFunction("AddDebugSimHint", "s32", arguments, 0, -1);
    if (index >= 0)
        functions.SetNativeFunction(index, AddDebugSimHintNative);
    qkVString date;
    date.emplace_back("s32");
    date.emplace_back("s32");
    date.emplace_back("s32");
    const int32_t set = functions.DeclareFunction("SetDateInGame", "s32", date, 0, -1);
    if (set >= 0)
        functions.SetNativeFunction(set, SetDateInGameNative);
    qkVString out;
    out.emplace_back("s32");
    out.emplace_back("s32");
    out.emplace_back("s32");
    const int32_t get = functions.DeclareFunction("GetDateInGame", "s32", out, 0, -1);
    if (get >= 0)
        functions.SetNativeFunction(get, GetDateInGameNative);
    qkVString lock;
    lock.emplace_back("qkString");
    lock.emplace_back("s32");
    const int32_t locker = functions.DeclareFunction("LockPrototypeDestruction", "s32", lock, 0, -1);
    if (locker >= 0)
        functions.SetNativeFunction(locker, LockPrototypeDestructionNative);
    const int32_t tutorial = functions.DeclareFunction("SetTutorialEnd", "s32", qkVString(), 0, -1);
    if (tutorial >= 0)
        functions.SetNativeFunction(tutorial, SetTutorialEndNative);
    simObjectifManager::RegisterScriptFunctions(functions);
    simEventScript::RegisterScriptFunctions(functions);
    simRegisterCultureFormulaScriptFunctions(functions);
}

void simCity::Reset()
{
    m_ScenarioName.Assign("NONE");
    m_ElapsedTime = 0.0f;
    m_RememberedDay = 1;
    MisionID = -1;
    SubMisionID = -1;
    GoldAtBegin = 0;
    KeyHistory.Assign("");
    KeyTitle.Assign("");
    m_LockedPrototypes.clear();
    s_TutorialEnded = false;
    m_FrameCounter = 0;
    m_LastStepTime = 0;
    m_StepHeld = false;
    m_StepClock = 0;
    m_DayNumber = 0;
    m_LastCalendarDay = 0;
    if (m_Functions != nullptr)
        m_Functions->ResetRotation();
    if (m_Loans != nullptr)
        m_Loans->Clear();
    // In a network game the local machine's player (its network index + 1) is the current player again; the
    // scenario's conditions restart last.
    if (wdIsNetworkSession())
        if (simPlayerManager* players = simPlayerManager::Get())
            players->SetCurrentPlayer(uint32_t(simGetCitizenHooks().m_GetLocalNetworkPlayer() + 1));
    if (m_Scenario != nullptr)
        m_Scenario->Reset();
}

void simCity::SetTutorialEnd()
{
    s_TutorialEnded = true;
}

void simCity::SetTutorialEnded(bool ended)
{
    s_TutorialEnded = ended;
}

bool simCity::IsTutorialEnded()
{
    return s_TutorialEnded;
}

void simCity::RelinkCitizens()
{
    if (m_Citizens == nullptr)
        return;
    m_Citizens->RelinkAll();
    // The scripts' current citizen is no longer one of the relinked records.
    m_Citizens->SetScriptCitizen(nullptr, -1);
}

void simCity::ResetHistory()
{
    // The current player's series of the interface's statistics panel, then the city's.
    if (simPlayerManager* players = simPlayerManager::Get())
        if (simPlayer* player = players->GetPlayer(players->GetCurrentPlayer()))
            player->ClearHistory();
    m_CitySeries.Clear();
    m_CityIntSeries.Clear();
    for (auto& array : m_CultureSeries)
        for (simService& series : array)
            series.Clear();
}

void simCity::Update()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    if (clock != nullptr)
        Update(clock->GetGameModeTime(), clock->GetTimeFactor(), clock->IsPaused());
}

void simCity::Update(int64_t playTime, float speedFactor, bool paused)
{
    if (!simSimulationController::IsCityUpdateOn())
        return;
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 0;
    GetDate(day, month, year);
    m_DayNumber = GetDayNumber(day, month, year);
    // The cosmetic work of the citizens (traffic and street scenes) runs every frame: the road network's Process
    // ends with it (simCitoyenManager::AdvanceTraffic), and while paused it runs here instead, with the followed
    // citizen's synchronisation, and it is all that runs.
    if (paused)
    {
        qkProbase::StartSample("SimCity Pause");
        if (simCitoyenManager* citizens = simCitoyenManager::Get())
        {
            citizens->UpdateTrafficAndSaynetes();
            citizens->SyncFollowedCitizen();
        }
        qkProbase::StopSample();
        return;
    }
    if (simMapManagerModule::Get() == nullptr)
        return;
    // A clock that went back delays the next step until the time of the last one is passed again.
    const int64_t since = playTime - int64_t(m_LastStepTime);
    if (since < STEP_PERIOD)
        return;
    // A network game holds the step until the commands due before it have run here; what it waits is banked
    // (up to two steps), so that the steps after it come sooner and the city keeps its pace.
    simCityHooks& hooks = simGetCityHooks();
    if (hooks.m_MayStep.IsFilled() && !hooks.m_MayStep(m_FrameCounter + 1))
    {
        m_StepHeld = true;
        return;
    }
    // While steps are owed, each step moves the last step's time on by one period only (never further back than
    // the bank allows); once none is owed, steps follow the frames again.
    if (m_StepHeld)
    {
        m_LastStepTime = uint64_t(
            std::max<int64_t>(int64_t(m_LastStepTime) + STEP_PERIOD, playTime - MAX_BANKED_STEPS * STEP_PERIOD));
        m_StepHeld = playTime - int64_t(m_LastStepTime) >= STEP_PERIOD;
    }
    else
        m_LastStepTime = uint64_t(playTime);
    Step(ToInteger(double(float(STEP_PERIOD) * speedFactor)));
}

bool simCity::CanStep()
{
    // Without the six cultures, or without a layer the formulas read, the simulation would compute a city that
    // is not the designed one: it does not run (the loads reported why).
    const simCultureManager* cultures = simCultureManager::Get();
    if (cultures != nullptr && cultures->HasLoadFailed())
        return false;
    const simMapManagerModule* maps = simMapManagerModule::Get();
    return maps == nullptr || !maps->HasLoadFailed();
}

void simCity::Step(int64_t elapsed)
{
    if (!CanStep())
        return;
    if (elapsed < 0)
        elapsed = 0;
    qkRandom* previous = qkSetCurrentRandom(&m_SimRandom);
    // The alarm redraws that the step's fires and the alarm function ask for are drawn once, at its end.
    simBuildingColorAlarmHold alarms;
    ++m_FrameCounter;
    m_StepClock += elapsed;
    m_ElapsedTime += float(elapsed) * 0.001f;
    // The scenario's step, the objectives' step and the event script run once per step, with its elapsed time,
    // drawing from simRandom; then the citizens' consistency repairs, the scheduler and the other per-step updates.
    if (m_Scenario != nullptr)
        m_Scenario->Update(elapsed);
    if (m_Objectives != nullptr)
        m_Objectives->Process();
    if (m_EventScript != nullptr)
    {
        int32_t day = 1;
        int32_t month = 1;
        int32_t year = 0;
        GetDate(day, month, year);
        m_EventScript->Process(float(elapsed) * 0.001f, GetDayNumber(day, month, year));
    }
    if (m_Citizens != nullptr)
        m_Citizens->CheckConsistency();
    if (m_Functions != nullptr)
        m_Functions->Process(float(elapsed));
    if (simCultureManager* cultures = simCultureManager::Get())
        cultures->Process(float(elapsed));
    if (simPlayerManager* players = simPlayerManager::Get())
        players->UpdateHistoric();
    if (m_Demography != nullptr)
        m_Demography->Update(float(elapsed));
    // The calendar's day-based work: every fifth game day the city level of each player. With the controller's
    // calendar the days are its own, and it runs that work (and the players' monthly roll-over) itself.
    simTimeModule* calendar = simTimeModule::Get();
    if (calendar != nullptr)
        calendar->Advance(elapsed, m_StepClock);
    const int32_t today = DayCount();
    for (int32_t d = m_LastCalendarDay + 1; calendar == nullptr && d <= today && d - m_LastCalendarDay <= 360; ++d)
        if (d % 5 == 0)
            if (const simPlayerManager* players = simPlayerManager::Get())
                for (uint32_t player = 0; player < players->GetPlayerCount(); ++player)
                    UpdateCityLevel(player);
    m_LastCalendarDay = today;
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 0;
    GetDate(day, month, year);
    if (day < 15 && m_RememberedDay > 15)
    {
        if (m_Functions != nullptr)
            m_Functions->MonthlyRefresh();
        DemolishEmptyWorkplaces();
        if (simPlayerManager* players = simPlayerManager::Get(); players != nullptr && calendar == nullptr)
            players->RollHistoric();
    }
    m_RememberedDay = day;
    simGetCityHooks().m_StepRoads();
    simGetCityHooks().m_StepGroundCarpets(float(elapsed) * 0.001f);
    // The helicopters and the fires: dispatch, flights and their effects, the two-second fire step, collapses and
    // ruins, all on the step clock.
    simGetCityHooks().m_StepHelicopters(m_StepClock);
    if (simIncendieModule* fires = simIncendieModule::Get())
        fires->Step(m_StepClock);
    // The medal check, on the step's game time: a medal is won, and its report filed, at the same step on every
    // machine and in every run of the same commands.
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->Step(float(elapsed) * 0.001f);
    // The scripts' timed calls last, on the step's clock (a tool without the script module has none).
    if (simGetCityHooks().m_StepScripts.IsFilled())
        simGetCityHooks().m_StepScripts(m_StepClock);
    alarms.End();
    qkSetCurrentRandom(previous);
}

int32_t simCity::ToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated <= -2147483648.0)
        return INT32_MIN;
    if (truncated >= 2147483647.0)
        return INT32_MAX;
    return int32_t(truncated);
}

int32_t simCity::DayCount() const
{
    const float years = m_ElapsedTime / SecondsPerYear(m_Parameters);
    const float days = years * 360.0f;
    const int32_t count = ToInteger(double(std::ceil(days)));
    return count < 0 ? 0 : count;
}

void simCity::GetDate(int32_t& day, int32_t& month, int32_t& year) const
{
    const int32_t count = DayCount();
    year = count / 360;
    month = (count % 360) / 30 + 1;
    day = (count % 360) % 30 + 1;
}

int32_t simCity::GetDayNumber(int32_t day, int32_t month, int32_t year)
{
    // In 64 bits no int32 arguments overflow (|result| < 2^41); the result is held to the range of int32.
    const int64_t number = int64_t(year) * 360 + int64_t(month) * 30 + int64_t(day) - 31;
    return int32_t(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

bool simCity::IsTimeInRange(float seconds) const
{
    const double last = double(LAST_YEAR + 1) * double(SecondsPerYear(m_Parameters));
    return std::isfinite(seconds) && seconds >= 0.0f && double(seconds) <= last;
}

float simCity::DaysToYears(int32_t days)
{
    return float(days) * (1.0f / 360.0f);
}

void simCity::SetDate(int32_t day, int32_t month, int32_t year)
{
    const int32_t number = GetDayNumber(day, month, year);
    m_ElapsedTime = float(number) * (1.0f / 360.0f) * SecondsPerYear(m_Parameters);
    // In f32 the product lands a few units of the last place above the day, and the date's ceiling would then give
    // the next day (15 March became the 16th): the time is brought down to the last value that still is that day.
    for (int32_t i = 0; i < 64 && m_ElapsedTime > 0.0f && DayCount() > number; ++i)
        m_ElapsedTime = std::nextafter(m_ElapsedTime, 0.0f);
    int32_t newMonth = 1;
    int32_t newYear = 0;
    GetDate(m_RememberedDay, newMonth, newYear);
    m_LastCalendarDay = DayCount();
}

void simCity::SetTimeSeconds(float seconds)
{
    m_ElapsedTime = seconds;
    int32_t month = 1;
    int32_t year = 0;
    GetDate(m_RememberedDay, month, year);
    m_LastCalendarDay = DayCount();
}

void simCity::OnSituationLoaded()
{
    m_LastStepTime = 0;
    m_LastCalendarDay = DayCount();
    int32_t month = 1;
    int32_t year = 0;
    GetDate(m_RememberedDay, month, year);
}

void simCity::DemolishEmptyWorkplaces()
{
    simCityHooks& hooks = simGetCityHooks();
    qkVector<simWorkplaceState> workplaces;
    hooks.m_ListWorkplaces(workplaces);
    const double limit = double(m_Parameters != nullptr ? m_Parameters->m_DurationEmptyBuildingDestroy : 1.0f) *
                         double(SecondsPerYear(m_Parameters));
    qkVector<void*> collected;
    for (const simWorkplaceState& workplace : workplaces)
    {
        if (!workplace.m_HasJobAndPrototype || workplace.m_IsCityHall || workplace.m_EmptySince <= 0)
            continue;
        const int64_t seconds = (m_StepClock - workplace.m_EmptySince) / 1000;
        if (limit < double(seconds) && !workplace.m_MarkedForDemolition)
            collected.push_back(workplace.m_Entity);
    }
    for (void* entity : collected)
        hooks.m_DemolishWorkplace(entity);
}

void simCity::CollectPlayerIncome()
{
    // For every player but player 0, in index order: the month's income of its buildings is booked in its budget
    // and added to its money.
    simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr)
        return;
    for (uint32_t index = 1; index < players->GetPlayerCount(); ++index)
        if (simPlayer* player = players->GetPlayer(index))
        {
            const int32_t income = player->CollectIncome();
            if (income != 0)
                player->AddMoney(float(income));
        }
}

void simCity::PayPlayerUpkeep()
{
    // For every player but player 0, in index order, the upkeep of its buildings (and player 1 the roads').
    simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr)
        return;
    for (uint32_t index = 1; index < players->GetPlayerCount(); ++index)
        if (simPlayer* player = players->GetPlayer(index))
            player->PayUpkeep();
}

void simCity::UpdateCityLevel(uint32_t player)
{
    // The level that the player's standing houses reach at the variation's percentile goes to its watch.
    const float percent = m_CityVar != nullptr ? float(m_CityVar->m_LevelPercentile) : 0.0f;
    m_CityLevel = simGetCityHooks().m_ComputeCityLevel(player, percent);
    if (m_CityVar != nullptr)
        m_CityVar->UpdateCityLevel(m_CityLevel, false, m_StepClock, MisionID);
}

void simCity::LockPrototype(const qkString& name, bool locked)
{
    qkString key(name);
    key.MakeLower();
    if (locked)
        m_LockedPrototypes.insert(key.c_str());
    else
        m_LockedPrototypes.erase(key.c_str());
}

bool simCity::IsPrototypeLocked(const qkString& name) const
{
    qkString key(name);
    key.MakeLower();
    return m_LockedPrototypes.count(key.c_str()) != 0;
}

void simCity::WriteFunctionsCheckState(qkStreamIO& stream) const
{
    if (m_Functions != nullptr)
        m_Functions->WriteCheckState(stream);
}

int32_t simCity::ComputeDisplayPopulation(int32_t citizens) const
{
    if (m_Parameters == nullptr || m_Parameters->GetDisplaySteps().empty())
        return citizens;
    const qkVector<cSimParameters::DisplayStep>& steps = m_Parameters->GetDisplaySteps();
    double previousCitizens = 0.0;
    double previousDisplay = 0.0;
    for (const cSimParameters::DisplayStep& step : steps)
    {
        if (double(step.m_Citizens) >= double(citizens))
        {
            // The loader keeps only rising steps, so the span is never empty.
            const double span = double(step.m_Citizens) - previousCitizens;
            const float share = float((double(citizens) - previousCitizens) / span);
            return ToInteger(previousDisplay +
                             double(ToInteger(double(share * float(double(step.m_Display) - previousDisplay)))));
        }
        previousCitizens = double(step.m_Citizens);
        previousDisplay = double(step.m_Display);
    }
    return ToInteger(double(steps.back().m_Display));
}

void simCity::AddMoney(uint32_t player, float amount)
{
    simPlayerManager* players = simPlayerManager::Get();
    simPlayer* target = players != nullptr ? players->GetPlayer(player) : nullptr;
    if (target != nullptr)
        target->AddMoney(amount);
    simGetCityHooks().m_UpdateConstructionAvailability();
}

void simCity::AddCurrentMoney(float amount)
{
    const simPlayerManager* players = simPlayerManager::Get();
    AddMoney(players != nullptr ? players->GetCurrentPlayer() : 0, amount);
}

void simCity::SetCurrentMoney(float amount)
{
    const simPlayerManager* players = simPlayerManager::Get();
    SetMoney(players != nullptr ? players->GetCurrentPlayer() : 0, amount);
}

void simCity::SetMoney(uint32_t player, float amount)
{
    simPlayerManager* players = simPlayerManager::Get();
    simPlayer* target = players != nullptr ? players->GetPlayer(player) : nullptr;
    if (target != nullptr)
        target->SetMoney(amount);
    simGetCityHooks().m_UpdateConstructionAvailability();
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
    // penalty off its cultural peace, with notification. Houses without a culture take nothing.
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* listed = hooks.m_GetHousings();
    qkVector<entBase*> houses[simCULTURE_COUNT];
    if (listed != nullptr)
        for (entBase* house : *listed)
        {
            const int32_t culture = hooks.m_GetHouseCulture(house);
            if (culture >= 0 && culture < simCULTURE_COUNT)
                houses[culture].push_back(house);
        }
    static const uint8_t s_Colour[4] = {0, 128, 255, 255};
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        const float share = houses[c].empty() ? 0.0f : m_SocialPeaceMalus[c] / float(houses[c].size());
        for (entBase* house : houses[c])
        {
            hooks.m_SetCulturalPeace(house, hooks.m_GetCulturalPeace(house) - share, true);
            if (simShowPeaceVariation() && share > 0.0f)
            {
                char text[32];
                std::snprintf(text, sizeof text, "%0.2f", double(-share));
                hooks.m_ShowFloatingText(house, text, s_Colour);
            }
        }
    }
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        m_SocialPeaceMalus[c] = 0.0f;
}

void simCity::ToggleTopStanding()
{
    m_TopStanding = !m_TopStanding;
    // Each time the flag becomes set every house's peace setter runs with 0 and no notification; while the flag
    // is set the setter keeps the highest peace instead.
    if (!m_TopStanding)
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* listed = hooks.m_GetHousings();
    if (listed == nullptr)
        return;
    const qkVector<entBase*> houses = *listed;
    for (entBase* house : houses)
        hooks.m_SetCulturalPeace(house, 0.0f, false);
}

void simCity::CheatFreeTechnology()
{
    if (!simSimulationController::SwitchFreeTechnologyOn())
        return;
    simGetCityHooks().m_UpdateConstructionAvailability();
    qkREPORT(wdMSG_INFO, "CheatFreeTechno : %d", 1);
}

void simCity::ReloadParameters()
{
    if (m_Parameters != nullptr)
        m_Parameters->Load();
    if (m_TownSettings != nullptr)
        m_TownSettings->Load(simTownSettings::FILE, m_Parameters->GetSecondsPerYear());
}

void simCity::ReloadScenario()
{
    if (m_Scenario != nullptr)
        m_Scenario->Load(simScenarioE3::FILE);
}

float simCity::GetTimeYear() const
{
    return m_ElapsedTime / SecondsPerYear(m_Parameters);
}

void simCity::SetTimeYear(float years)
{
    SetTimeSeconds(years * SecondsPerYear(m_Parameters));
}

void simCity::SetScenarioFlag(bool scenario)
{
    m_ScenarioFlag = scenario;
    if (m_Scenario != nullptr)
        m_Scenario->SetScenarioFlag(scenario);
}

float simCity::GetPercentUnworker(int32_t culture) const
{
    // The share of the culture's citizens without a workplace among all the citizens of the city; a city without
    // citizens has none.
    const size_t citizens = m_Citizens != nullptr ? m_Citizens->GetCitizenList().size() : 0;
    if (citizens == 0)
        return 0.0f;
    return float(simCountJoblessOfCulture(culture) * 100) / float(citizens);
}

int32_t simCity::GetCitizenCount() const
{
    int32_t total = 0;
    if (m_Citizens != nullptr)
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
            total += int32_t(m_Citizens->GetCitizenCount(c));
    return total;
}

int32_t simCity::GetTotalCitoyens() const
{
    // The residents housed in the buildings of player 1, the city's own.
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetPlayer(1) : nullptr;
    return player != nullptr ? player->CountInhabitants() : 0;
}

int32_t simCity::GetTotalWorkers() const
{
    return GetTotalCitoyens() - GetTotalUnworkers();
}

int32_t simCity::GetTotalUnworkers() const
{
    return m_Citizens != nullptr ? simCountJobless() : 0;
}

qpPropertySet<simCity>* simCity::GetPropertyTable()
{
    if (qpPropertySet<simCity>* current = simCityTable::Current())
        return current;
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
