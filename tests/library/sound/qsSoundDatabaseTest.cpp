// Tests of the sound database: eviction by priority, the stream slots, the 3-D distance rules and file images.
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundListener.h"
#include "qsSoundTestWorld.h"

// Asks an engine on the null runtime for sounds by entry name and checks which of them get a slot,
// how loud they are and when their file images are loaded and freed. Each test builds its own
// world, so slots and use counts start from nothing. A requested priority of -1 leaves the entry's
// own priority in force, and a returned -1 means no sound. The low 16 bits of a handle are its
// slot. Distance changes and the freeing of ended sounds are checked after an update, since that
// is where they take effect.
TEST(qsSoundDatabase, AFullTableGivesWayOnlyToAHigherPriority)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    qsSoundDatabase& database = world.Database();
    // Slots 0 ... 199: two of priority 10 (slots 5 and 9), the rest 100.
    for (int i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        ASSERT_TRUE(engine.IsValid(engine.LoadSound(qkString(i == 5 || i == 9 ? "LOW" : "TONE"), -1))) << i;
    EXPECT_EQ(database.GetLiveCount(), qsSoundDatabase::SLOT_COUNT);
    // Kept to show later that the second low sound survived the eviction.
    const int32_t slot9 = database.GetSlot(9)->GetHandle();
    // Priority 10 does not beat 10: nothing is evicted, no sound.
    EXPECT_EQ(engine.LoadSound(qkString("SHORT"), 10), -1);
    EXPECT_EQ(database.GetLiveCount(), qsSoundDatabase::SLOT_COUNT);
    // Priority 50 takes the first of the two.
    const int32_t handle = engine.LoadSound(qkString("SHORT"), 50);
    ASSERT_TRUE(engine.IsValid(handle));
    // Slots 5 and 9 are equally low, and the lower slot number loses.
    EXPECT_EQ(handle & 0xFFFF, 5);
    EXPECT_TRUE(engine.IsValid(slot9));
    // Still full: one sound went out and one came in.
    EXPECT_EQ(database.GetLiveCount(), qsSoundDatabase::SLOT_COUNT);
}

TEST(qsSoundDatabase, At32StreamsTheNextGetsNoSoundUntilOneIsFreed)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    std::vector<int32_t> streams;
    for (int i = 0; i < qsSoundDatabase::STREAM_SLOT_COUNT; ++i)
    {
        streams.push_back(engine.LoadSound(qkString("OGG"), -1));
        ASSERT_TRUE(engine.IsValid(streams.back())) << i;
    }
    // The ordinary table has plenty of room at this point; it is the separate limit on streams
    // that refuses the sound.
    EXPECT_FALSE(engine.IsValid(engine.LoadSound(qkString("MP3"), -1)));
    // Streams fill their slots in the order of loading, so the eighth handle sits in stream slot
    // 7.
    engine.ReleaseSound(streams[7]);
    EXPECT_EQ(world.Database().GetStreamHandle(7), -1);
    const int32_t next = engine.LoadSound(qkString("MP3"), -1);
    EXPECT_TRUE(engine.IsValid(next));
    // The next stream takes the gap, whatever its file format.
    EXPECT_EQ(world.Database().GetStreamHandle(7), next);
}

TEST(qsSoundDatabase, DistanceLowersTheVolumeAndThePriorityOf3DSounds)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    // Minimum 10, maximum 110.
    qsSoundWave* sound = engine.GetSound(engine.PlaySound(qkString("TONE3D")));
    ASSERT_NE(sound, nullptr);
    float minimum = 0.0f;
    float maximum = 0.0f;
    sound->GetDistances(minimum, maximum);
    EXPECT_EQ(minimum, 10.0f);
    EXPECT_EQ(maximum, 110.0f);
    // The volume is full up to the minimum and zero from the maximum on. At 60 the sound is
    // halfway, (60 - 10) / 100 = 0.5, and the level 0.75 equals 1 - 0.5 * 0.5, where a straight
    // line would give 0.5.
    const struct
    {
        float m_Distance;
        float m_Level;
    } volumes[] = {{5.0f, 1.0f}, {10.0f, 1.0f}, {60.0f, 0.75f}, {110.0f, 0.0f}, {111.0f, 0.0f}};
    for (const auto& c : volumes)
    {
        SCOPED_TRACE(c.m_Distance);
        // Sound and listener share y and z, so the x offset alone is the distance: 63 against 3
        // makes 60.
        sound->SetPosition3D(3.0f + c.m_Distance, 4.0f, 0.0f);
        world.Engine().GetListener()->SetPosition(3.0f, 4.0f, 0.0f);
        // An update of no time works out the distance again without moving the sound onwards.
        world.Database().Update(0.0f);
        float left = -1.0f;
        float right = -1.0f;
        sound->GetVolumeLevels(left, right);
        EXPECT_NEAR(left, c.m_Level, 1e-5f);
        EXPECT_EQ(left, right);
    }
    // Priority 100 and maximum 200: 50 at 280 units, 0 at 500, 100 inside.
    qsSoundWave* far = engine.GetSound(engine.PlaySound(qkString("FAR3D")));
    ASSERT_NE(far, nullptr);
    // The loop above left the listener at (3, 4, 0), which would falsify the distances below.
    world.Engine().GetListener()->SetPosition(0.0f, 0.0f, 0.0f);
    const struct
    {
        float m_Distance;
        int32_t m_Priority;
    } priorities[] = {{100.0f, 100}, {280.0f, 50}, {500.0f, 0}};
    for (const auto& c : priorities)
    {
        SCOPED_TRACE(c.m_Distance);
        far->SetPosition3D(0.0f, c.m_Distance, 0.0f);
        world.Database().Update(0.0f);
        EXPECT_EQ(far->GetPriority(), c.m_Priority);
    }
}

TEST(qsSoundDatabase, SoundsOfAnEntryShareOneImageFreedWithTheLast)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    qsSoundDatabaseElement* entry = world.Database().Find(qkString("SHORT"));
    ASSERT_NE(entry, nullptr);
    // Finding an entry loads nothing; the first sound made from it does.
    EXPECT_EQ(entry->GetImage(), nullptr);
    const int32_t a = engine.LoadSound(qkString("SHORT"), -1);
    const uint8_t* image = entry->GetImage();
    ASSERT_NE(image, nullptr);
    const int32_t b = engine.LoadSound(qkString("SHORT"), -1);
    // The second sound uses the same memory and only raises the use count.
    EXPECT_EQ(entry->GetImage(), image);
    EXPECT_EQ(entry->GetUseCount(), 2);
    engine.ReleaseSound(a);
    EXPECT_NE(entry->GetImage(), nullptr);
    engine.ReleaseSound(b);
    EXPECT_EQ(entry->GetImage(), nullptr);

    qsSoundDatabaseElement* kept = world.Database().Find(qkString("KEPT"));
    engine.ReleaseSound(engine.LoadSound(qkString("KEPT"), -1));
    // This entry holds on to its image although its only sound has been released.
    EXPECT_NE(kept->GetImage(), nullptr);
}

TEST(qsSoundDatabase, AMissingFileIsReportedAndItsSoundPlaysNothing)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    // Made after the world, so only reports from playing are counted.
    qkMemReportCatcher catcher({qkERR_FAILED});
    const int32_t handle = world.Engine().PlaySound(qkString("MISSING"));
    ASSERT_EQ(catcher.Count(), 1u);
    // A result of 0 from rfind with position 0 means that the message starts with this text; the
    // path behind it may vary.
    EXPECT_EQ(catcher.Last().m_Message.rfind("qsSoundDatabaseElement::Load () : cannot find file ", 0), 0u);
    // The sound exists although it has no data. It counts as ended, so the next update frees it.
    EXPECT_TRUE(world.Engine().IsValid(handle));
    world.Engine().Update(0.02f);
    EXPECT_FALSE(world.Engine().IsValid(handle));
}

TEST(qsSoundDatabase, ABrokenSampleIsReportedWithItsFile)
{
    // A file that is no sound: the definition file of the data folder itself.
    qsSoundTestWorld other(pfSoundMode::Null, "[BROKEN]\nFILENAME = " + std::string(VH_DATA_DIR) + "/sounddb.ini\n");
    // An unreadable file is told as a warning, while a missing one is reported as failed.
    qkMemReportCatcher catcher({qkERR_WARNING});
    const int32_t handle = other.Engine().PlaySound(qkString("BROKEN"));
    ASSERT_GE(catcher.Count(), 1u);
    EXPECT_NE(catcher.Last().m_Message.find("sounddb.ini"), std::string::npos) << catcher.Last().m_Message;
    other.Engine().Update(0.02f);
    EXPECT_FALSE(other.Engine().IsValid(handle));
}

TEST(qsSoundDatabase, TheBundledDefinitionsLoadAndPlay)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    // Both levels are caught, so neither a value out of range nor a failed load can pass
    // unnoticed.
    qkMemReportCatcher catcher({qkERR_WARNING, qkERR_FAILED});
    ASSERT_TRUE(world.Engine().LoadDatabase(qkString((std::string(VH_DATA_DIR) + "/sounddb.ini").c_str())));
    EXPECT_EQ(catcher.Count(), 0u) << "the bundled definitions hold only sound values";
    for (const char* name :
         {"UI_CLICK", "UI_TONE", "UI_WELCOME", "LIGHTMESSAGE", "GAME_NOISE", "AMB_GARDEN", "AMB_WATER", "AMB_KNOCK",
          "MUSIC_TRACK01", "MUSIC_TRACK02", "MUSIC_QB9_01_MIX", "MUSIC_QB9_08_MIX"})
        EXPECT_NE(world.Database().Find(qkString(name)), nullptr) << name;
    // Their files name the program folder's ../data; the data folder's own copy is read here.
    EXPECT_EQ(world.Database().Find(qkString("UI_CLICK"))->GetFileName(), qkString("..\\data\\sound\\ui\\click.wav"));
    // One setting is read from each of four entries, to see that the keys of the file reach their
    // fields.
    EXPECT_EQ(world.Database().Find(qkString("UI_CLICK"))->GetSettings().m_KeepInMemory, 1);
    EXPECT_EQ(world.Database().Find(qkString("UI_WELCOME"))->GetSettings().m_StartDelay, 500);
    EXPECT_EQ(world.Database().Find(qkString("MUSIC_QB9_05_MIX"))->GetSettings().m_Streaming, 1);
    EXPECT_EQ(world.Database().Find(qkString("AMB_WATER"))->GetSettings().m_Is3D, 1);
}
