// gmoOptionsScreen: the options screen: graphics levels, water and shadows, resolution and the three volumes.
#include "gmoOptionsScreen.h"

#include "fwkFrameWnd.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoGraphicsOptionsHooks.h"
#include "gmoInterfacePanel.h"
#include "gmoSoundOptionsHooks.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetHScrollBar.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t s_OpsOptionsState = 9;
constexpr int32_t s_OpsMainScreenState = 4;

const char* const s_OpsBars[gmoOptionsScreen::VOLUME_COUNT] = {"OPTIONSSCREEN_DETAIL_VOLUME_GAME_HSCROLL",
                                                               "OPTIONSSCREEN_DETAIL_VOLUME_MUSIC_HSCROLL",
                                                               "OPTIONSSCREEN_DETAIL_VOLUME_INTERFACE_HSCROLL"};
const char* const s_OpsBarButtons[] = {
    "OPTIONSSCREEN_DETAIL_VOLUME_GAME_BTN_LEFT",      "OPTIONSSCREEN_DETAIL_VOLUME_GAME_BTN_RIGHT",
    "OPTIONSSCREEN_DETAIL_VOLUME_INTERFACE_BTN_LEFT", "OPTIONSSCREEN_DETAIL_VOLUME_INTERFACE_BTN_RIGHT",
    "OPTIONSSCREEN_DETAIL_VOLUME_MUSIC_BTN_LEFT",     "OPTIONSSCREEN_DETAIL_VOLUME_MUSIC_BTN_RIGHT"};
const char* const s_OpsDefaults = "BUT_OPTIONSSCREEN_DETAIL_DEFAULTSETTINGS_CUSTOM";
const char* const s_OpsQuitBox = "BOX_ATTENTION_QUITGAME_FOR_OPTIONS";
const char* const s_OpsList = "OPTIONSSCREEN_DETAIL_RESOLUTION_LIST";
const char* const s_OpsResolutionText = "OPTIONSSCREEN_DETAIL_RESOLUTION_TEXT";

qoWidget* OpsFind(const char* name)
{
    return gmoFindWidget(name, "gmoOptionsScreen");
}

void OpsSetShown(const char* name, bool on)
{
    if (qoWidget* widget = OpsFind(name))
        widget->SetVisibleAndEnable(on);
}

bool OpsIsShown(const char* name)
{
    const qoWidget* widget = OpsFind(name);
    return widget != nullptr && widget->IsVisible();
}

qoWidgetListBox* OpsList()
{
    return dynamic_cast<qoWidgetListBox*>(OpsFind(s_OpsList));
}

qoWidgetHScrollBar* OpsBar(int32_t volume)
{
    return dynamic_cast<qoWidgetHScrollBar*>(OpsFind(s_OpsBars[volume]));
}

qkUniString OpsWide(const std::string& text)
{
    return qkToWideString(qkString(text.c_str()));
}

gmoOptionsScreen* OpsScreen()
{
    return gmoOptionsScreen::Get();
}

bool OpsOnOption(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (OpsScreen() != nullptr)
        OpsScreen()->ClickOption(widget);
    return true;
}

bool OpsOnDefaults(qoWidget*, int32_t, const qoMouseState*)
{
    if (OpsScreen() != nullptr)
        OpsScreen()->ClickDefaults();
    return true;
}

bool OpsOnResolutionText(qoWidget*, int32_t, const qoMouseState*)
{
    if (OpsScreen() != nullptr)
        OpsScreen()->ToggleResolutionList();
    return true;
}

bool OpsOnResolutionList(qoWidget* widget, int32_t, const qoMouseState*)
{
    const qoWidgetListBox* list = dynamic_cast<const qoWidgetListBox*>(widget);
    if (OpsScreen() != nullptr && list != nullptr)
        OpsScreen()->ChooseResolution(list->GetSelectedLine());
    return true;
}

bool OpsOnBack(qoWidget*, int32_t, const qoMouseState*)
{
    if (OpsScreen() != nullptr)
        OpsScreen()->Back();
    return true;
}

bool OpsOnValidate(qoWidget*, int32_t, const qoMouseState*)
{
    if (OpsScreen() != nullptr)
        OpsScreen()->Validate();
    return true;
}

bool OpsOnQuitBoxExit(qoWidget*, int32_t, const qoMouseState*)
{
    if (OpsScreen() != nullptr)
        OpsScreen()->CloseQuitBox();
    return true;
}

bool OpsOnQuitBoxValid(qoWidget*, int32_t, const qoMouseState*)
{
    if (OpsScreen() != nullptr)
        OpsScreen()->SaveAndQuit();
    return true;
}

void OpsBind(const char* name, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (qoWidget* widget = OpsFind(name))
        widget->CreateCallbackTable()->m_OnButtonUp = handler;
}

} // namespace

gmoOptionsScreen::gmoOptionsScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoOptionsScreen::~gmoOptionsScreen()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoOptionsScreen::InitScreen()
{
    FindRoot("OPTIONSSCREEN_DETAIL");
    size_t count = 0;
    const gmoOptionsGraphics::Button* buttons = gmoOptionsGraphics::GetButtons(count);
    for (size_t i = 0; i < count; ++i)
        OpsBind(buttons[i].m_Name, OpsOnOption);
    OpsBind(s_OpsDefaults, OpsOnDefaults);
    OpsBind(s_OpsResolutionText, OpsOnResolutionText);
    OpsBind(s_OpsList, OpsOnResolutionList);
    OpsBind("OPTIONSSCREEN_DETAIL_BACK", OpsOnBack);
    OpsBind("OPTIONSSCREEN_DETAIL_VALID", OpsOnValidate);
    OpsBind("SAUVEGARDE_ATTENTION_QUITGAME_FOR_OPTIONS_EXIT", OpsOnQuitBoxExit);
    OpsBind("SAUVEGARDE_ATTENTION_QUITGAME_FOR_OPTIONS_VALID", OpsOnQuitBoxValid);
    return true;
}

void gmoOptionsScreen::Show()
{
    gmoScreenModule::Show();
    OpsSetShown(s_OpsQuitBox, false);
    OpsSetShown("OPTIONSSCREEN_DETAIL_BACK", true);
    OpsSetShown("OPTIONSSCREEN_DETAIL_VALID", true);
    if (qoWidget* defaults = OpsFind(s_OpsDefaults))
    {
        gmoInterfacePanel::SetButtonState(defaults, 1);
        defaults->SetEnable(true);
    }
    OpsSetShown(s_OpsList, false);
    Refresh();
    m_Shown = true;
    m_Changed = false;
    if (qoWidgetListBox* list = OpsList())
        list->SetSize(list->GetWidth(), float(list->GetNbLines()) * list->GetLineHeight());
}

void gmoOptionsScreen::Process()
{
    if (!m_Shown || !IsVisible() || g_GameState != s_OpsOptionsState)
        return;
    gmoSoundOptionsHooks& sound = gmoGetSoundOptionsHooks();
    bool applied = false;
    for (int32_t volume = 0; volume < VOLUME_COUNT; ++volume)
    {
        const qoWidgetHScrollBar* bar = OpsBar(volume);
        if (bar == nullptr || !bar->IsEnabled() || bar->GetScrollPosition() == sound.m_GetVolume(volume))
            continue;
        sound.m_SetVolume(volume, bar->GetScrollPosition());
        applied = true;
    }
    if (applied)
    {
        OpsSetShown(s_OpsQuitBox, false);
        m_Changed = true;
    }
}

void gmoOptionsScreen::Refresh()
{
    // The options' values recorded and shown on their groups.
    m_Graphics.Record();
    size_t count = 0;
    const gmoOptionsGraphics::Button* buttons = gmoOptionsGraphics::GetButtons(count);
    for (size_t i = 0; i < count; ++i)
        if (m_Graphics.GetCurrent(buttons[i].m_Option) == buttons[i].m_Value)
            SetGroupStates(buttons[i]);

    if (qoWidgetListBox* list = OpsList())
    {
        list->Reset();
        for (size_t i = 0; i < m_Graphics.GetResolutionCount(); ++i)
            if (qoWidgetListBoxLine* line = list->AddLine())
                line->SetCellText(0, OpsWide(m_Graphics.GetResolutionLine(i)));
        list->ScrollLayout();
    }
    uint32_t width = 0;
    uint32_t height = 0;
    if (qoWidget* text = OpsFind(s_OpsResolutionText))
        if (gmoGetGraphicsOptionsHooks().m_GetResolution(width, height))
            text->SetText(OpsWide(gmoOptionsGraphics::ResolutionLine(width, height)));

    // What this machine allows: a refused level or an unsupported switch is released and disabled.
    for (size_t i = 0; i < count; ++i)
    {
        if (buttons[i].m_Option == gmoOptionsGraphics::OPTION_LOD)
            continue;
        qoWidget* button = OpsFind(buttons[i].m_Name);
        if (button == nullptr)
            continue;
        const bool allowed = m_Graphics.IsAllowed(buttons[i]);
        button->SetEnable(allowed);
        if (!allowed)
            gmoInterfacePanel::SetButtonState(button, 1);
    }
    const struct
    {
        const char* m_Title;
        bool m_Supported;
    } titles[] = {{"WID_OPTIONSSCREEN_DETAIL_WATER_REFLECT_TITLE", gmoGetGraphicsOptionsHooks().m_IsWaterSupported()},
                  {"WID_OPTIONSSCREEN_DETAIL_SHDW_TITLE", gmoGetGraphicsOptionsHooks().m_IsShadowSupported()}};
    for (const auto& title : titles)
        if (qoWidget* widget = OpsFind(title.m_Title))
        {
            const uint8_t grey = title.m_Supported ? 255 : 128;
            widget->SetTextColor(grey, grey, grey, 255);
        }

    gmoSoundOptionsHooks& sound = gmoGetSoundOptionsHooks();
    const bool engine = sound.m_HasEngine();
    for (int32_t volume = 0; volume < VOLUME_COUNT; ++volume)
    {
        m_RecordedVolumes[volume] = sound.m_GetVolume(volume);
        if (qoWidgetHScrollBar* bar = OpsBar(volume))
        {
            bar->SetEnable(engine);
            bar->SetPosition(m_RecordedVolumes[volume], 100);
        }
    }
    for (const char* name : s_OpsBarButtons)
        if (qoWidget* button = OpsFind(name))
            button->SetEnable(engine);
}

void gmoOptionsScreen::ChangeSteps(bool hideList)
{
    OpsSetShown(s_OpsQuitBox, false);
    OpsSetShown("OPTIONSSCREEN_DETAIL_BACK", true);
    OpsSetShown("OPTIONSSCREEN_DETAIL_VALID", true);
    if (hideList)
        OpsSetShown(s_OpsList, false);
}

void gmoOptionsScreen::SetGroupStates(const gmoOptionsGraphics::Button& pressed)
{
    size_t count = 0;
    const gmoOptionsGraphics::Button* buttons = gmoOptionsGraphics::GetButtons(count);
    for (size_t i = 0; i < count; ++i)
        if (buttons[i].m_Option == pressed.m_Option)
            gmoInterfacePanel::SetButtonState(OpsFind(buttons[i].m_Name), &buttons[i] == &pressed ? 2 : 1);
}

void gmoOptionsScreen::ClickOption(qoWidget* widget)
{
    const gmoOptionsGraphics::Button* button =
        widget != nullptr ? gmoOptionsGraphics::FindButton(widget->GetName().c_str()) : nullptr;
    if (button == nullptr)
        return;
    ChangeSteps(true);
    if (m_Graphics.Click(*button))
    {
        m_Changed = true;
        if (qoWidget* defaults = OpsFind(s_OpsDefaults))
        {
            defaults->SetEnable(true);
            gmoInterfacePanel::SetButtonState(defaults, 1);
        }
    }
    SetGroupStates(*button);
}

void gmoOptionsScreen::ClickDefaults()
{
    ChangeSteps(true);
    qoWidget* defaults = OpsFind(s_OpsDefaults);
    if (defaults == nullptr || gmoInterfacePanel::GetButtonState(defaults) != 2)
        return;
    // What the screen opened with stays recorded: back still returns to it.
    int32_t recorded[gmoOptionsGraphics::OPTION_COUNT];
    for (int32_t option = 0; option < gmoOptionsGraphics::OPTION_COUNT; ++option)
        recorded[option] = m_Graphics.GetRecorded(gmoOptionsGraphics::Option(option));
    const int32_t resolution = m_Graphics.GetRecordedResolution();
    gmoSoundOptionsHooks& sound = gmoGetSoundOptionsHooks();
    int32_t volumes[VOLUME_COUNT];
    for (int32_t volume = 0; volume < VOLUME_COUNT; ++volume)
    {
        volumes[volume] = sound.m_GetVolume(volume);
        sound.m_SetVolume(volume, DEFAULT_VOLUMES[volume]);
    }
    m_Graphics.RestoreRatedLevels();
    Refresh();
    defaults->SetEnable(false);
    for (int32_t option = 0; option < gmoOptionsGraphics::OPTION_COUNT; ++option)
        m_Graphics.SetRecorded(gmoOptionsGraphics::Option(option), recorded[option]);
    m_Graphics.SetRecordedResolution(resolution);
    for (int32_t volume = 0; volume < VOLUME_COUNT; ++volume)
        m_RecordedVolumes[volume] = volumes[volume];
}

void gmoOptionsScreen::ChooseResolution(int32_t line)
{
    ChangeSteps(false);
    if (!m_Graphics.ChooseResolution(line))
        return;
    m_Changed = true;
    if (qoWidget* text = OpsFind(s_OpsResolutionText))
        text->SetText(OpsWide(m_Graphics.GetResolutionLine(size_t(line))));
    OpsSetShown(s_OpsList, false);
}

void gmoOptionsScreen::ToggleResolutionList()
{
    OpsSetShown(s_OpsList, !OpsIsShown(s_OpsList));
}

void gmoOptionsScreen::Revert()
{
    if (!m_Changed)
        return;
    m_Graphics.Revert();
    gmoSoundOptionsHooks& sound = gmoGetSoundOptionsHooks();
    for (int32_t volume = 0; volume < VOLUME_COUNT; ++volume)
        if (sound.m_GetVolume(volume) != m_RecordedVolumes[volume])
            sound.m_SetVolume(volume, m_RecordedVolumes[volume]);
    m_Changed = false;
}

void gmoOptionsScreen::Back()
{
    Revert();
    m_Shown = false;
    SetGameState(s_OpsMainScreenState);
}

void gmoOptionsScreen::Validate()
{
    if (NeedsRestart())
    {
        OpsSetShown(s_OpsList, false);
        OpsSetShown(s_OpsQuitBox, true);
        OpsSetShown("OPTIONSSCREEN_DETAIL_BACK", false);
        OpsSetShown("OPTIONSSCREEN_DETAIL_VALID", false);
        return;
    }
    SaveSettings();
    m_Shown = false;
    SetGameState(s_OpsMainScreenState);
}

void gmoOptionsScreen::CloseQuitBox()
{
    OpsSetShown(s_OpsQuitBox, false);
    OpsSetShown("OPTIONSSCREEN_DETAIL_BACK", true);
    OpsSetShown("OPTIONSSCREEN_DETAIL_VALID", true);
}

void gmoOptionsScreen::SaveAndQuit()
{
    CloseQuitBox();
    SaveSettings();
    // The game ends through the frame's quit message, so that the logs are flushed on the way out.
    fwkFrameWnd::PostFrameMessage(2, 0, nullptr);
}

void gmoOptionsScreen::SaveSettings()
{
    if (!m_Graphics.Save())
        qkREPORT(wdMSG_WARNING, "[gmoOptionsScreen] the graphics options were not saved");
    if (!gmoGetSoundOptionsHooks().m_SaveConfig() && gmoGetSoundOptionsHooks().m_HasEngine())
        qkREPORT(wdMSG_WARNING, "[gmoOptionsScreen] the sound options were not saved");
}
