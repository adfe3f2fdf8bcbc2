// gmoKeyShortcutModule: the key-shortcut module of the game-mode controller, so far its place in the table.
#pragma once

#include "wdModuleBase.h"

// The module that supplies what the game's named key actions do (pause, speed, objectives, delete, repair,
// stop activity); a plain module of the game-mode controller, not a screen. So far it holds its place in the
// controller's table; its actions come with the key shortcuts.
class gmoKeyShortcutModule : public wdModuleBase
{
public:
    explicit gmoKeyShortcutModule(wdControllerBase* controller);
    ~gmoKeyShortcutModule() override;

    const char* GetName() override { return "GAMEKEYSHORTCUT_MODULE"; }
};
