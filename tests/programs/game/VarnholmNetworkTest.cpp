// Tests of network games between built game programs on 127.0.0.1: a host and its clients, each in a program
// folder of its own, go from the lobby to the running simulation headless and on Xvfb.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A UDP port of 127.0.0.1 that the system has just handed out and that is free again.
uint16_t FreeUdpPort()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socket);
    return port;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each player's folder holds bin/ with a copy of the program beside DATA/, a copy of the sample data whose
// settings name the session's port. Every run ends by itself: a few network steps after its simulation
// started, or, when the session never starts, after a bounded number of passes.
class VarnholmNetworkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmNetworkTest"));
        for (const char* name : {"VH_WINDOW", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_QUIT_AFTER_SIM", "VH_HASH_LOG",
                                 "VH_SCREENSHOT", "DISPLAY", "WAYLAND_DISPLAY", "ASAN_OPTIONS"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        setenv("VH_QUIT_AFTER", "30000", 1);
        setenv("VH_QUIT_AFTER_SIM", "30", 1);
        unsetenv("VH_SCREENSHOT");
        // Several programs run at once: their leak checks at the end would only slow them down.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        m_Port = FreeUdpPort();
        ASSERT_NE(m_Port, 0);
    }
    void TearDown() override
    {
        for (const Kept& kept : m_Kept)
        {
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
        }
        m_Temp.Remove();
    }

    // A player's folder with the program and the data, the settings' port set to the session's.
    fs::path MakePlayer(const std::string& name) const
    {
        const fs::path root = m_Temp.Path() / name;
        EXPECT_TRUE(vhCopyProgram(VH_VARNHOLM, root / "bin"));
        fs::copy(VH_DATA_DIR, root / "DATA", fs::copy_options::recursive);
        const fs::path settings = root / "DATA" / "DefaultGlobal.INI";
        std::ifstream in(settings, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string key = "Port=28999";
        const size_t at = text.find(key);
        EXPECT_NE(at, std::string::npos) << "the sample settings name no network port";
        if (at != std::string::npos)
            text.replace(at, key.size(), "Port=" + std::to_string(m_Port));
        std::ofstream(settings, std::ios::binary) << text;
        // The sample scenario wins the town at 20 inhabitants, which ends the network game before its 300 ticks:
        // this copy's goal is out of reach.
        const fs::path script = root / "DATA" / "General" / "Script" / "Sample" / "Sample.scp";
        std::ifstream scriptIn(script, std::ios::binary);
        std::string source((std::istreambuf_iterator<char>(scriptIn)), std::istreambuf_iterator<char>());
        scriptIn.close();
        const std::string goal = "g_GoalPopulation = 20;";
        const size_t goalAt = source.find(goal);
        EXPECT_NE(goalAt, std::string::npos) << "the sample scenario sets no population goal";
        if (goalAt != std::string::npos)
            source.replace(goalAt, goal.size(), "g_GoalPopulation = 1000000;");
        std::ofstream(script, std::ios::binary) << source;
        return root;
    }

    // The host (the first) and the clients, run at once; their results in that order.
    std::vector<vhRunResult> Play(const std::vector<std::string>& names, const std::vector<std::string>& extra)
    {
        std::vector<fs::path> roots;
        for (const std::string& name : names)
            roots.push_back(MakePlayer(name));
        std::vector<vhRunResult> runs(names.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < names.size(); ++i)
        {
            std::vector<std::string> args = {(roots[i] / "bin" / "Varnholm").string(),
                                             "-situation",
                                             "../DATA/maps/sample.vhs",
                                             "-ingame",
                                             "-name",
                                             names[i]};
            if (i == 0)
                args.insert(args.end(), {"-host", "-players", std::to_string(names.size())});
            else
                args.insert(args.end(), {"-join", "127.0.0.1:" + std::to_string(m_Port)});
            args.insert(args.end(), extra.begin(), extra.end());
            threads.emplace_back([&runs, i, args, root = roots[i]] { runs[i] = vhRunProgram(args, root, root); });
        }
        for (std::thread& thread : threads)
            thread.join();
        return runs;
    }

    // Every player reached the running simulation under its own number, and every program ended with 0.
    static void ExpectAllRunning(const std::vector<vhRunResult>& runs)
    {
        std::set<std::string> lines;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            SCOPED_TRACE("player " + std::to_string(i + 1));
            EXPECT_EQ(runs[i].m_Exit, 0) << runs[i].m_Output << runs[i].m_Errors;
            const std::string line = "Network: the simulation runs, player ";
            const size_t at = runs[i].m_Output.find(line);
            ASSERT_NE(at, std::string::npos) << runs[i].m_Output << runs[i].m_Errors;
            const std::string number =
                runs[i].m_Output.substr(at + line.size(), runs[i].m_Output.find('\n', at) - at - line.size());
            EXPECT_EQ(number.substr(number.find(' ')), " of " + std::to_string(runs.size()));
            lines.insert(number);
        }
        EXPECT_EQ(lines.size(), runs.size()) << "two players hold the same place";
        EXPECT_TRUE(Has(runs[0].m_Output, "players are ready, the game starts")) << runs[0].m_Output;
        EXPECT_FALSE(Has(runs[0].m_Output, "is not an IPv4 address")) << runs[0].m_Output;
    }

    // The host's and the client's hash logs, the same line by line from tick 0 on up to the last frame the server
    // found in step, which is at least that one; the server found every frame in step up to there. (Either may
    // run on a little alone once the other has quit: those ticks are no longer the network game's.)
    void ExpectSameHashLogs(int checkedFrame) const
    {
        std::vector<std::vector<std::string>> logs;
        for (const char* name : {"Ada", "Bob"})
        {
            std::ifstream in(m_Temp.Path() / name / "bin" / "hash.txt");
            EXPECT_TRUE(in.good()) << name;
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            logs.push_back(lines);
        }
        std::ifstream stats(m_Temp.Path() / "Ada" / "bin" / "NetworkStats.txt");
        const std::string text((std::istreambuf_iterator<char>(stats)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(Has(text, "DESYNCHRO")) << text;
        int last = -1;
        while (Has(text, "SYNCHRO Simu OK Frame = (" + std::to_string(last + 1) + ")"))
            ++last;
        EXPECT_GE(last, checkedFrame) << text;
        for (int tick = 0; tick <= last; ++tick)
        {
            SCOPED_TRACE("tick " + std::to_string(tick));
            ASSERT_LT(size_t(tick), std::min(logs[0].size(), logs[1].size()));
            EXPECT_EQ(logs[0][size_t(tick)].rfind(std::to_string(tick) + " ", 0), 0u) << logs[0][size_t(tick)];
            ASSERT_EQ(logs[0][size_t(tick)], logs[1][size_t(tick)]);
        }
    }

    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    std::vector<Kept> m_Kept;
    uint16_t m_Port = 0;
};

} // namespace

TEST_F(VarnholmNetworkTest, AHostAndThreeClientsReachTheRunningSimulationHeadless)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ExpectAllRunning(Play({"Ada", "Bob", "Cyd", "Dee"}, {"-width", "400", "-height", "320"}));
}

// The lock-step game of the sample map: the host and the client write the same state hash after every tick
// (the host's arrivals reach the client as command 11, the first ones by tick 70), and the server finds every
// frame in step; however many frames each machine runs between two steps.
TEST_F(VarnholmNetworkTest, AHostAndAClientWriteTheSameHashAfterEveryTickHeadless)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Each program writes the log in its own folder (the program runs from its bin folder).
    setenv("VH_HASH_LOG", "hash.txt", 1);
    // About five network steps a tick: some 80 ticks.
    setenv("VH_QUIT_AFTER_SIM", "400", 1);
    const std::vector<vhRunResult> runs = Play({"Ada", "Bob"}, {"-width", "400", "-height", "320"});
    ExpectAllRunning(runs);
    ExpectSameHashLogs(50);
}

// The same game for 300 ticks: some eight minutes in the sanitizer build on a loaded machine, past what a test
// of the suite may take there, so that `make test-release` runs it in the optimised build.
TEST_F(VarnholmNetworkTest, DISABLED_AHostAndAClientWriteTheSameHashFor300TicksHeadless)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("VH_HASH_LOG", "hash.txt", 1);
    setenv("VH_QUIT_AFTER_SIM", "1500", 1);
    const std::vector<vhRunResult> runs = Play({"Ada", "Bob"}, {"-width", "400", "-height", "320"});
    ExpectAllRunning(runs);
    ExpectSameHashLogs(290);
}

TEST_F(VarnholmNetworkTest, AHostAndAClientReachTheRunningSimulationAndWriteTheSameHashOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    // The game runs full screen: the server's one screen is the size the game asks for.
    const std::string display = server.Start("800x600x24");
    ASSERT_FALSE(display.empty());
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("VH_WINDOW");
    // Drawn, the two cities keep the same hash after every tick too.
    setenv("VH_HASH_LOG", "hash.txt", 1);
    setenv("VH_QUIT_AFTER_SIM", "150", 1);
    ExpectAllRunning(Play({"Ada", "Bob"}, {"-width", "800", "-height", "600"}));
    ExpectSameHashLogs(10);
}
