// Tests of the motion bank's lookup of motion files: shared keys, unique copies and files that do not load.
#include "motActorMotionBank.h"
#include "motActorMotion.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives each test its own bank and its own folder holding one small motion file, so no key or
// failed load passes from test to test.
class motActorMotionBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("motActorMotionBank"));
        std::filesystem::create_directory(m_Folder.Path() / "anims");
        std::ofstream(m_Folder.Path() / "anims" / "walk.mot", std::ios::binary) << "motion";
    }

    // Joins by plain concatenation, so the argument brings its own leading separator and its
    // slashes and letter case reach the bank untouched.
    std::string In(const char* relative) const { return m_Folder.Path().string() + relative; }

    vhTempFolder m_Folder;
    motActorMotionBank m_Bank;
};

} // namespace

TEST_F(motActorMotionBankTest, NamesOfOneFileShareOneMotionUnderTheFileName)
{
    boost::shared_ptr<motActorMotion> first, second;
    m_Bank.Get(first, In("/anims/walk.mot").c_str(), false);
    ASSERT_TRUE(first);
    // The motion is read from the upper-cased name, which the disk matches without regard to case.
    EXPECT_STREQ(first->GetName().c_str(), "WALK");
    EXPECT_EQ(first->GetLength(), 0);
    // Other letter case and a backslash still lead to the same key, so the bank hands out the
    // motion it already holds.
    m_Bank.Get(second, In("/ANIMS\\WALK.MOT").c_str(), false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(m_Bank.GetCount(), 1u);
    // The key is the upper-cased file name without its folder.
    EXPECT_EQ(m_Bank.Get(qkString("WALK.MOT")), first);
}

TEST_F(motActorMotionBankTest, TheUniqueFlagReadsACopyUnderANumberedKey)
{
    // The counter is shared by all banks, so without this reset the numbers in the keys below
    // would depend on which tests ran before.
    motActorMotionBank::SetUniqueCounterForTests(0);
    boost::shared_ptr<motActorMotion> shared, copy, another;
    m_Bank.Get(shared, In("/anims/walk.mot").c_str(), false);
    m_Bank.Get(copy, In("/anims/walk.mot").c_str(), true);
    m_Bank.Get(another, In("/anims/walk.mot").c_str(), true);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(another);
    EXPECT_NE(copy, shared);
    EXPECT_NE(another, copy);
    // The number in angle brackets takes the place of the dot, which keeps a copy's key apart from
    // the plain WALK.MOT.
    EXPECT_EQ(m_Bank.Get(qkString("WALK<1>MOT")), copy);
    EXPECT_EQ(m_Bank.Get(qkString("WALK<2>MOT")), another);
    // The shared motion and the two copies.
    EXPECT_EQ(m_Bank.GetCount(), 3u);
}

TEST_F(motActorMotionBankTest, AFileThatDoesNotLoadIsReportedOnceAndNeverTriedAgain)
{
    boost::shared_ptr<motActorMotion> motion;
    {
        qkStringTestReports reports(qkERR_ASSERT);
        m_Bank.Get(motion, In("/anims/run.mot").c_str(), false);
        EXPECT_FALSE(motion);
        ASSERT_EQ(reports.Messages().size(), 1u);
        EXPECT_NE(reports.Messages()[0].find("motion file<"), std::string::npos);
        EXPECT_NE(reports.Messages()[0].find("RUN.MOT> not found"), std::string::npos);
    }
    // Even once the file exists, the run keeps its first answer.
    std::ofstream(m_Folder.Path() / "anims" / "run.mot", std::ios::binary) << "motion";
    // A fresh collector, so only a report from the second attempt could appear in it.
    qkStringTestReports reports(qkERR_ASSERT);
    m_Bank.Get(motion, In("/anims/run.mot").c_str(), false);
    EXPECT_FALSE(motion);
    EXPECT_TRUE(reports.Messages().empty());
    // The failed name keeps an entry without a motion, and that entry is what stops the second
    // attempt.
    EXPECT_EQ(m_Bank.GetCount(), 1u);
}

TEST(motActorMotion, AMissingFileLeavesTheMotionAsItWas)
{
    // Starts with a name and length that a failed load could visibly overwrite.
    motActorMotion motion("KEPT", 1200);
    qkStringTestReports reports(qkERR_ASSERT);
    EXPECT_FALSE(motion.Load("no such folder/none.mot"));
    EXPECT_STREQ(motion.GetName().c_str(), "KEPT");
    EXPECT_EQ(motion.GetLength(), 1200);
    EXPECT_EQ(reports.Messages().size(), 1u);
}
