// Tests of the network's application layer: start-up and shutdown of the utilities, the statistics file and
// the callbacks, and a single-player game that never reaches the network.
#include "netaNetworkController.h"
#include "netaStatsLog.h"
#include "netaUtils.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
class TestController : public netaNetworkController
{
public:
    void DisplayChatMessage(const char16_t*, const char16_t*) override {}
    void DisplayMessage(const char*, float) override {}
    void DisplayConnectionError(int) override {}
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(netaNetworkControllerTest, InitStartsTheUtilitiesAndShutdownFreesThem)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("netctl"));
    const std::filesystem::path stats = folder.Path() / "NetworkStats.txt";
    {
        std::ofstream old(stats);
        old << "old";
    }
    TestController controller;
    EXPECT_EQ(netaNetworkController::Get(), &controller);
    controller.SetStatsPath(stats.string().c_str());
    netaNetworkParams params;
    params.m_Version = "1.00";
    controller.Init(params);
    EXPECT_STREQ(controller.GetParams()->m_PortText.c_str(), ":28999");
    EXPECT_STREQ(netaNetworkController::GetPublishedVersion(), "1.00");
    EXPECT_EQ(netaNetworkController::GetPublishedMaxPlayers(), 4u);
    EXPECT_TRUE(netaUtils::IsStarted());
    EXPECT_EQ(netaUtils::GetController(), &controller);
    EXPECT_NE(netaUtils::GetSessionSeed(), 0u);
    EXPECT_NE(netaGetNetworkCallbacks().m_SendCommands, nullptr);
    EXPECT_NE(netaGetNetworkCallbacks().m_OnStartNewFrame, nullptr);
    EXPECT_EQ(ReadAll(stats), "");

    // A single-player game: Process never reaches the network and writes no line.
    netaNetworkController::SetMultiplayer(false);
    for (int frame = 0; frame < 100; ++frame)
        controller.Process(frame);
    EXPECT_TRUE(netaUtils::GetStatsLog()->GetBuffer().IsEmpty());

    controller.ResetNetworkGame(true);
    EXPECT_EQ(controller.GetSessionState(), 1);
    controller.ResetNetworkGame(false);
    EXPECT_EQ(controller.GetSessionState(), 0);

    netaUtils::AddLine("EXEC Command 4", false);
    controller.Shutdown();
    EXPECT_FALSE(netaUtils::IsStarted());
    EXPECT_EQ(netaGetNetworkCallbacks().m_SendCommands, nullptr);
    EXPECT_EQ(controller.GetParams(), nullptr);
    EXPECT_FALSE(netaNetworkController::IsMultiplayer());
    const std::string text = ReadAll(stats);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '\n');
    EXPECT_NE(text.find("\tEXEC Command 4"), std::string::npos);
}
