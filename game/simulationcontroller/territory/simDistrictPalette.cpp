// simDistrictPalette: the district palette's controls, handlers and refresh.
#include "simDistrictPalette.h"

#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPushButton.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Creates the palette's controls and ties them to the territory module. Data runs both ways: a
// handler writes to the selected district or calls the module, and Refresh copies the state of
// both back into the controls. The handlers ask the module for the selection on every event and
// keep no district pointer, so they cope with a changed or empty selection. While Refresh runs,
// m_Refreshing stops the edit boxes from treating its text as user input.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

} // namespace

// The frame starts hidden, and its controls are not kept in members but found again by their id.
// The handlers capture this, so they must not run once the palette is gone.
simDistrictPalette::simDistrictPalette(simTerritoryModule& module) : m_Module(module)
{
    pfDesktopFrame* f = m_Frame = new pfDesktopFrame(nullptr, ID_PALETTE);
    f->SetText("Districts");
    auto button = [f](int32_t id, const char* text) {
        auto* b = new pfDesktopPushButton(f, id);
        b->SetText(text);
        return b;
    };
    auto check = [f](int32_t id, const char* text) {
        auto* b = new pfDesktopCheckBox(f, id);
        b->SetText(text);
        return b;
    };
    // Every edit box goes through this guard. Without it, a change raised while Refresh fills the
    // boxes would be applied to the district as if it had been typed.
    auto edit = [this, f](int32_t id, auto apply) {
        auto* box = new pfDesktopEditBox(f, id);
        box->SetChangeHandler([this, apply](pfDesktopEditBox& changed) {
            if (!m_Refreshing)
                apply(changed.GetText());
        });
        return box;
    };
    button(ID_PICK_PARCEL, "Pick parcel")->SetClickHandler([this](pfDesktopPushButton&) {
        m_Module.SelectTool(simTerritoryModule::TOOL_PICK_PARCEL);
    });
    // The clicked state is ignored: the module toggles the ownership, and Refresh then sets the
    // box to what really holds.
    check(ID_PLAYER_OWNED, "Player owned parcel")->SetClickHandler([this](pfDesktopCheckBox&, bool) {
        m_Module.TogglePlayerCell();
        Refresh();
    });
    check(ID_BLOCKED, "Blocked")->SetClickHandler([this](pfDesktopCheckBox&, bool checked) {
        if (simTerritoryCell* cell = m_Module.GetSelectedCell())
            cell->m_Blocked = checked ? 1 : 0;
        m_Module.SetNeedUpdate();
    });
    edit(ID_NAME, [this](const std::string& text) {
        if (simTerritoryCell* cell = m_Module.GetSelectedCell())
            cell->m_Name = text.c_str();
        m_Module.SetNeedUpdate();
    });
    // Text without a leading number reads as 0, so emptying the box sets the cost to 0.
    edit(ID_COST, [this](const std::string& text) {
        if (simTerritoryCell* cell = m_Module.GetSelectedCell())
            cell->m_Cost = std::strtof(text.c_str(), nullptr);
        m_Module.SetNeedUpdate();
    });
    // Parsing stops at the first character that is no digit, so "3x" gives 3. Refresh then shows
    // the level that the district holds.
    edit(ID_LEVEL, [this](const std::string& text) {
        m_Module.SetSelectedRequiredLevel(int32_t(std::strtol(text.c_str(), nullptr, 10)));
        Refresh();
    });
    button(ID_DEFAULT, "Default")->SetClickHandler([this](pfDesktopPushButton&) {
        if (simTerritoryCell* cell = m_Module.GetSelectedCell())
            cell->ResetCost(m_Module.GetCostPerSquareMetre());
        m_Module.SetNeedUpdate();
        Refresh();
    });
    button(ID_RESET_ALL_COSTS, "Reset all costs")->SetClickHandler([this](pfDesktopPushButton&) {
        m_Module.ResetAllCosts();
        Refresh();
    });
    edit(ID_COST_M2,
         [this](const std::string& text) { m_Module.SetCostPerSquareMetre(std::strtof(text.c_str(), nullptr)); });
    new pfDesktopLabel(f, ID_PARCEL_COUNT);
    button(ID_RESET_PUZZLE, "Reset puzzle")->SetClickHandler([this](pfDesktopPushButton&) {
        m_Module.Reset();
        Refresh();
    });
    button(ID_REBUILD, "Rebuild")->SetClickHandler([](pfDesktopPushButton&) {
        simGetTerritoryHooks().m_RedrawWholeTerritoryMap();
    });
    f->Show(false);
}

// A palette that is still shown has to switch the editor view off itself; Show(false) has done so
// for a hidden one. The module must therefore outlive the palette.
simDistrictPalette::~simDistrictPalette()
{
    if (m_Frame->IsShown())
        m_Module.SetEditorView(false);
    delete m_Frame;
}

// Control casts this result without a check, so its caller must name the type that the id was
// created with.
pfDesktopWindow* simDistrictPalette::Find(int32_t id) const
{
    return m_Frame->FindChild(id);
}

void simDistrictPalette::Show(bool shown)
{
    m_Frame->Show(shown);
    m_Module.SetEditorView(shown);
    if (shown)
        Refresh();
}

void simDistrictPalette::Refresh()
{
    m_Refreshing = true;
    const simTerritoryCell* cell = m_Module.GetSelectedCell();
    Control<pfDesktopCheckBox>(ID_PLAYER_OWNED)->SetChecked(cell != nullptr && cell->IsPlayerOwned());
    Control<pfDesktopCheckBox>(ID_BLOCKED)->SetChecked(cell != nullptr && cell->m_Blocked != 0);
    Control<pfDesktopEditBox>(ID_NAME)->SetText(cell != nullptr ? cell->m_Name.c_str() : "");
    Control<pfDesktopEditBox>(ID_COST)->SetText(cell != nullptr ? Number(cell->m_Cost) : "");
    Control<pfDesktopEditBox>(ID_LEVEL)->SetText(cell != nullptr ? std::to_string(cell->m_RequiredLevel) : "");
    // These controls act on the selected district and are disabled without one; the others work on
    // the whole module and stay usable.
    for (int32_t id : {int32_t(ID_PLAYER_OWNED), int32_t(ID_BLOCKED), int32_t(ID_NAME), int32_t(ID_COST),
                       int32_t(ID_LEVEL), int32_t(ID_DEFAULT)})
        Find(id)->Enable(cell != nullptr);
    Control<pfDesktopEditBox>(ID_COST_M2)->SetText(Number(m_Module.GetCostPerSquareMetre()));
    Control<pfDesktopWindow>(ID_PARCEL_COUNT)->SetText(std::to_string(m_Module.GetCells().size()));
    m_Refreshing = false;
}
