// gmoInGameScreenModule: the in-game screen, the owner of the city and the main panel, with its menu and boxes.
#pragma once

#include "gmoScreenModule.h"
#include "netNetworkModule.h"
#include "qkString.h"

#include <cstdint>
#include <vector>

class gmoCameraScreen;
class gmoMainPanel;
class gmoPannelManager;
class qoWidget;

// True when none of the modal black screens (options, save, objectives, the yes/no box, the in-game menu) is
// visible: the camera commands, the construction panel and the world's loading frame ask it.
bool IsNoModalScreenVisible();

// The screen of a game in progress, over the root "INGAMESCREEN". It makes the city and the main panel when it is
// first ignited and deletes both at its shutdown; each frame in game state 13 it runs the city's update with the
// game clock's in-game real time and the main panel's, and in the states 13 and 11 the information bar's update
// and the save countdown. Escape ("MenuToExit") opens and closes the in-game menu, which pauses the game; the
// boxes over the view block it. Its situation block is a word 0 followed by the city block.
class gmoInGameScreenModule : public gmoScreenModule
{
public:
    // The four loading widgets, placed for a 1024 x 768 screen.
    static constexpr int32_t LOADING_WIDGETS = 4;
    static constexpr int32_t NETWORK_NAMES = 4;
    // The frames a requested save waits, so that the menu has left the picture the save stores.
    static constexpr int32_t SAVE_DELAY_FRAMES = 15;

    explicit gmoInGameScreenModule(wdControllerBase* controller);
    ~gmoInGameScreenModule() override;

    static gmoInGameScreenModule* Get() { return s_Instance; }

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    void Process() override;
    bool InitScreen() override;
    // The word 0, then the city block; a non-zero word read fails the block and leaves the city unread. Before a
    // read the free-player boxes and the tutorial box are hidden.
    bool Serialize(qkStreamIO& stream) override;
    // The city's citizens relinked, then the speed buttons show the restored speed.
    bool m_bLinkSituation() override;
    const char* GetName() override { return "gmoInGameScreenModule"; }

    // Escape and "IGS_BACK_MS": the menu opened (paused outside a network game) or closed (the speed restored);
    // nothing under a blocking box or in the cut-scene.
    void ToggleMenu();
    // "MENUINGAME_CONTINUER": the menu closed and the game given back.
    void Continue();
    // "MENUINGAME_ABANDONNER": asks; yes leaves the game for the region (16) or sandbox (23) screen.
    void Quit();
    void QuitConfirmed();
    // "MENUINGAME_RECOMMENCER_MISSION": asks; yes reloads the situation being played, when there is one.
    void RestartMission();
    void RestartConfirmed();
    // "MENUINGAME_OBJECTIVES": the map detail screen of the city's map (state 15).
    void ShowObjectives();
    bool IsMenuOpen() const;

    // The main panel, the lower interface and the floating labels hidden or shown.
    void HideMainInterface();
    void ShowMainInterface();
    // The game interface around a snapshot (the simulation's HideGameInterface and ShowGameInterface): hidden,
    // the units' labels go, then the main interface, then the interface's toggle button "BUT_NP_TOGGLEMAININTERFACE";
    // shown, the same come back in the same order (the toggle only when the hide took it away).
    void ShowGameInterface(bool shown);
    // "BOX_START_GAME" closed (the start-game box's close).
    void CloseStartGameBox();
    // The in-game menu "MENUINGAME_BLACK" closed when it is open.
    void CloseMenuIfOpen();

    // The tutorial box shown (the script function ShowTutorialBox); choice 1..8 runs "TutorialPlayerChoose<n>".
    void ShowTutorialBox();
    void TutorialChoice(int32_t choice);
    void TutorialReturn();
    void HideFreePlayerBoxes();

    // The loading screen: the backdrop, the bar at 0, the loading widgets centred, a tip and a picture.
    void ShowLoadingScreen();
    // The bar's value, clamped to 100; 0 without a bar.
    void SetLoadProgress(float value);
    float GetLoadProgress() const;
    bool IsLoading() const { return m_Loading; }
    // The load's flag; a load that ends hides the network players' names.
    void SetLoading(bool on);
    // While a network game loads, "LOADING_NAME1" to "4" show the first four players' names in their colours
    // (green ready, red not); the others, and all four outside a network game, are hidden.
    void ShowNetworkNames(const std::vector<netNetworkModule::PlayerLine>& players);
    void RefreshNetworkNames();
    // "WID_BUILDING_IN_CONSTRUCTION" shown for 1000 ms with the text of the key.
    void ShowBuildingInConstruction(const char* key);

    // The start-game box locks saving until the game starts.
    void SetSaveLocked(bool locked) { m_SaveLocked = locked; }
    bool IsSaveLocked() const { return m_SaveLocked; }
    // A save requested: it runs SAVE_DELAY_FRAMES frames of play later.
    void RequestSave() { m_SaveCountdown = SAVE_DELAY_FRAMES; }
    int32_t GetSaveCountdown() const { return m_SaveCountdown; }
    uint32_t GetSavesRun() const { return m_SavesRun; }
    int32_t GetSpeedBeforeMenu() const { return m_SpeedBeforeMenu; }
    // The design position of a loading widget (1024 x 768).
    void GetDesignPosition(int32_t index, float& x, float& y) const;
    // The tip key and the picture last drawn for the loading screen.
    const qkString& GetTipKey() const { return m_TipKey; }
    const qkString& GetPicture() const { return m_Picture; }

    // Whether a destroyed entity offers its repair (the entities' order 3 reads it); off unless set.
    void SetRepairOfferedWhenDestroyed(bool on) { m_RepairWhenDestroyed = on; }
    bool IsRepairOfferedWhenDestroyed() const { return m_RepairWhenDestroyed; }

    gmoMainPanel* GetMainPanel() const { return m_MainPanel; }
    gmoPannelManager* GetPannelManager() const;
    gmoCameraScreen* GetCameraScreen() const;
    uint32_t GetUpdateCount() const { return m_Updates; }
    uint32_t GetInfoBarUpdateCount() const { return m_InfoBarUpdates; }

private:
    void DeleteCity();
    void FindWidgets();
    void RestorePanelState();
    void ShowHiddenBoxes(bool tutorialToo);

    gmoMainPanel* m_MainPanel = nullptr;
    qoWidget* m_Loading4[LOADING_WIDGETS] = {};
    qoWidget* m_NetworkNames[NETWORK_NAMES] = {};
    float m_DesignX[LOADING_WIDGETS] = {};
    float m_DesignY[LOADING_WIDGETS] = {};
    bool m_DesignKnown = false;
    std::vector<qoWidget*> m_PopupCopy;
    // "BOXTUTORIAL_BACK", "BOX_FREEPLAYER_MSG", "BOX_FREEPLAYER_VALID_MSG" hidden by the menu.
    bool m_HiddenByMenu[3] = {};
    // The lower interface's four panel states when the menu opened.
    bool m_PanelStates[4] = {};
    bool m_CameraScreenHidden = false;
    bool m_ToggleHiddenForShot = false;
    float m_NoticeMs = 0.0f;
    int32_t m_SpeedBeforeMenu = 0;
    int32_t m_SaveCountdown = -1;
    uint32_t m_SavesRun = 0;
    bool m_SaveLocked = false;
    bool m_Loading = false;
    bool m_RepairWhenDestroyed = false;
    qkString m_TipKey;
    qkString m_Picture;
    uint32_t m_Updates = 0;
    uint32_t m_InfoBarUpdates = 0;
    static inline gmoInGameScreenModule* s_Instance = nullptr;

public:
    // What the free player's validate buttons run after closing the boxes (the scripts' validate function): the
    // script module, which lies above the game mode, gives it.
    static inline void (*s_FreePlayerValidated)() = nullptr;
    // What leaving the game stops besides the screen's own: the scripts' timed calls (the script module gives it).
    static inline void (*s_GameLeft)() = nullptr;
};
