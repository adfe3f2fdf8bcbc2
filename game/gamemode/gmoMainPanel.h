// gmoMainPanel: the in-game panel around the navigation area: camera buttons, alerts and game speeds.
#pragma once

#include "gmoInterfacePanel.h"

#include <cstdint>

class gmoCameraScreen;
class gmoPannelManager;
class gmoStartGameBox;
class qoWidget;

// The permanent panel "WID_NAVIGATION" of the game: zoom, rotation, north and internal-view buttons, the
// building-alert toggle and the four speed buttons. It owns the panel manager of the lower interface, photo
// mode and, as its sub-panel, the start-game box. The in-game screen makes it at its first Ignite.
class gmoMainPanel : public gmoInterfacePanel
{
public:
    static constexpr int32_t SPEED_COUNT = 4;
    // A camera action run by name (the bindings' own actions): -1 none of that name, 0 stopped, 1 ran.
    using CameraAction = int (*)(const char* name);

    gmoMainPanel();
    ~gmoMainPanel() override;

    static gmoMainPanel* Get() { return s_Instance; }

    // The sub-panels made, "Activate Profiler" added to the debug menu in the game (not in the world editor),
    // then every sub-panel's Init.
    bool Init() override;
    // Finds and binds the navigation widgets, takes the root's clicks, shows the panel, pushes the current speed's
    // button, and initialises the panel manager's widgets, the start-game box's and photo mode's.
    void InitWidgets();
    // The start-game box closed, the panel shown.
    void Show() override;
    // Once a frame in game: the panel's sub-panels, and the rotation while a rotation button is held.
    void Update() override;

    // Speed mode m (0 pause, 1 x1, 2 x3, 3 x5): sent when the clock has another mode, then its button alone pushed.
    void PressSpeed(int32_t mode);
    // The button of the clock's current mode pushed (another mode changes nothing).
    void RefreshSpeedButtons();
    void ReleaseSpeedButtons();
    // The building alerts on (user value 0) or off (1), with the toggle's hint.
    void ToggleAlert();
    void ShowAlertButton(bool on);
    // The internal view switched, photo mode with it; nothing while the district labels are open.
    void ToggleInternalView();
    // The construction panel shown and the lower interface with it, or both hidden (the game state's application).
    void ShowConstructionPanel();
    void HideConstructionPanel();
    // The in-game editor panel hidden (the game state's application and the in-game menu's quit).
    static void HideEditorPanel();
    // The flag, and the panel manager's lower interface hidden (true) or shown (false).
    void SetLowerInterfaceHidden(bool hidden);
    bool IsLowerInterfaceHidden() const { return m_LowerInterfaceHidden; }

    // State 2, or 1, for a widget that is a button; anything else is left alone.
    static void PushButton(qoWidget* widget) { SetButtonState(widget, 2); }
    static void ReleaseButton(qoWidget* widget) { SetButtonState(widget, 1); }

    gmoPannelManager* GetPannelManager() const { return m_Panels; }
    gmoCameraScreen* GetCameraScreen() const { return m_CameraScreen; }
    gmoStartGameBox* GetStartGameBox() const { return m_StartGameBox; }
    qoWidget* GetSpeedButton(int32_t mode) const { return mode >= 0 && mode < SPEED_COUNT ? m_Speed[mode] : nullptr; }
    // The camera's named actions, which the program gives (the general controller's camera commands lie above the
    // game mode); none, the buttons move nothing. Tests count them.
    static void SetCameraAction(CameraAction action);
    static CameraAction GetCameraAction();

private:
    gmoPannelManager* m_Panels = nullptr;
    gmoCameraScreen* m_CameraScreen = nullptr;
    gmoStartGameBox* m_StartGameBox = nullptr;
    qoWidget* m_Minimap = nullptr;
    qoWidget* m_Speed[SPEED_COUNT] = {};
    qoWidget* m_ZoomIn = nullptr;
    qoWidget* m_ZoomOut = nullptr;
    qoWidget* m_InternalView = nullptr;
    qoWidget* m_RotateLeft = nullptr;
    qoWidget* m_RotateRight = nullptr;
    qoWidget* m_North = nullptr;
    qoWidget* m_Alert = nullptr;
    bool m_LowerInterfaceHidden = false;
    bool m_Internal = false;
    static inline gmoMainPanel* s_Instance = nullptr;
};
