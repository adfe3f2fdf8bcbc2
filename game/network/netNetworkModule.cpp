// netNetworkModule: the general controller's network module, which owns the network controller and the
// game-command manager and ticks the network every frame.
#include "netNetworkModule.h"

#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "netCheckBlock.h"
#include "netNetworkController.h"
#include "netSessionStarter.h"
#include "netaUtils.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "netgSimManager.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simRuleHooks.h"
#include "wdGameModeHooks.h"
#include "wdMessageCodes.h"
#include "wdNetworkSession.h"

#include <cstdlib>
#include <cstring>

namespace {

netNetworkModule* s_Module = nullptr;
// The command line's request, kept until the network starts.
std::unique_ptr<netSessionRequest> s_Request;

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

// The game state of a game in progress.
constexpr int IN_GAME_STATE = 13;

// The frame's answer to the simulation's start draws the loading screen until the game mode enters the game
// from its screens; a game already in progress has nothing to enter, and the frame would wait for ever.
void OnStartSim()
{
    if (wdGetGameModeHooks().m_GetGameState() == IN_GAME_STATE)
        return;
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

// A frame's dispatched commands run on the controller's stream target, each checked against the player the
// server put before it (the host's player is the first, 1); an empty dispatch is the single 32-bit value 0.
void ExecStream(const void* bytes, uint32_t size)
{
    appGameCommandsManager* commands = netNetworkController::GetStreamTarget();
    if (commands == nullptr || bytes == nullptr || size == 0)
        return;
    static const uint8_t empty[4] = {0, 0, 0, 0};
    if (size == 4 && std::memcmp(bytes, empty, 4) == 0)
        return;
    qkStreamBin stream;
    stream.Attach(const_cast<void*>(bytes), size, size);
    stream.SetMode(qkSTREAM_MODE_READ);
    commands->ExecDispatch(stream, netNetworkModule::HOST_COMMAND_PLAYER);
}

// The server's check of a received command, by the module's command manager.
bool ParseCommand(const uint8_t* bytes, uint32_t size, bool fromHost)
{
    netNetworkModule* module = netNetworkModule::Get();
    appGameCommandsManager* commands = module != nullptr ? module->GetCommandManager() : nullptr;
    return commands != nullptr && commands->ParseCommand(bytes, size, fromHost);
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

// The host's player as the simulation numbers its players: the session table's first place is player 1, as the
// commands of a machine name its place plus one (player 0 is nobody's).
int32_t GetSessionHostPlayer()
{
    netNetworkModule* module = netNetworkModule::Get();
    const int32_t index = module != nullptr ? module->GetHostPlayerIndex() : -1;
    return index >= 0 ? index + 1 : -1;
}

// The step to that tick runs, in a running network game, once this machine has run the commands dispatched for
// the frame two before the last step (the step it follows); they run here, just before it, so that on every
// machine nothing else of the frame runs between them and the step. Outside a running network game the city
// steps freely.
bool MayStep(uint32_t tick)
{
    netNetworkModule* module = netNetworkModule::Get();
    netNetworkController* network = module != nullptr ? module->GetNetworkController() : nullptr;
    if (network == nullptr)
        return true;
    const int state = network->GetSessionState();
    // A machine that hosts or joined a session holds its city from the lobby on until the lock-step begins: a
    // city that stepped on alone there began its lock-step ticks after the others, took the frames before as
    // having nothing to run and sent no check block for them (the server's check then never moved on).
    netgSessionManager* session = network->GetSessionManager();
    netgClientGame* client = session != nullptr ? session->GetClientGame() : nullptr;
    const bool inSession =
        session != nullptr &&
        (session->IsHosting() || (client != nullptr && client->GetHost().GetServerConnection() != nullptr));
    if (state != netgSessionManager::STATE_SIM_RUNNING && inSession)
        return false;
    if (!netaNetworkController::IsMultiplayer())
        return true;
    // While a network game starts, no machine steps: every one begins its lock-step at the tick of the situation
    // they share, whichever reaches the running simulation first.
    if (state == netgSessionManager::STATE_GAME_STARTING)
        return false;
    if (state != netgSessionManager::STATE_SIM_RUNNING)
        return true;
    return netgSimManager::ExecuteBeforeStep(int32_t(tick) - 1);
}

// A new city of a running network game draws from the session's seed, which the server gave every machine.
bool GetSessionSeed(uint32_t& seed)
{
    if (!wdIsNetworkSession() || !netaUtils::IsStarted())
        return false;
    seed = netaUtils::GetSessionSeed();
    return true;
}

} // namespace

netNetworkModule::netNetworkModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Module = this;
}

netNetworkModule::~netNetworkModule()
{
    SetHashLogPath(nullptr);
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
    wdGetGameModeHooks().m_RefreshNetworkPlayers = RefreshNetworkPlayers;
    simGetCityHooks().m_MayStep = MayStep;
    simGetCityHooks().m_GetSessionSeed = GetSessionSeed;
    netgSimManager::SetExecutesBeforeStep(true);
    return true;
}

bool netNetworkModule::Shutdown()
{
    appGetGameCommandsHooks().m_LogNetwork = nullptr;
    simGetCitizenHooks().m_GetLocalNetworkPlayer = nullptr;
    simGetRuleHooks().m_GetSessionHostPlayer = nullptr;
    wdGetGameModeHooks().m_RefreshNetworkPlayers = nullptr;
    simGetCityHooks().m_MayStep = nullptr;
    simGetCityHooks().m_GetSessionSeed = nullptr;
    netgSimManager::SetExecutesBeforeStep(false);
    return wdModuleBase::Shutdown();
}

void netNetworkModule::Process()
{
    if (m_Network == nullptr)
        return;
    if (m_Starter != nullptr)
        if (netgSessionManager* session = m_Network->GetSessionManager())
        {
            m_Starter->Step(*session);
            if (m_QuitAfterSim != 0 && m_Starter->GetRunningSteps() == m_QuitAfterSim)
                fwkFrameWnd::PostFrameMessage(1, 0, "");
        }
    const simCity* city = simCity::Get();
    // The hash of a new tick is the city right after its step, before the frame's dispatched commands run here:
    // every machine runs them after the same step, but not in the same frame of its own.
    if (m_HashLog != nullptr && city != nullptr && (!m_HashLogged || city->m_FrameCounter != m_LastHashTick))
    {
        m_HashLogged = true;
        m_LastHashTick = city->m_FrameCounter;
        std::fprintf(m_HashLog, "%u %08x\n", unsigned(m_LastHashTick), unsigned(city->ComputeStateHash()));
        std::fflush(m_HashLog);
    }
    m_Network->Process(city != nullptr ? int32_t(city->m_FrameCounter) : 0);
}

void netNetworkModule::SetHashLogPath(const char* path)
{
    if (m_HashLog != nullptr)
        std::fclose(m_HashLog);
    m_HashLog = nullptr;
    m_HashLogged = false;
    if (path == nullptr || path[0] == 0)
        return;
    m_HashLog = std::fopen(path, "w");
    if (m_HashLog == nullptr)
        qkREPORT(wdMSG_WARNING, "Network: the hash log %s cannot be written", path);
}

void netNetworkModule::SetSessionRequest(const netSessionRequest& request)
{
    s_Request = std::make_unique<netSessionRequest>(request);
}

std::vector<netNetworkModule::PlayerLine> netNetworkModule::GetPlayerLines() const
{
    std::vector<PlayerLine> lines;
    netgSessionManager* session = m_Network != nullptr ? m_Network->GetSessionManager() : nullptr;
    const std::vector<netgClientRecord>* clients = session != nullptr ? session->GetSessionClients() : nullptr;
    if (clients == nullptr)
        return lines;
    for (const netgClientRecord& record : *clients)
        lines.push_back(
            {netgPrintableName(record.m_NameBuffer), record.m_ReadyToStartSim ? READY_COLOUR : NOT_READY_COLOUR});
    return lines;
}

void netNetworkModule::RefreshNetworkPlayers()
{
    netNetworkModule* module = Get();
    if (module == nullptr || module->m_Network == nullptr || !netaNetworkController::IsMultiplayer())
        return;
    module->m_Network->Process(0);
    qgEngineDx* engine = qgEngineDx::Get();
    qgFontDx* font = engine != nullptr ? engine->GetDebugFont() : nullptr;
    if (font == nullptr)
        return;
    float y = 40.0f;
    for (const PlayerLine& line : module->GetPlayerLines())
    {
        font->DrawTxt(40.0f, y, 0.01f, line.m_Colour, line.m_Text.c_str(), 0);
        y += 16.0f;
    }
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
    callbacks.m_ParseCommand = ParseCommand;
    m_Commands = std::make_unique<appGameCommandsManager>();
    netaNetworkParams params;
    params.m_CommandManager = m_Commands.get();
    // The settings' [NETWORK] section may give the server port and the browser's broadcast address.
    if (qkINI* settings = fwkGetGlobalSettings())
    {
        qkString value;
        if (settings->GetValueIn("NETWORK", "Port", value))
        {
            const long port = std::strtol(value.c_str(), nullptr, 10);
            if (port > 0 && port < 65536)
                params.m_Port = uint32_t(port);
        }
        if (settings->GetValueIn("NETWORK", "BroadcastAddress", value) && value.c_str()[0] != 0)
            params.m_BroadcastAddress = value;
    }
    m_Network->Init(params);
    if (const char* hashLog = std::getenv("VH_HASH_LOG"))
        SetHashLogPath(hashLog);
    if (s_Request != nullptr)
    {
        m_Starter = std::make_unique<netSessionStarter>(*s_Request);
        s_Request.reset();
        const char* quit = std::getenv("VH_QUIT_AFTER_SIM");
        m_QuitAfterSim = quit != nullptr ? uint32_t(std::strtoul(quit, nullptr, 10)) : 0;
    }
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
