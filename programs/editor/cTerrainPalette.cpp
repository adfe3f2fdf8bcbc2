// cTerrainPalette: the terrain palette's controls, button rows, brush size and speed, foam switch and terrain reset.
#include "cTerrainPalette.h"

#include "cTerrainPaletteShared.h"
#include "gmoTerrainBrushStarters.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTrackBar.h"
#include "pfMessageBox.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "tcWaterModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace cTerrainPaletteShared;

// The third row's relief brushes by family (hills, valleys, levels), button by button; -1 for a button the
// family does not show. The valley buttons 1051 and 1052 start brushes 9 and 8, in that order.
const int32_t s_ReliefBrushes[3][6] = {{0, 1, 2, 3, 4, 5}, {7, 9, 8, 10, -1, -1}, {11, 12, 13, 14, 15, 16}};
// The last brush of each family that a third-row button may start.
const int32_t s_ReliefLast[3] = {5, 10, 16};
// The hint keys of the second row by category, and of the third row by relief family.
const char* const s_SecondHints[3][6] = {
    {"TEXT_EDIT_BUTTON_RELIEF_HILLS", "TEXT_EDIT_BUTTON_RELIEF_VALLEYS", "TEXT_EDIT_BUTTON_RELIEF_LEVELS", "", "", ""},
    {"TEXT_EDIT_BUTTON_TOOL1", "TEXT_EDIT_BUTTON_TOOL2", "TEXT_EDIT_BUTTON_TOOL3", "TEXT_EDIT_BUTTON_TOOL4", "", ""},
    {"TEXT_EDIT_BUTTON_TEXTURE_DRY", "TEXT_EDIT_BUTTON_TEXTURE_POOR", "TEXT_EDIT_BUTTON_TEXTURE_RICH",
     "TEXT_EDIT_BUTTON_TEXTURE_ROCK", "TEXT_EDIT_BUTTON_TEXTURE_RIVER", "TEXT_EDIT_BUTTON_TEXTURE_SWAMP"}};
// The rows follow the second row's relief buttons, so ChooseSecond uses one index for the family
// and its keys. The valley row has four keys for its four brushes.
const char* const s_ThirdHints[3][6] = {
    {"TEXT_EDIT_BUTTON_RELIEF_HILL1", "TEXT_EDIT_BUTTON_RELIEF_HILL2", "TEXT_EDIT_BUTTON_RELIEF_HILL3",
     "TEXT_EDIT_BUTTON_RELIEF_HILL4", "TEXT_EDIT_BUTTON_RELIEF_HILL5", "TEXT_EDIT_BUTTON_RELIEF_HILL6"},
    {"TEXT_EDIT_BUTTON_RELIEF_VALLEY1", "TEXT_EDIT_BUTTON_RELIEF_VALLEY2", "TEXT_EDIT_BUTTON_RELIEF_VALLEY3",
     "TEXT_EDIT_BUTTON_RELIEF_VALLEY4", "", ""},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVEL1", "TEXT_EDIT_BUTTON_RELIEF_LEVEL2", "TEXT_EDIT_BUTTON_RELIEF_LEVEl3",
     "TEXT_EDIT_BUTTON_RELIEF_LEVEL4", "TEXT_EDIT_BUTTON_RELIEF_LEVEL5", "TEXT_EDIT_BUTTON_RELIEF_LEVEL6"}};

// Turns the family's first brush, which ChooseSecond keeps in m_SubCategory, into a row of the
// relief tables: 0 gives 0, 7 gives 1 and 11 gives 2. Every other value gives 2 as well, so it is
// meant for a relief subcategory.
int32_t FamilyOf(int32_t subCategory)
{
    return subCategory == 0 ? 0 : subCategory == 7 ? 1 : 2;
}

} // namespace

// The palette makes itself the current one as its last step, so that code reaching it that way
// finds the controls and icons already made.
cTerrainPalette::cTerrainPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Terrain Palette", parent)
{
    if (parent == nullptr)
        GetWindow()->Move(0, 0, 290, 800);
    MakeRows();
    MakeControls();
    MakeDormantControls();
    LoadIcons();
    SetCurrentPalette(this);
}

// Another palette may have become the current one since; the test keeps this one from taking that
// registration away.
cTerrainPalette::~cTerrainPalette()
{
    if (GetCurrentPalette() == this)
        SetCurrentPalette(nullptr);
}

// Makes the category column and the two rows beside it. The row buttons are made once and stay
// hidden; choosing a category or family later only shows, hides and relabels them, so their ids
// and positions are fixed here.
void cTerrainPalette::MakeRows()
{
    pfDesktopWindow* window = GetWindow();
    const auto button = [window](int32_t id, int32_t x, int32_t y, auto clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->Move(x, y, 42, 42);
        // The handler keeps its own copy of the callback, since the parameter is gone when the
        // button is clicked.
        made->SetClickHandler([clicked](pfDesktopPushButton&) { clicked(); });
        return made;
    };
    // The category column.
    button(ID_RELIEF, 4, 4, [this] { ChooseCategory(CATEGORY_RELIEF); });
    button(ID_TOOLS, 4, 50, [this] { ChooseCategory(CATEGORY_TOOLS); });
    button(ID_TEXTURES, 4, 96, [this] { ChooseCategory(CATEGORY_TEXTURES); });
    // The step is a hundredth of the largest size, 4096. StepSize changes the brush alone, so
    // ResetDisplay has to follow to bring the bar and the edit up to date.
    button(ID_SMALLER, 4, 142, [this] {
        StepSize(-40.96f);
        ResetDisplay();
    });
    button(ID_BIGGER, 4, 188, [this] {
        StepSize(40.96f);
        ResetDisplay();
    });
    SetHint(ID_RELIEF, "TEXT_EDIT_BUTTON_RELIEF");
    SetHint(ID_TOOLS, "TEXT_EDIT_BUTTON_TOOLS");
    SetHint(ID_TEXTURES, "TEXT_EDIT_BUTTON_TEXTURE");
    SetHint(ID_SMALLER, "TEXT_EDIT_BUTTON_BRUSH_SMALL");
    SetHint(ID_BIGGER, "TEXT_EDIT_BUTTON_BRUSH_BIG");
    // The second row (families or tools) and the third row (the brushes of a family or the previews of a
    // texture family), hidden until chosen.
    for (int32_t id = ID_SECOND_FIRST; id <= ID_SECOND_LAST; ++id)
        button(id, 56 + 46 * ((id - ID_SECOND_FIRST) % 4), 4 + 46 * ((id - ID_SECOND_FIRST) / 4), [this, id] {
            ChooseSecond(id);
        })->Show(false);
    for (int32_t id = ID_THIRD_FIRST; id <= ID_THIRD_LAST; ++id)
        button(id, 56 + 46 * ((id - ID_THIRD_FIRST) % 3), 100 + 46 * ((id - ID_THIRD_FIRST) / 3), [this, id] {
            ChooseThird(id);
        })->Show(false);
    // The selected texture at full size, shown only with "Texture Detail" checked.
    m_Detail = new pfDesktopPicture(window, -1);
    // The left edge at 200 clears the third row, whose last column ends at 56 + 46 * 2 + 42 = 190.
    m_Detail->Move(200, 100, s_PreviewSide, s_PreviewSide);
    m_Detail->Show(false);
}

// Size and speed each have a bar and an edit for one value of the current brush. A released bar
// sets the brush and then calls RefreshSize, which rewrites both; a typed text goes through
// TypedSize or TypedSpeed, which move the bar themselves.
void cTerrainPalette::MakeControls()
{
    pfDesktopWindow* window = GetWindow();
    const auto button = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width, auto clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->SetText(text);
        made->Move(x, y, width, 28);
        made->SetClickHandler([clicked](pfDesktopPushButton&) { clicked(); });
        return made;
    };
    const auto label = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width) {
        auto* made = new pfDesktopLabel(window, id);
        made->SetText(text);
        made->Move(x, y, width, 18);
        return made;
    };
    label(1131, "Brush size", 8, 380, 120);
    m_SizeBar = new pfDesktopTrackBar(window, ID_SIZE_BAR);
    m_SizeBar->Move(8, 400, 200, 30);
    // The position counts as a share of the bar's maximum: halfway gives 2048 of 4096. The maximum
    // is tested because it is the divisor. RefreshSize runs even without a brush, which puts the
    // bar back to 0.
    m_SizeBar->SetReleaseHandler([this](pfDesktopTrackBar& bar, int32_t position) {
        tcBrushModule* brushes = Brushes();
        if (brushes != nullptr && brushes->GetCurrentBrush() != nullptr && bar.GetMaximum() > 0)
            brushes->SetSize(float(position) * tcBrush::MAX_SIZE / float(bar.GetMaximum()));
        RefreshSize();
    });
    auto* size = new pfDesktopEditBox(window, ID_SIZE);
    size->Move(212, 404, 50, 22);
    size->SetChangeHandler([this](pfDesktopEditBox& box) { TypedSize(box.GetText()); });
    label(1132, "m", 266, 406, 20);

    label(1133, "Brush effect speed", 8, 432, 160);
    m_SpeedBar = new pfDesktopTrackBar(window, ID_SPEED_BAR);
    m_SpeedBar->Move(8, 452, 200, 30);
    // The same share, here from 0 to 1. A brush without a speed is left alone, and RefreshSize
    // returns the bar to 0.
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
    label(1134, "%", 266, 458, 20);

    // The texture mapping axis: one of the eight is checked.
    label(-1, "Texture mapping", 8, 488, 200);
    // The order must follow the ids from ID_AXIS_AUTO on, because the index is added to that id
    // both for the box and for ChooseAxis.
    static const char* const s_Axes[8] = {"Auto", "Z", "X", "X1", "X2", "Y", "Y1", "Y2"};
    for (int32_t i = 0; i < 8; ++i)
    {
        auto* radio = new pfDesktopCheckBox(window, ID_AXIS_AUTO + i);
        radio->SetText(s_Axes[i]);
        // Two lines of four: box 5 lies at x = 8 + 66 = 74 and y = 508 + 22 = 530.
        radio->Move(8 + 66 * (i % 4), 508 + 22 * (i / 4), 62, 20);
        radio->SetClickHandler([this, i](pfDesktopCheckBox&, bool) { ChooseAxis(ID_AXIS_AUTO + i); });
    }

    label(-1, "Foam", 8, 556, 200);
    auto* foam = new pfDesktopCheckBox(window, ID_DYNAMIC_FOAM);
    foam->SetText("Dynamic Foam Update");
    foam->Move(8, 576, 200, 20);
    // The terrain is looked up at each click instead of being kept, so the handler holds no
    // pointer to a terrain that may be gone.
    foam->SetClickHandler([](pfDesktopCheckBox&, bool checked) {
        if (tcTerrainController* terrain = Terrain())
            terrain->SetFoamUpdate(checked);
    });
    button(ID_UPDATE_FOAM, "Update Sea Foam", 8, 600, 160, [] {
        tcTerrainController* terrain = Terrain();
        // A missing terrain and a missing water module both end as a null pointer here, so one
        // test covers the two.
        if (tcWaterModule* water = terrain != nullptr ? terrain->GetWaterModule() : nullptr)
            water->CreateFoam();
    });

    label(-1, "Change Terrain", 8, 636, 200);
    auto* cellSize = new pfDesktopEditBox(window, ID_CELL_SIZE);
    // OnActivate fills this edit and the map size and disables them; ResetTerrain reads its values
    // back from their texts.
    cellSize->Move(8, 658, 90, 22);
    label(-1, "cm", 102, 660, 30);
    auto* mapSize = new pfDesktopEditBox(window, ID_MAP_SIZE);
    mapSize->Move(140, 658, 60, 22);
    label(ID_PROGRESS, "", 206, 660, 60);
    button(ID_RESET, "Reset Terrain", 8, 686, 160, [this] { ResetTerrain(); });
    auto* sets = new pfDesktopComboBox(window, ID_TEXTURE_SETS);
    sets->Move(8, 722, 160, 24);
    label(-1, "Texture Sets", 174, 726, 100);
    button(ID_CHANGE_SET, "Change Texture Set", 8, 752, 160, [this] { ChangeTextureSet(); });
}

// Brings the controls in line with the terrain each time the palette is shown. Without a terrain
// it still runs through: the map size reads 0, the foam box is unchecked and the Z scale is 1.
int32_t cTerrainPalette::OnActivate()
{
    ResetDisplay();
    RefillPresets(GetCombo(ID_PRESETS));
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
    const tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    std::snprintf(text, sizeof text, "%f", double(shader != nullptr ? shader->GetZScale() : 1.0f));
    GetEdit(ID_Z_SCALE).SetText(text);
    for (int32_t id = ID_AXIS_AUTO; id <= ID_AXIS_LAST; ++id)
        GetCheck(id).SetChecked(id == ID_AXIS_AUTO);
    // Goes with the Auto box, the one the loop above leaves checked; the two must be reset
    // together.
    m_Axis = -1;
    RegisterActions();
    BindHotkeys();
    FillTextureSets();
    return 0;
}

// Undoes what lasts beyond the palette: the simulation map is hidden, the key bindings are given
// back and the running brush is stopped, so that none of them acts while another palette is shown.
void cTerrainPalette::OnDeactivate()
{
    HideSimulationMap();
    RestoreBindings();
    if (tcBrushModule* brushes = Brushes())
    {
        brushes->StopBrush();
        // A closed polygon stays, so that the next palette's brush is masked by it.
        if (brushes->IsPolygonMode() && !brushes->GetMask().m_Closed)
            brushes->SetPolygonMode(false);
    }
}

// Shows the first count buttons and hides the rest; 0 hides the whole row.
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
    // The third row belongs to a family of the former category, so it goes until a button of the
    // second row is chosen.
    ShowThirdRow(0);
    const int32_t count = category == CATEGORY_RELIEF ? 3 : category == CATEGORY_TOOLS ? 4 : 6;
    ShowSecondRow(count);
    const int32_t row = category == CATEGORY_RELIEF ? 0 : category == CATEGORY_TOOLS ? 1 : 2;
    for (int32_t i = 0; i < 6; ++i)
        SetHint(ID_SECOND_FIRST + i, s_SecondHints[row][i]);
    m_Category = category;
    // Has to follow the SetHint calls, because ResetDisplay picks each button's icon by its hint
    // key.
    ResetDisplay();
}

// What a second-row button does depends on the category: relief opens a family's brushes without
// starting one, tools start their brush at once, and textures open a page of previews. An index
// outside the category's buttons just resets the display.
void cTerrainPalette::ChooseSecond(int32_t id)
{
    const int32_t index = id - ID_SECOND_FIRST;
    if (m_Category == CATEGORY_RELIEF && index >= 0 && index < 3)
    {
        // The first brush of each family is also its subcategory: FamilyOf recognises these
        // numbers, and ChooseThird takes them as the lowest brush it may start.
        static const int32_t s_First[3] = {0, 7, 11};
        static const int32_t s_Count[3] = {6, 4, 6};
        // The former bindings are given back before new ones are made, so that BindHotkeys does
        // not build on its own earlier ones.
        RestoreBindings();
        BindHotkeys();
        m_SubCategory = s_First[index];
        ShowThirdRow(s_Count[index]);
        for (int32_t i = 0; i < 6; ++i)
            SetHint(ID_THIRD_FIRST + i, s_ThirdHints[index][i]);
        for (int32_t i = 6; i < s_PreviewCount; ++i)
            SetHint(ID_THIRD_FIRST + i, "");
    }
    else if (m_Category == CATEGORY_TOOLS && index >= 0 && index < 4)
    {
        RestoreBindings();
        BindHotkeys();
        // The four tools are the brushes 51 to 54; the third button, index 2, starts 53.
        gmoStartTerrainBrush(51 + index);
    }
    else if (m_Category == CATEGORY_TEXTURES && index >= 0 && index < 6)
    {
        RestoreBindings();
        // The offset of 100 keeps the texture subcategories, 100 to 105, apart from the relief
        // ones, 0, 7 and 11.
        m_SubCategory = 100 + index;
        ShowThirdRow(s_PreviewCount);
        for (int32_t i = 0; i < s_PreviewCount; ++i)
            SetHint(ID_THIRD_FIRST + i, "");
        // The first four buttons share texture family 0 and the last two family 1; FirstSectionOf
        // then tells the buttons of one family apart.
        const int32_t family = index < 4 ? 0 : 1;
        gmoSetTerrainTextureFamily(family);
        BindHotkeys();
        // Must come before LoadPreviews: it sets the preview count to 0 and clears the third row's
        // images. The return below skips the reset at the end for the same reason, as that would
        // wipe the new previews.
        ResetDisplay();
        LoadPreviews(family, FirstSectionOf(m_SubCategory));
        return;
    }
    ResetDisplay();
}

void cTerrainPalette::ChooseThird(int32_t id)
{
    const int32_t index = id - ID_THIRD_FIRST;
    if (index < 0 || index >= s_PreviewCount)
        return;
    // Buttons 1062-1067 always choose a texture.
    if (m_Category == CATEGORY_TEXTURES || index >= 12)
    {
        ChooseTexture(index);
        return;
    }
    if (m_Category == CATEGORY_RELIEF && index < 6)
    {
        const int32_t family = FamilyOf(m_SubCategory);
        // The second valley button, index 1 of family 1, gives brush 9, which lies within 7 to 10
        // and is started. Index 4 of that family gives -1, which fails the range test below, so no
        // brush starts.
        const int32_t brush = s_ReliefBrushes[family][index];
        m_ChosenBrush = brush;
        RestoreBindings();
        BindHotkeys();
        if (brush >= m_SubCategory && brush <= s_ReliefLast[family])
            gmoStartTerrainBrush(brush);
    }
    // ResetDisplay sets m_SelectedPreview to -1, so the chosen index is stored after it.
    ResetDisplay(true);
    m_SelectedPreview = index;
}

// Rebuilds what the palette shows from the hints, the icons and the current brush. With
// keepPreviews the images of the loaded texture previews stay; otherwise the count drops to 0 and
// the loop clears them too.
void cTerrainPalette::ResetDisplay(bool keepPreviews)
{
    m_SelectedPreview = -1;
    if (!keepPreviews)
        m_PreviewCount = 0;
    HideSimulationMap();
    for (const auto& [id, key] : m_Hints)
    {
        const auto hint = m_HintTable.find(key);
        pfDesktopPushButton& button = GetButton(id);
        // The icon number is checked against the loaded icons, so a missing icon counts as none. A
        // button without an icon loses its image unless it is a preview in use: with a count of 5,
        // third-row buttons 0 to 4 keep theirs.
        if (hint != m_HintTable.end() && size_t(hint->second) < m_Icons.size() &&
            !m_Icons[size_t(hint->second)].empty())
            button.SetImage(s_IconSide, s_IconSide, m_Icons[size_t(hint->second)]);
        else if (id < ID_THIRD_FIRST || id - ID_THIRD_FIRST >= m_PreviewCount)
            button.ClearImage();
    }
    RefreshSize();
    SetModeCaption("Brush mode");
    GetCombo(ID_PRESETS).SetSelection(-1);
    GetCombo(ID_PRESETS).SetText("");
}

// Writes the brush's size and speed into the edits and bars, from brush to controls and not back.
// Without a brush both show 0 and both edits are disabled.
void cTerrainPalette::RefreshSize()
{
    const tcBrushModule* brushes = Brushes();
    const tcBrush* brush = brushes != nullptr ? brushes->GetCurrentBrush() : nullptr;
    pfDesktopEditBox& edit = GetEdit(ID_SIZE);
    pfDesktopEditBox& speed = GetEdit(ID_SPEED);
    const bool hasSpeed = brush != nullptr && brush->HasSpeed();
    speed.Enable(hasSpeed);
    // Shown as a whole percentage, cut off and not rounded: a speed of 0.375 shows 37.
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
    // The reverse of the bar's release handler: with a bar maximum of 100, a size of 1024 out of
    // 4096 gives position 25.
    m_SizeBar->SetPosition(int32_t(float(m_SizeBar->GetMaximum()) * brush->GetSize() / tcBrush::MAX_SIZE));
}

// Reads the text as a percentage: "150" becomes 1.5, so the edit is set to 100 and the speed to 1.
// A text without a number reads as 0. The edit is corrected even when there is no brush to take
// the speed.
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

// Needs an active brush module as well as a brush. The bar and the edit are not touched, so the
// caller refreshes them.
void cTerrainPalette::StepSize(float step)
{
    tcBrushModule* brushes = Brushes();
    if (brushes != nullptr && brushes->IsActive() && brushes->GetCurrentBrush() != nullptr)
        brushes->SetSize(brushes->GetCurrentBrush()->GetSize() + step);
}

void cTerrainPalette::StepSpeed(float step)
{
    tcBrushModule* brushes = Brushes();
    tcBrush* brush = brushes != nullptr && brushes->IsActive() ? brushes->GetCurrentBrush() : nullptr;
    // The sum is held within 0 to 1: a speed of 0.95 stepped by 0.1 ends at 1.
    if (brush != nullptr && brush->HasSpeed())
        brush->SetSpeed(std::clamp(brush->GetSpeed() + step, 0.0f, 1.0f));
}

void cTerrainPalette::TypedSize(const std::string& text)
{
    tcBrushModule* brushes = Brushes();
    if (brushes == nullptr || brushes->GetCurrentBrush() == nullptr)
        return;
    // Reads the leading whole number, so "12.7" gives 12. A text without digits gives 0, which the
    // limit below raises to 1.
    const long typed = std::strtol(text.c_str(), nullptr, 10);
    // A size outside 1 to 4096 is replaced in the edit by the limit, which is then the size.
    const long size = std::clamp<long>(typed, long(tcBrush::MIN_SIZE), long(tcBrush::MAX_SIZE));
    // Rewritten only when the limit changed the number, so that a valid text stays as it was
    // typed.
    if (size != typed)
        GetEdit(ID_SIZE).SetText(std::to_string(size));
    brushes->SetSize(float(size));
    m_SizeBar->SetPosition(int32_t(float(m_SizeBar->GetMaximum()) * float(size) / tcBrush::MAX_SIZE));
}

// Returns the reason for a refusal, or an empty text when both values are good. cells and
// cellWidth are written in that last case alone, so a caller must test the text before using them.
std::string cTerrainPalette::CheckResetValues(const std::string& size, const std::string& cellSize, uint32_t& cells,
                                              float& cellWidth)
{
    char* end = nullptr;
    const long typed = std::strtol(size.c_str(), &end, 10);
    // end still at the start means that no digits were read. 128 passes, while 100 is refused
    // because it leaves 4 when divided by 8. A number too large for long comes back as the largest
    // long and fails the upper limit.
    if (end == size.c_str() || typed < long(s_MinMapSize) || typed > long(s_MaxMapSize) || typed % 8 != 0)
        return "The map size must be a number of cells from 8 to 4096, a multiple of 8.";
    const double width = std::strtod(cellSize.c_str(), &end);
    // The upper bound lies just below the largest float, so the conversion to float below cannot
    // overflow.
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
    // Set before the reset, because ConfirmResetTerrain is given the number of cells but not their
    // width.
    tcTerrainController::SetDefaultCellSize(cellWidth);
    // The shader's progress of the rebuild is written beside the size while the reset runs.
    tcTerrainShaderModule* shader = terrain->GetShaderModule();
    if (shader != nullptr)
        shader->SetProgressCallback(ShowResetProgress);
    const bool reset = terrain->ConfirmResetTerrain(cells);
    // The reset may give the terrain another shader module. The pointer is compared before it is
    // used, so the callback is taken off only a module that the terrain still holds.
    if (shader != nullptr && terrain->GetShaderModule() == shader)
        shader->SetProgressCallback(nullptr);
    return reset;
}
