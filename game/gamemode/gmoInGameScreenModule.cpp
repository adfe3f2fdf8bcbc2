// gmoInGameScreenModule: the in-game screen, so far the owner of the city, the caller of its update and its block.
#include "gmoInGameScreenModule.h"

#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "genModuleChrono.h"
#include "gmoGameModeController.h"
#include "qkStreamHelpers.h"
#include "qkStreamIO.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simSimulationController.h"

#include <vector>

namespace {

// The situation last saved or loaded is the world's; the city takes its file title for a scenario's name.
bool GetSituationName(qkUniString& name)
{
    const fvWorldInstance* world = fvEditorFrameWnd::GetWorld();
    if (world == nullptr || world->GetSituationName().GetLength() == 0)
        return false;
    name = world->GetSituationName();
    return true;
}

} // namespace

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
    {
        new simCity();
        // The city's start sets the clock, which starts paused, to speed 1.
        if (genModuleChrono* clock = genModuleChrono::Get())
            clock->SetSpeed(1, true);
    }
    simGetCityHooks().m_GetSituationName = GetSituationName;
    return true;
}

bool gmoInGameScreenModule::Shutdown()
{
    simGetCityHooks().m_GetSituationName = nullptr;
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
    city->Update(clock->GetGameModeTime(), clock->GetTimeFactor(), clock->IsPaused());
    ++m_Updates;
}

bool gmoInGameScreenModule::Serialize(qkStreamIO& stream)
{
    uint32_t word = 0;
    if (stream.Serialize(&word, 4, 1) != 1 || word != 0)
        return false;
    simCity* city = simCity::Get();
    if (city == nullptr)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
        return city->Serialize(stream);
    const uint32_t start = stream.Tell();
    const bool read = city->Serialize(stream);
    // The block's checksum seeds the simulation's random stream when the situation has no step-state entry.
    const uint32_t end = stream.Tell();
    if (read && end > start)
    {
        std::vector<uint8_t> bytes(end - start);
        stream.Seek(int32_t(start), qkSEEK_SET);
        const bool again = stream.Read(bytes.data(), 1, uint32_t(bytes.size())) == bytes.size();
        city->SetLoadedBlockCrc(again ? qkCrc32(bytes.data(), uint32_t(bytes.size())) : 0);
    }
    return read;
}
