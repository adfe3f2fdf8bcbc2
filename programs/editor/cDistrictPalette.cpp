// cDistrictPalette: the district puzzle's buttons and the selected parcel's edits, on the territory module.
#include "cDistrictPalette.h"

#include "entPosing.h"
#include "genModuleEvent.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPushButton.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "srdRoadManager.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// "%g" keeps six significant digits: 12.50 shows as "12.5" and 1234567 as "1.23457e+06". The shown
// text can thus be rounder than the stored value and must not be read back as typed, which
// m_Filling prevents.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// A typed real number: false for a text that is not a finite number, which changes nothing.
bool ReadFinite(const std::string& text, float& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double read = std::strtod(start, &end);
    // strtod takes the leading number, so "12abc" gives 12, while an empty text or "abc" leaves
    // end at start and fails. "inf" and "nan" fail the finite test. The 3.4e38 limit lies just
    // under the largest float, so "1e39", finite as a double, is refused before the conversion.
    if (end == start || !std::isfinite(read) || std::fabs(read) > 3.4e38)
        return false;
    value = float(read);
    return true;
}

} // namespace

// Builds all the controls and their handlers. The handlers fetch the module and the selected
// parcel when they fire and capture neither, so they act on whatever is current at that moment.
cDistrictPalette::cDistrictPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "District Palette", parent)
{
    pfDesktopWindow* window = GetWindow();
    // Without a parent the palette is a window of its own and needs its own place and size.
    if (parent == nullptr)
        window->Move(0, 0, 290, 700);
    const auto label = [window](const char* text, int32_t x, int32_t y, int32_t width) {
        auto* made = new pfDesktopLabel(window, -1);
        made->SetText(text);
        made->Move(x, y, width, 18);
        return made;
    };
    const auto group = [window](const char* text, int32_t x, int32_t y, int32_t width, int32_t height) {
        auto* made = new pfDesktopGroupBox(window, -1);
        made->SetText(text);
        made->Move(x, y, width, height);
    };
    // The action is copied into the click handler, because it must outlive this constructor.
    const auto button = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width, auto clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->SetText(text);
        made->Move(x, y, width, 24);
        made->SetClickHandler([clicked](pfDesktopPushButton&) { clicked(); });
    };
    const auto check = [window](int32_t id, const char* text, int32_t x, int32_t y, auto clicked) {
        auto* made = new pfDesktopCheckBox(window, id);
        made->SetText(text);
        made->Move(x, y, 260, 20);
        made->SetClickHandler([clicked](pfDesktopCheckBox&, bool checked) { clicked(checked); });
    };
    // All edits pass through this wrapper, so the m_Filling test covers each of them; an edit made
    // without it would write back the texts that RefreshControls puts in.
    const auto edit = [this, window](int32_t id, int32_t x, int32_t y, int32_t width, auto changed) {
        auto* made = new pfDesktopEditBox(window, id);
        made->Move(x, y, width, 22);
        made->SetChangeHandler([this, changed](pfDesktopEditBox& box) {
            if (!m_Filling)
                changed(box.GetText());
        });
    };

    label("District palette", 8, 6, 260);
    group("Puzzle", 4, 28, 290, 220);
    button(ID_RESET_PUZZLE, "Reset puzzle", 12, 48, 130, [] {
        if (simTerritoryModule* module = Module())
            module->Reset();
    });
    button(ID_REBUILD, "Rebuild", 150, 48, 130, [] { simGetTerritoryHooks().m_RedrawWholeTerritoryMap(); });
    label("Parcel borders :", 12, 82, 260);
    button(ID_CREATE_BORDERS, "Create borders", 12, 102, 130, [] {
        if (entPosing* posing = entPosing::Get())
            posing->StartPosing(4, true);
    });
    button(ID_REMOVE_BORDERS, "Remove borders", 150, 102, 130, [] {
        if (simTerritoryModule* module = Module())
            module->SelectTool(simTerritoryModule::TOOL_REMOVE_BORDERS);
    });
    label("Parcel count :", 12, 138, 110);
    m_Count = new pfDesktopLabel(window, ID_PARCEL_COUNT);
    m_Count->Move(130, 138, 100, 18);
    label("Cost m2 :", 12, 170, 110);
    // Runs at each change of the text. A text that is not a number, such as an edit emptied for
    // retyping, leaves the cost as it was.
    edit(ID_COST_M2, 130, 168, 90, [](const std::string& text) {
        simTerritoryModule* module = Module();
        float cost = 0.0f;
        if (module != nullptr && ReadFinite(text, cost))
            module->SetCostPerSquareMetre(cost);
    });
    button(ID_RESET_ALL_COSTS, "Reset all costs", 12, 204, 130, [this] {
        if (simTerritoryModule* module = Module())
            module->ResetAllCosts();
        // The selected parcel's cost may have changed while the parcel itself is the same, which
        // Refresh would not notice, so the controls are refilled here.
        RefreshControls();
    });

    group("Parcel edition", 4, 256, 290, 250);
    button(ID_PICK_PARCEL, "Pick parcel", 12, 276, 130, [] {
        if (simTerritoryModule* module = Module())
            module->SelectTool(simTerritoryModule::TOOL_PICK_PARCEL);
    });
    label("Cost :", 12, 312, 110);
    edit(ID_COST, 130, 310, 90, [](const std::string& text) {
        simTerritoryCell* cell = Selected();
        float cost = 0.0f;
        if (cell != nullptr && ReadFinite(text, cost))
        {
            cell->m_Cost = cost;
            // Module() is not null here, because Selected() gives a cell only when there is a
            // module. The other parcel handlers rely on this too.
            Module()->SetNeedUpdate();
        }
    });
    button(ID_DEFAULT, "Default", 226, 309, 60, [this] {
        if (simTerritoryCell* cell = Selected())
        {
            // Hands the parcel the module's current cost per square metre, so a new value typed
            // above affects it from this click on.
            cell->ResetCost(Module()->GetCostPerSquareMetre());
            Module()->SetNeedUpdate();
        }
        RefreshControls();
    });
    label("Name :", 12, 344, 110);
    edit(ID_NAME, 130, 342, 150, [](const std::string& text) {
        if (simTerritoryCell* cell = Selected())
        {
            // Names are cut to their first 255 bytes: a text of 300 keeps 255 in the parcel, while
            // the edit still shows all of it until the next fill.
            cell->m_Name = text.substr(0, s_MaxNameLength).c_str();
            Module()->SetNeedUpdate();
        }
    });
    label("Player level required :", 12, 376, 150);
    edit(ID_LEVEL, 170, 374, 50, [](const std::string& text) {
        if (simTerritoryCell* cell = Selected())
        {
            // Unlike the costs, a text that is no number is written as well: an emptied edit sets
            // level 0. The edit keeps what was typed, so "7" stays visible while the parcel holds
            // 3, until the controls are refilled.
            cell->m_RequiredLevel = LevelOfText(text);
            Module()->SetNeedUpdate();
        }
    });
    check(ID_BLOCKED, "Blocked For Sale", 12, 408, [this](bool checked) {
        if (simTerritoryCell* cell = Selected())
        {
            cell->m_Blocked = checked ? 1 : 0;
            Module()->SetNeedUpdate();
        }
        RefreshControls();
    });
    // The box's new state is ignored, because the module toggles the ownership itself.
    // RefreshControls then sets the box from the parcel's owner, so it shows the outcome and not
    // merely the click.
    check(ID_PLAYER_OWNED, "Player owned parcel", 12, 436, [this](bool) {
        if (simTerritoryModule* module = Module())
            module->TogglePlayerCell();
        RefreshControls();
    });
    check(ID_ROAD_GRID, "Show road orthogonal grid", 8, 516, [](bool checked) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->m_bDrawGrid = checked ? 1 : 0;
    });
}

simTerritoryModule* cDistrictPalette::Module()
{
    return simTerritoryModule::Get();
}

// Null both without a module and without a selection, so callers need one test for the two cases.
simTerritoryCell* cDistrictPalette::Selected()
{
    const simTerritoryModule* module = Module();
    return module != nullptr ? module->GetSelectedCell() : nullptr;
}

// "2" and "2x" give 2, "7" gives 3, and an empty text gives 0. "-1" becomes 4294967295 as unsigned
// and so ends at 3, not at 0.
uint32_t cDistrictPalette::LevelOfText(const std::string& text)
{
    const uint32_t level = uint32_t(std::strtol(text.c_str(), nullptr, 10));
    return level <= 3 ? level : 3;
}

int32_t cDistrictPalette::OnActivate()
{
    // The editor view is switched on here and off in OnDeactivate; the two must stay paired.
    if (simTerritoryModule* module = Module())
        module->SetEditorView(true);
    m_Shown = nullptr;
    GetCheck(ID_ROAD_GRID).Show(false);
    GetCheck(ID_ROAD_GRID).Enable(false);
    RefreshControls();
    return 0;
}

void cDistrictPalette::OnDeactivate()
{
    if (simTerritoryModule* module = Module())
        module->SetEditorView(false);
}

// Compares only which parcel is selected, not its values. Code that changes the values of the
// parcel already shown must call RefreshControls itself, as the Default button does.
void cDistrictPalette::Refresh()
{
    if (Selected() != m_Shown)
        RefreshControls();
}

// Copies the module's state into the controls and records in m_Shown which parcel they now
// describe, which ends the difference that Refresh looks for.
void cDistrictPalette::RefreshControls()
{
    // Set before the first SetText and cleared after the last. A return added in between would
    // leave it set, and everything typed afterwards would be ignored.
    m_Filling = true;
    const simTerritoryModule* module = Module();
    GetEdit(ID_COST_M2).SetText(module != nullptr ? Number(module->GetCostPerSquareMetre()) : "");
    const simTerritoryCell* cell = Selected();
    m_Shown = cell;
    m_Count->SetText(std::to_string(module != nullptr ? module->GetCells().size() : 0));
    // Without a parcel its controls are disabled but keep their last contents, since the block
    // that fills them is skipped.
    for (int32_t id : {int32_t(ID_PLAYER_OWNED), int32_t(ID_BLOCKED)})
        GetCheck(id).Enable(cell != nullptr);
    for (int32_t id : {int32_t(ID_NAME), int32_t(ID_COST), int32_t(ID_LEVEL)})
        GetEdit(id).Enable(cell != nullptr);
    GetButton(ID_DEFAULT).Enable(cell != nullptr);
    if (cell != nullptr)
    {
        // Any owner at all counts as owned here; the owner is not examined further.
        GetCheck(ID_PLAYER_OWNED).SetChecked(cell->m_Owner != nullptr);
        GetCheck(ID_BLOCKED).SetChecked(cell->m_Blocked != 0);
        GetEdit(ID_NAME).SetText(cell->m_Name.c_str());
        GetEdit(ID_COST).SetText(Number(cell->m_Cost));
        GetEdit(ID_LEVEL).SetText(std::to_string(cell->m_RequiredLevel));
    }
    m_Filling = false;
}
