// cTerrainPalette: the "Terrain Palette": relief, tool and texture brushes, brush size, texture sets, foam and reset.
#pragma once

#include "CPaletteBase.h"
#include "qkINI.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopLabel;
class pfDesktopPicture;
class pfDesktopPushButton;
class pfDesktopTrackBar;

// The palette never touches the height field: it starts brushes of the brush module (which then work on the
// render view's mouse events through their bound actions), sets the current brush's size and speed, the texture
// brush's texture and mapping axis, switches the terrain's texture set and foam update and resets the whole
// terrain. Its three button rows are the category column, the families or tools of the category, and the
// brushes of a family or the texture previews of a texture family.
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
        ID_GROUND = 1024,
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
        ID_SAVE_PRESET = 1090,
        ID_PRESETS = 1091,
        ID_CELL_SIZE = 1092,
        ID_DELETE_ALL = 1094,
        ID_MODE = 1095,
        ID_DELETE_BUILDINGS = 1096,
        ID_DELETE_TREES = 1097,
        ID_DELETE_DOODADS = 1098,
        ID_DELETE_ROADS = 1099,
        ID_TEXTURE_DETAIL = 1100,
        ID_POLYGON = 1101,
        ID_POLYGON_INVERT = 1102,
        ID_POLYGON_UP = 1103,
        ID_POLYGON_SOIL = 1104,
        ID_POLYGON_DOWN = 1105,
        ID_POLYGON_TEXTURE = 1106,
        ID_POLYGON_SMOOTH = 1107,
        ID_MAP_SIZE = 1108,
        ID_RESET = 1109,
        ID_UPDATE_FOAM = 1110,
        ID_CHANGE_SET = 1111,
        ID_TEXTURE_SETS = 1112,
        ID_Z_SCALE = 1114,
        ID_SEE_HEIGHTS = 1115,
        ID_SEE_SLOPES = 1116,
        ID_PRESET_LABEL = 1130,
        ID_PROGRESS = 1138,
        ID_DYNAMIC_FOAM = 1153,
        ID_AXIS_AUTO = 1187,
        ID_AXIS_LAST = 1194,
    };
    static constexpr int32_t s_PreviewCount = 18;
    static constexpr int32_t s_PreviewSide = 256;
    static constexpr int32_t s_HalfWidth = 128;
    // The map sizes a reset accepts: 8 to 4,096 cells, a multiple of 8.
    static constexpr uint32_t s_MinMapSize = 8;
    static constexpr uint32_t s_MaxMapSize = 4096;
    // The keypad's virtual keys of the hotkeys: +, -, * and /.
    static constexpr uint8_t s_KeyAdd = 107;
    static constexpr uint8_t s_KeySubtract = 109;
    static constexpr uint8_t s_KeyMultiply = 106;
    static constexpr uint8_t s_KeyDivide = 111;

    explicit cTerrainPalette(pfDesktopWindow* parent);
    ~cTerrainPalette() override;

    // Resets the display, shows the map's size and cell size (read-only), the foam switch and the z scale, sets
    // the axis to Auto, registers the actions (once), binds the hotkeys and fills the texture-set list.
    int32_t OnActivate() override;
    // The map display off, the default bindings back, the brush stopped; polygon mode off unless its polygon
    // is closed.
    void OnDeactivate() override;
    // Every idle pass while shown: the previews drawn into their buttons and the selected one beside them.
    void Refresh() override;

    // A category button, a second-row or a third-row button.
    void ChooseCategory(Category category);
    void ChooseSecond(int32_t id);
    void ChooseThird(int32_t id);
    // A mapping axis radio button (1187 Auto to 1194 Y2).
    void ChooseAxis(int32_t id);
    // "Reset Terrain": the size and cell size of the edits checked, then the confirmation; true when reset.
    bool ResetTerrain();
    // The message for a size and cell size that a reset refuses, or empty when they are accepted.
    static std::string CheckResetValues(const std::string& size, const std::string& cellSize, uint32_t& cells,
                                        float& cellWidth);
    // The texture-set list from Terrain.ini, the current set's INI read; "Change Texture Set".
    void FillTextureSets();
    bool ChangeTextureSet();
    // The previews of a family ("DEFAULT" 0, "ROCK" 1) from a first section of the texture-set INI.
    void LoadPreviews(int32_t family, int32_t firstSection);
    // The edits and the track bars from the current brush.
    void RefreshSize();
    // The hint routine for the pointer over a control: the control's hint text (narrowed), or empty when the
    // control has no hint or its hint is the one shown last.
    std::string ShowHint(int32_t id);
    // The hotkeys of the brush size and speed, bound to their keypad keys on KEYUP.
    void BindHotkeys();

    Category GetCategory() const { return m_Category; }
    int32_t GetSubCategory() const { return m_SubCategory; }
    int32_t GetChosenBrush() const { return m_ChosenBrush; }
    int32_t GetAxis() const { return m_Axis; }
    int32_t GetPreviewCount() const { return m_PreviewCount; }
    int32_t GetSelectedPreview() const { return m_SelectedPreview; }
    // A preview's pixels (0x00BBGGRR words, rows from the top): 256 x 256, every third one 128 x 256; the right
    // halves of the mixed previews, 128 x 256.
    const std::vector<uint32_t>& GetPreview(int32_t i) const { return m_Previews[size_t(i)]; }
    const std::vector<uint32_t>& GetHalf(int32_t i) const { return m_Halves[size_t(i)]; }
    const qkINI& GetTextureSetIni() const { return m_SetIni; }
    const std::string& GetHintKey(int32_t id) const;
    pfDesktopPicture& GetDetail() { return *m_Detail; }
    pfDesktopTrackBar& GetSizeBar() { return *m_SizeBar; }
    pfDesktopTrackBar& GetSpeedBar() { return *m_SpeedBar; }

    // The hotkeys' steps on the current brush (only while the brush module is active with a current brush).
    void StepSize(float step);
    void StepSpeed(float step);

    // The dormant controls' handlers.
    void ApplyPreset();
    void SavePreset();
    void StartDeleteMode(int32_t id);
    void TogglePolygon();
    void TogglePolygonInvert();
    void ApplyOnPolygon(int32_t id);
    void SeeMap(int32_t layer);
    void ShowTextureDetail(bool hidden);
    void TypedZScale(const std::string& text);

private:
    void MakeRows();
    void MakeControls();
    void MakeDormantControls();
    void LoadIcons();
    void RegisterActions();
    void ResetDisplay(bool keepPreviews = false);
    void HideSimulationMap();
    void ShowSecondRow(int32_t count);
    void ShowThirdRow(int32_t count);
    void SetHint(int32_t id, const char* key);
    void TypedSize(const std::string& text);
    void TypedSpeed(const std::string& text);
    void ChooseTexture(int32_t index);
    void SetModeCaption(const char* caption);
    void DrawPreview(int32_t i);

    Category m_Category = CATEGORY_RELIEF;
    int32_t m_SubCategory = 0;
    int32_t m_ChosenBrush = -1;
    int32_t m_Axis = -1;
    int32_t m_PreviewCount = 0;
    int32_t m_SelectedPreview = -1;
    pfDesktopTrackBar* m_SizeBar = nullptr;
    pfDesktopTrackBar* m_SpeedBar = nullptr;
    pfDesktopPicture* m_Detail = nullptr;

    // The icons (42 x 42, 0x00BBGGRR) by image index, the icon names' and the hint keys' indices, and each
    // row button's current hint key.
    std::vector<std::vector<uint32_t>> m_Icons;
    std::unordered_map<std::string, int32_t> m_IconTable;
    std::unordered_map<std::string, int32_t> m_HintTable;
    std::unordered_map<int32_t, std::string> m_Hints;
    std::string m_LastHint;

    qkINI m_SetIni;
    std::array<std::vector<uint32_t>, s_PreviewCount> m_Previews;
    std::array<std::vector<uint32_t>, s_PreviewCount / 3> m_Halves;
    // What each third-row button shows of its preview (the button's size, from the preview's top-left corner).
    std::vector<uint32_t> m_Scratch;
    bool m_ActionsRegistered = false;
};
