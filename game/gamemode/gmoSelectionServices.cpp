// gmoSelectionServices: the services selection panel: a service building's workers, efficiency and costs.
#include "gmoSelectionServices.h"

#include "entBase.h"
#include "gmoFindWidget.h"
#include "gmoSetMoneyText.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "simCulture.h"
#include "simTransmitter.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const s_ServicesOwner = "gmoSelectionServices";

} // namespace

gmoSelectionServices::gmoSelectionServices()
{
    s_Instance = this;
}

gmoSelectionServices::~gmoSelectionServices()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionServices::Init()
{
    FindCommon(s_ServicesOwner, "BOX_INTERFACE_SERVICES", "BUT_INT_SERVICES_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_SER_HINTDETAIL", "WID_INTERF_FLOT_SER_HINTDETAIL");
    m_Workers = gmoFindWidget("BOX_INT_SERVICES_NBR_TRAVAILLEURS", s_ServicesOwner);
    m_Efficiency = gmoFindWidget("BOX_INT_SERVICES_EFFICACITE", s_ServicesOwner);
    m_WorkerCost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS_TRAVAILLEURS", s_ServicesOwner);
    m_WorkersCost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS_CUMUL_TRAVAILLEURS", s_ServicesOwner);
    m_BuildingCost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS_FIXE_BATIMENT", s_ServicesOwner);
    m_Cost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS", s_ServicesOwner);
    return true;
}

void gmoSelectionServices::Release()
{
    gmoSelectionPanel::Release();
    m_Workers = m_Efficiency = m_WorkerCost = m_WorkersCost = m_BuildingCost = m_Cost = nullptr;
}

int32_t gmoSelectionServices::Efficiency(const simTransmitter& transmitter, int32_t workers, int32_t jobs)
{
    int32_t best = 0;
    for (uint32_t kind = 0; kind < simTransmitter::KindCount; ++kind)
    {
        const float base = transmitter.GetValue(simTransmitter::GroupImpact, kind);
        const float perWorker = transmitter.GetValue(simTransmitter::GroupImpactByWorker, kind);
        const int32_t full = int32_t(base + perWorker * float(jobs));
        if (full == 0)
            continue;
        best = std::max(best, int32_t(int64_t(int32_t(base + perWorker * float(workers))) * 100 / full));
    }
    return best;
}

void gmoSelectionServices::Show(entBase* entity)
{
    SetShown(m_Destruction, true);
    ShowBuilding(entity, true);
}

void gmoSelectionServices::Refresh()
{
    if (m_Entity == nullptr)
        return;
    const simJobComponent* jobs = m_Entity->GetJobRecord();
    const int32_t workers = jobs != nullptr ? int32_t(jobs->GetWorkers().size()) : 0;
    const int32_t capacity = jobs != nullptr ? jobs->GetTotalJobs() : 0;
    const proPrototype* prototype = m_Entity->GetPrototype();
    const simTransmitter* transmitter = prototype != nullptr ? prototype->m_Transmitter : nullptr;
    char text[32];
    if (m_Workers != nullptr)
    {
        std::snprintf(text, sizeof(text), "%d/%d", workers, capacity);
        m_Workers->SetText(qkToWideString(qkString(text)));
    }
    if (m_Efficiency != nullptr)
    {
        std::snprintf(text, sizeof(text), "%d %%",
                      transmitter != nullptr ? Efficiency(*transmitter, workers, capacity) : 0);
        m_Efficiency->SetText(qkToWideString(qkString(text)));
    }
    // The running costs: by worker, of all workers, of the building alone, and in all.
    const int32_t byWorker = transmitter != nullptr ? int32_t(transmitter->m_UpkeepCostByWorker) : 0;
    int32_t upkeep = 0;
    entBase::GetUpkeepCost(m_Entity, upkeep);
    gmoSetMoneyText(m_WorkerCost, -double(byWorker));
    gmoSetMoneyText(m_WorkersCost, -double(byWorker) * double(workers));
    gmoSetMoneyText(m_BuildingCost, double(byWorker) * double(workers) - double(upkeep));
    gmoSetMoneyText(m_Cost, -double(upkeep));
}
