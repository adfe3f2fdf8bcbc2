// gmoKeyShortcutModule: the key-shortcut module of the game-mode controller, so far its place in the table.
#include "gmoKeyShortcutModule.h"

gmoKeyShortcutModule::gmoKeyShortcutModule(wdControllerBase* controller) : wdModuleBase(controller) {}

gmoKeyShortcutModule::~gmoKeyShortcutModule() = default;
