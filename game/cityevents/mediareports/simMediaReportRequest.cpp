// simMediaReportRequest: the request manager of the media reports: settings, timers, one-shot flags and requests.
#include "simMediaReportRequest.h"

#include "cSimParameters.h"
#include "pfDiskPath.h"
#include "qkFileSystem.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkXML.h"
#include "qpProperty.h"
#include "simArbreTechnoModule.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simCultureFormulas.h"
#include "simCultureManager.h"
#include "simElectricityManager.h"
#include "simEmitterTable.h"
#include "simMediaBuildingModule.h"
#include "simMediaReport.h"
#include "simMediaReportHooks.h"
#include "simMediaReportKind.h"
#include "simMediaReportManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScoringObjectiveParam.h"
#include "simStateHash.h"
#include "simTourismHooks.h"
#include "simTouristModule.h"
#include "simTransmitter.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"

#include <cmath>

namespace {

// Init publishes the object here and the destructor withdraws it. The static entry points
// (RequestByName, ReportCultureChange, HashPart, SaveStep, LoadStep) reach the live object through
// this pointer and must cope with null.
simMediaReportRequest* s_MediaReportRequest = nullptr;
qpPropertySet<simMediaReportRequest>* s_RequestProperties = nullptr;

// Every time of the requests is the city's step clock, so that every machine of a game asks at the same step.
int64_t RequestClock()
{
    // Without a city the clock reads 0, the same value Reset gives the timers, so a check with a
    // delay above 0 is then not ready.
    const simCity* city = simCity::Get();
    return city != nullptr ? city->GetStepClock() : 0;
}

int32_t Population()
{
    const simCity* city = simCity::Get();
    return city != nullptr ? city->GetCitizenCount() : 0;
}

bool Suppressed()
{
    return simGetMediaReportHooks().m_IsSuppressed();
}

// The checks' random choices decide which report is requested, and the requests, their timers and the shown
// reports are the city's state: they draw from the city's stream, simRandom, never from the process-wide one that
// the traffic, the street scenes and the camera draw from (without a city, from the current stream).
int32_t RequestRandom()
{
    // Each draw advances the city's stream, so the number and order of draws are part of the
    // simulation. A draw added, dropped or moved behind a condition that differs between machines
    // would shift every later result taken from that stream.
    simCity* city = simCity::Get();
    return city != nullptr ? city->GetRandom().Next() : qkGetCurrentRandom().Next();
}

// Binds each setting to its "Group/name" path, the form in which LoadSettings reads it from XML. A
// new setting needs an entry here and one in CopySettings: LoadSettings reads into a temporary
// object, so a member missing from CopySettings would be read and then lost.
void Declare(qpPropertySet<simMediaReportRequest>& t)
{
    using R = simMediaReportRequest;
    t.AddProperty("Tourist/m_NbTouristNecessaryForNoHotel", &R::m_NbTouristNecessaryForNoHotel, 0, "");
    t.AddProperty("Tourist/m_NbTouristNecessaryForFirstNoHotel", &R::m_NbTouristNecessaryForFirstNoHotel, 0, "");
    t.AddProperty("Tourist/m_NbTouristNecessaryForTouristReward", &R::m_NbTouristNecessaryForTouristReward, 0, "");
    t.AddProperty("Satisfaction/m_SatisfactionMinAcceptable", &R::m_SatisfactionMinAcceptable, 0, "");
    t.AddProperty("Satisfaction/m_SatisfactionMeanForReward", &R::m_SatisfactionMeanForReward, 0, "");
    t.AddProperty("Satisfaction/m_MinimumPopulationBeforeCongratPeace", &R::m_MinimumPopulationBeforeCongratPeace, 0,
                  "");
    t.AddProperty("Satisfaction/m_NbPopBeforeNoAttract", &R::m_NbPopBeforeNoAttract, 0, "");
    t.AddProperty("Satisfaction/m_NbPopBeforeJobDesease", &R::m_NbPopBeforeJobDesease, 0, "");
    t.AddProperty("Satisfaction/m_TrafficThreshold", &R::m_TrafficThreshold, 0, "");
    t.AddProperty("Satisfaction/m_LastCallDelay", &R::m_LastCallDelay, 0, "");
    t.AddProperty("Budget/m_ThresholdEnergyDeficit", &R::m_ThresholdEnergyDeficit, 0, "");
    t.AddProperty("Budget/m_ThresholdWasteDeficit", &R::m_ThresholdWasteDeficit, 0, "");
    t.AddProperty("Budget/m_ThresholdEnergyTaux", &R::m_ThresholdEnergyTaux, 0, "");
    t.AddProperty("Budget/m_ThresholdWasteTaux", &R::m_ThresholdWasteTaux, 0, "");
    t.AddProperty("Job/m_DelayBeforeNoRecruit", &R::m_DelayBeforeNoRecruit, 0, "");
    t.AddProperty("Congrats/m_CongratSizeFirstThreshold", &R::m_CongratSizeFirstThreshold, 0, "");
    t.AddProperty("Congrats/m_CongratSizeStepThreshold", &R::m_CongratSizeStepThreshold, 0, "");
    t.AddProperty("Congrats/m_CongratMoneyFirstThreshold", &R::m_CongratMoneyFirstThreshold, 0, "");
    t.AddProperty("Congrats/m_CongratMoneyFactThreshold", &R::m_CongratMoneyFactThreshold, 0, "");
    t.AddProperty("Congrats/m_CongratIncomeFirstThreshold", &R::m_CongratIncomeFirstThreshold, 0, "");
    t.AddProperty("Congrats/m_CongratIncomeFactThreshold", &R::m_CongratIncomeFactThreshold, 0, "");
    t.AddProperty("Tuto/m_NbCultLowBeforeNoUpgrade", &R::m_NbCultLowBeforeNoUpgrade, 0, "");
    t.AddProperty("Tuto/m_MinPopBeforeDoZoning", &R::m_MinPopBeforeDoZoning, 0, "");
    t.AddProperty("Tuto/m_MinPopForDenseHouse", &R::m_MinPopForDenseHouse, 0, "");
    t.AddProperty("Tuto/m_MaxPopForDenseHouse", &R::m_MaxPopForDenseHouse, 0, "");
    t.AddProperty("Tuto/m_ShortestDistMeanForDenseHouse", &R::m_ShortestDistMeanForDenseHouse, 0, "");
    t.AddProperty("Tuto/m_DistanceFactorTooMuchServices", &R::m_DistanceFactorTooMuchServices, 0, "");
    t.AddProperty("Display/m_StandardDelayBetweenTwoMR", &R::m_StandardDelayBetweenTwoMR, 0, "");
}

// The 28 settings copied from one object to another.
void CopySettings(simMediaReportRequest& to, const simMediaReportRequest& from)
{
// The macro keeps the two sides of each assignment on the same member and is undefined right after
// the list. Thresholds, timers and done flags are left out on purpose: they are state or derived
// values, not settings.
#define VH_COPY(member) to.member = from.member
    VH_COPY(m_NbTouristNecessaryForNoHotel);
    VH_COPY(m_NbTouristNecessaryForFirstNoHotel);
    VH_COPY(m_NbTouristNecessaryForTouristReward);
    VH_COPY(m_SatisfactionMinAcceptable);
    VH_COPY(m_SatisfactionMeanForReward);
    VH_COPY(m_MinimumPopulationBeforeCongratPeace);
    VH_COPY(m_NbPopBeforeNoAttract);
    VH_COPY(m_NbPopBeforeJobDesease);
    VH_COPY(m_TrafficThreshold);
    VH_COPY(m_LastCallDelay);
    VH_COPY(m_ThresholdEnergyDeficit);
    VH_COPY(m_ThresholdWasteDeficit);
    VH_COPY(m_ThresholdEnergyTaux);
    VH_COPY(m_ThresholdWasteTaux);
    VH_COPY(m_DelayBeforeNoRecruit);
    VH_COPY(m_CongratSizeFirstThreshold);
    VH_COPY(m_CongratSizeStepThreshold);
    VH_COPY(m_CongratMoneyFirstThreshold);
    VH_COPY(m_CongratMoneyFactThreshold);
    VH_COPY(m_CongratIncomeFirstThreshold);
    VH_COPY(m_CongratIncomeFactThreshold);
    VH_COPY(m_NbCultLowBeforeNoUpgrade);
    VH_COPY(m_MinPopBeforeDoZoning);
    VH_COPY(m_MinPopForDenseHouse);
    VH_COPY(m_MaxPopForDenseHouse);
    VH_COPY(m_ShortestDistMeanForDenseHouse);
    VH_COPY(m_DistanceFactorTooMuchServices);
    VH_COPY(m_StandardDelayBetweenTwoMR);
#undef VH_COPY
}

// A delay below 0 would make every check ready at every tick, paused or not: it counts as 0.
void KeepDelay(int64_t& delay, const char* name)
{
    // The value is corrected in place and reported under its settings path. LoadSettings calls
    // this on its temporary copy, so the live object does not hold the negative value even for a
    // moment.
    if (delay >= 0)
        return;
    qkREPORT(qkERR_WARNING, "MediaReportsRequest.xml: %s of %lld is below 0 and counts as 0", name,
             static_cast<long long>(delay));
    delay = 0;
}

// now >= stamp + delay, without overflow for a stamp or a delay read from a file.
bool Reached(int64_t now, int64_t stamp, int64_t delay)
{
    int64_t due = 0;
    // On overflow the sign of the delay tells which end was passed. A positive delay puts the due
    // time beyond the largest value, so it is not reached; a negative one puts it before the
    // smallest, so it has long been reached. Otherwise, stamp 1000 and delay 500 are reached from
    // 1500 on.
    if (__builtin_add_overflow(stamp, delay, &due))
        return delay < 0;
    return now >= due;
}

bool Position(const entBase* entity, float (&out)[3])
{
    // The output is zeroed first, so a null entity leaves the origin. RequestAt and the distance
    // checks ignore the result and rely on that.
    out[0] = out[1] = out[2] = 0.0f;
    return entity != nullptr && simGetTourismHooks().m_GetPosition(entity, out[0], out[1], out[2]);
}

simPlayer* RequestPlayer()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
}

void Residents(int32_t (&counts)[6])
{
    // The counts are cleared here so that callers get six zeros when there is no current player.
    for (int32_t& count : counts)
        count = 0;
    if (const simPlayer* player = RequestPlayer())
        player->CountInhabitantsByCulture(counts);
}

bool TrainingListEmpty(int32_t list)
{
    // A missing list and an empty one mean the same to the callers: there is no training building
    // of that kind.
    const qkVector<entBase*>* buildings = simGetCitizenHooks().m_GetTrainingBuildings(list);
    return buildings == nullptr || buildings->empty();
}

// Every house is full (an empty list counts as full).
bool EveryHouseFull()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    if (houses == nullptr)
        return true;
    for (entBase* house : *houses)
    {
        const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house);
        // A house without a resident list counts as having 0 residents, so it is not full as long
        // as its capacity is above 0. The capacity is asked for the house's own culture, and the
        // first house with room ends the search.
        const int32_t count = residents != nullptr ? int32_t(residents->size()) : 0;
        const int32_t culture = hooks.m_GetHouseCulture(house);
        if (count < hooks.m_GetHouseCapacity(house, culture))
            return false;
    }
    return true;
}

bool RequestField(qkStreamIO& stream, void* value, uint32_t size)
{
    // The same call serves both directions: the stream decides whether the value is written or
    // filled in. This lets FlagBlock use one line for its count whether it saves or loads.
    return simScoringObjectiveParam::Field(stream, value, size);
}

// A block of flags: a count, then one byte each. Reading takes as many as the field holds and drops the rest,
// one at a time, so that a count larger than the data stops at its end.
bool FlagBlock(qkStreamIO& stream, bool reading, bool* flags, uint32_t size)
{
    // When writing, the count is the field's size; when reading, it is replaced by the stored one.
    // With a field of 3, a stored count of 5 reads five bytes and keeps three, while a stored
    // count of 2 leaves the third flag as it was.
    uint32_t count = size;
    if (!RequestField(stream, &count, 4))
        return false;
    if (!reading)
    {
        for (uint32_t i = 0; i < size; ++i)
        {
            uint8_t byte = flags[i] ? 1 : 0;
            RequestField(stream, &byte, 1);
        }
        return true;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t byte = 0;
        if (!RequestField(stream, &byte, 1))
            return false;
        // The byte has already been consumed at this point, so surplus flags are dropped without
        // putting the following fields out of step.
        if (i < size)
            flags[i] = byte != 0;
    }
    return true;
}

// Skips a block of a count and that many elements of the size.
bool SkipBlock(qkStreamIO& stream, uint32_t elementSize)
{
    uint32_t count = 0;
    if (!RequestField(stream, &count, 4))
        return false;
    // The buffer bounds elementSize to 8 bytes. ReadOld passes 1, 4 and 8.
    uint8_t element[8] = {};
    for (uint32_t i = 0; i < count; ++i)
        if (!RequestField(stream, element, elementSize))
            return false;
    return true;
}

} // namespace

simMediaReportRequest::simMediaReportRequest() = default;

simMediaReportRequest::~simMediaReportRequest()
{
    // The check matters because short-lived objects of this class exist too: SetDefaultSettings
    // and LoadSettings create one on the stack. Their destruction must not withdraw the published
    // instance.
    if (s_MediaReportRequest == this)
        s_MediaReportRequest = nullptr;
}

simMediaReportRequest* simMediaReportRequest::Get()
{
    return s_MediaReportRequest;
}

qpPropertySet<simMediaReportRequest>* simMediaReportRequest::GetPropertyTable()
{
    // The table is shared by the class and holds no object. The object to work on is passed
    // separately, which is how LoadSettings can run the same table over its temporary copy.
    return simRegisteredTable(s_RequestProperties, &Declare);
}

qpIterator simMediaReportRequest::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simMediaReportRequest::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

// The order matters. The object is published first because EnsureRegistered does nothing for an
// object that is not the published one. The defaults are set before the last LoadSettings so that
// settings missing from the file keep their default. BuildThresholds comes after that because it
// derives its tables from the loaded settings.
void simMediaReportRequest::Init()
{
    s_MediaReportRequest = this;
    Reset();
    LoadSettings();
    SetDefaultSettings();
    LoadSettings();
    BuildThresholds();
    // Reset leaves the request counter alone, so it is started here. A later Reset, such as the
    // one in RequestBuildTownHall, therefore does not hand out the same report keys again.
    m_NextRequestId = 0;
    EnsureRegistered();
}

void simMediaReportRequest::SetDefaultSettings()
{
    // A freshly constructed object carries the default member values, so the defaults are stated
    // in one place, the class declaration.
    const simMediaReportRequest defaults;
    CopySettings(*this, defaults);
}

bool simMediaReportRequest::LoadSettings(const char* path)
{
    // A missing file is a normal case: it returns true and leaves the settings as they are. False
    // is kept for a file that exists but cannot be read.
    if (path == nullptr || !qkFileExists(qkString(path), true))
        return true;
    qpPropertySet<simMediaReportRequest>* table = GetPropertyTable();
    qkXML document;
    if (table == nullptr || table->GetRoot() == nullptr || !document.XML_InitFromFile(path))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Media report settings %s cannot be read as XML; the settings are unchanged",
                 pfDisplayPath(path).c_str());
        return false;
    }
    // The file is read into a copy, so that a value refused halfway changes nothing.
    simMediaReportRequest read;
    // The copy starts from the current settings, so a value the file does not mention keeps what
    // this object had.
    CopySettings(read, *this);
    if (!table->GetRoot()->SerializeXML(document, 0, &read))
    {
        qkREPORT(qkERR_CORRUPT_DATA,
                 "Media report settings %s hold a value that cannot be read; the settings are "
                 "unchanged",
                 pfDisplayPath(path).c_str());
        return false;
    }
    // The three delays are checked before they are copied over. The other settings are taken as
    // they were read.
    KeepDelay(read.m_LastCallDelay, "Satisfaction/m_LastCallDelay");
    KeepDelay(read.m_DelayBeforeNoRecruit, "Job/m_DelayBeforeNoRecruit");
    KeepDelay(read.m_StandardDelayBetweenTwoMR, "Display/m_StandardDelayBetweenTwoMR");
    CopySettings(*this, read);
    return true;
}

// Sizes grow by addition, money and income by multiplication. With a first size of 1000 and a step
// of 500 the sizes are 1000, 1500, 2000 and so on; with a first sum of 100 and a factor of 2 the
// sums are 100, 200, 400. It must run again whenever these settings change.
void simMediaReportRequest::BuildThresholds()
{
    m_SizeThresholds[0] = m_CongratSizeFirstThreshold;
    m_MoneyThresholds[0] = m_CongratMoneyFirstThreshold;
    m_IncomeThresholds[0] = m_CongratIncomeFirstThreshold;
    for (int32_t i = 1; i < THRESHOLDS; ++i)
    {
        // The sum is formed in 64 bits and then clamped, so a large step from the settings file
        // pins the remaining thresholds at the 32-bit limit instead of wrapping round to a
        // negative size that every city would exceed.
        const int64_t size = int64_t(m_SizeThresholds[i - 1]) + m_CongratSizeStepThreshold;
        m_SizeThresholds[i] = size > INT32_MAX ? INT32_MAX : (size < INT32_MIN ? INT32_MIN : int32_t(size));
        m_MoneyThresholds[i] = m_MoneyThresholds[i - 1] * m_CongratMoneyFactThreshold;
        m_IncomeThresholds[i] = m_IncomeThresholds[i - 1] * m_CongratIncomeFactThreshold;
    }
    // The done flags belong to the thresholds by index, so new thresholds start with no
    // congratulation given.
    for (int32_t i = 0; i < THRESHOLDS; ++i)
        m_SizeCongratsDone[i] = m_MoneyCongratsDone[i] = m_IncomeCongratsDone[i] = false;
}

// Runs at Init and again at each Process, since the city may not exist yet when Init is called.
// The IsRegistered tests make repeated calls harmless. It also registers the manager's record of
// the report on show, next to this object's own.
void simMediaReportRequest::EnsureRegistered()
{
    simCity* city = simCity::Get();
    if (city == nullptr || s_MediaReportRequest != this)
        return;
    if (!city->GetStateHashParts().IsRegistered(STATE_HASH_ID))
        city->RegisterStateHashPart(STATE_HASH_ID, &HashPart);
    if (!city->GetStepState().IsRegistered(STEP_STATE_ID))
        city->RegisterStepRecord(STEP_STATE_ID, &SaveStep, &LoadStep);
    if (!city->GetStepState().IsRegistered(simMediaReportManager::STEP_STATE_ID))
        city->RegisterStepRecord(simMediaReportManager::STEP_STATE_ID, &simMediaReportManager::SaveShowingState,
                                 &simMediaReportManager::LoadShowingState);
}

// Returns the progress of the requests to that of a new city. Settings, thresholds, the request
// counter, the housing flags and the watched service building are not touched. Timers at 0 are not
// ready at once: they become ready when the step clock has reached their delay.
void simMediaReportRequest::Reset()
{
    for (int64_t& timer : m_Timers)
        timer = 0;
    m_HarassCount = 0;
    m_FightCount = 0;
    for (auto& levels : m_FirstHomeDone)
        for (bool& done : levels)
            done = false;
    // The first-home reports of these cultures and levels never come.
    m_FirstHomeDone[simCULTURE_ALLAM][0] = true;
    m_FirstHomeDone[simCULTURE_LOWLIFE][0] = true;
    m_FirstHomeDone[simCULTURE_LOWLIFE][1] = true;
    m_FirstHomeDone[simCULTURE_LOWLIFE][2] = true;
    m_FirstHomeDone[simCULTURE_FRINGE][0] = true;
    for (int32_t c = 0; c < 6; ++c)
    {
        // A flag that starts as true suppresses its report for good, because ReportUpgrade,
        // ReportEvolve and ReportMigrate return when it is set. This is how a culture is excluded
        // from a one-time report.
        m_UpgradeDone[c] = c == simCULTURE_LOWLIFE;
        m_EvolveDone[c] = c == simCULTURE_LOWLIFE;
        m_MigrateDone[c] = c == simCULTURE_ALLAM || c == simCULTURE_LOWLIFE || c == simCULTURE_FRINGE;
    }
    m_TourCongratsDone = false;
    for (int32_t i = 0; i < THRESHOLDS; ++i)
        m_SizeCongratsDone[i] = m_MoneyCongratsDone[i] = m_IncomeCongratsDone[i] = false;
    m_Step = 0;
    m_LastStepTime = 0;
    m_ZoningDone = false;
    m_TownHallOfLove = false;
}

// Called at each tick, but the checks are spread out: at most one step runs per call, and a full
// round takes 13 steps (0 to 12). Steps without a case do nothing, and step 12 only starts the
// round again. The spacing between steps is m_LastCallDelay.
void simMediaReportRequest::Process()
{
    // Serialize sets this flag when it reads, and it stays set until the first tick afterwards.
    // ReportUnlock is silent in between. It is cleared before the suppression test so that a
    // suppressed game leaves the loading state too.
    m_Loading = false;
    EnsureRegistered();
    if (Suppressed())
        return;
    simTourismHooks& hooks = simGetTourismHooks();
    // The roof flag is passed on at each tick, ahead of the step delay, so a city hall that was
    // just built or loaded gets it without waiting for the next step.
    if (entBase* cityHall = hooks.m_GetCityHall())
        hooks.m_SetRoofSceneFlag(cityHall, m_TownHallOfLove);
    const int64_t now = RequestClock();
    // Comparing now - 1 asks for strictly more than the delay. With a last step at 1000 and a
    // delay of 500, 1500 is too early and 1501 is due. Even a delay of 0 then needs the clock to
    // move, so a paused clock runs no steps. The first test keeps now - 1 from overflowing.
    if (now == INT64_MIN || !Reached(now - 1, m_LastStepTime, m_LastCallDelay))
        return;
    // The stamp is the current time, not the time at which the step was due, so a long gap leads
    // to one step and not to a burst of missed ones.
    m_LastStepTime = now;
    const uint32_t step = m_Step;
    m_Step = step + 1;
    // The comparison is >= because the step can come from a save: a value beyond the round goes
    // back to 0 instead of counting on without a case.
    if (step >= 12)
    {
        m_Step = 0;
        return;
    }
    switch (step)
    {
    case 2:
        CheckUpgradeAndTraining();
        break;
    case 3:
        CheckServiceNoRecruit();
        break;
    case 4:
        CheckSatisfaction();
        break;
    case 6:
        CheckTransport();
        break;
    case 7:
        CheckHotels();
        break;
    case 9:
        CheckCongratulations();
        break;
    case 10:
        CheckZoning();
        break;
    default:
        break;
    }
}

// The one place where keyed requests become reports; the other maker of reports is ReportUnlock.
// It returns false when requests are suppressed, the key is null, there is no manager or the
// manager has no kind of that name. It neither tests nor stamps timers: the callers do that. The
// condition and timer slot travel inside the report for CheckCondition and ClearTimer.
bool simMediaReportRequest::Request(const char* key, const float (&position)[3], int32_t cultureA, int32_t cultureD,
                                    int32_t priorityOffset, int32_t condition, int32_t timerIndex)
{
    if (Suppressed() || key == nullptr)
        return false;
    simMediaReportManager* manager = simMediaReportManager::Get();
    const simMediaReportKind* kind = manager != nullptr ? manager->FindKind(key) : nullptr;
    if (kind == nullptr)
        return false;
    simMediaReport report;
    // The counter moves on just for requests that found their kind, so a key unknown to the report
    // list uses up no number.
    report.m_Key = int32_t(m_NextRequestId++);
    report.m_Kind = kind;
    report.m_RequestedAt = manager->GetClockTime();
    for (int32_t i = 0; i < 3; ++i)
        report.m_Target[i] = position[i];
    // The camera point is a fixed offset from the target. For a report at the origin it is (1000,
    // 1000, 10000).
    report.m_Camera[0] = position[0] + 1000.0f;
    report.m_Camera[1] = position[1] + 1000.0f;
    report.m_Camera[2] = position[2] + 10000.0f;
    // A smaller number is more urgent, so a positive offset makes a report less pressing.
    // ReportConflict uses this to tone down repeated incidents.
    report.m_Urgency = kind->m_Priority + priorityOffset;
    report.m_CultureA = cultureA;
    report.m_CultureD = cultureD;
    report.m_RequestKind = condition;
    report.m_RequestSlot = timerIndex;
    manager->AddRequest(report);
    return true;
}

bool simMediaReportRequest::RequestAt(const char* key, const entBase* entity, int32_t cultureA, int32_t cultureD,
                                      int32_t offset, int32_t condition, int32_t timerIndex)
{
    float position[3];
    // The result is ignored on purpose: an entity that is null gives the origin, and the report is
    // still requested.
    Position(entity, position);
    return Request(key, position, cultureA, cultureD, offset, condition, timerIndex);
}

bool simMediaReportRequest::RequestAtOrigin(const char* key, int32_t cultureA, int32_t condition, int32_t timerIndex)
{
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // For reports about the city as a whole. No second culture (-1) and no priority offset apply.
    return Request(key, origin, cultureA, -1, 0, condition, timerIndex);
}

void simMediaReportRequest::RequestMediaReportScoringMedal(int32_t medal)
{
    // The medal is an index into this table: 0 bronze, 1 silver, 2 gold. Other values are ignored.
    static const char* const s_Keys[3] = {"MR_SCORING_BRONZE", "MR_SCORING_SILVER", "MR_SCORING_GOLD"};
    if (Suppressed() || medal < 0 || medal > 2)
        return;
    RequestAtOrigin(s_Keys[medal], -1, 0, 0);
}

bool simMediaReportRequest::CheckCondition(const simMediaReport& report) const
{
    return CheckCondition(report.m_RequestKind);
}

// Tells whether the cause of a request still holds. The numbers are those the checks pass to
// Request, so a number changed here must be changed at its caller too. Conditions 4, 5, 8 and 9
// fail without an electricity manager. Any number not listed, including the 0 of unconditional
// requests, holds at all times.
bool simMediaReportRequest::CheckCondition(int32_t condition) const
{
    simTourismHooks& hooks = simGetTourismHooks();
    simElectricityManager* power = simElectricityManager::Get();
    switch (condition)
    {
    case 1:
        return hooks.m_GetCityHall() == nullptr;
    case 2:
        return !hooks.m_IsAnyOnFire();
    case 3:
        return !m_ZoningDone;
    case 4:
        return power != nullptr && power->GetElectricityResult() < 0.0f &&
               power->GetElectricityBalance() < m_ThresholdEnergyDeficit;
    case 5:
        return power != nullptr && power->GetWasteResult() < 0.0f && power->GetWasteBalance() < m_ThresholdWasteDeficit;
    case 6: {
        // Stricter than the test in CheckPeace, which looks for fires alone: here one house with a
        // conflict stage other than 0 also ends the condition.
        if (hooks.m_IsAnyOnFire())
            return false;
        const qkVector<entBase*>* houses = simGetCitizenHooks().m_GetHousings();
        if (houses != nullptr)
            for (const entBase* house : *houses)
                if (hooks.m_GetConflictStage(house) != 0)
                    return false;
        return true;
    }
    case 7:
        return EveryHouseFull();
    case 8:
        return power != nullptr && power->GetElectricityResult() > 0.0f &&
               power->GetElectricityBalance() < m_ThresholdEnergyDeficit &&
               power->m_ElectricityPriceFactor < m_ThresholdEnergyTaux;
    case 9:
        return power != nullptr && power->GetWasteResult() > 0.0f &&
               power->GetWasteBalance() < m_ThresholdWasteDeficit && power->m_WastePriceFactor < m_ThresholdWasteTaux;
    case 10:
        return TrainingListEmpty(0);
    case 11:
        return TrainingListEmpty(1);
    case 12:
        return CheckNoUpgrade(simCULTURE_SUITS);
    case 13:
        return CheckNoUpgrade(simCULTURE_BOBOS);
    default:
        return true;
    }
}

void simMediaReportRequest::StampTimer(int32_t index)
{
    // The index can come from a report, so one outside the range is ignored instead of writing
    // past the array. Slot 0 goes with requests that name no timer of their own, and none of the
    // checks here asks IsTimerReady about it.
    if (index >= 0 && index < STAMPED_TIMERS)
        m_Timers[index] = RequestClock();
}

void simMediaReportRequest::ClearTimer(const simMediaReport& report)
{
    // Takes back the stamp of the report's slot. At 0 the timer is ready again as soon as the
    // clock itself has reached the delay, which in a city older than the delay is at once.
    if (report.m_RequestSlot >= 0 && report.m_RequestSlot < STAMPED_TIMERS)
        m_Timers[report.m_RequestSlot] = 0;
}

bool simMediaReportRequest::IsTimerReady(int32_t index, int64_t delay) const
{
    if (index < 0 || index >= TIMER_COUNT)
        return false;
    // A negative delay stands for the standard delay between two reports. An index out of range is
    // reported as not ready, so a wrong index silences a check instead of reading beyond the
    // array.
    const int64_t d = delay < 0 ? m_StandardDelayBetweenTwoMR : delay;
    return Reached(RequestClock(), m_Timers[index], d);
}

// The periodic checks.

void simMediaReportRequest::CheckUpgradeAndTraining()
{
    const int64_t now = RequestClock();
    if (IsTimerReady(24))
    {
        const bool x = CheckNoUpgrade(simCULTURE_SUITS);
        const bool y = CheckNoUpgrade(simCULTURE_BOBOS);
        // Drawn before the cases are told apart, so the number of draws does not depend on x and
        // y.
        const int32_t r = RequestRandom();
        // If just one culture lacks upgrades, it is reported whatever the draw. If both do, the
        // low bit decides: odd takes the first branch, even the second. The two share timer 24, so
        // at most one request is made per pass.
        if (x && (!y || (r & 1) != 0))
        {
            RequestAtOrigin("MR_NO_UPGRADE_@A", simCULTURE_ALLAM, 12, 24);
            m_Timers[24] = now;
        }
        if (y && (!x || (r & 1) == 0))
        {
            RequestAtOrigin("MR_NO_UPGRADE_@A", simCULTURE_FRINGE, 13, 24);
            m_Timers[24] = now;
        }
    }
    if (IsTimerReady(23))
    {
        int32_t n[6];
        Residents(n);
        bool requested = false;
        if (n[simCULTURE_SUITS] > 0 && TrainingListEmpty(0))
        {
            RequestAtOrigin("MR_NO_EVOLVE_@", simCULTURE_SUITS, 10, 23);
            requested = true;
        }
        else if (n[simCULTURE_BOBOS] > 0 && TrainingListEmpty(1))
        {
            RequestAtOrigin("MR_NO_EVOLVE_@", simCULTURE_BOBOS, 11, 23);
            requested = true;
        }
        // The timer is stamped just when something was requested, so a pass without a cause leaves
        // the check ready for the next round.
        if (requested)
            m_Timers[23] = now;
    }
}

// True when the lower culture is numerous enough, the target culture has no residents, and
// suitable workplaces are available but none stands. Suitable means jobs for the target culture in
// a building dominated by the lower one. It also serves as conditions 12 and 13, so it must stay
// free of side effects and random draws.
bool simMediaReportRequest::CheckNoUpgrade(int32_t target) const
{
    const int32_t lower = target == simCULTURE_SUITS ? simCULTURE_ALLAM : simCULTURE_FRINGE;
    int32_t n[6];
    Residents(n);
    if (n[lower] < m_NbCultLowBeforeNoUpgrade || n[target] != 0)
        return false;
    qkVector<simPrototypeFacts> prototypes;
    simGetTourismHooks().m_ListPrototypes(prototypes);
    bool candidate = false;
    for (const simPrototypeFacts& facts : prototypes)
    {
        if (facts.m_Job == nullptr || !(facts.m_Job->m_JobCulture[target] > 0) ||
            facts.m_Job->m_DominantCulture != lower || !facts.m_Available)
            continue;
        candidate = true;
        // One such workplace already built settles it: the upgrade is possible. Without any
        // candidate the answer is false too, since the player could not act on the advice.
        if (facts.m_Entities > 0)
            return false;
    }
    return candidate;
}

// Works over several rounds. The first pass that finds an understaffed service notes the building
// and the time; a later pass reports it if it is still the first one found and the delay has gone
// by. The search stops at the first match, so the list order decides which building is watched.
void simMediaReportRequest::CheckServiceNoRecruit()
{
    if (!IsTimerReady(1))
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* workplaces = hooks.m_GetWorkplaces();
    if (workplaces == nullptr)
        return;
    entBase* candidate = nullptr;
    for (entBase* building : *workplaces)
    {
        if (simGetTourismHooks().m_IsOnFire(building))
            continue;
        const int32_t jobs = simGetJobCount(building);
        const simTransmitter* transmitter = simGetCityHooks().m_GetTransmitter(building);
        // More than half of the jobs must be free, with the half rounded down: of 5 jobs at least
        // 3, of 1 job that one.
        if (jobs > 0 && simGetFreeJobs(building) > jobs / 2 && transmitter != nullptr && transmitter->IsService())
        {
            candidate = building;
            break;
        }
    }
    if (candidate == nullptr)
        return;
    const int64_t now = RequestClock();
    const uint32_t id = hooks.m_GetEntityId(candidate);
    // A different building restarts the wait, so one building's waiting time is not credited to
    // another. The identifier is kept instead of a pointer, which also lets SaveStep store it.
    if (id != m_WatchedService)
    {
        m_WatchedService = id;
        m_WatchedSince = now;
        return;
    }
    if (now - m_WatchedSince > m_DelayBeforeNoRecruit)
    {
        RequestAt("MR_SERVICE_NO_RECRUIT_@A", candidate, simGetEntityCulture(candidate), -1, 0, 0, 1);
        m_Timers[1] = now;
    }
}

// Goes through the houses once, looking for the least satisfied one below the minimum and the most
// satisfied one above it. A complaint goes first: praise is considered only if no complaint was
// made.
void simMediaReportRequest::CheckSatisfaction()
{
    // Indexed by the need that GetWorstNeed returns. Entry 5 has no report, which is why the loop
    // refuses need 5 before the table is used.
    static const char* const s_Needs[7] = {"MR_NO_SATISFY_@A_PROCUREMENT", "MR_NO_SATISFY_@A_HEALTH",
                                           "MR_NO_SATISFY_@A_SAFETY",      "MR_NO_SATISFY_@A_EDUCATION",
                                           "MR_NO_SATISFY_@A_LAND",        nullptr,
                                           "MR_NO_SATISFY_@A_LUXURY"};
    simCitizenHooks& hooks = simGetCitizenHooks();
    simTourismHooks& tourism = simGetTourismHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    // Starting low at the acceptable minimum means that a house at or above it cannot be chosen as
    // worst. With a minimum of 40 and houses at 35, 30 and 60, the second one is chosen, provided
    // the timers of both needs are ready.
    float low = m_SatisfactionMinAcceptable, high = 0.0f;
    double sum = 0.0;
    int32_t count = 0;
    entBase* worst = nullptr;
    int32_t worstCulture = -1, worstNeed = 0;
    entBase* best = nullptr;
    int32_t bestCulture = -1;
    if (houses != nullptr)
        for (entBase* house : *houses)
        {
            const int32_t c = hooks.m_GetHouseCulture(house);
            if (c < 0 || c > 5 || tourism.m_IsOnFire(house))
                continue;
            // The two calls that follow are given just a culture, so the house they are about has
            // to be made the current subject first.
            hooks.m_SetAsCurrentSubject(house);
            const float s = ComputeResidenceSatisfaction(c);
            ++count;
            sum += s;
            if (s < low)
            {
                const int32_t w = GetWorstNeed(c);
                // Each need has its own timer, 1 + need, hence 1 to 7 without 6. A house whose
                // timer is not ready does not lower the bar, so a less unhappy house with another
                // need can still be reported. Need 0 uses timer 1, which CheckServiceNoRecruit
                // also uses.
                if (w >= 0 && w <= 6 && w != 5 && IsTimerReady(1 + w))
                {
                    worst = house;
                    worstCulture = c;
                    worstNeed = w;
                    low = s;
                }
            }
            else if (s > high)
            {
                best = house;
                bestCulture = c;
                high = s;
            }
        }
    const int64_t now = RequestClock();
    if (worst != nullptr)
    {
        m_Timers[1 + worstNeed] = now;
        RequestAt(s_Needs[worstNeed], worst, worstCulture, -1, 0, 0, 0);
        return;
    }
    if (bestCulture == simCULTURE_LOWLIFE)
        return;
    // Two conditions apply together: a best house was found, and the mean over all counted houses
    // is above the reward level. The count test also keeps the division from running on 0 houses.
    if (IsTimerReady(8) && count > 0 && best != nullptr && sum / count > m_SatisfactionMeanForReward)
    {
        RequestAt("MR_SATISFY_@A", best, bestCulture, -1, 0, 0, 8);
        m_Timers[8] = now;
    }
}

void simMediaReportRequest::CheckTransport()
{
    qkVector<simRoadSegmentFacts> segments;
    simGetTourismHooks().m_ListRoadSegments(segments);
    const size_t n = segments.size();
    // Looks at one segment in ten from a random start, which keeps the pass short and varies the
    // sample. With 25 segments and a start of 3 it visits 3, 13 and 23. With fewer than ten
    // segments a pass may visit none.
    size_t i = size_t(RequestRandom() % 10);
    const int64_t now = RequestClock();
    bool requested = false;
    for (; i < n && !requested; i += 10)
    {
        const simRoadSegmentFacts& segment = segments[i];
        if (!(segment.m_Load > m_TrafficThreshold))
            continue;
        const char* key = nullptr;
        int32_t timer = 0;
        if (segment.m_Level == 0)
        {
            key = "MR_UPGRADE_ROAD";
            timer = 19;
        }
        else if (segment.m_Level >= 1 && segment.m_Level <= 3)
        {
            const float poor = segment.m_PoorTraffic;
            // Rich traffic is what remains of the total after the poor share. A bus is proposed if
            // the poor prevail, a taxi if the rich do. A subway is the fallback when the fitting
            // service already exists or the shares are equal.
            const float rich = segment.m_TotalTraffic - poor;
            if (!segment.m_HasBus && poor > rich)
            {
                key = "MR_BUILD_BUS";
                timer = 20;
            }
            else if (!segment.m_HasTaxi && rich > poor)
            {
                key = "MR_BUILD_TAXI";
                timer = 21;
            }
            else if (!segment.m_HasSubway)
            {
                key = "MR_BUILD_SUBWAY";
                timer = 22;
            }
        }
        // A segment without a proposal, or whose timer is still running, does not end the search,
        // so a later one may yield a different report. The first request made does end it.
        if (key == nullptr || !IsTimerReady(timer))
            continue;
        Request(key, segment.m_Middle, -1, -1, 0, 0, 0);
        m_Timers[timer] = now;
        requested = true;
    }
}

void simMediaReportRequest::CheckHotels()
{
    qkVector<simPrototypeFacts> prototypes;
    simGetTourismHooks().m_ListPrototypes(prototypes);
    bool hotel = false;
    for (const simPrototypeFacts& facts : prototypes)
        if (facts.m_Hotel != nullptr && facts.m_TechnologyMet)
        {
            hotel = true;
            break;
        }
    const simTouristModule* tourists = simTouristModule::Get();
    // Without a hotel the player has the technology for, hotel advice would be of no use, so the
    // whole check is skipped. That includes the tourist congratulation at the end.
    if (!hotel || tourists == nullptr)
        return;
    const int64_t now = RequestClock();
    const simTouristModule& t = *tourists;
    // The first-hotel case: no housed tourists, no free room of either kind, and enough unhoused
    // ones of one kind. Everything else goes to the cheap and luxury cases, which have separate
    // timers and can both be requested in one pass.
    if (t.m_PoorTourists == 0 && t.m_RichTourists == 0 && t.m_FreePoorCapacity == 0 && t.m_FreeRichCapacity == 0 &&
        (t.m_UnhousedPoor > m_NbTouristNecessaryForFirstNoHotel ||
         t.m_UnhousedRich > m_NbTouristNecessaryForFirstNoHotel))
    {
        if (IsTimerReady(9))
        {
            RequestAtOrigin("MR_NO_HOTEL_2", -1, 0, 9);
            m_Timers[9] = now;
        }
    }
    else
    {
        if (IsTimerReady(10) && t.m_UnhousedPoor > m_NbTouristNecessaryForNoHotel)
        {
            RequestAtOrigin("MR_NO_HOTEL_CHEAP", -1, 0, 10);
            m_Timers[10] = now;
        }
        if (IsTimerReady(11) && t.m_UnhousedRich > m_NbTouristNecessaryForNoHotel)
        {
            RequestAtOrigin("MR_NO_HOTEL_LUX", -1, 0, 11);
            m_Timers[11] = now;
        }
    }
    if (!m_TourCongratsDone && t.m_PoorTourists + t.m_RichTourists > m_NbTouristNecessaryForTouristReward)
    {
        m_TourCongratsDone = true;
        RequestAtOrigin("MR_CONGRATS_TOUR", -1, 0, 0);
    }
}

// For size, money and income alike, the loop finds the first threshold not yet congratulated,
// tests that one and stops. Each list gives at most one report per pass and moves up in order.
// With sizes 1000, 1500, 2000 and a population of 1600, two passes report and the third finds 2000
// not exceeded.
void simMediaReportRequest::CheckCongratulations()
{
    const int32_t population = Population();
    for (int32_t i = 0; i < THRESHOLDS; ++i)
        if (!m_SizeCongratsDone[i])
        {
            if (m_SizeThresholds[i] < population)
            {
                RequestAtOrigin("MR_CONGRATS_CITYSIZE", -1, 0, 0);
                m_SizeCongratsDone[i] = true;
            }
            break;
        }
    const simPlayer* player = RequestPlayer();
    const float money = player != nullptr ? player->GetMoney() : 0.0f;
    for (int32_t i = 0; i < THRESHOLDS; ++i)
        if (!m_MoneyCongratsDone[i])
        {
            if (money > m_MoneyThresholds[i])
            {
                RequestAtOrigin("MR_CONGRATS_MONEY", -1, 0, 0);
                m_MoneyCongratsDone[i] = true;
            }
            break;
        }
    const simArbreTechnoModule* tree = simArbreTechnoModule::Get();
    const float income = tree != nullptr ? float(tree->GetMonthIncome()) : 0.0f;
    for (int32_t i = 0; i < THRESHOLDS; ++i)
        if (!m_IncomeCongratsDone[i])
        {
            if (income > m_IncomeThresholds[i])
            {
                RequestAtOrigin("MR_CONGRATS_INCOME", -1, 0, 0);
                m_IncomeCongratsDone[i] = true;
            }
            break;
        }
}

void simMediaReportRequest::CheckZoning()
{
    const int32_t p = Population();
    const int64_t now = RequestClock();
    if (!m_ZoningDone && p > m_MinPopBeforeDoZoning && IsTimerReady(25))
    {
        // Condition 3 lets the request lapse once zoning has been done, even if it was filed
        // before that.
        RequestAtOrigin("MR_DO_ZONING", -1, 3, 25);
        m_Timers[25] = now;
    }
    // The mean distance compares every house with every other, so it stands last: the timer and
    // the population range, both exclusive, are tested before that cost is paid.
    if (IsTimerReady(26) && m_MinPopForDenseHouse < p && p < m_MaxPopForDenseHouse &&
        MeanNearestHouseDistance() > m_ShortestDistMeanForDenseHouse)
    {
        RequestAtOrigin("MR_DENSE_HOUSE", -1, 0, 26);
        m_Timers[26] = now;
    }
}

// The mean distance from each house to its nearest neighbour, times 0.01. For houses at 0, 300 and
// 1000 on one axis the nearest are 300, 300 and 700, the mean is 433.3 and the result 4.33. No
// houses, or a single one, give 0.
float simMediaReportRequest::MeanNearestHouseDistance()
{
    const qkVector<entBase*>* houses = simGetCitizenHooks().m_GetHousings();
    if (houses == nullptr || houses->empty())
        return 0.0f;
    // The positions are fetched once into a flat array of x, y, z, so the nested loops do not call
    // the position hook for each pair.
    qkVector<float> points;
    points.reserve(houses->size() * 3);
    for (const entBase* house : *houses)
    {
        float p[3];
        Position(house, p);
        points.insert(points.end(), p, p + 3);
    }
    const size_t n = houses->size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        // -1 marks that no neighbour was found yet. It stays so for a lone house, which then adds
        // nothing to the sum.
        double nearest = -1.0;
        for (size_t j = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            const double dx = points[3 * i] - points[3 * j], dy = points[3 * i + 1] - points[3 * j + 1],
                         dz = points[3 * i + 2] - points[3 * j + 2];
            const double d = dx * dx + dy * dy + dz * dz;
            // Squared distances order the same way as distances, so the square root is needed just
            // once per house.
            if (nearest < 0.0 || d < nearest)
                nearest = d;
        }
        if (nearest >= 0.0)
            sum += std::sqrt(nearest);
    }
    return float(sum / double(n) * 0.01);
}

// The event reports.

void simMediaReportRequest::ReportConflict(entBase* house)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    simTourismHooks& tourism = simGetTourismHooks();
    const int32_t d = house != nullptr ? hooks.m_GetHouseCulture(house) : -1;
    if (d < 0 || d > 5)
        return;
    // The attacker is the strongest enemy culture and goes in as culture A; the house's own
    // culture is D. Without an enemy there is nothing to report.
    const int32_t a = tourism.m_GetStrongestEnemyCulture(house);
    if (a == -1)
        return;
    switch (tourism.m_GetConflictStage(house))
    {
    case 1: {
        const simMediaBuildingModule* media = simMediaBuildingModule::Get();
        const bool hasMedia = media != nullptr && media->CountFilledSlots(d) > 0;
        // The first harassment keeps the kind's priority, the second and third get +1 and later
        // ones +2, so repeated incidents give way to other news. The count also moves on when
        // Request declines the report.
        const int32_t offset = m_HarassCount == 0 ? 0 : (m_HarassCount <= 2 ? 1 : 2);
        ++m_HarassCount;
        RequestAt(hasMedia ? "MR_HARR_@Aon@D" : "MR_HARR_NO_MEDIA_@Aon@D", house, a, d, offset, 0, 0);
        break;
    }
    case 2: {
        // Fights keep their full priority three times (counts 0, 1, 2) and then drop by 2.
        const int32_t offset = m_FightCount < 3 ? 0 : 2;
        ++m_FightCount;
        RequestAt("MR_FIGHT_@Aon@D", house, a, d, offset, 0, 0);
        break;
    }
    case 3:
        RequestAt("MR_GUNFIGHT_@Aon@D", house, a, d, 0, 0, 0);
        break;
    default:
        break;
    }
}

void simMediaReportRequest::ReportFirstHome(entBase* house)
{
    static const char* const s_Keys[3] = {"MR_FIRST_HOME_@_P", "MR_FIRST_HOME_@_M", "MR_FIRST_HOME_@_G"};
    if (house == nullptr)
        return;
    const int32_t c = simGetEntityCulture(house);
    const int32_t level = simGetCitizenHooks().m_GetHouseLevel(house);
    // The range test must come before the flag lookup, since culture and level are array indexes
    // and the level also picks the key.
    if (c < 0 || c > 5 || level < 0 || level > 2 || m_FirstHomeDone[c][level])
        return;
    m_FirstHomeDone[c][level] = true;
    RequestAt(s_Keys[level], house, c, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportUpgrade(entBase* workplace, int32_t oldCulture, int32_t newCulture)
{
    // The flag is kept per old culture, though the report names the new one, so the city hears
    // once about each culture being upgraded.
    if (oldCulture < 0 || oldCulture > 5 || oldCulture == simCULTURE_LOWLIFE || m_UpgradeDone[oldCulture])
        return;
    m_UpgradeDone[oldCulture] = true;
    RequestAt("MR_UPGRADE_@CR", workplace, newCulture, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportEvolve(entBase* building, int32_t culture)
{
    if (culture < 0 || culture > 5 || culture == simCULTURE_LOWLIFE || m_EvolveDone[culture])
        return;
    m_EvolveDone[culture] = true;
    RequestAt("MR_EVOLVE_@CR", building, culture, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportMigrate(entBase* house, int32_t culture)
{
    if (culture < 0 || culture > 5 || culture == simCULTURE_LOWLIFE || m_MigrateDone[culture])
        return;
    m_MigrateDone[culture] = true;
    RequestAt("MR_MIGRATE_@CR", house, culture, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportNoHousing(int32_t culture)
{
    // Clearing the flag records that someone of this culture found no home. The request itself
    // comes from CheckHomesWanted, which picks among the cleared flags.
    if (culture >= 0 && culture <= 5 && culture != simCULTURE_LOWLIFE)
        m_HousingReported[culture] = false;
}

void simMediaReportRequest::ReportMediaBuilding(entBase* building)
{
    RequestAt("MR_MEDIABUILD_@A", building, simGetEntityCulture(building), -1, 0, 0, 0);
    if (!m_TownHallOfLove)
    {
        // Without a city hall the announcement waits for the next media building, and its flag stays clear.
        entBase* cityHall = simGetTourismHooks().m_GetCityHall();
        if (cityHall == nullptr)
            return;
        m_TownHallOfLove = true;
        RequestAt("MR_TOWNHALLOFLOVE", cityHall, -1, -1, 0, 0, 0);
    }
}

void simMediaReportRequest::ReportGangLord(entBase* gangLord)
{
    RequestAt("MR_GANGLORD", gangLord, -1, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportGangLordAttack(entBase* target)
{
    RequestAt("MR_GANGLORD_ATTACK", target, -1, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportFire(entBase* building)
{
    RequestAt("MR_FIRE", building, -1, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportTownHallGrow(entBase* cityHall, bool big)
{
    RequestAt(big ? "MR_TOWNHALL_GROW_BIG" : "MR_TOWNHALL_GROW", cityHall, -1, -1, 0, 0, 0);
}

void simMediaReportRequest::RequestBuildTownHall()
{
    // The Reset comes first so that all timers and one-time reports start afresh with the new
    // city. Condition 1 holds as long as there is no city hall.
    Reset();
    RequestAtOrigin("MR_BUILD_TOWNHALL", -1, 1, 0);
}

void simMediaReportRequest::ReportJoblessDisease(int32_t culture)
{
    if (Population() > m_NbPopBeforeJobDesease && IsTimerReady(15))
    {
        RequestAtOrigin("MR_JOBLESS_DISEASE_@CR", culture, 0, 0);
        m_Timers[15] = RequestClock();
    }
}

void simMediaReportRequest::ReportJobless(entBase* entity, int32_t culture)
{
    if (IsTimerReady(16))
    {
        RequestAt("MR_JOBLESS_@CR", entity, culture, -1, 0, 0, 0);
        m_Timers[16] = RequestClock();
    }
}

void simMediaReportRequest::CheckHousingFull()
{
    // The cheap tests come first because EveryHouseFull goes through the houses. A city hall is
    // required, since an empty list counts as full and a city not yet founded would otherwise ask
    // for homes.
    if (simGetTourismHooks().m_GetCityHall() != nullptr && IsTimerReady(14) && EveryHouseFull())
    {
        RequestAtOrigin("MR_BUILD_HOMES", -1, 7, 14);
        m_Timers[14] = RequestClock();
    }
}

void simMediaReportRequest::CheckEnergy(float net, float balance, float factor)
{
    // net is held against the same threshold as GetElectricityBalance in conditions 4 and 8, and
    // the sign of balance picks between the two as GetElectricityResult does there. The negated
    // comparison also stops on a NaN.
    if (!IsTimerReady(17) || !(net < m_ThresholdEnergyDeficit))
        return;
    // The gate timer is set by every request made, whether or not the report list knows the key.
    if (balance > 0.0f)
    {
        // With a positive balance the advice is given just for a factor below its threshold.
        // Returning here leaves the timer unstamped, so the check stays ready.
        if (!(factor < m_ThresholdEnergyTaux))
            return;
        RequestAtOrigin("MR_TOO_MUCH_ENERGY", -1, 8, 17);
    }
    else
        RequestAtOrigin("MR_BUILD_ENERGY", -1, 4, 17);
    m_Timers[17] = RequestClock();
}

void simMediaReportRequest::CheckWaste(float net, float balance, float factor)
{
    // The same course as CheckEnergy, with the waste thresholds, timer 18 and conditions 5 and 9.
    if (!IsTimerReady(18) || !(net < m_ThresholdWasteDeficit))
        return;
    // The gate timer is set by every request made, whether or not the report list knows the key.
    if (balance > 0.0f)
    {
        if (!(factor < m_ThresholdWasteTaux))
            return;
        RequestAtOrigin("MR_TOO_MUCH_WASTE", -1, 9, 18);
    }
    else
        RequestAtOrigin("MR_BUILD_WASTE", -1, 5, 18);
    m_Timers[18] = RequestClock();
}

void simMediaReportRequest::CheckHomesWanted()
{
    // Returning early keeps the cleared flags, so unmet wishes are remembered until the city is
    // large enough and the timer has run out.
    if (Population() < m_NbPopBeforeNoAttract || !IsTimerReady(12))
        return;
    int32_t k = 0;
    for (bool reported : m_HousingReported)
        k += reported ? 0 : 1;
    if (k > 0)
    {
        // The draw picks one of the k cleared flags evenly, and the loop counts down to it. With
        // cultures 1 and 4 cleared, k is 2; a draw of 1 passes over culture 1 and chooses 4. The
        // draw happens just for k above 0, which also avoids a division by zero.
        int32_t r = RequestRandom() % k;
        for (int32_t c = 0; c < 6; ++c)
            if (!m_HousingReported[c] && r-- == 0)
            {
                RequestAtOrigin("MR_BUILD_HOMES_@A", c, 0, 12);
                m_Timers[12] = RequestClock();
                break;
            }
    }
    // All flags are set again, including those of cultures not chosen: they must be turned away
    // once more to be counted.
    for (bool& reported : m_HousingReported)
        reported = true;
}

void simMediaReportRequest::CheckPeace()
{
    const int64_t now = RequestClock();
    // Peace needs twice the standard delay. The doubling is capped at the largest value, because
    // the delay comes from a settings file and could overflow.
    const int64_t twice = m_StandardDelayBetweenTwoMR > INT64_MAX / 2 ? INT64_MAX : 2 * m_StandardDelayBetweenTwoMR;
    if (Reached(now, m_Timers[13], twice) && Population() > m_MinimumPopulationBeforeCongratPeace &&
        !simGetTourismHooks().m_IsAnyOnFire())
    {
        RequestAtOrigin("MR_CONGRATS_PEACE", -1, 6, 13);
        m_Timers[13] = now;
    }
}

void simMediaReportRequest::CheckTooManyServices(entBase* building)
{
    if (building == nullptr || !IsTimerReady(27))
        return;
    const simTransmitter* transmitter = simGetCityHooks().m_GetTransmitter(building);
    if (transmitter == nullptr || !transmitter->IsPublicService())
        return;
    float r = 0.0f;
    // The range is taken from the highest-numbered need with a positive impact, as each match
    // overwrites the one before. With a factor of 2 and a minimum range of 300 the radius is 600.
    for (int32_t k = 0; k <= 6; ++k)
        if (transmitter->m_Impact[k] > 0.0f)
            r = m_DistanceFactorTooMuchServices * transmitter->m_ImpactRangeMin[k];
    if (!(r > 0.0f))
        return;
    simTourismHooks& hooks = simGetTourismHooks();
    float at[3];
    Position(building, at);
    qkVector<entBase*> buildings;
    simGetCityHooks().m_ListBuildings(buildings);
    for (const entBase* other : buildings)
    {
        // Another building of the same prototype inside the radius is enough. The building itself
        // is left out, as its distance of 0 would always match.
        if (other == building || !hooks.m_IsSamePrototype(other, building))
            continue;
        float p[3];
        Position(other, p);
        const double dx = p[0] - at[0], dy = p[1] - at[1], dz = p[2] - at[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < r)
        {
            RequestAtOrigin("MR_TOO_MUCH_SERVICES", -1, 0, 27);
            m_Timers[27] = RequestClock();
            return;
        }
    }
}

// Builds its report directly instead of through Request: it needs the prototype's name as
// parameter, has urgency 0 whatever the kind's priority, and no target. While a save is being
// loaded it stays silent, so unlocks restored from the save are not announced again.
void simMediaReportRequest::ReportUnlock(const char* prototypeName)
{
    if (m_Loading || prototypeName == nullptr)
        return;
    simMediaReportManager* manager = simMediaReportManager::Get();
    const simMediaReportKind* kind = manager != nullptr ? manager->FindKind("MR_UNLOCK") : nullptr;
    if (kind == nullptr)
        return;
    // The prototype's name becomes part of a file name: only a plain word is taken.
    const qkString name(prototypeName);
    if (!simMediaReport::IsPlainWord(name))
        return;
    const qkString video = kind->m_VideoName + "_" + name + ".bik";
    // The name follows the pattern that the manager uses for a report with a parameter. A
    // prototype without its own video is not announced.
    if (!qkFileExists(video, true))
        return;
    simMediaReport report;
    report.m_Key = 0;
    report.m_Kind = kind;
    report.m_Parameter = name;
    report.m_RequestedAt = manager->GetClockTime();
    report.m_Urgency = 0;
    manager->AddRequest(report);
}

// The entry by name for callers without the object. Keys that have a timer or a one-time flag are
// sent to their own methods, so these limits still apply; any other key is requested at once
// without a timer.
void simMediaReportRequest::RequestByName(const char* key, entBase* where, int32_t culture)
{
    simMediaReportRequest* requests = Get();
    if (requests == nullptr || key == nullptr)
        return;
    const qkString name(key);
    if (name == "MR_BUILD_HOMES")
        requests->CheckHousingFull();
    else if (name == "MR_JOBLESS_DISEASE_@CR")
        requests->ReportJoblessDisease(culture);
    else if (name == "MR_JOBLESS_@CR")
        requests->ReportJobless(where, culture);
    else if (name == "MR_FIRST_HOME_@_P" || name == "MR_FIRST_HOME_@_M" || name == "MR_FIRST_HOME_@_G")
        requests->ReportFirstHome(where);
    else
        requests->RequestAt(key, where, culture, -1, 0, 0, 0);
}

void simMediaReportRequest::ReportCultureChange(entBase* building, int32_t oldCulture, int32_t newCulture)
{
    simMediaReportRequest* requests = Get();
    if (requests == nullptr)
        return;
    // A negative old culture means the building had none before, which counts as evolving and not
    // as upgrading.
    if (oldCulture < 0)
        requests->ReportEvolve(building, newCulture);
    else
        requests->ReportUpgrade(building, oldCulture, newCulture);
}

// Covers every field that Write and SaveStep store. State that decides about requests has to be
// added here as well, or machines that drift apart in it would not be noticed through this hash.
// The order of the values must be the same on all of them.
void simMediaReportRequest::AddToHash(simStateHash& hash) const
{
    hash.AddValue(m_Timers);
    hash.AddValue(m_HarassCount);
    hash.AddValue(m_FightCount);
    hash.AddValue(m_FirstHomeDone);
    hash.AddValue(m_UpgradeDone);
    hash.AddValue(m_EvolveDone);
    hash.AddValue(m_MigrateDone);
    hash.AddValue(m_TourCongratsDone);
    hash.AddValue(m_SizeCongratsDone);
    hash.AddValue(m_MoneyCongratsDone);
    hash.AddValue(m_IncomeCongratsDone);
    hash.AddValue(m_Step);
    hash.AddValue(m_LastStepTime);
    hash.AddValue(m_ZoningDone);
    hash.AddValue(m_TownHallOfLove);
    hash.AddValue(m_NextRequestId);
    hash.AddValue(m_HousingReported);
    hash.AddValue(m_WatchedSince);
    hash.AddValue(m_WatchedService);
}

void simMediaReportRequest::HashPart(const simCity&, simStateHash& hash)
{
    if (const simMediaReportRequest* requests = Get())
        requests->AddToHash(hash);
}

// The step-state record: the six housing flags, the watched service building's identifier and its time.
bool simMediaReportRequest::SaveStep(simCity&, qkStreamIO& out)
{
    const simMediaReportRequest* requests = Get();
    // Without an instance the record holds the resting state, all flags set and nothing watched,
    // so it has the same 18 bytes in either case.
    uint8_t flags[6] = {1, 1, 1, 1, 1, 1};
    uint32_t watched = 0;
    int64_t since = 0;
    if (requests != nullptr)
    {
        for (int32_t c = 0; c < 6; ++c)
            flags[c] = requests->m_HousingReported[c] ? 1 : 0;
        watched = requests->m_WatchedService;
        since = requests->m_WatchedSince;
    }
    return out.Write(flags, 1, 6) == 6 && out.Write(&watched, 4, 1) == 1 && out.Write(&since, 8, 1) == 1;
}

bool simMediaReportRequest::LoadStep(simCity&, qkStreamIO& in)
{
    uint8_t flags[6];
    uint32_t watched = 0;
    int64_t since = 0;
    // All three values are read before any is stored, so a record that ends early changes nothing.
    // Without an instance the bytes are still consumed.
    if (in.Read(flags, 1, 6) != 6 || in.Read(&watched, 4, 1) != 1 || in.Read(&since, 8, 1) != 1)
        return false;
    if (simMediaReportRequest* requests = Get())
    {
        for (int32_t c = 0; c < 6; ++c)
            requests->m_HousingReported[c] = flags[c] != 0;
        requests->m_WatchedService = watched;
        requests->m_WatchedSince = since;
    }
    return true;
}

bool simMediaReportRequest::Serialize(qkStreamIO& stream)
{
    const bool reading = simScoringObjectiveParam::IsReading(stream);
    // Tells ReportUnlock that a load is under way. Process clears it at the next tick.
    if (reading)
        m_Loading = true;
    {
        qkSerializeTag tag(stream, RECORD_VERSION);
        const uint32_t version = tag.GetVersion();
        // Reading goes by the version stored in the block. An unknown newer version is not read at
        // all, and a block that ends early does not make this method fail.
        if (!reading)
            Write(stream);
        else if (version >= 2 && version <= RECORD_VERSION)
            ReadCurrent(stream, version);
        else if (version == 1)
            ReadOld(stream);
        else if (version == 0)
        {
            uint32_t dropped[2] = {};
            RequestField(stream, dropped, 8);
        }
    }
    if (simGetMediaReportHooks().m_IsSuppressed())
        Reset();
    return true;
}

// The order must match ReadCurrent. Fields added by later versions stand at the front: the first
// byte is read from version 5 on, the second from version 4, the identifier from version 3. A
// change to this layout needs a new version number.
void simMediaReportRequest::Write(qkStreamIO& stream)
{
    uint8_t byte = m_TownHallOfLove ? 1 : 0;
    RequestField(stream, &byte, 1);
    byte = m_ZoningDone ? 1 : 0;
    RequestField(stream, &byte, 1);
    RequestField(stream, &m_NextRequestId, 4);
    uint32_t cultures = 6;
    RequestField(stream, &cultures, 4);
    for (auto& levels : m_FirstHomeDone)
        FlagBlock(stream, false, levels, 3);
    FlagBlock(stream, false, m_UpgradeDone, 6);
    FlagBlock(stream, false, m_EvolveDone, 6);
    FlagBlock(stream, false, m_MigrateDone, 6);
    byte = m_TourCongratsDone ? 1 : 0;
    RequestField(stream, &byte, 1);
    FlagBlock(stream, false, m_SizeCongratsDone, THRESHOLDS);
    FlagBlock(stream, false, m_MoneyCongratsDone, THRESHOLDS);
    FlagBlock(stream, false, m_IncomeCongratsDone, THRESHOLDS);
    RequestField(stream, &m_Step, 4);
    RequestField(stream, &m_LastStepTime, 8);
    uint32_t timers = TIMER_COUNT;
    RequestField(stream, &timers, 4);
    RequestField(stream, m_Timers, 8 * TIMER_COUNT);
    RequestField(stream, &m_HarassCount, 4);
    RequestField(stream, &m_FightCount, 4);
}

// Each value is stored as soon as it is read, so data that ends early leaves the fields before the
// break changed and the rest as they were. Fields missing from an older version also keep their
// present values.
bool simMediaReportRequest::ReadCurrent(qkStreamIO& stream, uint32_t version)
{
    uint8_t byte = 0;
    if (version >= 5)
    {
        if (!RequestField(stream, &byte, 1))
            return false;
        m_TownHallOfLove = byte != 0;
    }
    if (version >= 4)
    {
        if (!RequestField(stream, &byte, 1))
            return false;
        m_ZoningDone = byte != 0;
    }
    if (version >= 3 && !RequestField(stream, &m_NextRequestId, 4))
        return false;
    uint32_t cultures = 0;
    if (!RequestField(stream, &cultures, 4))
        return false;
    for (uint32_t c = 0; c < cultures; ++c)
    {
        // Cultures beyond the sixth are read into a scratch row, so the stream stays in step while
        // the array is not overrun.
        bool scratch[3] = {};
        if (!FlagBlock(stream, true, c < 6 ? m_FirstHomeDone[c] : scratch, 3))
            return false;
    }
    if (!FlagBlock(stream, true, m_UpgradeDone, 6) || !FlagBlock(stream, true, m_EvolveDone, 6) ||
        !FlagBlock(stream, true, m_MigrateDone, 6) || !RequestField(stream, &byte, 1))
        return false;
    m_TourCongratsDone = byte != 0;
    if (!FlagBlock(stream, true, m_SizeCongratsDone, THRESHOLDS) ||
        !FlagBlock(stream, true, m_MoneyCongratsDone, THRESHOLDS) ||
        !FlagBlock(stream, true, m_IncomeCongratsDone, THRESHOLDS) || !RequestField(stream, &m_Step, 4) ||
        !RequestField(stream, &m_LastStepTime, 8))
        return false;
    uint32_t timers = 0;
    if (!RequestField(stream, &timers, 4))
        return false;
    for (uint32_t i = 0; i < timers; ++i)
    {
        int64_t value = 0;
        if (!RequestField(stream, &value, 8))
            return false;
        // Surplus timers are consumed and dropped; with fewer stored than TIMER_COUNT the
        // remaining ones keep their values.
        if (i < uint32_t(TIMER_COUNT))
            m_Timers[i] = value;
    }
    return RequestField(stream, &m_HarassCount, 4) && RequestField(stream, &m_FightCount, 4);
}

void simMediaReportRequest::OnSituationLinked()
{
    // A step time later than the step clock (a damaged or foreign save) starts from now. It is checked once the
    // situation is linked, after the step clock is read back: while the block is read the clock is not there yet.
    const int64_t now = RequestClock();
    // Without this, a step time of 5000 against a clock of 200 would keep Process from running any
    // check until the clock had passed 5000 plus the delay.
    if (m_LastStepTime > now)
        m_LastStepTime = now;
}

bool simMediaReportRequest::ReadOld(qkStreamIO& stream)
{
    // Version 1's layout is read and dropped; only the step time moves on to now.
    m_LastStepTime = RequestClock();
    uint32_t cultures = 0;
    if (!RequestField(stream, &cultures, 4))
        return false;
    // The blocks must be skipped one by one, since each carries its own count and the length of
    // the whole cannot be known beforehand.
    for (uint32_t c = 0; c < cultures; ++c)
        if (!SkipBlock(stream, 1))
            return false;
    for (int32_t i = 0; i < 3; ++i)
        if (!SkipBlock(stream, 1))
            return false;
    uint8_t byte = 0;
    if (!RequestField(stream, &byte, 1))
        return false;
    // Three pairs follow, each a block of 4-byte values and then a block of single bytes.
    for (int32_t i = 0; i < 3; ++i)
        if (!SkipBlock(stream, 4) || !SkipBlock(stream, 1))
            return false;
    uint32_t word = 0;
    int64_t time = 0;
    if (!RequestField(stream, &word, 4) || !RequestField(stream, &time, 8) || !SkipBlock(stream, 8))
        return false;
    return RequestField(stream, &word, 4) && RequestField(stream, &word, 4);
}
