// netgGameType: the session object: the players of a session with their ready states, and the game-level calls
// that carry joins, chat, the end of a simulation, the frames' commands and the check blocks.
#include "netgGameType.h"

#include "netaNetworkController.h"
#include "netaUtils.h"
#include "netbConnection.h"
#include "netbMessage.h"
#include "netgSimManager.h"
#include "qgScreenMessages.h"
#include "qkReportError.h"

#include <algorithm>
#include <cstring>

namespace {

netbRpcMessage Message(uint16_t id, std::initializer_list<netbArgValue> args)
{
    netbRpcMessage message;
    message.m_Id = id;
    message.m_Args.assign(args.begin(), args.end());
    return message;
}

netbArgValue Word(uint32_t value)
{
    netbArgValue arg;
    arg.m_Word = value;
    return arg;
}

netbArgValue Bytes(const std::vector<uint8_t>& bytes)
{
    netbArgValue arg;
    arg.m_Bytes = bytes;
    return arg;
}

uint32_t FirstWord(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return 0;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void Notice(const char* key, float seconds)
{
    if (netaNetworkController* controller = netaUtils::GetController())
        controller->DisplayMessage(key, seconds);
}

std::u16string TextOf(const std::vector<uint8_t>& bytes)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

} // namespace

qkUniString netgNameOf(const std::vector<uint8_t>& buffer)
{
    return qkUniString(TextOf(buffer).c_str());
}

std::string netgPrintableName(const std::vector<uint8_t>& buffer)
{
    char text[200];
    netbMessage::EscapeName(buffer.data(), buffer.size(), text, sizeof(text));
    return text;
}

netgGameType::netgGameType(netbConnectionHost& host, bool isServer) : m_Host(host), m_IsServer(isServer) {}

int32_t netgGameType::FindClient(const qkUniString& name) const
{
    for (size_t i = 0; i < m_Clients.size(); ++i)
        if (m_Clients[i].m_Name == name)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t netgGameType::FindClient(const netbConnection& connection) const
{
    for (size_t i = 0; i < m_Clients.size(); ++i)
        if (m_Clients[i].m_Connection == &connection)
            return static_cast<int32_t>(i);
    return -1;
}

netgClientRecord* netgGameType::FindRecord(const std::vector<uint8_t>& nameBuffer)
{
    int32_t index = FindClient(netgNameOf(nameBuffer));
    return index >= 0 ? &m_Clients[size_t(index)] : nullptr;
}

void netgGameType::SendToAll(const netbRpcMessage& message)
{
    for (auto& record : m_Clients)
        if (record.m_Connection != nullptr)
            m_Host.Send(*record.m_Connection, message);
}

bool netgGameType::SendToServer(const netbRpcMessage& message)
{
    netbConnection* server = m_Host.GetServerConnection();
    return server != nullptr && m_Host.Send(*server, message);
}

void netgGameType::AddClient(netbConnection& connection)
{
    netgClientRecord record;
    record.m_Name = connection.m_PlayerName;
    record.m_NameBuffer = connection.m_NameBuffer;
    record.m_Connection = &connection;
    record.m_Seed = netaUtils::GetSessionSeed();
    // The clients that already hold the session learn of the new one; the new one is not in the table yet.
    SendToAll(
        Message(netbRpcRegistry::S2C_ADD_CLIENT, {Bytes(record.m_NameBuffer), Word(0), Word(record.m_Seed), Word(0)}));
    m_Clients.push_back(record);
    // The new client receives the session object's state, then the whole table, itself last and marked as its
    // own.
    std::vector<uint8_t> update;
    if (WriteUpdate(netgSessionUpdate::INFORMATION | netgSessionUpdate::PINGS, update))
        m_Host.SendRaw(connection, update);
    for (const auto& other : m_Clients)
        m_Host.Send(connection, Message(netbRpcRegistry::S2C_ADD_CLIENT,
                                        {Bytes(other.m_NameBuffer), Word(other.m_Connection == &connection),
                                         Word(other.m_Seed), Word(other.m_ReadyToStartGame)}));
}

void netgGameType::RemoveClient(netbConnection& connection)
{
    int32_t index = FindClient(connection);
    if (index < 0)
        return;
    std::vector<uint8_t> name = m_Clients[size_t(index)].m_NameBuffer;
    m_Clients.erase(m_Clients.begin() + index);
    // The players after the one that left move up a place on every machine: what the server holds of them moves
    // with them, and what it held of the one that left goes, so that it is not taken for its successor's.
    auto leaves = [index](const auto& entry) { return entry.m_Player == index; };
    std::erase_if(m_CheckBlocks, leaves);
    std::erase_if(m_PendingCommands, leaves);
    for (auto& block : m_CheckBlocks)
        if (block.m_Player > index)
            --block.m_Player;
    for (auto& command : m_PendingCommands)
        if (command.m_Player > index)
            --command.m_Player;
    // The frames the one that left held back are compared now, with the blocks of the others.
    if (m_IsServer)
        CompareCompleteFrames();
    SendToAll(Message(netbRpcRegistry::S2C_REMOVE_CLIENT, {Bytes(name)}));
}

void netgGameType::RefreshPings(uint64_t nowMs, bool inLobby)
{
    if (!m_IsServer || !inLobby || nowMs - m_LastPingRefresh <= 1000)
        return;
    m_LastPingRefresh = nowMs;
    m_UpdateMask |= netgSessionUpdate::PINGS;
    for (auto& record : m_Clients)
        if (record.m_Connection != nullptr && record.m_Connection->m_Peer != nullptr)
            record.m_Ping = std::min<uint32_t>(pfNetHost::GetRoundTripTime(record.m_Connection->m_Peer), 999);
}

void netgGameType::SetInformation(const netgSessionInformation& information)
{
    m_Information = information;
    m_UpdateMask |= netgSessionUpdate::INFORMATION;
}

bool netgGameType::WriteUpdate(uint8_t flags, std::vector<uint8_t>& out) const
{
    netgSessionUpdate update;
    update.m_Flags = flags;
    update.m_Information = m_Information;
    for (size_t i = 0; i < m_Clients.size() && i < netgSessionUpdate::SLOTS; ++i)
        update.m_Pings[i] = uint16_t(std::min<uint32_t>(m_Clients[i].m_Ping, netgSessionUpdate::MAX_PING));
    return update.Write(out);
}

void netgGameType::SendUpdates()
{
    if (!m_IsServer || m_UpdateMask == 0)
        return;
    std::vector<uint8_t> update;
    if (WriteUpdate(m_UpdateMask, update))
        for (auto& record : m_Clients)
            if (record.m_Connection != nullptr && record.m_Connection->m_State == netbConnection::State::Established)
                m_Host.SendRaw(*record.m_Connection, update);
    m_UpdateMask = 0;
}

bool netgGameType::OnSessionUpdate(const std::vector<uint8_t>& bytes)
{
    netgSessionUpdate update;
    if (m_IsServer || !netgSessionUpdate::Read(bytes.data(), bytes.size(), update))
        return false;
    if (update.m_Flags & netgSessionUpdate::INFORMATION)
    {
        m_Information = update.m_Information;
        if (m_OnInformationChanged)
            m_OnInformationChanged();
    }
    // The block keeps its length whatever the tables hold: values beyond this table are dropped.
    if (update.m_Flags & netgSessionUpdate::PINGS)
        for (size_t i = 0; i < m_Clients.size() && i < netgSessionUpdate::SLOTS; ++i)
            m_Clients[i].m_Ping = update.m_Pings[i];
    return true;
}

void netgGameType::OnReadyToStartGame(netbConnection& from, bool ready)
{
    int32_t index = FindClient(from);
    if (index < 0)
        return;
    netgClientRecord& record = m_Clients[size_t(index)];
    record.m_ReadyToStartGame = ready;
    SendToAll(Message(netbRpcRegistry::S2C_CLIENT_READY_TO_START_GAME, {Bytes(record.m_NameBuffer), Word(ready)}));
}

void netgGameType::OnReadyToStartSim(netbConnection& from, bool ready)
{
    int32_t index = FindClient(from);
    if (index < 0)
        return;
    netgClientRecord& record = m_Clients[size_t(index)];
    char address[24] = "";
    if (from.m_Peer != nullptr)
        pfNetHost::FormatAddress(pfNetHost::GetAddress(from.m_Peer).m_Ip, address, sizeof(address));
    qkREPORT(qkERR_TRACE, "%s - Server received READY TO START SIM from client", address);
    record.m_ReadyToStartSim = ready;
    SendToAll(Message(netbRpcRegistry::S2C_CLIENT_READY_TO_START_SIM, {Bytes(record.m_NameBuffer), Word(ready)}));
}

void netgGameType::OnResetStatus(netbConnection& from, uint64_t nowMs)
{
    int32_t index = FindClient(from);
    if (index < 0)
        return;
    netgClientRecord& record = m_Clients[size_t(index)];
    // At most one reset a second per player: each one is relayed to every client.
    if (record.m_ResetDone && nowMs - record.m_LastReset < 1000)
        return;
    record.m_ResetDone = true;
    record.m_LastReset = nowMs;
    record.m_ReadyToStartGame = record.m_ReadyToStartSim = record.m_ReadyForFrame = false;
    record.m_LastFrame = -1;
    m_NextFrameToCheck = 0;
    SendToAll(Message(netbRpcRegistry::S2C_CLIENT_RESET_STATUS, {Bytes(record.m_NameBuffer)}));
}

void netgGameType::ClearReadyToStartGame()
{
    for (auto& record : m_Clients)
        record.m_ReadyToStartGame = false;
}

bool netgGameType::AllReadyToStartSim() const
{
    return std::all_of(m_Clients.begin(), m_Clients.end(), [](const auto& r) { return r.m_ReadyToStartSim; });
}

void netgGameType::OnAddClient(const netbRpcMessage& message)
{
    // A server sends at most one record per player slot, each name once; a further one is dropped.
    if (m_Clients.size() >= netgSessionUpdate::SLOTS || FindRecord(message.m_Args[0].m_Bytes) != nullptr)
    {
        netaUtils::AddLineFormat("Dropped <%s>: the table is full or holds the name",
                                 netgPrintableName(message.m_Args[0].m_Bytes).c_str());
        return;
    }
    netgClientRecord record;
    record.m_NameBuffer = message.m_Args[0].m_Bytes;
    record.m_Name = netgNameOf(record.m_NameBuffer);
    record.m_ReadyToStartGame = message.m_Args[3].m_Word != 0;
    record.m_Seed = message.m_Args[2].m_Word;
    m_Clients.push_back(record);
    netaUtils::SetSessionSeed(record.m_Seed);
    if (message.m_Args[1].m_Word != 0)
    {
        m_MyName = record.m_Name;
        m_Owner = static_cast<int32_t>(m_Clients.size() - 1);
    }
    netaUtils::AddLineFormat("Add <%s> Owner = %d", netgPrintableName(record.m_NameBuffer).c_str(), m_Owner);
    netaUtils::SetLastPlayerName(record.m_Name);
    Notice("&PlayerJoin", 5.0f);
}

void netgGameType::OnRemoveClient(const netbRpcMessage& message)
{
    const std::vector<uint8_t>& buffer = message.m_Args[0].m_Bytes;
    qkUniString name = netgNameOf(buffer);
    int32_t index = FindClient(name);
    if (index >= 0)
        m_Clients.erase(m_Clients.begin() + index);
    m_Owner = FindClient(m_MyName);
    netaUtils::AddLineFormat("Remove <%s> Owner = %d", netgPrintableName(buffer).c_str(), m_Owner);
    netaUtils::SetLastPlayerName(name);
    Notice("&PlayerLeft", 5.0f);
}

void netgGameType::OnCall(netbConnection& from, const netbRpcMessage& message)
{
    const auto& args = message.m_Args;
    if (m_IsServer)
    {
        int32_t index = FindClient(from);
        if (index < 0)
            return;
        netgClientRecord& sender = m_Clients[size_t(index)];
        switch (message.m_Id)
        {
        case netbRpcRegistry::C2S_CLIENT_READY_TO_START_FRAME:
            // A client speaks for itself only.
            if (netgNameOf(args[0].m_Bytes) == from.m_PlayerName)
            {
                netaUtils::AddLineFormat("SERVER RECV client <%s> READY", netgPrintableName(args[0].m_Bytes).c_str());
                sender.m_ReadyForFrame = true;
            }
            return;
        case netbRpcRegistry::C2S_SEND_CHAT: {
            // Longer lines, and lines beyond the rate of a second, are dropped.
            if (args[0].m_Bytes.size() > MAX_CHAT_UNITS * 2)
                return;
            const uint64_t second = m_Host.Now() / 1000;
            if (second != sender.m_ChatSecond)
            {
                sender.m_ChatSecond = second;
                sender.m_ChatLines = 0;
            }
            if (++sender.m_ChatLines > MAX_CHAT_PER_SECOND)
                return;
        }
            SendToAll(Message(netbRpcRegistry::S2C_DISPLAY_CHAT_MESSAGE, {Bytes(sender.m_NameBuffer), args[0]}));
            return;
        case netbRpcRegistry::C2S_SEND_END_SIM:
            // Only the hosting machine's own player, the first of the table, ends the simulation for all.
            if (index != 0)
                return;
            SendToAll(Message(netbRpcRegistry::S2C_SEND_END_SIM, {args[0]}));
            return;
        case netbRpcRegistry::C2S_SEND_COMMAND:
            OnSendCommand(from, message);
            return;
        case netbRpcRegistry::C2S_SEND_SIMU_INFOS:
            CheckBlocks(args[0].m_Bytes.data(), args[0].m_Bytes.size(), static_cast<int32_t>(args[1].m_Word), index);
            return;
        default:
            return;
        }
    }
    switch (message.m_Id)
    {
    case netbRpcRegistry::S2C_ADD_CLIENT:
        OnAddClient(message);
        return;
    case netbRpcRegistry::S2C_REMOVE_CLIENT:
        OnRemoveClient(message);
        return;
    case netbRpcRegistry::S2C_CLIENT_READY_TO_START_GAME:
        if (netgClientRecord* record = FindRecord(args[0].m_Bytes))
            record->m_ReadyToStartGame = args[1].m_Word != 0;
        return;
    case netbRpcRegistry::S2C_CLIENT_RESET_STATUS:
        if (netgClientRecord* record = FindRecord(args[0].m_Bytes))
        {
            record->m_ReadyToStartGame = record->m_ReadyToStartSim = record->m_ReadyForFrame = false;
            record->m_LastFrame = -1;
        }
        return;
    case netbRpcRegistry::S2C_CLIENT_READY_TO_START_SIM:
        if (netgClientRecord* record = FindRecord(args[0].m_Bytes))
            record->m_ReadyToStartSim = args[1].m_Word != 0;
        return;
    case netbRpcRegistry::S2C_DISPLAY_CHAT_MESSAGE:
        if (netaNetworkController* controller = netaUtils::GetController())
            controller->DisplayChatMessage(TextOf(args[0].m_Bytes).c_str(), TextOf(args[1].m_Bytes).c_str());
        return;
    case netbRpcRegistry::S2C_SEND_END_SIM:
        if (m_OnEndSim)
            m_OnEndSim(args[0].m_Word != 0);
        return;
    case netbRpcRegistry::S2C_DISPATCH_COMMANDS: {
        const int32_t frame = static_cast<int32_t>(args[1].m_Word);
        netaUtils::AddLineFormat("RECV Commands (%d)", frame);
        // This machine runs frame F − 2's dispatch in frame F: an older one would never run; a second one of a
        // frame would run its commands twice.
        const int32_t current = netgSimManager::GetCurrentFrame();
        const bool held = std::any_of(m_ReceivedDispatches.begin(), m_ReceivedDispatches.end(),
                                      [&](const auto& d) { return d.m_Frame == frame; });
        if ((current >= 0 && int64_t(frame) < int64_t(current) - 2) || held ||
            m_ReceivedDispatches.size() >= MAX_RECEIVED_DISPATCHES)
        {
            netaUtils::AddLineFormat("DROP Command (%d)", frame);
            return;
        }
        m_ReceivedDispatches.push_back({args[0].m_Bytes, frame});
        return;
    }
    default:
        return;
    }
}

void netgGameType::OnSendCommand(netbConnection& from, const netbRpcMessage& message)
{
    const std::vector<uint8_t>& commands = message.m_Args[0].m_Bytes;
    int32_t frame = static_cast<int32_t>(message.m_Args[1].m_Word);
    // A command names its sender: one naming another player is not carried out anywhere.
    if (!(netgNameOf(message.m_Args[2].m_Bytes) == from.m_PlayerName))
        return;
    int32_t index = FindClient(from.m_PlayerName);
    if (index < 0)
        return;
    // The frames a command may name: not before the client's first frame nor too far behind the last dispatch,
    // not further ahead than the hosting machine's frame (its own player's, or the one after the last dispatch).
    // The server runs on the hosting machine, whose own frame it reads too: at a game's start the host's first
    // keep-alive may come after a client's.
    const int64_t hostFrame = std::max<int64_t>(
        {m_Clients[0].m_LastFrame, int64_t(m_LastDispatchedFrame) + 1, int64_t(netgSimManager::GetCurrentFrame())});
    if (frame < 0 || int64_t(frame) < int64_t(m_LastDispatchedFrame) - MAX_FRAMES_BEHIND ||
        (index != 0 && int64_t(frame) > hostFrame + MAX_FRAMES_AHEAD))
    {
        netaUtils::AddLineFormat("SERVER DROP Command %d from client n°%d (%d)", int32_t(FirstWord(commands)), index,
                                 frame);
        return;
    }
    netgClientRecord& sender = m_Clients[size_t(index)];
    sender.m_LastFrame = std::max(sender.m_LastFrame, frame);
    // A keep-alive only says the client's frame.
    if (commands.size() == 4 && FirstWord(commands) == 0)
        return;
    // Only a command the sender may send, read whole, is queued: every machine would drop the others anyway, and
    // they would take the room of honest ones.
    if (netaGetNetworkCallbacks().m_ParseCommand != nullptr &&
        !netaGetNetworkCallbacks().m_ParseCommand(commands.data(), uint32_t(commands.size()), index == 0))
    {
        netaUtils::AddLineFormat("SERVER DROP Command %d from client n°%d (%d): not a command it may send",
                                 int32_t(FirstWord(commands)), index, frame);
        return;
    }
    int32_t execFrame = frame;
    if (frame > m_LastDispatchedFrame)
        netaUtils::AddLineFormat("SERVER RECV Command %d from client n°%d (%d)", int32_t(FirstWord(commands)), index,
                                 frame);
    else
    {
        execFrame = m_LastDispatchedFrame + 1;
        netaUtils::AddLineFormat("SERVER RECV Command %d too late from client n°%d (%d), Exec in frame: %d",
                                 int32_t(FirstWord(commands)), index, frame, execFrame);
    }
    const size_t ofFrame = size_t(std::count_if(m_PendingCommands.begin(), m_PendingCommands.end(), [&](const auto& p) {
        return p.m_Player == index && p.m_Frame == execFrame;
    }));
    if (m_PendingCommands.size() >= MAX_PENDING_COMMANDS || ofFrame >= MAX_COMMANDS_PER_FRAME)
    {
        qkREPORT(qkERR_WARNING, "netgGameType: a command of client %d is dropped: %u commands wait, %u of its frame",
                 index, uint32_t(m_PendingCommands.size()), uint32_t(ofFrame));
        return;
    }
    m_PendingCommands.push_back({commands, execFrame, index});
}

bool netgGameType::Dispatch(int32_t frame)
{
    for (size_t i = 0; i < m_Clients.size(); ++i)
        if (int64_t(m_Clients[i].m_LastFrame) < int64_t(frame) - 3)
        {
            netaUtils::AddLineFormat("SERVER WAITING for client n°%d", static_cast<int32_t>(i));
            return false;
        }
    std::vector<uint8_t> buffer;
    buffer.reserve(MAX_BUFFER);
    for (auto it = m_PendingCommands.begin(); it != m_PendingCommands.end();)
    {
        if (it->m_Frame > frame)
        {
            ++it;
            continue;
        }
        if (buffer.size() + 1 + it->m_Bytes.size() > MAX_BUFFER)
        {
            qkREPORT(qkERR_TRACE, "Too many commands for one byte buffer!");
            break;
        }
        // Each command goes with the player that sent it (its place in the table, from 1), which every machine
        // checks before it runs the command.
        buffer.push_back(uint8_t(it->m_Player + 1));
        buffer.insert(buffer.end(), it->m_Bytes.begin(), it->m_Bytes.end());
        it = m_PendingCommands.erase(it);
    }
    if (buffer.empty())
        buffer.assign(4, 0);
    netaUtils::AddLineFormat("SERVER DISPATCH Commands (%d)", frame);
    m_LastDispatchedFrame = frame;
    SendToAll(Message(netbRpcRegistry::S2C_DISPATCH_COMMANDS, {Bytes(buffer), Word(static_cast<uint32_t>(frame))}));
    return true;
}

int32_t netgGameType::GetCheckPeriod() const
{
    return std::clamp<int32_t>(m_Information.m_Value1, 1, MAX_CHECK_PERIOD);
}

void netgGameType::StartChecksAt(int32_t frame)
{
    // The first frame checked is the first one of the period's frames from there on.
    const int32_t period = GetCheckPeriod();
    const int32_t first = frame <= 0 ? 0 : (frame + period - 1) / period * period;
    if (m_NextFrameToCheck < first)
        m_NextFrameToCheck = first;
}

void netgGameType::CheckBlocks(const uint8_t* block, size_t size, int32_t frame, int32_t sender)
{
    netaUtils::AddLineFormat("SERVER RECV Simu Infos (%d)", frame);
    // A block far ahead of the check, a frame that is none of the period's, one above the size a block may
    // have, a second one of a client for a frame, or one more than the list holds would never be compared in
    // time, or would take an honest block's place.
    if (int64_t(frame) - m_NextFrameToCheck > MAX_CHECK_AHEAD || frame % GetCheckPeriod() != 0 || size > MAX_BUFFER ||
        m_CheckBlocks.size() >= MAX_LIST)
    {
        netaUtils::AddLineFormat("SERVER DROP Simu Infos (%d)", frame);
        return;
    }
    if (sender >= 0 && std::any_of(m_CheckBlocks.begin(), m_CheckBlocks.end(),
                                   [&](const auto& b) { return b.m_Frame == frame && b.m_Player == sender; }))
    {
        netaUtils::AddLineFormat("SERVER DROP Simu Infos (%d) from client n°%d: it sent one", frame, sender);
        return;
    }
    // A block of a frame already checked is not kept; the walk below still removes the older ones.
    if (frame >= m_NextFrameToCheck)
        m_CheckBlocks.push_back({std::vector<uint8_t>(block, block + size), frame, sender});
    CompareCompleteFrames();
}

void netgGameType::CompareCompleteFrames()
{
    // Every frame that holds a block of each client is compared, in order: a frame may be complete before the
    // block that arrives (a client that left took its own with it).
    while (CompareNextFrame())
    {
    }
}

bool netgGameType::CompareNextFrame()
{
    std::vector<const std::vector<uint8_t>*> blocks;
    for (auto it = m_CheckBlocks.begin(); it != m_CheckBlocks.end();)
    {
        if (it->m_Frame < m_NextFrameToCheck)
        {
            it = m_CheckBlocks.erase(it);
            continue;
        }
        ++it;
    }
    for (const auto& entry : m_CheckBlocks)
        if (entry.m_Frame == m_NextFrameToCheck)
            blocks.push_back(&entry.m_Bytes);
    if (blocks.size() <= 1 || blocks.size() != m_Clients.size())
        return false;
    int32_t checked = m_NextFrameToCheck;
    m_NextFrameToCheck += GetCheckPeriod();
    const std::vector<uint8_t>& reference = *blocks[0];
    const std::vector<uint8_t>* other = nullptr;
    for (size_t i = 1; i < blocks.size() && other == nullptr; ++i)
        if (*blocks[i] != reference)
            other = blocks[i];
    if (other == nullptr)
    {
        netaUtils::AddLineFormat("SYNCHRO Simu OK Frame = (%d)", checked);
        return true;
    }
    if (other->size() != reference.size())
        netaUtils::AddLineFormat("BAD Size!");
    // Walk both blocks record by record (CRC, name count, name) up to their common length; the names come from
    // the peers, so every count is checked against what is left.
    size_t common = std::min(other->size(), reference.size());
    size_t at = 0;
    while (at + 8 <= common)
    {
        uint32_t a, b, count;
        std::memcpy(&a, reference.data() + at, 4);
        std::memcpy(&b, other->data() + at, 4);
        std::memcpy(&count, reference.data() + at + 4, 4);
        if (a != b)
        {
            std::string name;
            if (count <= common - at - 8)
                for (size_t i = 0; i < count && reference[at + 8 + i] != 0; ++i)
                {
                    uint8_t c = reference[at + 8 + i];
                    name.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
                }
            netaUtils::AddLineFormat("DESYNCHRO Simu! Frame = (%d) Block = <%s>", checked, name.c_str());
            if (qgScreenMessages* lines = qgScreenMessages::Get())
            {
                qkString text;
                text.Sprintf("DESYNCHRO Simu! Block = <%s>", name.c_str());
                lines->Add(text, 2000);
            }
            return true;
        }
        if (count > common - at - 8)
            break;
        at += 8 + count;
    }
    netaUtils::AddLineFormat("UNKNOWN DESYNCHRO! Frame = (%d)", checked);
    if (qgScreenMessages* lines = qgScreenMessages::Get())
        lines->Add(qkString("UNKNOWN DESYNCHRO!"), 5000);
    return true;
}

bool netgGameType::c2sSendCommand(const std::vector<uint8_t>& commands, int32_t frame, const std::vector<uint8_t>& name)
{
    return SendToServer(
        Message(netbRpcRegistry::C2S_SEND_COMMAND, {Bytes(commands), Word(static_cast<uint32_t>(frame)), Bytes(name)}));
}

bool netgGameType::c2sSendSimuInfos(const std::vector<uint8_t>& block, int32_t frame)
{
    return SendToServer(
        Message(netbRpcRegistry::C2S_SEND_SIMU_INFOS, {Bytes(block), Word(static_cast<uint32_t>(frame))}));
}

bool netgGameType::c2sSendChat(const std::u16string& message)
{
    std::vector<uint8_t> bytes;
    for (char16_t unit : message)
    {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return SendToServer(Message(netbRpcRegistry::C2S_SEND_CHAT, {Bytes(bytes)}));
}

bool netgGameType::c2sSendEndSim(bool success)
{
    return SendToServer(Message(netbRpcRegistry::C2S_SEND_END_SIM, {Word(success)}));
}

bool netgGameType::c2sClientReadyToStartFrame()
{
    netbConnection* server = m_Host.GetServerConnection();
    return server != nullptr &&
           SendToServer(Message(netbRpcRegistry::C2S_CLIENT_READY_TO_START_FRAME, {Bytes(server->m_NameBuffer)}));
}
