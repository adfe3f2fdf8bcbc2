// simMediaReportRequest: the request manager of the media reports: its timers, one-shot flags and requests.
#include "simMediaReportRequest.h"

#include "genModuleChrono.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simCultureManager.h"
#include "simMediaReport.h"
#include "simMediaReportHooks.h"
#include "simMediaReportKind.h"
#include "simMediaReportManager.h"
#include "simScoringHooks.h"
#include "simScoringObjectiveParam.h"

namespace {

// Published by Init, not on construction, so Get returns null until the first Init.
simMediaReportRequest* s_Instance = nullptr;

// The game clock's time, or 0 when no clock exists; 0 is also what Reset gives the step time and
// the timers.
int64_t Now()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    return clock != nullptr ? clock->GetGameTime() : 0;
}

// One call serves both directions: the stream decides whether the value is written out or
// overwritten, so Write and ReadCurrent must pass the same sizes in the same order.
bool Field(qkStreamIO& stream, void* value, uint32_t size)
{
    return simScoringObjectiveParam::Field(stream, value, size);
}

// A block of flags: a count, then one byte each. Reading takes as many as the field holds and drops the rest,
// one at a time, so that a count larger than the data stops at its end.
bool FlagBlock(qkStreamIO& stream, bool reading, bool* flags, uint32_t size)
{
    uint32_t count = size;
    if (!Field(stream, &count, 4))
        return false;
    // When writing, the count stays equal to size; when reading, the call above has replaced it
    // with the stored one.
    if (!reading)
    {
        for (uint32_t i = 0; i < size; ++i)
        {
            uint8_t byte = flags[i] ? 1 : 0;
            Field(stream, &byte, 1);
        }
        return true;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t byte = 0;
        if (!Field(stream, &byte, 1))
            return false;
        // Surplus bytes are still consumed so that the next field starts at the right place: with
        // a stored count of 8 and room for 6, flags 0 to 5 are set and two bytes dropped. With a
        // stored count of 4, flags 4 and 5 keep their earlier values.
        if (i < size)
            flags[i] = byte != 0;
    }
    return true;
}

// Skips a block of a count and that many elements of the size.
bool SkipBlock(qkStreamIO& stream, uint32_t elementSize)
{
    uint32_t count = 0;
    if (!Field(stream, &count, 4))
        return false;
    // Each element lands in this buffer, so elementSize must not exceed 8; the callers pass 1, 4
    // and 8.
    uint8_t element[8] = {};
    for (uint32_t i = 0; i < count; ++i)
        if (!Field(stream, element, elementSize))
            return false;
    return true;
}

} // namespace

simMediaReportRequest::~simMediaReportRequest()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simMediaReportRequest* simMediaReportRequest::Get()
{
    return s_Instance;
}

// Publishes this object and starts afresh. The request numbering restarts here and not in Reset,
// so a Reset after loading keeps the numbers going on from the stored one.
void simMediaReportRequest::Init()
{
    s_Instance = this;
    Reset();
    m_NextRequestId = 0;
}

void simMediaReportRequest::Reset()
{
    for (int64_t& timer : m_Timers)
        timer = 0;
    m_HarassCount = 0;
    m_FightCount = 0;
    // All flags are cleared first, because the exceptions set below would otherwise be wiped
    // again.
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
        // A flag that starts as true marks the report as already made. Lowlife starts so in all
        // three lists, Allam and Fringe in the migration list alone.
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

// Advances the step cursor by at most one per call, and only once more than m_LastCallDelay has
// passed since the last step. While reports are suppressed neither the cursor nor the step time
// moves.
void simMediaReportRequest::Process()
{
    // Serialize raises this flag when it reads; it is lowered before the suppression test, so the
    // first call after a load ends the loading state even when reports are suppressed.
    m_Loading = false;
    if (simGetMediaReportHooks().m_IsSuppressed())
        return;
    const int64_t now = Now();
    // The comparison is strict: with a last step at 1000 and a delay of 100, time 1100 still waits
    // and 1101 steps.
    if (!(now > m_LastStepTime + m_LastCallDelay))
        return;
    m_LastStepTime = now;
    const uint32_t step = m_Step;
    m_Step = step + 1;
    // The cursor runs from 0 to 12: step 11 leaves 12, and step 12 wraps to 0. Testing with >=
    // also brings a larger value read from a stream back to 0.
    if (step >= 12)
        m_Step = 0;
}

// Builds a report from the kind found under the key and hands it to the manager. It returns false,
// with no number used up, when reports are suppressed, no manager is published or the key is
// unknown.
bool simMediaReportRequest::Request(const char* key, const float (&position)[3], int32_t cultureA, int32_t cultureD,
                                    int32_t priorityOffset, int32_t condition, int32_t timerIndex)
{
    if (simGetMediaReportHooks().m_IsSuppressed())
        return false;
    simMediaReportManager* manager = simMediaReportManager::Get();
    const simMediaReportKind* kind = manager != nullptr ? manager->FindKind(key) : nullptr;
    if (kind == nullptr)
        return false;
    simMediaReport report;
    report.m_Key = int32_t(m_NextRequestId++);
    report.m_Kind = kind;
    report.m_RequestedAt = Now();
    for (int32_t i = 0; i < 3; ++i)
        report.m_Target[i] = position[i];
    // The camera point is the target shifted by fixed amounts: a target at (200, 300, 0) gives
    // (1200, 1300, 10000).
    report.m_Camera[0] = position[0] + 1000.0f;
    report.m_Camera[1] = position[1] + 1000.0f;
    report.m_Camera[2] = position[2] + 10000.0f;
    // The offset is added to the kind's own priority, so 0 leaves that priority unchanged.
    report.m_Urgency = kind->m_Priority + priorityOffset;
    report.m_CultureA = cultureA;
    report.m_CultureD = cultureD;
    report.m_RequestKind = condition;
    report.m_RequestSlot = timerIndex;
    manager->AddRequest(report);
    return true;
}

void simMediaReportRequest::RequestMediaReportScoringMedal(int32_t medal)
{
    static const char* const s_Keys[3] = {"MR_SCORING_BRONZE", "MR_SCORING_SILVER", "MR_SCORING_GOLD"};
    // The range test must come before the key lookup below, since medal indexes an array of three.
    if (simGetScoringHooks().m_IsSaveScreenShown() || medal < 0 || medal > 2)
        return;
    // A medal belongs to no place or culture, so it goes out with the origin as target and -1 for
    // both cultures.
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    Request(s_Keys[medal], origin, -1, -1, 0, 0, 0);
}

bool simMediaReportRequest::CheckCondition(const simMediaReport&) const
{
    // Condition 0, which every request filed so far names, always holds; the conditions on the town (city
    // hall, fires, zoning, energy, waste, houses, training) come with the city's own report checks.
    return true;
}

// Records the current time in one slot. Slots from STAMPED_TIMERS upward cannot be reached here or
// through ClearTimer, and a negative index is ignored.
void simMediaReportRequest::StampTimer(int32_t index)
{
    if (index >= 0 && index < STAMPED_TIMERS)
        m_Timers[index] = Now();
}

// Undoes the stamp of the slot that the report carries, which is the timerIndex given to Request.
void simMediaReportRequest::ClearTimer(const simMediaReport& report)
{
    if (report.m_RequestSlot >= 0 && report.m_RequestSlot < STAMPED_TIMERS)
        m_Timers[report.m_RequestSlot] = 0;
}

// Writes or reads the whole state as one versioned record, choosing the reader by the stored
// version. A version above RECORD_VERSION matches no branch, so none of its fields are read here.
bool simMediaReportRequest::Serialize(qkStreamIO& stream)
{
    const bool reading = simScoringObjectiveParam::IsReading(stream);
    if (reading)
        m_Loading = true;
    {
        // The inner braces end the tag's lifetime before the suppression test and the possible
        // Reset.
        qkSerializeTag tag(stream, RECORD_VERSION);
        const uint32_t version = tag.GetVersion();
        if (!reading)
            Write(stream);
        else if (version >= 2 && version <= RECORD_VERSION)
            ReadCurrent(stream, version);
        else if (version == 1)
            ReadOld(stream);
        else if (version == 0)
        {
            // A version 0 record is taken as two 4-byte words, and neither is kept.
            uint32_t dropped[2] = {};
            Field(stream, dropped, 8);
        }
    }
    // This applies after writing as well as after reading: the record is complete by then, and the
    // live state starts over.
    if (simGetMediaReportHooks().m_IsSuppressed())
        Reset();
    return true;
}

// The order of fields is the stored format. ReadCurrent must follow it step by step, and a field
// added here needs a version test there, as the first three fields have.
void simMediaReportRequest::Write(qkStreamIO& stream)
{
    uint8_t byte = m_TownHallOfLove ? 1 : 0;
    Field(stream, &byte, 1);
    byte = m_ZoningDone ? 1 : 0;
    Field(stream, &byte, 1);
    Field(stream, &m_NextRequestId, 4);
    uint32_t cultures = 6;
    Field(stream, &cultures, 4);
    for (auto& levels : m_FirstHomeDone)
        FlagBlock(stream, false, levels, 3);
    FlagBlock(stream, false, m_UpgradeDone, 6);
    FlagBlock(stream, false, m_EvolveDone, 6);
    FlagBlock(stream, false, m_MigrateDone, 6);
    byte = m_TourCongratsDone ? 1 : 0;
    Field(stream, &byte, 1);
    FlagBlock(stream, false, m_SizeCongratsDone, THRESHOLDS);
    FlagBlock(stream, false, m_MoneyCongratsDone, THRESHOLDS);
    FlagBlock(stream, false, m_IncomeCongratsDone, THRESHOLDS);
    Field(stream, &m_Step, 4);
    Field(stream, &m_LastStepTime, 8);
    uint32_t timers = TIMER_COUNT;
    Field(stream, &timers, 4);
    // The timers go out as one block of 8-byte values, which ReadCurrent takes back one at a time.
    Field(stream, m_Timers, 8 * TIMER_COUNT);
    Field(stream, &m_HarassCount, 4);
    Field(stream, &m_FightCount, 4);
}

bool simMediaReportRequest::ReadCurrent(qkStreamIO& stream, uint32_t version)
{
    uint8_t byte = 0;
    // Newer fields sit at the front, each read only from the version that has it: a version 4
    // record starts with the zoning byte, a version 3 record with the request number, a version 2
    // record with the culture count. Fields that are absent keep their present values.
    if (version >= 5)
    {
        if (!Field(stream, &byte, 1))
            return false;
        m_TownHallOfLove = byte != 0;
    }
    if (version >= 4)
    {
        if (!Field(stream, &byte, 1))
            return false;
        m_ZoningDone = byte != 0;
    }
    if (version >= 3 && !Field(stream, &m_NextRequestId, 4))
        return false;
    uint32_t cultures = 0;
    if (!Field(stream, &cultures, 4))
        return false;
    for (uint32_t c = 0; c < cultures; ++c)
    {
        // Cultures beyond the sixth are read into this scratch row, which keeps the stream in step
        // without writing past m_FirstHomeDone.
        bool scratch[3] = {};
        if (!FlagBlock(stream, true, c < 6 ? m_FirstHomeDone[c] : scratch, 3))
            return false;
    }
    if (!FlagBlock(stream, true, m_UpgradeDone, 6) || !FlagBlock(stream, true, m_EvolveDone, 6) ||
        !FlagBlock(stream, true, m_MigrateDone, 6) || !Field(stream, &byte, 1))
        return false;
    m_TourCongratsDone = byte != 0;
    if (!FlagBlock(stream, true, m_SizeCongratsDone, THRESHOLDS) ||
        !FlagBlock(stream, true, m_MoneyCongratsDone, THRESHOLDS) ||
        !FlagBlock(stream, true, m_IncomeCongratsDone, THRESHOLDS) || !Field(stream, &m_Step, 4) ||
        !Field(stream, &m_LastStepTime, 8))
        return false;
    const int64_t now = Now();
    // A stored time ahead of the clock would hold Process back until the clock caught up. With
    // 5000 stored and the clock at 200, it becomes 200.
    if (m_LastStepTime > now)
        m_LastStepTime = now;
    uint32_t timers = 0;
    if (!Field(stream, &timers, 4))
        return false;
    for (uint32_t i = 0; i < timers; ++i)
    {
        int64_t value = 0;
        if (!Field(stream, &value, 8))
            return false;
        // Timers beyond TIMER_COUNT are read and dropped; when fewer are stored, the remaining
        // slots keep their values.
        if (i < uint32_t(TIMER_COUNT))
            m_Timers[i] = value;
    }
    return Field(stream, &m_HarassCount, 4) && Field(stream, &m_FightCount, 4);
}

// Walks the old layout field by field to consume it, stopping at the first failed read. The step
// time is set before any reading, so it holds even then.
bool simMediaReportRequest::ReadOld(qkStreamIO& stream)
{
    // Version 1's layout is read and dropped; only the step time moves on to now.
    m_LastStepTime = Now();
    uint32_t cultures = 0;
    if (!Field(stream, &cultures, 4))
        return false;
    for (uint32_t c = 0; c < cultures; ++c)
        if (!SkipBlock(stream, 1))
            return false;
    for (int32_t i = 0; i < 3; ++i)
        if (!SkipBlock(stream, 1))
            return false;
    uint8_t byte = 0;
    if (!Field(stream, &byte, 1))
        return false;
    // Each of these three passes drops a block of 4-byte elements and then a block of single
    // bytes.
    for (int32_t i = 0; i < 3; ++i)
        if (!SkipBlock(stream, 4) || !SkipBlock(stream, 1))
            return false;
    uint32_t word = 0;
    int64_t time = 0;
    if (!Field(stream, &word, 4) || !Field(stream, &time, 8) || !SkipBlock(stream, 8))
        return false;
    return Field(stream, &word, 4) && Field(stream, &word, 4);
}
