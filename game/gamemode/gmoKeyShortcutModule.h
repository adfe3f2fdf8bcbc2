// gmoKeyShortcutModule: the key-shortcut module of the game-mode controller: what the game's named key actions do.
#pragma once

#include "wdModuleBase.h"

class entBase;

// A plain module of the game-mode controller (not a screen) that declares seven input actions, whose keys the
// input bindings give (EventDefault.ini): "TogglePause", "IncreasePlaySpeed", "DecreasePlaySpeed",
// "ToggleObjectives", "DeleteEntity", "RepairEntity" and "StopActivityEntity". Each does nothing when its
// conditions fail (another game state, a message box open, no selection, an order not allowed).
class gmoKeyShortcutModule : public wdModuleBase
{
public:
    explicit gmoKeyShortcutModule(wdControllerBase* controller);
    ~gmoKeyShortcutModule() override;

    const char* GetName() override { return "GAMEKEYSHORTCUT_MODULE"; }
    // The module base's ignition, then the seven actions declared; true.
    bool Ignite(const char* name) override;

    // The pause and speed actions need the main panel's pause button usable (unless the main interface is
    // hidden for photo mode), no message box and no cut-scene.
    static bool SpeedGuard();
    // Pause when the game runs, normal speed when paused.
    static void TogglePause();
    // One speed up (at most 3) or down (at least 0); the new mode's button is pressed even when unchanged.
    static void ChangePlaySpeed(bool up);
    // In game: the objectives box closed back to the in-game menu; else the menu opened, then the briefing of
    // the campaign map opened from the game (state 15).
    static void ToggleObjectives();
    // The selection demolished as the construction panel's demolition does, when no modal widget holds the
    // mouse.
    static void DeleteSelection();
    // The selected entity repaired, or its activity stopped (restarted when stopped), through its orders.
    static void RepairSelection();
    static void ToggleSelectionActivity();

    // The order on an entity: repair, or stop a running activity and restart a stopped one; sent (as game
    // command 8) only when the entity shows and allows it. False when nothing was sent.
    static bool OrderEntity(entBase* entity, bool repair);
};
