// cImpostorPalette: the "Impostor Palette": the impostors around the map placed, nudged, picked on the ground,
// created and destroyed, the octagon of eight panels, the panorama shots and the saved screen frame.
#pragma once

#include "CPaletteBase.h"
#include "CRenderView.h"
#include "qkString.h"

#include <cstdint>

class envImpostorModule;
class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopLabel;
class pfDesktopListBox;
class pfDesktopPushButton;

// Everything the palette edits lives in the weather module's impostor module; the palette keeps the current
// impostor's name, the frame being marked and what the render view tells it of the mouse while it is visible.
// The nudge buttons have no click handlers: the idle pass repeats the first held one's step.
class cImpostorPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 171;
    enum : int32_t
    {
        ID_SHOW_SELECTED = 1039,
        ID_DIFF_SCALE = 1040,
        ID_NAME = 1122,
        ID_SHOOTER_NAME = 1124,
        ID_FOV = 1125,
        ID_PITCH = 1126,
        ID_OCTAGON_TEXTURE = 1127,
        ID_OCTAGON_SCALE = 1128,
        ID_OCTAGON_Z = 1129,
        ID_OCTAGON_SCALE_H = 1130,
        ID_LIST = 1138,
        ID_X = 1140,
        ID_CREATE = 1141,
        ID_DESTROY = 1142,
        ID_Y = 1143,
        ID_Z = 1144,
        ID_ORIENTATION = 1145,
        ID_SCALE = 1148,
        ID_INCLINATION = 1149,
        ID_SCALE_H = 1150,
        ID_SCALE_LABEL = 1151,
        ID_SCALE_H_LABEL = 1152,
        ID_DESTROY_ALL = 1153,
        ID_FRAME_TEXTURE = 1169,
        ID_EDIT_FRAME = 1170,
        ID_SAVE_FRAME = 1171,
        ID_SHOOT = 1172,
        ID_OCTAGON_CREATE = 1173,
        ID_TEXTURE = 1031,
        ID_WIDTH = 1194,
        ID_HEIGHT = 1195,
    };
    // The seven values of an impostor, in the order of the fields and of the nudge rows.
    enum Value : int32_t
    {
        VALUE_X,
        VALUE_Y,
        VALUE_Z,
        VALUE_ORIENTATION,
        VALUE_INCLINATION,
        VALUE_SCALE,
        VALUE_SCALE_H,
        VALUE_COUNT,
    };
    // A nudge button: its id, the value it changes and its step per idle pass.
    struct Nudge
    {
        int32_t m_Id;
        Value m_Value;
        float m_Step;
    };
    static constexpr uint32_t s_NudgeCount = 28;
    static const Nudge s_Nudges[s_NudgeCount];
    static constexpr int32_t s_Sizes[4] = {64, 128, 256, 512};

    explicit cImpostorPalette(pfDesktopWindow* parent);

    // The lists refilled, the frame forgotten, the shooter's and the octagon's fields at their defaults.
    int32_t OnActivate() override;
    // The idle pass: the highlight, the frame preview, the lists after a change, the held nudge button, the
    // click of the 3-D view.
    void Refresh() override;

    // The render view's routes give the palette the mouse position and the clicks over the 3-D view while the
    // palette is visible.
    void Attach(CRenderView::Routes& routes);
    // What the render view writes (tests write them as it does).
    void SetMouse(float x, float y)
    {
        m_Mouse[0] = x;
        m_Mouse[1] = y;
    }
    void SetClick() { m_Click = 1; }

    // The controls' handlers.
    void RefillLists();
    void OnSelectImpostor();
    void Apply();
    void OnDiffScale();
    void OnSaveFrame();
    bool OnShoot();
    void OnCreateOctagon();
    // The ground point under the mouse: the current camera's ray through it meeting the height 0 from above.
    static bool PickGround(float x, float y, float& groundX, float& groundY);

    const qkString& GetCurrentName() const { return m_Name; }
    bool IsFrameEdit() const { return m_FrameEdit; }
    const float* GetFirstCorner() const { return m_First; }
    const float* GetSecondCorner() const { return m_Second; }
    pfDesktopEditBox& GetEdit(int32_t id);
    pfDesktopPushButton& GetButton(int32_t id);
    pfDesktopListBox& GetList() { return *m_List; }
    pfDesktopComboBox& GetTextures() { return *m_Textures; }
    pfDesktopComboBox& GetWidths() { return *m_Widths; }
    pfDesktopComboBox& GetHeights() { return *m_Heights; }
    pfDesktopCheckBox& GetShowSelected() { return *m_ShowSelected; }
    pfDesktopCheckBox& GetDiffScale() { return *m_DiffScale; }
    pfDesktopLabel& GetScaleLabel() { return *m_ScaleLabel; }

private:
    static envImpostorModule* Module();
    void MakeControls();
    pfDesktopEditBox* MakeEdit(int32_t id, const char* label, int32_t x, int32_t y, int32_t width, bool applies);
    pfDesktopPushButton* MakeButton(int32_t id, const char* text, int32_t x, int32_t y, int32_t width);
    void ResetFields();
    // The selected texture's name, lower case; false when none is selected (or its text is empty or of 64
    // characters or more).
    bool SelectedTexture(qkString& texture) const;
    void ReadValues(float values[VALUE_COUNT]) const;
    // The values normalised and handed to the module for the current name and that texture.
    void Store(const qkString& texture, float values[VALUE_COUNT]);
    // The current impostor's values from the module into the fields.
    void ShowImpostor();
    void SetValueText(Value value, float number);
    void ClearFrame();
    void OnDiffScaleShown(bool checked);

    uint8_t m_Click = 0;
    float m_Mouse[2] = {0.0f, 0.0f};
    qkString m_Name;
    bool m_FrameEdit = false;
    float m_First[2] = {-1.0f, -1.0f};
    float m_Second[2] = {-1.0f, -1.0f};

    pfDesktopEditBox* m_Values[VALUE_COUNT] = {};
    pfDesktopEditBox* m_FrameTexture = nullptr;
    pfDesktopEditBox* m_NameEdit = nullptr;
    pfDesktopEditBox* m_OctagonTexture = nullptr;
    pfDesktopEditBox* m_OctagonScale = nullptr;
    pfDesktopEditBox* m_OctagonScaleH = nullptr;
    pfDesktopEditBox* m_OctagonZ = nullptr;
    pfDesktopEditBox* m_ShooterName = nullptr;
    pfDesktopEditBox* m_Fov = nullptr;
    pfDesktopEditBox* m_Pitch = nullptr;
    pfDesktopListBox* m_List = nullptr;
    pfDesktopComboBox* m_Textures = nullptr;
    pfDesktopComboBox* m_Widths = nullptr;
    pfDesktopComboBox* m_Heights = nullptr;
    pfDesktopCheckBox* m_ShowSelected = nullptr;
    pfDesktopCheckBox* m_DiffScale = nullptr;
    pfDesktopLabel* m_ScaleLabel = nullptr;
    pfDesktopLabel* m_ScaleHLabel = nullptr;
    pfDesktopPushButton* m_NudgeButtons[s_NudgeCount] = {};
    struct Button
    {
        int32_t m_Id;
        pfDesktopPushButton* m_Button;
    };
    Button m_Buttons[8] = {};
    uint32_t m_ButtonCount = 0;
    struct Edit
    {
        int32_t m_Id;
        pfDesktopEditBox* m_Edit;
    };
    Edit m_Edits[20] = {};
    uint32_t m_EditCount = 0;
};
