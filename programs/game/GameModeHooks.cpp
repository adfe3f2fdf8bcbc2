// GameModeHooks: what the game-mode interface reaches of the general controller through the program.
#include "GameModeHooks.h"

#include "genCameraCommands.h"
#include "genModuleScript.h"
#include "gmoConstructionPanel.h"
#include "gmoInGameScreenModule.h"
#include "gmoMainPanel.h"
#include "gmoSelectionManager.h"
#include "gmoStartGameBox.h"

void FillGameModeHooks()
{
    gmoMainPanel::SetCameraAction(RunCameraAction);
    gmoStartGameBox::SetHighlightedWidget([]() -> qoWidget* {
        const genModuleScript* scripts = genModuleScript::GetInstance();
        return scripts != nullptr ? scripts->GetTutorialBlinkTarget() : nullptr;
    });
    genGetCameraCommandHooks().m_IsNoModalScreenVisible = IsNoModalScreenVisible;
    // A zoom-in while placing: a building handed over for placement at once holds the camera; otherwise the
    // construction panel closes its district view first.
    genGetCameraCommandHooks().m_HasPendingConstruction = [] {
        const gmoConstructionPanel* panel = gmoConstructionPanel::Get();
        return panel != nullptr && panel->GetForcedPrototype() != nullptr;
    };
    // The selection's busy flag: the zoom-outs do nothing, and a zoom-in closes the district view, while the
    // player places something.
    genGetCameraCommandHooks().m_IsPlacing = [] {
        const gmoSelectionManager* selection = gmoSelectionManager::Get();
        return selection != nullptr && selection->IsPlacing();
    };
    genGetCameraCommandHooks().m_CloseConstructionPanel = [] {
        if (gmoConstructionPanel* panel = gmoConstructionPanel::Get())
            panel->CloseFrontier();
    };
}
