// Tests of the file lock: one holder at a time, let go on unlock, on destruction and when its process dies.
#include "pfFileLock.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class pfFileLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("pfFileLock"));
        m_File = (m_Temp.Path() / "locked.tmp").string();
        std::ofstream(m_File) << "data";
    }
    vhTempFolder m_Temp;
    std::string m_File;
};

TEST_F(pfFileLockTest, OneHolderAtATime)
{
    pfFileLock first;
    ASSERT_TRUE(first.TryLock(m_File.c_str()));
    EXPECT_TRUE(first.IsLocked());
    {
        pfFileLock second;
        EXPECT_FALSE(second.TryLock(m_File.c_str()));
        EXPECT_FALSE(second.IsLocked());
    }
    first.Unlock();
    EXPECT_FALSE(first.IsLocked());
    {
        pfFileLock second;
        EXPECT_TRUE(second.TryLock(m_File.c_str()));
    }
    // The destroyed holder let it go.
    EXPECT_TRUE(first.TryLock(m_File.c_str()));
}

TEST_F(pfFileLockTest, AMissingFileCannotBeLocked)
{
    pfFileLock lock;
    EXPECT_FALSE(lock.TryLock((m_Temp.Path() / "missing.tmp").string().c_str()));
    EXPECT_FALSE(lock.TryLock(nullptr));
}

TEST_F(pfFileLockTest, AKilledHolderHoldsNothing)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pipeEnds[0]);
        pfFileLock lock;
        const char byte = lock.TryLock(m_File.c_str()) ? 1 : 0;
        (void)!write(pipeEnds[1], &byte, 1);
        for (;;)
            pause();
    }
    close(pipeEnds[1]);
    char byte = 0;
    const ssize_t got = read(pipeEnds[0], &byte, 1);
    close(pipeEnds[0]);
    pfFileLock lock;
    const bool lockedWhileHeld = lock.TryLock(m_File.c_str());
    // The child is ended before anything is asserted, so that a failure cannot leave it waiting.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1);
    EXPECT_EQ(byte, 1);
    EXPECT_FALSE(lockedWhileHeld);
    EXPECT_TRUE(lock.TryLock(m_File.c_str()));
}

} // namespace
