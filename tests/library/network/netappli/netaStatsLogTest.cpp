// Tests of the network statistics log: its file form, its batches, and its limit while the file is refused.
#include "netaStatsLog.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct StatsLogFile : ::testing::Test
{
    vhTempFolder m_Folder;
    std::string m_Path;
    double m_Now = 0.0;
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("netstats"));
        m_Path = (std::filesystem::path(m_Folder.Path()) / "NetworkStats.txt").string();
    }
};
} // namespace

TEST_F(StatsLogFile, ARunWithoutSimulationLeavesTheFileEmpty)
{
    {
        std::ofstream old(m_Path);
        old << "an earlier session";
    }
    netaStatsLog log(m_Path.c_str(), [this] { return m_Now; });
    log.Start();
    log.Shutdown();
    ASSERT_TRUE(std::filesystem::exists(m_Path));
    EXPECT_EQ(ReadAll(m_Path), "");
}

TEST_F(StatsLogFile, EntriesAreStampedInBatchesWithoutTrailingLineFeed)
{
    netaStatsLog log(m_Path.c_str(), [this] { return m_Now; });
    log.Start();
    m_Now = 12.5;
    log.AddLine("EXEC Command 3", false);
    log.AddLine("", false, false);
    log.AddLine("FR: 7\tDiff=    40 ms", false, false);
    EXPECT_EQ(ReadAll(m_Path), "");
    ASSERT_TRUE(log.Flush());
    m_Now = 1234.0625;
    log.AddLine("DUMP\n", false, false);
    log.AddLine("SEND Command 13 (8)", false);
    log.Shutdown();
    EXPECT_EQ(ReadAll(m_Path),
              "\n12.500\tEXEC Command 3\n\nFR: 7\tDiff=    40 ms\nDUMP\n\n1234.062\tSEND Command 13 (8)");
}

TEST_F(StatsLogFile, AnUnwritableFileKeepsTheTextUpToTheLimitAndMarksTheCut)
{
    std::string folderAsFile = m_Folder.Path();
    netaStatsLog log(folderAsFile.c_str(), [this] { return m_Now; });
    log.Start();
    std::string line(1000, 'x');
    for (int i = 0; i < 20000; ++i)
        log.AddLine(line.c_str(), false, false);
    EXPECT_FALSE(log.Flush());
    EXPECT_TRUE(log.IsCut());
    EXPECT_LE(log.GetBuffer().GetLength(),
              netaStatsLog::LIMIT + std::char_traits<char>::length(netaStatsLog::CUT_MARK));
    std::string kept = log.GetBuffer().c_str();
    EXPECT_EQ(kept.substr(kept.size() - std::char_traits<char>::length(netaStatsLog::CUT_MARK)),
              netaStatsLog::CUT_MARK);
}
