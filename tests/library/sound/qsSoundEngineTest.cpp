// Tests of the sound engine: handles, volumes, pan, fades, start delays and streams, on the null and the
// loopback runtimes.
#include "pfSoundSample.h"
#include "qkErrorManager.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qsListener3DParams.h"
#include "qsSound3DParams.h"
#include "qsSoundListener.h"
#include "qsSoundStream.h"
#include "qsSoundTestWorld.h"

#include <algorithm>

namespace {

// Plays sounds through the engine and checks the outcome on three sides: the state of the sound,
// the calls noted by the driver and, on the loopback runtime, the signal that comes out. A handle
// is turned into a sound by GetSound, which gives null once the handle is stale. Updates carry
// fades and start delays forward and free what has ended, so a sound pointer must not be used
// after the update that frees it. Update takes seconds, whereas Run takes milliseconds.
bool Recorded(const pfSoundDriver& driver, const std::string& line)
{
    const std::vector<std::string>& calls = driver.GetCalls();
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

// The handle must be valid, as the sound is used without a check. Both sides have to be equally
// loud, so this serves only for sounds that are not panned; the -1 would show that nothing was
// written.
float LevelOf(qsSoundEngine& engine, int32_t handle)
{
    float left = -1.0f;
    float right = -1.0f;
    engine.GetSound(handle)->GetVolumeLevels(left, right);
    EXPECT_EQ(left, right);
    return left;
}

} // namespace

TEST(qsSoundEngineHandles, AStaleHandleNeverReachesTheSoundThatTookItsSlot)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    const int32_t first = engine.LoadSound(qkString("SHORT"), -1);
    ASSERT_TRUE(engine.IsValid(first));
    EXPECT_TRUE(engine.ReleaseSound(first));
    const int32_t second = engine.LoadSound(qkString("SHORT"), -1);
    ASSERT_TRUE(engine.IsValid(second));
    EXPECT_EQ(second & 0xFFFF, first & 0xFFFF); // the same slot
    // Both handles name the same slot and differ in the serial in their upper 16 bits. That
    // difference is what exposes the old one.
    EXPECT_FALSE(engine.IsValid(first));
    EXPECT_EQ(engine.GetSound(first), nullptr);
    EXPECT_EQ(world.Database().GetLiveCount(), 1);

    // Names the database does not hold make nothing.
    EXPECT_EQ(engine.LoadSound(qkString("NO_SUCH"), -1), -1);
    EXPECT_EQ(engine.PlaySound(qkString("")), -1);
    EXPECT_EQ(world.Database().GetLiveCount(), 1);
    EXPECT_FALSE(engine.IsValid(-1));
    // Names match without regard to case.
    EXPECT_EQ(world.Database().Find(qkString("sHoRt")), world.Database().Find(qkString("SHORT")));
}

TEST(qsSoundEngineHandles, SerialsPassTheSignBitAndWrapButNeverMakeMinusOne)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    // A serial of 32768 sets the top bit and makes the handle negative, yet it must stay valid, so
    // a sign test cannot tell good handles from bad. 65535 is skipped and 0 follows 65534, because
    // all ones in the upper half could form -1 together with a low half of all ones.
    const struct
    {
        uint32_t m_Before;
        uint32_t m_Serial;
    } cases[] = {{32766, 32767}, {32767, 32768}, {65533, 65534}, {65534, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Serial);
        // The next sound gets the serial after this one.
        qsSoundDatabase::SetSerial(c.m_Before);
        const int32_t handle = engine.LoadSound(qkString("SHORT"), -1);
        // The shift is done unsigned; a negative handle would otherwise bring its sign bits down
        // with it.
        EXPECT_EQ(uint32_t(handle) >> 16, c.m_Serial);
        EXPECT_NE(handle, -1);
        EXPECT_TRUE(engine.IsValid(handle));
        engine.ReleaseSound(handle);
    }
}

TEST(qsSoundEngineVolumes, MasterZeroSilencesAndAHundredRestores)
{
    qsSoundTestWorld world(pfSoundMode::Loopback);
    qsSoundEngine& engine = world.Engine();
    const int32_t handle = engine.PlaySound(qkString("TONE"));
    ASSERT_TRUE(engine.IsValid(handle));
    // Gives the sound time to come through before it is measured, as do the shorter runs after
    // each volume change.
    world.Run(40.0f);
    const double full = vhRms(world.Listen(200.0f));
    // Later measurements are divided by this one, so silence here would make them meaningless.
    ASSERT_GT(full, 0.05);
    engine.SetMasterVolume(0);
    world.Run(20.0f);
    EXPECT_LT(vhRms(world.Listen(200.0f)), 1e-4);
    engine.SetMasterVolume(100);
    world.Run(20.0f);
    EXPECT_NEAR(vhDecibels(vhRms(world.Listen(200.0f)) / full), 0.0, 0.5);
    // A sound's volume of 50 percent halves what is heard.
    engine.GetSound(handle)->SetVolume(50);
    world.Run(20.0f);
    // Half the amplitude is 20 * log10(0.5) = -6.02 decibels.
    EXPECT_NEAR(vhDecibels(vhRms(world.Listen(200.0f)) / full), -6.02, 0.5);
}

TEST(qsSoundEngineVolumes, ACategoryVolumeReachesLiveAndLaterSoundsOfItsKind)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    // One live sound of each kind: a plain one counts as interface, a 3-D one as in-game and a
    // stream as music.
    const int32_t interface = engine.PlaySound(qkString("TONE"));
    const int32_t inGame = engine.PlaySound(qkString("TONE3D"));
    const int32_t music = engine.PlaySound(qkString("OGG"));
    ASSERT_TRUE(engine.IsValid(interface) && engine.IsValid(inGame) && engine.IsValid(music));
    const struct
    {
        void (qsSoundEngine::*m_Set)(uint8_t);
        int32_t m_Live;
        const char* m_Later;
    } cases[] = {{&qsSoundEngine::SetInterfaceVolume, interface, "TONE"},
                 {&qsSoundEngine::SetInGameVolume, inGame, "TONE3D"},
                 {&qsSoundEngine::SetMusicVolume, music, "MP3"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Later);
        // Taken anew in each round because earlier rounds leave their category at 40: in the
        // second one the interface sound already stands at 0.4.
        const float others[3] = {LevelOf(engine, interface), LevelOf(engine, inGame), LevelOf(engine, music)};
        (engine.*c.m_Set)(40);
        EXPECT_FLOAT_EQ(LevelOf(engine, c.m_Live), 0.4f);
        const int32_t handles[3] = {interface, inGame, music};
        for (int k = 0; k < 3; ++k)
        {
            if (handles[k] != c.m_Live)
            {
                EXPECT_FLOAT_EQ(LevelOf(engine, handles[k]), others[k]);
            }
        }
        // Sounds made after the change have to start with the category's volume too, not only
        // those alive when it was set.
        const int32_t later = engine.LoadSound(qkString(c.m_Later), -1);
        ASSERT_TRUE(engine.IsValid(later));
        EXPECT_EQ(engine.GetSound(later)->GetCategoryVolume(), 40);
        engine.ReleaseSound(later);
    }
}

TEST(qsSoundEngineWaves, PanGoesToTheRuntimeAndBackAndIsRefusedIn3D)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    qsSoundWave* sound = engine.GetSound(engine.PlaySound(qkString("TONE")));
    ASSERT_NE(sound, nullptr);
    // The range -10000 ... 10000 is mapped to 0 ... 1 for the runtime: 5000 becomes (5000 + 10000)
    // / 20000 = 0.75.
    const struct
    {
        int32_t m_Pan;
        float m_Runtime;
    } cases[] = {{-10000, 0.0f}, {0, 0.5f}, {10000, 1.0f}, {5000, 0.75f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Pan);
        sound->SetPan(c.m_Pan);
        float volume = 0.0f;
        float pan = 0.0f;
        world.Driver().GetSampleVolumePan(sound->GetSample(), volume, pan);
        EXPECT_FLOAT_EQ(pan, c.m_Runtime);
        // Panning must leave the volume as it was.
        EXPECT_FLOAT_EQ(volume, 1.0f);
        EXPECT_EQ(sound->GetPan(), c.m_Pan);
    }
    qsSoundWave* placed = engine.GetSound(engine.PlaySound(qkString("TONE3D")));
    ASSERT_NE(placed, nullptr);
    // Both calls are reported under the code -2, which the catcher takes as unsigned.
    qkMemReportCatcher catcher({uint32_t(-2)});
    // The getter is refused as well and answers 0.
    EXPECT_EQ(placed->GetPan(), 0);
    placed->SetPan(10000);
    ASSERT_EQ(catcher.Count(), 2u);
    EXPECT_EQ(catcher.All()[0].m_Message, "qsSoundWave::GetPan   Invalid method called");
    EXPECT_EQ(catcher.All()[1].m_Message, "qsSoundWave::SetPan   Invalid method called");
}

TEST(qsSoundEngineWaves, LoopingSoundsLoopEndlesslyAndOthersPlayOnce)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    const int32_t looping = engine.PlaySound(qkString("TONE"));
    const int32_t once = engine.PlaySound(qkString("SHORT"));
    // The first number is the sample, in order of creation; the second is the loop count, where 0
    // means endless and 1 means once.
    EXPECT_TRUE(Recorded(world.Driver(), "SetSampleLoopCount 0 0"));
    EXPECT_TRUE(Recorded(world.Driver(), "SetSampleLoopCount 1 1"));
    world.Run(2000.0f);
    EXPECT_TRUE(engine.IsValid(looping));
    // The once-played sound ended with its length and the update freed it.
    EXPECT_FALSE(engine.IsValid(once));
}

TEST(qsSoundEngineWaves, FadesEndOnTimeAndAStoppingFadeFreesTheSound)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    const int32_t handle = engine.PlaySound(qkString("TONE"));
    qsSoundWave* sound = engine.GetSound(handle);
    ASSERT_NE(sound, nullptr);
    // The arguments are the time in milliseconds, the volume to reach and whether the sound stops
    // at the end.
    sound->FadeTo(0, 30, 0);
    EXPECT_FLOAT_EQ(LevelOf(engine, handle), 0.3f); // the ramp of no time is there at once
    EXPECT_TRUE(sound->IsFading());
    // Even a fade of no time counts as running until an update closes it and stores the volume it
    // reached.
    engine.Update(0.0f);
    EXPECT_FALSE(sound->IsFading());
    EXPECT_EQ(sound->GetVolume(), 30);

    sound->FadeTo(500, 0, 1);
    EXPECT_TRUE(Recorded(world.Driver(), "SetSampleStagePreference 0 Ramp Time 500.000000"));
    // 480 of the 500 milliseconds have passed, so the sound must still be there. The 20 of the
    // next update complete the fade.
    world.Run(480.0f);
    EXPECT_TRUE(engine.IsValid(handle));
    EXPECT_TRUE(sound->IsPlaying());
    engine.Update(0.02f); // the fade ends and stops the sound; the update frees what has ended
    EXPECT_FALSE(engine.IsValid(handle));
    EXPECT_EQ(world.Database().GetLiveCount(), 0);
}

TEST(qsSoundEngineWaves, AStartDelayOf500StartsAfter500MillisecondsOfFrames)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundEngine& engine = world.Engine();
    const int32_t handle = engine.PlaySound(qkString("DELAYED"));
    qsSoundWave* sound = engine.GetSound(handle);
    ASSERT_NE(sound, nullptr);
    // Playing has only begun the wait; the runtime has not been told to start.
    EXPECT_FALSE(Recorded(world.Driver(), "StartSample 0"));
    // 24 frames of 20 ms make 480 ms, one frame short of the delay.
    for (int i = 0; i < 24; ++i)
        engine.Update(0.02f);
    // 480 ms: it waits, and the update keeps it though the runtime reports the sample done.
    ASSERT_TRUE(engine.IsValid(handle));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetStartDelayCounter(), 480);
    // The 25th frame brings the count to 500, and the sample starts within that same update.
    engine.Update(0.02f);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(Recorded(world.Driver(), "StartSample 0"));
    world.Run(200.0f);
    EXPECT_FALSE(engine.IsValid(handle));
}

namespace {

// Runs the stream test once for each runtime named in the instantiation below.
class qsSoundEngineStreams : public testing::TestWithParam<pfSoundMode>
{
};

} // namespace

TEST_P(qsSoundEngineStreams, StreamsTellTheirPositionAndAStoppedOneIsFreed)
{
    qsSoundTestWorld world(GetParam());
    qsSoundEngine& engine = world.Engine();
    for (const char* name : {"OGG", "MP3"})
    {
        SCOPED_TRACE(name);
        const int32_t handle = engine.PlaySound(qkString(name));
        qsSoundWave* stream = engine.GetSound(handle);
        ASSERT_NE(stream, nullptr);
        // Slot 0 in both rounds, since the first stream has been freed by the time the second is
        // played.
        EXPECT_EQ(world.Database().GetStreamHandle(0), handle);
        world.Run(1500.0f);
        // Position and remainder add up to a length of 8000 ms. The margin of 50 allows for
        // streams advancing in blocks.
        EXPECT_NEAR(double(stream->GetStreamPosition()), 1500.0, 50.0);
        EXPECT_NEAR(double(stream->GetStreamRemaining()), 6500.0, 50.0);
        stream->Pause();
        world.Run(500.0f);
        ASSERT_TRUE(engine.IsValid(handle)); // paused streams stay
        stream->Stop();
        // Stopping alone does not free the stream; the next update does, and it clears the stream
        // slot too.
        engine.Update(0.02f);
        EXPECT_FALSE(engine.IsValid(handle));
        EXPECT_EQ(world.Database().GetStreamHandle(0), -1);
        EXPECT_EQ(world.Database().GetLiveCount(), 0);
    }
    // A 3-D stream does not exist.
    EXPECT_FALSE(engine.IsValid(engine.PlaySound(qkString("STREAM3D"))));
}

INSTANTIATE_TEST_SUITE_P(Runtimes, qsSoundEngineStreams, testing::Values(pfSoundMode::Loopback, pfSoundMode::Null),
                         [](const testing::TestParamInfo<pfSoundMode>& info) {
                             // Names the runs by runtime; without this they would carry only
                             // numbers.
                             return info.param == pfSoundMode::Null ? std::string("Null") : std::string("Loopback");
                         });

TEST(qsSoundEngineListener, TheStateGoesToTheRuntimeWithVelocitiesPerMillisecond)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundListener* listener = world.Engine().GetListener();
    ASSERT_NE(listener, nullptr);
    qsListener3DParams state;
    state.m_Position[0] = 1.0f;
    state.m_Velocity[1] = 2000.0f; // units per second
    state.m_RolloffFactor = 0.5f;
    state.m_DopplerFactor = 2.0f;
    listener->SetState(state);
    float dx = 0.0f;
    float dy = 0.0f;
    float dz = 0.0f;
    world.Driver().GetListenerVelocity(dx, dy, dz);
    // 2000 units per second are 2 units per millisecond.
    EXPECT_FLOAT_EQ(dy, 2.0f);
    world.Engine().Update(0.5f); // the listener moves by its velocity
    qsListener3DParams read;
    listener->GetState(read);
    // Half a second at 2000 units per second.
    EXPECT_FLOAT_EQ(read.m_Position[1], 1000.0f);
    // The listener keeps its velocity in units per second; only the value handed to the runtime is
    // converted.
    EXPECT_FLOAT_EQ(read.m_Velocity[1], 2000.0f);
    EXPECT_FLOAT_EQ(read.m_RolloffFactor, 0.5f);
    EXPECT_FLOAT_EQ(read.m_DopplerFactor, 2.0f);
}
