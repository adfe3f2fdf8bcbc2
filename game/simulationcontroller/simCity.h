// simCity: the city model of a game in progress: its owned objects, its state and its property table.
#pragma once

#include "SpecificLevelSettings.h"
#include "qkRandom.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qmArray2.h"
#include "qpIteratorMaster.h"
#include "simActivity.h"
#include "simCityLandscapeParam.h"
#include "simCultureManager.h"
#include "simService.h"
#include "simStateHash.h"
#include "simStepState.h"

#include <cstdint>
#include <unordered_set>

class cSimParameters;
class lcDataHandlerL;
class qpIterator;
class qkStreamIO;
class qpVariable;
class qscFunctionCtrl;
class simEventTable;
class simActivitySwitcher;
class simCitizenRevaluation;
class simCitoyenManager;
class simCityCata;
class simCityVar;
class simDemography;
class simDifficulty;
class simEmpruntManager;
class simEventScript;
class simFunction;
class simObjectifManager;
class simScenarioE3;
class simTownSettings;
class simTransmitter;
template <class T> class qpPropertySet;

// The one city of a game in progress. The in-game screen makes it when it starts and deletes it when it stops; the
// city owns the simulation's city-wide objects (made in a fixed order), keeps the city's own state and publishes
// it as a property table. The simulation draws its random numbers from the city's own stream, simRandom, which
// Step makes current; displays and debug commands draw from the process-wide stream (fxRandom).
class simCity : public qpIteratorMaster
{
public:
    static constexpr uint32_t SERIES_SIZE = 60;
    static constexpr uint32_t CULTURE_SERIES_ARRAYS = 5;
    static constexpr uint32_t LAYER_COUNT = 17;
    // The game time between two simulation steps, in milliseconds of in-game real time.
    static constexpr int64_t STEP_PERIOD = 200;
    // The version of the city's saved block.
    static constexpr uint32_t BLOCK_VERSION = 17;
    // The last year of the calendar: a saved elapsed time beyond its end is a damaged block.
    static constexpr int32_t LAST_YEAR = 99999;

    simCity();
    ~simCity() override;
    simCity(const simCity&) = delete;
    simCity& operator=(const simCity&) = delete;

    // The property table's iterator bound to this city, a property's variable by path, the iterator list.
    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The class's property table (built on first use and owned by the property manager).
    static qpPropertySet<simCity>* GetPropertyTable();

    // The city of the game, or null.
    static simCity* Get();
    // The in-game screen clears the pointer after deleting the city.
    static void ClearInstance();
    // Where the city takes its localised texts ("RANGE_CITY"); without one the widget manager's table.
    static void SetTextTable(const lcDataHandlerL* texts);
    // The localised text of a key in the city's text table; an empty text without one.
    static const qkUniString& GetLocalisedText(const char* key);
    // Declares the script functions of the city ("AddDebugSimHint") in a script function table.
    static void RegisterScriptFunctions(qscFunctionCtrl& functions);

    // The reset of a game.
    void Reset();
    // The per-frame update from the game clock (the in-game real time, its speed factor and its pause).
    void Update();
    // The same with the clock's readings given: the date every frame, and every 200 ms of play time one
    // simulation step of 200 ms times the factor; nothing of the city's state changes outside Step.
    void Update(int64_t playTime, float speedFactor, bool paused = false);
    // One simulation step of that many simulated milliseconds: the scheduler, the culture manager, the player
    // history and the demography, then the monthly refresh when a month has begun.
    void Step(int64_t elapsed);
    // The most steps' worth of play time a step held back by the network banks for the steps after it.
    static constexpr int64_t MAX_BANKED_STEPS = 2;
    // Whether a step may run: the cultures and the layers that the simulation reads were all read.
    static bool CanStep();

    // The calendar: 360 days a year, twelve months of 30 days; days 1 to 30, months 1 to 12, years from 0.
    float GetTime() const { return m_ElapsedTime; }
    float GetTimeInYears() const { return GetTimeYear(); }
    void GetDate(int32_t& day, int32_t& month, int32_t& year) const;
    // Sets the elapsed time to that date; the jump does not count as a change of month.
    void SetDate(int32_t day, int32_t month, int32_t year);
    // The date's day number from day 0 (1 January of year 0), held to the range of int32 for any arguments.
    static int32_t GetDayNumber(int32_t day, int32_t month, int32_t year);
    // Whether a saved elapsed time is one the calendar counts: finite, from 0 to the end of LAST_YEAR.
    bool IsTimeInRange(float seconds) const;
    static float DaysToYears(int32_t days);
    // Whole days since the city began, as of the last update.
    int32_t GetDayCount() const { return m_DayNumber; }

    // The monthly work of the update cycle.
    void DemolishEmptyWorkplaces();
    void CollectPlayerIncome();
    void PayPlayerUpkeep();
    // The calendar's city level of a player, every fifth game day.
    void UpdateCityLevel(uint32_t player);

    // The game mode's link step: every citizen relinked, and the scripts' current citizen cleared.
    void RelinkCitizens();
    // "Reset Sim Historic": every value of the current player's statistics series and of the city's, 0.
    void ResetHistory();
    // The tutorial-ended flag of the process ("SetTutorialEnd"; the city's reset clears it).
    static void SetTutorialEnd();
    static void SetTutorialEnded(bool ended);
    static bool IsTutorialEnded();

    // The prototypes that the scenario forbids to demolish, by lower-cased name.
    void LockPrototype(const qkString& name, bool locked);
    bool IsPrototypeLocked(const qkString& name) const;
    // Switches on the influence displays (the map manager's display marks) of the service kinds that a
    // prototype's emitter emits; null marks nothing. Display state only: nothing the city saves or hashes.
    static void ShowInfluencesForPrototype(const simTransmitter* emitter);

    // The scheduler's share of the desynchronisation check.
    void WriteFunctionsCheckState(qkStreamIO& stream) const;

    // The population shown to the player for that many citizens, over the parameters' display steps.
    int32_t ComputeDisplayPopulation(int32_t citizens) const;
    // The citizens of the citizen manager, those leaving the town aside.
    int32_t GetCitizenCount() const;
    int32_t GetDisplayPopulation() const { return ComputeDisplayPopulation(GetCitizenCount()); }
    // A float entering an integer: truncated toward zero, NaN as 0, kept within the range of s32.
    static int32_t ToInteger(double value);

    // The city's tagged block of a situation, inside the in-game screen's block; the direction is the stream's
    // mode. True after a block of version 0 to 17; false for a newer version (nothing read) and for a block cut
    // short or damaged (a count that the bytes left cannot hold, a series out of its bounds, a sub-block refused).
    bool Serialize(qkStreamIO& stream);
    // The consistency check of the citizens' links with their buildings: jobs, housing and activities, each
    // reported in a message box; citizens found wrong leave the city after a Yes.
    void EvaluateSimulation();

    // The step-state entry's records: modules register theirs here (see simStepState).
    simStepState& GetStepState() { return m_StepState; }
    bool RegisterStepRecord(uint32_t id, simStepState::SaveFunction save, simStepState::LoadFunction load,
                            simStepState::AbsentFunction absent = nullptr)
    {
        return m_StepState.Register(id, save, load, absent);
    }
    // The state hash's parts: modules that keep state register theirs here (see simStateHash). The walk runs the
    // parts by rising id; ComputeStateHash gives the CRC-32 of the whole walk. The city's own parts come first.
    enum StateHashPart : uint32_t
    {
        HASH_STEP_CLOCK = 1,
        HASH_RANDOM = 2,
        HASH_SCHEDULER = 3,
        HASH_CITIZENS = 4,
        HASH_HOUSES = 5,
        HASH_WORKERS = 6,
        HASH_MONEY = 7,
        HASH_LOANS = 8,
        HASH_EVENTS = 9,
        HASH_CULTURES = 10,
        HASH_GROUPS = 11,
        HASH_LAYERS = 12,
    };
    bool RegisterStateHashPart(uint32_t id, simStateHashParts::HashFunction function)
    {
        return m_StateHashParts.Register(id, function);
    }
    void UnregisterStateHashPart(uint32_t id) { m_StateHashParts.Unregister(id); }
    const simStateHashParts& GetStateHashParts() const { return m_StateHashParts; }
    uint32_t ComputeStateHash() const
    {
        simStateHash hash;
        m_StateHashParts.Walk(*this, hash);
        return hash.GetValue();
    }
    // The CRC-32 of the city block last read, from which a situation without a step-state entry seeds simRandom.
    void SetLoadedBlockCrc(uint32_t crc) { m_LoadedBlockCrc = crc; }
    uint32_t GetLoadedBlockCrc() const { return m_LoadedBlockCrc; }
    // After a load: the steps start from the loaded time, and no month change is seen.
    void OnSituationLoaded();

    // Money of a player (the player is always a parameter), then the construction panel's refresh.
    void AddMoney(uint32_t player, float amount);
    void SetMoney(uint32_t player, float amount);
    // The same for the current player of the local interface (panels and cheats only).
    void AddCurrentMoney(float amount);
    void SetCurrentMoney(float amount);

    // The debug hints.
    void EnableDebugHints() { m_DebugHints = true; }
    bool IsDebugHintOn() const { return m_DebugHints; }
    void AddDebugSimHint(const qkString& name, float value);
    void UpdateDebugSimHints();
    const qkUniString& GetDebugHintText() const { return m_DebugHintText; }
    const qkVString& GetDebugHintNames() const { return m_DebugHintNames; }

    // The rise of a house's cultural peace booked against its culture, and the monthly spread of the penalties
    // over the houses of each culture (a culture without houses spreads nothing); every penalty is 0 after.
    void AddSocialPeaceMalus(int32_t culture, float rise);
    void DispatchSocialPeaceMalus();

    // The cheats of the console and the debug menu.
    void ToggleTopStanding();
    bool IsTopStanding() const { return m_TopStanding; }
    // "falzot3": free technology on and logged once; nothing when it is on already.
    static void CheatFreeTechnology();

    // The debug menu's reloads.
    void ReloadParameters();
    void ReloadScenario();

    // The simulated milliseconds since the city began (advanced only by Step).
    int64_t GetStepClock() const { return m_StepClock; }
    // The day count the calendar's day-based work last saw.
    int32_t GetLastCalendarDay() const { return m_LastCalendarDay; }

    qkRandom& GetRandom() { return m_SimRandom; }
    // Seeds simRandom and the demography's own stream, which a run must not take from anywhere else.
    void SeedRandom(uint32_t seed);

    // The owned objects, in the order of construction.
    simDemography* GetDemography() const { return m_Demography; }
    simEventTable* GetEvents() const { return m_Events; }
    cSimParameters* GetParameters() const { return m_Parameters; }
    qmArray2<float>& GetGrid() { return m_Grid; }
    simCityVar* GetCityVar() const { return m_CityVar; }
    simDifficulty* GetDifficulty() const { return m_Difficulty; }
    simCityCata* GetCityCata() const { return m_CityCata; }
    simFunction* GetFunctions() const { return m_Functions; }
    simTownSettings* GetTownSettings() const { return m_TownSettings; }
    simCitoyenManager* GetCitizens() const { return m_Citizens; }
    simEmpruntManager* GetLoans() const { return m_Loans; }
    simObjectifManager* GetObjectives() const { return m_Objectives; }
    simEventScript* GetEventScript() const { return m_EventScript; }
    simCitizenRevaluation* GetRevaluation() const { return m_Revaluation; }
    simScenarioE3* GetScenario() const { return m_Scenario; }
    simActivitySwitcher* GetActivitySwitcher() const { return m_ActivitySwitcher; }

    // The table of the six citizen activities: a record by index (an index outside 0 to 5 gives record 0),
    // also without a city (a table of the defaults), and the durations of a record in years.
    const simActivity& GetActivityRecord(int32_t index) const;
    static const simActivity& GetActivityRecordOf(const simCity* city, int32_t index);
    void SetActivityDurations(int32_t index, float duration, float workingDuration);

    const simService& GetCitySeries() const { return m_CitySeries; }
    const simServiceInt& GetCityIntSeries() const { return m_CityIntSeries; }
    simService& GetCultureSeries(uint32_t array, int32_t culture) { return m_CultureSeries[array][culture]; }

    // The accessor-backed properties.
    float GetTimeSeconds() const { return m_ElapsedTime; }
    void SetTimeSeconds(float seconds);
    float GetTimeYear() const;
    void SetTimeYear(float years);
    bool GetScenarioFlag() const { return m_ScenarioFlag; }
    void SetScenarioFlag(bool scenario);
    float GetPercentUnworker(int32_t culture) const;
    int32_t GetTotalCitoyens() const;
    int32_t GetTotalWorkers() const;
    int32_t GetTotalUnworkers() const;
    // The read-only properties' getters by culture, and the setter that stores nothing.
    template <int32_t Culture> float GetUnworker() const { return GetPercentUnworker(Culture); }
    template <class V> void SetReadOnly(V) {}

    // Members, in order.
    EnvBonusSpecificToLevel envBonus;
    float tourismMapAttraction = 1.0f;
    // Publishes tourismMapAttraction as "SPECIFICLEVEL/TourismMapAttraction" for the parameters editor.
    SpecificLevelSettings specificLevelSettings{&tourismMapAttraction};
    uint32_t m_MapScreenIndex = 22;
    qkString m_ScenarioName;
    uint32_t m_ReservedCounter = 0;
    uint64_t m_ReservedTime = 0;
    uint32_t m_FrameCounter = 0;
    int32_t m_DayNumber = 0;
    int32_t m_RememberedDay = 1;
    int32_t MisionID = -1;
    int32_t SubMisionID = -1;
    uint32_t GoldAtBegin = 0;
    uint32_t m_ReservedWord = 0;
    float m_ElapsedTime = 0.0f;
    bool m_ScenarioFlag = false;
    uint64_t m_LastStepTime = 0;
    // Whether steps are owed: a step that was due waited for the network, and the time it waited is banked, up
    // to MAX_BANKED_STEPS steps, so that the city catches up once the commands arrived.
    bool m_StepHeld = false;
    uint32_t TaxeChoice = 2;
    uint32_t m_ReservedWords[9] = {};
    qkString KeyHistory;
    qkString KeyTitle;
    int32_t m_CityLevel = 0;
    float m_AllTownFactors[LAYER_COUNT] = {};
    float m_AllTownTotals[LAYER_COUNT] = {};
    qkUniString cityName;
    bool cityNameEditable = true;
    float m_SocialPeaceMalus[simCULTURE_COUNT] = {};
    float m_CultureSatisfaction[simCULTURE_COUNT] = {};
    uint32_t m_CultureCap[simCULTURE_COUNT] = {};
    // The step clock: simulated milliseconds since the city began, advanced only by Step.
    int64_t m_StepClock = 0;

private:
    static void RegisterConsoleCommands();
    // The city's own parts of the state hash (simCityStateHash.cpp).
    void RegisterOwnStateHashParts();
    // The city's step-state records of what the blocks lack (simCityStepRecords.cpp).
    void RegisterOwnStepRecords();
    // The whole days of the elapsed time, rounded up (0 is the first day).
    int32_t DayCount() const;

    simDemography* m_Demography = nullptr;
    simEventTable* m_Events = nullptr;
    cSimParameters* m_Parameters = nullptr;
    qmArray2<float> m_Grid;
    simCityVar* m_CityVar = nullptr;
    simDifficulty* m_Difficulty = nullptr;
    simCityCata* m_CityCata = nullptr;
    simFunction* m_Functions = nullptr;
    simTownSettings* m_TownSettings = nullptr;
    simCitoyenManager* m_Citizens = nullptr;
    simEmpruntManager* m_Loans = nullptr;
    simObjectifManager* m_Objectives = nullptr;
    simEventScript* m_EventScript = nullptr;
    simCitizenRevaluation* m_Revaluation = nullptr;
    simScenarioE3* m_Scenario = nullptr;
    simActivitySwitcher* m_ActivitySwitcher = nullptr;
    simActivity m_Activities[simActivity::COUNT];
    float m_WorkingDurations[simActivity::COUNT] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

    simService m_CitySeries;
    simServiceInt m_CityIntSeries;
    simService m_CultureSeries[CULTURE_SERIES_ARRAYS][simCULTURE_COUNT];
    std::unordered_set<std::string> m_LockedPrototypes;
    bool m_DebugHints = false;
    qkVString m_DebugHintNames;
    qkVector<float> m_DebugHintValues;
    qkUniString m_DebugHintText;
    bool m_TopStanding = false;
    qkRandom m_SimRandom;
    simStepState m_StepState;
    simStateHashParts m_StateHashParts;
    // The day count the calendar's day-based work last saw.
    int32_t m_LastCalendarDay = 0;
    uint32_t m_LoadedBlockCrc = 0;
};
