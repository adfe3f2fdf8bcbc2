// simTerritoryWindow: the territory window's controls, handlers and refreshes.
#include "simTerritoryWindow.h"

#include "genModuleEvent.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopColourDialog.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"

#include <algorithm>
#include <string>

namespace {

// The window that the free hook functions below act on. The constructor sets it and the destructor
// clears it; while it is null the visibility hook answers false and the refresh hook does nothing.
simTerritoryWindow* s_Window = nullptr;

// A territory's m_Kind is an index into this table: the type list is filled in this order and the
// chosen position is stored unchanged, so picking "Invasion" stores 2. Reordering the names would
// change what existing values mean.
const char* const s_TerritoryKinds[4] = {"Brigand", "Fief", "Invasion", "Player"};
// The territory controls, enabled together while a territory is current.
const int32_t s_TerritoryControls[] = {4081, 2040, 2028, 4082, 4090, 4093, 4092, 4089,
                                       4088, 4102, 4101, 4097, 4100, 4104, 4103, 4105};

bool IsVisibleHook()
{
    return s_Window != nullptr && s_Window->IsVisible();
}

// The count and details of the selected district are refreshed on every call. The territory list
// and its controls, which take a full refill, are refreshed only when the caller asks for them.
void RefreshHook(bool territories)
{
    if (s_Window == nullptr)
        return;
    if (territories)
        s_Window->RefreshTerritories(true);
    s_Window->RefreshCellInfo();
}

} // namespace

// Builds the controls inside a hidden frame, then publishes the window and installs the hooks.
// Publishing comes last so that a hook cannot reach a window whose controls do not exist yet. The
// module is held by reference and used by nearly every handler, so it has to outlive the window.
simTerritoryWindow::simTerritoryWindow(simTerritoryModule& module) : m_Module(module)
{
    m_Frame = new pfDesktopFrame(nullptr, ID_DIALOG);
    m_Frame->SetText("Territory");
    Build();
    m_Frame->Show(false);
    s_Window = this;
    simTerritoryHooks& hooks = simGetTerritoryHooks();
    hooks.m_IsTerritoryWindowVisible = IsVisibleHook;
    hooks.m_RefreshTerritoryWindow = RefreshHook;
}

simTerritoryWindow::~simTerritoryWindow()
{
    // Only the published window withdraws the hooks. If a later window has taken over s_Window,
    // destroying the earlier one leaves the later one's hooks installed.
    if (s_Window == this)
    {
        s_Window = nullptr;
        simTerritoryHooks& hooks = simGetTerritoryHooks();
        hooks.m_IsTerritoryWindowVisible = nullptr;
        hooks.m_RefreshTerritoryWindow = nullptr;
    }
    delete m_Frame;
}

simTerritoryWindow* simTerritoryWindow::Get()
{
    return s_Window;
}

pfDesktopWindow* simTerritoryWindow::Find(int32_t id) const
{
    return m_Frame->FindChild(id);
}

// Creates the controls and attaches their handlers. The handlers capture this window and read the
// current territory or selected district from the module at the moment they run, so no control
// keeps a pointer to either.
void simTerritoryWindow::Build()
{
    pfDesktopFrame* f = m_Frame;
    auto button = [f](int32_t id, const char* text) {
        auto* b = new pfDesktopPushButton(f, id);
        b->SetText(text);
        return b;
    };
    auto* territories = new pfDesktopComboBox(f, ID_TERRITORIES);
    territories->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) {
        const auto& list = m_Module.GetTerritories();
        // Positions in the list box match positions in the module's list because
        // RefreshTerritories fills it in that order. A position outside the list gives null: with
        // three territories, 3 or -1 clears the current one, and the refresh that follows then
        // falls back to the first.
        m_Module.SetCurrentTerritory(selection >= 0 && size_t(selection) < list.size() ? list[size_t(selection)]
                                                                                       : nullptr);
        RefreshTerritories(true);
    });
    (new pfDesktopLabel(f, 4082))->SetText("Select territory :");
    button(ID_CREATE, "Create")->SetClickHandler([this](pfDesktopPushButton&) {
        simTerritory* territory = m_Module.AddTerritory();
        territory->m_Kind = simTerritory::KIND_PLAYER;
        territory->SetName("NEW_TERRITORY");
        // Made current before the refresh, so that the refilled list selects the new territory and
        // the name box shows its name.
        m_Module.SetCurrentTerritory(territory);
        RefreshTerritories(true);
    });
    button(ID_REMOVE, "Remove")->SetClickHandler([this](pfDesktopPushButton&) {
        // The player territory stays: the module keeps one at every moment.
        simTerritory* current = m_Module.GetCurrentTerritory();
        if (current == nullptr || current->m_Kind == simTerritory::KIND_PLAYER)
            return;
        m_Module.RemoveTerritory(current);
        RefreshTerritories(true);
    });
    auto* kind = new pfDesktopComboBox(f, ID_KIND);
    kind->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) {
        // A selection of -1 means that no entry is chosen, and the kind then stays as it is.
        if (simTerritory* territory = m_Module.GetCurrentTerritory(); territory != nullptr && selection >= 0)
            territory->m_Kind = selection;
        RefreshTerritoryControls();
    });
    new pfDesktopPanel(f, ID_SWATCH);
    button(ID_COLOUR, "...")->SetClickHandler([this](pfDesktopPushButton&) { ChooseColour(); });
    auto* name = new pfDesktopEditBox(f, ID_NAME);
    name->SetChangeHandler([this](pfDesktopEditBox& box) {
        if (simTerritory* territory = m_Module.GetCurrentTerritory())
            territory->SetName(box.GetText().substr(0, MAX_NAME).c_str());
        // The refresh leaves out the details because RefreshTerritoryControls would write the name
        // box again and disable it while the user is still typing. The list box is still refilled,
        // so it shows the new name at once.
        RefreshTerritories(false);
    });
    button(ID_CREATE_BORDERS, "Create borders")->SetClickHandler([](pfDesktopPushButton&) {
        simGetTerritoryHooks().m_StartBorderPlacement();
    });
    button(ID_REMOVE_BORDERS, "Remove borders")->SetClickHandler([this](pfDesktopPushButton&) {
        // The tool buttons only choose which mouse action the module binds; the work on borders
        // and districts happens in the module when the mouse is used.
        m_Module.SelectTool(simTerritoryModule::TOOL_REMOVE_BORDERS);
    });
    button(ID_PICK, "Pick")->SetClickHandler([this](pfDesktopPushButton&) {
        m_Module.SelectTool(simTerritoryModule::TOOL_PICK);
    });
    button(ID_PAINT, "Paint cell")->SetClickHandler([this](pfDesktopPushButton&) {
        m_Module.SelectTool(simTerritoryModule::TOOL_PAINT);
    });
    button(ID_UNPAINT, "Unpaint cell")->SetClickHandler([this](pfDesktopPushButton&) {
        m_Module.SelectTool(simTerritoryModule::TOOL_UNPAINT);
    });
    // "Draw Path" starts the paint tool as "Paint cell" does.
    auto* path = new pfDesktopCheckBox(f, ID_DRAW_PATH);
    path->SetText("Draw Path");
    path->SetClickHandler([this](pfDesktopCheckBox&, bool) { m_Module.SelectTool(simTerritoryModule::TOOL_PAINT); });
    auto* blocked = new pfDesktopCheckBox(f, ID_BLOCKED);
    blocked->SetText("Cellule bloquée");
    blocked->SetClickHandler([this](pfDesktopCheckBox&, bool checked) {
        // The box acts on the selected district, not on the current territory; without a selected
        // district the click changes nothing.
        if (simTerritoryCell* cell = m_Module.GetSelectedCell())
        {
            cell->m_Blocked = checked ? 1 : 0;
            m_Module.SetNeedUpdate();
        }
    });
    auto* alpha = new pfDesktopEditBox(f, ID_ALPHA);
    alpha->SetChangeHandler([this](pfDesktopEditBox&) { m_Module.SetNeedUpdate(); });
    (new pfDesktopLabel(f, 4093))->SetText("Alpha Terr.");
    new pfDesktopEditBox(f, ID_CELL_EDIT);
    button(ID_RESET, "Reset")->SetClickHandler([this](pfDesktopPushButton&) {
        Control<pfDesktopEditBox>(ID_CELL_EDIT)->SetText("");
        // The selection is dropped before the refresh, since RefreshCellInfo reads it from the
        // module and disables the district controls only once it is null.
        m_Module.CancelCellSelection();
        RefreshCellInfo();
    });
    // The elements of a braced list in a range-based for must share one type, hence the cast
    // beside the plain numbers.
    for (int32_t id : {4088, int32_t(ID_CELL_LABEL), 4101, 4102, 4103, 4104, 4105})
        new pfDesktopLabel(f, id);
    new pfDesktopCheckBox(f, ID_CHECK_4089);
    new pfDesktopLabel(f, ID_CELL_COUNT);
    new pfDesktopLabel(f, ID_CELL_ID);
    new pfDesktopLabel(f, ID_OWNER);
}

// Lets the user pick the current territory's colour. The dialog works on the low 24 bits and the
// top byte is put back as 0xFF: a stored 0xFF336699 is offered as 0x336699, and a choice of
// 0x112233 is stored as 0xFF112233. When the dialog returns false the territory keeps its colour.
void simTerritoryWindow::ChooseColour()
{
    simTerritory* territory = m_Module.GetCurrentTerritory();
    if (territory == nullptr)
        return;
    pfDesktopColourRequest request;
    request.m_Title = "Territory colour";
    request.m_Colour = territory->m_Colour & 0xFFFFFFu;
    request.m_Full = true;
    request.m_Owner = m_Frame;
    uint32_t colour = 0;
    if (!pfDesktopColourDialog::Show(request, colour))
        return;
    territory->m_Colour = 0xFF000000u | (colour & 0xFFFFFFu);
    m_Module.SetNeedUpdate();
    Paint();
}

// Showing refills the controls and makes the first territory current if there is none. Hiding
// drops both the current territory and the selected district, so neither stays chosen in the
// module. The update flag is raised both ways because what the module draws depends on whether
// this window is shown.
void simTerritoryWindow::Show(bool shown)
{
    m_Frame->Show(shown);
    if (shown)
        RefreshTerritories(true);
    else
    {
        m_Module.SetCurrentTerritory(nullptr);
        m_Module.SetSelectedCell(nullptr);
    }
    m_Module.SetNeedUpdate();
}

bool simTerritoryWindow::IsVisible() const
{
    return m_Frame->IsShown();
}

// Recomputes the swatch from the current territory without the top byte. The result is 0 for black
// and also when no territory is current.
uint32_t simTerritoryWindow::Paint()
{
    const simTerritory* territory = m_Module.GetCurrentTerritory();
    m_Swatch = territory != nullptr ? territory->m_Colour & 0xFFFFFFu : 0;
    return m_Swatch;
}

void simTerritoryWindow::RefreshTerritories(bool controls)
{
    const auto& list = m_Module.GetTerritories();
    auto* combo = Control<pfDesktopComboBox>(ID_TERRITORIES);
    combo->Clear();
    for (const simTerritory* territory : list)
        combo->AddItem(territory->m_Name.c_str());
    // The default is chosen before the code below reads the current territory, so "Remove", the
    // list selection, the details and the swatch all refer to the same one. It stays null only
    // when the list is empty.
    if (m_Module.GetCurrentTerritory() == nullptr && !list.empty())
        m_Module.SetCurrentTerritory(list.front());
    simTerritory* current = m_Module.GetCurrentTerritory();
    Control<pfDesktopWindow>(ID_REMOVE)->Enable(current != nullptr && current->m_Kind != simTerritory::KIND_PLAYER);
    const auto found = std::find(list.begin(), list.end(), current);
    // A current territory that is not in the list gives -1, which leaves no entry selected.
    combo->SetSelection(found != list.end() ? int32_t(found - list.begin()) : -1);
    if (controls)
        RefreshTerritoryControls();
    Paint();
}

void simTerritoryWindow::RefreshTerritoryControls()
{
    simTerritory* current = m_Module.GetCurrentTerritory();
    // This loop has to run before the block at the end, which disables some of the same controls
    // again. Identifiers for which the frame has no control are skipped.
    for (int32_t id : s_TerritoryControls)
        if (pfDesktopWindow* control = Find(id))
            control->Enable(current != nullptr);
    auto* kind = Control<pfDesktopComboBox>(ID_KIND);
    if (current != nullptr)
    {
        // The list is emptied first, since this runs on every refresh and the names would
        // otherwise pile up. The entries are added before the kind is selected, because the kind
        // is a position among them.
        kind->Clear();
        for (const char* name : s_TerritoryKinds)
            kind->AddItem(name);
        kind->SetSelection(current->m_Kind);
        Control<pfDesktopEditBox>(ID_NAME)->SetText(current->m_Name.c_str());
    }
    // After every refresh of the details "Remove", "Paint cell", the type, the name and the active box are
    // disabled, whatever the territory's kind; only a rename (a refresh without details) enables "Remove" again
    // for a territory that is not the player's. The paint tool stays reachable through "Draw Path".
    if (current != nullptr)
        for (int32_t id :
             {int32_t(ID_REMOVE), int32_t(ID_PAINT), int32_t(ID_KIND), int32_t(ID_NAME), int32_t(ID_CHECK_4089)})
            Find(id)->Enable(false);
}

// Shows the district count and the selected district's identifier, owner and blocked state. The
// count is updated even without a selection; the other texts then keep their last values and the
// identifier, its label and the blocked box are disabled.
void simTerritoryWindow::RefreshCellInfo()
{
    Control<pfDesktopWindow>(ID_CELL_COUNT)->SetText(std::to_string(m_Module.GetCells().size()));
    const simTerritoryCell* cell = m_Module.GetSelectedCell();
    for (int32_t id : {int32_t(ID_CELL_ID), int32_t(ID_CELL_LABEL), int32_t(ID_BLOCKED)})
        Find(id)->Enable(cell != nullptr);
    if (cell == nullptr)
        return;
    Control<pfDesktopWindow>(ID_CELL_ID)->SetText(cell->m_Identifier.c_str());
    // A district that belongs to no territory shows an empty owner.
    Control<pfDesktopWindow>(ID_OWNER)->SetText(cell->m_Owner != nullptr ? cell->m_Owner->m_Name.c_str() : "");
    Control<pfDesktopCheckBox>(ID_BLOCKED)->SetChecked(cell->m_Blocked != 0);
}
