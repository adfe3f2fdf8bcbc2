// gmoGameModeController: the controller of the game-mode interface, its seventeen modules and the game state.
#include "gmoGameModeController.h"

#include "HideMap4IfShown.h"
#include "entPosingHooks.h"
#include "genCameraModule.h"
#include "gmoCameraScreen.h"
#include "gmoChoiceMapCanyonModule.h"
#include "gmoChoiceMapMediterraneanModule.h"
#include "gmoChoiceMapMontainModule.h"
#include "gmoChoiceMapTemperateModule.h"
#include "gmoChoiceMapTropicalModule.h"
#include "gmoChoiceRegionModule.h"
#include "gmoCityInfo.h"
#include "gmoCreditsScreen.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoHintValues.h"
#include "gmoInGameScreenModule.h"
#include "gmoIntroBriefScreen.h"
#include "gmoKeyShortcutModule.h"
#include "gmoMainPanel.h"
#include "gmoMainScreenModule.h"
#include "gmoNewCityPanel.h"
#include "gmoOptionsScreen.h"
#include "gmoPannelManager.h"
#include "gmoSandboxModule.h"
#include "gmoSaveScreen.h"
#include "gmoStartScenarioScreenModule.h"
#include "gmoTerritoryShading.h"
#include "gmoTutorial.h"
#include "gmoVictoryEndModule.h"
#include "gmoVideoScreen.h"
#include "netNetworkModule.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proSimulationHooks.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "simArbreTechnoModule.h"
#include "simBuildingColorHooks.h"
#include "simCitoyenManager.h"
#include "simConstructionConditions.h"
#include "simMapHooks.h"
#include "simRuleHooks.h"
#include "simSimulationController.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "uniUnitHooks.h"
#include "wdGameModeHooks.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

namespace {

gmoGameModeController* s_Instance = nullptr;

template <class T> wdModuleBase* Make(wdControllerBase* owner)
{
    return qkNEW(qkMEM_CAT_DEFAULT, T, owner);
}

// The table of the seventeen modules, in the order they are made, ignited, processed and rendered.
gmoGameModeController::ModuleMaker s_Makers[gmoGameModeController::MODULE_COUNT] = {
    Make<gmoMainScreenModule>,
    Make<gmoStartScenarioScreenModule>,
    Make<gmoInGameScreenModule>,
    Make<gmoVideoScreen>,
    Make<gmoOptionsScreen>,
    Make<gmoCreditsScreen>,
    Make<gmoKeyShortcutModule>,
    Make<gmoVictoryEndModule>,
    Make<gmoIntroBriefScreen>,
    Make<gmoChoiceRegionModule>,
    Make<gmoChoiceMapMontainModule>,
    Make<gmoChoiceMapCanyonModule>,
    Make<gmoChoiceMapTemperateModule>,
    Make<gmoChoiceMapMediterraneanModule>,
    Make<gmoChoiceMapTropicalModule>,
    Make<gmoTutorial>,
    Make<gmoSandboxModule>,
};
constexpr uint32_t s_InGameIndex = 2;
constexpr uint32_t s_KeyShortcutIndex = 6;

// The main interface that placement hides while it runs and brings back when it ends.
void CloseSidePanel()
{
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        panels->CloseAllPanels();
}

void ShowMainInterface()
{
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->ShowMainInterface();
}

void ShowToggleMainInterface()
{
    if (qoWidget* toggle = gmoFindWidget("BUT_NP_TOGGLEMAININTERFACE", "gmoGameModeController"))
        toggle->SetVisibleAndEnable(true);
}

void RefreshInGameInterface()
{
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        panels->CloseDomainWindows();
}

// The frame window's start of the game-mode interface, once the overlay is loaded: the screens find the
// widgets of the loaded overlay again.
void StartGameModeInterface()
{
    gmoForgetMissingWidgets();
    if (gmoGameModeController* controller = gmoGameModeController::Get())
        for (uint32_t i = 0; i < gmoGameModeController::MODULE_COUNT; ++i)
            if (gmoScreenModule* screen = dynamic_cast<gmoScreenModule*>(controller->GetModule(i)))
                screen->Ignite("");
    g_GameStateChanged = true;
}

// Entering the game from the loading screen (state 2), once a network game's load is synchronised: the save
// screen ends the load and shows the game.
void EnterGame()
{
    if (gmoSaveScreen* saves = gmoSaveScreen::Get())
        saves->FinishNetworkLoad();
    else
        SetGameState(13);
}

// In state 2 only the video screen runs.
void UpdateGameModeScreen()
{
    if (gmoVideoScreen* video = gmoVideoScreen::Get())
        video->Process();
}

void SetGameStateHook(int state)
{
    SetGameState(state);
}

void SetGameStateUnit(int32_t state)
{
    SetGameState(state);
}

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
    return tree->CheckTechnology(gmoHint::Conditions(prototype));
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

// The load's steps on the in-game screen's loading screen.
void PrepareLoad()
{
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->SetLoading(true);
}

void ShowLoadProgress(float percent)
{
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->SetLoadProgress(percent);
}

void ClearLoadingFlag()
{
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->SetLoading(false);
}

} // namespace

bool gmoIsLoadingScreenShown()
{
    const gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get();
    if (inGame != nullptr && inGame->IsLoading())
        return true;
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    const qoWidget* backdrop = widgets != nullptr ? widgets->FindWidget("SAUVEGARDE_ECRAN_BLACK") : nullptr;
    return backdrop != nullptr && backdrop->IsVisible();
}

namespace {

// The loading screen's backdrop, made see-through while the loading picture is drawn under it.
qoWidget* LoadingWidget()
{
    return gmoFindWidget("SAUVEGARDE_ECRAN_BLACK", "gmoGameModeController");
}

// The building colouring tells whether its overlay is on: the alert toggle is shown with it.
void ShowOverlayState(bool on)
{
    if (gmoMainPanel* panel = gmoMainPanel::Get())
        panel->ShowAlertButton(on);
}

} // namespace

gmoGameModeController::gmoGameModeController()
{
    s_Instance = this;
}

gmoGameModeController::~gmoGameModeController()
{
    DestroyModules();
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

gmoGameModeController::ModuleMaker gmoGameModeController::GetModuleMaker(uint32_t index)
{
    return index < MODULE_COUNT ? s_Makers[index] : nullptr;
}

void gmoGameModeController::SetModuleMaker(uint32_t index, ModuleMaker maker)
{
    if (index < MODULE_COUNT)
        s_Makers[index] = maker;
}

gmoInGameScreenModule* gmoGameModeController::GetInGameScreen() const
{
    return static_cast<gmoInGameScreenModule*>(m_Modules[s_InGameIndex]);
}

bool gmoGameModeController::Ignite(const char* name)
{
    wdControllerBase::Ignite("");
    wdGameModeHooks& gameMode = wdGetGameModeHooks();
    gameMode.m_GetGameState = GetGameState;
    gameMode.m_SetGameState = SetGameStateHook;
    gameMode.m_GetUserMessageStamp = GetUserMessageStamp;
    gameMode.m_StartGameModeInterface = StartGameModeInterface;
    gameMode.m_EnterGame = EnterGame;
    gameMode.m_UpdateGameModeScreen = UpdateGameModeScreen;
    gameMode.m_PrepareGameModeLoad = PrepareLoad;
    gameMode.m_ShowLoadingProgress = ShowLoadProgress;
    gameMode.m_ClearLoadingScreenFlag = ClearLoadingFlag;
    gameMode.m_GetLoadingWidget = LoadingWidget;
    gameMode.m_GetInGameMainWindow = [] {
        return gmoMainPanel::Get() != nullptr ? gmoMainPanel::Get()->GetRoot() : nullptr;
    };
    gameMode.m_ClosePopupPanels = [] {
        if (gmoMainPanel::Get() != nullptr && gmoMainPanel::Get()->GetPannelManager() != nullptr)
            gmoMainPanel::Get()->GetPannelManager()->ClosePopupPanels();
    };
    uniGetUnitHooks().m_SetGameState = SetGameStateUnit;
    uniGetUnitHooks().m_CloseOtherPanels = CloseSidePanel;
    simGetBuildingColorHooks().m_ShowOverlayState = ShowOverlayState;
    entPosingHooks& posing = entGetPosingHooks();
    posing.m_CloseSidePanel = CloseSidePanel;
    posing.m_ShowMainInterface = ShowMainInterface;
    posing.m_ShowToggleMainInterface = ShowToggleMainInterface;
    posing.m_RefreshInGameInterface = RefreshInGameInterface;
    // The free-technology switch that the cheat turns on frees the construction of every prototype; the
    // simulation keeps it, beneath the prototypes, and the game mode, above both, hands it to them.
    proGetSimulationHooks().m_IsFreeTechnologyOn = simSimulationController::IsFreeTechnologyOn;
    proGetSimulationHooks().m_GetCultureCitizenCount = CultureCitizenCount;
    proGetSimulationHooks().m_CheckTechnology = CheckTechnology;
    simGetRuleHooks().m_GetPrototypeDisplayName = PrototypeDisplayName;
    simGetMapHooks().m_ShowMapTexture = ShowMapOnTerrain;
    gmoTerritoryShading::Connect();
    for (uint32_t i = 0; i < MODULE_COUNT; ++i)
    {
        m_Modules[i] = s_Makers[i] != nullptr ? s_Makers[i](this) : nullptr;
        if (m_Modules[i] == nullptr)
        {
            qkREPORT(wdMSG_ERROR, "[gmoGameModeController] Create failed: module %u", i);
            DestroyModules();
            return false;
        }
    }
    m_KeyShortcuts = static_cast<gmoKeyShortcutModule*>(m_Modules[s_KeyShortcutIndex]);
    for (wdModuleBase* module : m_Modules)
        module->Ignite(name);
    return true;
}

void gmoGameModeController::DestroyModules()
{
    for (uint32_t i = MODULE_COUNT; i-- > 0;)
    {
        if (m_Modules[i] == nullptr)
            continue;
        if (m_Modules[i]->IsRegistered())
            m_Modules[i]->Shutdown();
        qkDELETE(m_Modules[i]);
        m_Modules[i] = nullptr;
    }
    m_KeyShortcuts = nullptr;
}

bool gmoGameModeController::PostIgnite()
{
    if (netNetworkModule* network = netNetworkModule::Get())
        network->StartNetwork("", "", "");
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        panels->InitPanels();
    return true;
}

void gmoGameModeController::Shutdown()
{
    DestroyModules();
    wdGameModeHooks& gameMode = wdGetGameModeHooks();
    gameMode.m_GetGameState = nullptr;
    gameMode.m_SetGameState = nullptr;
    gameMode.m_GetUserMessageStamp = nullptr;
    gameMode.m_StartGameModeInterface = nullptr;
    gameMode.m_EnterGame = nullptr;
    gameMode.m_UpdateGameModeScreen = nullptr;
    gameMode.m_PrepareGameModeLoad = nullptr;
    gameMode.m_ShowLoadingProgress = nullptr;
    gameMode.m_ClearLoadingScreenFlag = nullptr;
    gameMode.m_GetLoadingWidget = nullptr;
    gameMode.m_GetInGameMainWindow = nullptr;
    gameMode.m_ClosePopupPanels = nullptr;
    uniGetUnitHooks().m_SetGameState = nullptr;
    uniGetUnitHooks().m_CloseOtherPanels = nullptr;
    simGetBuildingColorHooks().m_ShowOverlayState = nullptr;
    entPosingHooks& posing = entGetPosingHooks();
    posing.m_CloseSidePanel = nullptr;
    posing.m_ShowMainInterface = nullptr;
    posing.m_ShowToggleMainInterface = nullptr;
    posing.m_RefreshInGameInterface = nullptr;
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
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Process();
    gmoCameraScreen* photo = gmoCameraScreen::Get();
    if (photo != nullptr && photo->m_RefreshPending)
    {
        const genCameraModule* cameras = genCameraModule::Get();
        const int type = cameras != nullptr ? int(cameras->GetCurrentCameraType()) : 2;
        if (gmoCameraScreen::IsPictureCamera(type))
        {
            if (!photo->IsOpen())
                photo->Open();
        }
        else if (photo->IsOpen())
            photo->Close();
        photo->m_RefreshPending = false;
    }
    // A world that is processed but not drawn (headless runs) still shows the screen of a state written before
    // the controller started: a pending change is applied at the first processed frame as well as at the first
    // rendered one, and only once.
    if (g_GameStateChanged)
        ApplyGameState();
}

bool gmoGameModeController::PrepareRender()
{
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->PrepareRender();
    return true;
}

void gmoGameModeController::Render()
{
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Render();
    if (g_GameStateChanged)
        ApplyGameState();
}

void gmoGameModeController::Reset()
{
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Reset();
}

bool gmoGameModeController::m_bLoadSituation(qkFileZipDir& archive)
{
    qkProbase::StartSample("GMO_load");
    // The city hall's picture is of the old city: it is taken again at the panel's next refresh.
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        if (gmoNewCityPanel* city = panels->GetCityPanel())
            if (gmoCityInfo* info = city->FindCityInfo())
                info->ReleasePicture();
    if (gmoCameraScreen* photo = gmoCameraScreen::Get())
        photo->m_RefreshPending = true;
    const bool result = LoadModulesSituation(archive);
    qkProbase::StopSample();
    return result;
}

bool gmoGameModeController::m_bSaveSituation(qkFileZipDir& archive)
{
    qkREPORT(wdMSG_INFO, "[gmoGameModeController] Saving...");
    return wdControllerBase::m_bSaveSituation(archive);
}

bool gmoGameModeController::m_bLinkSituation()
{
    qkProbase::StartSample("gmoGameModeController::m_bLinkSituation");
    gmoInGameScreenModule* inGame = GetInGameScreen();
    const bool result = inGame != nullptr ? inGame->m_bLinkSituation() : true;
    qkProbase::StopSample();
    return result;
}

int gmoGameModeController::GetGameState()
{
    return g_GameState;
}

void gmoGameModeController::SetGameState(int state)
{
    ::SetGameState(state);
}

void gmoGameModeController::WriteGameState(int state)
{
    g_GameState = state;
    g_GameStateChanged = true;
    // With the screens made the state's screen is shown at once, and only once: what the program shows or hides
    // after the write stays so at the first frame. Before the controller starts, its first frame shows it.
    if (s_Instance != nullptr && s_Instance->m_Modules[0] != nullptr)
        ApplyGameState();
}
