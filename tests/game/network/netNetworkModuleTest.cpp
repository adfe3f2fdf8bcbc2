// Tests of the game's network module and controller: the start of the network, the callbacks and the frame
// messages they post, the session flags, the hooks, the on-screen connection errors and the chat lines.
#include "netNetworkModule.h"
#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "fwkFrameWnd.h"
#include "netNetworkController.h"
#include "netaNetworkController.h"
#include "netaUtils.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "pfNetHost.h"
#include "qgScreenMessages.h"
#include "qkRandom.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simRuleHooks.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"
#include "wdGameModeHooks.h"
#include "wdNetworkSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fwkFrameMessage> TakeFrameMessages()
{
    std::vector<fwkFrameMessage> messages;
    fwkFrameMessage message;
    while (fwkFrameWnd::PopFrameMessage(message))
        messages.push_back(message);
    return messages;
}

// A network module of a plain controller, ignited, its statistics file in a folder of the test's own.
class netNetworkModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("netmodule"));
        m_Stats = m_Folder.Path() / "NetworkStats.txt";
        TakeFrameMessages();
        m_Module = std::make_unique<netNetworkModule>(&m_Controller);
        m_Module->Ignite("");
        m_Module->SetStatsPath(m_Stats.string().c_str());
    }
    void TearDown() override
    {
        if (m_Module != nullptr)
        {
            m_Module->Shutdown();
            m_Module.reset();
        }
        TakeFrameMessages();
    }

    vhTempFolder m_Folder;
    std::filesystem::path m_Stats;
    wdControllerBase m_Controller;
    std::unique_ptr<netNetworkModule> m_Module;
};

} // namespace

TEST_F(netNetworkModuleTest, StartNetworkMakesTheControllerTheCommandManagerAndTheCallbacks)
{
    EXPECT_EQ(netNetworkModule::Get(), m_Module.get());
    EXPECT_STREQ(m_Module->GetName(), "netNetworkModule");
    // Before the start the module owns nothing and its Process reaches nothing.
    EXPECT_EQ(m_Module->GetNetworkController(), nullptr);
    m_Module->Process();
    EXPECT_FALSE(std::filesystem::exists(m_Stats));

    m_Module->StartNetwork();
    netNetworkController* network = m_Module->GetNetworkController();
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(netaNetworkController::Get(), network);
    ASSERT_NE(m_Module->GetCommandManager(), nullptr);
    EXPECT_EQ(appGameCommandsManager::Get(), m_Module->GetCommandManager());
    EXPECT_EQ(netNetworkController::GetStreamTarget(), m_Module->GetCommandManager());
    EXPECT_NE(m_Module->GetCommandManager()->GetSendCallback(), nullptr);

    const netaNetworkParams* params = network->GetParams();
    ASSERT_NE(params, nullptr);
    EXPECT_STREQ(params->m_Identity.c_str(), "#Ostmarden#");
    EXPECT_STREQ(params->m_Version.c_str(), "1.00");
    EXPECT_EQ(params->m_MaxPlayers, 4u);
    EXPECT_EQ(params->m_Port, 28999u);
    EXPECT_STREQ(params->m_PortText.c_str(), ":28999");
    EXPECT_EQ(params->m_CommandManager, m_Module->GetCommandManager());
    EXPECT_EQ(params->m_CheckFlag, 1u);

    const netaNetworkCallbacks& callbacks = netaGetNetworkCallbacks();
    EXPECT_NE(callbacks.m_StartGame, nullptr);
    EXPECT_NE(callbacks.m_StartSim, nullptr);
    EXPECT_NE(callbacks.m_GameStartHook, nullptr);
    EXPECT_NE(callbacks.m_SetMultiplayer, nullptr);
    EXPECT_NE(callbacks.m_ExecStream, nullptr);
    EXPECT_NE(callbacks.m_OnStartNewFrame, nullptr);
    EXPECT_NE(callbacks.m_SendCommands, nullptr);

    // A second start changes nothing.
    m_Module->StartNetwork();
    EXPECT_EQ(m_Module->GetNetworkController(), network);

    // A single-player game: 100 frames reach no manager and write no statistics line.
    EXPECT_FALSE(netNetworkModule::IsMultiplayer());
    for (int i = 0; i < 100; ++i)
        m_Module->Process();
    EXPECT_FALSE(m_Module->IsHost());
    EXPECT_EQ(m_Module->GetOwnerIndex(), -1);

    m_Module->Shutdown();
    m_Module.reset();
    EXPECT_EQ(netaNetworkController::Get(), nullptr);
    EXPECT_EQ(appGameCommandsManager::Get(), nullptr);
    EXPECT_EQ(netNetworkController::GetStreamTarget(), nullptr);
    EXPECT_FALSE(netaUtils::IsStarted());
    EXPECT_EQ(netaGetNetworkCallbacks().m_StartGame, nullptr);
    EXPECT_EQ(netaGetNetworkCallbacks().m_SendCommands, nullptr);
    ASSERT_TRUE(std::filesystem::exists(m_Stats));
    EXPECT_EQ(ReadAll(m_Stats), "");
}

TEST_F(netNetworkModuleTest, TheGameAndSimulationStartsPostFrameMessagesThreeAndFourAndSetTheSessionFlags)
{
    m_Module->StartNetwork();
    EXPECT_FALSE(wdIsNetworkSession());
    EXPECT_TRUE(wdIsNetworkHost());

    netaGetNetworkCallbacks().m_StartGame();
    EXPECT_EQ(m_Module->GetNetworkController()->GetSessionState(), 1);
    EXPECT_TRUE(wdIsNetworkSession());
    // Without a server endpoint this machine is a client: it runs no arrivals of its own.
    EXPECT_FALSE(wdIsNetworkHost());
    // While the game starts the city does not step, so that every machine begins at the situation's tick.
    netaGetNetworkCallbacks().m_SetMultiplayer(true);
    EXPECT_FALSE(simGetCityHooks().m_MayStep(1));
    netaGetNetworkCallbacks().m_SetMultiplayer(false);
    EXPECT_TRUE(simGetCityHooks().m_MayStep(1));
    netaGetNetworkCallbacks().m_StartSim();
    netaGetNetworkCallbacks().m_GameStartHook(1);

    const std::vector<fwkFrameMessage> messages = TakeFrameMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].m_Id, 3);
    EXPECT_EQ(messages[0].m_Type, 0);
    EXPECT_EQ(messages[1].m_Id, 4);
    EXPECT_EQ(messages[1].m_Type, 0);

    // A game already in progress (the game state 13) has nothing to enter: the frame is not asked to.
    wdGetGameModeHooks().m_GetGameState = [] { return 13; };
    netaGetNetworkCallbacks().m_StartSim();
    wdGetGameModeHooks().m_GetGameState = nullptr;
    EXPECT_TRUE(TakeFrameMessages().empty());

    // The module's end ends the session.
    m_Module->Shutdown();
    m_Module.reset();
    EXPECT_FALSE(wdIsNetworkSession());
    EXPECT_TRUE(wdIsNetworkHost());
}

// A new city of a running network game seeds its simulation from the session's seed, the same on every machine;
// outside one it keeps the start seed.
TEST_F(netNetworkModuleTest, ANewCityOfANetworkGameDrawsFromTheSessionsSeed)
{
    m_Module->StartNetwork();
    netaUtils::SetSessionSeed(0xC0FFEE);
    {
        simCity alone;
        EXPECT_NE(alone.GetRandom().GetState(), qkRandom(0xC0FFEE).GetState()) << "no session runs yet";
    }
    netaGetNetworkCallbacks().m_StartGame();
    ASSERT_TRUE(wdIsNetworkSession());
    {
        simCity first;
        EXPECT_EQ(first.GetRandom().GetState(), qkRandom(0xC0FFEE).GetState());
    }
    simCity second;
    EXPECT_EQ(second.GetRandom().GetState(), qkRandom(0xC0FFEE).GetState());
    m_Module->Shutdown();
    m_Module.reset();
}

TEST_F(netNetworkModuleTest, TheMultiplayerSwitchRecordsCommandsAndSendsThemToTheNetwork)
{
    m_Module->StartNetwork();
    static std::vector<uint8_t> s_Sent;
    s_Sent.clear();
    netaGetNetworkCallbacks().m_SendCommands = [](const void* bytes, uint32_t size) {
        const auto* begin = static_cast<const uint8_t*>(bytes);
        s_Sent.assign(begin, begin + size);
    };
    appGameCommandsManager* commands = m_Module->GetCommandManager();
    netaGetNetworkCallbacks().m_SetMultiplayer(true);
    EXPECT_TRUE(netNetworkModule::IsMultiplayer());
    EXPECT_TRUE(commands->IsRecording());

    commands->SendPair(7, 9);
    // The record: the id 2 and its two words, little-endian.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(s_Sent, expected);

    // The server queues only a whole command a player may send: a pair is none, nor a cut or padded speed; the
    // host's own player alone may send command 11.
    auto parse = netaGetNetworkCallbacks().m_ParseCommand;
    ASSERT_NE(parse, nullptr);
    const std::vector<uint8_t> speed = {1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_FALSE(parse(expected.data(), uint32_t(expected.size()), true));
    EXPECT_TRUE(parse(speed.data(), uint32_t(speed.size()), false));
    EXPECT_FALSE(parse(speed.data(), 6, false));
    std::vector<uint8_t> padded = speed;
    padded.push_back(0);
    EXPECT_FALSE(parse(padded.data(), uint32_t(padded.size()), false));
    const std::vector<uint8_t> save = {9, 0, 0, 0, 2, 0, 0, 0, 'A', 0};
    EXPECT_TRUE(parse(save.data(), uint32_t(save.size()), true));
    EXPECT_FALSE(parse(save.data(), uint32_t(save.size()), false));

    // A frame's dispatched stream, each command after its sender's player (the host's, 1), runs on the command
    // manager with the recording off meanwhile: nothing is sent again, and the network log has the command.
    s_Sent.clear();
    std::vector<uint8_t> dispatched = {uint8_t(netNetworkModule::HOST_COMMAND_PLAYER)};
    dispatched.insert(dispatched.end(), expected.begin(), expected.end());
    netaGetNetworkCallbacks().m_ExecStream(dispatched.data(), uint32_t(dispatched.size()));
    EXPECT_TRUE(s_Sent.empty());
    EXPECT_TRUE(commands->IsRecording());

    netaGetNetworkCallbacks().m_SetMultiplayer(false);
    EXPECT_FALSE(netNetworkModule::IsMultiplayer());
    EXPECT_FALSE(commands->IsRecording());
    // An empty stream runs nothing.
    netaGetNetworkCallbacks().m_ExecStream(nullptr, 0);
    m_Module->Shutdown();
    m_Module.reset();
    EXPECT_NE(ReadAll(m_Stats).find("EXEC Command 2"), std::string::npos);
}

TEST_F(netNetworkModuleTest, TheHooksAnswerWhileTheModuleIsIgnited)
{
    m_Module->StartNetwork();
    EXPECT_EQ(simGetCitizenHooks().m_GetLocalNetworkPlayer(), -1);
    EXPECT_EQ(simGetRuleHooks().m_GetSessionHostPlayer(), -1);
    appGetGameCommandsHooks().m_LogNetwork("EXEC Command 2");
    m_Module->Shutdown();
    EXPECT_FALSE(simGetRuleHooks().m_GetSessionHostPlayer.IsFilled());
    EXPECT_FALSE(appGetGameCommandsHooks().m_LogNetwork.IsFilled());
    EXPECT_FALSE(simGetCitizenHooks().m_GetLocalNetworkPlayer.IsFilled());
    EXPECT_FALSE(wdGetGameModeHooks().m_RefreshNetworkPlayers.IsFilled());
    m_Module.reset();
    // The line reached the statistics log, which the end flushed.
    EXPECT_NE(ReadAll(m_Stats).find("EXEC Command 2"), std::string::npos);
}

TEST(netNetworkControllerTest, ConnectionErrorsShowTheirTextForFiveSecondsAndEndTheSession)
{
    const struct
    {
        int m_Code;
        const char* m_Text;
    } cases[] = {
        {0, "Server lost"},   {1, "Name already used"}, {2, "Server lost"},
        {3, "Wrong version"}, {4, "Server full"},       {5, nullptr},
        {-1, nullptr},
    };
    qgScreenMessages lines;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Code);
        netNetworkController network;
        network.SetSessionRunning(true, false);
        const uint32_t slot = lines.GetWriteIndex();
        const int64_t before = lines.Now();
        network.DisplayConnectionError(c.m_Code);
        const int64_t after = lines.Now();
        if (c.m_Text == nullptr)
        {
            EXPECT_EQ(lines.GetWriteIndex(), slot);
            EXPECT_FALSE(network.IsSessionResetPending());
            EXPECT_TRUE(wdIsNetworkSession());
            network.SetSessionRunning(false, true);
            continue;
        }
        EXPECT_STREQ(lines.GetLine(slot).c_str(), c.m_Text);
        EXPECT_GE(lines.GetExpiry(slot), before + netNetworkController::ERROR_DURATION);
        EXPECT_LE(lines.GetExpiry(slot), after + netNetworkController::ERROR_DURATION);
        EXPECT_TRUE(network.IsSessionResetPending());
        EXPECT_FALSE(wdIsNetworkSession());
        EXPECT_TRUE(wdIsNetworkHost());
    }
}

TEST(netNetworkControllerTest, ChatLinesAreTheSenderAColonAndTheMessage)
{
    const struct
    {
        const char16_t* m_Sender;
        const char16_t* m_Message;
        const char16_t* m_Line;
    } cases[] = {
        {u"Ada", u"hello", u"Ada:hello"},
        {u"", u"hello", u"hello"},
        {nullptr, u"hello", u"hello"},
        {u"Bob", u"", u"Bob:"},
    };
    for (const auto& c : cases)
    {
        const qkUniString line = netNetworkController::FormatChatLine(c.m_Sender, c.m_Message);
        EXPECT_EQ(std::u16string(line.c_str()), std::u16string(c.m_Line));
    }
    netNetworkController network;
    network.DisplayChatMessage(u"Ada", u"hello");
    network.DisplayMessage("&PlayerJoin", 5.0f);
    EXPECT_FALSE(network.IsSessionResetPending());
}

// On a hosting machine whose own player joined on 127.0.0.1, the host's player is that player, the first of the
// table.
TEST_F(netNetworkModuleTest, TheHostsPlayerIsTheFirstOfTheSession)
{
    m_Module->StartNetwork();
    netgSessionManager* session = m_Module->GetNetworkController()->GetSessionManager();
    ASSERT_NE(session, nullptr);
    pfNetAddress bind;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
    ASSERT_TRUE(session->Host(bind));
    pfNetAddress server;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", session->GetServerGame()->GetHost().GetPort(), server));
    ASSERT_TRUE(session->Join(server, u"Ada"));
    netaNetworkController::SetMultiplayer(true);
    for (int round = 0; round < 3000 && m_Module->GetOwnerIndex() != 0; ++round)
    {
        m_Module->Process();
        usleep(200);
    }
    EXPECT_EQ(m_Module->GetOwnerIndex(), 0);
    // The simulation's player of the table's first place is player 1, whose commands name it so.
    EXPECT_EQ(simGetRuleHooks().m_GetSessionHostPlayer(), 1);
    netaNetworkController::SetMultiplayer(false);
}

// A machine that hosts or joined a session holds its city in the lobby, whatever the multiplayer switch: every
// machine then begins the lock-step at the tick of the situation they share. Without a session the city steps.
TEST_F(netNetworkModuleTest, TheCityOfAMachineInASessionsLobbyDoesNotStep)
{
    m_Module->StartNetwork();
    EXPECT_TRUE(simGetCityHooks().m_MayStep(1)) << "no session yet";
    netgSessionManager* session = m_Module->GetNetworkController()->GetSessionManager();
    ASSERT_NE(session, nullptr);
    pfNetAddress bind;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
    ASSERT_TRUE(session->Host(bind));
    pfNetAddress server;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", session->GetServerGame()->GetHost().GetPort(), server));
    ASSERT_TRUE(session->Join(server, u"Ada"));
    ASSERT_EQ(m_Module->GetNetworkController()->GetSessionState(), netgSessionManager::STATE_LOBBY);
    for (const bool multiplayer : {false, true})
    {
        netaNetworkController::SetMultiplayer(multiplayer);
        EXPECT_FALSE(simGetCityHooks().m_MayStep(1)) << "multiplayer " << multiplayer;
    }
    netaNetworkController::SetMultiplayer(false);
}

// The loading screen's refresh: nothing before the multiplayer switch is on; then the network runs and the
// players' lines follow the ready states, one line a player.
TEST_F(netNetworkModuleTest, TheLoadingScreensRefreshRunsTheNetworkAndGivesOneLineAPlayer)
{
    m_Module->StartNetwork();
    ASSERT_TRUE(wdGetGameModeHooks().m_RefreshNetworkPlayers.IsFilled());
    netgSessionManager* session = m_Module->GetNetworkController()->GetSessionManager();
    pfNetAddress bind;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
    ASSERT_TRUE(session->Host(bind));
    pfNetAddress server;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", session->GetServerGame()->GetHost().GetPort(), server));
    ASSERT_TRUE(session->Join(server, u"Ada"));
    // The switch off: the refresh reaches no manager, so the player never joins.
    for (int round = 0; round < 200; ++round)
    {
        wdGetGameModeHooks().m_RefreshNetworkPlayers();
        usleep(200);
    }
    EXPECT_EQ(m_Module->GetOwnerIndex(), -1);
    EXPECT_TRUE(m_Module->GetPlayerLines().empty());
    netaNetworkController::SetMultiplayer(true);
    for (int round = 0; round < 3000 && m_Module->GetOwnerIndex() != 0; ++round)
    {
        wdGetGameModeHooks().m_RefreshNetworkPlayers();
        usleep(200);
    }
    ASSERT_EQ(m_Module->GetOwnerIndex(), 0);
    std::vector<netNetworkModule::PlayerLine> lines = m_Module->GetPlayerLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_Text, "Ada");
    EXPECT_EQ(lines[0].m_Colour, netNetworkModule::NOT_READY_COLOUR);
    netgClientGame* client = session->GetClientGame();
    client->GetHost().rpcReadyToStartSim(*client->GetConnection(), true);
    for (int round = 0; round < 3000 && lines[0].m_Colour != netNetworkModule::READY_COLOUR; ++round)
    {
        wdGetGameModeHooks().m_RefreshNetworkPlayers();
        lines = m_Module->GetPlayerLines();
        usleep(200);
    }
    EXPECT_EQ(lines[0].m_Colour, netNetworkModule::READY_COLOUR);
    netaNetworkController::SetMultiplayer(false);
}

// The hash log: a line for the city's tick at the first pass, then one each time the tick moves on, none while it
// stands; the file is emptied at its start and closed by the module's end.
TEST_F(netNetworkModuleTest, TheHashLogWritesTheTickAndTheStateHashOnceATick)
{
    simCity city;
    const std::filesystem::path log = m_Folder.Path() / "hashes.txt";
    std::ofstream(log) << "old\n";
    setenv("VH_HASH_LOG", log.string().c_str(), 1);
    m_Module->StartNetwork();
    unsetenv("VH_HASH_LOG");
    char expected[64];
    std::string lines;
    for (uint32_t tick : {5u, 5u, 6u, 6u, 6u, 9u})
    {
        city.m_FrameCounter = tick;
        m_Module->Process();
        if (lines.empty() || lines.find(std::to_string(tick) + " ") == std::string::npos)
        {
            std::snprintf(expected, sizeof(expected), "%u %08x\n", tick, city.ComputeStateHash());
            lines += expected;
        }
    }
    EXPECT_EQ(ReadAll(log), lines);
    m_Module->Shutdown();
    m_Module.reset();
    EXPECT_EQ(ReadAll(log), lines);
}
