// netNetworkModule: the general controller's network module, which owns the network controller and the
// game-command manager and ticks the network every frame.
#include "netNetworkModule.h"

#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "fwkFrameWnd.h"
#include "netCheckBlock.h"
#include "netNetworkController.h"
#include "netaUtils.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simRuleHooks.h"

namespace {

netNetworkModule* s_Module = nullptr;

// Frame messages to the program frame: a multiplayer game starts, and its simulation starts.
constexpr int FRAME_MESSAGE_GAME_START = 3;
constexpr int FRAME_MESSAGE_SIM_START = 4;

// A client receiving the game's start: the frame state reset with the session kept, the session flags set,
// and the frame told.
void OnStartGame()
{
    if (netNetworkModule* module = netNetworkModule::Get())
        if (netNetworkController* network = module->GetNetworkController())
        {
            network->ResetNetworkGame(true);
            network->SetSessionRunning(true, module->IsHost());
        }
    fwkFrameWnd::PostFrameMessage(FRAME_MESSAGE_GAME_START, 0, "");
}

void OnStartSim()
{
    fwkFrameWnd::PostFrameMessage(FRAME_MESSAGE_SIM_START, 0, "");
}

void GameStartHook(int) {}

// The global multiplayer flag, and the command manager's recording with it.
void SetMultiplayer(bool on)
{
    netaNetworkController::SetMultiplayer(on);
    if (netNetworkModule* module = netNetworkModule::Get())
        if (appGameCommandsManager* commands = module->GetCommandManager())
            commands->SetRecording(on);
}

// A frame's dispatched commands run on the controller's stream target.
void ExecStream(const void* bytes, uint32_t size)
{
    appGameCommandsManager* commands = netNetworkController::GetStreamTarget();
    if (commands == nullptr || bytes == nullptr || size == 0)
        return;
    qkStreamBin stream;
    stream.Attach(const_cast<void*>(bytes), size, size);
    stream.SetMode(qkSTREAM_MODE_READ);
    commands->ExecCommands(stream);
}

void LogNetwork(const char* line)
{
    netaUtils::AddLine(line);
}

int32_t GetLocalNetworkPlayer()
{
    netNetworkModule* module = netNetworkModule::Get();
    return module != nullptr ? module->GetOwnerIndex() : -1;
}

int32_t GetSessionHostPlayer()
{
    netNetworkModule* module = netNetworkModule::Get();
    return module != nullptr ? module->GetHostPlayerIndex() : -1;
}

} // namespace

netNetworkModule::netNetworkModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Module = this;
}

netNetworkModule::~netNetworkModule()
{
    if (m_Network != nullptr)
    {
        m_Network->Shutdown();
        m_Network.reset();
    }
    if (m_Commands != nullptr)
    {
        m_Commands->GetStream().Close();
        m_Commands.reset();
    }
    netaNetworkCallbacks& callbacks = netaGetNetworkCallbacks();
    callbacks = netaNetworkCallbacks();
    if (s_Module == this)
        s_Module = nullptr;
}

netNetworkModule* netNetworkModule::Get()
{
    return s_Module;
}

wdModuleBase* netNetworkModule::Create(wdControllerBase* controller)
{
    return new netNetworkModule(controller);
}

bool netNetworkModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    appGetGameCommandsHooks().m_LogNetwork = LogNetwork;
    simGetCitizenHooks().m_GetLocalNetworkPlayer = GetLocalNetworkPlayer;
    simGetRuleHooks().m_GetSessionHostPlayer = GetSessionHostPlayer;
    return true;
}

bool netNetworkModule::Shutdown()
{
    appGetGameCommandsHooks().m_LogNetwork = nullptr;
    simGetCitizenHooks().m_GetLocalNetworkPlayer = nullptr;
    simGetRuleHooks().m_GetSessionHostPlayer = nullptr;
    return wdModuleBase::Shutdown();
}

void netNetworkModule::Process()
{
    if (m_Network == nullptr)
        return;
    const simCity* city = simCity::Get();
    m_Network->Process(city != nullptr ? int32_t(city->m_FrameCounter) : 0);
}

void netNetworkModule::StartNetwork(const char*, const char*, const char*)
{
    if (m_Network != nullptr)
        return;
    m_Network = std::make_unique<netNetworkController>();
    m_Network->SetStatsPath(m_StatsPath.c_str());
    netaNetworkCallbacks& callbacks = netaGetNetworkCallbacks();
    callbacks.m_StartGame = OnStartGame;
    callbacks.m_StartSim = OnStartSim;
    callbacks.m_GameStartHook = GameStartHook;
    callbacks.m_BuildCheckBlock = netCheckBlock::BuildCheckBlock;
    callbacks.m_SetMultiplayer = SetMultiplayer;
    callbacks.m_ExecStream = ExecStream;
    m_Commands = std::make_unique<appGameCommandsManager>();
    netaNetworkParams params;
    params.m_CommandManager = m_Commands.get();
    m_Network->Init(params);
}

int32_t netNetworkModule::GetOwnerIndex() const
{
    netgSessionManager* session = m_Network != nullptr ? m_Network->GetSessionManager() : nullptr;
    netgGameType* object = session != nullptr ? session->GetSessionObject() : nullptr;
    return object != nullptr ? object->GetOwner() : -1;
}

int32_t netNetworkModule::GetHostPlayerIndex() const
{
    netgSessionManager* session = m_Network != nullptr ? m_Network->GetSessionManager() : nullptr;
    netgGameType* object = session != nullptr ? session->GetSessionObject() : nullptr;
    return object != nullptr && !object->GetClients().empty() ? 0 : -1;
}

bool netNetworkModule::IsHost() const
{
    netgSessionManager* session = m_Network != nullptr ? m_Network->GetSessionManager() : nullptr;
    return session != nullptr && session->IsHosting();
}

bool netNetworkModule::IsMultiplayer()
{
    return netaNetworkController::IsMultiplayer();
}
