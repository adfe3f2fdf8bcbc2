// Tests of actor motions built from motion records and files: channels per list, frame range, node lists.
#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "motBinder.h"
#include "motBinderBank.h"
#include "motBytes.h"
#include "motFloatMotion.h"
#include "motMotionFileData.h"
#include "motMovieMotion.h"
#include "motSequence.h"
#include "motTransformMotion.h"
#include "qkMem.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// Takes frames and stores ticks, 160 to a frame: frame 20 becomes time 3200.
motFloatKey Key(float frame, float value)
{
    motFloatKey key;
    key.m_Time = frame * 160.0f;
    key.m_Value = value;
    return key;
}

motFloatTrackData FloatTrack(const char* name, std::vector<motFloatKey> keys)
{
    motFloatTrackData track;
    track.m_Name = name;
    for (const motFloatKey& key : keys)
        track.m_Keys.push_back(key);
    return track;
}

// Stores the frame number in m_X as well, so a test can tell from a copied key which pool entry it
// came from.
motVectorKey PoolKey(float frame)
{
    motVectorKey key;
    key.m_Time = frame * 160.0f;
    key.m_X = frame;
    return key;
}

// A motion built from the record under the path's title, bound through a bank of the test's own.
struct Built
{
    // Declared before the motion, so it is built first and destroyed last, and the motion never
    // outlives the bank it was bound through.
    motBinderBank m_Binders;
    motActorMotion m_Motion;

    Built(const motMotionFileData& data, const char* path = "walk.anim")
    {
        // The three steps go in this order: the channels must exist before their names can be
        // bound, and the node lists are made from the bound channels.
        m_Motion.Build(data, path);
        m_Motion.Bind(path, m_Binders);
        m_Motion.BuildNodeLists();
    }
};

} // namespace

TEST(motActorMotionTest, TheFrameRangeAndDurationComeFromTheChannels)
{
    struct Case
    {
        const char* m_What;
        int m_List; // 0: F9, 1: F1, 2: F3
        float m_FromFrame, m_ToFrame;
        size_t m_Channels;
        float m_First, m_Last, m_Duration;
    };
    // Twenty frames last 666.667, so a frame is a thirtieth of a second in milliseconds. The third
    // row counts its 40 frames from zero: 1333.333, where 30 frames would give 1000.
    const Case cases[] = {
        {"F9 alone builds nothing", 0, 0, 20, 0, 0, 0, 0},
        {"F1 to frame 20", 1, 0, 20, 1, 0, 20, 666.667f},
        {"frames 10 to 40: the first frame does not shorten it", 2, 10, 40, 1, 10, 40, 1333.333f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        motMotionFileData data;
        // One track with two keys goes into the list the row selects. Index 2 of m_F7To14 is F9,
        // as the array starts at F7.
        motFloatTrackData track = FloatTrack("Bip01", {Key(c.m_FromFrame, 1), Key(c.m_ToFrame, 2)});
        (c.m_List == 0 ? data.m_F7To14[2] : c.m_List == 1 ? data.m_F1 : data.m_F3).push_back(track);
        Built built(data);
        EXPECT_EQ(built.m_Motion.GetChannels().size(), c.m_Channels);
        EXPECT_FLOAT_EQ(built.m_Motion.m_FirstFrame, c.m_First);
        EXPECT_FLOAT_EQ(built.m_Motion.m_LastFrame, c.m_Last);
        EXPECT_NEAR(built.m_Motion.GetDuration(), c.m_Duration, 0.01f);
    }
}

TEST(motActorMotionTest, EveryListBecomesChannelsOfItsKindInLoadOrder)
{
    motMotionFileData data;
    data.m_NodeTracks.resize(1);
    data.m_CurvesA.resize(1);
    data.m_CurvesB.resize(1);
    data.m_CompoundTracks.resize(1);
    data.m_MultiCurveTracks.resize(1);
    data.m_CurvesC.resize(1);
    data.m_MovieTracks.resize(1);
    data.m_F1.resize(1);
    data.m_F2.resize(1);
    data.m_F3.resize(1);
    data.m_F4.resize(1);
    data.m_F5.resize(1);
    data.m_F6.resize(1);
    data.m_V1.resize(1);
    data.m_V2.resize(1);
    data.m_V3.resize(1);
    data.m_V4.resize(1);
    data.m_V5.resize(1);
    for (auto& list : data.m_F7To14)
        list.resize(1);
    for (auto& list : data.m_Groups)
        list.resize(1);
    data.m_FrameListTracks.resize(1);
    // The records are left at their defaults, with no names or keys set, and the lists still have
    // to yield their channels.
    Built built(data);
    std::vector<int32_t> kinds;
    for (const auto& channel : built.m_Motion.GetChannels())
        kinds.push_back(channel->GetKind());
    // The order is that of loading, not of the kind numbers: 7 and 8 follow 12. Comparing whole
    // vectors catches a missing, extra or misplaced channel.
    const std::vector<int32_t> expected = {0, 1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 7,
                                           8, 13, 14, 15, 16, 17, 26, 26, 26, 18, 19, 21};
    EXPECT_EQ(kinds, expected);
}

TEST(motActorMotionTest, NodeTracksTakeTheirRangeOfEachPoolAndNothingPastItsEnd)
{
    motMotionFileData data;
    for (int i = 0; i < 8; ++i)
    {
        data.m_PositionKeys.push_back(PoolKey(float(i)));
        data.m_ScaleKeys.push_back(PoolKey(float(i)));
        motRotationKey rotation;
        rotation.m_Time = float(i) * 160.0f;
        data.m_RotationKeys.push_back(rotation);
    }
    data.m_NodeTracks.resize(2);
    data.m_NodeTracks[0].m_Name = "Bip01";
    // First 5 and count 3 select entries 5, 6 and 7, which ends exactly at the end of a pool of
    // eight.
    data.m_NodeTracks[0].m_PositionFirst = data.m_NodeTracks[0].m_RotationFirst = 5;
    data.m_NodeTracks[0].m_ScaleFirst = 5;
    data.m_NodeTracks[0].m_PositionCount = data.m_NodeTracks[0].m_RotationCount = 3;
    data.m_NodeTracks[0].m_ScaleCount = 3;
    // Past the pools: the keys inside are kept, none is read beyond them.
    data.m_NodeTracks[1].m_Name = "Bip01 Head";
    data.m_NodeTracks[1].m_PositionFirst = 6;
    // In 32 bits 6 + 0xFFFFFFFF wraps round to 5, which looks as if it were inside the pool. The
    // count has to be limited to what is left after the first key, 8 - 6 = 2.
    data.m_NodeTracks[1].m_PositionCount = 0xFFFFFFFFu;
    // This start is itself past the pool, and adding 100 wraps to 84. No key may be taken.
    data.m_NodeTracks[1].m_RotationFirst = 0xFFFFFFF0u;
    data.m_NodeTracks[1].m_RotationCount = 100;
    Built built(data);
    ASSERT_EQ(built.m_Motion.GetChannels().size(), 2u);
    // The cast relies on node tracks giving transform channels, and the fatal size check above
    // covers the index.
    const auto& body = static_cast<const motTransformMotion&>(*built.m_Motion.GetChannels()[0]);
    ASSERT_EQ(body.m_Position.GetKeys().size(), 3u);
    EXPECT_FLOAT_EQ(body.m_Position.GetKeys()[0].m_X, 5.0f);
    EXPECT_FLOAT_EQ(body.m_Position.GetKeys()[2].m_X, 7.0f);
    EXPECT_EQ(body.m_Rotation.GetKeys().size(), 3u);
    EXPECT_EQ(body.m_Scale.GetKeys().size(), 3u);
    const auto& head = static_cast<const motTransformMotion&>(*built.m_Motion.GetChannels()[1]);
    ASSERT_EQ(head.m_Position.GetKeys().size(), 2u);
    EXPECT_FLOAT_EQ(head.m_Position.GetKeys()[1].m_X, 7.0f);
    EXPECT_TRUE(head.m_Rotation.GetKeys().empty());
    // The last key used by either node is entry 7, at frame 7.
    EXPECT_FLOAT_EQ(built.m_Motion.m_LastFrame, 7.0f);
}

TEST(motActorMotionTest, AMovieCurveRunsFromNoFrameToItsCountAtItsRate)
{
    struct Case
    {
        float m_Rate;
        float m_EndTicks;
    };
    // With 25 movie frames at rate 2.5 the curve lasts 10 frames, and 10 * 160 = 1600 ticks. Rates
    // that give no usable end put it at 0.
    const Case cases[] = {
        {2.5f, 1600.0f},
        {0.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {1e-40f, 0.0f}, // so small a rate puts the end past every finite time
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Rate);
        motMotionFileData data;
        data.m_MovieTracks.resize(1);
        data.m_MovieTracks[0].m_Name = "Screen";
        data.m_MovieTracks[0].m_Text = "news";
        data.m_MovieTracks[0].m_FrameCount = 25;
        data.m_MovieTracks[0].m_Rate = c.m_Rate;
        Built built(data);
        ASSERT_EQ(built.m_Motion.GetChannels().size(), 1u);
        const auto& movie = static_cast<const motMovieMotion&>(*built.m_Motion.GetChannels()[0]);
        // There are two keys even when the curve has no length, so code reading the channel finds
        // a start and an end in every case.
        ASSERT_EQ(movie.m_Curve.GetKeys().size(), 2u);
        EXPECT_FLOAT_EQ(movie.m_Curve.GetKeys()[0].m_Time, 0.0f);
        EXPECT_FLOAT_EQ(movie.m_Curve.GetKeys()[1].m_Time, c.m_EndTicks);
        // The end value is the frame count whatever the rate; only the time of the key depends on
        // the rate.
        EXPECT_FLOAT_EQ(movie.m_Curve.GetKeys()[1].m_Value, 25.0f);
        EXPECT_STREQ(movie.m_Text.c_str(), "news");
        EXPECT_FLOAT_EQ(built.m_Motion.m_LastFrame, c.m_EndTicks / 160.0f);
    }
}

TEST(motActorMotionTest, NodeListsHoldEachNamesChannelsAndTheBinderIsSharedByTitle)
{
    motBinderBank binders;
    motMotionFileData first, second;
    first.m_F1.push_back(FloatTrack("Bip01", {Key(0, 1)}));
    first.m_CurvesC.resize(1);
    // Lower case on purpose, to meet the Bip01 of the F1 track under one node.
    first.m_CurvesC[0].m_Name = "bip01";
    second.m_F1.push_back(FloatTrack("Bip01", {Key(0, 1)}));
    second.m_F2.push_back(FloatTrack("Hat", {Key(0, 1)}));
    motActorMotion a, b;
    a.Build(first, "a/run.anim");
    a.Bind("a/run.anim", binders);
    a.BuildNodeLists();
    b.Build(second, "b/run.anim");
    b.Bind("b/run.anim", binders);
    b.BuildNodeLists();

    // The folders differ but both titles are run, and the title alone picks the binder.
    EXPECT_EQ(a.GetBinder(), b.GetBinder());
    // The first motion was bound when only Bip01 was known. Binding the second added Hat to the
    // same binder, so the count seen through the first grows as well.
    EXPECT_EQ(a.GetBinder()->GetCount(), 2u);
    // Names that differ in case are one node: both channels in load order (curve list C before F1).
    ASSERT_EQ(a.GetNodeMotions("BIP01").size(), 2u);
    EXPECT_EQ(a.GetNodeMotions("BIP01")[0]->GetKind(), motKIND_VISIBILITY);
    EXPECT_EQ(a.GetNodeMotions("BIP01")[1]->GetKind(), motKIND_GRAVITY);
    // Only the second motion brought the hat in: the first answers the empty list.
    EXPECT_TRUE(a.GetNodeMotions("Hat").empty());
    EXPECT_EQ(b.GetNodeMotions("Hat").size(), 1u);
    EXPECT_TRUE(b.GetNodeMotions("Nobody").empty());
    // The node lists belong to each motion and do not grow with the shared binder: one list here
    // against two for the motion that has the hat.
    EXPECT_EQ(a.GetNodeListCount(), 1u);
    EXPECT_EQ(b.GetNodeListCount(), 2u);
}

// The kept answer for a name held in place is the binder's, and follows the text when the place is reused.
TEST(motActorMotionTest, TheKeptListOfANameFollowsItsTextAndTheRebuiltLists)
{
    motBinderBank binders;
    motMotionFileData data;
    data.m_F1.push_back(FloatTrack("Bip01", {Key(0, 1)}));
    data.m_F2.push_back(FloatTrack("Hat", {Key(0, 1)}));
    motActorMotion motion;
    motion.Build(data, "kept.anim");
    motion.Bind("kept.anim", binders);
    motion.BuildNodeLists();
    qkString name("bip01");
    // Compares addresses, not contents: the kept answer has to be the very list the plain lookup
    // returns.
    EXPECT_EQ(&motion.GetNodeMotionsKept(name), &motion.GetNodeMotions(name));
    EXPECT_EQ(motion.GetNodeMotionsKept(name).size(), 1u);
    name = "Hat"; // the same place, another text
    ASSERT_EQ(motion.GetNodeMotionsKept(name).size(), 1u);
    EXPECT_EQ(motion.GetNodeMotionsKept(name)[0]->GetKind(), motKIND_WIND);
    name = "Nobody";
    // A name without a node gets the empty list and must not inherit the answer kept for Hat in
    // the same place.
    EXPECT_TRUE(motion.GetNodeMotionsKept(name).empty());
    name = "Hat";
    motion.BuildNodeLists(); // rebuilt lists: nothing kept points into the old ones
    EXPECT_EQ(&motion.GetNodeMotionsKept(name), &motion.GetNodeMotions(name));
}

// Many names kept at once (the table grows past its first slots many times): each keeps its own answer, asked
// again in another order.
TEST(motActorMotionTest, ManyKeptNamesKeepTheirOwnLists)
{
    motBinderBank binders;
    motMotionFileData data;
    data.m_F1.push_back(FloatTrack("Bone7", {Key(0, 1)}));
    data.m_F2.push_back(FloatTrack("Bone900", {Key(0, 1)}));
    motActorMotion motion;
    motion.Build(data, "many.anim");
    motion.Bind("many.anim", binders);
    motion.BuildNodeLists();
    // All names are stored before the first lookup. Answers are kept by the place of a name, and a
    // growing vector would move its strings to other places.
    std::vector<qkString> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back(qkString(("Bone" + std::to_string(i)).c_str()));
    for (const qkString& name : names)
        EXPECT_EQ(&motion.GetNodeMotionsKept(name), &motion.GetNodeMotions(name)) << name.c_str();
    // Walks from 999 down to 0. The test comes before the decrement takes effect in the body, so
    // the unsigned index is never used after wrapping.
    for (size_t i = names.size(); i-- > 0;)
        ASSERT_EQ(&motion.GetNodeMotionsKept(names[i]), &motion.GetNodeMotions(names[i])) << i;
    // Only Bone7 and Bone900 have channels. Checking their kinds and the empty Bone8 shows that
    // the answers were not mixed up between names.
    ASSERT_EQ(motion.GetNodeMotionsKept(names[7]).size(), 1u);
    EXPECT_EQ(motion.GetNodeMotionsKept(names[7])[0]->GetKind(), motKIND_GRAVITY);
    EXPECT_EQ(motion.GetNodeMotionsKept(names[900])[0]->GetKind(), motKIND_WIND);
    EXPECT_TRUE(motion.GetNodeMotionsKept(names[8]).empty());
}

TEST(motActorMotionTest, AMotionOfALengthAnimatesNothingAndLastsThatLong)
{
    for (int64_t length : {int64_t(0), int64_t(10), int64_t(300), int64_t(1000), int64_t(1200)})
    {
        // This constructor takes the length as given, with no record, binder or node lists behind
        // it, and the lookups must still answer.
        motActorMotion motion("walk", length);
        EXPECT_EQ(motion.GetLength(), length);
        EXPECT_TRUE(motion.GetChannels().empty());
        EXPECT_TRUE(motion.GetNodeMotions("Bip01").empty());
        motion.FireSequences(nullptr, 0.0f, 10.0f); // no sequence list: nothing happens
    }
}

TEST(motActorMotionTest, TheBankReadsAMotionFileOnceForEveryPathOfItsName)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("motActorMotion"));
    // Only folder x is made. The later request through folder y can succeed only because the bank
    // goes by the file name.
    std::filesystem::create_directories(folder.Path() / "data" / "x");
    motMotionFileData data;
    data.m_F1.push_back(FloatTrack("Bip01", {Key(0, 1), Key(20, 2)}));
    data.m_SequenceTracks.resize(1);
    const std::vector<uint8_t> bytes = motWrite(data);
    // The temporary stream closes at the end of the statement, so all bytes are on disk before the
    // bank reads them. Binary mode keeps them unchanged.
    std::ofstream(folder.Path() / "data" / "x" / "walk.anim", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    motActorMotionBank bank;
    boost::shared_ptr<motActorMotion> first, second;
    bank.Get(first, (folder.Path().string() + "\\DATA\\X\\WALK.ANIM").c_str(), false);
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetName().c_str(), "WALK");
    ASSERT_EQ(first->GetChannels().size(), 1u);
    EXPECT_EQ(first->GetNodeMotions("bip01").size(), 1u);
    // The last key at frame 20 gives 666.667 milliseconds, which is rounded to the whole number
    // 667.
    EXPECT_EQ(first->GetLength(), 667);
    ASSERT_NE(first->GetSequences(), nullptr); // sequence records make a list, empty without factories
    EXPECT_EQ(first->GetSequences()->GetCount(), 0u);
    bank.Get(second, (folder.Path().string() + "/data/y/walk.anim").c_str(), false);
    // The same object comes back, and the count of one below confirms that the second path added
    // no entry.
    EXPECT_EQ(second, first);
    EXPECT_EQ(bank.GetCount(), 1u);
}
