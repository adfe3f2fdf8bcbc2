// Fuzz target of the lock-step calls as a hosting machine's server and a client receive them: the input is a run
// of chunks (u8 route, u16 little-endian length, the call's bytes): route 0 or 1 a call from the table's first or
// second player to the server (c2sSendCommand, c2sSendSimuInfos), 2 a call from the server to the client
// (s2cDispatchCommands), 3 the server's dispatch of the frame given by the chunk's first byte. No sockets; nothing
// may crash, every list stays within its caps, and only whole commands a player may send wait on the server.
#include "FuzzHarness.h"
#include "appGameCommandsManager.h"
#include "netaNetworkController.h"
#include "netbConnection.h"
#include "netbMessage.h"
#include "netgGameType.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

appGameCommandsManager& Parser()
{
    static appGameCommandsManager s_Commands;
    return s_Commands;
}

bool ParseCommand(const uint8_t* bytes, uint32_t size, bool fromHost)
{
    return Parser().ParseCommand(bytes, size, fromHost);
}

void CheckServer(const netgGameType& server)
{
    const auto& pending = server.GetPendingCommands();
    Check(pending.size() <= netgGameType::MAX_PENDING_COMMANDS);
    std::map<std::pair<int32_t, int32_t>, size_t> perFrame;
    for (const netgFrameBuffer& command : pending)
    {
        Check(command.m_Frame >= 0);
        Check(command.m_Player == 0 || command.m_Player == 1);
        Check(++perFrame[{command.m_Player, command.m_Frame}] <= netgGameType::MAX_COMMANDS_PER_FRAME);
        Check(ParseCommand(command.m_Bytes.data(), uint32_t(command.m_Bytes.size()), command.m_Player == 0));
    }
    Check(server.GetCheckBlockCount() <= netgGameType::MAX_LIST);
}

void CheckClient(netgGameType& client)
{
    std::set<int32_t> frames;
    for (const netgFrameBuffer& dispatch : client.GetReceivedDispatches())
    {
        Check(frames.insert(dispatch.m_Frame).second);
        Check(dispatch.m_Bytes.size() <= netgGameType::MAX_BUFFER);
    }
    Check(client.GetReceivedDispatches().size() <= netgGameType::MAX_RECEIVED_DISPATCHES);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    static netbConnectionHost s_Host("1.00", 4, [] { return uint64_t(0); });
    netaGetNetworkCallbacks().m_ParseCommand = ParseCommand;
    netgGameType server(s_Host, true);
    netbConnection ada, bob, fromServer;
    ada.m_PlayerName = qkUniString(u"Ada");
    ada.m_NameBuffer = netbMessage::NameBuffer(u"Ada");
    bob.m_PlayerName = qkUniString(u"Bob");
    bob.m_NameBuffer = netbMessage::NameBuffer(u"Bob");
    server.AddClient(ada);
    server.AddClient(bob);
    netgGameType client(s_Host, false);
    size_t at = 0;
    while (at + 3 <= size)
    {
        const uint8_t route = data[at] % 4;
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at)
            length = size - at;
        if (route == 3)
            server.Dispatch(length > 0 ? int32_t(data[at]) : 0);
        else
        {
            netbRpcMessage message;
            if (netbMessage::Read(data + at, length, route == 2, message) == netbReadResult::Ok)
            {
                if (route == 2)
                    client.OnCall(fromServer, message);
                else
                    server.OnCall(route == 0 ? ada : bob, message);
            }
        }
        CheckServer(server);
        CheckClient(client);
        at += length;
    }
    netaGetNetworkCallbacks().m_ParseCommand = nullptr;
    return 0;
}
