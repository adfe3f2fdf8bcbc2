// The test binary and a child process it forks connect over the loopback address: the child hosts, the parent
// joins with four players and shows each refusal.
#include "netbConnection.h"

#include "qkErrorManager.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A steady clock does not jump when the system time is set, so a change of the date cannot upset
// the time-outs of a running test.
uint64_t SteadyMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The child: hosts until the parent closes its end of the pipe (or a fixed count of rounds ran out).
[[noreturn]] void HostUntilParentCloses(int toParent, int fromParent)
{
    netbConnectionHost server("1.00", 4, SteadyMs);
    pfNetAddress bind;
    uint16_t port = 0;
    // Port 0 lets the system choose a free port, so the real one is known only after Host.
    if (pfNetHost::ParseAddress("127.0.0.1", 0, bind) && server.Host(bind))
        port = server.GetPort();
    // The port is written even when it is 0: the parent is blocked in its read and then fails on
    // the value instead of waiting.
    if (write(toParent, &port, sizeof(port)) != sizeof(port) || port == 0)
        _exit(2);
    for (int round = 0; round < 200000; ++round)
    {
        server.Process();
        // Nothing is ever written to this pipe. Closing its other end makes poll return the
        // hang-up, which is reported although only POLLIN is asked for.
        pollfd watch{fromParent, POLLIN, 0};
        if (poll(&watch, 1, 0) > 0)
            break;
        usleep(200);
    }
    // Leaves without returning into the test runner, which would otherwise go on with the
    // remaining tests in the child as well.
    _exit(0);
}
} // namespace

TEST(netbTwoProcessesTest, TheParentJoinsItsChildsServerAndShowsEachRefusal)
{
    qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Test", nullptr});
    int up[2], down[2];
    ASSERT_EQ(pipe(up), 0);
    ASSERT_EQ(pipe(down), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child has to drop its own copy of the writing end of down, or the parent's close
        // would never show as a hang-up.
        close(up[0]);
        close(down[1]);
        HostUntilParentCloses(up[1], down[0]);
    }
    // With this copy closed, a child that dies early ends the read below instead of blocking it.
    close(up[1]);
    close(down[0]);
    uint16_t port = 0;
    ASSERT_EQ(read(up[0], &port, sizeof(port)), static_cast<ssize_t>(sizeof(port)));
    ASSERT_NE(port, 0);
    pfNetAddress server;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", port, server));

    struct Player
    {
        const char16_t* name;
        const char* version;
        int expected;
    };
    // The order matters. "ADA" meets the name "Ada" already taken, Bob gets in after a refusal
    // under the same name, and Eve is the fifth player for four places.
    const Player players[] = {
        {u"Ada", "1.00", netbERROR_NONE},         {u"ADA", "1.00", netbERROR_NAME_ALREADY_USED},
        {u"Bob", "1.0", netbERROR_WRONG_VERSION}, {u"Bob", "1.00", netbERROR_NONE},
        {u"Cy", "1.00", netbERROR_NONE},          {u"Di", "1.00", netbERROR_NONE},
        {u"Eve", "1.00", netbERROR_SERVER_FULL},
    };
    std::vector<std::unique_ptr<netbConnectionHost>> joined;
    for (const Player& p : players)
    {
        SCOPED_TRACE(testing::Message() << p.version << " " << p.expected);
        auto client = std::make_unique<netbConnectionHost>(p.version, 4, SteadyMs);
        int error = netbERROR_NONE;
        bool up = false;
        client->Callbacks().m_ConnectionError = [&](int e) { error = e; };
        client->Callbacks().m_Established = [&](netbConnection&) { up = true; };
        ASSERT_TRUE(client->Join(server, p.name));
        // Those who joined earlier are processed too, so their connections stay alive while the
        // next one tries.
        for (int round = 0; round < 20000 && !up && error == netbERROR_NONE; ++round)
        {
            client->Process();
            for (auto& other : joined)
                other->Process();
            usleep(200);
        }
        EXPECT_EQ(error, p.expected);
        EXPECT_EQ(up, p.expected == netbERROR_NONE);
        if (up)
            joined.push_back(std::move(client));
    }
    EXPECT_EQ(joined.size(), 4u);
    // This is the child's signal to stop, so it has to come before the wait.
    close(down[1]);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(up[0]);
}
