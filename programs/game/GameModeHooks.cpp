// GameModeHooks: what the game-mode interface reaches of the general controller through the program.
#include "GameModeHooks.h"

#include "genCameraCommands.h"
#include "genModuleScript.h"
#include "gmoInGameScreenModule.h"
#include "gmoMainPanel.h"
#include "gmoStartGameBox.h"

void FillGameModeHooks()
{
    gmoMainPanel::SetCameraAction(RunCameraAction);
    gmoStartGameBox::SetHighlightedWidget([]() -> qoWidget* {
        const genModuleScript* scripts = genModuleScript::GetInstance();
        return scripts != nullptr ? scripts->GetTutorialBlinkTarget() : nullptr;
    });
    genGetCameraCommandHooks().m_IsNoModalScreenVisible = IsNoModalScreenVisible;
}
