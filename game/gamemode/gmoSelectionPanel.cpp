// gmoSelectionPanel: the contract of the selection panels and the opening steps the building panels share.
#include "gmoSelectionPanel.h"

#include "entBase.h"
#include "genCameraModule.h"
#include "gmoFindWidget.h"
#include "gmoInterfacePanel.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "simBuildingColor.h"
#include "simCitoyenSelection.h"
#include "uniDemolition.h"
#include "uniSelectionModule.h"

#include <cstdio>
#include <string>
#include <string_view>

// Holds what the selection panels have in common: finding widgets by name, binding clicks and the
// opening sequence of a building panel. FindCommon stores the owner name and the widgets, and
// leaves the panel hidden. ShowBuilding then keeps the entity in m_Entity and calls the virtual
// Refresh, from which a derived panel can use FillTitle, FillEnergy and
// HideDestructionWhenProtected, which all read that entity's prototype. A widget that was not
// found stays null, and the helpers skip it. Click handlers are static because they go into widget
// callback tables, so they work from the clicked widget and the global managers. Release only
// drops pointers and deletes no widget.
void gmoSelectionPanel::Release()
{
    m_Entity = nullptr;
    m_Root = nullptr;
    m_Destruction = nullptr;
    m_HintButton = nullptr;
    m_HintWindow = nullptr;
    m_TitleList = nullptr;
}

// Searches under m_Owner, so FindCommon has to run first; before it, the default owner name of the
// base class would be used.
void gmoSelectionPanel::FindTitle(const char* title)
{
    m_TitleList = gmoFindWidget(title, m_Owner);
}

void gmoSelectionPanel::FillTitle(uint32_t variant, bool addressed)
{
    const proPrototype* prototype = m_Entity != nullptr ? m_Entity->GetPrototype() : nullptr;
    if (prototype == nullptr || m_TitleList == nullptr)
        return;
    qkUniString name;
    prototype->GetVariantName(name, variant);
    if (addressed)
        AddressTitle(*m_Entity, name);
    SetTitleText(m_TitleList, name);
}

// The shortcut applies only to a list box with exactly one line, whose first cell is compared with
// the wanted text by content and length. A widget of another type, an empty list, several lines or
// a missing cell all fall through to SetText.
void gmoSelectionPanel::SetTitleText(qoWidget* list, const qkUniString& text)
{
    if (list == nullptr)
        return;
    if (const auto* box = dynamic_cast<const qoWidgetListBox*>(list); box != nullptr && box->GetNbLines() == 1)
    {
        const qoWidgetListBoxLine* line = box->GetLine(0);
        const qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
        if (cell != nullptr)
        {
            const qkUniString& shown = cell->GetText();
            const std::u16string_view now(shown.c_str() != nullptr ? shown.c_str() : u"", shown.GetLength());
            const std::u16string_view wanted(text.c_str() != nullptr ? text.c_str() : u"", text.GetLength());
            if (now == wanted)
                return;
        }
    }
    list->SetText(text);
}

void gmoSelectionPanel::AddressTitle(const entBase& entity, qkUniString& name)
{
    if (entity.HasAddress())
        return;
    // Sprintf writes into name, so its argument has to come from a separate copy of the text.
    const qkUniString named = name;
    name.Sprintf(u"%s No Address !", named.c_str());
}

bool gmoSelectionPanel::IsOpen() const
{
    return m_Root != nullptr && m_Root->IsVisible();
}

bool gmoSelectionPanel::OnDestructionClick(qoWidget*, int32_t, const qoMouseState*)
{
    // The click counts as handled even when there is no selection module or no demolition to run.
    if (uniSelectionModule* selection = uniSelectionModule::Get(); selection != nullptr)
        if (uniDemolition* demolition = selection->GetDemolition())
            demolition->DemolishSelection();
    return true;
}

void gmoSelectionPanel::SetShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// The window's name is what follows the 14 characters of the prefix: a button called
// "BUT_OPENCLOSE_ABC" drives the widget "ABC". The name must be longer than the prefix, so a bare
// prefix never leads to a search for an empty name. Button state 2 means pushed. A button whose
// name does not match changes nothing, yet its click is still reported as handled.
bool gmoSelectionPanel::OnHintClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    // The window is found by the button's name: "BUT_OPENCLOSE_" and the window's name.
    if (widget == nullptr || qoWidgetManager::Get() == nullptr)
        return false;
    const std::string name = widget->GetName().c_str();
    const std::string prefix = "BUT_OPENCLOSE_";
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
        SetShown(qoWidgetManager::Get()->FindWidget(name.c_str() + prefix.size()),
                 gmoInterfacePanel::GetButtonState(widget) == 2);
    return true;
}

void gmoSelectionPanel::FindCommon(const char* owner, const char* root, const char* destruction, const char* hintButton,
                                   const char* hintWindow)
{
    // Only the pointer is kept, so the owner string must outlive the panel, as a string literal
    // does.
    m_Owner = owner;
    m_Root = gmoFindWidget(root, owner);
    m_Destruction = destruction != nullptr ? gmoFindWidget(destruction, owner) : nullptr;
    m_HintButton = hintButton != nullptr ? gmoFindWidget(hintButton, owner) : nullptr;
    m_HintWindow = hintWindow != nullptr ? gmoFindWidget(hintWindow, owner) : nullptr;
    if (m_Destruction != nullptr)
        m_Destruction->CreateCallbackTable()->m_OnButtonUp = OnDestructionClick;
    if (m_HintButton != nullptr)
        m_HintButton->CreateCallbackTable()->m_OnButtonUp = OnHintClick;
    SetShown(m_Root, false);
    ResetHint();
}

void gmoSelectionPanel::ResetHint()
{
    gmoInterfacePanel::SetButtonState(m_HintButton, 1);
    SetShown(m_HintWindow, false);
}

void gmoSelectionPanel::ApplyHint()
{
    if (m_HintWindow != nullptr)
        SetShown(m_HintWindow, gmoInterfacePanel::GetButtonState(m_HintButton) == 2);
}

// The entity is stored before Refresh runs, because the fill helpers read m_Entity. With null the
// root is hidden, the hint goes back to its closed state and the method returns early, leaving the
// building colouring untouched. The periodic refresh comes through here as well, so ApplyHint at
// the end follows the button's present state and does not close a hint the player opened.
void gmoSelectionPanel::ShowBuilding(entBase* entity, bool serviceArea)
{
    if (m_Destruction != nullptr)
        m_Destruction->SetInfoString(qkUniString());
    m_Entity = entity;
    if (entity == nullptr)
    {
        SetShown(m_Root, false);
        ResetHint();
        return;
    }
    SetShown(m_Root, true);
    Refresh();
    simBuildingColor::SetDisplayFlag(0, 1);
    if (serviceArea)
        simBuildingColor::ShowCoverage(entity);
    else
        simBuildingColor::HighlightEntity(entity);
    if (m_Destruction != nullptr)
    {
        const qoWidgetManager* widgets = qoWidgetManager::Get();
        qkUniString text =
            widgets != nullptr ? widgets->GetTextTable().GetText("TEXT_DESTRUCTION_COST") : qkUniString();
        // A blank, a sign, ten digits and the terminator need 13 characters, so any 32-bit amount
        // fits.
        char cost[24];
        std::snprintf(cost, sizeof(cost), " %d", int32_t(entity->GetDestructionCost()));
        text.Append(qkToWideString(qkString(cost)));
        m_Destruction->SetInfoString(text);
    }
    ApplyHint();
}

// The cast relies on the user value having been stored under the Citizen kind.
bool gmoSelectionPanel::OnWorkerCaseClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    auto* citizen = static_cast<simCitoyen*>(gmoUserValue::GetPointer(widget, gmoUserKind::Citizen));
    if (citizen == nullptr)
        return false;
    if (simCitoyenSelection* selection = simCitoyenSelection::GetInstance())
        selection->SelectSomeoneAsACitoyen(citizen);
    if (genCameraModule* camera = genCameraModule::Get())
        camera->SetCameraType(0, true);
    return true;
}

void gmoSelectionPanel::FillEnergy(qoWidget* electricity, qoWidget* waste, int32_t occupants) const
{
    const proPrototype* prototype = m_Entity != nullptr ? m_Entity->GetPrototype() : nullptr;
    if (prototype == nullptr)
        return;
    // Each total is a fixed part plus a part per occupant: with figures of 10 and 2.5 and 3
    // occupants, 10 + 2.5 * 3 = 17.5 is shown as 17. The first pair of month figures gives the
    // electricity and the second pair the waste.
    const float n = float(occupants);
    const int32_t values[2] = {int32_t(prototype->m_MonthFigures[0] + prototype->m_MonthFigures[1] * n),
                               int32_t(prototype->m_MonthFigures[2] + prototype->m_MonthFigures[3] * n)};
    qoWidget* const texts[2] = {electricity, waste};
    for (int32_t i = 0; i < 2; ++i)
        if (texts[i] != nullptr)
        {
            char text[16];
            std::snprintf(text, sizeof(text), "%d", values[i]);
            texts[i]->SetText(qkToWideString(qkString(text)));
        }
}

// Works on m_Entity, so it has to be called after the entity is set.
void gmoSelectionPanel::HideDestructionWhenProtected(bool townHallToo)
{
    const proPrototype* prototype = m_Entity != nullptr ? m_Entity->GetPrototype() : nullptr;
    if (prototype != nullptr && (prototype->m_CantBeDemolished || (townHallToo && prototype->m_IsCityHall)))
        SetShown(m_Destruction, false);
}
