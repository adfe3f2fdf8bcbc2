// simrun's network game on 127.0.0.1: a host and two clients build the same city, meet in the lobby and run their
// ticks with the simulation running; wrong network options are refused.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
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

class SimrunNetworkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("SimrunNetwork"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_SIMRUN, m_Root / "bin"));
        fs::create_directory_symlink(fs::absolute(VH_DATA_DIR), m_Root / "DATA");
        setenv("VH_MESSAGEBOX", "headless", 1);
        m_Port = FreeUdpPort();
        ASSERT_NE(m_Port, 0);
    }
    // Runs the programs at once, each from bin/ with a working folder of its own; their results in order.
    std::vector<vhRunResult> RunAll(const std::vector<std::vector<std::string>>& players) const
    {
        std::vector<vhRunResult> runs(players.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < players.size(); ++i)
        {
            std::vector<std::string> args = {"./simrun", "--work", (m_Root / ("work" + std::to_string(i))).string()};
            args.insert(args.end(), players[i].begin(), players[i].end());
            const fs::path capture = m_Root / ("out" + std::to_string(i));
            fs::create_directories(capture);
            threads.emplace_back(
                [&runs, i, args, capture, this] { runs[i] = vhRunProgram(args, m_Root / "bin", capture); });
        }
        for (std::thread& thread : threads)
            thread.join();
        return runs;
    }
    std::string Join() const { return "127.0.0.1:" + std::to_string(m_Port); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    vhTempFolder m_Temp;
    fs::path m_Root;
    uint16_t m_Port = 0;
};

} // namespace

TEST_F(SimrunNetworkTest, AHostAndTwoClientsRunTheirTicksWithTheSimulationRunning)
{
    const std::vector<std::string> city = {"--city", "tiny", "--ticks", "334", "--hash-every", "334"};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), city.begin(), city.end());
        return extra;
    };
    const std::vector<vhRunResult> runs =
        RunAll({with({"--host", std::to_string(m_Port), "--players", "3", "--name", "Ada"}),
                with({"--join", Join(), "--name", "Bob"}), with({"--join", Join(), "--name", "Cyd"})});
    std::set<std::string> places;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        EXPECT_EQ(runs[i].m_Exit, 0) << runs[i].m_Output << runs[i].m_Errors;
        // The host's own player is the first; the clients hold the places of their joins, in either order.
        const std::string line = "Network: the simulation runs, player ";
        const size_t at = runs[i].m_Output.find(line);
        ASSERT_NE(at, std::string::npos) << runs[i].m_Output << runs[i].m_Errors;
        const std::string place = runs[i].m_Output.substr(at + line.size(), 6);
        if (i == 0)
            EXPECT_EQ(place, "1 of 3");
        else
            EXPECT_TRUE(place == "2 of 3" || place == "3 of 3") << place;
        places.insert(place);
        EXPECT_TRUE(Has(runs[i].m_Output, "tick 334 ")) << runs[i].m_Output;
    }
    EXPECT_EQ(places.size(), 3u);
    EXPECT_TRUE(Has(runs[0].m_Output, "Network: 3 players are ready, the game starts")) << runs[0].m_Output;
}

// The lock-step game: every machine runs the same commands between the same steps (here the host's arrivals and
// births, command 11), so the three print the same line, hash and counts, every tick; the server compares the
// check blocks of every frame and finds each in step.
TEST_F(SimrunNetworkTest, AHostAndTwoClientsPrintTheSameHashEveryTickAndTheServerFindsEveryFrameInStep)
{
    // The tiny city is built by tick 332 on every machine; the game then runs 150 ticks.
    const std::vector<std::string> city = {"--city", "tiny", "--ticks", "482", "--hash-every", "1"};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), city.begin(), city.end());
        return extra;
    };
    const std::vector<vhRunResult> runs =
        RunAll({with({"--host", std::to_string(m_Port), "--players", "3", "--name", "Ada"}),
                with({"--join", Join(), "--name", "Bob"}), with({"--join", Join(), "--name", "Cyd"})});
    std::vector<std::vector<std::string>> ticks(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        ASSERT_EQ(runs[i].m_Exit, 0) << runs[i].m_Output << runs[i].m_Errors;
        std::istringstream lines(runs[i].m_Output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("tick ", 0) == 0)
                ticks[i].push_back(line);
        ASSERT_EQ(ticks[i].size(), 150u) << runs[i].m_Output;
        EXPECT_EQ(ticks[i].front().rfind("tick 333 ", 0), 0u) << ticks[i].front();
    }
    for (size_t i = 1; i < runs.size(); ++i)
        for (size_t line = 0; line < ticks[0].size(); ++line)
            ASSERT_EQ(ticks[i][line], ticks[0][line]) << "player " << i + 1 << ", line " << line + 1;
    // The host's statistics log: one comparison a frame, every one in step.
    std::ifstream stats(m_Root / "work0" / "bin" / "NetworkStats.txt");
    ASSERT_TRUE(stats.good());
    std::set<int> inStep;
    for (std::string line; std::getline(stats, line);)
    {
        EXPECT_FALSE(Has(line, "DESYNCHRO")) << line;
        const size_t at = line.find("SYNCHRO Simu OK Frame = (");
        if (at != std::string::npos)
            inStep.insert(std::atoi(line.c_str() + at + 25));
    }
    // Frames 332 to 481, the last one each machine stepped from: a client leaves once the server has all it sent,
    // and the host ends once every other player has left.
    for (int frame = 332; frame <= 481; ++frame)
        EXPECT_EQ(inStep.count(frame), 1u) << "frame " << frame;
}

// The LAN game: the host and two clients each replay their player's script (roads, houses, workplaces,
// demolitions, speeds, loans, districts) as their own player; every command travels to the server and runs on
// every machine at one step, so the three print the same line every tick, the server finds every frame in step,
// and one process that replays the host's dispatches at their ticks prints the same lines again.
TEST_F(SimrunNetworkTest, ThreePlayersPlayTheLanScriptsOnTheSampleMapInStepAndOneProcessReplayingTheirDispatchesAgrees)
{
    // Every machine loads the LAN situation, the sample map's town at tick 332; the game then runs 600 ticks.
    const fs::path lan = VH_LAN_DIR;
    const std::vector<std::string> city = {"--city",  "sample", "--load",       (lan / "sample.vhs").string(),
                                           "--ticks", "932",    "--hash-every", "1"};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), city.begin(), city.end());
        return extra;
    };
    const std::vector<vhRunResult> runs =
        RunAll({with({"--host", std::to_string(m_Port), "--players", "3", "--name", "Ada", "--commands",
                      (lan / "player1.txt").string()}),
                with({"--join", Join(), "--name", "Bob", "--commands", (lan / "player2.txt").string()}),
                with({"--join", Join(), "--name", "Cyd", "--commands", (lan / "player3.txt").string()})});
    auto ticksOf = [](const std::string& output) {
        std::vector<std::string> ticks;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("tick ", 0) == 0 && line.rfind("tick 332 ", 0) != 0)
                ticks.push_back(line);
        return ticks;
    };
    // "carpets tick T surface N seeds S digest D" after each hash line: the surface carpets, each by its number,
    // type, height and outline.
    auto carpetsOf = [](const std::string& output) {
        std::vector<std::string> carpets;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("carpets tick ", 0) == 0 && line.rfind("carpets tick 332 ", 0) != 0)
                carpets.push_back(line);
        return carpets;
    };
    std::vector<std::vector<std::string>> ticks;
    std::vector<std::vector<std::string>> carpets;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        ASSERT_EQ(runs[i].m_Exit, 0) << runs[i].m_Output << runs[i].m_Errors;
        carpets.push_back(carpetsOf(runs[i].m_Output));
        ASSERT_EQ(carpets[i].size(), 600u) << runs[i].m_Output;
        EXPECT_FALSE(Has(runs[i].m_Output, "was refused")) << runs[i].m_Output;
        // Every command of the scripts is one the game takes: its own buildings, a district beside the town's.
        EXPECT_FALSE(Has(runs[i].m_Output, " refused for player")) << runs[i].m_Output;
        EXPECT_TRUE(Has(runs[i].m_Output, "simrun: city sample: 22 buildings, 4 road segments")) << runs[i].m_Output;
        // Every building of the situation has its design and its model.
        EXPECT_FALSE(Has(runs[i].m_Errors, "No prototype defined")) << runs[i].m_Errors;
        EXPECT_FALSE(Has(runs[i].m_Errors, "Unable to load")) << runs[i].m_Errors;
        ticks.push_back(ticksOf(runs[i].m_Output));
        ASSERT_EQ(ticks[i].size(), 600u) << runs[i].m_Output;
        EXPECT_EQ(ticks[i].front().rfind("tick 333 ", 0), 0u) << ticks[i].front();
    }
    for (size_t i = 1; i < runs.size(); ++i)
        for (size_t line = 0; line < ticks[0].size(); ++line)
            ASSERT_EQ(ticks[i][line], ticks[0][line]) << "player " << i + 1 << ", line " << line + 1;

    // Every machine grows the same automatic carpets at the same steps: the seeds beside the new buildings and
    // streets, and the carpet grown in the block player 1 closes, the same tick after tick.
    for (size_t i = 1; i < runs.size(); ++i)
        for (size_t line = 0; line < carpets[0].size(); ++line)
            ASSERT_EQ(carpets[i][line], carpets[0][line]) << "player " << i + 1 << ", line " << line + 1;
    auto surfaceOf = [](const std::string& line) { return std::atoi(line.c_str() + line.find(" surface ") + 9); };
    EXPECT_LT(surfaceOf(carpets[0].front()), surfaceOf(carpets[0].back())) << "no automatic carpet grew";

    // The host ran every command of the three scripts, by its kind: speeds (1), placements (3), demolitions (5)
    // and world edits (13); the server dropped none of them and found every frame in step.
    std::map<int, int> expected;
    const std::map<std::string, int> kinds = {{"speed", 1}, {"place", 3}, {"demolish", 5},
                                              {"road", 13}, {"loan", 13}, {"district", 13}};
    for (const char* name : {"player1.txt", "player2.txt", "player3.txt"})
    {
        std::ifstream script(lan / name);
        for (std::string line; std::getline(script, line);)
        {
            std::istringstream words(line);
            std::string tick, command;
            if (words >> tick >> command && tick[0] != '#')
            {
                ASSERT_EQ(kinds.count(command), 1u) << line;
                ++expected[kinds.at(command)];
            }
        }
    }
    std::ifstream stats(m_Root / "work0" / "bin" / "NetworkStats.txt");
    ASSERT_TRUE(stats.good());
    std::map<int, int> ran;
    std::set<int> inStep;
    for (std::string line; std::getline(stats, line);)
    {
        EXPECT_FALSE(Has(line, "DESYNCHRO")) << line;
        // A keep-alive (0) that reaches the server before the hosting machine's first frame may be dropped.
        EXPECT_FALSE(Has(line, "SERVER DROP") && !Has(line, "SERVER DROP Command 0 ")) << line;
        const size_t exec = line.find("EXEC Command ");
        if (exec != std::string::npos && line.find("EXEC Commands") == std::string::npos)
        {
            const int id = std::atoi(line.c_str() + exec + 13);
            if (id != 11)
                ++ran[id];
        }
        const size_t at = line.find("SYNCHRO Simu OK Frame = (");
        if (at != std::string::npos)
            inStep.insert(std::atoi(line.c_str() + at + 25));
    }
    EXPECT_EQ(ran, expected);
    for (int frame = 332; frame <= 931; ++frame)
        EXPECT_EQ(inStep.count(frame), 1u) << "frame " << frame;

    // One process, no network: the host's dispatches at their ticks give the same lines.
    std::ofstream(m_Root / "game.txt") << runs[0].m_Output;
    const std::vector<vhRunResult> replay = RunAll({with({"--dispatches", (m_Root / "game.txt").string()})});
    ASSERT_EQ(replay[0].m_Exit, 0) << replay[0].m_Output << replay[0].m_Errors;
    const std::vector<std::string> replayed = ticksOf(replay[0].m_Output);
    ASSERT_EQ(replayed.size(), ticks[0].size()) << replay[0].m_Output;
    for (size_t line = 0; line < replayed.size(); ++line)
        ASSERT_EQ(replayed[line], ticks[0][line]) << "line " << line + 1;
    EXPECT_EQ(carpetsOf(replay[0].m_Output), carpets[0]);
}

// A client whose city parts from the host's: right after the step of tick 500 it alone changes a citizen. The
// server finds every frame before it in step and names the citizens' record from frame 500 on; the two lists
// agree up to tick 500 and part from the next one.
TEST_F(SimrunNetworkTest, AClientWhoseCitizenChangedAtFrame500IsFoundOutOfStepThere)
{
    const std::vector<std::string> city = {"--city", "tiny", "--ticks", "505", "--hash-every", "1"};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), city.begin(), city.end());
        return extra;
    };
    const std::vector<vhRunResult> runs =
        RunAll({with({"--host", std::to_string(m_Port), "--players", "2", "--name", "Ada"}),
                with({"--join", Join(), "--name", "Bob", "--change-citizen", "500"})});
    std::vector<std::vector<std::string>> ticks(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        ASSERT_EQ(runs[i].m_Exit, 0) << runs[i].m_Output << runs[i].m_Errors;
        std::istringstream lines(runs[i].m_Output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("tick ", 0) == 0)
                ticks[i].push_back(line);
        ASSERT_EQ(ticks[i].size(), 173u) << runs[i].m_Output;
    }
    EXPECT_TRUE(Has(runs[1].m_Output, "simrun: tick 500: citizen ")) << runs[1].m_Output;
    EXPECT_FALSE(Has(runs[0].m_Output, "changed on this machine alone")) << runs[0].m_Output;
    // Ticks 333 to 500 are lines 1 to 168.
    for (size_t line = 0; line < 168; ++line)
        ASSERT_EQ(ticks[1][line], ticks[0][line]) << "line " << line + 1;
    EXPECT_NE(ticks[1][168], ticks[0][168]);

    std::ifstream stats(m_Root / "work0" / "bin" / "NetworkStats.txt");
    ASSERT_TRUE(stats.good());
    std::set<int> inStep;
    std::string firstParting;
    for (std::string line; std::getline(stats, line);)
    {
        const size_t at = line.find("SYNCHRO Simu OK Frame = (");
        if (at != std::string::npos)
            inStep.insert(std::atoi(line.c_str() + at + 25));
        const size_t parting = line.find("DESYNCHRO");
        if (parting != std::string::npos && firstParting.empty())
            firstParting = line.substr(parting);
    }
    for (int frame = 332; frame < 500; ++frame)
        EXPECT_EQ(inStep.count(frame), 1u) << "frame " << frame;
    EXPECT_EQ(inStep.count(500), 0u);
    EXPECT_EQ(firstParting, "DESYNCHRO Simu! Frame = (500) Block = <MODULE/CITOYEN>");
}

// A hostile client among two honest machines: right after the step of tick 400 it sends commands for another
// player, at frames far behind and ahead, 17 in a frame, the host's own commands 9 and 11, cut commands, two
// check blocks for a frame, a block far ahead, one too long and a dispatch. The server drops each; the 16
// commands of the frame it may send run on every machine; the three stay in step, and one process replaying the
// host's dispatches (only the commands the server took) prints the same lines.
TEST_F(SimrunNetworkTest, TheServerDropsAHostileClientsMessagesAndTheMachinesStayInStep)
{
    const std::vector<std::string> city = {"--city", "tiny", "--ticks", "420", "--hash-every", "1"};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), city.begin(), city.end());
        return extra;
    };
    const std::vector<vhRunResult> runs = RunAll(
        {with({"--host", std::to_string(m_Port), "--players", "3", "--name", "Ada"}),
         with({"--join", Join(), "--name", "Bob"}), with({"--join", Join(), "--name", "Cyd", "--hostile", "400"})});
    std::vector<std::vector<std::string>> ticks(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        ASSERT_EQ(runs[i].m_Exit, 0) << runs[i].m_Output << runs[i].m_Errors;
        std::istringstream lines(runs[i].m_Output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("tick ", 0) == 0)
                ticks[i].push_back(line);
        ASSERT_EQ(ticks[i].size(), 88u) << runs[i].m_Output;
    }
    EXPECT_TRUE(Has(runs[2].m_Output, "simrun: tick 400: 30 hostile messages sent at frame 399")) << runs[2].m_Output;
    for (size_t i = 1; i < runs.size(); ++i)
        for (size_t line = 0; line < ticks[0].size(); ++line)
            ASSERT_EQ(ticks[i][line], ticks[0][line]) << "player " << i + 1 << ", line " << line + 1;
    // The messages the server could not read at all.
    EXPECT_TRUE(Has(runs[0].m_Output, "simrun: the server dropped 1 messages: wrong direction")) << runs[0].m_Output;
    EXPECT_TRUE(Has(runs[0].m_Output, "simrun: the server dropped 1 messages: buffer too long")) << runs[0].m_Output;

    std::ifstream stats(m_Root / "work0" / "bin" / "NetworkStats.txt");
    ASSERT_TRUE(stats.good());
    std::string log((std::istreambuf_iterator<char>(stats)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(Has(log, "DESYNCHRO")) << "the server took none of the hostile blocks";
    // Cyd joined second or third: the drop lines name its place.
    const std::string cyd = Has(log, "SERVER DROP Command 1 from client n°1 (-5)") ? "n°1" : "n°2";
    for (const std::string& line : {"SERVER DROP Command 1 from client " + cyd + " (-5)",
                                    "SERVER DROP Command 1 from client " + cyd + " (1000000)",
                                    "SERVER DROP Command 1 from client " + cyd + " (2147483647)",
                                    "SERVER DROP Command 9 from client " + cyd + " (400): not a command it may send",
                                    "SERVER DROP Command 11 from client " + cyd + " (400): not a command it may send",
                                    "SERVER DROP Command 1 from client " + cyd + " (400): not a command it may send",
                                    std::string("SERVER DROP Simu Infos (100399)")})
        EXPECT_TRUE(Has(log, line)) << line;
    // The second block of frame 398 is dropped, or both are when the frame was checked already.
    EXPECT_FALSE(Has(log, "Simu Infos (398) from client " + std::string(cyd == "n°1" ? "n°2" : "n°1")));
    size_t speeds = 0;
    for (size_t at = log.find("EXEC Command 1\n"); at != std::string::npos; at = log.find("EXEC Command 1\n", at + 1))
        ++speeds;
    EXPECT_EQ(speeds, 16u) << "16 commands of the frame, not the 17th nor the one for another player";
    std::set<int> inStep;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t at = line.find("SYNCHRO Simu OK Frame = (");
        if (at != std::string::npos)
            inStep.insert(std::atoi(line.c_str() + at + 25));
    }
    for (int frame = 332; frame <= 419; ++frame)
        EXPECT_EQ(inStep.count(frame), 1u) << "frame " << frame;

    std::ofstream(m_Root / "game.txt") << runs[0].m_Output;
    const std::vector<vhRunResult> replay = RunAll({with({"--dispatches", (m_Root / "game.txt").string()})});
    ASSERT_EQ(replay[0].m_Exit, 0) << replay[0].m_Output << replay[0].m_Errors;
    std::vector<std::string> replayed;
    std::istringstream replayLines(replay[0].m_Output);
    for (std::string line; std::getline(replayLines, line);)
        if (line.rfind("tick ", 0) == 0)
            replayed.push_back(line);
    EXPECT_EQ(replayed, ticks[0]);
}

// A network game on a situation: the players load the same saved city, the session compares its name and CRC,
// and the two print the same lines from the loaded tick on.
TEST_F(SimrunNetworkTest, TwoPlayersLoadTheSameSituationAndPlayItInStep)
{
    const std::string town = (m_Root / "town.vhs").string();
    const std::vector<vhRunResult> saved =
        RunAll({{"--city", "tiny", "--ticks", "340", "--hash-every", "340", "--save", "340", town}});
    ASSERT_EQ(saved[0].m_Exit, 0) << saved[0].m_Output << saved[0].m_Errors;
    const std::vector<std::string> game = {"--city", "tiny", "--load", town, "--ticks", "400", "--hash-every", "1"};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), game.begin(), game.end());
        return extra;
    };
    const std::vector<vhRunResult> runs =
        RunAll({with({"--host", std::to_string(m_Port), "--players", "2", "--name", "Ada"}),
                with({"--join", Join(), "--name", "Bob"})});
    std::vector<std::vector<std::string>> ticks(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        ASSERT_EQ(runs[i].m_Exit, 0) << runs[i].m_Output << runs[i].m_Errors;
        EXPECT_TRUE(Has(runs[i].m_Output, "simrun: loaded " + town + " at tick 340")) << runs[i].m_Output;
        std::istringstream lines(runs[i].m_Output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("tick ", 0) == 0 && line.rfind("tick 340 ", 0) != 0)
                ticks[i].push_back(line);
        ASSERT_EQ(ticks[i].size(), 60u) << runs[i].m_Output;
    }
    EXPECT_EQ(ticks[1], ticks[0]);
    EXPECT_TRUE(Has(runs[0].m_Output, "Network: hosting town on port")) << runs[0].m_Output;
    std::ifstream stats(m_Root / "work0" / "bin" / "NetworkStats.txt");
    const std::string log((std::istreambuf_iterator<char>(stats)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(Has(log, "DESYNCHRO"));
    for (int frame = 340; frame <= 399; ++frame)
        EXPECT_TRUE(Has(log, "SYNCHRO Simu OK Frame = (" + std::to_string(frame) + ")")) << "frame " << frame;
}

TEST_F(SimrunNetworkTest, WrongNetworkOptionsAreRefused)
{
    const struct
    {
        std::vector<std::string> m_Args;
        const char* m_Error;
    } cases[] = {
        {{"--host", "0"}, "--host takes a port from 1 to 65535"},
        {{"--host", "65536"}, "--host takes a port from 1 to 65535"},
        {{"--join", "server.example:80"}, "--join takes a dotted IPv4 address"},
        {{"--join", "127.0.0.1:0"}, "--join takes a dotted IPv4 address"},
        {{"--name", ""}, "--name takes a name of 1 to 32 characters"},
        {{"--name", std::string(33, 'a')}, "--name takes a name of 1 to 32 characters"},
        {{"--players", "5"}, "--players takes a count from 1 to 4"},
        {{"--players", "0"}, "--players takes a count from 1 to 4"},
        {{"--host", "4000", "--dispatches", "game.txt"},
         "--dispatches replays a network game in one process, outside a network game"},
        {{"--dispatches", "absent.txt"}, "absent.txt: the file cannot be read"},
        {{"--change-citizen", "0"}, "--change-citizen takes a tick from 1"},
        {{"--hostile", "x"}, "--hostile takes a tick from 1"},
        {{"--dispatches", "cut.txt"}, "cut.txt: line 2 is not a dispatch of a tick and its bytes"},
        {{"--dispatches", "odd.txt"}, "odd.txt: line 1 is not a dispatch of a tick and its bytes"},
    };
    // A dispatch cut inside a byte, and one of an odd digit.
    std::ofstream(m_Root / "bin" / "cut.txt") << "tick 5 hash 0\ndispatch 5 0100000001000\n";
    std::ofstream(m_Root / "bin" / "odd.txt") << "dispatch 7 01xg\n";
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Error);
        const std::vector<vhRunResult> runs = RunAll({row.m_Args});
        EXPECT_NE(runs[0].m_Exit, 0);
        EXPECT_TRUE(Has(runs[0].m_Errors, row.m_Error)) << runs[0].m_Errors;
    }
}
