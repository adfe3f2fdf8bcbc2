// gmoGameModeController: the controller of the game-mode interface, so far the game state and the in-game screen.
#include "gmoGameModeController.h"

#include "gmoInGameScreenModule.h"
#include "gmoTerritoryShading.h"
#include "netNetworkModule.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proSimulationHooks.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "simArbreTechnoModule.h"
#include "simCitoyenManager.h"
#include "simConstructionConditions.h"
#include "simMapHooks.h"
#include "simRuleHooks.h"
#include "simSimulationController.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "wdGameModeHooks.h"
#include "wdProgramHooks.h"

namespace {

gmoGameModeController* s_Instance = nullptr;
int s_GameState = 0;
// The game state of a running game.
constexpr int s_InGameState = 13;

// The citizens of a culture in the town, for the culture parts of the customizable graphics.
int32_t CultureCitizenCount(int32_t culture)
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    return citizens != nullptr ? int32_t(citizens->GetCitizenCount(culture)) : 0;
}

// A simulation map shown on the ground: its overlay texture copied into the terrain's map layer, which turns the
// map display on; none turns it off. Without a terrain nothing is shown.
void ShowMapOnTerrain(qgTextureDx* texture)
{
    tcTerrainController* terrain = tcTerrainController::Get();
    tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    if (shader == nullptr)
        return;
    if (texture != nullptr)
        shader->SetMapLayerTexture(texture);
    else
        shader->SetMapDisplay(false);
}

// The technology tree's answer for a prototype's construction conditions; without a tree nothing is held back.
bool CheckTechnology(const proPrototype& prototype)
{
    simArbreTechnoModule* tree = simArbreTechnoModule::Get();
    if (tree == nullptr)
        return true;
    simConstructionConditions conditions;
    conditions.m_Name = prototype.m_Name;
    conditions.m_NbCitizen = prototype.m_NbCitizen;
    for (int32_t culture = 0; culture < 6; ++culture)
        conditions.m_Percent[culture] = prototype.m_CulturePercent[culture];
    conditions.m_Money = prototype.m_Money;
    conditions.m_MonthIncome = prototype.m_MonthIncome;
    conditions.m_Building1 = prototype.m_Building1;
    conditions.m_NbBuilding1 = prototype.m_NbBuilding1;
    conditions.m_Building2 = prototype.m_Building2;
    conditions.m_NbBuilding2 = prototype.m_NbBuilding2;
    return tree->CheckTechnology(conditions);
}

// The name a player sees for the prototype of that name.
bool PrototypeDisplayName(const qkString& name, qkUniString& out)
{
    const proPrototype* prototype = proFindPrototype(name.c_str());
    if (prototype == nullptr)
        return false;
    prototype->GetVariantName(out, 0);
    return true;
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
    wdGetGameModeHooks().m_GetUserMessageStamp = GetUserMessageStamp;
    // The free-technology switch that the cheat turns on frees the construction of every prototype; the
    // simulation keeps it, beneath the prototypes, and the game mode, above both, hands it to them.
    proGetSimulationHooks().m_IsFreeTechnologyOn = simSimulationController::IsFreeTechnologyOn;
    proGetSimulationHooks().m_GetCultureCitizenCount = CultureCitizenCount;
    proGetSimulationHooks().m_CheckTechnology = CheckTechnology;
    simGetRuleHooks().m_GetPrototypeDisplayName = PrototypeDisplayName;
    simGetMapHooks().m_ShowMapTexture = ShowMapOnTerrain;
    gmoTerritoryShading::Connect();
    m_InGameScreen = new gmoInGameScreenModule(this);
    m_InGameScreen->Ignite("");
    return true;
}

bool gmoGameModeController::PostIgnite()
{
    if (netNetworkModule* network = netNetworkModule::Get())
        network->StartNetwork("", "", "");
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
    wdGetGameModeHooks().m_GetUserMessageStamp = nullptr;
    proGetSimulationHooks().m_IsFreeTechnologyOn = nullptr;
    proGetSimulationHooks().m_GetCultureCitizenCount = nullptr;
    proGetSimulationHooks().m_CheckTechnology = nullptr;
    simGetRuleHooks().m_GetPrototypeDisplayName = nullptr;
    simGetMapHooks().m_ShowMapTexture = nullptr;
    gmoTerritoryShading::Disconnect();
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
    // In game the overlay's pictures are drawn texel for pixel (point filtering); elsewhere they are smoothed.
    if (qoWidgetManager* widgets = qoWidgetManager::Get(); widgets != nullptr && widgets->HasServices())
        widgets->GetGraphicCtrl().SetFiltering(state != s_InGameState);
}
