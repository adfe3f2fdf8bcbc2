// netgSimManager: the client's lock-step frame step: the commands of frame F go to the server tagged F and run
// on every machine at frame F + 2; the hosting machine dispatches frame F once frame F + 1 has begun.
#include "netgSimManager.h"

#include "netaNetworkController.h"
#include "netaStatsLog.h"
#include "netaUtils.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "qkReportError.h"

namespace {
struct FrameState
{
    int32_t m_CurrentFrame = -1;
    int32_t m_LastSentFrame = 0;
    bool m_Executed = false;
    bool m_Dispatched = false;
    uint64_t m_LastFrameChange = 0;
    uint64_t m_LastExecution = 0;
    uint32_t m_Steps = 0;
    bool m_CheckBlockWarned = false;
    bool m_Started = false;
};

FrameState& State()
{
    static FrameState s_State;
    return s_State;
}

void SetMultiplayer(bool on)
{
    if (netaGetNetworkCallbacks().m_SetMultiplayer != nullptr)
        netaGetNetworkCallbacks().m_SetMultiplayer(on);
    else
        netaNetworkController::SetMultiplayer(on);
}
} // namespace

void netgSimManager::Start()
{
    State() = FrameState();
    State().m_Started = true;
}

void netgSimManager::Shutdown()
{
    State() = FrameState();
    SetMultiplayer(false);
}

int32_t netgSimManager::GetCurrentFrame()
{
    return State().m_CurrentFrame;
}

bool netgSimManager::IsExecuted()
{
    return State().m_Executed;
}

int32_t netgSimManager::GetLastSentFrame()
{
    return State().m_LastSentFrame;
}

void netgSimManager::ResetFrames()
{
    State().m_CurrentFrame = -1;
    State().m_LastSentFrame = 0;
    if (netgSessionManager* session = netgSessionManager::Get())
        if (netgServerGame* server = session->GetServerGame())
            server->GetGameType()->SetNextFrameToCheck(0);
}

void netgSimManager::SendCommands(const void* bytes, uint32_t size)
{
    if (size > MAX_BUFFER)
    {
        qkREPORT(qkERR_FAILED, "Huge command buffer! %u bytes", size);
        return;
    }
    netgSessionManager* session = netgSessionManager::Get();
    netgClientGame* client = session != nullptr ? session->GetClientGame() : nullptr;
    if (client == nullptr)
        return;
    FrameState& state = State();
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    std::vector<uint8_t> buffer(data, data + size);
    int32_t id = 0;
    if (size >= 4)
        id = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    netaUtils::AddLineFormat("SEND Command %d (%d)", id, state.m_CurrentFrame);
    netgGameType* gameType = client->GetGameType();
    netbConnection* server = client->GetConnection();
    if (gameType == nullptr || server == nullptr)
        return;
    state.m_LastSentFrame = state.m_CurrentFrame;
    gameType->c2sSendCommand(buffer, state.m_CurrentFrame, server->m_NameBuffer);
}

void netgSimManager::FrameStep(int32_t frame)
{
    FrameState& state = State();
    netgSessionManager* session = netgSessionManager::Get();
    uint64_t now = session != nullptr ? session->Now() : 0;
    if (frame != state.m_CurrentFrame)
    {
        state.m_CurrentFrame = frame;
        state.m_Executed = false;
        state.m_Dispatched = false;
        netaUtils::AddLine("", true, false);
        netaUtils::AddLineFormat("FR: %d\tDiff= %5d ms", frame, int32_t(now - state.m_LastFrameChange));
        state.m_LastFrameChange = now;
    }
    if (int64_t(state.m_CurrentFrame) - state.m_LastSentFrame > KEEP_ALIVE_FRAMES)
    {
        const uint8_t keepAlive[4] = {0, 0, 0, 0};
        SendCommands(keepAlive, sizeof(keepAlive));
    }
    netgServerGame* server = session != nullptr ? session->GetServerGame() : nullptr;
    if (!state.m_Dispatched && server != nullptr)
        state.m_Dispatched = server->GetGameType()->Dispatch(state.m_CurrentFrame - 1);
    if (now - state.m_LastExecution > 2000)
        if (netaNetworkController* controller = netaUtils::GetController())
            controller->DisplayMessage("&WaitingPlayers", 1.5f);
    if ((state.m_Dispatched || server == nullptr) && !state.m_Executed)
    {
        if (ExecFrame(state.m_CurrentFrame - 2))
        {
            state.m_LastExecution = now;
            state.m_Executed = true;
            StartNewFrame();
        }
        else
            netaUtils::AddLineFormat("WAITING for RECV Commands (%d)", state.m_CurrentFrame - 2);
    }
    if (++state.m_Steps % DUMP_STEPS == 0)
    {
        netaUtils::AddLine("DUMP\n", true, false);
        if (netaStatsLog* log = netaUtils::GetStatsLog())
            log->Flush();
    }
}

bool netgSimManager::ExecFrame(int32_t frame)
{
    netgSessionManager* session = netgSessionManager::Get();
    netgGameType* gameType = session != nullptr ? session->GetSessionObject() : nullptr;
    if (gameType == nullptr)
        return frame < 0;
    // Received commands run here and now: they are not recorded and sent again.
    SetMultiplayer(false);
    bool executed = false;
    auto& dispatches = gameType->GetReceivedDispatches();
    for (auto it = dispatches.begin(); it != dispatches.end();)
    {
        if (it->m_Frame == frame)
        {
            netaUtils::AddLineFormat("EXEC Commands (%d)", frame);
            if (netaGetNetworkCallbacks().m_ExecStream != nullptr)
                netaGetNetworkCallbacks().m_ExecStream(it->m_Bytes.data(), uint32_t(it->m_Bytes.size()));
            executed = true;
            it = dispatches.erase(it);
        }
        else if (it->m_Frame < frame)
        {
            netaUtils::AddLineFormat("DROP Command (%d)", it->m_Frame);
            it = dispatches.erase(it);
        }
        else
            ++it;
    }
    SetMultiplayer(true);
    return frame < 0 || executed;
}

void netgSimManager::StartNewFrame()
{
    netaUtils::AddLine("Client RECV START NEW FRAME");
    netgSessionManager* session = netgSessionManager::Get();
    const netaNetworkParams* params = session != nullptr ? session->GetParams() : nullptr;
    if (params == nullptr || params->m_CheckFlag == 0)
        return;
    std::vector<uint8_t> block;
    block.reserve(MAX_BUFFER);
    if (netaGetNetworkCallbacks().m_BuildCheckBlock != nullptr)
        netaGetNetworkCallbacks().m_BuildCheckBlock(block);
    netgGameType* gameType = session->GetSessionObject();
    if (gameType == nullptr)
        return;
    if (block.size() > MAX_BUFFER)
    {
        if (!State().m_CheckBlockWarned)
            qkREPORT(qkERR_FAILED, "Too many data in dump infos! %u bytes", uint32_t(block.size()));
        State().m_CheckBlockWarned = true;
        return;
    }
    gameType->c2sSendSimuInfos(block, State().m_CurrentFrame);
}
