// cTerrainPalette: the terrain palette's button rows, brush size, foam switch and terrain reset.
#include "cTerrainPalette.h"

#include "genModuleEvent.h"
#include "gmoTerrainBrushStarters.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTrackBar.h"
#include "pfMessageBox.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcBrushStroke.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The third row's relief brushes by family (hills, valleys, levels), button by button; -1 for a button the
// family does not show. The valley buttons 1051 and 1052 start brushes 9 and 8, in that order.
const int32_t s_ReliefBrushes[3][6] = {{0, 1, 2, 3, 4, 5}, {7, 9, 8, 10, -1, -1}, {11, 12, 13, 14, 15, 16}};
// The last brush of each family that a third-row button may start.
const int32_t s_ReliefLast[3] = {5, 10, 16};

tcTerrainController* Terrain()
{
    return tcTerrainController::Get();
}

tcBrushModule* Brushes()
{
    tcTerrainController* terrain = Terrain();
    return terrain != nullptr ? terrain->GetBrushModule() : nullptr;
}

void RestoreBindings()
{
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
}

int32_t FamilyOf(int32_t subCategory)
{
    return subCategory == 0 ? 0 : subCategory == 7 ? 1 : 2;
}

} // namespace

cTerrainPalette::cTerrainPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Terrain Palette", parent)
{
    pfDesktopWindow* window = GetWindow();
    if (parent == nullptr)
        window->Move(0, 0, 290, 700);
    const auto button = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width, auto clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->SetText(text);
        made->Move(x, y, width, 42);
        made->SetClickHandler([clicked](pfDesktopPushButton&) { clicked(); });
        return made;
    };
    const auto label = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width) {
        auto* made = new pfDesktopLabel(window, id);
        made->SetText(text);
        made->Move(x, y, width, 18);
    };
    // The category column.
    button(ID_RELIEF, "Relief", 4, 4, 46, [this] { ChooseCategory(CATEGORY_RELIEF); });
    button(ID_TOOLS, "Tools", 4, 50, 46, [this] { ChooseCategory(CATEGORY_TOOLS); });
    // The texture brushes wait for their previews and texture sets.
    button(ID_TEXTURES, "Textures", 4, 96, 46, [] {})->Enable(false);
    button(ID_SMALLER, "-", 4, 142, 46, [this] { StepSize(-40.96f); });
    button(ID_BIGGER, "+", 4, 188, 46, [this] { StepSize(40.96f); });
    // The second row (families or tools) and the third row (the brushes of a family), hidden until chosen.
    for (int32_t id = ID_SECOND_FIRST; id <= ID_SECOND_LAST; ++id)
        button(id, "", 56 + 46 * ((id - ID_SECOND_FIRST) % 4), 4 + 46 * ((id - ID_SECOND_FIRST) / 4), 42, [this, id] {
            ChooseSecond(id);
        })->Show(false);
    for (int32_t id = ID_THIRD_FIRST; id <= ID_THIRD_LAST; ++id)
        button(id, "", 56 + 46 * ((id - ID_THIRD_FIRST) % 3), 100 + 46 * ((id - ID_THIRD_FIRST) / 3), 42, [this, id] {
            ChooseThird(id);
        })->Show(false);

    label(-1, "Brush size", 8, 380, 120);
    m_SizeBar = new pfDesktopTrackBar(window, ID_SIZE_BAR);
    m_SizeBar->Move(8, 400, 200, 30);
    m_SizeBar->SetReleaseHandler([this](pfDesktopTrackBar& bar, int32_t position) {
        tcBrushModule* brushes = Brushes();
        if (brushes != nullptr && brushes->GetCurrentBrush() != nullptr && bar.GetMaximum() > 0)
            brushes->SetSize(float(position) * tcBrush::MAX_SIZE / float(bar.GetMaximum()));
        RefreshSize();
    });
    auto* size = new pfDesktopEditBox(window, ID_SIZE);
    size->Move(212, 404, 50, 22);
    size->SetChangeHandler([this](pfDesktopEditBox& box) { TypedSize(box.GetText()); });
    label(-1, "m", 266, 406, 20);

    label(-1, "Brush effect speed", 8, 432, 160);
    m_SpeedBar = new pfDesktopTrackBar(window, ID_SPEED_BAR);
    m_SpeedBar->Move(8, 452, 200, 30);
    m_SpeedBar->SetReleaseHandler([this](pfDesktopTrackBar& bar, int32_t position) {
        tcBrushModule* brushes = Brushes();
        tcBrush* brush = brushes != nullptr ? brushes->GetCurrentBrush() : nullptr;
        if (brush != nullptr && brush->HasSpeed() && bar.GetMaximum() > 0)
            brush->SetSpeed(float(position) / float(bar.GetMaximum()));
        RefreshSize();
    });
    auto* speed = new pfDesktopEditBox(window, ID_SPEED);
    speed->Move(212, 456, 50, 22);
    speed->SetChangeHandler([this](pfDesktopEditBox& box) { TypedSpeed(box.GetText()); });
    label(-1, "%", 266, 458, 20);

    auto* foam = new pfDesktopCheckBox(window, ID_DYNAMIC_FOAM);
    foam->SetText("Dynamic Foam Update");
    foam->Move(8, 492, 200, 20);
    foam->SetClickHandler([](pfDesktopCheckBox&, bool checked) {
        if (tcTerrainController* terrain = Terrain())
            terrain->SetFoamUpdate(checked);
    });
    button(ID_UPDATE_FOAM, "Update Sea Foam", 8, 516, 160, [] {
        tcTerrainController* terrain = Terrain();
        if (tcWaterModule* water = terrain != nullptr ? terrain->GetWaterModule() : nullptr)
            water->CreateFoam();
    });

    label(-1, "Change Terrain", 8, 570, 200);
    auto* cellSize = new pfDesktopEditBox(window, ID_CELL_SIZE);
    cellSize->Move(8, 592, 90, 22);
    label(-1, "cm", 102, 594, 30);
    auto* mapSize = new pfDesktopEditBox(window, ID_MAP_SIZE);
    mapSize->Move(140, 592, 60, 22);
    label(ID_PROGRESS, "", 206, 594, 60);
    button(ID_RESET, "Reset Terrain", 8, 620, 160, [this] { ResetTerrain(); });
}

pfDesktopPushButton& cTerrainPalette::GetButton(int32_t id)
{
    return *static_cast<pfDesktopPushButton*>(GetWindow()->FindChild(id));
}

pfDesktopEditBox& cTerrainPalette::GetEdit(int32_t id)
{
    return *static_cast<pfDesktopEditBox*>(GetWindow()->FindChild(id));
}

pfDesktopCheckBox& cTerrainPalette::GetCheck(int32_t id)
{
    return *static_cast<pfDesktopCheckBox*>(GetWindow()->FindChild(id));
}

int32_t cTerrainPalette::OnActivate()
{
    ResetDisplay();
    const tcTerrainController* terrain = Terrain();
    char text[64];
    std::snprintf(text, sizeof text, "%d", terrain != nullptr ? int32_t(terrain->GetDimensions().m_CellsX) : 0);
    GetEdit(ID_MAP_SIZE).SetText(text);
    std::snprintf(text, sizeof text, "%f", double(tcTerrainController::GetDefaultCellSize()));
    GetEdit(ID_CELL_SIZE).SetText(text);
    // Both are shown, not typed.
    GetEdit(ID_MAP_SIZE).Enable(false);
    GetEdit(ID_CELL_SIZE).Enable(false);
    GetCheck(ID_DYNAMIC_FOAM).SetChecked(terrain != nullptr && terrain->IsFoamUpdateOn());
    return 0;
}

void cTerrainPalette::OnDeactivate()
{
    RestoreBindings();
    if (tcBrushModule* brushes = Brushes())
    {
        brushes->StopBrush();
        // A closed polygon stays, so that the next palette's brush is masked by it.
        if (brushes->IsPolygonMode() && !brushes->GetMask().m_Closed)
            brushes->SetPolygonMode(false);
    }
}

void cTerrainPalette::ShowSecondRow(int32_t count)
{
    for (int32_t id = ID_SECOND_FIRST; id <= ID_SECOND_LAST; ++id)
        GetButton(id).Show(id - ID_SECOND_FIRST < count);
}

void cTerrainPalette::ShowThirdRow(int32_t count)
{
    for (int32_t id = ID_THIRD_FIRST; id <= ID_THIRD_LAST; ++id)
        GetButton(id).Show(id - ID_THIRD_FIRST < count);
}

void cTerrainPalette::ChooseCategory(Category category)
{
    ShowThirdRow(0);
    static const char* const s_Relief[3] = {"Hills", "Valleys", "Levels"};
    static const char* const s_Tools[4] = {"Tool 1", "Tool 2", "Tool 3", "Tool 4"};
    const int32_t count = category == CATEGORY_RELIEF ? 3 : category == CATEGORY_TOOLS ? 4 : 6;
    ShowSecondRow(count);
    for (int32_t i = 0; i < count && i < 4; ++i)
        GetButton(ID_SECOND_FIRST + i).SetText(category == CATEGORY_RELIEF ? (i < 3 ? s_Relief[i] : "") : s_Tools[i]);
    m_Category = category;
    ResetDisplay();
}

void cTerrainPalette::ChooseSecond(int32_t id)
{
    const int32_t index = id - ID_SECOND_FIRST;
    if (m_Category == CATEGORY_RELIEF && index >= 0 && index < 3)
    {
        static const int32_t s_First[3] = {0, 7, 11};
        static const int32_t s_Count[3] = {6, 4, 6};
        RestoreBindings();
        m_SubCategory = s_First[index];
        ShowThirdRow(s_Count[index]);
        for (int32_t i = 0; i < s_Count[index]; ++i)
        {
            qkString name;
            tcBrushModule::GetBrushName(s_ReliefBrushes[index][i], name);
            GetButton(ID_THIRD_FIRST + i).SetText(name.c_str());
        }
    }
    else if (m_Category == CATEGORY_TOOLS && index >= 0 && index < 4)
    {
        RestoreBindings();
        gmoStartTerrainBrush(51 + index);
    }
    ResetDisplay();
}

void cTerrainPalette::ChooseThird(int32_t id)
{
    const int32_t index = id - ID_THIRD_FIRST;
    if (m_Category == CATEGORY_RELIEF && index >= 0 && index < 6)
    {
        const int32_t family = FamilyOf(m_SubCategory);
        const int32_t brush = s_ReliefBrushes[family][index];
        m_ChosenBrush = brush;
        RestoreBindings();
        if (brush >= m_SubCategory && brush <= s_ReliefLast[family])
            gmoStartTerrainBrush(brush);
    }
    ResetDisplay();
}

void cTerrainPalette::ResetDisplay()
{
    RefreshSize();
}

void cTerrainPalette::RefreshSize()
{
    const tcBrushModule* brushes = Brushes();
    const tcBrush* brush = brushes != nullptr ? brushes->GetCurrentBrush() : nullptr;
    pfDesktopEditBox& edit = GetEdit(ID_SIZE);
    pfDesktopEditBox& speed = GetEdit(ID_SPEED);
    const bool hasSpeed = brush != nullptr && brush->HasSpeed();
    speed.Enable(hasSpeed);
    speed.SetText(hasSpeed ? std::to_string(int32_t(brush->GetSpeed() * 100.0f)) : std::string("0"));
    m_SpeedBar->SetPosition(hasSpeed ? int32_t(float(m_SpeedBar->GetMaximum()) * brush->GetSpeed()) : 0);
    if (brush == nullptr)
    {
        edit.SetText("0");
        edit.Enable(false);
        m_SizeBar->SetPosition(0);
        return;
    }
    edit.Enable(true);
    edit.SetText(std::to_string(int32_t(brush->GetSize())));
    m_SizeBar->SetPosition(int32_t(float(m_SizeBar->GetMaximum()) * brush->GetSize() / tcBrush::MAX_SIZE));
}

void cTerrainPalette::TypedSpeed(const std::string& text)
{
    tcBrushModule* brushes = Brushes();
    tcBrush* brush = brushes != nullptr ? brushes->GetCurrentBrush() : nullptr;
    const double typed = std::strtod(text.c_str(), nullptr) * 0.01;
    // A speed outside 0 to 1 is replaced in the edit by the limit, which is then the speed.
    if (!std::isfinite(typed))
        return;
    double speed = typed;
    if (typed > 1.0)
    {
        GetEdit(ID_SPEED).SetText("100");
        speed = 1.0;
    }
    else if (typed < 0.0)
    {
        GetEdit(ID_SPEED).SetText("0");
        speed = 0.0;
    }
    if (brush == nullptr || !brush->HasSpeed())
        return;
    brush->SetSpeed(float(speed));
    m_SpeedBar->SetPosition(int32_t(float(m_SpeedBar->GetMaximum()) * float(speed)));
}

void cTerrainPalette::StepSize(float step)
{
    tcBrushModule* brushes = Brushes();
    if (brushes != nullptr && brushes->IsActive() && brushes->GetCurrentBrush() != nullptr)
        brushes->SetSize(brushes->GetCurrentBrush()->GetSize() + step);
    ResetDisplay();
}

void cTerrainPalette::TypedSize(const std::string& text)
{
    tcBrushModule* brushes = Brushes();
    if (brushes == nullptr || brushes->GetCurrentBrush() == nullptr)
        return;
    const long typed = std::strtol(text.c_str(), nullptr, 10);
    // A size outside 1 to 4096 is replaced in the edit by the limit, which is then the size.
    const long size = std::clamp<long>(typed, long(tcBrush::MIN_SIZE), long(tcBrush::MAX_SIZE));
    if (size != typed)
        GetEdit(ID_SIZE).SetText(std::to_string(size));
    brushes->SetSize(float(size));
    m_SizeBar->SetPosition(int32_t(float(m_SizeBar->GetMaximum()) * float(size) / tcBrush::MAX_SIZE));
}

std::string cTerrainPalette::CheckResetValues(const std::string& size, const std::string& cellSize, uint32_t& cells,
                                              float& cellWidth)
{
    char* end = nullptr;
    const long typed = std::strtol(size.c_str(), &end, 10);
    if (end == size.c_str() || typed < long(s_MinMapSize) || typed > long(s_MaxMapSize) || typed % 8 != 0)
        return "The map size must be a number of cells from 8 to 4096, a multiple of 8.";
    const double width = std::strtod(cellSize.c_str(), &end);
    if (end == cellSize.c_str() || !std::isfinite(width) || width <= 0.0 || width > 3.4e38)
        return "The cell size must be a finite number above 0.";
    cells = uint32_t(typed);
    cellWidth = float(width);
    return std::string();
}

bool cTerrainPalette::ResetTerrain()
{
    tcTerrainController* terrain = Terrain();
    if (terrain == nullptr)
        return false;
    uint32_t cells = 0;
    float cellWidth = 0.0f;
    const std::string refused =
        CheckResetValues(GetEdit(ID_MAP_SIZE).GetText(), GetEdit(ID_CELL_SIZE).GetText(), cells, cellWidth);
    if (!refused.empty())
    {
        pfMessageBox("Reset Terrain", refused.c_str(), pfMessageBoxButtons::Ok, pfMessageBoxIcon::Warning);
        return false;
    }
    tcTerrainController::SetDefaultCellSize(cellWidth);
    return terrain->ConfirmResetTerrain(cells);
}
