// gmoNewCityPanel: the city panel: needs coverage and traffic views, the utilities and the city information.
#include "gmoNewCityPanel.h"

#include "genModuleChrono.h"
#include "gmoCityInfo.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "gmoLeaf.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simBuildingColor.h"
#include "simBuildingColorHooks.h"
#include "simCultureManager.h"
#include "simElectricityManager.h"
#include "simMapManagerModule.h"
#include "uniSelectionModule.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const s_CityOwner = "gmoNewCityPanel";
const char* const s_NeedsNames[gmoNewCityPanel::NEEDS_COUNT] = {
    "BUT_CITY_NEEDS_PROCUREMENT", "BUT_CITY_NEEDS_HEALTH",     "BUT_CITY_NEEDS_SAFETY",
    "BUT_CITY_NEEDS_EDUCATION",   "BUT_CITY_NEEDS_LOISIRS",    "BUT_CITY_NEEDS_ENVIRONMENT",
    "BUT_CITY_NEEDS_FIREPROTECT", "BUT_CITY_NEEDS_CALMEFFECT", "BUT_CITY_TRAFIC_ROUTES",
    "BUT_CITY_TRAFIC_TAXI",       "BUT_CITY_TRAFIC_BUS",       "BUT_CITY_TRAFIC_METRO"};
// The service kind of buttons 0-7, the road colour mode of buttons 8-11.
const int32_t s_NeedsValues[gmoNewCityPanel::NEEDS_COUNT] = {6, 5, 1, 3, 4, 0, 16, 15, 3, 0, 1, 2};
const char* const s_UtilityNames[2][13] = {
    {"WID_CITY_UTILITIES_PRODUCTION_ELECTRICITY", "WID_CITY_UTILITIES_CONSOM_ELECTRICITY",
     "WID_CITY_UTILITIES_CONSOM_ELECTRICITY_COUT_PRODUCTION", "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY",
     "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_SELL_GREEN", "WID_CITY_UTILITIES_PRODCONS_SELL_ELECTRICITY_TEXT",
     "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_MULTIPL", "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_ENFLOUZE",
     "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_BUY_RED", "WID_CITY_UTILITIES_PRODCONS_BUY_ELECTRICITY_TEXT",
     "WID_CITY_UTILITIES_PRODCONS_BALANCE_ELECTRICITY", "WID_CITY_UTILITIES_PRODCONS_BALANCE_ELECTRICITY_BACK_GREEN",
     "WID_CITY_UTILITIES_PRODCONS_BALANCE_ELECTRICITY_BACK_RED"},
    {"WID_CITY_UTILITIES_TREATMENT_WASTE", "WID_CITY_UTILITIES_PRODUCTION_WASTE",
     "WID_CITY_UTILITIES_CONSOM_TREATMENT_WASTE_COUT_PRODUCTION", "WID_CITY_UTILITIES_PRODTREAT_TREATMENT_WASTE",
     "WID_CITY_UTILITIES_PRODTREAT_TREATMENT_WASTE_BACK_SELL_GREEN",
     "WID_CITY_UTILITIES_PRODTREAT_SELL_TREATMENT_WASTE_TEXT", "WID_CITY_UTILITIES_PRODTREAT_TREATMENT_WASTE_MULTIPL",
     "WID_CITY_UTILITIES_PRODTREAT_TREATMENT_WASTE_ENFLOUZE",
     "WID_CITY_UTILITIES_PRODTREAT_TREATMENT_WASTE_BACK_BUY_RED",
     "WID_CITY_UTILITIES_PRODTREAT_BUY_TREATMENT_WASTE_TEXT", "WID_CITY_UTILITIES_PRODCONS_BALANCE_TREATMENT_WASTE",
     "WID_CITY_UTILITIES_PRODTREAT_BALANCE_WASTE_BACK_GREEN", "WID_CITY_UTILITIES_PRODTREAT_BALANCE_WASTE_BACK_RED"}};
const char* const s_CityHintButtons[3] = {"BUT_OPENCLOSE_WID_INFRASTRUCTURE_SERVICES_HINTDETAIL",
                                          "BUT_OPENCLOSE_WID_INFRASTRUCTURE_TRAFFIC_HINTDETAIL",
                                          "BUT_OPENCLOSE_WID_INFRASTRUCTURE_UTILITIES_HINTDETAIL"};
const char* const s_CityHints[3] = {"WID_INFRASTRUCTURE_SERVICES_HINTDETAIL", "WID_INFRASTRUCTURE_TRAFFIC_HINTDETAIL",
                                    "WID_INFRASTRUCTURE_UTILITIES_HINTDETAIL"};

void CityShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

void CityText(qoWidget* widget, const char* format, double value)
{
    if (widget == nullptr)
        return;
    char text[48];
    if (format[1] == 'd')
        std::snprintf(text, sizeof(text), "%d", std::isfinite(value) ? int32_t(std::trunc(value)) : 0);
    else
        std::snprintf(text, sizeof(text), format, std::isfinite(value) ? value : 0.0);
    widget->SetText(qkToWideString(qkString(text)));
}

void CityCloseConstruction()
{
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->HideSubPanels();
}

template <void (gmoNewCityPanel::*Action)(qoWidget*)> bool CityButton(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoNewCityPanel* panel = gmoNewCityPanel::Get())
        (panel->*Action)(widget);
    return true;
}

bool CityInfoButton(qoWidget*, int32_t, const qoMouseState*)
{
    CityCloseConstruction();
    if (gmoNewCityPanel* panel = gmoNewCityPanel::Get())
        panel->OnInfoButton();
    return true;
}

void CityOnUpdate(qoWidget*, bool, bool)
{
    if (gmoNewCityPanel* panel = gmoNewCityPanel::Get())
    {
        const genModuleChrono* clock = genModuleChrono::Get();
        panel->Tick(clock != nullptr ? clock->GetGameFrameTime() : 0);
    }
}

void BindCityClick(qoWidget* widget, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonUp = handler;
}

} // namespace

gmoNewCityPanel::gmoNewCityPanel()
{
    s_Instance = this;
}

gmoNewCityPanel::~gmoNewCityPanel()
{
    qkDELETE(m_Info);
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoNewCityPanel::Init()
{
    m_Panel = gmoFindWidget("WID_CITY", s_CityOwner);
    if (m_Panel != nullptr)
    {
        SetRootId(m_Panel->GetId());
        m_Panel->CreateCallbackTable()->m_OnUpdate = CityOnUpdate;
    }
    for (int32_t i = 0; i < NEEDS_COUNT; ++i)
    {
        m_Needs[i] = gmoFindWidget(s_NeedsNames[i], s_CityOwner);
        BindCityClick(m_Needs[i], CityButton<&gmoNewCityPanel::OnNeedsButton>);
    }
    m_InfoButton = gmoFindWidget("WID_BUTTON_CITY_INFO", s_CityOwner);
    CityShown(m_InfoButton, true);
    BindCityClick(m_InfoButton, CityInfoButton);
    for (int32_t kind = 0; kind < 2; ++kind)
        for (int32_t i = 0; i < 13; ++i)
            m_Utilities[kind][i] = gmoFindWidget(s_UtilityNames[kind][i], s_CityOwner);
    for (int32_t i = 0; i < 3; ++i)
    {
        m_HintButtons[i] = gmoFindWidget(s_CityHintButtons[i], s_CityOwner);
        m_Hints[i] = gmoFindWidget(s_CityHints[i], s_CityOwner);
        BindCityClick(m_HintButtons[i], CityButton<&gmoNewCityPanel::OnHintButton>);
    }
    m_UtilityButtons[0] = gmoFindWidget("BUT_CITY_UTILITIES_ELECTRICITY", s_CityOwner);
    m_UtilityButtons[1] = gmoFindWidget("BUT_CITY_UTILITIES_WASTE", s_CityOwner);
    for (qoWidget* button : m_UtilityButtons)
        BindCityClick(button, CityButton<&gmoNewCityPanel::OnUtilitiesButton>);
    m_CurrentNeeds = NO_NEEDS;
    if (m_Info == nullptr)
        m_Info = qkNEW(qkMEM_CAT_DEFAULT, gmoCityInfo);
    m_Info->Init();
    return gmoInterfacePanel::Init();
}

bool gmoNewCityPanel::IsVisible() const
{
    return m_Panel != nullptr ? m_Panel->IsVisible() : m_Shown;
}

void gmoNewCityPanel::Show()
{
    gmoInterfacePanel::Show();
    CityShown(m_Panel, true);
    if (simCultureManager* cultures = simCultureManager::Get())
        cultures->ComputeJobBalance();
    m_CurrentNeeds = NO_NEEDS;
    for (qoWidget* button : m_Needs)
        SetButtonState(button, 1);
    for (qoWidget* button : m_UtilityButtons)
        SetButtonState(button, 1);
    RefreshUtilities();
}

void gmoNewCityPanel::Close()
{
    ResetHints();
    if (m_Info != nullptr)
        m_Info->HideWindow();
    CityShown(m_Panel, false);
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->HideMap();
    simGetBuildingColorHooks().m_SetRoadColorMode(-1);
    simBuildingColor::SetDisplayFlag(1, 0);
    Hide();
}

void gmoNewCityPanel::ResetOverlays()
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->HideMap();
    m_CurrentNeeds = NO_NEEDS;
    for (qoWidget* button : m_Needs)
        SetButtonState(button, 1);
    for (qoWidget* button : m_UtilityButtons)
        SetButtonState(button, 1);
}

void gmoNewCityPanel::ResetHints()
{
    for (int32_t i = 0; i < 3; ++i)
    {
        SetButtonState(m_HintButtons[i], 1);
        CityShown(m_Hints[i], false);
    }
}

void gmoNewCityPanel::Tick(int64_t gameFrameMs)
{
    m_Elapsed += gameFrameMs > 0 ? gameFrameMs : 0;
    if (m_Elapsed > REFRESH_MS)
    {
        m_Elapsed = 0;
        if (IsVisible())
            RefreshUtilities();
        RefreshNeedsAvailability();
    }
    if (m_Info != nullptr)
        m_Info->Refresh();
}

void gmoNewCityPanel::RefreshNeedsAvailability()
{
    // The construction panel's service of each service needs button: procurement, health, safety, education,
    // leisure (entertainment), environment, fire protection and calming effect.
    static const uint32_t s_Services[SERVICE_NEEDS_COUNT] = {1, 2, 4, 3, 7, 0, 5, 6};
    const gmoConstructionPanel* construction = gmoConstructionPanel::Get();
    for (int32_t i = 0; i < SERVICE_NEEDS_COUNT; ++i)
    {
        if (m_Needs[i] == nullptr)
            continue;
        const gmoLeaf* category = construction != nullptr ? construction->GetServiceCategory(s_Services[i]) : nullptr;
        m_Needs[i]->SetEnable(category == nullptr || category->m_Available);
    }
}

void gmoNewCityPanel::RefreshUtilities()
{
    simElectricityManager* utilities = simElectricityManager::Get();
    if (utilities != nullptr)
    {
        const float produced[2] = {utilities->m_ElectricityProduced, utilities->m_WasteTreated};
        const float used[2] = {utilities->m_ElectricityUsed, utilities->m_WasteProduced};
        const float cost[2] = {utilities->m_ElectricityUpkeep, utilities->m_WasteUpkeep};
        const float money[2] = {utilities->GetElectricityResult(), utilities->GetWasteResult()};
        const float balance[2] = {utilities->GetElectricityBalance(), utilities->GetWasteBalance()};
        const float toMoney[2] = {simElectricityManager::ElectricityConversion().m_ToLooseMoney,
                                  simElectricityManager::WasteConversion().m_ToLooseMoney};
        for (int32_t kind = 0; kind < 2; ++kind)
        {
            qoWidget* const(&w)[13] = m_Utilities[kind];
            const int32_t surplus =
                std::isfinite(produced[kind] - used[kind]) ? int32_t(produced[kind] - used[kind]) : 0;
            CityText(w[0], "%d", produced[kind]);
            CityText(w[1], "%d", used[kind]);
            CityText(w[2], "%d", cost[kind]);
            CityText(w[3], "%d", surplus);
            CityText(w[7], "%d", money[kind]);
            // Below 1 the town buys at the conversion price; otherwise it sells at the money per unit.
            const bool buying = surplus < 1;
            CityShown(w[8], buying);
            CityShown(w[9], buying);
            CityShown(w[4], !buying);
            CityShown(w[5], !buying);
            CityText(w[6], "%.2f", buying ? double(toMoney[kind]) : double(money[kind]) / double(surplus));
            CityText(w[10], "%d", balance[kind]);
            CityShown(w[11], balance[kind] >= 0.0f);
            CityShown(w[12], !(balance[kind] >= 0.0f));
        }
    }
    if (GetButtonState(m_UtilityButtons[0]) == 2)
    {
        simBuildingColor::SetDisplayFlag(0, 0);
        simBuildingColor::ShowElectricityProducers();
    }
    if (GetButtonState(m_UtilityButtons[1]) == 2)
    {
        simBuildingColor::SetDisplayFlag(0, 0);
        simBuildingColor::ShowWasteTreatment();
    }
    if (m_CurrentNeeds < 8)
    {
        simBuildingColor::SetDisplayFlag(0, 0);
        simBuildingColor::ShowServiceKind(s_NeedsValues[m_CurrentNeeds], true);
    }
    if (m_Info == nullptr)
        return;
    if (GetButtonState(m_InfoButton) == 1)
        m_Info->HideWindow();
    else
    {
        m_Info->ShowWindow();
        ResetHints();
    }
}

void gmoNewCityPanel::ResetNeeds(qoWidget* clicked)
{
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Unselect(nullptr, false);
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->HideMap();
    for (qoWidget* button : m_UtilityButtons)
        SetButtonState(button, 1);
    const bool current = clicked == nullptr || (m_CurrentNeeds < NEEDS_COUNT && clicked == m_Needs[m_CurrentNeeds]);
    if (!current)
        return;
    for (qoWidget* button : m_Needs)
        SetButtonState(button, 1);
    m_CurrentNeeds = NO_NEEDS;
    simBuildingColor::SetDisplayFlag(1, 0);
}

void gmoNewCityPanel::OnNeedsButton(qoWidget* button)
{
    int32_t index = -1;
    for (int32_t i = 0; i < NEEDS_COUNT; ++i)
        if (button != nullptr && button == m_Needs[i])
            index = i;
    if (index < 0)
        return;
    // The button's state after the click: up (1) means it was the current one, clicked again.
    const bool wasCurrent = index == m_CurrentNeeds;
    ResetNeeds(button);
    if (wasCurrent || GetButtonState(button) == 1)
        return;
    if (m_CurrentNeeds < NEEDS_COUNT)
        SetButtonState(m_Needs[m_CurrentNeeds], 1);
    SetButtonState(button, 2);
    m_CurrentNeeds = index;
    simBuildingColor::SetDisplayFlag(0, 0);
    if (index < 8)
    {
        simBuildingColor::ShowServiceKind(s_NeedsValues[index], true);
        if (simMapManagerModule* maps = simMapManagerModule::Get())
            maps->ShowMapById(s_NeedsValues[index]);
    }
    else
        simGetBuildingColorHooks().m_SetRoadColorMode(s_NeedsValues[index]);
}

void gmoNewCityPanel::OnInfoButton()
{
    if (m_Info == nullptr)
        return;
    if (GetButtonState(m_InfoButton) == 2)
    {
        m_Info->ShowWindow();
        ResetHints();
        if (uniSelectionModule* selection = uniSelectionModule::Get())
            selection->Unselect(nullptr, false);
    }
    else
        m_Info->HideWindow();
}

void gmoNewCityPanel::OnHintButton(qoWidget* button)
{
    CityCloseConstruction();
    const bool pushed = GetButtonState(button) == 2;
    ResetHints();
    if (m_Info != nullptr)
        m_Info->HideWindow();
    if (!pushed)
        return;
    for (int32_t i = 0; i < 3; ++i)
        if (m_HintButtons[i] == button)
        {
            SetButtonState(button, 2);
            CityShown(m_Hints[i], true);
            SetButtonState(m_InfoButton, 1);
        }
}

void gmoNewCityPanel::OnUtilitiesButton(qoWidget* button)
{
    CityCloseConstruction();
    const bool pushed = GetButtonState(button) == 2;
    ResetNeeds(nullptr);
    simBuildingColor::SetDisplayFlag(pushed ? 0 : 1, 0);
    if (!pushed)
        return;
    SetButtonState(button, 2);
    if (button == m_UtilityButtons[0])
        simBuildingColor::ShowElectricityProducers();
    else
        simBuildingColor::ShowWasteTreatment();
}
