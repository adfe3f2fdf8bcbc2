// gmoGameSpeed: the game-mode panels' one way of changing the game speed.
#include "gmoGameSpeed.h"

#include "appGameCommandsManager.h"
#include "genModuleChrono.h"
#include "netaNetworkController.h"

// The panels read the speed from the game clock, but a change goes either into the game commands
// or straight to the clock.
bool gmoIsNetworkGame()
{
    const appGameCommandsManager* commands = appGameCommandsManager::Get();
    return netaNetworkController::IsMultiplayer() || (commands != nullptr && commands->IsRecording());
}

int32_t gmoGetSpeedMode()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    return clock != nullptr ? clock->GetSpeedMode() : 0;
}

void gmoSetSpeed(int32_t mode, bool force)
{
    appGameCommandsManager* commands = appGameCommandsManager::Get();
    // Recording without a send callback falls through to the clock.
    if (commands != nullptr && commands->IsRecording() && commands->GetSendCallback() != nullptr)
    {
        // The force flag is not passed on here, and returning keeps this call from also setting
        // the clock directly.
        commands->SetSpeed(mode);
        return;
    }
    if (genModuleChrono* clock = genModuleChrono::Get())
        clock->SetSpeed(mode, force);
}
