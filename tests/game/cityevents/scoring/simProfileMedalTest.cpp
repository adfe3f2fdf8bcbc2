// Tests of the profile's best medal: raising it, the file read back clamped, a missing file, and a profile name
// that would lead the file out of the save folder.
#include "simScoringTestSupport.h"

#include "qkSerializeTag.h"
#include "qkStreamBin.h"

#include <cstdio>

namespace {

// Follows the best medal from a value in memory to a file and back. No medal is -1 and 2 is the
// highest a file can give, so a stored number outside that range is brought to the nearer end, and
// a missing or damaged file gives -1. The tests on the shared fixture work through m_Players,
// where the selected profile decides which file is written.
TEST(simProfileMedal, RaisingKeepsTheBestMedal)
{
    const struct
    {
        int32_t m_Best;
        int32_t m_Raised;
        int32_t m_Result;
    } cases[] = {{2, 1, 2}, {-1, 2, 2}, {0, 0, 0}, {-1, -1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Best * 10 + c.m_Raised);
        simProfileMedal medal;
        medal.SetBestMedal(c.m_Best);
        medal.Raise(c.m_Raised);
        EXPECT_EQ(medal.GetBestMedal(), c.m_Result);
    }
}

TEST_F(simScoringTest, TheProfileUnderTheSaveFolderReadsBackClamped)
{
    const std::filesystem::path file = m_Root / "SAVE" / "Ann" / "player.profile";
    const struct
    {
        const char* m_Name;
        bool m_Write;
        int32_t m_Stored;
        int32_t m_Read;
    } cases[] = {
        {"gold", true, 2, 2}, {"above gold", true, 7, 2}, {"below none", true, -5, -1}, {"missing", false, 0, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The file of the case before is removed, or the "missing" case would read that one
        // instead.
        std::filesystem::remove(file);
        if (c.m_Write)
        {
            m_Players.GetProfileMedal().SetBestMedal(c.m_Stored);
            // This writes the profile already selected, so on the first pass the fixture must have
            // chosen "Ann" beforehand.
            ASSERT_TRUE(m_Players.SaveCurrentProfile());
        }
        // Selecting the same name again reads the file anew and replaces the value set above.
        m_Players.SelectProfile(qkToWideString(qkString("Ann")));
        EXPECT_EQ(m_Players.GetProfileMedal().GetBestMedal(), c.m_Read);
    }
}

TEST_F(simScoringTest, ARefusedProfileNameWritesNothing)
{
    // Joined to the save folder, this name would lead to "x" beside SAVE, the place checked below.
    m_Players.SelectProfile(qkToWideString(qkString("../x")));
    EXPECT_EQ(m_Players.GetProfileMedal().GetBestMedal(), -1);
    // Gives the profile a medal worth saving, so the refusal comes from its name.
    m_Players.GetProfileMedal().Raise(1);
    EXPECT_FALSE(m_Players.SaveCurrentProfile());
    EXPECT_FALSE(std::filesystem::exists(m_Root / "x" / "player.profile"));
    // The save must not fall back on the previous profile either.
    EXPECT_FALSE(std::filesystem::exists(m_Root / "SAVE" / "Ann" / "player.profile"));
    EXPECT_FALSE(m_Players.CreateProfile(qkToWideString(qkString("../x"))));
}

TEST_F(simScoringTest, ADamagedProfileFileReadsAsNoMedal)
{
    const std::string path = (m_Temp.Path() / "player.profile").string();
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in the value", {0x00, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0x01}},
        {"a newer version", {0x01, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0x01, 0x00, 0x00, 0x00, 0xED, 0xED}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The data of an empty vector may be null, so nothing is written, but the file already
        // exists with a length of 0.
        if (!c.m_Bytes.empty())
            std::fwrite(c.m_Bytes.data(), 1, c.m_Bytes.size(), file);
        std::fclose(file);
        fwkReportCatch reports;
        simProfileMedal medal;
        // Starts at 2 so that the -1 below can come only from the failed Load.
        medal.SetBestMedal(2);
        EXPECT_FALSE(medal.Load(path.c_str()));
        EXPECT_EQ(medal.GetBestMedal(), -1);
    }
}

} // namespace
