// netaNetworkController: the network's application layer: it starts the utilities and the managers, ticks them
// each frame while a multiplayer game runs, and leaves the showing of messages to the game.
#include "netaNetworkController.h"

#include "netaUtils.h"
#include "netgSessionManager.h"
#include "netgSimManager.h"
#include "qkReportError.h"

#include <ctime>

namespace {
netaNetworkController* s_Controller = nullptr;
bool s_Multiplayer = false;
qkString s_PublishedVersion;
uint32_t s_PublishedMaxPlayers = 0;

// The controller's own callbacks: a frame start and a command send reach the simulation manager.
void OnStartNewFrame()
{
    netgSimManager::StartNewFrame();
}

void SendCommands(const void* bytes, uint32_t size)
{
    netgSimManager::SendCommands(bytes, size);
}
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
    m_Session.reset();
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
    qkREPORT(qkERR_TRACE, "  Net - Session Manager");
    m_Session = std::make_unique<netgSessionManager>(m_Clock);
    m_Session->SetParams(*m_Params);
    qkREPORT(qkERR_TRACE, "  Net - Sim Manager");
    netgSimManager::Start();
    // The chat list is never filled: chat lines are dropped where they are shown.
    qkREPORT(qkERR_TRACE, "  Net - Chat Manager");
}

void netaNetworkController::Shutdown()
{
    netaUtils::Shutdown();
    if (m_Session)
        m_Session->DestroyEndpoints();
    m_Session.reset();
    // The simulation manager's shutdown turns the multiplayer switch off.
    netgSimManager::Shutdown();
    SetMultiplayer(false);
    m_Params.reset();
    netaGetNetworkCallbacks().m_SendCommands = nullptr;
}

void netaNetworkController::Process(int32_t frame)
{
    if (!s_Multiplayer || !m_Session)
        return;
    m_Session->Update();
    if (m_Session->GetState() == netgSessionManager::STATE_SIM_RUNNING)
        netgSimManager::FrameStep(frame);
}

int netaNetworkController::GetSessionState() const
{
    return m_Session ? m_Session->GetState() : 0;
}

void netaNetworkController::ResetNetworkGame(bool keep)
{
    netgSimManager::ResetFrames();
    if (!m_Session)
        return;
    m_Session->ClearPendingEnd();
    if (keep)
        m_Session->SetState(netgSessionManager::STATE_GAME_STARTING);
    else
    {
        m_Session->SetReadyToStartGame(false);
        m_Session->SetState(netgSessionManager::STATE_LOBBY);
    }
}
