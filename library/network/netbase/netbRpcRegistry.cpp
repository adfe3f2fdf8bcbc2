// netbRpcRegistry: the network classes and remote calls both sides register, with their ids and arguments.
#include "netbRpcRegistry.h"

#include "qkStreamHelpers.h"

#include <cstring>
#include <string>

namespace {
using A = netbArgType;
using D = netbRpcDirection;

// Holds the fixed table that gives each network class and remote call its id, direction and
// argument types. The id is the row's position: netbConnection is 0, its six calls are 1 to 6, and
// netgGameType is 7, followed by its own calls. Inserting or moving a row therefore renumbers
// those after it, and both sides must hold the same table. Find looks up a row for the message
// reader and writer, while GetSignature condenses the table's text into one number that the hello
// can carry.
constexpr netbRpcInfo s_Items[netbRpcRegistry::COUNT] = {
    {"netbConnection", "", false, D::Any, 0, {}},
    {"RPC_netbConnection_rpcReadyToStartGame", "(bool _bIsReady)", true, D::ClientToServer, 1, {A::Bool}},
    {"RPC_netbConnection_rpcStartGame", "()", true, D::Any, 0, {}},
    {"RPC_netbConnection_rpcReadyToStartSim", "(bool _bIsReady)", true, D::ClientToServer, 1, {A::Bool}},
    {"RPC_netbConnection_rpcStartSim", "()", true, D::Any, 0, {}},
    {"RPC_netbConnection_rpcStartNewFrame", "()", true, D::Any, 0, {}},
    {"RPC_netbConnection_rpcResetStatus", "()", true, D::ClientToServer, 0, {}},
    {"netgGameType", "", false, D::Any, 0, {}},
    {"RPCEV_netgGameType_s2cAddClient",
     "(ByteBufferRef _ustrClientName, bool _bIsMyClient, U32 _uRandomSeed, bool _bIsReady)",
     true,
     D::ServerToClient,
     4,
     {A::UniName, A::Bool, A::U32, A::Bool}},
    {"RPCEV_netgGameType_s2cRemoveClient", "(ByteBufferRef _ustrClientName)", true, D::ServerToClient, 1, {A::UniName}},
    {"RPCEV_netgGameType_s2cClientReadyToStartGame",
     "(ByteBufferRef _ustrClientName, bool _bIsReady)",
     true,
     D::ServerToClient,
     2,
     {A::UniName, A::Bool}},
    {"RPCEV_netgGameType_s2cClientResetStatus",
     "(ByteBufferRef _ustrClientName)",
     true,
     D::ServerToClient,
     1,
     {A::UniName}},
    {"RPCEV_netgGameType_s2cClientReadyToStartSim",
     "(ByteBufferRef _ustrClientName, bool _bIsReady)",
     true,
     D::ServerToClient,
     2,
     {A::UniName, A::Bool}},
    {"RPCEV_netgGameType_c2sClientReadyToStartFrame",
     "(ByteBufferRef _ustrClientName)",
     true,
     D::ClientToServer,
     1,
     {A::UniName}},
    {"RPCEV_netgGameType_c2sSendChat", "(ByteBufferRef _ustrMessage)", true, D::ClientToServer, 1, {A::UniText}},
    {"RPCEV_netgGameType_s2cDisplayChatMessage",
     "(ByteBufferRef _ustrClientName, ByteBufferRef _ustrMessage)",
     true,
     D::ServerToClient,
     2,
     {A::UniName, A::UniText}},
    {"RPCEV_netgGameType_c2sSendEndSim", "(bool _bMissionSuccess)", true, D::ClientToServer, 1, {A::Bool}},
    {"RPCEV_netgGameType_s2cSendEndSim", "(bool _bMissionSuccess)", true, D::ServerToClient, 1, {A::Bool}},
    {"RPCEV_netgGameType_c2sSendCommand",
     "(ByteBufferRef _CommandBuffer, S32 _FrameID, ByteBufferRef _ustrClientName)",
     true,
     D::ClientToServer,
     3,
     {A::Buffer, A::S32, A::UniName}},
    {"RPCEV_netgGameType_s2cDispatchCommands",
     "(ByteBufferRef _CommandBuffer, S32 _FrameID)",
     true,
     D::ServerToClient,
     2,
     {A::Buffer, A::S32}},
    {"RPCEV_netgGameType_c2sSendSimuInfos",
     "(ByteBufferRef _SimuInfos, S32 _FrameID)",
     true,
     D::ClientToServer,
     2,
     {A::Buffer, A::S32}},
};
} // namespace

// An id from a peer can be passed in directly: anything past the table gives null. Class rows are
// returned too, so a caller that wants a call must also test m_IsCall.
const netbRpcInfo* netbRpcRegistry::Find(uint32_t id)
{
    return id < COUNT ? &s_Items[id] : nullptr;
}

uint32_t netbRpcRegistry::GetSignature()
{
    // Computed on the first call and kept, which is enough because the table is constant.
    static const uint32_t s_Signature = [] {
        std::string text;
        for (const netbRpcInfo& item : s_Items)
        {
            // Row order counts as well as the text. The line breaks keep name and arguments apart,
            // so moving characters from one to the other changes the result. Direction and the
            // argument type list are not included: a change to those alone leaves the signature as
            // it was.
            text += item.m_Name;
            text += '\n';
            text += item.m_Arguments;
            text += '\n';
        }
        return qkCrc32(text.data(), static_cast<uint32_t>(text.size()));
    }();
    return s_Signature;
}
