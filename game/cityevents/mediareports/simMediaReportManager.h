// simMediaReportManager: the media report manager (slot 9 of the simulation controller).
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "simMediaReport.h"
#include "simMediaReportKind.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class lcDataHandlerL;
class qkINI;
class qkStreamIO;
class simCity;
class simMediaReportRequest;

// Holds the report kinds of MediaReports.ini, queues the requests that the simulation files through its request
// manager, chooses which one is shown, ends it, and keeps the recent reports (at most ten after each tick) and
// the ones the player saved. Its situation block is "ovwMediaReportModule". The one instance is published
// through a global pointer while it lives.
class simMediaReportManager : public wdModuleBase
{
public:
    static constexpr uint32_t RECORD_VERSION = 2;
    static constexpr uint32_t RECENT_KEPT = 10;
    static constexpr const char* FILE = "MediaReports.ini";

    explicit simMediaReportManager(wdControllerBase* controller);
    ~simMediaReportManager() override;

    // The published instance, or null.
    static simMediaReportManager* Get();
    // Where the kinds take their localised titles and texts; without one the widget manager's table.
    static void SetTextTable(const lcDataHandlerL* texts);

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // The overlay panel's calls into the published manager (wdMediaReportPanelHooks), filled at Ignite and
    // emptied at Shutdown.
    static void FillPanelHooks();
    static void EmptyPanelHooks();
    void Reset() override;
    void Process() override;
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;
    const char* GetName() override { return "ovwMediaReportModule"; }

    // The kinds, one per section in file order; a file that cannot be read leaves none (false).
    bool LoadKinds(const char* path);
    bool LoadKinds(qkINI& ini);
    const simMediaReportKind* FindKind(const char* name) const;
    const qkVector<simMediaReportKind>& GetKinds() const { return m_Kinds; }

    // The clock of the queue's times (request, showing, waiting): the game clock's game time.
    static int64_t GetClockTime();
    // Queues a copy; an urgent report (urgency 0 or 1, compared unsigned) ends a shown report of greater urgency.
    void AddRequest(const simMediaReport& report);
    void EndCurrent();
    const simMediaReport* GetCurrent() const { return m_Showing ? &m_Current : nullptr; }
    // The step-state record of the report on show: while one shows no other leaves the queue, and the requests'
    // timers follow the queue, so a reloaded game must show the same one (a flag byte, then the report).
    static constexpr uint32_t STEP_STATE_ID = 64;
    static bool SaveShowingState(simCity& city, qkStreamIO& out);
    static bool LoadShowingState(simCity& city, qkStreamIO& in);
    bool GetTargetPoint(float (&point)[3]) const;
    bool GetCameraPoint(float (&point)[3]) const;
    void ReplayRecent(int32_t key);
    void ReplaySaved(int32_t key);
    void SaveRecent(int32_t key);
    void RemoveSaved(int32_t key);
    void ListRecent(qkVector<qkUniString>& titles, qkVector<qkUniString>& second, qkVector<int32_t>& keys) const;
    void ListSaved(qkVector<qkUniString>& titles, qkVector<qkUniString>& second, qkVector<int32_t>& keys) const;
    // The video of the shown report: the kind's video name with "_" + parameter + ".bik", or with its video
    // words expanded; false when nothing is shown.
    bool GetVideoName(qkString& out) const;
    static qkString ExpandVideoWords(const qkString& name, int32_t cultureA, int32_t cultureD);
    // The culture words of a text replaced by the names of culture D, culture A and their steps.
    static qkUniString ExpandCultureWords(const qkUniString& text, int32_t cultureA, int32_t cultureD);

    const qkVector<simMediaReport>& GetQueue() const { return m_Queue; }
    const qkVector<simMediaReport>& GetRecent() const { return m_Recent; }
    const qkVector<simMediaReport>& GetSaved() const { return m_Saved; }
    simMediaReportRequest* GetRequests() const { return m_Requests; }
    bool m_Changed = true;
    bool m_NewReport = false;

    // What the immigration tells the reports: the once-a-second housing check, a culture's arrival at a housing
    // and a culture that found no housing. The manager counts them and hands them to its requests.
    void CheckHousingEachSecond();
    void ReportArrival(int32_t culture, entBase* house);
    void ReportNoHousing(int32_t culture);
    uint32_t GetHousingChecks() const { return m_HousingChecks; }
    uint32_t GetArrivals(int32_t culture) const;
    uint32_t GetNoHousing(int32_t culture) const;

private:
    void Show(const simMediaReport& report);
    void List(const qkVector<simMediaReport>& list, qkVector<qkUniString>& titles, qkVector<qkUniString>& second,
              qkVector<int32_t>& keys) const;
    // A list of the block: a count, then each report; reading grows it one report at a time and stops, false,
    // at the end of the data.
    bool SerializeList(qkStreamIO& stream, qkVector<simMediaReport>& list);

    qkVector<simMediaReportKind> m_Kinds;
    qkVector<simMediaReport> m_Queue;
    simMediaReport m_Current;
    bool m_Showing = false;
    qkVector<simMediaReport> m_Recent;
    qkVector<simMediaReport> m_Saved;
    simMediaReportRequest* m_Requests = nullptr;

    // In a network game the step clock of the last pass: the pass runs once a step there (see Process).
    int64_t m_LastSessionPass = INT64_MIN;

    uint32_t m_HousingChecks = 0;
    uint32_t m_Arrivals[6] = {};
    uint32_t m_NoHousing[6] = {};
};
