// Fuzz target of the network's messages: the input's first byte chooses how the rest arrives (a hello judged
// by a server's handshake, a call read by the server, a call read by a client, a discovery datagram, two check
// blocks compared by the server, an update of the session object read by a client); nothing may crash, a message read
// whole keeps every limit (buffers of at most 1,500 bytes, flags 0 or 1, names of 1 to 32 units ended by a zero unit,
// even UTF-16 text, discovery texts of at most 40 or 255 characters), and what the reader accepts is written back to
// the same bytes (a discovery datagram: to bytes that read back the same).
#include "FuzzHarness.h"
#include "netbConnection.h"
#include "netbMessage.h"
#include "netgGameType.h"
#include "netgInfoPacket.h"
#include "netgSessionUpdate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckCall(const netbRpcMessage& message)
{
    const netbRpcInfo* info = netbRpcRegistry::Find(message.m_Id);
    Check(info != nullptr && info->m_IsCall && message.m_Args.size() == info->m_ArgCount);
    for (size_t a = 0; a < message.m_Args.size(); ++a)
    {
        const netbArgValue& value = message.m_Args[a];
        Check(value.m_Bytes.size() <= netbMAX_BUFFER);
        switch (info->m_Args[a])
        {
        case netbArgType::Bool:
            Check(value.m_Word <= 1);
            break;
        case netbArgType::UniText:
            Check(value.m_Bytes.size() % 2 == 0);
            break;
        case netbArgType::UniName:
            Check(netbMessage::IsValidName(value.m_Bytes.data(), value.m_Bytes.size()));
            break;
        default:
            break;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 6;
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    if (mode == 3)
    {
        netgInfoPacket packet;
        if (!netgInfoPacket::Read(body, bodySize, packet))
            return 0;
        Check(packet.m_Identity.size() <= netgInfoPacket::MAX_IDENTITY);
        Check(packet.m_ServerText.size() <= netgInfoPacket::MAX_TEXT &&
              packet.m_Version.size() <= netgInfoPacket::MAX_TEXT);
        Check(packet.m_ServerName.size() <= netgInfoPacket::NAME_UNITS);
        std::vector<uint8_t> again;
        Check(packet.Write(again));
        netgInfoPacket back;
        Check(netgInfoPacket::Read(again.data(), again.size(), back));
        Check(back.m_Type == packet.m_Type && back.m_Nonce == packet.m_Nonce && back.m_Token == packet.m_Token &&
              back.m_Identity == packet.m_Identity && back.m_ServerName == packet.m_ServerName &&
              back.m_ServerText == packet.m_ServerText && back.m_Version == packet.m_Version &&
              back.m_Players == packet.m_Players && back.m_MaxPlayers == packet.m_MaxPlayers);
        return 0;
    }
    if (mode == 5)
    {
        netgSessionUpdate update;
        if (!netgSessionUpdate::Read(body, bodySize, update))
            return 0;
        for (uint16_t ping : update.m_Pings)
            Check(ping <= netgSessionUpdate::MAX_PING);
        Check(update.m_Information.m_Text.size() <= netgSessionUpdate::MAX_TEXT_UNITS);
        std::vector<uint8_t> again;
        Check(update.Write(again));
        Check(again == std::vector<uint8_t>(body, body + bodySize));
        return 0;
    }
    if (mode == 4)
    {
        // Two players' blocks of one frame, split where the first byte says.
        if (bodySize == 0)
            return 0;
        size_t split = body[0] % bodySize;
        static netbConnectionHost s_Host("1.00", 4, [] { return uint64_t(0); });
        netgGameType server(s_Host, true);
        netbConnection ada, bob;
        ada.m_PlayerName = qkUniString(u"Ada");
        bob.m_PlayerName = qkUniString(u"Bob");
        server.AddClient(ada);
        server.AddClient(bob);
        server.CheckBlocks(body + 1, split, 0);
        server.CheckBlocks(body + 1 + split, bodySize - 1 - split, 0);
        Check(server.GetNextFrameToCheck() == 1);
        return 0;
    }
    if (mode == 0)
    {
        netbHello hello;
        if (netbMessage::ReadHello(body, bodySize, hello) != netbReadResult::Ok)
            return 0;
        Check(hello.m_Version.size() <= netbHello::MAX_VERSION);
        Check(netbMessage::IsValidName(hello.m_Name.data(), hello.m_Name.size()));
        std::vector<uint8_t> again;
        netbMessage::WriteHello(hello, again);
        Check(again == std::vector<uint8_t>(body, body + bodySize));
        char escaped[256];
        netbMessage::EscapeName(hello.m_Name.data(), hello.m_Name.size(), escaped, sizeof(escaped));
        for (const char* c = escaped; *c != 0; ++c)
            Check(*c >= 0x20 && *c < 0x7F);
        static netbConnectionHost s_Server("1.00", 4, [] { return uint64_t(0); });
        qkUniString name;
        uint32_t refusal = s_Server.JudgeHello(hello, name);
        bool sameVersion = hello.m_Version == std::vector<char>{'1', '.', '0', '0'} &&
                           hello.m_Signature == netbRpcRegistry::GetSignature();
        Check(sameVersion ? refusal == 0 : refusal == netbREASON_WRONG_VERSION);
        return 0;
    }
    netbRpcMessage message;
    if (netbMessage::Read(body, bodySize, mode == 2, message) != netbReadResult::Ok)
        return 0;
    CheckCall(message);
    std::vector<uint8_t> again;
    Check(netbMessage::Write(message, again));
    Check(again == std::vector<uint8_t>(body, body + bodySize));
    return 0;
}
