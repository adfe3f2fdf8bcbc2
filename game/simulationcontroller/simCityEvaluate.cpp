// simCity: the developer's consistency check of the links between the citizens and their buildings.
#include "simCity.h"

#include "pfMessageBox.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simCultureManager.h"

#include <cstdio>
#include <unordered_set>

namespace {

using simCitizenList = qkVector<simCitoyen*>;

void Inform(const char* text, const char* caption = "Infos")
{
    // The caption's first letter picks the icon: "Errors" gives the error icon, while the default
    // "Infos" and anything else give the information icon. A caption must therefore never be null.
    pfMessageBox(caption, text, pfMessageBoxButtons::Ok,
                 caption[0] == 'E' ? pfMessageBoxIcon::Error : pfMessageBoxIcon::Information);
}

// Asks whether the citizens found are to leave; on Yes each one with a home shows the trace at its home, and
// every one is marked leaving once.
void OfferRemoval(simCitoyenManager& citizens, const simCitizenList& found, const char* question, const char* trace)
{
    // Any answer other than Yes leaves the citizens and their links as they were.
    if (pfMessageBox("Warnings", question, pfMessageBoxButtons::YesNo, pfMessageBoxIcon::Warning) !=
        pfMessageBoxAnswer::Yes)
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (simCitoyen* citizen : found)
    {
        // A citizen without a home gets no trace but is still marked leaving below.
        if (entBase* home = citizen->GetHome())
        {
            // The citizen is named by its identifier, which stands for its address in every save and trace.
            char text[160];
            // The trace text is itself the format, so it must take exactly a string and then an
            // integer, in that order. Text beyond 159 characters is cut off.
            std::snprintf(text, sizeof text, trace, simCultureManager::GetCultureName(citizen->GetCulture()),
                          citizen->GetGuid());
            hooks.m_ShowTrace(home, text);
        }
        citizens.MarkLeaving(citizen);
    }
}

// Checks the job links in three passes: from the citizen to the workplace, from the workplace back
// to its workers, and the workers of each culture against the jobs offered to it. All findings go
// into one list and lead to a single question.
void EvaluateJobs(simCitoyenManager& citizens)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    simCitizenList found;
    for (simCitoyen* citizen : citizens.GetCitizenList())
    {
        entBase* workplace = citizen->GetJob();
        if (workplace == nullptr)
            continue;
        const simJobComponent* job = hooks.m_GetJobComponent(workplace);
        // A workplace without a job component cannot list the citizen, so that link counts as
        // broken too.
        if (job == nullptr || !job->HasWorker(citizen))
            found.push_back(citizen);
    }
    const qkVector<entBase*>* workplaces = hooks.m_GetWorkplaces();
    if (workplaces != nullptr)
    {
        // This finds the opposite break: a worker still listed here whose own job is another
        // building or none.
        for (entBase* workplace : *workplaces)
            if (const simJobComponent* job = hooks.m_GetJobComponent(workplace))
                for (simCitoyen* worker : job->GetWorkers())
                    if (worker->GetJob() != workplace)
                        found.push_back(worker);
        for (entBase* workplace : *workplaces)
            if (const simJobComponent* job = hooks.m_GetJobComponent(workplace))
                for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
                {
                    // With 5 workers of a culture and 3 jobs for it, over is 2, and the first two
                    // workers of that culture in list order are taken. A negative result means
                    // free jobs and is passed over.
                    int32_t over = job->GetWorkersOfCultureCount(c) - job->GetJobsOfCulture(c);
                    if (over <= 0)
                        continue;
                    for (simCitoyen* worker : job->GetWorkers())
                        if (over > 0 && worker->GetCulture() == c)
                        {
                            found.push_back(worker);
                            --over;
                        }
                }
    }
    if (found.empty())
        Inform("Simulation Job evaluation OK");
    else
        OfferRemoval(citizens, found, "Error Found : Destroy Citoyens Job overflow ?", "-1 %s (invalid job) 0x%x");
}

// Only reports: one resident of a culture the house does not accept makes the result an error, and
// nobody is offered for removal. Without a housing list the result is OK.
void EvaluateHousing()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    bool wrong = false;
    if (const qkVector<entBase*>* houses = hooks.m_GetHousings())
        for (entBase* house : *houses)
            if (const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house))
                for (const simCitoyen* resident : *residents)
                    if (!hooks.m_HouseAcceptsCulture(house, resident->GetCulture()))
                        wrong = true;
    Inform(wrong ? "Simulation Standing evaluation error" : "Simulation Standing evaluation OK");
}

// Checks the entertainment slot alone, and from the citizen's side; a place without an activity
// component counts as a broken link.
void EvaluateActivities(simCitoyenManager& citizens)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    simCitizenList found;
    for (simCitoyen* citizen : citizens.GetCitizenList())
    {
        entBase* place = citizen->GetPlace(simSLOT_ENTERTAINMENT);
        if (place == nullptr)
            continue;
        const simActivityComponent* activity = hooks.m_GetActivityComponent(place);
        if (activity == nullptr || !activity->HasCustomer(citizen))
            found.push_back(citizen);
    }
    // With no citizens left, every building's customer count should add up to zero, so any
    // remainder belongs to nobody. With citizens present this total is not checked.
    if (citizens.GetCitizenList().empty())
    {
        qkVector<entBase*> buildings;
        simGetCityHooks().m_ListBuildings(buildings);
        int64_t visitors = 0;
        for (entBase* building : buildings)
            if (const simActivityComponent* activity = hooks.m_GetActivityComponent(building))
                visitors += activity->GetCustomerCount();
        if (visitors != 0)
            Inform("Error Found : Count Citoyens Activity overflow ! Crash will occurs", "Errors");
    }
    if (found.empty())
        Inform("Simulation Activity evaluation OK");
    else
        OfferRemoval(citizens, found, "Error Found : Destroy Citoyens Activity overflow ?",
                     "-1 %s (invalid activity) 0x%x");
}

} // namespace

void simCity::EvaluateSimulation()
{
    // A city without its citizen manager has no links to check.
    if (m_Citizens == nullptr)
        return;
    EvaluateJobs(*m_Citizens);
    EvaluateHousing();
    EvaluateActivities(*m_Citizens);
}
