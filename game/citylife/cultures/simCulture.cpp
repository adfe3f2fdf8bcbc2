// simCulture: the job and activity components of buildings, the culture of buildings, the counts of citizens by
// culture and the culture ladder.
#include "simCulture.h"

#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simTransmitterActivity.h"
#include "simTransmitterJob.h"

#include <algorithm>
#include <cfloat>

namespace {

// Keeps the workers and customers of buildings by culture, and answers questions about cultures
// for buildings, houses and the whole city. The job component holds one list of workers plus a
// count per culture, which AddWorker and RemoveWorker must change together; the activity component
// holds one customer list per culture plus a total. The free functions reach these components
// through the citizen hooks and answer 0 or -1 where there is nothing to ask. City-wide figures
// are not cached: each call walks the citizen list again. The upgrade and downgrade tables at the
// end define the steps between cultures.
template <class Pick> int32_t CountCitizens(Pick pick)
{
    const simCitoyenManager* manager = simCitoyenManager::Get();
    if (manager == nullptr)
        return 0;
    int32_t count = 0;
    for (const simCitoyen* citizen : manager->GetCitizenList())
        if (pick(*citizen))
            ++count;
    return count;
}

// Counts the residents that the predicate accepts; a null house or a house without a resident list
// gives 0.
template <class Pick> int32_t CountResidents(const entBase* house, Pick pick)
{
    const qkVector<simCitoyen*>* residents = house != nullptr ? simGetCitizenHooks().m_GetResidents(house) : nullptr;
    if (residents == nullptr)
        return 0;
    int32_t count = 0;
    for (const simCitoyen* citizen : *residents)
        if (pick(*citizen))
            ++count;
    return count;
}

simJobComponent* JobOf(entBase* entity)
{
    return entity != nullptr ? simGetCitizenHooks().m_GetJobComponent(entity) : nullptr;
}

} // namespace

simJobComponent::simJobComponent(const simTransmitterJob* jobData) : m_JobData(jobData)
{
    Reset();
}

int32_t simJobComponent::GetJobsOfCulture(int32_t culture) const
{
    // Without job data there are no jobs for any culture, so AddWorker then refuses everyone.
    return m_JobData != nullptr && simIsCulture(culture) ? m_JobData->m_JobCulture[culture] : 0;
}

int32_t simJobComponent::GetTotalJobs() const
{
    return m_JobData != nullptr ? m_JobData->m_TotalJob : 0;
}

int32_t simJobComponent::GetWorkersOfCultureCount(int32_t culture) const
{
    return simIsCulture(culture) ? m_WorkersByCulture[culture] : 0;
}

bool simJobComponent::HasFreeJob(int32_t culture) const
{
    const int32_t jobs = GetJobsOfCulture(culture);
    // The test for jobs above 0 also protects the array: an invalid culture has 0 jobs, so it is
    // never used as an index.
    return jobs > 0 && m_WorkersByCulture[culture] < jobs;
}

// Gives the data's plain value when raw is set; otherwise the value counts only while the culture
// could still take a job here.
float simJobComponent::GetJobSatisfaction(int32_t culture, bool raw) const
{
    if (m_JobData == nullptr || !simIsCulture(culture))
        return 0.0f;
    if (raw)
        return m_JobData->m_JobSatisfaction[culture];
    const int32_t own = m_JobData->m_DominantCulture;
    if (!simIsCulture(own))
        return 0.0f;
    // Other cultures must stay behind the dominant one: with 4 dominant workers, another culture
    // is attracted until it has 4 itself. With no dominant workers, no other culture is attracted
    // at all.
    if (culture != own && m_WorkersByCulture[culture] >= m_WorkersByCulture[own])
        return 0.0f;
    return HasFreeJob(culture) ? m_JobData->m_JobSatisfaction[culture] : 0.0f;
}

int32_t simJobComponent::GetPayroll() const
{
    // Pay depends on the number of workers alone; their culture makes no difference.
    return int32_t(m_Workers.size()) * (m_JobData != nullptr ? m_JobData->m_IncomeByCitoyen : 0);
}

bool simJobComponent::HasWorker(const simCitoyen* citizen) const
{
    return std::find(m_Workers.begin(), m_Workers.end(), citizen) != m_Workers.end();
}

bool simJobComponent::AddWorker(simCitoyen* citizen)
{
    if (citizen == nullptr || !simIsCulture(citizen->GetCulture()))
        return false;
    const int32_t culture = citizen->GetCulture();
    // Places are limited for each culture separately, and a citizen who already works here is
    // refused, so neither the list nor the count can take him twice.
    if (m_WorkersByCulture[culture] >= GetJobsOfCulture(culture) || HasWorker(citizen))
        return false;
    ++m_WorkersByCulture[culture];
    // In the order of the citizens' identifiers, not of hiring: a load links the workers again in the order of the
    // citizen list, and the job moves walk them by position, so a reloaded city walks them as the running one.
    const uint32_t guid = citizen->GetGuid();
    // The insertion point is the first worker with a higher identifier: among 3, 7 and 9, a new 5
    // goes before 7. If there is none, the citizen goes to the end.
    const auto at = std::find_if(m_Workers.begin(), m_Workers.end(),
                                 [guid](const simCitoyen* worker) { return worker->GetGuid() > guid; });
    m_Workers.insert(at, citizen);
    simGetCitizenHooks().m_MarkUtilityBalance();
    return true;
}

void simJobComponent::RemoveWorker(simCitoyen* citizen)
{
    auto at = std::find(m_Workers.begin(), m_Workers.end(), citizen);
    if (at == m_Workers.end())
        return;
    m_Workers.erase(at);
    // The count to lower is found from the citizen's present culture, so he must be removed before
    // his culture changes, or another culture's count would drop.
    const int32_t culture = citizen->GetCulture();
    if (simIsCulture(culture) && m_WorkersByCulture[culture] > 0)
        --m_WorkersByCulture[culture];
    simGetCitizenHooks().m_MarkUtilityBalance();
}

void simJobComponent::GetWorkersOfCulture(int32_t culture, qkVector<simCitoyen*>& out) const
{
    out.clear();
    for (simCitoyen* worker : m_Workers)
        if (worker->GetCulture() == culture)
            out.push_back(worker);
}

void simJobComponent::DismissAll()
{
    // The list is copied: a worker's LeaveJob with keepLink set does not call back here, but the copy keeps the
    // walk safe whatever it does. A bookmarked worker's history records the job change at the workplace.
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<simCitoyen*> workers = m_Workers;
    for (simCitoyen* worker : workers)
    {
        // The workplace is fetched before LeaveJob, since the history entry needs its position
        // after the link may be gone.
        entBase* workplace = worker->GetJob();
        worker->LeaveJob(true);
        float x = 0.0f;
        float y = 0.0f;
        if (workplace != nullptr && hooks.m_GetGroundPosition(workplace, x, y))
            hooks.m_RecordHistory(worker, 2, x, y);
    }
    m_Workers.clear();
    hooks.m_MarkUtilityBalance();
}

void simJobComponent::Reset()
{
    for (int32_t& count : m_WorkersByCulture)
        count = 0;
    m_Workers.clear();
    simGetCitizenHooks().m_MarkUtilityBalance();
}

bool simActivityComponent::IsFull() const
{
    // Without activity data the maximum is 0, so the component counts as full and AddCustomer
    // takes nobody.
    return uint32_t(m_CustomerCount) >= (m_ActivityData != nullptr ? m_ActivityData->m_CustomerMax : 0u);
}

bool simActivityComponent::AddCustomer(simCitoyen* citizen)
{
    if (citizen == nullptr || IsFull() || !simIsCulture(citizen->GetCulture()))
        return false;
    // The list is chosen by the culture at arrival, and RemoveCustomer searches only the list of
    // the culture at departure, so the culture must not change in between.
    m_Customers[citizen->GetCulture()].push_back(citizen);
    ++m_CustomerCount;
    return true;
}

void simActivityComponent::RemoveCustomer(simCitoyen* citizen)
{
    if (citizen == nullptr || !simIsCulture(citizen->GetCulture()))
        return;
    qkVector<simCitoyen*>& list = m_Customers[citizen->GetCulture()];
    auto at = std::find(list.begin(), list.end(), citizen);
    if (at == list.end())
        return;
    list.erase(at);
    --m_CustomerCount;
}

bool simActivityComponent::HasCustomer(const simCitoyen* citizen) const
{
    // Searches the lists of all cultures, so the answer does not depend on the citizen's present
    // culture.
    for (const qkVector<simCitoyen*>& list : m_Customers)
        if (std::find(list.begin(), list.end(), citizen) != list.end())
            return true;
    return false;
}

void simActivityComponent::ReleaseAll(entBase* owner)
{
    for (qkVector<simCitoyen*>& list : m_Customers)
    {
        // The walk uses a copy, so it stays valid even if a customer's ClearPlaceOf changes the
        // list.
        const qkVector<simCitoyen*> customers = list;
        for (simCitoyen* customer : customers)
            customer->ClearPlaceOf(owner, true);
        list.clear();
    }
    m_CustomerCount = 0;
}

float simActivityComponent::GetIncome() const
{
    return float(m_ActivityData != nullptr ? m_ActivityData->m_IncomeByCitoyen : 0) * float(m_CustomerCount);
}

float simActivityComponent::GetSatisfaction(int32_t kind, int32_t culture) const
{
    // A kind outside 0 to 2, or one that this activity does not offer, gives 0 whatever the
    // culture's satisfaction is.
    if (m_ActivityData == nullptr || kind < 0 || kind > 2 || !simIsCulture(culture) ||
        !m_ActivityData->m_ActivityType[kind])
        return 0.0f;
    return m_ActivityData->m_Satisfaction[culture];
}

int32_t simGetActivityCulture(const simTransmitterActivity* activity)
{
    if (activity == nullptr)
        return -1;
    int32_t best = -1;
    float bestValue = 0.0f;
    // The highest satisfaction above 0 wins, and a tie stays with the lower index: 0, 40, 40 gives
    // culture 1. If no value is positive the result is -1.
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        if (activity->m_Satisfaction[c] > bestValue)
        {
            best = c;
            bestValue = activity->m_Satisfaction[c];
        }
    return best;
}

int32_t simGetPrototypeCulture(const simTransmitterJob* job, const simTransmitterActivity* activity)
{
    // Job data decides alone when present; the activity is not asked even if the dominant culture
    // is not a valid one.
    if (job != nullptr)
        return job->m_DominantCulture;
    return simGetActivityCulture(activity);
}

int32_t simGetEntityCulture(entBase* entity)
{
    if (entity == nullptr)
        return -1;
    simCitizenHooks& hooks = simGetCitizenHooks();
    // Entities of this class get their culture from the house hook, and their components are not
    // looked at.
    if (hooks.m_GetClassId(entity) == 11)
        return hooks.m_GetHouseCulture(entity);
    // A job component takes precedence over an activity component; if it has no job data the
    // answer is -1 and the activity is not tried.
    if (const simJobComponent* job = hooks.m_GetJobComponent(entity))
        return job->GetJobData() != nullptr ? job->GetJobData()->m_DominantCulture : -1;
    if (const simActivityComponent* activity = hooks.m_GetActivityComponent(entity))
        return simGetActivityCulture(activity->GetActivityData());
    return -1;
}

bool simIsServiceBuilding(const entBase* entity)
{
    return entity != nullptr && simGetCitizenHooks().m_IsServiceBuilding(entity);
}

bool simIsLuxuryBuilding(const entBase* entity)
{
    return entity != nullptr && simGetCitizenHooks().m_IsLuxuryBuilding(entity);
}

// Finds the culture with the smallest positive job satisfaction: 0, 30, 20 followed by zeros gives
// culture 2 and the value 20. When there is none it returns -1 and leaves FLT_MAX in value, so
// callers must check the result before using the value.
int32_t simGetLowestSatisfactionCulture(const simTransmitterJob* job, float& value)
{
    int32_t best = -1;
    value = FLT_MAX;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        const float v = job != nullptr ? job->m_JobSatisfaction[c] : 0.0f;
        if (v > 0.0f && v < FLT_MAX && v < value)
        {
            best = c;
            value = v;
        }
    }
    return best;
}

int32_t simGetMostAttractedCulture(entBase* house)
{
    int32_t best = -1;
    float bestValue = -FLT_MAX;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        const float v = house != nullptr ? simGetCitizenHooks().m_GetHomeAttractiveness(house, c) : -FLT_MAX;
        // The comparison is strict, so a null house, which yields -FLT_MAX for each culture, ends
        // with -1, and a tie goes to the lower index.
        if (v > bestValue)
        {
            best = c;
            bestValue = v;
        }
    }
    return best;
}

int32_t simGetJobCount(entBase* entity)
{
    const simJobComponent* job = JobOf(entity);
    return job != nullptr ? job->GetTotalJobs() : 0;
}

int32_t simGetJobCountOfCulture(entBase* entity, int32_t culture)
{
    const simJobComponent* job = JobOf(entity);
    return job != nullptr ? job->GetJobsOfCulture(culture) : 0;
}

int32_t simGetWorkerCountOfCulture(entBase* entity, int32_t culture)
{
    const simJobComponent* job = JobOf(entity);
    return job != nullptr ? job->GetWorkersOfCultureCount(culture) : 0;
}

int32_t simGetFreeJobsOfCulture(entBase* entity, int32_t culture)
{
    const simJobComponent* job = JobOf(entity);
    return job != nullptr && simIsCulture(culture)
               ? job->GetJobsOfCulture(culture) - job->GetWorkersOfCultureCount(culture)
               : 0;
}

int32_t simGetWorkerCount(entBase* entity)
{
    const simJobComponent* job = JobOf(entity);
    return job != nullptr ? int32_t(job->GetWorkers().size()) : 0;
}

int32_t simGetFreeJobs(entBase* entity)
{
    const simJobComponent* job = JobOf(entity);
    // Compares the overall job number with all workers, whatever their culture; it need not equal
    // the sum of the free jobs per culture.
    return job != nullptr ? job->GetTotalJobs() - int32_t(job->GetWorkers().size()) : 0;
}

int32_t simCountResidentsOfCulture(const entBase* house, int32_t culture)
{
    // The culture is not validated here: an invalid number matches residents who carry that same
    // number.
    return CountResidents(house, [culture](const simCitoyen& c) { return c.GetCulture() == culture; });
}

int32_t simCountEmployedResidentsOfCulture(const entBase* house, int32_t culture)
{
    return CountResidents(house, [culture](const simCitoyen& c) { return c.GetCulture() == culture && c.HasJob(); });
}

int32_t simCountJoblessResidents(const entBase* house)
{
    return CountResidents(house, [](const simCitoyen& c) { return !c.HasJob(); });
}

int32_t simCountJoblessResidentsOfCulture(const entBase* house, int32_t culture)
{
    // The employed are a subset of the residents counted first, so the difference cannot be
    // negative. It costs two walks over the residents.
    return simCountResidentsOfCulture(house, culture) - simCountEmployedResidentsOfCulture(house, culture);
}

int32_t simCountCitizensOfCulture(int32_t culture)
{
    // Validating the culture inside the predicate makes an invalid number count 0, even if some
    // citizens carry that number themselves.
    return CountCitizens([culture](const simCitoyen& c) { return simIsCulture(culture) && c.GetCulture() == culture; });
}

int32_t simCountEmployedOfCulture(int32_t culture)
{
    return CountCitizens(
        [culture](const simCitoyen& c) { return simIsCulture(culture) && c.GetCulture() == culture && c.HasJob(); });
}

int32_t simCountEntertainedOfCulture(int32_t culture)
{
    return CountCitizens([culture](const simCitoyen& c) {
        // Entertained means holding a place in the entertainment slot at this moment.
        return simIsCulture(culture) && c.GetCulture() == culture && c.GetPlace(simSLOT_ENTERTAINMENT) != nullptr;
    });
}

int32_t simCountJobless()
{
    return CountCitizens([](const simCitoyen& c) { return !c.HasJob(); });
}

int32_t simCountJoblessOfCulture(int32_t culture)
{
    return CountCitizens(
        [culture](const simCitoyen& c) { return simIsCulture(culture) && c.GetCulture() == culture && !c.HasJob(); });
}

float simGetMeanSatisfaction(int32_t culture)
{
    const simCitoyenManager* manager = simCitoyenManager::Get();
    if (manager == nullptr || !simIsCulture(culture))
        return 0.0f;
    float sum = 0.0f;
    int32_t count = 0;
    for (const simCitoyen* citizen : manager->GetCitizenList())
        if (citizen->GetCulture() == culture)
        {
            sum += citizen->GetSatisfaction();
            ++count;
        }
    // A culture without citizens gives 0, which a caller cannot tell from a true mean of 0.
    return count > 0 ? sum / float(count) : 0.0f;
}

// Computes all six means in one walk over the citizens, where calling simGetMeanSatisfaction for
// each culture would take six.
void simGetMeanSatisfactions(float (&means)[6])
{
    // Each culture's sum adds its citizens in the list's order, as the one culture's mean does.
    float sums[simCULTURE_COUNT] = {};
    int32_t counts[simCULTURE_COUNT] = {};
    // The citizens lie scattered in memory: each is asked for a few turns ahead of its own.
    constexpr size_t AHEAD = 48;
    if (const simCitoyenManager* manager = simCitoyenManager::Get())
    {
        const auto& list = manager->GetCitizenList();
        // Requests the first 48 citizens before the main loop, which at index i requests only
        // number i + 48. Together the two loops request each citizen once.
        for (size_t i = 0; i < list.size() && i < AHEAD; ++i)
            list[i]->PrefetchCulture();
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (i + AHEAD < list.size())
                list[i + AHEAD]->PrefetchCulture();
            const simCitoyen* citizen = list[i];
            const int32_t culture = citizen->GetCulture();
            // Citizens without a valid culture are left out, which also keeps the two arrays
            // within their bounds.
            if (simIsCulture(culture))
            {
                sums[culture] += citizen->GetSatisfaction();
                ++counts[culture];
            }
        }
    }
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        means[c] = counts[c] > 0 ? sums[c] / float(counts[c]) : 0.0f;
}

int32_t simGetUpgradeCulture(int32_t culture)
{
    // Indexed by culture, with -1 where no step up exists. The paths are 2 to 0 to 1, and 4 to 5
    // to 1; culture 3 has no step up.
    static const int32_t s_Up[simCULTURE_COUNT] = {1, -1, 0, -1, 5, 1};
    return simIsCulture(culture) ? s_Up[culture] : -1;
}

int32_t simGetDowngradeCulture(int32_t culture)
{
    // The paths down are 0 to 2 to 3, and 5 to 4 to 3. The table is not a full inverse of the
    // upgrades: 0 and 5 both rise to 1, but 1 has no step down, and 3 is reached from both 2 and 4
    // but leads back to neither.
    static const int32_t s_Down[simCULTURE_COUNT] = {2, -1, 3, -1, 3, 4};
    return simIsCulture(culture) ? s_Down[culture] : -1;
}
