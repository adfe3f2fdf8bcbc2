// gmoSelectionHabitation: the house selection panel: a housing entity's culture, inhabitants, accepted cultures, budget
// and energy.
#include "gmoSelectionHabitation.h"

#include "entBase.h"
#include "entStanding.h"
#include "genFuncScript.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetProgressBar.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const s_HouseOwner = "gmoSelectionHabitation";
const char* const s_HouseCultures[gmoSelectionHabitation::CULTURE_COUNT] = {"SUIT",    "PREPPY", "ALLAM",
                                                                            "LOWLIFE", "FRINGE", "BOBO"};
const char* const s_HousePositions[gmoSelectionHabitation::ACCEPTED_POSITIONS] = {"LEFT", "CENTER", "RIGHT"};

qoWidget* FindHouseWidget(const char* format, const char* word, int32_t index)
{
    char name[128];
    std::snprintf(name, sizeof(name), format, word);
    if (index > 0)
    {
        const size_t length = std::char_traits<char>::length(name);
        std::snprintf(name + length, sizeof(name) - length, "%d", index);
    }
    return gmoFindWidget(name, s_HouseOwner);
}

qkUniString HouseNumber(int32_t value)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%d", value);
    return qkToWideString(qkString(number));
}

} // namespace

gmoSelectionHabitation::gmoSelectionHabitation()
{
    s_Instance = this;
}

gmoSelectionHabitation::~gmoSelectionHabitation()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionHabitation::Init()
{
    FindCommon(s_HouseOwner, "BOX_INTERFACE_HABITATION", "BUT_INT_HABITATION_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_RES_HINTDETAIL", "WID_INTERF_FLOT_RES_HINTDETAIL");
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        m_Cultures[c] = FindHouseWidget("BOX_INT_HABITAT_CULTURE_%s", s_HouseCultures[c], 0);
        for (int32_t p = 0; p < ACCEPTED_POSITIONS; ++p)
        {
            char format[64];
            std::snprintf(format, sizeof(format), "BOX_INT_HABITAT_3CULTURES_ICO_%s_%%s", s_HousePositions[p]);
            m_Accepted[p][c] = FindHouseWidget(format, s_HouseCultures[c], 0);
        }
    }
    // Case 0 is the template; cases 1 to 9 its clones, two rows of five sharing one pixel of border.
    qoWidget* model = gmoFindWidget("BOX_INT_HABITAT_CASE_HABITANT01", s_HouseOwner);
    for (int32_t k = 0; k < CASE_COUNT && model != nullptr; ++k)
    {
        Case& box = m_Cases[k];
        box.m_Box = k == 0 ? model : nullptr;
        if (k > 0 && model->GetParent() != nullptr)
        {
            box.m_Box = gmoCloneWidgetTree(model, model->GetParent(), k);
            if (box.m_Box != nullptr)
                box.m_Box->SetPositionAndUpdate(model->GetX() + float(k % 5) * (model->GetWidth() - 1.0f),
                                                model->GetY() + float(k / 5) * (model->GetHeight() - 1.0f));
        }
        gmoUserValue::SetNumber(box.m_Box, k);
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        {
            box.m_Citizen[c] = FindHouseWidget("BOX_INT_HABITAT_CASE_CITOYEN_%s", s_HouseCultures[c], k);
            box.m_Worker[c] = FindHouseWidget("BOX_INT_HABITAT_CASE_TRAVAILLEUR_%s", s_HouseCultures[c], k);
        }
        box.m_Gauge = FindHouseWidget("PRO_INT_HABITAT_CASE_JAUGE%s", "", k);
        box.m_GaugeBack = FindHouseWidget("BOX_INT_HABITAT_CASE_JAUGE_BACK%s", "", k);
    }
    m_Title = gmoFindWidget("BOX_INT_HABITAT_TEXT_TITLE", s_HouseOwner);
    m_Taxes = gmoFindWidget("BOX_INT_HABITAT_BUDGET_TAXES", s_HouseOwner);
    m_Costs = gmoFindWidget("BOX_INT_HABITAT_BUDGET_COUTS", s_HouseOwner);
    m_Total = gmoFindWidget("BOX_INT_HABITAT_BUDGET_TOTAL", s_HouseOwner);
    m_Electricity = gmoFindWidget("BOX_INT_HABITAT_ELECTRICITY", s_HouseOwner);
    m_Waste = gmoFindWidget("BOX_INT_HABITAT_WASTE", s_HouseOwner);
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        m_Attractivity[c] = FindHouseWidget("PRO_INT_HABITAT_ATTRAC_CULT_%s_JAUGE", s_HouseCultures[c], 0);
        SetShown(m_Attractivity[c], true);
    }
    return true;
}

void gmoSelectionHabitation::Release()
{
    gmoSelectionPanel::Release();
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        m_Cultures[c] = nullptr;
        for (int32_t p = 0; p < ACCEPTED_POSITIONS; ++p)
            m_Accepted[p][c] = nullptr;
    }
    for (Case& box : m_Cases)
        box = Case();
    m_Title = m_Taxes = m_Costs = m_Total = m_Electricity = m_Waste = nullptr;
    for (qoWidget*& gauge : m_Attractivity)
        gauge = nullptr;
}

void gmoSelectionHabitation::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}

void gmoSelectionHabitation::FillCase(const Case& box, int32_t culture, bool worker, float satisfaction,
                                      bool occupied) const
{
    SetShown(box.m_Box, true);
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        SetShown(box.m_Citizen[c], occupied && c == culture && !worker);
        SetShown(box.m_Worker[c], occupied && c == culture && worker);
    }
    SetShown(box.m_Gauge, occupied);
    SetShown(box.m_GaugeBack, occupied);
    if (qoWidgetProgressBar* gauge = dynamic_cast<qoWidgetProgressBar*>(box.m_Gauge); gauge != nullptr && occupied)
        gauge->SetMinMax(std::clamp(satisfaction, 0.0f, 100.0f), 0.0f, 100.0f);
}

void gmoSelectionHabitation::Refresh()
{
    SetShown(m_Root, true);
    const entStanding* house = dynamic_cast<const entStanding*>(m_Entity);
    if (house == nullptr)
        return;
    const int32_t culture = house->GetCulture();
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        SetShown(m_Cultures[c], c == culture);
    // Title: the prototype's display name, the list's one line.
    if (const proPrototype* named = house->GetPrototype(); named != nullptr && m_Title != nullptr)
    {
        qkUniString name;
        named->GetVariantName(name, 0);
        m_Title->SetText(name);
    }
    // Inhabitants: the cases of the occupants, the empty places, nothing past the capacity (at most ten each).
    const proPrototype* prototype = house->GetPrototype();
    const qkVector<simCitoyen*>& occupants = house->GetOccupants();
    const int32_t inhabitants = std::min<int32_t>(int32_t(occupants.size()), CASE_COUNT);
    const int32_t capacity = std::clamp<int32_t>(prototype != nullptr ? int32_t(prototype->m_MaxCitoyen) : inhabitants,
                                                 inhabitants, CASE_COUNT);
    for (int32_t k = 0; k < CASE_COUNT; ++k)
    {
        const Case& box = m_Cases[k];
        if (k < inhabitants && occupants[size_t(k)] != nullptr)
        {
            const simCitoyen* citizen = occupants[size_t(k)];
            FillCase(box, citizen->GetCulture(), citizen->HasJob(), citizen->GetSatisfaction(), true);
        }
        else if (k < capacity)
            FillCase(box, -1, false, 0.0f, false);
        else
            SetShown(box.m_Box, false);
    }
    // Accepted cultures, in culture order, in the positions left, centre and right; none without a culture.
    int32_t position = 0;
    for (int32_t p = 0; p < ACCEPTED_POSITIONS; ++p)
        for (qoWidget* icon : m_Accepted[p])
            SetShown(icon, false);
    const simCitizenHooks& citizens = simGetCitizenHooks();
    for (int32_t c = 0; c < CULTURE_COUNT && culture >= 0 && position < ACCEPTED_POSITIONS; ++c)
        if (citizens.m_HouseAcceptsCulture(house, c))
            SetShown(m_Accepted[position++][c], true);
    // Budget: the housing income, the upkeep, the balance.
    int32_t total = 0, housing = 0, job = 0, activity = 0, upkeep = 0;
    entBase::ComputeIncome(m_Entity, total, housing, job, activity);
    entBase::GetUpkeepCost(m_Entity, upkeep);
    gmoSetMoneyText(m_Taxes, double(housing));
    gmoSetMoneyText(m_Costs, -double(upkeep));
    gmoSetMoneyText(m_Total, double(housing) - double(upkeep));
    if (prototype != nullptr)
    {
        const float n = float(occupants.size());
        if (m_Electricity != nullptr)
            m_Electricity->SetText(
                HouseNumber(int32_t(prototype->m_MonthFigures[0] + prototype->m_MonthFigures[1] * n)));
        if (m_Waste != nullptr)
            m_Waste->SetText(HouseNumber(int32_t(prototype->m_MonthFigures[2] + prototype->m_MonthFigures[3] * n)));
    }
    // Attractivity: the formula for each culture with the house as its subject, clamped to the gauge.
    if (s_Formula == nullptr && !m_AttractivityBound)
    {
        m_AttractivityFunction = genFuncScript::FindFunction("LinkInterface_AttractiviteCulture", 1);
        m_AttractivityBound = m_AttractivityFunction.IsBound();
    }
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        auto* gauge = dynamic_cast<qoWidgetProgressBar*>(m_Attractivity[c]);
        if (gauge == nullptr)
            continue;
        float value = 0.0f;
        if (s_Formula != nullptr)
            value = s_Formula(m_Entity, c);
        else if (entBuilding* subject = dynamic_cast<entBuilding*>(m_Entity); subject != nullptr && m_AttractivityBound)
        {
            subject->SetAsCurrentSubject();
            value = m_AttractivityFunction.CallF32(c);
        }
        gauge->SetMinMax(std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) : 0.0f, 0.0f, 100.0f);
    }
}
