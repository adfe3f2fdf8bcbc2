// Tests of the built importer, headless: one instance at a time, a Crateforge pack imported, a hostile one refused.
#include "pfFileLock.h"
#include "plPlotloaderFolders.h"
#include "vhKeptSetting.h"
#include "vhProgramCopy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class PlotloaderProgramTest : public plPlotloaderFolders
{
protected:
    void SetUp() override
    {
        plPlotloaderFolders::SetUp();
        ASSERT_TRUE(vhCopyProgram(VH_PLOTLOADER, m_Bin));
        m_Runtime = m_Root / "run";
        std::filesystem::create_directories(m_Runtime);
        setenv("XDG_RUNTIME_DIR", m_Runtime.c_str(), 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("VH_FILEDIALOG");
    }

    vhRunResult Run(const std::string& pack)
    {
        setenv("VH_FILEDIALOG", pack.c_str(), 1);
        return vhRunProgram({(m_Bin / "Plotloader").string()}, m_Root, m_Root);
    }

    vhKeptSetting m_KeptRuntime{"XDG_RUNTIME_DIR"};
    vhKeptSetting m_KeptDesktop{"VH_DESKTOP"};
    vhKeptSetting m_KeptBox{"VH_MESSAGEBOX"};
    vhKeptSetting m_KeptDialog{"VH_FILEDIALOG"};
    std::filesystem::path m_Runtime;
};

TEST_F(PlotloaderProgramTest, ImportsAnEmptyPackMadeByCrateforge)
{
    const std::filesystem::path pack = MakePack("empty", "empty.pkb");
    const std::string before = TreeText(m_Data);
    const vhRunResult run = Run(pack.string());
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("Choose a building pack"), std::string::npos) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("Import complete"), std::string::npos) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("The building pack has been installed."), std::string::npos) << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("FormatErrorMessage"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(TreeText(m_Data), before);
}

TEST_F(PlotloaderProgramTest, RefusesHostileAndBrokenPacksUnwritten)
{
    const struct
    {
        const char* m_Fixture;
        const char* m_Text;
    } cases[] = {
        {"climb", "names a file outside the game's data folder"},
        {"notype", "names a file outside the game's data folder"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Fixture);
        const std::filesystem::path pack = MakePack(row.m_Fixture, std::string(row.m_Fixture) + ".pkb");
        const std::string before = TreeText(m_Data);
        const vhRunResult run = Run(pack.string());
        EXPECT_EQ(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find("Import error"), std::string::npos) << run.m_Errors;
        EXPECT_NE(run.m_Errors.find(row.m_Text), std::string::npos) << run.m_Errors;
        EXPECT_EQ(TreeText(m_Data), before);
    }
    EXPECT_FALSE(std::filesystem::exists(m_Root / "x"));
    std::filesystem::copy_file(std::filesystem::path(VH_FIXTURES_DIR) / "packs" / "notapack.pkb",
                               m_Downloads / "notapack.pkb");
    const vhRunResult broken = Run((m_Downloads / "notapack.pkb").string());
    EXPECT_NE(broken.m_Errors.find("The building pack cannot be opened."), std::string::npos) << broken.m_Errors;
}

TEST_F(PlotloaderProgramTest, ASecondStartEndsAtOnce)
{
    const std::filesystem::path lockName = m_Runtime / "Quellbrook Plotloader.lock";
    const int descriptor = open(lockName.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    const std::filesystem::path pack = MakePack("empty", "empty.pkb");
    {
        pfFileLock running;
        ASSERT_TRUE(running.TryLock(lockName.c_str()));
        const vhRunResult second = Run(pack.string());
        EXPECT_EQ(second.m_Exit, 0);
        EXPECT_EQ(second.m_Errors.find("Choose a building pack"), std::string::npos) << second.m_Errors;
        EXPECT_EQ(second.m_Errors.find("Import complete"), std::string::npos) << second.m_Errors;
    }
    // Once the first has ended, the next start runs.
    const vhRunResult next = Run(pack.string());
    EXPECT_NE(next.m_Errors.find("Import complete"), std::string::npos) << next.m_Errors;
}

} // namespace
