// Tests of the motion file record: the order of its lists in every version and the fixtures of mkanim.
#include "motMotionFileData.h"
#include "motBytes.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class motMotionFileDataTest : public ::testing::Test
{
protected:
    void SetUp() override { qkErrorManager::Get()->SetHandler({qkERR_CORRUPT_DATA, "Corrupt", nullptr}); }

    static std::vector<uint8_t> Fixture(const char* name)
    {
        std::ifstream in(std::filesystem::path(VH_FIXTURES_DIR) / "anim" / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(motMotionFileDataTest, FreshRecordWritesThirtyFiveZeroCounts)
{
    motMotionFileData data;
    motBytes expected;
    expected.U32(0x80000072).U16(0xBEBE);
    for (int i = 0; i < 35; ++i)
        expected.U32(0);
    expected.U16(0xEDED);
    EXPECT_EQ(motWrite(data), expected.m_Data);
}

TEST_F(motMotionFileDataTest, Version100HoldsNodeTracksAndTheObsoleteList)
{
    motMotionFileData data;
    uint32_t left = 1;
    ASSERT_TRUE(motRead(data, Fixture("v100.anim"), &left));
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(data.m_NodeTracks.size(), 2u);
    EXPECT_STREQ(data.m_NodeTracks[0].m_Name.c_str(), "Bip01");
    EXPECT_EQ(data.m_NodeTracks[0].m_Words[1], 2u);
    EXPECT_STREQ(data.m_NodeTracks[1].m_Name.c_str(), "Bip01 Pelvis");
    EXPECT_EQ(data.m_NodeTracks[1].m_PositionCount, 0u);
    EXPECT_TRUE(data.m_PositionKeys.empty() && data.m_RotationKeys.empty() && data.m_ScaleKeys.empty());
    for (const auto& groups : data.m_Groups)
        EXPECT_TRUE(groups.empty()) << "the obsolete list is dropped";
}

TEST_F(motMotionFileDataTest, FixturesOfEveryVersionRead)
{
    // file, node tracks, position keys, curves A, compound tracks, sequence tracks, strings, multi-curve
    // tracks, curves C, movie tracks, F3, G1 to G3.
    struct Row
    {
        const char* m_File;
        size_t m_Nodes, m_PositionKeys, m_CurvesA, m_Compounds, m_Sequences, m_Strings, m_MultiCurves, m_CurvesC,
            m_Movies, m_F3, m_Groups;
    };
    const Row rows[] = {
        {"v100.anim", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"v105.anim", 1, 0, 1, 1, 1, 2, 0, 0, 0, 0, 0},
        {"v109.anim", 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0}, {"v110.anim", 2, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {"v113.anim", 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 3}, {"v114.anim", 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 3},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_File);
        motMotionFileData data;
        uint32_t left = 1;
        ASSERT_TRUE(motRead(data, Fixture(row.m_File), &left));
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(data.m_NodeTracks.size(), row.m_Nodes);
        EXPECT_EQ(data.m_PositionKeys.size(), row.m_PositionKeys);
        EXPECT_EQ(data.m_CurvesA.size(), row.m_CurvesA);
        EXPECT_EQ(data.m_CompoundTracks.size(), row.m_Compounds);
        EXPECT_EQ(data.m_SequenceTracks.size(), row.m_Sequences);
        EXPECT_EQ(data.m_Strings.size(), row.m_Strings);
        EXPECT_EQ(data.m_MultiCurveTracks.size(), row.m_MultiCurves);
        EXPECT_EQ(data.m_CurvesC.size(), row.m_CurvesC);
        EXPECT_EQ(data.m_MovieTracks.size(), row.m_Movies);
        EXPECT_EQ(data.m_F3.size(), row.m_F3);
        EXPECT_EQ(data.m_Groups[0].size() + data.m_Groups[1].size() + data.m_Groups[2].size(), row.m_Groups);
    }
}

TEST_F(motMotionFileDataTest, Version105CarriesSequencesStringsAndFrames)
{
    motMotionFileData data;
    ASSERT_TRUE(motRead(data, Fixture("v105.anim")));
    ASSERT_EQ(data.m_SequenceTracks.size(), 1u);
    const motSequenceTrackData& sequence = data.m_SequenceTracks[0];
    ASSERT_EQ(sequence.m_Sequences.size(), 2u);
    EXPECT_STREQ(sequence.m_Sequences[0].m_Name.c_str(), "STEP");
    ASSERT_EQ(sequence.m_Sequences[0].m_Entries.size(), 2u);
    EXPECT_EQ(sequence.m_Sequences[0].m_Entries[1].m_Key, 9u);
    EXPECT_STREQ(sequence.m_Sequences[0].m_Entries[1].m_String.c_str(), "right");
    EXPECT_STREQ(data.m_Strings[1].c_str(), "second");
    ASSERT_EQ(data.m_FrameListTracks.size(), 1u);
    ASSERT_EQ(data.m_FrameListTracks[0].m_Frames.size(), 1u);
    EXPECT_EQ(data.m_FrameListTracks[0].m_Frames[0].m_Word, 7u);
    EXPECT_EQ(data.m_FrameListTracks[0].m_Frames[0].m_Third[2], 1.0f);
    ASSERT_EQ(data.m_CompoundTracks.size(), 1u);
    EXPECT_EQ(data.m_CompoundTracks[0].m_Keys4[0].m_Y, 0.5f);
    EXPECT_EQ(data.m_CompoundTracks[0].m_Keys5[0].m_Value, 5.0f);
    EXPECT_STREQ(data.m_CurvesA[0].m_SecondName.c_str(), "fov");
}

TEST_F(motMotionFileDataTest, Version109EndsWithTheMovieTracks)
{
    const std::vector<uint8_t> bytes = Fixture("v109.anim");
    motMotionFileData data;
    ASSERT_TRUE(motRead(data, bytes));
    ASSERT_EQ(data.m_MovieTracks.size(), 1u);
    EXPECT_STREQ(data.m_MovieTracks[0].m_Text.c_str(), "intro.avi");
    EXPECT_EQ(data.m_MovieTracks[0].m_Rate, 1.5f);
    // The movie's flag byte, then the closing tag.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[bytes.size() - 3], 1);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xED);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xED);
    ASSERT_EQ(data.m_MultiCurveTracks.size(), 1u);
    ASSERT_EQ(data.m_MultiCurveTracks[0].m_Curves.size(), 2u);
    EXPECT_EQ(data.m_MultiCurveTracks[0].m_Curves[0][1].m_Value, 100.0f);
}

TEST_F(motMotionFileDataTest, Version113DropsTheObsoleteListAndKeepsG1ToG3)
{
    motMotionFileData data;
    ASSERT_TRUE(motRead(data, Fixture("v113.anim")));
    ASSERT_EQ(data.m_Groups[0].size(), 1u);
    EXPECT_STREQ(data.m_Groups[0][0].m_Text.c_str(), "scroll");
    EXPECT_EQ(data.m_Groups[0][0].m_Tracks[0].m_Keys.size(), 2u);
    ASSERT_EQ(data.m_Groups[1].size(), 1u);
    EXPECT_STREQ(data.m_Groups[1][0].m_Text.c_str(), "tile");
    ASSERT_EQ(data.m_Groups[2].size(), 1u);
    EXPECT_STREQ(data.m_Groups[2][0].m_Text.c_str(), "spin");
    for (const auto& list : data.m_Groups)
        for (const motGroupTrackData& group : list)
            EXPECT_STRNE(group.m_Text.c_str(), "old");
    ASSERT_EQ(data.m_F1.size(), 1u);
    EXPECT_STREQ(data.m_F1[0].m_SecondName.c_str(), "strength");
    ASSERT_EQ(data.m_F7To14[3].size(), 1u) << "F10";
    EXPECT_EQ(data.m_F7To14[3][0].m_Keys[0].m_Value, 2.0f);
}

TEST_F(motMotionFileDataTest, Version110NodeTracksIndexThePools)
{
    motMotionFileData data;
    ASSERT_TRUE(motRead(data, Fixture("v110.anim")));
    ASSERT_EQ(data.m_NodeTracks.size(), 2u);
    const motNodeTrackData& pelvis = data.m_NodeTracks[1];
    EXPECT_EQ(pelvis.m_PositionFirst, 2u);
    EXPECT_EQ(pelvis.m_PositionCount, 1u);
    EXPECT_EQ(data.m_PositionKeys[2].m_Z, 5.0f);
    EXPECT_EQ(data.m_RotationKeys[1].m_Z, 1.0f);
    EXPECT_EQ(data.m_RotationKeys[1].m_W, 0.0f);
}

TEST_F(motMotionFileDataTest, Version114ReadsAndWritesItsOwnBytes)
{
    const std::vector<uint8_t> bytes = Fixture("v114.anim");
    motMotionFileData data;
    ASSERT_TRUE(motRead(data, bytes));
    EXPECT_EQ(data.m_NodeTracks[0].m_Value, 7u);
    EXPECT_STREQ(data.m_NodeTracks[0].m_SecondName.c_str(), "root");
    EXPECT_EQ(data.m_F7To14[7][0].m_Keys[0].m_Value, 14.0f);
    EXPECT_EQ(motWrite(data), bytes);

    // Every older fixture written again is a version 114 file that reads back to the same bytes.
    for (const char* name : {"v100.anim", "v105.anim", "v109.anim", "v110.anim", "v113.anim"})
    {
        SCOPED_TRACE(name);
        motMotionFileData old;
        ASSERT_TRUE(motRead(old, Fixture(name)));
        const std::vector<uint8_t> today = motWrite(old);
        ASSERT_GE(today.size(), 4u);
        EXPECT_EQ(today[0], 0x72);
        motMotionFileData again;
        ASSERT_TRUE(motRead(again, today));
        EXPECT_EQ(motWrite(again), today);
    }
}

TEST_F(motMotionFileDataTest, ReadingResizesFilledListsToTheStoredCounts)
{
    motMotionFileData data;
    data.m_NodeTracks.resize(5);
    data.m_CurvesA.resize(3);
    motMotionFileData empty;
    ASSERT_TRUE(motRead(data, motWrite(empty)));
    EXPECT_TRUE(data.m_NodeTracks.empty());
    EXPECT_TRUE(data.m_CurvesA.empty());
}

TEST_F(motMotionFileDataTest, ReadingStopsAtTheFirstListThatFails)
{
    // Node tracks read whole, then curve list A claims more curves than the bytes hold: the node tracks stay,
    // curve list A and every list after it keep what they held.
    motBytes bytes;
    bytes.Open(114).U32(1).Base("Bip01").U32(102).U32(1).U32(1).U32(1);
    for (int i = 0; i < 6; ++i)
        bytes.U32(0);
    bytes.U32(0).U32(0).U32(0).U32(0x40000000);
    motMotionFileData data;
    data.m_CurvesB.resize(2);
    qkErrorManager::Get()->SetHandler({qkERR_CORRUPT_DATA, "Corrupt", nullptr});
    EXPECT_FALSE(motRead(data, bytes.m_Data));
    ASSERT_EQ(data.m_NodeTracks.size(), 1u);
    EXPECT_STREQ(data.m_NodeTracks[0].m_Name.c_str(), "Bip01");
    EXPECT_TRUE(data.m_CurvesA.empty());
    EXPECT_EQ(data.m_CurvesB.size(), 2u);

    // A list cut inside its second record keeps its first.
    motBytes cut;
    cut.Open(114).U32(2).Base("Bip01").U32(101).U32(1).U32(1).U32(1).Base("Hat");
    motMotionFileData partial;
    EXPECT_FALSE(motRead(partial, cut.m_Data));
    ASSERT_EQ(partial.m_NodeTracks.size(), 1u);
    EXPECT_STREQ(partial.m_NodeTracks[0].m_Name.c_str(), "Bip01");
}

} // namespace
