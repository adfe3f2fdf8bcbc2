// simMediaReportRequest: the request manager of the media reports: its timers, one-shot flags and requests.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;
class simMediaReport;

// Decides when the city asks for a media report and files the requests with the report manager, which creates
// and owns it. It keeps one timer per kind of report, the one-shot flags of reports that come once a game and
// the step of its periodic evaluation, all saved inside the report manager's block. Init makes it the
// program-wide instance.
class simMediaReportRequest
{
public:
    static constexpr uint32_t RECORD_VERSION = 5;
    static constexpr int32_t TIMER_COUNT = 30;
    static constexpr int32_t STAMPED_TIMERS = 28;
    static constexpr int32_t THRESHOLDS = 20;

    simMediaReportRequest() = default;
    ~simMediaReportRequest();
    simMediaReportRequest(const simMediaReportRequest&) = delete;
    simMediaReportRequest& operator=(const simMediaReportRequest&) = delete;

    // The program's instance (set by Init, cleared by the destructor), or null.
    static simMediaReportRequest* Get();

    // Publishes the object, resets its state and numbers the requests from 0.
    void Init();
    void Reset();
    // The tick: the loading mark ends; the periodic evaluation's step moves on once its delay has passed.
    void Process();
    // The saved state, version 5 (versions 0 to 4 are read); true.
    bool Serialize(qkStreamIO& stream);

    // Files a request of the report kind named by the key at a world position: no request while the game mode
    // suppresses reports or when the report manager has no such kind.
    bool Request(const char* key, const float (&position)[3], int32_t cultureA, int32_t cultureD,
                 int32_t priorityOffset, int32_t condition, int32_t timerIndex);
    // The medal reports "MR_SCORING_BRONZE", "MR_SCORING_SILVER" and "MR_SCORING_GOLD" for 0, 1, 2, at the origin;
    // nothing while the save screen is up or for another index.
    void RequestMediaReportScoringMedal(int32_t medal);

    // Asked just before a report is shown: whether its condition still holds.
    bool CheckCondition(const simMediaReport& report) const;
    // The report of the slot was shown (its timer becomes now) or dropped (its timer is cleared); slots outside
    // 0 to 27 change nothing.
    void StampTimer(int32_t index);
    void ClearTimer(const simMediaReport& report);

    int64_t GetTimer(int32_t index) const { return index >= 0 && index < TIMER_COUNT ? m_Timers[index] : 0; }
    uint32_t GetNextRequestId() const { return m_NextRequestId; }
    uint32_t GetStep() const { return m_Step; }
    int64_t GetLastStepTime() const { return m_LastStepTime; }
    bool IsLoading() const { return m_Loading; }
    // The delay between two steps of the periodic evaluation, in game milliseconds.
    int64_t m_LastCallDelay = 200;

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
    bool m_Loading = false;

private:
    bool ReadCurrent(qkStreamIO& stream, uint32_t version);
    bool ReadOld(qkStreamIO& stream);
    void Write(qkStreamIO& stream);
};
