// gmoOptionsScreen: the options screen: graphics levels, water and shadows, resolution and the three volumes.
#pragma once

#include "gmoOptionsGraphics.h"
#include "gmoScreenModule.h"

#include <cstdint>

class qoWidget;

// The options screen (game state 9, "OPTIONSSCREEN_DETAIL"). Every choice takes effect at once; the values
// shown when the screen opened are recorded, so that the back button puts them back and validating can tell
// whether the game must restart (a detail level or the resolution changed): then a box offers to save and quit.
// The volume bars are read every frame while the screen is up.
class gmoOptionsScreen : public gmoScreenModule
{
public:
    static constexpr int32_t VOLUME_COUNT = 3;
    // The default volumes of the game, the music and the interface.
    static constexpr int32_t DEFAULT_VOLUMES[VOLUME_COUNT] = {100, 90, 100};

    explicit gmoOptionsScreen(wdControllerBase* controller);
    ~gmoOptionsScreen() override;

    // The one screen, or null.
    static gmoOptionsScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoOptionsScreen"; }
    // Finds the screen's widgets and binds their clicks.
    bool InitScreen() override;
    // The root shown, the quit box hidden, back and validate shown, the default button released and enabled, the
    // resolution list hidden; Refresh; the changed flag cleared.
    void Show() override;
    // Only while shown in game state 9: each volume bar that differs from its volume is applied.
    void Process() override;

    // The buttons, the resolution list and text and the volume bars from the options; the values recorded.
    void Refresh();
    // A graphics button's click (the change steps, then the option set when it differs and the group's states).
    void ClickOption(qoWidget* button);
    // The default button: volumes 100, 90, 100 and the rated levels, the recorded values kept.
    void ClickDefaults();
    // A line of the resolution list chosen.
    void ChooseResolution(int32_t line);
    void ToggleResolutionList();
    // A detail level or the resolution differs from what was recorded.
    bool NeedsRestart() const { return m_Graphics.NeedsRestart(); }
    // After a change: every option, the resolution and the volumes back to what was recorded.
    void Revert();
    // Back: Revert, then the main screen.
    void Back();
    // Validate: the quit box when a restart is needed, else both settings saved and the main screen.
    void Validate();
    // The quit box's buttons: close it (the new values stay applied, unsaved), or save and quit the game.
    void CloseQuitBox();
    void SaveAndQuit();

    bool IsChanged() const { return m_Changed; }
    int32_t GetRecordedVolume(int32_t volume) const { return m_RecordedVolumes[volume]; }
    gmoOptionsGraphics& GetGraphics() { return m_Graphics; }

private:
    void ChangeSteps(bool hideList);
    void SetGroupStates(const gmoOptionsGraphics::Button& pressed);
    void SaveSettings();

    gmoOptionsGraphics m_Graphics;
    int32_t m_RecordedVolumes[VOLUME_COUNT] = {0, 0, 0};
    bool m_Shown = false;
    bool m_Changed = false;
    static inline gmoOptionsScreen* s_Instance = nullptr;
};
