// gmoGameModeController: the controller of the game-mode interface, so far the game state and the in-game screen.
#include "gmoGameModeController.h"

#include "gmoInGameScreenModule.h"
#include "proSimulationHooks.h"
#include "simCitoyenManager.h"
#include "simSimulationController.h"
#include "wdGameModeHooks.h"
#include "wdProgramHooks.h"

namespace {

gmoGameModeController* s_Instance = nullptr;
int s_GameState = 0;

// The citizens of a culture in the town, for the culture parts of the customizable graphics.
int32_t CultureCitizenCount(int32_t culture)
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    return citizens != nullptr ? int32_t(citizens->GetCitizenCount(culture)) : 0;
}

} // namespace

gmoGameModeController::gmoGameModeController()
{
    s_Instance = this;
}

gmoGameModeController::~gmoGameModeController()
{
    delete m_InGameScreen;
    if (s_Instance == this)
        s_Instance = nullptr;
}

gmoGameModeController* gmoGameModeController::Get()
{
    return s_Instance;
}

void gmoGameModeController::Register()
{
    wdGetProgramHooks().m_CreateController[wdCTRL_GAME_MODE] = []() -> wdControllerBase* {
        return new gmoGameModeController();
    };
}

bool gmoGameModeController::Ignite(const char* name)
{
    wdControllerBase::Ignite(name);
    wdGetGameModeHooks().m_GetGameState = GetGameState;
    // The free-technology switch that the cheat turns on frees the construction of every prototype; the
    // simulation keeps it, beneath the prototypes, and the game mode, above both, hands it to them.
    proGetSimulationHooks().m_IsFreeTechnologyOn = simSimulationController::IsFreeTechnologyOn;
    proGetSimulationHooks().m_GetCultureCitizenCount = CultureCitizenCount;
    m_InGameScreen = new gmoInGameScreenModule(this);
    m_InGameScreen->Ignite("");
    return true;
}

void gmoGameModeController::Shutdown()
{
    if (m_InGameScreen != nullptr)
    {
        m_InGameScreen->Shutdown();
        delete m_InGameScreen;
        m_InGameScreen = nullptr;
    }
    wdGetGameModeHooks().m_GetGameState = nullptr;
    proGetSimulationHooks().m_IsFreeTechnologyOn = nullptr;
    proGetSimulationHooks().m_GetCultureCitizenCount = nullptr;
    wdControllerBase::Shutdown();
}

void gmoGameModeController::Process()
{
    if (m_InGameScreen != nullptr)
        m_InGameScreen->Process();
}

void gmoGameModeController::Reset()
{
    if (m_InGameScreen != nullptr)
        m_InGameScreen->Reset();
}

int gmoGameModeController::GetGameState()
{
    return s_GameState;
}

void gmoGameModeController::SetGameState(int state)
{
    s_GameState = state;
}
