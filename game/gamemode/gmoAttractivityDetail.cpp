// gmoAttractivityDetail: the attractivity of a house for one culture, factor by factor, with its neighbourhood.
#include "gmoAttractivityDetail.h"

#include "entBuilding.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "qoWidget.h"
#include "simCitoyen.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulas.h"
#include "simMapManagerModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Shows how attractive a house is to one culture as rows of bubbles, one row per factor and one
// for the dominant neighbouring culture. Init clones the bubble templates and stores the widgets;
// Fill then makes the house the current subject, asks the functions in s_Values for the figures
// and turns them into bubble counts. Those functions can be replaced through SetValues, and as
// s_Values is static a replacement holds for all details. This table's order is the culture
// numbering, which the title icons and the neighbour rows share.
const char* const s_DetailCultures[gmoAttractivityDetail::CULTURES] = {"SUIT",    "PREPPY", "ALLAM",
                                                                       "LOWLIFE", "FRINGE", "BOBO"};
// Row r takes its widget name from here and its factor from s_HouseFactors, so both tables must
// keep the same order. Row 2, APPRO, reads factor (2 + 5) mod 7 = 0.
const char* const s_HouseRows[gmoAttractivityDetail::MAX_ROWS] = {"TRAVAIL",  "LOISIRS",   "APPRO",      "SANTE",
                                                                  "SECURITE", "EDUCATION", "ENVIRONMENT"};
// Row r shows factor (r + 5) mod 7: work, leisure, procurement, health, safety, education, environment.
const int32_t s_HouseFactors[gmoAttractivityDetail::MAX_ROWS] = {5, 6, 0, 1, 2, 3, 4};
const char* const s_FactorLayers[gmoAttractivityDetail::LAYERS] = {"_BULLE_BLANC", "_BULLE_VERT_FONCE",
                                                                   "_BULLE_VERT_CLAIR"};
const char* const s_NeighbourLayers[gmoAttractivityDetail::LAYERS] = {"_BULLE_BLANC", "_BULLE_VERT", "_BULLE_ROUGE"};
// Indices into the two layer tables: DARK and LIGHT belong to s_FactorLayers, GREEN and RED to
// s_NeighbourLayers, and WHITE is first in both. That is why values repeat.
constexpr int32_t WHITE = 0, DARK = 1, LIGHT = 2, GREEN = 1, RED = 2;

// Gives the culture with the most influence on the queried district and its force. A negative
// culture means none, and the share is then 0.
void Neighbourhood(int32_t& culture, float& share)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    const simQueryDistrict district = maps != nullptr ? maps->GetQueryDistrict() : simQueryDistrict();
    culture = district.m_InfluentCulture;
    share = culture >= 0 ? district.m_InfluentForce : 0.0f;
}

// The formulas' relation term: the satisfaction curve of the culture's relation to the neighbour, at its share
// (the same query district).
float Effect(int32_t culture, int32_t, float)
{
    return simGetCultureFormulaHooks().m_GetRelationTerm(culture);
}

float JobSatisfaction(const simCitoyen& citizen)
{
    return citizen.GetActivitySatisfaction(simSLOT_JOB);
}

constexpr gmoAttractivityDetail::Values s_Formulas = {ComputeNeedMargin, ComputeNeedSatisfaction, Neighbourhood, Effect,
                                                      JobSatisfaction};

void Show(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// The template of a row and its clones 1 to count - 1, each one template width and a pixel further right.
void CloneRow(const std::string& name, int32_t count, const char* owner)
{
    qoWidget* model = gmoFindWidget(name.c_str(), owner);
    if (model == nullptr || model->GetParent() == nullptr)
        return;
    // Starts at 1 because the template itself serves as bubble 0. With a template at x 100 and 10
    // wide, clone 1 stands at 111 and clone 2 at 122.
    for (int32_t j = 1; j < count; ++j)
        if (qoWidget* clone = gmoCloneWidgetTree(model, model->GetParent(), j))
            clone->SetPositionAndUpdate(model->GetX() + float(j) * (model->GetWidth() + 1.0f), model->GetY());
}

// Index 0 is the template's plain name; higher ones append the number, so index 3 of a
// _BULLE_BLANC layer ends in _BULLE_BLANC3.
qoWidget* FindIndexed(const std::string& name, int32_t index, const char* owner)
{
    return gmoFindWidget((index > 0 ? name + std::to_string(index) : name).c_str(), owner);
}

} // namespace

gmoAttractivityDetail::Values gmoAttractivityDetail::s_Values = s_Formulas;

// A null entry falls back to the standard formula, not to the function set before, so each call
// defines the whole set.
void gmoAttractivityDetail::SetValues(const Values& values)
{
    s_Values.m_Base = values.m_Base != nullptr ? values.m_Base : s_Formulas.m_Base;
    s_Values.m_Level = values.m_Level != nullptr ? values.m_Level : s_Formulas.m_Level;
    s_Values.m_Neighbourhood = values.m_Neighbourhood != nullptr ? values.m_Neighbourhood : s_Formulas.m_Neighbourhood;
    s_Values.m_Effect = values.m_Effect != nullptr ? values.m_Effect : s_Formulas.m_Effect;
    s_Values.m_JobSatisfaction =
        values.m_JobSatisfaction != nullptr ? values.m_JobSatisfaction : s_Formulas.m_JobSatisfaction;
}

void gmoAttractivityDetail::ResetValues()
{
    s_Values = s_Formulas;
}

gmoAttractivityDetail::gmoAttractivityDetail() : m_RowWords(s_HouseRows), m_Factors(s_HouseFactors)
{
    static const char* const titles[CULTURES] = {
        "BOX_INT_HABITAT_ATTRAC_TITLE_SUIT_ICO",   "BOX_INT_HABITAT_ATTRAC_TITLE_PREPPY_ICO",
        "BOX_INT_HABITAT_ATTRAC_TITLE_ALLAM_ICO",  "BOX_INT_HABITAT_ATTRAC_TITLE_LOWLIFE_ICO",
        "BOX_INT_HABITAT_ATTRAC_TITLE_FRINGE_ICO", "BOX_INT_HABITAT_ATTRAC_TITLE_BOBO_ICO"};
    std::copy(titles, titles + CULTURES, m_Titles);
}

bool gmoAttractivityDetail::Init()
{
    const std::string prefix = m_Prefix;
    for (int32_t c = 0; c < CULTURES; ++c)
        m_TitleIcons[c] = gmoFindWidget(m_Titles[c], m_Owner);
    for (int32_t r = 0; r < m_RowCount; ++r)
    {
        // The clones have to exist before the loop below looks for them by their numbered names.
        CloneRow(prefix + m_RowWords[r] + "_BULLE", BUBBLES, m_Owner);
        for (int32_t layer = 0; layer < LAYERS; ++layer)
            for (int32_t j = 0; j < BUBBLES; ++j)
                m_Bubbles[r][layer][j] = FindIndexed(prefix + m_RowWords[r] + s_FactorLayers[layer], j, m_Owner);
    }
    for (int32_t c = 0; c < CULTURES && m_HasNeighbours; ++c)
    {
        const std::string row = prefix + "VOISINAGE_" + s_DetailCultures[c];
        CloneRow(row + "_BULLE", NEIGHBOUR_BUBBLES, m_Owner);
        for (int32_t layer = 0; layer < LAYERS; ++layer)
            for (int32_t k = 0; k < NEIGHBOUR_BUBBLES; ++k)
                m_Neighbours[c][layer][k] = FindIndexed(row + s_NeighbourLayers[layer], k, m_Owner);
    }
    return true;
}

// One bubble stands for ten points, rounded up or cut off: 45 gives 5, or 4 with truncate.
// Clamping comes before the conversion to int, so negative values give 0 and large ones BUBBLES.
// NaN and infinity give 0.
int32_t gmoAttractivityDetail::BubbleCount(float value, bool truncate)
{
    if (!std::isfinite(value))
        return 0;
    const double tenths = double(value) / 10.0;
    return int32_t(std::clamp(truncate ? std::trunc(tenths) : std::ceil(tenths), 0.0, double(BUBBLES)));
}

int32_t gmoAttractivityDetail::NeighbourCount(float effect)
{
    if (!std::isfinite(effect))
        return 0;
    // Six bubbles stand for an effect of 100 and a part counts as a whole: 20 gives 1.2, so 2, and
    // -50 gives 3. The sign is dropped here; ShowNeighbourhood expresses it by the layer.
    return int32_t(std::clamp(std::ceil(std::fabs(double(effect)) * 6.0 / 100.0), 0.0, double(NEIGHBOUR_BUBBLES)));
}

// Both counts are measured from the left. With dark 3 and light 7, bubbles 0 to 2 are dark, 3 to 6
// light and the rest white, so light is an end position and not a number of light bubbles.
void gmoAttractivityDetail::ShowRow(int32_t row, int32_t dark, int32_t light) const
{
    for (int32_t j = 0; j < BUBBLES; ++j)
    {
        Show(m_Bubbles[row][DARK][j], j < dark);
        Show(m_Bubbles[row][LIGHT][j], j >= dark && j < light);
        Show(m_Bubbles[row][WHITE][j], j >= light);
    }
}

void gmoAttractivityDetail::ShowNeighbourhood(int32_t culture) const
{
    // Hides every row first, because the dominant neighbour may differ from the one shown last
    // time and its old row would stay visible.
    for (const auto& row : m_Neighbours)
        for (const auto& layer : row)
            for (qoWidget* bubble : layer)
                Show(bubble, false);
    if (!m_HasNeighbours)
        return;
    int32_t neighbour = -1;
    float share = 0.0f;
    s_Values.m_Neighbourhood(neighbour, share);
    if (neighbour < 0 || neighbour >= CULTURES)
        return;
    // The row of the dominant neighbouring culture carries its effect on the culture shown.
    const float effect = s_Values.m_Effect(culture, neighbour, share);
    // An effect of 0 picks green but has a count of 0, so the row shows white bubbles only.
    const int32_t layer = effect < 0.0f ? RED : GREEN;
    const int32_t count = NeighbourCount(effect);
    for (int32_t k = 0; k < NEIGHBOUR_BUBBLES; ++k)
    {
        Show(m_Neighbours[neighbour][layer][k], k < count);
        Show(m_Neighbours[neighbour][WHITE][k], k >= count);
    }
}

void gmoAttractivityDetail::Fill(entBase* house, int32_t culture)
{
    // The value functions receive a culture and a factor but no house, so the house enters only
    // through the current subject and must be set before they are called. If it is null or not a
    // building, the subject stays as it was.
    if (entBuilding* subject = dynamic_cast<entBuilding*>(house))
        subject->SetAsCurrentSubject();
    for (int32_t c = 0; c < CULTURES; ++c)
        Show(m_TitleIcons[c], c == culture);
    // An invalid culture has already hidden all title icons above; the bubbles keep their last
    // state.
    if (culture < 0 || culture >= CULTURES)
        return;
    for (int32_t r = 0; r < m_RowCount; ++r)
        ShowRow(r, BubbleCount(s_Values.m_Base(culture, m_Factors[r]), m_Truncate),
                BubbleCount(s_Values.m_Level(culture, m_Factors[r]), m_Truncate));
    ShowNeighbourhood(culture);
}
