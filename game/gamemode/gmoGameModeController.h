// gmoGameModeController: the controller of the game-mode interface, so far the game state and the in-game screen.
#pragma once

#include "wdControllerBase.h"

#include <cstdint>

class gmoInGameScreenModule;

// The game-mode interface's controller. It holds the game state, a process-wide integer that the world and the
// simulation ask through the world's hooks (13 is "in game"), and the in-game screen module; the screens and
// panels come with the game-mode interface.
class gmoGameModeController : public wdControllerBase
{
public:
    gmoGameModeController();
    ~gmoGameModeController() override;

    // The published controller, or null.
    static gmoGameModeController* Get();
    // Puts the controller's maker into the world's table of controller makers.
    static void Register();

    // The in-game screen is made and ignited, and the game-state hook filled.
    bool Ignite(const char* name) override;
    // Once every controller is ignited: the network module starts the network.
    bool PostIgnite() override;
    void Shutdown() override;
    void Process() override;
    void Reset() override;

    static int GetGameState();
    static void SetGameState(int state);
    // The time stamp of the pending user message; -1 while none is pending.
    static int64_t GetUserMessageStamp() { return s_UserMessageStamp; }
    static void SetUserMessageStamp(int64_t stamp) { s_UserMessageStamp = stamp; }

    gmoInGameScreenModule* GetInGameScreen() const { return m_InGameScreen; }

private:
    gmoInGameScreenModule* m_InGameScreen = nullptr;
    static inline int64_t s_UserMessageStamp = -1;
};
