// simHousingMoves: the housing moves of one revaluation group: citizens move to better houses or leave the town.
#include "simHousingMoves.h"

#include "cSimParameters.h"
#include "qkProbase.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulas.h"
#include "simCultureManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTownSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace {

// The walk's kept refusals and, while the check is on, the answers they gave against the full test's.
bool s_CheckKeptRefusals = false;
simHousingWalkCounts s_Counts;

// The job value the culture formulas read for the citizen: that of its job, 0 without one.
float WorkValueOf(const simCitoyen* c)
{
    return c->HasJob() ? c->GetPlaceValue(simSLOT_JOB) : 0.0f;
}

// Whether a house's good-candidate test of the culture's citizens never turns from a refusal to an acceptance as
// the citizen's job value falls, the house and all else the same: the program's own satisfaction formula, whose
// work term and cap never fall with the job value, and the test that accepts on a larger satisfaction only.
bool RefusalsHoldForLesserWork(int32_t culture)
{
    const simCultureManager* cultures = simCultureManager::Get();
    if (cultures == nullptr || !cultures->RunsNativeSatisfaction(culture))
        return false;
    const float cap = simGetCultureFormulaHooks().m_GetCapFactor();
    return std::isfinite(cap) && cap >= 0.0f;
}

void TraceHousingMove(entBase* where, const char* format, const simCitoyen* citizen)
{
    if (where == nullptr)
        return;
    char text[96];
    std::snprintf(text, sizeof text, format, simCultureManager::GetCultureName(citizen->GetCulture()),
                  citizen->GetGuid());
    simGetCitizenHooks().m_ShowTrace(where, text);
}

// Whether the housed citizens of a culture of the player who owns a house (0 without the player) are more than
// the culture's cap. They are counted once per player, when the player is first asked for, and only when a cap
// lies below the places taken in the player's houses then, which bound every culture's count: above that no
// count could pass its cap.
class simInhabitantCounts
{
public:
    explicit simInhabitantCounts(const uint32_t (&caps)[6]) : m_LeastCap(*std::min_element(caps, caps + 6)) {}

    bool Over(const entBase* home, int32_t culture, uint32_t cap)
    {
        const int32_t owner = home != nullptr ? simGetCitizenHooks().m_GetOwnerPlayer(home) : -1;
        auto at = m_Counts.find(owner);
        if (at == m_Counts.end())
        {
            Counts counts{};
            const simPlayerManager* players = simPlayerManager::Get();
            counts.m_Player = players != nullptr && owner >= 0 ? players->GetPlayer(uint32_t(owner)) : nullptr;
            if (counts.m_Player != nullptr)
                for (const entBase* house : counts.m_Player->GetHouses())
                    if (const qkVector<simCitoyen*>* residents = simGetCitizenHooks().m_GetResidents(house))
                        counts.m_Taken += residents->size();
            if (counts.m_Player != nullptr && uint64_t(m_LeastCap) < counts.m_Taken)
                counts.m_Player->CountInhabitantsByCulture(counts.m_Values);
            at = m_Counts.emplace(owner, counts).first;
        }
        return culture >= 0 && culture < 6 && cap < uint32_t(at->second.m_Values[culture]);
    }

private:
    struct Counts
    {
        const simPlayer* m_Player = nullptr;
        uint64_t m_Taken = 0;
        int32_t m_Values[6] = {};
    };
    const uint32_t m_LeastCap;
    std::unordered_map<int32_t, Counts> m_Counts;
};

// The walk of one culture's candidate list. The list is sorted by decreasing attraction and no attraction changes
// during a run, so a walk ends at the first house whose attraction does not beat the resident's bar: none after it
// could. Each house keeps the answer of its last availability test; a full walk would have tested every house
// left in the list, so the tests the shortened walks skip are owed and made before the house changes (a move out
// of it) or at the end of the culture's turn, when they give what the full walk's last test gave. Where a refusal
// holds for every lesser job value (RefusalsHoldForLesserWork), each house also keeps the largest job value of a
// housed citizen it refused since it last changed: a citizen of no more is refused without the test.
class simCandidateWalk
{
public:
    simCandidateWalk(qkVector<entBase*>& list, int32_t culture)
        : m_List(list), m_Culture(culture), m_KeepRefusals(RefusalsHoldForLesserWork(culture))
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        m_Sorted = true;
        float previous = 0.0f;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const float attraction = hooks.m_GetHomeAttractiveness(list[i], culture);
            if (attraction != attraction || (i > 0 && attraction > previous))
                m_Sorted = false;
            previous = attraction;
            m_Marks.push_back(Mark{list[i], attraction, uint32_t(i), -1});
        }
    }
    ~simCandidateWalk()
    {
        for (Mark& mark : m_Marks)
            Settle(mark);
    }

    // The first house of the list, most attractive first, with room for the resident, a good candidate for it,
    // and an attraction above the bar; none when no house qualifies.
    entBase* Find(simCitoyen* c, float bar)
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        ++m_Walk;
        // A homeless citizen is judged by the house's culture satisfaction, not by its own formula.
        const float work = WorkValueOf(c);
        const bool keep = m_KeepRefusals && c->GetHome() != nullptr && std::isfinite(work);
        for (size_t i = 0; i < m_List.size(); ++i)
        {
            entBase* house = m_List[i];
            Mark& mark = m_Marks[i];
            // A sorted walk already rests on attractions that hold through the run: it reads the one its mark
            // took.
            const float attraction = m_Sorted ? mark.m_Attraction : hooks.m_GetHomeAttractiveness(house, m_Culture);
            const bool attractive = attraction > bar;
            if (!attractive && m_Sorted)
            {
                Owe(mark);
                return nullptr;
            }
            // A house's room test answers the same until the house changes, and a house of the list changes only
            // through Settle: the answer is kept until then, and the house keeps it as its last test's.
            mark.m_Tested = m_Walk;
            if (mark.m_Room < 0)
                mark.m_Room = hooks.m_HouseHasRoomFor(house, m_Culture) ? 1 : 0;
            if (mark.m_Room == 0)
                continue;
            const bool refused = keep && work <= mark.m_RefusedUpTo;
            if (refused && !s_CheckKeptRefusals)
            {
                ++s_Counts.m_Kept;
                continue;
            }
            const bool good = hooks.m_IsAGoodCandidate(house, c, c->GetSatisfaction());
            if (refused)
            {
                ++s_Counts.m_Kept;
                s_Counts.m_Differ += good ? 1 : 0;
            }
            if (!good && keep)
                mark.m_RefusedUpTo = std::max(mark.m_RefusedUpTo, work);
            if (good && attractive)
                return house;
        }
        return nullptr;
    }

    // Before a house of the list changes, the test a skipped walk owes it is made on its state of then.
    void Settle(entBase* house)
    {
        if (house == nullptr)
            return;
        for (Mark& mark : m_Marks)
            if (mark.m_House == house)
            {
                Settle(mark);
                return;
            }
    }

    // A house taken by a move leaves the list, and its mark with it: no walk tests it again.
    void Drop(const entBase* house)
    {
        for (size_t i = 0; i < m_Marks.size(); ++i)
            if (m_Marks[i].m_House == house)
            {
                m_Marks.erase(m_Marks.begin() + std::ptrdiff_t(i));
                return;
            }
    }

private:
    // A house's mark, at the house's place in the list: the list and the marks lose a taken house together.
    struct Mark
    {
        entBase* m_House;
        float m_Attraction; // the house's attraction for the culture when the walk began
        uint32_t m_Position;
        int64_t m_Tested;
        // The answer of the house's last room test since it last changed: -1 none, 0 no room, 1 room.
        int8_t m_Room = -1;
        // The largest job value of a housed citizen the house refused since it last changed.
        float m_RefusedUpTo = -std::numeric_limits<float>::infinity();
    };
    struct Cut
    {
        int64_t m_Walk;
        uint32_t m_Position;
    };

    // A walk ending at a house owes a test to it and to every house after it. The cuts keep, walk after walk, the
    // smallest position cut since: a later cut at a smaller position hides the earlier ones.
    void Settle(Mark& mark)
    {
        mark.m_Room = -1;
        mark.m_RefusedUpTo = -std::numeric_limits<float>::infinity();
        if (!Owed(mark))
            return;
        simGetCitizenHooks().m_HouseHasRoomFor(mark.m_House, m_Culture);
        mark.m_Tested = m_Walk;
    }
    void Owe(const Mark& mark)
    {
        const uint32_t position = mark.m_Position;
        while (!m_Cuts.empty() && m_Cuts.back().m_Position >= position)
            m_Cuts.pop_back();
        m_Cuts.push_back(Cut{m_Walk, position});
    }
    bool Owed(const Mark& mark) const
    {
        auto first = std::upper_bound(m_Cuts.begin(), m_Cuts.end(), mark.m_Tested,
                                      [](int64_t walk, const Cut& cut) { return walk < cut.m_Walk; });
        return first != m_Cuts.end() && first->m_Position <= mark.m_Position;
    }

    qkVector<entBase*>& m_List;
    const int32_t m_Culture;
    const bool m_KeepRefusals;
    bool m_Sorted = true;
    int64_t m_Walk = 0;
    qkVector<Mark> m_Marks;
    qkVector<Cut> m_Cuts;
};

} // namespace

void simSetHousingWalkCheck(bool on)
{
    s_CheckKeptRefusals = on;
}

simHousingWalkCounts simGetHousingWalkCounts()
{
    return s_Counts;
}

void RevaluateHousingGroup(const qkVector<entBase*>& buildings)
{
    simCitoyenManager* manager = simCitoyenManager::Get();
    const simCity* city = simCity::Get();
    if (manager == nullptr || city == nullptr)
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const cSimParameters* p = cSimParameters::Get();
    const float inertia = p != nullptr ? p->m_FactorInertieDemenagement : 1.0f;
    const simTownSettings* town = city->GetTownSettings();
    const int64_t now = city->GetStepClock();

    qkProbase::StartSample("Init and sort");
    simHouseLists candidates;
    manager->BuildHouseLists(candidates, 7);
    qkVector<simCitoyen*> residents;
    for (entBase* building : buildings)
        if (const qkVector<simCitoyen*>* list = hooks.m_GetResidents(building))
            residents.insert(residents.end(), list->begin(), list->end());
    std::stable_sort(residents.begin(), residents.end(), [](const simCitoyen* a, const simCitoyen* b) {
        return a->GetSatisfaction() < b->GetSatisfaction();
    });
    qkProbase::StopSample();
    if (residents.empty())
        return;

    qkProbase::StartSample("Main loop");
    // The moves change no map, parameter or demography: a house's residence terms hold through them.
    simResidenceMemoScope memo;
    simInhabitantCounts inhabitants(city->m_CultureCap);
    qkVector<simCitoyen*> leavers;
    for (int32_t g : simCitoyenManager::PASS_ORDER)
    {
        // Over the cap: the count is that of the player who owns the resident's home.
        const uint32_t cap = city->m_CultureCap[g];
        const float mean = city->m_CultureSatisfaction[g];
        qkVector<simCitoyen*> examined;
        for (simCitoyen* c : residents)
        {
            if (c->GetCulture() != g)
                continue;
            if (inhabitants.Over(c->GetHome(), g, cap))
            {
                if (c->GetSatisfaction() < mean)
                    leavers.push_back(c);
            }
            else
                examined.push_back(c);
        }
        const float threshold = town != nullptr ? town->GetStayThreshold(g) : 0.0f;
        const int64_t delay = town != nullptr ? town->GetLeaveDelay(g) : 0;
        simCandidateWalk walk(candidates.m_Lists[g], g);
        for (simCitoyen* c : examined)
        {
            qkProbase::StartSample("CheckFindCitoyen");
            const bool skip = !manager->Contains(c) || c->IsLeaving();
            qkProbase::StopSample();
            if (skip)
                continue;
            if (candidates.m_Lists[g].empty())
                break;
            qkProbase::StartSample("StandingCandidate");
            entBase* taken = walk.Find(c, c->GetSatisfaction() * inertia);
            qkProbase::StopSample();
            if (taken == nullptr)
            {
                if (c->GetSatisfaction() <= threshold)
                {
                    if (c->GetDepartureTimer() < 0)
                        c->SetDepartureTimer(now + delay);
                    else if (now >= c->GetDepartureTimer())
                    {
                        c->SetDepartureTimer(-1);
                        leavers.push_back(c);
                    }
                }
                else
                    c->SetDepartureTimer(-1);
                continue;
            }
            qkProbase::StartSample("EjectStandingAvailableFrom");
            simCitoyenManager::RemoveHouseFromLists(candidates, taken);
            walk.Drop(taken);
            qkProbase::StopSample();
            qkProbase::StartSample("pCurrentStandingCandidate");
            const bool hadJob = c->HasJob();
            if (hadJob)
                c->ClearActivities();
            else
                c->LeaveJob(false);
            entBase* old = c->GetHome();
            walk.Settle(old);
            TraceHousingMove(old, "-1 %s (move) 0x%x", c);
            if (manager->MoveIntoHouse(c, taken))
            {
                if (entBase* home = c->GetHome())
                {
                    TraceHousingMove(home, "+1 %s (move) 0x%x", c);
                    float x = 0.0f;
                    float y = 0.0f;
                    if (hooks.m_GetGroundPosition(home, x, y))
                        hooks.m_RecordHistory(c, 1, x, y);
                }
                if (!hadJob)
                {
                    simPlaceCandidate offer;
                    if (manager->FindJobFromHome(c, offer))
                        c->TakeJob(offer);
                }
            }
            else
            {
                if (old != nullptr)
                    if (const qkVector<simCitoyen*>* list = hooks.m_GetResidents(old))
                        if (std::find(list->begin(), list->end(), c) != list->end())
                            hooks.m_RemoveResident(old, c, false);
                manager->MakeHomeless(c);
            }
            qkProbase::StopSample();
        }
    }
    qkProbase::StopSample();

    qkProbase::StartSample("Remove des citoyens");
    for (simCitoyen* c : leavers)
    {
        if (c->HasJob())
            TraceHousingMove(c->GetJob(), "Job -1 %s (leave) 0x%x", c);
        c->LeaveJob(false);
        if (entBase* home = c->GetHome())
        {
            TraceHousingMove(home, "-1 %s (leave unhappy) 0x%x", c);
            hooks.m_RemoveResident(home, c, false);
            manager->MakeHomeless(c);
            manager->MarkLeaving(c);
        }
    }
    manager->ResetHires();
    qkProbase::StopSample();
}
