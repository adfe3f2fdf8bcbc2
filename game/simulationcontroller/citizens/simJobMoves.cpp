// simJobMoves: the job moves of one workplace group, the culture upgrades at work and the spread of job values.
#include "simJobMoves.h"

#include "cSimParameters.h"
#include "qkRandom.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCulture.h"
#include "simMapManagerModule.h"

#include <algorithm>
#include <cstdio>

namespace {

const int32_t s_ToPreppy[] = {simCULTURE_PREPPY};
const int32_t s_ToSuits[] = {simCULTURE_SUITS};
const int32_t s_FromLowLife[] = {simCULTURE_ALLAM, simCULTURE_FRINGE};
const int32_t s_ToBobos[] = {simCULTURE_BOBOS};

void TraceJobMove(entBase* where, const char* format, const simCitoyen* citizen)
{
    if (where == nullptr)
        return;
    char text[96];
    std::snprintf(text, sizeof text, format, simCultureManager::GetCultureName(citizen->GetCulture()),
                  citizen->GetGuid());
    simGetCitizenHooks().m_ShowTrace(where, text);
}

qkRandom& MoveRandom()
{
    simCity* city = simCity::Get();
    return city != nullptr ? city->GetRandom() : qkGetCurrentRandom();
}

// The worker quits and looks for a job from home (a workplace that hired in this run refuses it); the texts of
// the two cases.
void ChangeJob(simCitoyen* worker, entBase* workplace, const char* leaving, const char* joining)
{
    simCitoyenManager* manager = simCitoyenManager::Get();
    if (worker->HasJob())
        TraceJobMove(worker->GetJob(), leaving, worker);
    worker->LeaveJob(false);
    simPlaceCandidate offer;
    if (manager != nullptr && manager->FindJobFromHome(worker, offer))
    {
        worker->TakeJob(offer);
        if (worker->HasJob())
            TraceJobMove(worker->GetJob(), joining, worker);
    }
    const entBase* where = workplace != nullptr ? workplace : worker->GetHome();
    float x = 0.0f;
    float y = 0.0f;
    if (where != nullptr && simGetCitizenHooks().m_GetGroundPosition(where, x, y))
        simGetCitizenHooks().m_RecordHistory(worker, 2, x, y);
}

} // namespace

int32_t simGetUpgradeTargets(int32_t culture, const int32_t*& targets)
{
    switch (culture)
    {
    case simCULTURE_SUITS:
    case simCULTURE_BOBOS:
        targets = s_ToPreppy;
        return 1;
    case simCULTURE_ALLAM:
        targets = s_ToSuits;
        return 1;
    case simCULTURE_LOWLIFE:
        targets = s_FromLowLife;
        return 2;
    case simCULTURE_FRINGE:
        targets = s_ToBobos;
        return 1;
    default:
        targets = nullptr;
        return 0;
    }
}

bool TryUpgradeWorker(simCitoyen* worker, simJobComponent* job, int32_t target)
{
    if (worker == nullptr || job == nullptr || !job->HasFreeJob(target))
        return false;
    const cSimParameters* p = cSimParameters::Get();
    const simCity* city = simCity::Get();
    const float now = city != nullptr ? city->GetTimeInYears() : 0.0f;
    const float required = p != nullptr ? p->m_RequiredTime : 0.0f;
    // The time spent in the job, in years, must exceed the required time.
    if (!(now - worker->m_TimeCurrentJob > required))
        return false;
    simCitizenHooks& hooks = simGetCitizenHooks();
    entBase* home = worker->GetHome();
    if (home == nullptr || !hooks.m_HouseAcceptsCulture(home, target))
        return false;
    float x = 0.0f;
    float y = 0.0f;
    hooks.m_GetGroundPosition(home, x, y);
    const simMapManagerModule* maps = simMapManagerModule::Get();
    const float education = maps != nullptr ? maps->GetValue(3, x, y) : 0.0f;
    if (!(education > (p != nullptr ? p->m_RequiredEducation : 0.0f)))
        return false;
    if (worker->HasJob() && worker->GetCulture() >= 0)
        hooks.m_ReportCultureUpgrade(worker->GetJob(), worker->GetCulture(), target);
    worker->ChangeCulture(target);
    hooks.m_RecomputeHouseCulture(home);
    hooks.m_RefreshAppearance(home);
    return true;
}

bool TryCultureUpgradeAtWork(simJobComponent* job, int32_t culture)
{
    const int32_t* targets = nullptr;
    const int32_t count = simGetUpgradeTargets(culture, targets);
    if (job == nullptr || count == 0)
        return false;
    qkVector<simCitoyen*> workers;
    job->GetWorkersOfCulture(culture, workers);
    qkVector<simCitoyen*> followed;
    qkVector<simCitoyen*> others;
    for (simCitoyen* worker : workers)
        (simGetCitizenHooks().m_IsBookmarked(worker) ? followed : others).push_back(worker);
    const int32_t s = MoveRandom().Next() % count;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t target = targets[(i + s) % count];
        for (simCitoyen* worker : followed)
            if (TryUpgradeWorker(worker, job, target))
                return true;
        for (simCitoyen* worker : others)
            if (TryUpgradeWorker(worker, job, target))
                return true;
    }
    return false;
}

void RevaluateJobGroup(const qkVector<entBase*>& workplaces)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const cSimParameters* p = cSimParameters::Get();
    const float honesty = p != nullptr ? p->m_HonestyJob : 1.0f;
    // The last workplace with a job record: every spread before it is cleared again within the culture's turn
    // (by the next spread read, or the culture's last spread made at the end), and between the spread and that
    // clearing the slot is read at the workers' doors. Such a spread may stay in the roads' copy of the graph,
    // written to a point's record when its door is read there (the roads write the rest back before any other
    // use); the culture's last spread, whose values stay, is made on the records.
    size_t lastWithJob = workplaces.size();
    for (size_t i = 0; i < workplaces.size(); ++i)
        if (hooks.m_GetJobComponent(workplaces[i]) != nullptr)
            lastWithJob = i;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        // Each workplace's raw job value is spread alone into the preview slot of the culture, cleared first, and
        // its workers of the culture read it. A workplace without such workers reads nothing of it and the next
        // spread clears it: its spread is left out (what it leaves besides the values is marked), and only the
        // culture's last one, whose values stay, is made at the end of the culture's turn.
        entBase* last = nullptr;
        for (size_t at = 0; at < workplaces.size(); ++at)
        {
            entBase* workplace = workplaces[at];
            simJobComponent* job = hooks.m_GetJobComponent(workplace);
            if (job == nullptr)
                continue;
            const qkVector<simCitoyen*>& staff = job->GetWorkers();
            const bool read = std::any_of(staff.begin(), staff.end(),
                                          [c](const simCitoyen* worker) { return worker->GetCulture() == c; });
            if (!read)
            {
                hooks.m_MarkBuildingSpread(3, c, workplace, true);
                last = workplace;
                TryCultureUpgradeAtWork(job, c);
                continue;
            }
            last = nullptr;
            hooks.m_ResetRoadValues(4, c);
            if (at < lastWithJob && hooks.m_SpreadPreviewToRead)
                hooks.m_SpreadPreviewToRead(c, workplace);
            else
                hooks.m_SpreadBuildingValue(3, c, workplace, true);
            TryCultureUpgradeAtWork(job, c);
            const uint32_t self = hooks.m_GetEntityId(workplace);
            // By position: a worker that leaves closes the list up, and the one taking its place waits for the
            // next run.
            for (size_t i = 0; i < job->GetWorkers().size(); ++i)
            {
                simCitoyen* worker = job->GetWorkers()[i];
                if (worker->GetCulture() != c)
                    continue;
                uint32_t current = 0;
                float currentScore = 0.0f;
                if (!worker->FindPlaceFromHome(current, currentScore, true))
                {
                    ChangeJob(worker, workplace, "Job -1 %s (far) 0x%x", "Job +1 %s (near) 0x%x");
                    continue;
                }
                worker->SetPlaceValue(simSLOT_JOB, currentScore);
                uint32_t best = 0;
                float bestScore = 0.0f;
                if (worker->FindPlaceFromHome(best, bestScore, false) && best != self &&
                    currentScore * honesty < bestScore)
                    ChangeJob(worker, workplace, "Job -1 %s (better) 0x%x", "Job +1 %s (better) 0x%x");
            }
        }
        if (last != nullptr)
        {
            hooks.m_ResetRoadValues(4, c);
            hooks.m_SpreadBuildingValue(3, c, last, true);
        }
    }
    if (simCitoyenManager* manager = simCitoyenManager::Get())
        manager->ResetHires();
}

void SpreadJobRoadValues(const qkVector<entBase*>& workplaces)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        for (entBase* workplace : workplaces)
            hooks.m_SpreadBuildingValue(3, c, workplace, false);
}
