// gmoMainPanel: the in-game panel around the navigation area: camera buttons, alerts and game speeds.
#include "gmoMainPanel.h"

#include "coDebugMenu.h"
#include "genCameraModule.h"
#include "gmoCameraScreen.h"
#include "gmoCitizenPanel.h"
#include "gmoConstructionPanel.h"
#include "gmoDistrictLabelSet.h"
#include "gmoEditorPanel.h"
#include "gmoFindWidget.h"
#include "gmoGameSpeed.h"
#include "gmoPannelManager.h"
#include "gmoProfilerPanel.h"
#include "gmoStartGameBox.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "simBuildingColor.h"
#include "wdProgramHooks.h"

namespace {

// Turns clicks on the navigation widgets into camera moves, speed changes and the alert toggle.
// The widget callbacks are free functions, so they reach the panel through its static instance and
// most camera moves through one function pointer given from outside. The constructor makes the
// panel manager and photo mode, Init the sub-panels, and InitWidgets then finds the widgets by
// name and binds them. The game clock, not the panel, holds the current speed; the buttons are set
// to match it.
const char* const s_SpeedNames[gmoMainPanel::SPEED_COUNT] = {"BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2",
                                                             "BUT_TIME_PLAY_3"};
// The camera type of the internal view (the first-person camera).
constexpr int32_t s_InternalCameraType = 11;

// Kept outside the panel, so it can be set before a panel exists and outlasts one that is deleted.
gmoMainPanel::CameraAction s_CameraAction = nullptr;

qoWidget* PanelFind(const char* name)
{
    return gmoFindWidget(name, "gmoMainPanel");
}

qkUniString PanelText(const char* key)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

qoWidgetCallbacks* PanelCallbacks(qoWidget* widget)
{
    return widget != nullptr ? widget->CreateCallbackTable() : nullptr;
}

void PanelRunCamera(const char* name)
{
    if (s_CameraAction != nullptr)
        s_CameraAction(name);
}

bool OnZoomIn(qoWidget*, int32_t, const qoMouseState*)
{
    PanelRunCamera("CameraZoomIn");
    return true;
}

bool OnZoomOut(qoWidget*, int32_t, const qoMouseState*)
{
    PanelRunCamera("CameraZoomOut");
    return true;
}

bool OnNorth(qoWidget*, int32_t, const qoMouseState*)
{
    if (genCameraModule* cameras = genCameraModule::Get())
        cameras->ResetRotation();
    return true;
}

bool OnInternalView(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoMainPanel* panel = gmoMainPanel::Get())
        panel->ToggleInternalView();
    return true;
}

bool OnAlert(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoMainPanel* panel = gmoMainPanel::Get())
        panel->ToggleAlert();
    return true;
}

// One handler serves the four speed buttons: the widget is compared with each to find its mode.
bool OnSpeed(qoWidget* widget, int32_t, const qoMouseState*)
{
    gmoMainPanel* panel = gmoMainPanel::Get();
    for (int32_t mode = 0; panel != nullptr && mode < gmoMainPanel::SPEED_COUNT; ++mode)
        if (panel->GetSpeedButton(mode) == widget)
            panel->PressSpeed(mode);
    return true;
}

// Every frame the zoom-in button's update looks at the widget under the pointer: a held rotation button turns the
// camera one step a frame.
void OnZoomInUpdate(qoWidget*, bool, bool)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    const qoWidget* hovered = widgets != nullptr ? widgets->GetHoveredWidget() : nullptr;
    if (hovered == nullptr || gmoInterfacePanel::GetButtonState(hovered) != 2)
        return;
    // The pointer has to stay on the button: moving off it stops the rotation even while the mouse
    // button is held.
    if (hovered->GetName() == qkString("BUT_NP_CAMERALEFT"))
        PanelRunCamera("CameraRotateLeft");
    else if (hovered->GetName() == qkString("BUT_NP_CAMERARIGHT"))
        PanelRunCamera("CameraRotateRight");
}

// "Activate Profiler": the profiler panel hidden when shown, else shown with the profiler started afresh; without
// the panel the command starts the profiler afresh or stops it.
void ToggleProfiler()
{
    if (gmoProfilerPanel* panel = gmoProfilerPanel::Get())
    {
        if (panel->IsShown())
            panel->Hide();
        else
        {
            panel->Show();
            gmoProfilerPanel::ResetAndStart();
        }
        return;
    }
    if (qkProbase::IsOn())
    {
        qkProbase::End();
        return;
    }
    // Cleared before the start, so the tree holds the new run alone.
    qkProbase::ClearTree();
    qkProbase::Begin();
}

} // namespace

gmoMainPanel::gmoMainPanel()
{
    // Set before the two members are made, so code run by their constructors can already find the
    // panel, though m_Panels and m_CameraScreen are still null at that point.
    s_Instance = this;
    m_Panels = qkNEW(qkMEM_CAT_DEFAULT, gmoPannelManager);
    m_CameraScreen = qkNEW(qkMEM_CAT_DEFAULT, gmoCameraScreen);
}

// The start-game box is not deleted by name, since it was handed to AddSubPanel with the others.
// The instance is cleared last, and only when it is still this panel, so a newer one stays
// registered.
gmoMainPanel::~gmoMainPanel()
{
    qkDELETE(m_Panels);
    qkDELETE(m_CameraScreen);
    ClearSubPanels();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void gmoMainPanel::SetCameraAction(CameraAction action)
{
    s_CameraAction = action;
}

gmoMainPanel::CameraAction gmoMainPanel::GetCameraAction()
{
    return s_CameraAction;
}

bool gmoMainPanel::Init()
{
    // m_StartGameBox doubles as the mark that the sub-panels exist: a second Init adds neither
    // another set nor another debug command, but still runs the base's Init.
    if (m_StartGameBox == nullptr)
    {
        // The sub-panels in their order: construction (the world editor has it too: its building palette starts
        // its placements), in-game editor, start-game box, profiler, citizen.
        AddSubPanel(qkNEW(qkMEM_CAT_DEFAULT, gmoConstructionPanel));
        AddSubPanel(qkNEW(qkMEM_CAT_DEFAULT, gmoEditorPanel));
        m_StartGameBox = qkNEW(qkMEM_CAT_DEFAULT, gmoStartGameBox);
        AddSubPanel(m_StartGameBox);
        AddSubPanel(qkNEW(qkMEM_CAT_DEFAULT, gmoProfilerPanel));
        AddSubPanel(qkNEW(qkMEM_CAT_DEFAULT, gmoCitizenPanel));
        if (!wdGetProgramHooks().m_IsWorldEditor())
            if (coDebugMenu* menu = coDebugMenu::Get())
                menu->AddTopCommand("Activate Profiler", ToggleProfiler);
    }
    return gmoInterfacePanel::Init();
}

void gmoMainPanel::InitWidgets()
{
    // Emptied first, because the buttons are added again below and a repeated call would list them
    // twice.
    m_TabButtons.clear();
    if (qoWidget* root = PanelFind("WID_NAVIGATION"))
        SetRootId(root->GetId());
    m_Minimap = PanelFind("WID_MINIMAP");
    m_ZoomIn = PanelFind("BUT_NP_ZOOMIN");
    // PanelCallbacks gives null for a widget that was not found, so a missing button is skipped
    // and the rest still work.
    if (qoWidgetCallbacks* callbacks = PanelCallbacks(m_ZoomIn))
    {
        callbacks->m_OnButtonDown = OnZoomIn;
        callbacks->m_OnUpdate = OnZoomInUpdate;
    }
    m_ZoomOut = PanelFind("BUT_NP_ZOOMOUT");
    if (qoWidgetCallbacks* callbacks = PanelCallbacks(m_ZoomOut))
        callbacks->m_OnButtonDown = OnZoomOut;
    m_InternalView = PanelFind("BUT_NP_VUE_INTERNE");
    if (qoWidgetCallbacks* callbacks = PanelCallbacks(m_InternalView))
        callbacks->m_OnButtonUp = OnInternalView;
    // The rotation buttons get no callback here: OnZoomInUpdate watches them, so they turn the
    // camera only while the zoom-in button exists and is updated.
    m_RotateLeft = PanelFind("BUT_NP_CAMERALEFT");
    m_RotateRight = PanelFind("BUT_NP_CAMERARIGHT");
    m_North = PanelFind("BUT_NP_NORD");
    if (qoWidgetCallbacks* callbacks = PanelCallbacks(m_North))
    {
        callbacks->m_OnButtonDown = OnNorth;
        callbacks->m_OnButtonUp = OnNorth;
    }
    m_Alert = PanelFind("BUT_NP_ALARM_TOGGLE");
    if (m_Alert != nullptr)
    {
        // Value and hint both start at "alerts on"; the building colours are not touched here.
        gmoUserValue::SetNumber(m_Alert, 0);
        m_Alert->SetInfoString(PanelText("BUILDINGS_ALERT_IN_VIEW_NORMAL"));
        PanelCallbacks(m_Alert)->m_OnButtonUp = OnAlert;
    }
    for (int32_t mode = 0; mode < SPEED_COUNT; ++mode)
    {
        // The names stand in mode order, so the index is both speed mode and button slot: mode 0
        // is BUT_TIME_PAUSE, mode 3 BUT_TIME_PLAY_3.
        m_Speed[mode] = PanelFind(s_SpeedNames[mode]);
        if (qoWidgetCallbacks* callbacks = PanelCallbacks(m_Speed[mode]))
            callbacks->m_OnButtonDown = OnSpeed;
    }
    // The eleven buttons are the panel's tab buttons: hiding the panel releases every pushed one.
    for (qoWidget* button : {m_ZoomIn, m_ZoomOut, m_InternalView, m_RotateLeft, m_RotateRight, m_North, m_Alert})
        if (button != nullptr)
            AddTabButton(button);
    for (qoWidget* button : m_Speed)
        if (button != nullptr)
            AddTabButton(button);
    InitRoot();
    Show();
    // Comes after the loop above, since it pushes a button out of m_Speed.
    RefreshSpeedButtons();
    m_Panels->Init();
    if (m_StartGameBox != nullptr)
        m_StartGameBox->InitWidgets();
    m_CameraScreen->Init();
}

void gmoMainPanel::Show()
{
    if (m_StartGameBox != nullptr)
        m_StartGameBox->Close();
    gmoInterfacePanel::Show();
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->Show();
}

// Nothing but the base's update: the held rotation buttons are served by the zoom-in button's
// update callback.
void gmoMainPanel::Update()
{
    gmoInterfacePanel::Update();
}

void gmoMainPanel::PressSpeed(int32_t mode)
{
    if (mode < 0 || mode >= SPEED_COUNT)
        return;
    // The speed is sent only when it differs, so RefreshSpeedButtons, which passes the clock's own
    // mode, changes the buttons alone.
    if (gmoGetSpeedMode() != mode)
        gmoSetSpeed(mode, false);
    // All are released before one is pushed, so going from mode 1 to 3 never leaves two buttons
    // down.
    ReleaseSpeedButtons();
    SetButtonState(m_Speed[mode], 2);
}

void gmoMainPanel::RefreshSpeedButtons()
{
    const int32_t mode = gmoGetSpeedMode();
    if (mode >= 0 && mode < SPEED_COUNT)
        PressSpeed(mode);
}

void gmoMainPanel::ReleaseSpeedButtons()
{
    for (qoWidget* button : m_Speed)
        if (GetButtonState(button) != 1)
            SetButtonState(button, 1);
}

void gmoMainPanel::ToggleAlert()
{
    if (m_Alert == nullptr)
        return;
    // The user value flips between 0 and 1: from 0 it becomes 1, the alarm flag goes off and the
    // colours are cleared; the next click brings 0, the flag on and the alarms shown.
    const int32_t hidden = gmoUserValue::GetNumberOr(m_Alert, 0) == 0 ? 1 : 0;
    gmoUserValue::SetNumber(m_Alert, hidden);
    simBuildingColor::SetAlarmFlag(hidden == 0);
    if (hidden == 0)
    {
        simBuildingColor::ShowAlarms();
        m_Alert->SetInfoString(PanelText("BUILDINGS_ALERT_IN_VIEW_NORMAL"));
    }
    else
    {
        simBuildingColor::Clear();
        m_Alert->SetInfoString(PanelText("BUILDINGS_ALERT_IN_VIEW_NO"));
    }
}

void gmoMainPanel::ShowAlertButton(bool on)
{
    if (m_Alert != nullptr)
        m_Alert->SetVisibleAndEnable(on);
}

void gmoMainPanel::ToggleInternalView()
{
    if (const gmoDistrictLabelSet* labels = gmoDistrictLabelSet::Get(); labels != nullptr && labels->IsOpen())
        return;
    genCameraModule* cameras = genCameraModule::Get();
    if (cameras == nullptr)
        return;
    // The camera's real type is asked instead of flipping m_Internal, so the toggle is right even
    // when other code changed the camera: type 11 leaves the internal view, another type enters
    // it.
    m_Internal = int32_t(cameras->GetCurrentCameraType()) != s_InternalCameraType;
    cameras->ToggleFpsCamera(m_Internal);
    if (m_Internal)
        m_CameraScreen->Open();
    else
        m_CameraScreen->Close();
}

// The lower interface is shown even when there is no construction panel.
void gmoMainPanel::ShowConstructionPanel()
{
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->Show();
    m_Panels->ShowLowInterface();
}

void gmoMainPanel::HideConstructionPanel()
{
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->Hide();
    m_Panels->HideLowInterface();
}

void gmoMainPanel::HideEditorPanel()
{
    if (gmoEditorPanel* editor = gmoEditorPanel::Get())
        editor->Hide();
}

// The flag records only what was last passed here: ShowConstructionPanel and HideConstructionPanel
// move the same lower interface without changing it.
void gmoMainPanel::SetLowerInterfaceHidden(bool hidden)
{
    m_LowerInterfaceHidden = hidden;
    if (hidden)
        m_Panels->HideLowInterface();
    else
        m_Panels->ShowLowInterface();
}
