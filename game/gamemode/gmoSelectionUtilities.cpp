// gmoSelectionUtilities: the utilities selection panel: a power or waste plant's workers, efficiency and output.
#include "gmoSelectionUtilities.h"

#include "entBase.h"
#include "gmoFindWidget.h"
#include "gmoSetMoneyText.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "simCulture.h"
#include "simTransmitter.h"

#include <cstdio>

namespace {

// Fills a panel for one selected plant from its job record and its prototype. Init stores the
// widget pointers that Refresh later writes to, and Release drops them again. Show hands the
// entity to the shared panel code, and Refresh does nothing while there is none. What the lower
// part displays depends on the prototype's month figures, which decide between the waste and the
// electricity widgets.
const char* const s_UtilitiesOwner = "gmoSelectionUtilities";

// Both numbers are passed whatever the format: one with a single %d ignores the second, so callers
// give 0 for it. Two full 32-bit numbers and a slash take at most 23 characters, which fits the
// buffer.
qkUniString UtilitiesText(const char* format, int32_t a, int32_t b)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, a, b);
    return qkToWideString(qkString(text));
}

} // namespace

gmoSelectionUtilities::gmoSelectionUtilities()
{
    s_Instance = this;
}

gmoSelectionUtilities::~gmoSelectionUtilities()
{
    // A panel made later stays registered when an earlier one is destroyed.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionUtilities::Init()
{
    // The two null names stand where the services panel names its hint button and hint box; this
    // panel gives none.
    FindCommon(s_UtilitiesOwner, "BOX_INTERFACE_UTILITIES", "BUT_INT_UTILITIES_DESTRUCTION", nullptr, nullptr);
    FindTitle("BOX_INT_UTILITIES_TEXT_TITLE");
    m_Workers = gmoFindWidget("BOX_INT_UTILITIES_NBR_TRAVAILLEURS", s_UtilitiesOwner);
    m_Efficiency = gmoFindWidget("BOX_INT_UTILITIES_EFFICACITE", s_UtilitiesOwner);
    // Both name lists keep the same order, and the last entry of each is the widget Refresh writes
    // the figure into.
    const char* const electricity[3] = {"BOX_INT_UTILITIES_ICO_TITLE_ELECTRICITY",
                                        "BOX_INT_UTILITIES_PRODUCTION_ELECTRICITY", "BOX_INT_UTILITIES_PRODUCTION"};
    const char* const waste[3] = {"BOX_INT_UTILITIES_ICO_TITLE_WASTE", "BOX_INT_UTILITIES_PROCESSING_WASTE",
                                  "BOX_INT_UTILITIES_PROCESSING"};
    for (int32_t i = 0; i < 3; ++i)
    {
        m_ElectricityGroup[i] = gmoFindWidget(electricity[i], s_UtilitiesOwner);
        m_WasteGroup[i] = gmoFindWidget(waste[i], s_UtilitiesOwner);
    }
    // In the order Refresh fills them: by worker, all workers, the building alone, the total.
    const char* const costs[4] = {"BOX_INT_UTILITIES_BUDGET_COUTS_TRAVAILLEURS",
                                  "BOX_INT_UTILITIES_BUDGET_COUTS_CUMUL_TRAVAILLEURS",
                                  "BOX_INT_UTILITIES_BUDGET_COUTS_FIXE_BATIMENT", "BOX_INT_UTILITIES_BUDGET_COUTS"};
    for (int32_t i = 0; i < 4; ++i)
        m_Costs[i] = gmoFindWidget(costs[i], s_UtilitiesOwner);
    m_Electricity = gmoFindWidget("BOX_INT_UTILITIES_ELECTRICITY", s_UtilitiesOwner);
    m_Waste = gmoFindWidget("BOX_INT_UTILITIES_WASTE", s_UtilitiesOwner);
    m_Rows.Init("BOX_INT_UTILITIES_CASE_TRAVAILLEUR_", "BOX_INT_UTILITIES_CULT_EMPLOYES_%d_ICO_", s_UtilitiesOwner);
    return true;
}

// Only forgets the pointers, after the base class has released its own part; Init has to find the
// widgets again before the next use.
void gmoSelectionUtilities::Release()
{
    gmoSelectionPanel::Release();
    m_Workers = m_Efficiency = nullptr;
    for (int32_t i = 0; i < 3; ++i)
        m_ElectricityGroup[i] = m_WasteGroup[i] = nullptr;
    for (qoWidget*& cost : m_Costs)
        cost = nullptr;
    m_Electricity = m_Waste = nullptr;
    m_Rows.Release();
}

int32_t gmoSelectionUtilities::Efficiency(int32_t workers, int32_t jobs)
{
    // 2 workers for 3 jobs give 66. Testing for jobs above 0 avoids the division by zero, and the
    // 64-bit product keeps large counts from overflowing.
    return jobs > 0 ? int32_t(int64_t(workers) * 100 / jobs) : 0;
}

void gmoSelectionUtilities::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}

void gmoSelectionUtilities::Refresh()
{
    if (m_Entity == nullptr)
        return;
    const simJobComponent* jobs = m_Entity->GetJobRecord();
    const int32_t workers = jobs != nullptr ? int32_t(jobs->GetWorkers().size()) : 0;
    const int32_t capacity = jobs != nullptr ? jobs->GetTotalJobs() : 0;
    if (m_Workers != nullptr)
        m_Workers->SetText(UtilitiesText("%d/%d", workers, capacity));
    if (m_Efficiency != nullptr)
        m_Efficiency->SetText(UtilitiesText("%d%%", Efficiency(workers, capacity), 0));
    // Workers, efficiency and rows need only the entity, so they are written before the prototype
    // is tested. Without a prototype the remaining widgets keep their earlier content.
    m_Rows.Fill(m_Entity);
    const proPrototype* prototype = m_Entity->GetPrototype();
    if (prototype == nullptr)
        return;
    // The running costs, as the services panel's: by worker, of all workers, of the building alone, in all.
    const int32_t byWorker =
        prototype->m_Transmitter != nullptr ? int32_t(prototype->m_Transmitter->m_UpkeepCostByWorker) : 0;
    int32_t upkeep = 0;
    entBase::GetUpkeepCost(m_Entity, upkeep);
    gmoSetMoneyText(m_Costs[0], -double(byWorker));
    gmoSetMoneyText(m_Costs[1], -double(byWorker) * double(workers));
    // The upkeep includes the workers' part, so that part is taken out here: with 10 by worker, 3
    // workers and an upkeep of 50, the building alone shows -20.
    gmoSetMoneyText(m_Costs[2], double(byWorker) * double(workers) - double(upkeep));
    gmoSetMoneyText(m_Costs[3], -double(upkeep));
    FillEnergy(m_Electricity, m_Waste, workers);
    // A plant without culture keeps its title.
    if (simGetPrototypeCulture(prototype->m_TransmitterJob, prototype->m_TransmitterActivity) != -1)
        FillTitle(0);
    // A waste plant shows what it processes; any other plant the electricity it produces.
    const float processing = prototype->m_MonthFigures[6] + prototype->m_MonthFigures[7] * float(workers);
    // Figures 4 and 5 are the base and the share by worker, as 6 and 7 are for waste: a base of
    // 100 and 20 by worker give 160 with 3 workers.
    const float production = prototype->m_MonthFigures[4] + prototype->m_MonthFigures[5] * float(workers);
    // Tests the prototype's figures and not the computed amount, so a plant that processes only
    // through its workers still shows the waste widgets, with 0, when it has none.
    const bool waste = prototype->m_MonthFigures[6] > 0.0f || prototype->m_MonthFigures[7] > 0.0f;
    for (int32_t i = 0; i < 3; ++i)
    {
        SetShown(m_WasteGroup[i], waste);
        SetShown(m_ElectricityGroup[i], !waste);
    }
    // Entry 2 is the number's widget in both groups; the value is truncated to a whole number when
    // written.
    qoWidget* figure = waste ? m_WasteGroup[2] : m_ElectricityGroup[2];
    if (figure != nullptr)
        figure->SetText(UtilitiesText("%d", int32_t(waste ? processing : production), 0));
}
