// gmoInGameScreenModule: the in-game screen, so far the owner of the city and the caller of its update.
#include "gmoInGameScreenModule.h"

#include "genModuleChrono.h"
#include "gmoGameModeController.h"
#include "qkStreamIO.h"
#include "simCity.h"
#include "simSimulationController.h"

gmoInGameScreenModule::gmoInGameScreenModule(wdControllerBase* controller) : wdModuleBase(controller) {}

gmoInGameScreenModule::~gmoInGameScreenModule()
{
    DeleteCity();
}

bool gmoInGameScreenModule::Ignite(const char* name)
{
    // There is at most one city and one registration: a second Ignite keeps both.
    if (!IsRegistered())
        wdModuleBase::Ignite(name);
    if (simCity::Get() == nullptr)
        new simCity();
    return true;
}

bool gmoInGameScreenModule::Shutdown()
{
    DeleteCity();
    return wdModuleBase::Shutdown();
}

void gmoInGameScreenModule::DeleteCity()
{
    if (simCity* city = simCity::Get())
    {
        delete city;
        simCity::ClearInstance();
    }
}

void gmoInGameScreenModule::Process()
{
    if (gmoGameModeController::GetGameState() != simSimulationController::IN_GAME_STATE)
        return;
    simCity* city = simCity::Get();
    const genModuleChrono* clock = genModuleChrono::Get();
    if (city == nullptr || clock == nullptr)
        return;
    city->Update(clock->GetPlayTime(), clock->GetTimeFactor(), clock->IsPaused());
    ++m_Updates;
}

bool gmoInGameScreenModule::Serialize(qkStreamIO& stream)
{
    uint32_t word = 0;
    if (stream.Serialize(&word, 4, 1) != 1 || word != 0)
        return false;
    // The city block follows with the city's save format.
    return true;
}
