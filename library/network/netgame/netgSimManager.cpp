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
    // The first frame stepped since the start or the last reset: nothing was dispatched for the frames before
    // it (a game may begin at any tick of its city, the same on every machine).
    int32_t m_FirstFrame = -1;
    bool m_Executed = false;
    bool m_Dispatched = false;
    uint64_t m_LastFrameChange = 0;
    uint64_t m_LastExecution = 0;
    // When the keep-alive was last sent while waiting for a dispatch.
    uint64_t m_LastWaitingKeepAlive = 0;
    uint32_t m_Steps = 0;
    bool m_CheckBlockWarned = false;
    // Whether the frame's dispatch runs from the simulation's wait for its next step instead of the frame step.
    bool m_ExecutesBeforeStep = false;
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

// Step 6 of the frame step: the frame F − 2's dispatch runs once the hosting machine dispatched F − 1, then the
// new frame starts with its check block; else the wait is logged.
void TryExecute(uint64_t now, bool hosting)
{
    FrameState& state = State();
    if ((state.m_Dispatched || !hosting) && !state.m_Executed)
    {
        if (netgSimManager::ExecFrame(state.m_CurrentFrame - 2))
        {
            state.m_LastExecution = now;
            state.m_Executed = true;
            netgSimManager::StartNewFrame();
        }
        else
        {
            netaUtils::AddLineFormat("WAITING for RECV Commands (%d)", state.m_CurrentFrame - 2);
            // A frame the server could not take yet (a keep-alive that came before the hosting machine's first
            // frame) is said again while this machine waits, so that the server never waits for it in turn.
            if (now - state.m_LastWaitingKeepAlive >= netgSimManager::WAITING_KEEP_ALIVE_MS)
            {
                state.m_LastWaitingKeepAlive = now;
                const uint8_t keepAlive[4] = {0, 0, 0, 0};
                netgSimManager::SendCommands(keepAlive, sizeof(keepAlive));
            }
        }
    }
}

void netgSimManager::Start()
{
    const bool beforeStep = State().m_ExecutesBeforeStep;
    State() = FrameState();
    State().m_ExecutesBeforeStep = beforeStep;
    State().m_Started = true;
}

void netgSimManager::SetExecutesBeforeStep(bool on)
{
    State().m_ExecutesBeforeStep = on;
}

bool netgSimManager::ExecuteBeforeStep(int32_t frame)
{
    FrameState& state = State();
    if (frame != state.m_CurrentFrame)
        return false;
    if (!state.m_Executed)
    {
        netgSessionManager* session = netgSessionManager::Get();
        TryExecute(session != nullptr ? session->Now() : 0, session != nullptr && session->GetServerGame() != nullptr);
    }
    return state.m_Executed;
}

void netgSimManager::Shutdown()
{
    const bool beforeStep = State().m_ExecutesBeforeStep;
    State() = FrameState();
    State().m_ExecutesBeforeStep = beforeStep;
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
    State().m_FirstFrame = -1;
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
        if (state.m_CurrentFrame < 0 && state.m_FirstFrame < 0)
        {
            state.m_FirstFrame = frame;
            // The check blocks begin with the game's first frame too.
            if (netgServerGame* server = session != nullptr ? session->GetServerGame() : nullptr)
                server->GetGameType()->StartChecksAt(frame);
        }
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
    if (!state.m_ExecutesBeforeStep)
        TryExecute(now, server != nullptr);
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
    // The frames before the game's first have nothing to run, as negative ones.
    const bool beforeStart = frame < 0 || frame < State().m_FirstFrame;
    if (gameType == nullptr)
        return beforeStart;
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
    return beforeStart || executed;
}

void netgSimManager::StartNewFrame()
{
    netaUtils::AddLine("Client RECV START NEW FRAME");
    netgSessionManager* session = netgSessionManager::Get();
    const netaNetworkParams* params = session != nullptr ? session->GetParams() : nullptr;
    if (params == nullptr || params->m_CheckFlag == 0)
        return;
    netgGameType* gameType = session->GetSessionObject();
    // Only the check period's frames are checked.
    if (gameType != nullptr && State().m_CurrentFrame % gameType->GetCheckPeriod() != 0)
        return;
    std::vector<uint8_t> block;
    block.reserve(MAX_BUFFER);
    if (netaGetNetworkCallbacks().m_BuildCheckBlock != nullptr)
        netaGetNetworkCallbacks().m_BuildCheckBlock(block);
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
