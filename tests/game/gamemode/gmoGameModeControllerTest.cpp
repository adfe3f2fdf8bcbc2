// Tests of the game-mode controller's start-up: its PostIgnite starts the network module's network.
#include "gmoGameModeController.h"
#include "appGameCommandsManager.h"
#include "netNetworkController.h"
#include "netNetworkModule.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(gmoGameModeControllerTest, PostIgniteStartsTheNetworkOfTheNetworkModule)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("gmonet"));
    gmoGameModeController gameMode;
    // Without a network module (simrun's world) the start-up goes on without a network.
    EXPECT_TRUE(gameMode.PostIgnite());

    wdControllerBase general;
    netNetworkModule network(&general);
    network.Ignite("");
    network.SetStatsPath((folder.Path() / "NetworkStats.txt").string().c_str());
    EXPECT_TRUE(gameMode.PostIgnite());
    ASSERT_NE(network.GetNetworkController(), nullptr);
    EXPECT_EQ(appGameCommandsManager::Get(), network.GetCommandManager());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "NetworkStats.txt"));
    network.Shutdown();
}
