// Tests of the situation file: a save killed half-way leaves the previous save loadable, and its leftover
// temporary file goes with the next save or load.
#include "fvSituationFile.h"
#include "fwkTestSupport.h"
#include "pfFileLock.h"
#include "wdTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A module that, once armed, tells the test through a pipe that it is writing its block and then waits
// there to be killed.
class StallingModule : public wdTestModule
{
public:
    using wdTestModule::wdTestModule;
    // The base writes the whole block before the byte is sent, so once the parent has read it the
    // second module's data is in the stream while the save is still unfinished. With s_Pipe
    // negative the module acts like its base class.
    bool Serialize(qkStreamIO& stream) override
    {
        const bool ok = wdTestModule::Serialize(stream);
        if (s_Pipe >= 0)
        {
            const char byte = 1;
            (void)!write(s_Pipe, &byte, 1);
            // pause() returns after a handled signal, so it stands in a loop; only the kill ends
            // the process here.
            for (;;)
                pause();
        }
        return ok;
    }
    // Set only in the forked child. The parent's copy stays -1, so the load it runs afterwards
    // does not stall in the same Serialize.
    static inline int s_Pipe = -1;
};

class fvSituationFileTest : public fwkFolderTest
{
protected:
    // A world of one controller whose two modules save a payload each; the second one can stall.
    struct World
    {
        // The second module is built by hand because it has to be of the stalling type, and is
        // therefore ignited here as well. Both raw pointers refer to modules of the controller
        // inside m_World and are valid only as long as that world lives.
        World()
        {
            wdTestController& controller = m_World.Add("city");
            m_First = &controller.Add("first");
            controller.m_Owned.push_back(std::make_unique<StallingModule>(&controller, "second"));
            m_Second = controller.m_Owned.back().get();
            m_Second->Ignite("");
        }
        wdTestWorld m_World;
        wdTestModule* m_First;
        wdTestModule* m_Second;
    };

    // How many files of the test folder look like the save's temporary files.
    size_t TemporariesOf(const std::string& save) const
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
        {
            const std::string name = entry.path().filename().string();
            // A temporary name is the save's name, a dot, six characters and ".tmp", 11 more than
            // the save's own: "a.vhs" has 5 and "a.vhs.Ab12Cd.tmp" has 16. The length is tested
            // first, which also keeps the position of the last compare in range. What the six
            // characters are is not looked at.
            count += name.size() == save.size() + 11 && name.rfind(save + ".", 0) == 0 &&
                             name.compare(name.size() - 4, 4, ".tmp") == 0
                         ? 1
                         : 0;
        }
        return count;
    }
};

TEST_F(fvSituationFileTest, AKillDuringTheSaveLeavesThePreviousSaveLoadable)
{
    {
        World world;
        world.m_First->m_Payload = "old first";
        world.m_Second->m_Payload = "old second";
        ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "a.vhs"));
    }
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pipeEnds[0]);
        World world;
        world.m_First->m_Payload = std::string(200000, 'n');
        world.m_Second->m_Payload = "new second";
        StallingModule::s_Pipe = pipeEnds[1];
        fvSaveSituationFile(world.m_World.m_World, "a.vhs");
        // Reached only if the save returns without stalling; the normal exit then makes the
        // WIFSIGNALED check fail. _exit skips the exit handlers and stream buffers that the child
        // copied from the test process.
        _exit(0);
    }
    // The parent must give up its own write end: if the child died before writing, read would
    // otherwise wait for ever instead of returning 0.
    close(pipeEnds[1]);
    char byte = 0;
    ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1);
    close(pipeEnds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before the folder is examined and the save is loaded.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    // The killed save could not remove its temporary file.
    EXPECT_EQ(TemporariesOf("a.vhs"), 1u);

    World world;
    ASSERT_TRUE(fvLoadSituationFile(world.m_World.m_World, "a.vhs"));
    EXPECT_EQ(world.m_First->m_Payload, "old first");
    EXPECT_EQ(world.m_Second->m_Payload, "old second");
    // The load of the same save removed the leftover.
    EXPECT_EQ(TemporariesOf("a.vhs"), 0u);
}

TEST_F(fvSituationFileTest, ASaveRemovesOnlyTheLeftoverTemporariesOfTheSameSave)
{
    // The second name shows that the save's name is matched without regard to case.
    const std::vector<std::string> leftovers = {"a.vhs.Ab12Cd.tmp", "A.VHS.zz99ZZ.tmp"};
    // Each name misses the pattern in one way: another save, no middle part, five characters,
    // seven characters, a character that is neither letter nor digit, a different start, an
    // unrelated name, and another ending.
    const std::vector<std::string> others = {"b.vhs.Ab12Cd.tmp",  "a.vhs.tmp",        "a.vhs.Ab12C.tmp",
                                             "a.vhs.Ab12Cd_.tmp", "a.vhs.Ab-2Cd.tmp", "vhsAb12Cd.tmp",
                                             "notes.tmp",         "a.vhs.Ab12Cd.bak"};
    for (const std::string& name : leftovers)
        Write(name, "half an archive");
    for (const std::string& name : others)
        Write(name, "not ours");
    // A folder whose name fits the pattern has to stay, since only files count as leftovers.
    std::filesystem::create_directory(PathOf("a.vhs.Qq11Qq.tmp"));

    World world;
    world.m_First->m_Payload = "saved";
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "a.vhs"));
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(PathOf(name))) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(std::filesystem::exists(PathOf(name))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("a.vhs.Qq11Qq.tmp")));
}

TEST_F(fvSituationFileTest, ASaveWithANameNearTheLengthLimitStillHasATemporaryFile)
{
    // The save's name has 244 characters. The leftover carries only the first 200 of them and must
    // still be recognised, so the temporary name is built from a shortened form of a long name:
    // 200 + 11 = 211 characters.
    const std::string name = std::string(240, 'n') + ".vhs";
    const std::string leftover = std::string(200, 'n') + ".Ab12Cd.tmp";
    Write(leftover, "left by a killed save");
    World world;
    world.m_First->m_Payload = "long";
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, name.c_str()));
    EXPECT_FALSE(std::filesystem::exists(PathOf(leftover)));
    // Emptied so that the text expected below can come only from the load.
    world.m_First->m_Payload.clear();
    ASSERT_TRUE(fvLoadSituationFile(world.m_World.m_World, name.c_str()));
    EXPECT_EQ(world.m_First->m_Payload, "long");
}

TEST_F(fvSituationFileTest, TheTemporaryFileOfASaveStillWritingIsLeftAlone)
{
    // Another save of the same file holds the lock of its temporary file while it writes.
    Write("a.vhs.Live01.tmp", "being written");
    pfFileLock writing;
    ASSERT_TRUE(writing.TryLock(PathOf("a.vhs.Live01.tmp").c_str()));
    World world;
    world.m_First->m_Payload = "saved";
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "a.vhs"));
    ASSERT_TRUE(fvLoadSituationFile(world.m_World.m_World, "a.vhs"));
    EXPECT_TRUE(std::filesystem::exists(PathOf("a.vhs.Live01.tmp")));
    // Once that save has let it go, the file is a leftover like any other.
    writing.Unlock();
    ASSERT_TRUE(fvLoadSituationFile(world.m_World.m_World, "a.vhs"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.vhs.Live01.tmp")));
}

TEST_F(fvSituationFileTest, ALoadInAnotherFolderRemovesTheLeftoversThere)
{
    World world;
    world.m_First->m_Payload = "saved";
    std::filesystem::create_directory(PathOf("saves"));
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "saves/c.vhs"));
    Write("saves/c.vhs.k3Jd9x.tmp", "left by a killed save");
    Write("c.vhs.k3Jd9x.tmp", "beside another c.vhs");
    ASSERT_TRUE(fvLoadSituationFile(world.m_World.m_World, "saves/c.vhs"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("saves/c.vhs.k3Jd9x.tmp")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("c.vhs.k3Jd9x.tmp")));
}

TEST_F(fvSituationFileTest, ASaveReplacesTheOldFileAndLeavesNoTemporaryFile)
{
    World world;
    world.m_First->m_Payload = "one";
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "a.vhs"));
    world.m_First->m_Payload = "two";
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "a.vhs"));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
        files += entry.is_regular_file() ? 1 : 0;
    // Every regular file of the folder is counted, so a leftover with an unforeseen name shows up
    // too, which TemporariesOf would miss.
    EXPECT_EQ(files, 1u);
    world.m_First->m_Payload.clear();
    ASSERT_TRUE(fvLoadSituationFile(world.m_World.m_World, "a.vhs"));
    EXPECT_EQ(world.m_First->m_Payload, "two");
}

TEST_F(fvSituationFileTest, AMissingFileResetsTheWorldAndFails)
{
    World world;
    wdTestLog().clear();
    EXPECT_FALSE(fvLoadSituationFile(world.m_World.m_World, "missing.vhs"));
    EXPECT_EQ(m_Reports.CountContaining("missing.vhs can not be opened; the world is reset"), 1u);
    EXPECT_EQ(std::count(wdTestLog().begin(), wdTestLog().end(), "city.Reset"), 1);
    // The message shows the path in the platform's form.
    EXPECT_FALSE(fvLoadSituationFile(world.m_World.m_World, "saves\\missing.vhs"));
    EXPECT_EQ(m_Reports.CountContaining("] saves/missing.vhs can not be opened"), 1u);
}

TEST_F(fvSituationFileTest, ACutArchiveOrAFailingBlockResetsTheWorldAndFails)
{
    World world;
    world.m_First->m_Payload = std::string(4000, 'c');
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "cut.vhs"));
    // The directory of a zip archive stands at its end, so cutting the tail damages the directory
    // and not the first block.
    std::filesystem::resize_file(PathOf("cut.vhs"), std::filesystem::file_size(PathOf("cut.vhs")) - 30);
    wdTestLog().clear();
    EXPECT_FALSE(fvLoadSituationFile(world.m_World.m_World, "cut.vhs"));
    EXPECT_GE(std::count(wdTestLog().begin(), wdTestLog().end(), "city.Reset"), 1);
    // A whole archive whose block does not read back.
    ASSERT_TRUE(fvSaveSituationFile(world.m_World.m_World, "whole.vhs"));
    // Switched only after the save, so the archive is whole and nothing but the reading back
    // fails.
    world.m_First->m_Mode = wdTestModule::Mode::Fails;
    wdTestLog().clear();
    m_Reports.Clear();
    EXPECT_FALSE(fvLoadSituationFile(world.m_World.m_World, "whole.vhs"));
    EXPECT_EQ(m_Reports.CountContaining("whole.vhs can not be read; the world is reset"), 1u);
    EXPECT_EQ(std::count(wdTestLog().begin(), wdTestLog().end(), "city.Reset"), 1);
}

} // namespace
