// cTerrainPalette: the "Terrain Palette": the relief brushes and tools, the brush size, the foam and the reset.
#pragma once

#include "CPaletteBase.h"

#include <cstdint>
#include <string>

class pfDesktopCheckBox;
class pfDesktopEditBox;
class pfDesktopPushButton;
class pfDesktopTrackBar;

// The palette never touches the height field: it starts brushes of the brush module (which then work on the
// render view's mouse events through their bound actions), sets the current brush's size, switches the
// terrain's foam update and resets the whole terrain. Its three button rows are the category column, the
// families or tools of the category, and the brushes of a family.
class cTerrainPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 132;
    enum Category : int32_t
    {
        CATEGORY_RELIEF = 0,
        CATEGORY_TOOLS = 1,
        CATEGORY_TEXTURES = 3,
    };
    enum : int32_t
    {
        ID_RELIEF = 1022,
        ID_TOOLS = 1023,
        ID_TEXTURES = 1025,
        ID_SMALLER = 1026,
        ID_BIGGER = 1027,
        ID_SECOND_FIRST = 1032,
        ID_SECOND_LAST = 1039,
        ID_THIRD_FIRST = 1050,
        ID_THIRD_LAST = 1067,
        ID_SIZE_BAR = 1086,
        ID_SPEED_BAR = 1087,
        ID_SIZE = 1088,
        ID_SPEED = 1089,
        ID_CELL_SIZE = 1092,
        ID_MAP_SIZE = 1108,
        ID_RESET = 1109,
        ID_UPDATE_FOAM = 1110,
        ID_PROGRESS = 1138,
        ID_DYNAMIC_FOAM = 1153,
    };
    // The map sizes a reset accepts: 8 to 4,096 cells, a multiple of 8.
    static constexpr uint32_t s_MinMapSize = 8;
    static constexpr uint32_t s_MaxMapSize = 4096;

    explicit cTerrainPalette(pfDesktopWindow* parent);

    // Resets the display, shows the map's size and cell size (read-only) and the foam switch.
    int32_t OnActivate() override;
    // The map display off, the default bindings back, the brush stopped; polygon mode off unless its polygon
    // is closed.
    void OnDeactivate() override;

    // A category button, a second-row or a third-row button.
    void ChooseCategory(Category category);
    void ChooseSecond(int32_t id);
    void ChooseThird(int32_t id);
    // "Reset Terrain": the size and cell size of the edits checked, then the confirmation; true when reset.
    bool ResetTerrain();
    // The message for a size and cell size that a reset refuses, or empty when they are accepted.
    static std::string CheckResetValues(const std::string& size, const std::string& cellSize, uint32_t& cells,
                                        float& cellWidth);
    // The edits and the track bars from the current brush.
    void RefreshSize();

    Category GetCategory() const { return m_Category; }
    int32_t GetSubCategory() const { return m_SubCategory; }
    int32_t GetChosenBrush() const { return m_ChosenBrush; }
    pfDesktopPushButton& GetButton(int32_t id);
    pfDesktopEditBox& GetEdit(int32_t id);
    pfDesktopCheckBox& GetCheck(int32_t id);
    pfDesktopTrackBar& GetSizeBar() { return *m_SizeBar; }
    pfDesktopTrackBar& GetSpeedBar() { return *m_SpeedBar; }

private:
    void ResetDisplay();
    void ShowSecondRow(int32_t count);
    void ShowThirdRow(int32_t count);
    void StepSize(float step);
    void TypedSize(const std::string& text);
    void TypedSpeed(const std::string& text);

    Category m_Category = CATEGORY_RELIEF;
    int32_t m_SubCategory = 0;
    int32_t m_ChosenBrush = -1;
    pfDesktopTrackBar* m_SizeBar = nullptr;
    pfDesktopTrackBar* m_SpeedBar = nullptr;
};
