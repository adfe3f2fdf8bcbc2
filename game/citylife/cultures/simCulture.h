// simCulture: the job and activity components of buildings, the culture of buildings, the counts of citizens by
// culture and the culture ladder.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;
class simCitoyen;
class simTransmitterActivity;
class simTransmitterJob;

// The job component of a workplace: its workers in hiring order and their number by culture, bounded by the
// jobs its prototype's job emitter offers each culture. The workplace entity owns it; the workers are not owned,
// and each worker's job slot points back at the workplace.
class simJobComponent
{
public:
    explicit simJobComponent(const simTransmitterJob* jobData);
    virtual ~simJobComponent() = default;
    simJobComponent(const simJobComponent&) = delete;
    simJobComponent& operator=(const simJobComponent&) = delete;

    bool HasFreeJob(int32_t culture) const;
    float GetJobSatisfaction(int32_t culture, bool raw) const;
    int32_t GetPayroll() const;
    bool HasWorker(const simCitoyen* citizen) const;
    // False when the culture has no free place or the citizen already works here.
    bool AddWorker(simCitoyen* citizen);
    void RemoveWorker(simCitoyen* citizen);
    void GetWorkersOfCulture(int32_t culture, qkVector<simCitoyen*>& out) const;
    // The workplace is released: every worker leaves its job without calling back here, and the list empties
    // (the counts by culture stay as they are).
    void DismissAll();
    void Reset();

    const simTransmitterJob* GetJobData() const { return m_JobData; }
    const qkVector<simCitoyen*>& GetWorkers() const { return m_Workers; }
    int32_t GetWorkersOfCultureCount(int32_t culture) const;
    int32_t GetJobsOfCulture(int32_t culture) const;
    int32_t GetTotalJobs() const;

    // The number of hires in the current job pass (the citizen manager counts and clears it).
    int32_t m_HireCount = 0;

private:
    int32_t m_WorkersByCulture[6] = {};
    const simTransmitterJob* m_JobData;
    qkVector<simCitoyen*> m_Workers;
};

// The activity component of an activity building: its customers by culture up to the emitter's maximum.
class simActivityComponent
{
public:
    explicit simActivityComponent(const simTransmitterActivity* activityData) : m_ActivityData(activityData) {}
    virtual ~simActivityComponent() = default;
    simActivityComponent(const simActivityComponent&) = delete;
    simActivityComponent& operator=(const simActivityComponent&) = delete;

    bool IsFull() const;
    // False when full or when the citizen has no culture.
    bool AddCustomer(simCitoyen* citizen);
    void RemoveCustomer(simCitoyen* citizen);
    bool HasCustomer(const simCitoyen* citizen) const;
    // The building is released: every customer drops this place (keeping its link), and the lists empty.
    void ReleaseAll(entBase* owner);
    float GetIncome() const;
    float GetSatisfaction(int32_t kind, int32_t culture) const;
    void ClearCycleCounter() { m_CycleCounter = 0; }
    // The job pass marks a place that a citizen chose in it, and clears the marks at its end.
    bool IsUsedThisPass() const { return m_UsedThisPass; }
    void SetUsedThisPass(bool used) { m_UsedThisPass = used; }

    const simTransmitterActivity* GetActivityData() const { return m_ActivityData; }
    const qkVector<simCitoyen*>& GetCustomers(int32_t culture) const { return m_Customers[culture]; }
    int32_t GetCustomerCount() const { return m_CustomerCount; }
    int32_t m_CycleCounter = 0;

private:
    const simTransmitterActivity* m_ActivityData;
    qkVector<simCitoyen*> m_Customers[6];
    int32_t m_CustomerCount = 0;
    bool m_UsedThisPass = false;
};

// The culture of a building: a housing's culture (-1 without), else the job emitter's culture, else the
// activity emitter's culture of greatest satisfaction above 0; -1 otherwise.
int32_t simGetEntityCulture(entBase* entity);
// The same rule on the emitters of a prototype (either may be null).
int32_t simGetPrototypeCulture(const simTransmitterJob* job, const simTransmitterActivity* activity);
int32_t simGetActivityCulture(const simTransmitterActivity* activity);
// The culture of smallest job satisfaction above 0 and below the float maximum (lowest index on ties), with
// that value; -1 with the float maximum when none.
int32_t simGetLowestSatisfactionCulture(const simTransmitterJob* job, float& value);
// The first culture of greatest attraction of a housing; -1 when none exceeds the lowest float.
int32_t simGetMostAttractedCulture(entBase* house);

// Whether a building serves the town (its emitter emits a service kind) and whether it is a luxury building
// (the luxury kind 4); the entities answer.
bool simIsServiceBuilding(const entBase* entity);
bool simIsLuxuryBuilding(const entBase* entity);

// The job queries of a building (0 without a job component or for culture -1).
int32_t simGetJobCount(entBase* entity);
int32_t simGetJobCountOfCulture(entBase* entity, int32_t culture);
int32_t simGetWorkerCountOfCulture(entBase* entity, int32_t culture);
int32_t simGetFreeJobsOfCulture(entBase* entity, int32_t culture);
int32_t simGetWorkerCount(entBase* entity);
int32_t simGetFreeJobs(entBase* entity);

// The residents of a housing.
int32_t simCountResidentsOfCulture(const entBase* house, int32_t culture);
int32_t simCountEmployedResidentsOfCulture(const entBase* house, int32_t culture);
int32_t simCountJoblessResidents(const entBase* house);
int32_t simCountJoblessResidentsOfCulture(const entBase* house, int32_t culture);

// Over every citizen of the citizen manager (0 without one).
int32_t simCountCitizensOfCulture(int32_t culture);
int32_t simCountEmployedOfCulture(int32_t culture);
int32_t simCountEntertainedOfCulture(int32_t culture);
int32_t simCountJobless();
int32_t simCountJoblessOfCulture(int32_t culture);
float simGetMeanSatisfaction(int32_t culture);
// The same mean for every culture at once, in one pass over the citizens (each sum in the same order as above).
void simGetMeanSatisfactions(float (&means)[6]);

// The culture ladder of the media texts: the next culture up and down, -1 when none.
int32_t simGetUpgradeCulture(int32_t culture);
int32_t simGetDowngradeCulture(int32_t culture);
