// simScenarioE3: the scenario of the city, read from scenario.ini: defeat, victory, objectives and timed events.
#include "simScenarioE3.h"

#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qkVString.h"
#include "simCityHooks.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "simScenarioCondition.h"
#include "simScenarioEvent.h"
#include "wdNetworkSession.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace {

// Runs a scenario built from an ini file. Load replaces the groups and events; Update, while the
// scenario is enabled, advances the events at each step and lets CheckOnce ask the groups when a
// full second has gathered. CheckOnce asks defeat first, then the current objective, and victory
// only when no objective is left. SaveStepState and LoadStepState carry the progress but not the
// definitions, so the same scenario must be loaded before its progress is read back.
simScenarioE3* s_ScenarioE3 = nullptr;

} // namespace

simScenarioE3::simScenarioE3()
{
    s_ScenarioE3 = this;
}

simScenarioE3::~simScenarioE3()
{
    Clear();
    // A newer instance may have taken over the pointer and must then stay published.
    if (s_ScenarioE3 == this)
        s_ScenarioE3 = nullptr;
}

simScenarioE3* simScenarioE3::Get()
{
    return s_ScenarioE3;
}

void simScenarioE3::Clear()
{
    for (simScenarioConditionGroup* group : m_Objectives)
        qkDELETE(group);
    m_Objectives.clear();
    for (simScenarioEvent* event : m_Events)
        qkDELETE(event);
    m_Events.clear();
    // These two groups are members, so only their conditions are freed.
    m_Defeat.ClearConditions();
    m_Victory.ClearConditions();
}

void simScenarioE3::Reset()
{
    m_Defeat.ResetCounters();
    m_Victory.ResetCounters();
    for (simScenarioConditionGroup* group : m_Objectives)
        group->ResetCounters();
    m_CurrentObjective = 0;
    m_SecondAccumulator = 0.0f;
}

bool simScenarioE3::Load(const char* path)
{
    Reset();
    // The old scenario is dropped before the file is opened, so a failed load leaves no objectives
    // or events behind.
    Clear();
    qkINI ini;
    m_Loaded = path != nullptr && ini.Load(qkString(path), false, false);
    m_Sections = m_Loaded ? ini.GetSectionCount() : 0;
    if (!m_Loaded)
    {
        m_Enabled = false;
        return false;
    }
    m_Defeat.Read(ini, "DEFEAT_CONDITION");
    m_Victory.Read(ini, "VICTORY_CONDITION");
    qkString name;
    for (uint32_t n = 0;; ++n)
    {
        name.Sprintf("OBJECTIF_CONDITION%u", n);
        // Sections must count up from 0 without a gap: with 0, 1 and 3 in the file, the loop ends
        // at 2 and 3 is not read.
        if (!ini.HasSection(name.c_str()))
            break;
        simScenarioConditionGroup* group = qkNEW(qkMEM_CAT_DEFAULT, simScenarioConditionGroup);
        group->Read(ini, name.c_str());
        m_Objectives.push_back(group);
    }
    for (uint32_t n = 0;; ++n)
    {
        name.Sprintf("event%u", n);
        if (!ini.HasKey("EVENT_TABLE", name.c_str()))
            break;
        simScenarioEvent* event = qkNEW(qkMEM_CAT_DEFAULT, simScenarioEvent);
        qkVString words;
        ini.GetStringList("EVENT_TABLE", name.c_str(), words);
        // Any other entry keeps the defaults, kind 0, and is still added below, so an event's
        // place in m_Events equals its number in the table.
        if (words.size() >= 3 && strcasecmp(words[0].c_str(), "destroy") == 0)
        {
            event->m_Delay = int32_t(std::strtol(words[1].c_str(), nullptr, 10));
            event->m_Entity = uint32_t(std::strtoul(words[2].c_str(), nullptr, 10));
            event->m_Done = 0;
            event->m_Kind = 1;
        }
        m_Events.push_back(event);
    }
    return true;
}

int32_t simScenarioE3::GetScenarioPlayerIndex()
{
    const simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr)
        return -1;
    // In a network game every machine measures the host's player, never its own current one.
    const int32_t index =
        wdIsNetworkSession() ? simGetRuleHooks().m_GetSessionHostPlayer() : int32_t(players->GetCurrentPlayer());
    return players->GetPlayer(uint32_t(index)) != nullptr ? index : -1;
}

void simScenarioE3::Update(int64_t elapsed)
{
    if (!m_Enabled)
        return;
    // A negative step counts as 0, so time cannot run backwards; 250 milliseconds become 0.25.
    const float seconds = float(elapsed > 0 ? elapsed : 0) * 0.001f;
    m_SecondAccumulator += seconds;
    const int32_t player = GetScenarioPlayerIndex();
    // Events move at every step, not once per second, and before the check, so the conditions are
    // measured after this step's demolitions.
    AdvanceEvents(seconds, player);
    if (m_SecondAccumulator < 1.0f)
        return;
    // Subtracting keeps the remainder: 0.9 plus 0.25 leaves 0.15 for the next second. A step makes
    // at most one check, so one of 3 seconds leaves 2.0 for the following steps to work off.
    m_SecondAccumulator -= 1.0f;
    const simPlayerManager* players = simPlayerManager::Get();
    CheckOnce(players != nullptr && player >= 0 ? players->GetPlayer(uint32_t(player)) : nullptr);
}

void simScenarioE3::AdvanceEvents(float seconds, int32_t player)
{
    for (simScenarioEvent* event : m_Events)
    {
        if (event->m_Armed == 0)
            continue;
        if (event->m_Delay != -1)
        {
            event->m_Elapsed += seconds;
            // With a delay of 10 and steps of 0.25 seconds the fortieth step reaches 10.0 and goes
            // on to the demolition.
            if (event->m_Elapsed < float(event->m_Delay))
                continue;
        }
        if (event->m_Kind != 1 || event->m_Done != 0)
            continue;
        // The demolition runs here, inside the step, on every machine alike.
        if (player >= 0)
            simGetRuleHooks().m_DestroyEntity(player, event->m_Entity);
        // Disarming is what keeps the next step from destroying the entity again.
        event->m_Armed = 0;
    }
}

void simScenarioE3::CheckOnce(const simPlayer* player)
{
    if (m_Defeat.Check(player) == 2)
        m_Defeat.m_Result = 2;
    qkString message;
    // Victory conditions are not asked while an objective is open, so their deadlines start
    // counting only at the check after the last objective is achieved.
    if (m_CurrentObjective >= 0 && uint32_t(m_CurrentObjective) < m_Objectives.size())
    {
        simScenarioConditionGroup& group = *m_Objectives[uint32_t(m_CurrentObjective)];
        const int32_t answer = group.Check(player);
        // A stored 2 makes later checks of the group answer 2 directly; a stored 1 does not, so a
        // failed objective is measured again at the next check.
        group.m_Result = answer;
        if (answer == 2)
        {
            message.Sprintf("Objectif n°%d succesfull !", m_CurrentObjective);
            ++m_CurrentObjective;
        }
        else if (answer == 1)
            message.Sprintf("Objectif n°%d failure !", m_CurrentObjective);
        if (!message.IsEmpty())
            simGetCityHooks().m_ShowScreenMessage(message.c_str(), 2000);
    }
    else if (m_Victory.Check(player) == 2)
        m_Victory.m_Result = 2;
}

namespace {

// The groups in a fixed order: defeat, victory, then the objectives.
template <class Scenario, class Visit> void ForEachGroup(Scenario& scenario, Visit visit)
{
    visit(scenario.m_Defeat);
    visit(scenario.m_Victory);
    for (auto* group : scenario.m_Objectives)
        visit(*group);
}

} // namespace

void simScenarioE3::SaveStepState(qkStreamIO& out) const
{
    int32_t current = m_CurrentObjective;
    float accumulator = m_SecondAccumulator;
    // The 2 stands for the defeat and victory groups, which ForEachGroup visits ahead of the
    // objectives.
    uint32_t groups = uint32_t(m_Objectives.size()) + 2;
    uint32_t events = uint32_t(m_Events.size());
    out.Write(&current, 4, 1);
    out.Write(&accumulator, 4, 1);
    out.Write(&groups, 4, 1);
    ForEachGroup(*this, [&out](const simScenarioConditionGroup& group) {
        int32_t result = group.m_Result;
        uint32_t conditions = uint32_t(group.m_Conditions.size());
        out.Write(&result, 4, 1);
        out.Write(&conditions, 4, 1);
        for (const simScenarioCondition* condition : group.m_Conditions)
            out.Write(&condition->m_Counter, 4, 1);
    });
    out.Write(&events, 4, 1);
    for (const simScenarioEvent* event : m_Events)
    {
        out.Write(&event->m_Elapsed, 4, 1);
        out.Write(&event->m_Armed, 1, 1);
    }
}

bool simScenarioE3::LoadStepState(qkStreamIO& in)
{
    // Everything is read and checked first; only a record that fits the loaded scenario is applied.
    int32_t current = 0;
    float accumulator = 0.0f;
    uint32_t groups = 0;
    if (in.Read(&current, 4, 1) != 1 || in.Read(&accumulator, 4, 1) != 1 || in.Read(&groups, 4, 1) != 1)
        return false;
    // An objective index equal to the count is valid and means all are done. The range test is
    // negated so that a NaN, which fails both comparisons, is rejected too.
    if (groups != m_Objectives.size() + 2 || current < 0 || uint32_t(current) > m_Objectives.size() ||
        !(accumulator >= 0.0f && accumulator < 2.0f))
        return false;
    qkVector<int32_t> values;
    bool fits = true;
    // The visitor cannot stop ForEachGroup, so after a misfit the flag turns the remaining visits
    // into no-ops. The values lie flat, each group's result followed by its counters, and are
    // applied below in the same order.
    ForEachGroup(*this, [&in, &values, &fits](const simScenarioConditionGroup& group) {
        int32_t result = 0;
        uint32_t conditions = 0;
        if (!fits || in.Read(&result, 4, 1) != 1 || in.Read(&conditions, 4, 1) != 1 ||
            conditions != group.m_Conditions.size() || (result != 1 && result != 2 && result != 4))
        {
            fits = false;
            return;
        }
        values.push_back(result);
        for (uint32_t i = 0; fits && i < conditions; ++i)
        {
            int32_t counter = 0;
            fits = in.Read(&counter, 4, 1) == 1 && counter >= 0;
            values.push_back(counter);
        }
    });
    uint32_t events = 0;
    if (!fits || in.Read(&events, 4, 1) != 1 || events != m_Events.size())
        return false;
    qkVector<float> elapsed;
    qkVector<uint8_t> armed;
    for (uint32_t i = 0; i < events; ++i)
    {
        float time = 0.0f;
        uint8_t flag = 0;
        // A NaN time would compare as not below the delay and set the event off at once.
        if (in.Read(&time, 4, 1) != 1 || in.Read(&flag, 1, 1) != 1 || !std::isfinite(time) || flag > 1)
            return false;
        elapsed.push_back(time);
        armed.push_back(flag);
    }
    // Nothing can be refused from here on, so a rejected record leaves the progress untouched,
    // though the stream has moved.
    m_CurrentObjective = current;
    m_SecondAccumulator = accumulator;
    size_t at = 0;
    ForEachGroup(*this, [&values, &at](simScenarioConditionGroup& group) {
        group.m_Result = values[at++];
        for (simScenarioCondition* condition : group.m_Conditions)
            condition->m_Counter = values[at++];
    });
    for (uint32_t i = 0; i < events; ++i)
    {
        m_Events[i]->m_Elapsed = elapsed[i];
        m_Events[i]->m_Armed = armed[i];
    }
    return true;
}
