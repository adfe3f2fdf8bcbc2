// gmoInGameScreenModule: the in-game screen, the owner of the city, the panel manager and photo mode.
#pragma once

#include "gmoScreenModule.h"

#include <cstdint>

class gmoCameraScreen;
class gmoPannelManager;

// The screen of a game in progress, over the root "INGAMESCREEN". It makes the city when it is ignited and
// deletes it at its shutdown; each frame in game state 13 it runs the city's update with the game clock's
// in-game real time, and in the states 13 and 11 the information bar's update. It owns the panel manager of
// the lower interface and photo mode. Its situation block is a word 0 followed by the city block.
class gmoInGameScreenModule : public gmoScreenModule
{
public:
    explicit gmoInGameScreenModule(wdControllerBase* controller);
    ~gmoInGameScreenModule() override;

    static gmoInGameScreenModule* Get() { return s_Instance; }

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Process() override;
    bool InitScreen() override;
    // The word 0, then the city block; a non-zero word read fails the block and leaves the city unread.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "gmoInGameScreenModule"; }

    // The lower interface hidden and shown (the main panel's interface).
    void HideMainInterface();
    void ShowMainInterface();
    // "BOX_START_GAME" hidden.
    void CloseStartGameBox();
    // The in-game menu "MENUINGAME_BLACK" closed when it is open.
    void CloseMenuIfOpen();

    gmoPannelManager* GetPannelManager() const { return m_Panels; }
    gmoCameraScreen* GetCameraScreen() const { return m_CameraScreen; }
    uint32_t GetUpdateCount() const { return m_Updates; }
    uint32_t GetInfoBarUpdateCount() const { return m_InfoBarUpdates; }

private:
    void DeleteCity();

    gmoPannelManager* m_Panels = nullptr;
    gmoCameraScreen* m_CameraScreen = nullptr;
    uint32_t m_Updates = 0;
    uint32_t m_InfoBarUpdates = 0;
    static inline gmoInGameScreenModule* s_Instance = nullptr;
};
