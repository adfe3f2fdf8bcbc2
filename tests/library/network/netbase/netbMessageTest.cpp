// Tests of the message registry's reader and writer and of the hello: every byte a peer sends is checked.
#include "netbMessage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using R = netbReadResult;

// Takes ints so that registry ids, characters and values above 127 fit in one list. Each value is
// cut to its low eight bits, so a 16-bit field has to be given as two entries, low byte first.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The units are counted without the terminating zero: 32 make the longest name these tests expect
// to pass, and 33 the first that is refused.
std::vector<uint8_t> NameOfUnits(size_t units, char16_t fill = u'a')
{
    std::u16string text(units, fill);
    return netbMessage::NameBuffer(text.c_str());
}

// Fills the arguments in the order name, text and checks neither, so a test can hand the writer a
// message it has to refuse.
netbRpcMessage Chat(const std::vector<uint8_t>& name, const std::vector<uint8_t>& text)
{
    netbRpcMessage m;
    m.m_Id = netbRpcRegistry::S2C_DISPLAY_CHAT_MESSAGE;
    m.m_Args.resize(2);
    m.m_Args[0].m_Bytes = name;
    m.m_Args[1].m_Bytes = text;
    return m;
}
} // namespace

TEST(netbRpcRegistryTest, TheItemsKeepTheirNamesInRegistrationOrder)
{
    // Pins the size of the registry: ids are positions in it, so an item added or removed in the
    // middle would shift the ids after it.
    ASSERT_EQ(netbRpcRegistry::GetCount(), 21u);
    EXPECT_STREQ(netbRpcRegistry::Find(0)->m_Name, "netbConnection");
    // Items 0 and 7 are classes, not calls; they hold a place in the numbering, but the reader
    // refuses their ids as unknown.
    EXPECT_FALSE(netbRpcRegistry::Find(0)->m_IsCall);
    EXPECT_STREQ(netbRpcRegistry::Find(netbRpcRegistry::RPC_RESET_STATUS)->m_Name, "RPC_netbConnection_rpcResetStatus");
    EXPECT_STREQ(netbRpcRegistry::Find(7)->m_Name, "netgGameType");
    EXPECT_STREQ(netbRpcRegistry::Find(netbRpcRegistry::S2C_ADD_CLIENT)->m_Arguments,
                 "(ByteBufferRef _ustrClientName, bool _bIsMyClient, U32 _uRandomSeed, bool _bIsReady)");
    EXPECT_EQ(netbRpcRegistry::Find(netbRpcRegistry::S2C_ADD_CLIENT)->m_ArgCount, 4);
    EXPECT_STREQ(netbRpcRegistry::Find(20)->m_Name, "RPCEV_netgGameType_c2sSendSimuInfos");
    EXPECT_EQ(netbRpcRegistry::Find(21), nullptr);
}

TEST(netbMessageTest, EveryCallWrittenWithGoodArgumentsReadsBackTheSame)
{
    for (uint16_t id = 0; id < netbRpcRegistry::COUNT; ++id)
    {
        const netbRpcInfo* info = netbRpcRegistry::Find(id);
        if (!info->m_IsCall)
            continue;
        SCOPED_TRACE(info->m_Name);
        netbRpcMessage m;
        m.m_Id = id;
        m.m_Args.resize(info->m_ArgCount);
        for (size_t a = 0; a < info->m_ArgCount; ++a)
        {
            switch (info->m_Args[a])
            {
            case netbArgType::Bool:
                m.m_Args[a].m_Word = 1;
                break;
            case netbArgType::U32:
            case netbArgType::S32:
                // Sets the highest and the lowest bit, so that a lost byte or a mishandled sign
                // shows in the comparison.
                m.m_Args[a].m_Word = 0x80000001u;
                break;
            case netbArgType::Buffer:
                // Fills the buffer to the limit itself, which has to pass.
                m.m_Args[a].m_Bytes.assign(netbMAX_BUFFER, 0xAB);
                break;
            case netbArgType::UniText:
                // Chat text needs no terminating zero, unlike a name; its byte count only has to
                // be even.
                m.m_Args[a].m_Bytes = Bytes({'h', 0, 'i', 0});
                break;
            case netbArgType::UniName:
                m.m_Args[a].m_Bytes = NameOfUnits(32);
                break;
            }
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(netbMessage::Write(m, bytes));
        // The reader checks the direction too, so it has to be told the side that may send this
        // call, or it would answer WrongDirection.
        bool fromServer = info->m_Direction != netbRpcDirection::ClientToServer;
        netbRpcMessage back;
        ASSERT_EQ(netbMessage::Read(bytes.data(), bytes.size(), fromServer, back), R::Ok);
        ASSERT_EQ(back.m_Args.size(), m.m_Args.size());
        for (size_t a = 0; a < m.m_Args.size(); ++a)
        {
            // Both fields are compared whatever the argument's type: a number has to come back
            // with no bytes, and a buffer with its word still zero.
            EXPECT_EQ(back.m_Args[a].m_Word, m.m_Args[a].m_Word);
            EXPECT_EQ(back.m_Args[a].m_Bytes, m.m_Args[a].m_Bytes);
        }
        // Each cut of the message is short, and one byte more is long.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_EQ(netbMessage::Read(bytes.data(), cut, fromServer, back), R::Short) << "cut at " << cut;
        bytes.push_back(0);
        EXPECT_EQ(netbMessage::Read(bytes.data(), bytes.size(), fromServer, back), R::Long);
    }
}

TEST(netbMessageTest, BadMessagesAreRefusedWithTheirReason)
{
    const std::vector<uint8_t> name = NameOfUnits(3);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool fromServer;
        R expected;
    };
    // The count is 0xDD, 0x05 with the low byte first: 0x05DD, or 1,501.
    std::vector<uint8_t> tooLong = Bytes({netbRpcRegistry::C2S_SEND_COMMAND, 0, 0xDD, 0x05});
    // All 1,501 bytes are really there, so the refusal comes from the length and not from a
    // message that ends early.
    tooLong.resize(tooLong.size() + 1501, 0);
    // The count of 6 matches the three units that follow; the missing zero is the one fault.
    std::vector<uint8_t> unterminated = Bytes({netbRpcRegistry::S2C_REMOVE_CLIENT, 0, 6, 0, 'a', 0, 'b', 0, 'c', 0});
    std::vector<uint8_t> longName = NameOfUnits(33);
    // The count is in bytes: 33 units and the zero make 68, which fits in the low byte, so the
    // high one is 0.
    std::vector<uint8_t> name33 = Bytes({netbRpcRegistry::S2C_REMOVE_CLIENT, 0, static_cast<int>(longName.size()), 0});
    name33.insert(name33.end(), longName.begin(), longName.end());
    std::vector<uint8_t> control = Bytes({netbRpcRegistry::S2C_REMOVE_CLIENT, 0, 4, 0, 0x0A, 0, 0, 0});
    std::vector<uint8_t> empty = Bytes({netbRpcRegistry::S2C_REMOVE_CLIENT, 0, 2, 0, 0, 0});
    // The last row claims 255 bytes, which is an odd count as well, yet expects Short: the count
    // is held against the bytes left before the text is checked for an even length.
    std::vector<Case> cases = {
        {"no id", {}, false, R::Short},
        {"one byte", Bytes({1}), false, R::Short},
        {"id of the connection class", Bytes({0, 0}), false, R::UnknownId},
        {"id of the game class", Bytes({7, 0}), true, R::UnknownId},
        {"id past the registry", Bytes({21, 0}), true, R::UnknownId},
        {"id 0xFFFF", Bytes({0xFF, 0xFF}), true, R::UnknownId},
        {"a server call sent by a client", Bytes({netbRpcRegistry::S2C_SEND_END_SIM, 0, 1}), false, R::WrongDirection},
        {"a client call sent by the server", Bytes({netbRpcRegistry::RPC_READY_TO_START_GAME, 0, 1}), true,
         R::WrongDirection},
        {"a flag of 2", Bytes({netbRpcRegistry::RPC_READY_TO_START_GAME, 0, 2}), false, R::BadBool},
        {"a flag of 255", Bytes({netbRpcRegistry::C2S_SEND_END_SIM, 0, 255}), false, R::BadBool},
        {"a buffer of 1,501 bytes", tooLong, false, R::BufferTooLong},
        {"odd chat text", Bytes({netbRpcRegistry::C2S_SEND_CHAT, 0, 3, 0, 'a', 0, 'b'}), false, R::OddText},
        {"an unterminated name", unterminated, true, R::BadName},
        {"a name of 33 units", name33, true, R::BadName},
        {"a name with a line feed", control, true, R::BadName},
        {"an empty name", empty, true, R::BadName},
        {"a count past the end", Bytes({netbRpcRegistry::C2S_SEND_CHAT, 0, 0xFF, 0x00, 'a', 0}), false, R::Short},
    };
    for (const Case& c : cases)
    {
        netbRpcMessage out;
        EXPECT_EQ(netbMessage::Read(c.bytes.data(), c.bytes.size(), c.fromServer, out), c.expected) << c.what;
    }
    // The writer refuses what the reader would refuse.
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(netbMessage::Write(Chat(NameOfUnits(33), {}), bytes));
    // The name is the one that passes on the next line, so the refusal is due to the single byte
    // of text, half a unit. Empty text is allowed.
    EXPECT_FALSE(netbMessage::Write(Chat(name, Bytes({1})), bytes));
    EXPECT_TRUE(netbMessage::Write(Chat(name, {}), bytes));
}

TEST(netbMessageTest, HelloReadsBackAndEachFaultIsNamed)
{
    netbHello hello;
    // Four characters without a terminating zero; the length travels with them.
    hello.m_Version = {'1', '.', '0', '0'};
    hello.m_Name = netbMessage::NameBuffer(u"Ada");
    hello.m_Signature = netbRpcRegistry::GetSignature();
    std::vector<uint8_t> bytes;
    netbMessage::WriteHello(hello, bytes);
    netbHello back;
    ASSERT_EQ(netbMessage::ReadHello(bytes.data(), bytes.size(), back), R::Ok);
    EXPECT_EQ(back.m_Version, hello.m_Version);
    EXPECT_EQ(back.m_Name, hello.m_Name);
    EXPECT_EQ(back.m_Signature, hello.m_Signature);
    // A cut hello must not pass, but no particular reason is asked for, unlike the cuts of a call,
    // which have to read as Short.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_NE(netbMessage::ReadHello(bytes.data(), cut, back), R::Ok) << cut;
    bytes.push_back(1);
    EXPECT_EQ(netbMessage::ReadHello(bytes.data(), bytes.size(), back), R::Long);

    // The hello's id is 0xFFFF, followed by the length of the version. All 41 characters are
    // present and the name and signature are not, so BadVersion shows that the length is refused
    // before the later fields are looked for.
    std::vector<uint8_t> version = Bytes({0xFF, 0xFF, 41});
    version.resize(version.size() + 41, '1');
    EXPECT_EQ(netbMessage::ReadHello(version.data(), version.size(), back), R::BadVersion);
    std::vector<uint8_t> notHello = Bytes({1, 0, 1});
    EXPECT_EQ(netbMessage::ReadHello(notHello.data(), notHello.size(), back), R::UnknownId);
}

TEST(netbMessageTest, NamesAreEscapedForTheLog)
{
    std::vector<uint8_t> name = netbMessage::NameBuffer(u"a\nb\\\u00e9");
    char out[64];
    netbMessage::EscapeName(name.data(), name.size(), out, sizeof(out));
    EXPECT_STREQ(out, "a\\u000Ab\\u005C\\u00E9");
    // After "a" the next escape needs six characters and does not fit. It is left out whole and
    // the output ends there, although the "b" behind it would still have fitted.
    char tiny[4];
    netbMessage::EscapeName(name.data(), name.size(), tiny, sizeof(tiny));
    EXPECT_STREQ(tiny, "a");
}
