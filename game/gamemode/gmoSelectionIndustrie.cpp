// gmoSelectionIndustrie: the industry selection panel: a workplace's workers, budget and energy.
#include "gmoSelectionIndustrie.h"

#include "entBase.h"
#include "gmoFindWidget.h"
#include "gmoSetMoneyText.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "simCulture.h"
#include "simTransmitterJob.h"

#include <cstdio>

namespace {

// Fills the industry panel from the selected workplace: its culture, workers, budget and energy.
// Init finds the widgets by name, Show sets the demolition button around the base class's opening,
// and Refresh rewrites the contents from m_Entity. The worker count read from the job record
// drives the count text, the per-worker line and the energy figures, while m_Rows draws the
// workers from the entity itself.
const char* const s_IndustryOwner = "gmoSelectionIndustrie";
// Indexed by the number simGetPrototypeCulture returns, so the two orders must agree.
const char* const s_IndustryCultures[gmoSelectionIndustrie::CULTURE_COUNT] = {"SUIT",    "PREPPY", "ALLAM",
                                                                              "LOWLIFE", "FRINGE", "BOBO"};

} // namespace

gmoSelectionIndustrie::gmoSelectionIndustrie()
{
    s_Instance = this;
}

gmoSelectionIndustrie::~gmoSelectionIndustrie()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionIndustrie::Init()
{
    FindCommon(s_IndustryOwner, "BOX_INTERFACE_INDUSTRIE", "BUT_INT_INDUSTRIE_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_ENT_HINTDETAIL", "WID_INTERF_FLOT_ENT_HINTDETAIL");
    FindTitle("BOX_INT_INDUSTRIE_TEXT_TITLE");
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        char name[64];
        // The longest name, ending in LOWLIFE, takes 33 characters and a terminator, well within
        // the 64.
        std::snprintf(name, sizeof(name), "BOX_INT_INDUSTRIE_CULTURE_%s", s_IndustryCultures[c]);
        m_Cultures[c] = gmoFindWidget(name, s_IndustryOwner);
    }
    m_Workers = gmoFindWidget("BOX_INT_INDUSTRIE_NBR_TRAVAILLEURS", s_IndustryOwner);
    m_PerWorkerText = gmoFindWidget("BOX_INT_INDUSTRIE_BUDGET_TAXES_1_TEXT", s_IndustryOwner);
    m_PerWorker = gmoFindWidget("BOX_INT_INDUSTRIE_BUDGET_TAXES_1", s_IndustryOwner);
    m_Income = gmoFindWidget("BOX_INT_INDUSTRIE_BUDGET_TAXES_2", s_IndustryOwner);
    m_Upkeep = gmoFindWidget("BOX_INT_INDUSTRIE_BUDGET_COUTS_3", s_IndustryOwner);
    m_Total = gmoFindWidget("BOX_INT_INDUSTRIE_BUDGET_TOTAL", s_IndustryOwner);
    m_Electricity = gmoFindWidget("BOX_INT_INDUSTRIE_ELECTRICITY", s_IndustryOwner);
    m_Waste = gmoFindWidget("BOX_INT_INDUSTRIE_WASTE", s_IndustryOwner);
    m_Rows.Init("BOX_INT_INDUSTRIE_CASE_TRAVAILLEUR_", "BOX_INT_LOISIR_CULT_EMPLOYES_%d_ICO_", s_IndustryOwner);
    return true;
}

void gmoSelectionIndustrie::Release()
{
    gmoSelectionPanel::Release();
    for (qoWidget*& culture : m_Cultures)
        culture = nullptr;
    m_Workers = m_PerWorkerText = m_PerWorker = m_Income = m_Upkeep = m_Total = nullptr;
    m_Electricity = m_Waste = nullptr;
    m_Rows.Release();
}

void gmoSelectionIndustrie::Show(entBase* entity)
{
    // HideDestructionWhenProtected can take the button away, so it is put back first; otherwise
    // one protected building would leave it hidden for the next.
    SetShown(m_Destruction, true);
    ShowBuilding(entity, false);
    HideDestructionWhenProtected(false);
}

void gmoSelectionIndustrie::Refresh()
{
    if (m_Entity == nullptr)
        return;
    const proPrototype* prototype = m_Entity->GetPrototype();
    // The workplace's culture is its prototype's, from its job and activity emitters.
    const int32_t culture = prototype != nullptr
                                ? simGetPrototypeCulture(prototype->m_TransmitterJob, prototype->m_TransmitterActivity)
                                : -1;
    // -1 stands for no culture; the title and the icons are then left as they were.
    if (culture != -1)
    {
        FillTitle(0);
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
            SetShown(m_Cultures[c], c == culture);
    }
    const simJobComponent* jobs = m_Entity->GetJobRecord();
    // A building without a job record counts as having no workers and reads "0/0"; one with 3
    // workers for 8 jobs reads "3/8".
    const int32_t workers = jobs != nullptr ? int32_t(jobs->GetWorkers().size()) : 0;
    if (m_Workers != nullptr)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%d/%d", workers, jobs != nullptr ? jobs->GetTotalJobs() : 0);
        m_Workers->SetText(qkToWideString(qkString(text)));
    }
    // The per-worker line only shows while somebody works here, though its amount is still written
    // below while hidden.
    SetShown(m_PerWorkerText, workers > 0);
    SetShown(m_PerWorker, workers > 0);
    const simTransmitterJob* emitter = prototype != nullptr ? prototype->m_TransmitterJob : nullptr;
    gmoSetMoneyText(m_PerWorker, emitter != nullptr ? double(emitter->m_IncomeByCitoyen) : 0.0);
    int32_t total = 0, housing = 0, job = 0, activity = 0, upkeep = 0;
    entBase::ComputeIncome(m_Entity, total, housing, job, activity);
    entBase::GetUpkeepCost(m_Entity, upkeep);
    // The whole income is what ComputeIncome returns, not the per-worker amount times the workers.
    // Upkeep is shown negated: 900 and 250 read 900, -250 and 650.
    gmoSetMoneyText(m_Income, double(total));
    gmoSetMoneyText(m_Upkeep, -double(upkeep));
    gmoSetMoneyText(m_Total, double(total) - double(upkeep));
    m_Rows.Fill(m_Entity);
    // Energy goes by the workers present, not by the jobs offered.
    FillEnergy(m_Electricity, m_Waste, workers);
    ApplyHint();
}
