// LowInterfaceDomain_NewPopulation: the population panel: map overlays per culture, the detail table and graphs.
#include "LowInterfaceDomain_NewPopulation.h"

#include "genModuleChrono.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "gmoPopulationDetail.h"
#include "gmoPopulationGraphs.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simBuildingColor.h"
#include "simBuildingColorHooks.h"
#include "uniSelectionModule.h"

#include <cstring>
#include <string>

namespace {

// Drives the population panel: finds its widgets by name, binds their clicks and colours the
// buildings by the chosen overlay and culture. Clicks reach free functions that look up the live
// panel and forward to its members, which change m_Overlay and m_Culture and then call
// ApplyOverlay. The panel widget's update callback runs the timed ProcessFrame, which applies the
// same pair again so that the colours follow the city. Init has to run before the handlers are of
// use, since they compare the clicked widget with the pointers it stored. Button state 1 stands
// for released and 2 for pushed.
const char* const s_PopulationOwner = "LowInterfaceDomain_NewPopulation";
// The overlay buttons in the order of their values.
const char* const s_OverlayNames[LowInterfaceDomain_NewPopulation::OVERLAY_COUNT] = {
    "BUT_HABITATIONS_POP_CHECK_HABITAT_OQP_TEXT",      "BUT_HABITATIONS_POP_CHECK_HABITATDISPO_TEXT",
    "BUT_HABITATIONS_POP_CHECK_ATTRACTIVITE_TEXT",     "BUT_BESOINS_POP_CHECK_BESOINS_OQP_TEXT",
    "BUT_BESOINS_POP_CHECK_BESOINS_OQP_SERVICES_TEXT", "BUT_TRAVAIL_POP_CHECK_TRAVAIL_OQP_TEXT",
    "BUT_TRAVAIL_POP_CHECK_EMPLOISDISPO_TEXT",         "BUT_TRAVAIL_POP_CHECK_SANSEMPLOIS_TEXT",
    "BUT_VOISINAGE_POP_CHECK_CONFLIT_CULTURES_TEXT",   "BUT_VOISINAGE_POP_CHECK_REPARTITION_CULTURES_TEXT"};
// The order here is not the culture numbering: button 0 is PREPPY, which is culture 1, and button
// 2 is BOBO, which is culture 5. A button's index must therefore not be used as a culture;
// CultureOfButton reads it from the name. Index 6 is the all-cultures button, and the code relies
// on that place.
const char* const s_CultureButtonNames[7] = {
    "BUT_SERVICES_CULT_PREPPY", "BUT_SERVICES_CULT_SUIT",    "BUT_SERVICES_CULT_BOBO",       "BUT_SERVICES_CULT_ALLAM",
    "BUT_SERVICES_CULT_FRINGE", "BUT_SERVICES_CULT_LOWLIFE", "BUT_SERVICES_CULT_ALLCULTURES"};
// The index of a word is the culture number passed on to the building colours, so reordering this
// table changes which culture is shown. The last entry has to stay at ALL_CULTURES, 6.
const char* const s_CultureWords[7] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO", "ALLCULTURES"};
const char* const s_PopulationHintButtons[3] = {"BUT_OPENCLOSE_WID_POPULATION_RESIDENCES_HINTDETAIL",
                                                "BUT_OPENCLOSE_WID_POPULATION_SERVICES_HINTDETAIL",
                                                "BUT_OPENCLOSE_WID_POPULATION_TRAVAIL_HINTDETAIL"};
// Paired by index with s_PopulationHintButtons: button i opens hint i.
const char* const s_PopulationHints[3] = {"WID_POPULATION_RESIDENCES_HINTDETAIL", "WID_POPULATION_SERVICES_HINTDETAIL",
                                          "WID_POPULATION_TRAVAIL_HINTDETAIL"};

qoWidget* FindPopulation(const char* name)
{
    return gmoFindWidget(name, s_PopulationOwner);
}

void PopulationShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

void PopulationCloseConstruction()
{
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->HideSubPanels();
}

// Turns a member function into a plain function of the callback's signature, one instance per
// member. The panel is looked up at the click, so a click with no panel alive does nothing and
// still returns true.
template <void (LowInterfaceDomain_NewPopulation::*Action)(qoWidget*)>
bool PopulationButton(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (LowInterfaceDomain_NewPopulation* panel = LowInterfaceDomain_NewPopulation::Get())
        (panel->*Action)(widget);
    return true;
}

bool PopulationInfoButton(qoWidget*, int32_t, const qoMouseState*)
{
    if (LowInterfaceDomain_NewPopulation* panel = LowInterfaceDomain_NewPopulation::Get())
        panel->OnInfoButton();
    return true;
}

void PopulationOnUpdate(qoWidget*, bool, bool)
{
    // The overlay follows the city while chosen (the panel manager runs the detail's refresh).
    if (LowInterfaceDomain_NewPopulation* panel = LowInterfaceDomain_NewPopulation::Get())
    {
        const genModuleChrono* clock = genModuleChrono::Get();
        // Without a clock the frame counts as 0 ms and adds nothing to the throttle.
        panel->ProcessFrame(clock != nullptr ? clock->GetGameFrameTime() : 0);
    }
}

void BindPopulationClick(qoWidget* widget, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonUp = handler;
}

} // namespace

LowInterfaceDomain_NewPopulation::LowInterfaceDomain_NewPopulation()
{
    s_Instance = this;
    m_Detail = qkNEW(qkMEM_CAT_DEFAULT, gmoPopulationDetail);
    m_Graphs = qkNEW(qkMEM_CAT_DEFAULT, gmoPopulationGraphs);
}

LowInterfaceDomain_NewPopulation::~LowInterfaceDomain_NewPopulation()
{
    qkDELETE(m_Graphs);
    qkDELETE(m_Detail);
    // A panel constructed later takes over s_Instance, so only the panel still registered may
    // clear it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

int32_t LowInterfaceDomain_NewPopulation::CultureOfButton(const char* name)
{
    int32_t culture = ALL_CULTURES;
    if (name == nullptr)
        return culture;
    const std::string text(name);
    // The search does not stop at the first hit, so the last matching word in table order wins.
    // BUT_SERVICES_CULT_BOBO gives 5; a name with none of the words keeps 6.
    for (int32_t c = 0; c < 7; ++c)
        if (text.find(s_CultureWords[c]) != std::string::npos)
            culture = c;
    return culture;
}

bool LowInterfaceDomain_NewPopulation::Init()
{
    m_Detail->Init();
    m_Graphs->Init();
    m_Culture = ALL_CULTURES;
    m_Overlay = NO_OVERLAY;
    m_Panel = FindPopulation("WID_POPULATION");
    if (m_Panel != nullptr)
    {
        SetRootId(m_Panel->GetId());
        m_Panel->CreateCallbackTable()->m_OnUpdate = PopulationOnUpdate;
    }
    for (int32_t i = 0; i < OVERLAY_COUNT; ++i)
    {
        m_OverlayButtons[i] = FindPopulation(s_OverlayNames[i]);
        BindPopulationClick(m_OverlayButtons[i], PopulationButton<&LowInterfaceDomain_NewPopulation::OnOverlayButton>);
    }
    for (int32_t i = 0; i < 7; ++i)
    {
        m_CultureButtons[i] = FindPopulation(s_CultureButtonNames[i]);
        BindPopulationClick(m_CultureButtons[i], PopulationButton<&LowInterfaceDomain_NewPopulation::OnCultureButton>);
    }
    m_InfoButton = FindPopulation("WID_BUTTON_POPULATION_INFO");
    BindPopulationClick(m_InfoButton, PopulationInfoButton);
    for (int32_t i = 0; i < 3; ++i)
    {
        m_HintButtons[i] = FindPopulation(s_PopulationHintButtons[i]);
        m_Hints[i] = FindPopulation(s_PopulationHints[i]);
        BindPopulationClick(m_HintButtons[i], PopulationButton<&LowInterfaceDomain_NewPopulation::OnHintButton>);
    }
    // Sets the buttons to match the culture and overlay defaults assigned above, so it has to
    // follow the searches that fill the button arrays.
    ResetButtons();
    return gmoInterfacePanel::Init();
}

void LowInterfaceDomain_NewPopulation::Show()
{
    gmoInterfacePanel::Show();
    PopulationShown(m_Panel, true);
    // Each opening starts with no overlay and all cultures; an earlier choice is not restored.
    m_Culture = ALL_CULTURES;
    m_Overlay = NO_OVERLAY;
    ResetButtons();
}

bool LowInterfaceDomain_NewPopulation::IsVisible() const
{
    // When the panel widget was not found, the flag m_Shown answers instead.
    return m_Panel != nullptr ? m_Panel->IsVisible() : m_Shown;
}

// Changes the button states only; m_Overlay and m_Culture are left to the caller, which sets them
// to the matching defaults.
void LowInterfaceDomain_NewPopulation::ResetButtons()
{
    for (qoWidget* button : m_OverlayButtons)
        SetButtonState(button, 1);
    for (qoWidget* button : m_CultureButtons)
        SetButtonState(button, 1);
    SetButtonState(m_CultureButtons[6], 2);
}

void LowInterfaceDomain_NewPopulation::ResetHints()
{
    for (int32_t i = 0; i < 3; ++i)
    {
        SetButtonState(m_HintButtons[i], 1);
        PopulationShown(m_Hints[i], false);
    }
}

void LowInterfaceDomain_NewPopulation::Close()
{
    // Takes the overlay's colours off the buildings and roads before the panel goes. The overlay
    // button itself keeps its state until Show resets the buttons.
    simBuildingColor::SetDisplayFlag(1, 0);
    simGetBuildingColorHooks().m_SetRoadColorMode(-1);
    HideWindows();
    m_Overlay = NO_OVERLAY;
    Hide();
}

void LowInterfaceDomain_NewPopulation::HideWindows()
{
    PopulationShown(m_Detail->GetWindow(), false);
    SetButtonState(m_InfoButton, 1);
    ResetHints();
}

void LowInterfaceDomain_NewPopulation::ClearOverlay()
{
    // NO_OVERLAY is 10, one past the last button, so this return also keeps the index below in
    // range.
    if (m_Overlay == NO_OVERLAY)
        return;
    SetButtonState(m_OverlayButtons[m_Overlay], 1);
    m_Overlay = NO_OVERLAY;
    simBuildingColor::SetDisplayFlag(1, 0);
}

void LowInterfaceDomain_NewPopulation::ApplyOverlay()
{
    // With no overlay chosen the value 10 fails this test, so callers need not check first.
    if (m_Overlay < 0 || m_Overlay >= OVERLAY_COUNT)
        return;
    // The view switches the standard colours off and the road colours to -1, and view 9 ends with mode 4.
    simBuildingColor::ShowPanelView(m_Overlay, m_Culture);
}

void LowInterfaceDomain_NewPopulation::ProcessFrame()
{
    m_Detail->Refresh(false);
}

void LowInterfaceDomain_NewPopulation::ProcessFrame(int64_t gameFrameMs)
{
    // Negative frame times count as 0. The counter starts at 501, so the first call applies at
    // once; after that, 16 ms frames pass the limit on the 32nd, at 512 ms. The excess is dropped,
    // not carried over.
    m_OverlayElapsed += gameFrameMs > 0 ? gameFrameMs : 0;
    if (m_OverlayElapsed <= OVERLAY_MS)
        return;
    m_OverlayElapsed = 0;
    ApplyOverlay();
}

void LowInterfaceDomain_NewPopulation::OnOverlayButton(qoWidget* button)
{
    int32_t overlay = NO_OVERLAY;
    // The null test matters because a button that was not found is stored as null and would
    // otherwise match a null argument.
    for (int32_t i = 0; i < OVERLAY_COUNT; ++i)
        if (button != nullptr && button == m_OverlayButtons[i])
            overlay = i;
    if (overlay == NO_OVERLAY)
        return;
    // A second click on the chosen overlay switches it off, leaving the selection and the culture
    // as they are.
    if (overlay == m_Overlay)
    {
        ClearOverlay();
        return;
    }
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Unselect(nullptr, false);
    if (m_Overlay != NO_OVERLAY)
        SetButtonState(m_OverlayButtons[m_Overlay], 1);
    SetButtonState(button, 2);
    m_Overlay = overlay;
    // A new overlay always starts with all cultures, so a culture has to be picked after the
    // overlay to take effect.
    for (qoWidget* culture : m_CultureButtons)
        SetButtonState(culture, 1);
    m_Culture = ALL_CULTURES;
    SetButtonState(m_CultureButtons[6], 2);
    ApplyOverlay();
}

void LowInterfaceDomain_NewPopulation::OnCultureButton(qoWidget* button)
{
    if (button == nullptr)
        return;
    for (qoWidget* culture : m_CultureButtons)
        if (culture != button)
            SetButtonState(culture, 1);
    SetButtonState(button, 2);
    m_Culture = CultureOfButton(button->GetName().c_str());
    // Recolours at once if an overlay is chosen; otherwise only the stored culture changes.
    ApplyOverlay();
}

void LowInterfaceDomain_NewPopulation::OnInfoButton()
{
    PopulationCloseConstruction();
    qoWidget* window = m_Detail->GetWindow();
    // An open graph or work window counts as open too, so the click then takes the closing path
    // and does not show the detail table.
    const bool open = (window != nullptr && window->IsVisible()) ||
                      (m_Graphs->GetWindow() != nullptr && m_Graphs->GetWindow()->IsVisible()) ||
                      (m_Graphs->GetWorkWindow() != nullptr && m_Graphs->GetWorkWindow()->IsVisible());
    if (open)
    {
        PopulationShown(window, false);
        SetButtonState(m_InfoButton, 1);
        ResetHints();
        return;
    }
    PopulationShown(window, true);
    m_Detail->Refresh(true);
    ResetHints();
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Unselect(nullptr, false);
}

void LowInterfaceDomain_NewPopulation::OnHintButton(qoWidget* button)
{
    PopulationCloseConstruction();
    // Read before ResetHints, which puts the three hint buttons back to 1 and would lose the
    // answer. Only a button in state 2 gets its hint opened; in another state the click just
    // closes everything.
    const bool pushed = GetButtonState(button) == 2;
    PopulationShown(m_Detail->GetWindow(), false);
    SetButtonState(m_InfoButton, 1);
    ResetHints();
    if (!pushed)
        return;
    for (int32_t i = 0; i < 3; ++i)
        if (m_HintButtons[i] == button)
        {
            SetButtonState(button, 2);
            PopulationShown(m_Hints[i], true);
        }
}
