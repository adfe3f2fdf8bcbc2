// gmoInGameScreenModule: the in-game screen, the owner of the city, the panel manager and photo mode.
#include "gmoInGameScreenModule.h"

#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "genModuleChrono.h"
#include "gmoCameraScreen.h"
#include "gmoFindWidget.h"
#include "gmoGameModeController.h"
#include "gmoGameState.h"
#include "gmoPannelManager.h"
#include "qkMem.h"
#include "qkStreamHelpers.h"
#include "qkStreamIO.h"
#include "qoWidget.h"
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

gmoInGameScreenModule::gmoInGameScreenModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoInGameScreenModule::~gmoInGameScreenModule()
{
    qkDELETE(m_CameraScreen);
    qkDELETE(m_Panels);
    DeleteCity();
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoInGameScreenModule::InitScreen()
{
    FindRoot("INGAMESCREEN");
    // The panel manager and photo mode are made once; a second Ignite finds the widgets again.
    if (m_Panels == nullptr)
        m_Panels = qkNEW(qkMEM_CAT_DEFAULT, gmoPannelManager);
    if (m_CameraScreen == nullptr)
        m_CameraScreen = qkNEW(qkMEM_CAT_DEFAULT, gmoCameraScreen);
    m_Panels->Init();
    return true;
}

void gmoInGameScreenModule::HideMainInterface()
{
    if (m_Panels != nullptr)
        m_Panels->HideLowInterface();
}

void gmoInGameScreenModule::ShowMainInterface()
{
    if (m_Panels != nullptr)
        m_Panels->ShowLowInterface();
}

void gmoInGameScreenModule::CloseStartGameBox()
{
    if (qoWidget* box = gmoFindWidget("BOX_START_GAME", GetName()); box != nullptr && box->IsVisible())
        box->SetVisibleAndEnable(false);
}

void gmoInGameScreenModule::CloseMenuIfOpen()
{
    if (qoWidget* menu = gmoFindWidget("MENUINGAME_BLACK", GetName()); menu != nullptr && menu->IsVisible())
        menu->SetVisibleAndEnable(false);
}

bool gmoInGameScreenModule::Ignite(const char* name)
{
    // There is at most one city and one registration: a second Ignite keeps both.
    gmoScreenModule::Ignite(name);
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
    return gmoScreenModule::Shutdown();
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
    // The information bar is written from here, once a frame of play, rather than as a widget's update
    // handler: the scoring it feeds never waits on the widgets' drawing.
    const bool playing = g_GameState == simSimulationController::IN_GAME_STATE || g_GameState == 11;
    if (playing && m_Panels != nullptr)
    {
        m_Panels->UpdateInfoBar();
        ++m_InfoBarUpdates;
    }
    if (g_GameState != simSimulationController::IN_GAME_STATE)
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
