// simMediaReportRequest: the request manager of the media reports: settings, timers, one-shot flags and requests.
#pragma once

#include "qkString.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class entBase;
class qkStreamIO;
class qpIterator;
class qpVariable;
class simCity;
class simMediaReport;
class simStateHash;
template <class T> class qpPropertySet;

// Decides when the city asks for a media report and files the requests with the report manager, which creates
// and owns it. It holds the requests' thresholds (the settings of MediaReportsRequest.xml), one timer per kind of
// report, the one-shot flags of reports that come once a game and the step of its periodic evaluation, which
// looks at the town one step every "Satisfaction/m_LastCallDelay" of the step clock. Its state is saved inside the
// report manager's block. Init makes it the program-wide instance.
class simMediaReportRequest : public qpIteratorMaster
{
public:
    static constexpr uint32_t RECORD_VERSION = 5;
    static constexpr int32_t TIMER_COUNT = 30;
    static constexpr int32_t STAMPED_TIMERS = 28;
    static constexpr int32_t THRESHOLDS = 20;
    static constexpr int32_t STEPS = 13;
    static constexpr uint32_t STATE_HASH_ID = 63;
    static constexpr uint32_t STEP_STATE_ID = 63;
    static constexpr const char* SETTINGS_FILE = "../data/system/MediaReportsRequest.xml";

    simMediaReportRequest();
    ~simMediaReportRequest() override;
    simMediaReportRequest(const simMediaReportRequest&) = delete;
    simMediaReportRequest& operator=(const simMediaReportRequest&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The 28 settings; built on first use and owned by the property manager; null without a manager.
    static qpPropertySet<simMediaReportRequest>* GetPropertyTable();

    // The program's instance (set by Init, cleared by the destructor), or null.
    static simMediaReportRequest* Get();

    // Publishes the object, resets its state, reads the settings over their defaults, builds the threshold tables
    // and numbers the requests from 0.
    void Init();
    void Reset();
    // Every setting to its default.
    void SetDefaultSettings();
    // Reads the settings file over the settings: a setting the file does not name keeps its value; a missing or
    // unreadable file changes nothing (false, with a report for an unreadable one).
    bool LoadSettings(const char* path = SETTINGS_FILE);
    // The threshold tables from the settings, their 60 flags cleared.
    void BuildThresholds();
    // The tick: the loading mark ends, the city hall's roof scene follows the first media building, and one step
    // of the periodic evaluation runs once its delay has passed.
    void Process();
    // The saved state, version 5 (versions 0 to 4 are read); true.
    bool Serialize(qkStreamIO& stream);
    // After a situation is read and linked: times stored ahead of the step clock are brought back to it.
    void OnSituationLinked();

    // Files a request of the report kind named by the key at a world position: no request while the game mode
    // suppresses reports or when the report manager has no such kind; true when one was filed.
    bool Request(const char* key, const float (&position)[3], int32_t cultureA, int32_t cultureD,
                 int32_t priorityOffset, int32_t condition, int32_t timerIndex);
    // The medal reports "MR_SCORING_BRONZE", "MR_SCORING_SILVER" and "MR_SCORING_GOLD" for 0, 1, 2, at the origin;
    // nothing while suppressed or for another index.
    void RequestMediaReportScoringMedal(int32_t medal);

    // Asked just before a report is shown: whether its condition still holds.
    bool CheckCondition(const simMediaReport& report) const;
    bool CheckCondition(int32_t condition) const;
    // The report of the slot was shown (its timer becomes now) or dropped (its timer is cleared); slots outside
    // 0 to 27 change nothing.
    void StampTimer(int32_t index);
    void ClearTimer(const simMediaReport& report);
    // Whether timer i is ready for a delay (the standard delay when negative).
    bool IsTimerReady(int32_t index, int64_t delay = -1) const;

    // The report operations that the rest of the simulation and the entities call.
    void ReportConflict(entBase* house);
    void ReportFirstHome(entBase* house);
    void ReportUpgrade(entBase* workplace, int32_t oldCulture, int32_t newCulture);
    void ReportEvolve(entBase* building, int32_t culture);
    void ReportMigrate(entBase* house, int32_t culture);
    void ReportNoHousing(int32_t culture);
    void ReportMediaBuilding(entBase* building);
    void ReportGangLord(entBase* gangLord);
    void ReportGangLordAttack(entBase* target);
    void ReportFire(entBase* building);
    void ReportTownHallGrow(entBase* cityHall, bool big);
    void RequestBuildTownHall();
    void ReportJoblessDisease(int32_t culture);
    void ReportJobless(entBase* entity, int32_t culture);
    void CheckHousingFull();
    void CheckEnergy(float net, float balance, float factor);
    void CheckWaste(float net, float balance, float factor);
    void CheckHomesWanted();
    void CheckPeace();
    void CheckTooManyServices(entBase* building);
    void ReportUnlock(const char* prototypeName);
    void SetZoningDone() { m_ZoningDone = true; }
    // The passes' requests by key, routed to the operation of the key (first homes, joblessness, full houses)
    // or filed at the entity; and a culture change of a workplace (an upgrade) or by training (old culture -1).
    static void RequestByName(const char* key, entBase* where, int32_t culture);
    static void ReportCultureChange(entBase* building, int32_t oldCulture, int32_t newCulture);

    // The steps of the periodic evaluation.
    void CheckUpgradeAndTraining();
    void CheckServiceNoRecruit();
    void CheckSatisfaction();
    void CheckTransport();
    void CheckHotels();
    void CheckCongratulations();
    void CheckZoning();
    // Whether a workplace that would bring the lower culture up to the target culture is missing.
    bool CheckNoUpgrade(int32_t target) const;
    // The mean distance from each house to its nearest other house, in metres; 0 without houses.
    static float MeanNearestHouseDistance();

    void AddToHash(simStateHash& hash) const;
    static void HashPart(const simCity& city, simStateHash& hash);
    static bool SaveStep(simCity& city, qkStreamIO& out);
    static bool LoadStep(simCity& city, qkStreamIO& in);

    int64_t GetTimer(int32_t index) const { return index >= 0 && index < TIMER_COUNT ? m_Timers[index] : 0; }
    uint32_t GetNextRequestId() const { return m_NextRequestId; }
    uint32_t GetStep() const { return m_Step; }
    int64_t GetLastStepTime() const { return m_LastStepTime; }
    bool IsLoading() const { return m_Loading; }

    // The settings, in the order of the property table.
    int32_t m_NbTouristNecessaryForNoHotel = 10;
    int32_t m_NbTouristNecessaryForFirstNoHotel = 5;
    int32_t m_NbTouristNecessaryForTouristReward = 200;
    float m_SatisfactionMinAcceptable = 30.0f;
    float m_SatisfactionMeanForReward = 50.0f;
    int32_t m_MinimumPopulationBeforeCongratPeace = 100;
    int32_t m_NbPopBeforeNoAttract = 100;
    int32_t m_NbPopBeforeJobDesease = 200;
    float m_TrafficThreshold = 0.5f;
    int64_t m_LastCallDelay = 200;
    float m_ThresholdEnergyDeficit = -50.0f;
    float m_ThresholdWasteDeficit = -50.0f;
    float m_ThresholdEnergyTaux = 0.15f;
    float m_ThresholdWasteTaux = 0.1f;
    int64_t m_DelayBeforeNoRecruit = 30000;
    int32_t m_CongratSizeFirstThreshold = 100;
    int32_t m_CongratSizeStepThreshold = 200;
    float m_CongratMoneyFirstThreshold = 500000.0f;
    float m_CongratMoneyFactThreshold = 2.0f;
    float m_CongratIncomeFirstThreshold = 1000.0f;
    float m_CongratIncomeFactThreshold = 2.0f;
    int32_t m_NbCultLowBeforeNoUpgrade = 10;
    int32_t m_MinPopBeforeDoZoning = 6;
    int32_t m_MinPopForDenseHouse = 5;
    int32_t m_MaxPopForDenseHouse = 75;
    float m_ShortestDistMeanForDenseHouse = 60.0f;
    float m_DistanceFactorTooMuchServices = 1.0f;
    int64_t m_StandardDelayBetweenTwoMR = 120000;

    // Fields, in order.
    int64_t m_Timers[TIMER_COUNT] = {};
    uint32_t m_HarassCount = 0;
    uint32_t m_FightCount = 0;
    bool m_FirstHomeDone[6][3] = {};
    bool m_UpgradeDone[6] = {};
    bool m_EvolveDone[6] = {};
    bool m_MigrateDone[6] = {};
    bool m_TourCongratsDone = false;
    bool m_SizeCongratsDone[THRESHOLDS] = {};
    bool m_MoneyCongratsDone[THRESHOLDS] = {};
    bool m_IncomeCongratsDone[THRESHOLDS] = {};
    uint32_t m_Step = 0;
    int64_t m_LastStepTime = 0;
    bool m_ZoningDone = false;
    bool m_TownHallOfLove = false;
    uint32_t m_NextRequestId = 0;
    // Set: no failed arrival of the culture waits to be reported. Not saved; kept in the step-state entry.
    bool m_HousingReported[6] = {true, true, true, true, true, true};
    bool m_Loading = false;
    int32_t m_SizeThresholds[THRESHOLDS] = {};
    float m_MoneyThresholds[THRESHOLDS] = {};
    float m_IncomeThresholds[THRESHOLDS] = {};
    // The service-recruitment check: the watched building's identifier (0: none) and the step-clock time it was
    // first seen, kept in the step-state entry. By identifier, not by address: the building may be destroyed
    // while it is watched; its identifier, which no other building takes, then matches no candidate.
    uint32_t m_WatchedService = 0;
    int64_t m_WatchedSince = 0;

private:
    bool ReadCurrent(qkStreamIO& stream, uint32_t version);
    bool ReadOld(qkStreamIO& stream);
    void Write(qkStreamIO& stream);
    void EnsureRegistered();
    // A request at an entity's position (the origin when it has none).
    bool RequestAt(const char* key, const entBase* entity, int32_t cultureA, int32_t cultureD, int32_t offset,
                   int32_t condition, int32_t timerIndex);
    bool RequestAtOrigin(const char* key, int32_t cultureA, int32_t condition, int32_t timerIndex);
};
