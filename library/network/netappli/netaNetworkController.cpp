// netaNetworkController: the network's application layer: it starts the utilities and the managers, ticks them
// each frame while a multiplayer game runs, and leaves the showing of messages to the game.
#include "netaNetworkController.h"

#include "netaUtils.h"
#include "qkReportError.h"

#include <ctime>

namespace {
netaNetworkController* s_Controller = nullptr;
bool s_Multiplayer = false;
qkString s_PublishedVersion;
uint32_t s_PublishedMaxPlayers = 0;

// The controller's own callbacks: a frame start and a command send reach the simulation manager, which
// comes with the lock-step frames.
void OnStartNewFrame() {}
void SendCommands(const void*, uint32_t) {}
} // namespace

netaNetworkCallbacks& netaGetNetworkCallbacks()
{
    static netaNetworkCallbacks s_Callbacks;
    return s_Callbacks;
}

netaNetworkController::netaNetworkController()
{
    s_Controller = this;
}

netaNetworkController::~netaNetworkController()
{
    if (s_Controller == this)
        s_Controller = nullptr;
}

netaNetworkController* netaNetworkController::Get()
{
    return s_Controller;
}

bool netaNetworkController::IsMultiplayer()
{
    return s_Multiplayer;
}

void netaNetworkController::SetMultiplayer(bool on)
{
    s_Multiplayer = on;
}

const char* netaNetworkController::GetPublishedVersion()
{
    return s_PublishedVersion.c_str();
}

uint32_t netaNetworkController::GetPublishedMaxPlayers()
{
    return s_PublishedMaxPlayers;
}

void netaNetworkController::Init(const netaNetworkParams& params)
{
    netaNetworkCallbacks& callbacks = netaGetNetworkCallbacks();
    callbacks.m_OnStartNewFrame = OnStartNewFrame;
    callbacks.m_SendCommands = SendCommands;
    m_Params = std::make_unique<netaNetworkParams>(params);
    m_Params->MakePortText();
    s_PublishedVersion = m_Params->m_Version;
    s_PublishedMaxPlayers = m_Params->m_MaxPlayers;

    qkREPORT(qkERR_TRACE, "  Net - Utils");
    netaUtils::Start(this, m_StatsPath.c_str(), static_cast<uint32_t>(std::time(nullptr)));
    // The session manager and its endpoints, and the simulation manager, come with the sessions and the
    // lock-step frames; until then their places stay empty and every operation tests them.
    qkREPORT(qkERR_TRACE, "  Net - Session Manager");
    qkREPORT(qkERR_TRACE, "  Net - Sim Manager");
    qkREPORT(qkERR_TRACE, "  Net - Chat Manager");
    m_SessionState = 0;
}

void netaNetworkController::Shutdown()
{
    netaUtils::Shutdown();
    // The simulation manager's shutdown turns the multiplayer switch off.
    SetMultiplayer(false);
    if (netaGetNetworkCallbacks().m_SetMultiplayer != nullptr)
        netaGetNetworkCallbacks().m_SetMultiplayer(false);
    m_Params.reset();
    netaGetNetworkCallbacks().m_SendCommands = nullptr;
}

void netaNetworkController::Process(int32_t frame)
{
    if (!s_Multiplayer)
        return;
    // The session manager's update and, in state 2, the client frame step with the frame number come with the
    // sessions and the lock-step frames.
    (void)frame;
}

void netaNetworkController::ResetNetworkGame(bool keep)
{
    m_SessionState = keep ? 1 : 0;
}
