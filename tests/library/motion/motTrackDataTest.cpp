// Tests of the motion track records: the stored form of each record in every version it has had.
#include "motBytes.h"
#include "motCompoundTrackData.h"
#include "motGroupTrackData.h"
#include "motMovieTrackData.h"
#include "motMultiCurveTrackData.h"
#include "motNodeTrackData.h"
#include "motSequenceTrackData.h"
#include "qkErrorManager.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

namespace {

// The damaged inputs below report through the error registry; the tests look at what was read.
class motTrackDataTest : public ::testing::Test
{
protected:
    void SetUp() override { qkErrorManager::Get()->SetHandler({qkERR_CORRUPT_DATA, "Corrupt", nullptr}); }
};

TEST_F(motTrackDataTest, NodeTrackWrittenTodayIsBaseVersion102ThreeWordsSixWords)
{
    motNodeTrackData track;
    track.m_Name = "Bip01";
    track.m_Value = 5;
    track.m_SecondName = "root";
    track.m_PositionFirst = 1;
    track.m_PositionCount = 2;
    track.m_RotationFirst = 3;
    track.m_RotationCount = 4;
    track.m_ScaleFirst = 5;
    track.m_ScaleCount = 6;
    motBytes expected;
    expected.Base("Bip01", 5, "root").U32(102).U32(1).U32(1).U32(1);
    for (uint32_t word = 1; word <= 6; ++word)
        expected.U32(word);
    EXPECT_EQ(motWrite(track), expected.m_Data);
}

TEST_F(motTrackDataTest, NodeTrackOfEachVersionWord)
{
    // version word, bytes after it, the three words and the position range expected.
    struct Row
    {
        uint32_t m_Version;
        std::vector<uint32_t> m_After;
        uint32_t m_Words[3];
        uint32_t m_PositionFirst, m_PositionCount;
    };
    const Row rows[] = {
        {100, {}, {1, 1, 1}, 0, 0},
        {101, {7, 8, 9}, {7, 8, 9}, 0, 0},
        {102, {7, 8, 9, 4, 2, 0, 0, 0, 0}, {7, 8, 9}, 4, 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Version);
        motBytes bytes;
        bytes.Base("Bip01").U32(row.m_Version);
        for (uint32_t word : row.m_After)
            bytes.U32(word);
        motNodeTrackData track;
        uint32_t left = 1;
        ASSERT_TRUE(motRead(track, bytes.m_Data, &left));
        EXPECT_EQ(left, 0u);
        EXPECT_STREQ(track.m_Name.c_str(), "Bip01");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(track.m_Words[i], row.m_Words[i]);
        EXPECT_EQ(track.m_PositionFirst, row.m_PositionFirst);
        EXPECT_EQ(track.m_PositionCount, row.m_PositionCount);
        EXPECT_EQ(track.m_RotationCount, 0u);
        EXPECT_EQ(track.m_ScaleCount, 0u);
    }
}

TEST_F(motTrackDataTest, BaseSectionOfVersion100HasNoSecondName)
{
    motBytes bytes;
    bytes.Open(100).Str("Camera01").U32(3).Close().U32(0);
    motCurveTrackData track;
    track.m_SecondName = "stale";
    uint32_t left = 1;
    ASSERT_TRUE(motRead(track, bytes.m_Data, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_STREQ(track.m_Name.c_str(), "Camera01");
    EXPECT_EQ(track.m_Value, 3u);
    EXPECT_TRUE(track.m_Keys.empty());
}

TEST_F(motTrackDataTest, CompoundTrackAt100HasNoFifthList)
{
    motBytes bytes;
    bytes.Base("Light01").U32(100).U32(1).F32(0).F32(1).U32(0).U32(0).U32(1).F32(0).F32(1).F32(2).F32(3);
    motCompoundTrackData track;
    track.m_Keys5.push_back({0.0f, 9.0f});
    uint32_t left = 1;
    ASSERT_TRUE(motRead(track, bytes.m_Data, &left));
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(track.m_Keys1.size(), 1u);
    EXPECT_EQ(track.m_Keys1[0].m_Value, 1.0f);
    ASSERT_EQ(track.m_Keys4.size(), 1u);
    EXPECT_EQ(track.m_Keys4[0].m_Z, 3.0f);
    EXPECT_EQ(track.m_Keys5.size(), 1u) << "a list that is not stored is not touched";

    // Written today the fifth list follows, after the version word 101.
    motCompoundTrackData fresh;
    motBytes today;
    today.Base("").U32(101).U32(0).U32(0).U32(0).U32(0).U32(0);
    EXPECT_EQ(motWrite(fresh), today.m_Data);
}

TEST_F(motTrackDataTest, GroupSectionsOfEachVersion)
{
    // A legacy curve: version word, one key of version word, eight words and two bytes.
    auto legacy = [](motBytes& bytes) {
        bytes.U32(100).U32(1).U32(100);
        for (int i = 0; i < 8; ++i)
            bytes.U32(0xAAAAAAAA);
        bytes.U8(1).U8(2);
    };
    struct Row
    {
        uint32_t m_Version;
        const char* m_Text;
        size_t m_MemberKeys;
    };
    const Row rows[] = {{100, "", 0}, {101, "scroll", 0}, {102, "scroll", 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Version);
        motBytes bytes;
        bytes.Base("Mesh01").Open(row.m_Version);
        if (row.m_Version < 102)
        {
            for (int i = 0; i < 5; ++i)
                legacy(bytes);
        }
        if (row.m_Version >= 101)
            bytes.Str("scroll");
        if (row.m_Version >= 102)
        {
            for (int i = 0; i < 5; ++i)
            {
                bytes.Open(100).Base("U").U32(i == 0 ? 1 : 0);
                if (i == 0)
                    bytes.F32(0).F32(4);
                bytes.Close();
            }
        }
        bytes.Close();
        motGroupTrackData group;
        uint32_t left = 1;
        ASSERT_TRUE(motRead(group, bytes.m_Data, &left));
        EXPECT_EQ(left, 0u);
        EXPECT_STREQ(group.m_Text.c_str(), row.m_Text);
        EXPECT_EQ(group.m_Tracks[0].m_Keys.size(), row.m_MemberKeys);
    }
    // Written today: no legacy curves.
    motGroupTrackData fresh;
    motBytes today;
    today.Base("").Open(102).Str("");
    for (int i = 0; i < 5; ++i)
        today.Open(100).Base("").U32(0).Close();
    today.Close();
    EXPECT_EQ(motWrite(fresh), today.m_Data);
}

TEST_F(motTrackDataTest, MultiCurveTrackOfNoCurveIs100BaseZero)
{
    motMultiCurveTrackData track;
    motBytes expected;
    expected.U32(100).Base("").U32(0);
    EXPECT_EQ(motWrite(track), expected.m_Data);
}

TEST_F(motTrackDataTest, SequenceAndMovieMagicWords)
{
    motSequenceTrackData sequence;
    sequence.m_Sequences.resize(1);
    sequence.m_Sequences[0].m_Name = "STEP";
    sequence.m_Sequences[0].m_Entries.push_back({3, qkString("left")});
    motBytes seqn;
    seqn.U32(0x4E514553).U32(101).Base("").U32(1).U32(100).Str("STEP").U32(1).U32(3).Str("left");
    EXPECT_EQ(motWrite(sequence), seqn.m_Data);

    motMovieTrackData movie;
    movie.m_Text = "intro.avi";
    movie.m_FrameCount = 25;
    movie.m_Rate = 1.5f;
    movie.m_Flag = 1;
    motBytes movi;
    movi.Base("").U32(0x49564F4D).U32(100).Str("intro.avi").U32(25).F32(1.5f).U8(1);
    EXPECT_EQ(motWrite(movie), movi.m_Data);

    // Read back with other magic words: they are not checked.
    movi.m_Data[22] ^= 0xFF; // the first byte of "MOVI", after the 22 bytes of the base
    motMovieTrackData again;
    ASSERT_TRUE(motRead(again, movi.m_Data));
    EXPECT_EQ(again.m_FrameCount, 25u);
    EXPECT_EQ(again.m_Rate, 1.5f);
}

TEST_F(motTrackDataTest, CountsLongerThanTheDataAreRefused)
{
    // A curve claiming a billion keys in a few bytes: refused before anything is reserved.
    motBytes bytes;
    bytes.Base("Camera01").U32(1000000000).F32(0).F32(1);
    motCurveTrackData curve;
    curve.m_Keys.push_back({1.0f, 2.0f});
    EXPECT_FALSE(motRead(curve, bytes.m_Data));
    EXPECT_EQ(curve.m_Keys.size(), 1u);

    // Exactly as many keys as the bytes hold is accepted.
    motBytes exact;
    exact.Base("Camera01").U32(1).F32(0).F32(1);
    EXPECT_TRUE(motRead(curve, exact.m_Data));
    EXPECT_EQ(curve.m_Keys.size(), 1u);

    // A multi-curve track whose curve count is too large.
    motBytes curves;
    curves.U32(100).Base("Face").U32(0x10000000);
    motMultiCurveTrackData multi;
    EXPECT_FALSE(motRead(multi, curves.m_Data));
    EXPECT_TRUE(multi.m_Curves.empty());
}

TEST_F(motTrackDataTest, CopiesAreDeep)
{
    motGroupTrackData group;
    group.m_Text = "scroll";
    group.m_Tracks[2].m_Keys.push_back({0.0f, 1.0f});
    motGroupTrackData copy = group;
    group.m_Text = "other";
    group.m_Tracks[2].m_Keys.clear();
    EXPECT_STREQ(copy.m_Text.c_str(), "scroll");
    EXPECT_EQ(copy.m_Tracks[2].m_Keys.size(), 1u);
}

} // namespace
