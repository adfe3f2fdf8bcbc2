// wdGameModeHooks: the calls the framework makes into the game-mode interface.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qoWidget;

// The game-mode controller holds the one game state that everything reads, the loading screen and the
// network players; it fills this table at Ignite and empties it at Shutdown.
struct wdGameModeHooks
{
    static constexpr const char* TABLE = "wdGameModeHooks";

    // The game state (0 without the game-mode interface; 13 is in game).
    qkHook<int()> m_GetGameState{TABLE, "GetGameState", 0};
    qkHook<void(int state)> m_SetGameState{TABLE, "SetGameState"};
    // The time stamp of the pending user message, -1 while none is pending (the overlay's pause box waits
    // for it).
    qkHook<int64_t()> m_GetUserMessageStamp{TABLE, "GetUserMessageStamp", -1};
    // Its start step, when the editor frame is created, and its in-game entry once the state reaches 2.
    qkHook<void()> m_StartGameModeInterface{TABLE, "StartGameModeInterface"};
    qkHook<void()> m_EnterGame{TABLE, "EnterGame"};
    // In state 2 the frame's update does nothing else than update the current game-mode screen.
    qkHook<void()> m_UpdateGameModeScreen{TABLE, "UpdateGameModeScreen"};

    // A load: prepared, its progress on the loading bar (clamped to 100), the loading-screen flag cleared.
    qkHook<void()> m_PrepareGameModeLoad{TABLE, "PrepareGameModeLoad"};
    qkHook<void(float percent)> m_ShowLoadingProgress{TABLE, "ShowLoadingProgress"};
    qkHook<void()> m_ClearLoadingScreenFlag{TABLE, "ClearLoadingScreenFlag"};

    // The loading screen: whether a modal screen or the loading screen is up, the network players' refresh
    // while it is drawn, and its widget (null: none).
    qkHook<bool()> m_IsLoadingScreenShown{TABLE, "IsLoadingScreenShown", false};
    qkHook<void()> m_RefreshNetworkPlayers{TABLE, "RefreshNetworkPlayers"};
    qkHook<qoWidget*()> m_GetLoadingWidget{TABLE, "GetLoadingWidget", nullptr};
    // The main menu screen's background video widget (null: the screen has none).
    qkHook<qoWidget*()> m_GetMainMenuVideo{TABLE, "GetMainMenuVideo", nullptr};
    // The in-game screen's main window (its main panel's root; null: none): a click over it passes the
    // overlay's modal widgets.
    qkHook<qoWidget*()> m_GetInGameMainWindow{TABLE, "GetInGameMainWindow", nullptr};
    // Before a mouse button is dispatched to the bindings with its position: the in-game interface's two
    // pop-up panels are closed when they are open and not pinned.
    qkHook<void()> m_ClosePopupPanels{TABLE, "ClosePopupPanels"};
};

// The program's one table.
wdGameModeHooks& wdGetGameModeHooks();
