// gmoSelectionHabitation: the house selection panel: a housing entity's culture, inhabitants, accepted cultures, budget
// and energy.
#include "gmoSelectionHabitation.h"

#include "entBase.h"
#include "entStanding.h"
#include "genFuncScript.h"
#include "gmoAttractivityDetail.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "gmoInterfacePanel.h"
#include "gmoSatisfactionDetail.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Shows one house and two details that open from it: the attractivity of a culture and the
// satisfaction of an inhabitant. Init finds or clones the widgets and stores a culture or case
// number in them; the callbacks reach the single panel instance, which reads that number back to
// know what was hovered or clicked. Each detail previews on hover and can be locked by a click.
// Refresh rewrites the house's figures from m_Entity, and the detail objects exist only between
// Init and Release.
const char* const s_HouseOwner = "gmoSelectionHabitation";
// The position in this list is the culture number. It is compared with GetCulture, stored in the
// buttons and passed to the attractivity formula, so a change of order would pair widgets with the
// wrong culture.
const char* const s_HouseCultures[gmoSelectionHabitation::CULTURE_COUNT] = {"SUIT",    "PREPPY", "ALLAM",
                                                                            "LOWLIFE", "FRINGE", "BOBO"};
const char* const s_HousePositions[gmoSelectionHabitation::ACCEPTED_POSITIONS] = {"LEFT", "CENTER", "RIGHT"};

// The format takes the word, and an index above zero is appended to the result:
// "BOX_INT_HABITAT_CASE_CITOYEN_%s" with "SUIT" and 3 looks for
// "BOX_INT_HABITAT_CASE_CITOYEN_SUIT3". Index 0 leaves the template's own name.
qoWidget* FindHouseWidget(const char* format, const char* word, int32_t index)
{
    char name[128];
    std::snprintf(name, sizeof(name), format, word);
    if (index > 0)
    {
        const size_t length = std::char_traits<char>::length(name);
        // Writes over the terminator with only the remaining space as limit, so the name cannot
        // run past the buffer.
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

void OnCultureHighlight(qoWidget* widget, bool on)
{
    if (gmoSelectionHabitation* panel = gmoSelectionHabitation::Get())
        panel->OnCultureHover(widget, on);
}

bool OnCultureButtonUp(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoSelectionHabitation* panel = gmoSelectionHabitation::Get())
        panel->OnCultureClick(widget);
    return true;
}

void OnInhabitantHighlight(qoWidget* widget, bool on)
{
    if (gmoSelectionHabitation* panel = gmoSelectionHabitation::Get())
        panel->OnInhabitantHover(widget, on);
}

bool OnInhabitantButtonUp(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoSelectionHabitation* panel = gmoSelectionHabitation::Get())
        panel->OnInhabitantClick(widget);
    // Not handled: the press goes on as it would.
    return false;
}

bool OnHouseHintButtonUp(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSelectionHabitation* panel = gmoSelectionHabitation::Get())
        panel->OnHouseHintClick();
    return true;
}

bool OnSatisfactionHintButtonUp(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSelectionHabitation* panel = gmoSelectionHabitation::Get())
        panel->OnSatisfactionHintClick();
    return true;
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
    if (m_HintButton != nullptr)
        m_HintButton->CreateCallbackTable()->m_OnButtonUp = OnHouseHintButtonUp;
    m_AttractivityBox = gmoFindWidget("BOX_INTERFACE_HABITATION_ATTRACTIVITE", s_HouseOwner);
    m_AttractivityDetail = std::make_unique<gmoAttractivityDetail>();
    m_AttractivityDetail->Init();
    m_SatisfactionDetail = std::make_unique<gmoSatisfactionDetail>();
    m_SatisfactionDetail->Init();
    // The button belongs to the detail, but its click is handled here because opening that hint
    // must also close the house's own hint window.
    if (qoWidget* hint = m_SatisfactionDetail->GetHintButton())
        hint->CreateCallbackTable()->m_OnButtonUp = OnSatisfactionHintButtonUp;
    m_InhabitantLocked = false;
    // The case template gets the info string its clones copy.
    if (qoWidget* model = gmoFindWidget("BOX_INT_HABITAT_CASE_HABITANT01", s_HouseOwner))
        if (const qoWidgetManager* widgets = qoWidgetManager::Get())
            model->SetInfoString(widgets->GetTextTable().GetText("BLOCK_PANEL_SATISF_CITIZEN"));
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        m_Cultures[c] = FindHouseWidget("BOX_INT_HABITAT_CULTURE_%s", s_HouseCultures[c], 0);
        for (int32_t p = 0; p < ACCEPTED_POSITIONS; ++p)
        {
            char format[64];
            // The doubled percent sign survives this first formatting as "%s": with "LEFT" the
            // result is "BOX_INT_HABITAT_3CULTURES_ICO_LEFT_%s", into which FindHouseWidget puts
            // the culture.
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
            // The clone must exist before the lookups further down, which search for its parts by
            // the template's names with k appended.
            box.m_Box = gmoCloneWidgetTree(model, model->GetParent(), k);
            // The remainder gives the column and the quotient the row: case 7 goes to column 2,
            // row 1, so with a template 41 wide it lies 80 to the right.
            if (box.m_Box != nullptr)
                box.m_Box->SetPositionAndUpdate(model->GetX() + float(k % 5) * (model->GetWidth() - 1.0f),
                                                model->GetY() + float(k / 5) * (model->GetHeight() - 1.0f));
        }
        // InhabitantOf reads this number back to find the occupant shown in the case.
        gmoUserValue::SetNumber(box.m_Box, k);
        if (box.m_Box != nullptr)
        {
            qoWidgetCallbacks* callbacks = box.m_Box->CreateCallbackTable();
            callbacks->m_OnHighlight = OnInhabitantHighlight;
            callbacks->m_OnButtonUp = OnInhabitantButtonUp;
        }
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
        // The gauges are shown once here; Refresh only changes their values.
        SetShown(m_Attractivity[c], true);
        m_CultureButtons[c] = FindHouseWidget("BUT_INT_HABITAT_ATTRAC_CULT_%s_ICO", s_HouseCultures[c], 0);
        gmoUserValue::SetNumber(m_CultureButtons[c], c);
        if (m_CultureButtons[c] != nullptr)
            m_CultureButtons[c]->CreateCallbackTable()->m_OnButtonUp = OnCultureButtonUp;
    }
    // Needs the culture buttons found by the loop above, since it sets the callback on each of
    // them.
    SetCultureHover(true);
    HideAll();
    return true;
}

void gmoSelectionHabitation::HideAll()
{
    SetShown(m_AttractivityBox, false);
    // Dropping the lock and restoring the hover go together: locking took the hover callbacks
    // away, and without them the buttons would no longer preview.
    m_CultureLocked = false;
    SetCultureHover(true);
    SetShown(m_Root, false);
    HideSatisfaction();
    ResetHint();
}

void gmoSelectionHabitation::HideSatisfaction()
{
    // The detail is null before Init and after Release; testing it here lets the other methods
    // call this without a check of their own.
    if (m_SatisfactionDetail != nullptr)
        m_SatisfactionDetail->Hide();
}

void gmoSelectionHabitation::SetCultureHover(bool on)
{
    // The lock works by removing the callback. Otherwise the pointer leaving the locked button
    // would run OnCultureHover and hide the box.
    for (qoWidget* button : m_CultureButtons)
        if (button != nullptr)
            button->CreateCallbackTable()->m_OnHighlight = on ? OnCultureHighlight : nullptr;
}

void gmoSelectionHabitation::ReleaseCultureButtons()
{
    // In this panel state 2 goes with an open box or hint window and state 1 with a closed one.
    for (qoWidget* button : m_CultureButtons)
        gmoInterfacePanel::SetButtonState(button, 1);
}

void gmoSelectionHabitation::OnCultureHover(qoWidget* button, bool entering)
{
    ResetHint();
    HideSatisfaction();
    // All buttons are released before the hovered one is set, as the other order would undo its
    // state. On leaving, they all stay released and the box is hidden.
    ReleaseCultureButtons();
    if (entering)
        gmoInterfacePanel::SetButtonState(button, 2);
    SetShown(m_AttractivityBox, entering);
    int32_t culture = -1;
    if (entering && gmoUserValue::GetNumber(button, culture) && m_AttractivityDetail != nullptr)
        m_AttractivityDetail->Fill(m_Entity, culture);
}

void gmoSelectionHabitation::OnCultureClick(qoWidget* button)
{
    if (m_AttractivityBox == nullptr)
        return;
    // The hover shows the box before any click, so the click toggles the lock, not the box: locked, the next
    // click hides the detail and the hover previews again.
    if (m_CultureLocked)
    {
        // Any culture button ends the lock, not only the one that set it; the hover then chooses
        // the next culture.
        m_CultureLocked = false;
        SetShown(m_AttractivityBox, false);
        SetCultureHover(true);
        return;
    }
    m_CultureLocked = true;
    SetShown(m_AttractivityBox, true);
    gmoInterfacePanel::SetButtonState(button, 2);
    int32_t culture = -1;
    if (gmoUserValue::GetNumber(button, culture) && m_AttractivityDetail != nullptr)
        m_AttractivityDetail->Fill(m_Entity, culture);
    SetCultureHover(false);
}

// Returns the occupant whose place in the house's list equals the case's number. The answer is
// null when the entity is no entStanding, when the widget has no number or when the place is free,
// such as case 6 in a house of four.
const simCitoyen* gmoSelectionHabitation::InhabitantOf(const qoWidget* box) const
{
    const entStanding* house = dynamic_cast<const entStanding*>(m_Entity);
    int32_t index = -1;
    if (house == nullptr || !gmoUserValue::GetNumber(box, index) || index < 0 ||
        size_t(index) >= house->GetOccupants().size())
        return nullptr;
    return house->GetOccupants()[size_t(index)];
}

void gmoSelectionHabitation::OnInhabitantClick(qoWidget* box)
{
    // A click while locked always unlocks, whichever case it hits. A click while unlocked locks
    // only on a case with an inhabitant, so a free place never holds the detail open.
    m_InhabitantLocked = !m_InhabitantLocked && InhabitantOf(box) != nullptr;
    if (m_SatisfactionDetail == nullptr)
        return;
    m_SatisfactionDetail->SetShown(m_InhabitantLocked);
    if (m_InhabitantLocked)
    {
        // The satisfaction detail and the house's hint window exclude each other, so locking one
        // closes the other and releases its button.
        gmoInterfacePanel::SetButtonState(m_HintButton, 1);
        SetShown(m_HintWindow, false);
    }
    else
        HideSatisfaction();
}

void gmoSelectionHabitation::OnInhabitantHover(qoWidget* box, bool entering)
{
    ReleaseCultureButtons();
    SetShown(m_AttractivityBox, false);
    const simCitoyen* citizen = InhabitantOf(box);
    // A free place returns here and leaves the satisfaction detail as it was.
    if (citizen == nullptr || m_SatisfactionDetail == nullptr)
        return;
    // The lock keeps the detail visible when the pointer leaves, but does not tie it to one
    // inhabitant: entering another occupied case fills it with that citizen.
    m_SatisfactionDetail->SetShown(m_InhabitantLocked || entering);
    if (entering)
        m_SatisfactionDetail->Fill(m_Entity, *citizen);
}

void gmoSelectionHabitation::OnHouseHintClick()
{
    // The window follows the button's state at the time of the call: 2 opens it, anything else
    // closes it.
    const bool shown = gmoInterfacePanel::GetButtonState(m_HintButton) == 2;
    SetShown(m_HintWindow, shown);
    if (shown)
        HideSatisfaction();
}

void gmoSelectionHabitation::OnSatisfactionHintClick()
{
    if (m_SatisfactionDetail == nullptr)
        return;
    const bool shown = gmoInterfacePanel::GetButtonState(m_SatisfactionDetail->GetHintButton()) == 2;
    if (qoWidget* window = m_SatisfactionDetail->GetHintWindow())
        window->SetVisibleAndEnable(shown);
    // The counterpart of OnHouseHintClick: opening this hint closes the house's. Closing it leaves
    // the other alone.
    if (shown)
    {
        gmoInterfacePanel::SetButtonState(m_HintButton, 1);
        SetShown(m_HintWindow, false);
    }
}

void gmoSelectionHabitation::Release()
{
    // The widget pointers are only forgotten, while the two detail objects belong to this panel
    // and are destroyed. A new Init can then find and create them all again.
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
    for (qoWidget*& button : m_CultureButtons)
        button = nullptr;
    m_AttractivityBox = nullptr;
    m_AttractivityDetail.reset();
    m_SatisfactionDetail.reset();
    m_InhabitantLocked = false;
}

void gmoSelectionHabitation::Show(entBase* entity)
{
    ShowBuilding(entity, false);
    // Without a house the attractivity box, the satisfaction detail and the hint have to close as
    // well as the root, and the culture lock ends.
    if (entity == nullptr)
        HideAll();
}

// Draws one place of the house. Every icon is set on each call, so nothing remains of the previous
// occupant: at most one is shown, the worker's or the citizen's, in the column of the culture. A
// free place keeps its box but has no icon and no gauge.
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
    // A locked box can be hidden without unlocking, for example by OnInhabitantHover. The lock is
    // then dropped here and the hover restored.
    if (m_AttractivityBox == nullptr || !m_AttractivityBox->IsVisible())
    {
        m_CultureLocked = false;
        SetCultureHover(true);
    }
    SetShown(m_Root, true);
    ReleaseCultureButtons();
    ApplyHint();
    const entStanding* house = dynamic_cast<const entStanding*>(m_Entity);
    if (house == nullptr)
        return;
    const int32_t culture = house->GetCulture();
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        SetShown(m_Cultures[c], c == culture);
    // Title: the prototype's display name, the list's one line, saying when the house has no address.
    if (const proPrototype* named = house->GetPrototype(); named != nullptr && m_Title != nullptr)
    {
        qkUniString name;
        named->GetVariantName(name, 0);
        AddressTitle(*house, name);
        SetTitleText(m_Title, name);
    }
    // Inhabitants: the cases of the occupants, the empty places, nothing past the capacity (at most ten each).
    const proPrototype* prototype = house->GetPrototype();
    const qkVector<simCitoyen*>& occupants = house->GetOccupants();
    const int32_t inhabitants = std::min<int32_t>(int32_t(occupants.size()), CASE_COUNT);
    // A house for six with four occupants fills cases 0 to 3, leaves 4 and 5 free and hides the
    // rest. The lower bound keeps present occupants visible when the prototype allows fewer, and
    // the limit on inhabitants above keeps that bound from passing the upper one, as std::clamp
    // requires.
    const int32_t capacity = std::clamp<int32_t>(prototype != nullptr ? int32_t(prototype->m_MaxCitoyen) : inhabitants,
                                                 inhabitants, CASE_COUNT);
    for (int32_t k = 0; k < CASE_COUNT; ++k)
    {
        const Case& box = m_Cases[k];
        // A null entry in the list is drawn as a free place, because k is still below the
        // capacity.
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
    // Everything is hidden first, since the loop below only shows icons and would leave those of
    // the previous house.
    for (int32_t p = 0; p < ACCEPTED_POSITIONS; ++p)
        for (qoWidget* icon : m_Accepted[p])
            SetShown(icon, false);
    const simCitizenHooks& citizens = simGetCitizenHooks();
    // The position moves on only when a culture is accepted: cultures 1, 3 and 4 take left, centre
    // and right. A fourth accepted culture is not shown, as the loop ends when the positions are
    // full.
    for (int32_t c = 0; c < CULTURE_COUNT && culture >= 0 && position < ACCEPTED_POSITIONS; ++c)
        if (citizens.m_HouseAcceptsCulture(house, c))
            SetShown(m_Accepted[position++][c], true);
    // Budget: the housing income, the upkeep, the balance.
    int32_t total = 0, housing = 0, job = 0, activity = 0, upkeep = 0;
    // Of the income parts only housing reaches the panel. An income of 120 with an upkeep of 50
    // shows 120, -50 and 70.
    entBase::ComputeIncome(m_Entity, total, housing, job, activity);
    entBase::GetUpkeepCost(m_Entity, upkeep);
    gmoSetMoneyText(m_Taxes, double(housing));
    gmoSetMoneyText(m_Costs, -double(upkeep));
    gmoSetMoneyText(m_Total, double(housing) - double(upkeep));
    if (prototype != nullptr)
    {
        // Counts all occupants, not just the ten that have a case. With a fixed figure of 5 and 2
        // for each occupant, twelve occupants give 29.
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
            // The script function receives only the culture as argument; the house reaches it as
            // the current subject, so this must come before the call.
            subject->SetAsCurrentSubject();
            value = m_AttractivityFunction.CallF32(c);
        }
        // The finite test comes before the bounds because std::clamp would return a NaN unchanged.
        // A value of 130 fills the gauge, and one that is not finite leaves it empty.
        gauge->SetMinMax(std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) : 0.0f, 0.0f, 100.0f);
    }
}
