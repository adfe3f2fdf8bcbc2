// Tests of the sound runtime on the loopback device (what it renders: levels, pan, 3-D, ramps, streams) and on
// the null runtime (statuses, clocks, the record of calls).
#include "pfSoundDriver.h"
#include "pfSoundSample.h"
#include "vhKeptSetting.h"
#include "vhSoundSignals.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// A rate that makes the tests' lengths whole numbers of frames: half a second is 11025, a tenth is
// 2205.
constexpr uint32_t RATE = 22050;

// Open may give a driver in another mode than the one asked for, so the fixture checks GetMode
// before it relies on rendered sound.
std::unique_ptr<pfSoundDriver> OpenLoopback()
{
    pfSoundDriver::Settings settings;
    settings.m_Rate = RATE;
    std::unique_ptr<pfSoundDriver> driver = pfSoundDriver::Open(settings, pfSoundMode::Loopback);
    return driver;
}

// A sample of a looping 1 kHz tone, started.
pfSoundSample* PlayTone(pfSoundDriver& driver, uint32_t loops = 0)
{
    // Half a second of mono, 16 bits. Mono matters for the 3-D test, since OpenAL does not place
    // sources with stereo buffers in space. The image is gone when this function returns while the
    // sample plays on, so these tests count on the driver not reading it later.
    const std::vector<uint8_t> image = vhToneWav(RATE, 1, 16, RATE / 2);
    pfSoundSample* sample = driver.AllocateSample();
    EXPECT_TRUE(driver.SetSampleFile(sample, image.data(), image.size()));
    driver.SetSampleLoopCount(sample, loops);
    driver.StartSample(sample);
    return sample;
}

// Renders ms milliseconds in frames of 10 ms and gives what was rendered.
std::vector<float> Render(pfSoundDriver& driver, float ms)
{
    driver.SetCapture(true);
    // A length that is no multiple of 10 is rounded up: 25 ms renders three frames, 30 ms. Tests
    // also call this and drop the result, to move past the moment of a change before they measure.
    for (float done = 0.0f; done < ms; done += 10.0f)
        driver.Advance(10.0f);
    return driver.TakeCaptured();
}

std::string DataFile(const char* name)
{
    return std::string(VH_DATA_DIR) + "/" + name;
}

// The framework builds a new fixture object for each test, so levels, listener settings and
// messages of one test do not reach the next.
class pfSoundLoopback : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Driver = OpenLoopback();
        ASSERT_NE(m_Driver, nullptr);
        // A fatal failure in SetUp keeps the test's body from running, so no test measures the
        // output of a driver in the wrong mode.
        ASSERT_EQ(m_Driver->GetMode(), pfSoundMode::Loopback) << "OpenAL's loopback device is missing";
    }
    std::unique_ptr<pfSoundDriver> m_Driver;
};

} // namespace

TEST_F(pfSoundLoopback, HalfTheLevelHalvesTheRms)
{
    pfSoundSample* sample = PlayTone(*m_Driver);
    Render(*m_Driver, 50.0f);
    // The reference for all the ratios below. 300 ms hold 300 whole periods of the 1 kHz tone, so
    // the RMS does not depend on where in a period the measure begins.
    const double full = vhRms(Render(*m_Driver, 300.0f));
    ASSERT_GT(full, 0.05);
    const struct
    {
        float m_Level;
        // Decibels of an amplitude ratio, 20 * log10(level): a half gives -6.02 and a quarter
        // -12.04. The last case goes back to full level, so the silence checked after the loop can
        // only come from the master volume.
        double m_Decibels;
    } cases[] = {{0.5f, -6.02}, {0.25f, -12.04}, {1.0f, 0.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Level);
        m_Driver->SetSampleVolumeLevels(sample, c.m_Level, c.m_Level);
        Render(*m_Driver, 20.0f);
        EXPECT_NEAR(vhDecibels(vhRms(Render(*m_Driver, 300.0f)) / full), c.m_Decibels, 0.5);
    }
    m_Driver->SetMasterVolume(0.0f);
    Render(*m_Driver, 20.0f);
    EXPECT_LT(vhRms(Render(*m_Driver, 100.0f)), 1e-4);
}

TEST_F(pfSoundLoopback, PanMovesTheEnergyBetweenTheChannels)
{
    pfSoundSample* sample = PlayTone(*m_Driver);
    const struct
    {
        float m_Pan;
        double m_RightOverLeftMinDb, m_RightOverLeftMaxDb;
    } cases[] = {{0.0f, -200.0, -10.0}, {0.5f, -1.0, 1.0}, {1.0f, 10.0, 200.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Pan);
        m_Driver->SetSampleVolumePan(sample, 1.0f, c.m_Pan);
        Render(*m_Driver, 20.0f);
        const std::vector<float> out = Render(*m_Driver, 200.0f);
        // The small term keeps the ratio finite when one channel is silent. With the left at 0.5
        // and the right at 0 it is about 2e-9, or -174 dB, still inside the outer bound of -200.
        const double ratio = vhDecibels((vhChannelRms(out, 1) + 1e-9) / (vhChannelRms(out, 0) + 1e-9));
        EXPECT_GE(ratio, c.m_RightOverLeftMinDb);
        EXPECT_LE(ratio, c.m_RightOverLeftMaxDb);
    }
}

TEST_F(pfSoundLoopback, ASourceOnTheCamerasRightIsLouderRight)
{
    // The camera looks along +Y with +Z up, so its right is +X; the listener is given the camera's up negated.
    const float face[3] = {0.0f, 1.0f, 0.0f};
    const float negatedUp[3] = {0.0f, 0.0f, -1.0f};
    m_Driver->SetListenerOrientation(face, negatedUp);
    pfSoundSample* sample = PlayTone(*m_Driver);
    // Without rolloff, distance does not lower the level, so the cases differ by direction alone.
    m_Driver->SetRolloffFactor(0.0f);
    const struct
    {
        float m_X, m_Y;
        // Multiplied into the ratio below, so one check serves both sides: a source on the left
        // gives a negative ratio, and times -1 it must exceed 3 dB as well. The case at (-3, -10)
        // lies behind the listener, where left must stay left.
        int m_Louder; // 1 right, -1 left
    } cases[] = {{10.0f, 0.0f, 1}, {-10.0f, 0.0f, -1}, {10.0f, 10.0f, 1}, {-3.0f, -10.0f, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_X) + ", " + std::to_string(c.m_Y));
        m_Driver->SetSample3DPosition(sample, c.m_X, c.m_Y, 0.0f);
        Render(*m_Driver, 20.0f);
        const std::vector<float> out = Render(*m_Driver, 200.0f);
        const double ratio = vhDecibels(vhChannelRms(out, 1) / vhChannelRms(out, 0));
        EXPECT_GT(ratio * c.m_Louder, 3.0);
    }
}

TEST_F(pfSoundLoopback, ARampOfASecondLowersTheLevelEvenly)
{
    pfSoundSample* sample = PlayTone(*m_Driver);
    Render(*m_Driver, 50.0f);
    const double full = vhRms(Render(*m_Driver, 200.0f));
    const int32_t filter = m_Driver->FindFilter(pfSOUND_RAMP_FILTER);
    // FindFilter gives 0 when it knows no filter of that name.
    ASSERT_NE(filter, 0);
    ASSERT_TRUE(m_Driver->SetSampleProcessor(sample, 1, filter));
    // Time and target are both set before the next Advance, so the ramp covers just the second
    // rendered below. Rendering in between would shift all ten windows.
    ASSERT_TRUE(m_Driver->SetSampleStagePreference(sample, 1, "Ramp Time", 1000.0f));
    ASSERT_TRUE(m_Driver->SetSampleStagePreference(sample, 1, "Ramp To", 0.0f));
    const std::vector<float> out = Render(*m_Driver, 1000.0f);
    // A tenth of a second in frames, not in floats: the ten windows then cover the whole second
    // although the output has two channels.
    const size_t window = RATE / 10;
    for (size_t k = 0; k < 10; ++k)
    {
        SCOPED_TRACE(k);
        // The level in the middle of the window: 0.95 for the first, 0.05 for the last. The RMS of
        // a falling window lies slightly above its middle, in the last one 0.1 / sqrt(3) = 0.058
        // against 0.05, well within the tolerance.
        const double expected = 1.0 - (double(k) + 0.5) / 10.0;
        EXPECT_NEAR(vhRms(out, k * window, (k + 1) * window) / full, expected, 0.04);
    }
    EXPECT_LT(vhRms(Render(*m_Driver, 100.0f)), 1e-4);
    // Both start at 1, so the zeros below show that the ramp changed the sample's own levels and
    // did not only scale the output.
    float left = 1.0f;
    float right = 1.0f;
    m_Driver->GetSampleVolumeLevels(sample, left, right);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
}

TEST_F(pfSoundLoopback, ASampleThatWasRefusedPlaysNothingAndSaysWhy)
{
    std::vector<uint8_t> image = vhToneWav(RATE, 1, 16, 1000);
    image[22] = 5; // five channels
    pfSoundSample* sample = m_Driver->AllocateSample();
    EXPECT_FALSE(m_Driver->SetSampleFile(sample, image.data(), image.size()));
    m_Driver->StartSample(sample);
    EXPECT_LT(vhRms(Render(*m_Driver, 100.0f)), 1e-6);
    // A refused file leaves the sample as if none had been given: free, not done, which is the
    // status of a sample that has a file but is not playing.
    EXPECT_EQ(m_Driver->SampleStatus(sample), pfSOUND_FREE);
    const std::vector<std::string> messages = m_Driver->TakeMessages();
    // Just one message: starting the refused sample must not add a second.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("channels"), std::string::npos) << messages[0];
}

TEST_F(pfSoundLoopback, TheDumpHoldsWhatWasRendered)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("pfSoundDump"));
    const std::string path = (temp.Path() / "dump.wav").string();
    {
        vhKeptSetting kept("VH_SOUND_DUMP");
        // Has to be set before OpenLoopback, and the inner scope has to close before the file is
        // read: it destroys the driver, so nothing is still being written to the dump.
        setenv("VH_SOUND_DUMP", path.c_str(), 1);
        std::unique_ptr<pfSoundDriver> driver = OpenLoopback();
        PlayTone(*driver);
        Render(*driver, 500.0f);
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A header of 44 bytes, then 11025 stereo frames of 4 bytes, 44144 in all. Each 10 ms step is
    // 220.5 frames, so the driver has to carry the half frame over; dropping it would give only 50
    // * 220 = 11000 frames.
    ASSERT_EQ(image.size(), 44u + size_t(RATE / 2) * 4);
    EXPECT_EQ(0, std::memcmp(image.data(), "RIFF", 4));
    // The data size is stored lowest byte first. Three bytes are enough to read here, as 44100 is
    // below 2^24.
    const uint32_t data = uint32_t(image[40]) | uint32_t(image[41]) << 8 | uint32_t(image[42]) << 16;
    EXPECT_EQ(data, uint32_t(RATE / 2) * 4);
}

namespace {

// Both runtimes: the statuses of a sample's life and a stream's length and position.
class pfSoundBothRuntimes : public testing::TestWithParam<pfSoundMode>
{
protected:
    void SetUp() override
    {
        pfSoundDriver::Settings settings;
        settings.m_Rate = RATE;
        m_Driver = pfSoundDriver::Open(settings, GetParam());
        ASSERT_NE(m_Driver, nullptr);
        // Had Open fallen back to the null runtime, the loopback run would otherwise test the null
        // one twice.
        ASSERT_EQ(m_Driver->GetMode(), GetParam());
    }
    std::unique_ptr<pfSoundDriver> m_Driver;
};

} // namespace

TEST_P(pfSoundBothRuntimes, ASampleGoesPlayingPausedPlayingDone)
{
    pfSoundSample* sample = m_Driver->AllocateSample();
    EXPECT_EQ(m_Driver->SampleStatus(sample), pfSOUND_FREE);
    const std::vector<uint8_t> image = vhToneWav(RATE, 1, 16, RATE / 5); // 200 ms
    ASSERT_TRUE(m_Driver->SetSampleFile(sample, image.data(), image.size()));
    EXPECT_EQ(m_Driver->SampleStatus(sample), pfSOUND_DONE); // never started
    // One pass, so that the sample can end by itself; the default of the helper above, 0, would
    // loop for ever.
    m_Driver->SetSampleLoopCount(sample, 1);
    // The steps run in order on one sample and each starts from the state the last one left. The
    // 500 ms spent paused are longer than the 200 ms sample, so they show that its clock stands
    // still. After the restart 100 ms leave it playing, and 150 more pass its end.
    const struct
    {
        const char* m_Step;
        void (*m_Do)(pfSoundDriver&, pfSoundSample*);
        int32_t m_Status;
    } steps[] = {
        {"start", [](pfSoundDriver& d, pfSoundSample* s) { d.StartSample(s); }, pfSOUND_PLAYING},
        {"pause", [](pfSoundDriver& d, pfSoundSample* s) { d.StopSample(s); }, pfSOUND_STOPPED},
        {"paused time", [](pfSoundDriver& d, pfSoundSample*) { d.Advance(500.0f); }, pfSOUND_STOPPED},
        {"resume", [](pfSoundDriver& d, pfSoundSample* s) { d.ResumeSample(s); }, pfSOUND_PLAYING},
        {"end", [](pfSoundDriver& d, pfSoundSample* s) { d.EndSample(s); }, pfSOUND_DONE},
        {"again", [](pfSoundDriver& d, pfSoundSample* s) { d.StartSample(s); }, pfSOUND_PLAYING},
        {"half its length", [](pfSoundDriver& d, pfSoundSample*) { d.Advance(100.0f); }, pfSOUND_PLAYING},
        {"played out", [](pfSoundDriver& d, pfSoundSample*) { d.Advance(150.0f); }, pfSOUND_DONE},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Step);
        step.m_Do(*m_Driver, sample);
        EXPECT_EQ(m_Driver->SampleStatus(sample), step.m_Status);
    }
    // Two passes last twice the length; endless ones never end.
    m_Driver->SetSampleLoopCount(sample, 2);
    m_Driver->StartSample(sample);
    // Two passes take 400 ms: at 300 the second one is running, at 450 both are over.
    m_Driver->Advance(300.0f);
    EXPECT_EQ(m_Driver->SampleStatus(sample), pfSOUND_PLAYING);
    m_Driver->Advance(150.0f);
    EXPECT_EQ(m_Driver->SampleStatus(sample), pfSOUND_DONE);
    m_Driver->SetSampleLoopCount(sample, 0);
    m_Driver->StartSample(sample);
    m_Driver->Advance(1000.0f);
    EXPECT_EQ(m_Driver->SampleStatus(sample), pfSOUND_PLAYING);
    m_Driver->ReleaseSample(sample);
}

TEST_P(pfSoundBothRuntimes, StreamsTellTheirLengthAndTimeLeft)
{
    for (const char* name : {"music/track01.ogg", "music/track02.mp3"})
    {
        SCOPED_TRACE(name);
        pfSoundStream* stream = m_Driver->OpenStream(DataFile(name).c_str());
        ASSERT_NE(stream, nullptr);
        int64_t total = 0;
        // Starts at a value no position has, so the 0 expected below proves that it was written.
        int64_t current = -1;
        m_Driver->StreamMsPosition(stream, total, current);
        EXPECT_NEAR(double(total), 8000.0, 50.0);
        EXPECT_EQ(current, 0);
        EXPECT_EQ(m_Driver->StreamStatus(stream), pfSOUND_DONE); // not started
        m_Driver->SetStreamLoopCount(stream, 1);
        m_Driver->StartStream(stream);
        EXPECT_EQ(m_Driver->StreamStatus(stream), pfSOUND_PLAYING);
        // 100 steps of 20 ms, so 2000 ms played and about 6000 left of 8000.
        for (int i = 0; i < 100; ++i)
            m_Driver->Advance(20.0f);
        m_Driver->StreamMsPosition(stream, total, current);
        EXPECT_NEAR(double(current), 2000.0, 50.0);
        EXPECT_NEAR(double(total - current), 6000.0, 50.0);
        m_Driver->PauseStream(stream, true);
        EXPECT_EQ(m_Driver->StreamStatus(stream), pfSOUND_STOPPED);
        m_Driver->Advance(1000.0f);
        m_Driver->StreamMsPosition(stream, total, current);
        EXPECT_NEAR(double(current), 2000.0, 50.0);
        // The seek is made while paused and has to hold on resuming: 7000 plus one step of 20 ms
        // gives 7020.
        m_Driver->SetStreamMsPosition(stream, 7000);
        m_Driver->PauseStream(stream, false);
        m_Driver->Advance(20.0f);
        m_Driver->StreamMsPosition(stream, total, current);
        EXPECT_NEAR(double(current), 7020.0, 50.0);
        // About 980 ms are left, some 49 steps. The limit of 60 keeps a stream that never ends
        // from hanging the test; the status check after the loop then fails.
        for (int i = 0; i < 60 && m_Driver->StreamStatus(stream) == pfSOUND_PLAYING; ++i)
            m_Driver->Advance(20.0f);
        EXPECT_EQ(m_Driver->StreamStatus(stream), pfSOUND_DONE);
        m_Driver->CloseStream(stream);
    }
    EXPECT_EQ(m_Driver->OpenStream(DataFile("music/none.ogg").c_str()), nullptr);
    EXPECT_FALSE(m_Driver->TakeMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Runtimes, pfSoundBothRuntimes, testing::Values(pfSoundMode::Loopback, pfSoundMode::Null),
                         [](const testing::TestParamInfo<pfSoundMode>& info) {
                             // Gives the runs readable names in place of the indices 0 and 1. The
                             // framework needs these names to be unique and made of letters,
                             // digits or underscores.
                             return info.param == pfSoundMode::Null ? std::string("Null") : std::string("Loopback");
                         });

TEST(pfSoundNull, RecordsTheCallsAndFallsBackWithoutADevice)
{
    pfSoundDriver::Settings settings;
    std::unique_ptr<pfSoundDriver> driver = pfSoundDriver::Open(settings, pfSoundMode::Null);
    pfSoundSample* sample = PlayTone(*driver, 1);
    driver->SetSampleVolumeLevels(sample, 0.5f, 0.5f);
    // The first four entries come from PlayTone. 22094 is the size of its image: 44 bytes of
    // header and 11025 frames of 2 bytes. The whole list is compared, so a newly recorded call in
    // this path must be added here.
    const std::vector<std::string> expected = {"AllocateSample 0", "SetSampleFile 0 22094", "SetSampleLoopCount 0 1",
                                               "StartSample 0", "SetSampleVolumeLevels 0 0.500000 0.500000"};
    EXPECT_EQ(driver->GetCalls(), expected);

    bool known = false;
    EXPECT_EQ(pfSoundDriver::ModeFromSetting("loopback", known), pfSoundMode::Loopback);
    EXPECT_TRUE(known);
    EXPECT_EQ(pfSoundDriver::ModeFromSetting("null", known), pfSoundMode::Null);
    // A null pointer, as getenv gives for a variable that is not set, chooses the real device.
    EXPECT_EQ(pfSoundDriver::ModeFromSetting(nullptr, known), pfSoundMode::OpenAL);
    // The flag is still to be cleared here, which is how a caller tells a misspelt word from a
    // valid one; the mode returned for it is not checked.
    pfSoundDriver::ModeFromSetting("loud", known);
    EXPECT_FALSE(known);
    // A real device where one opens, else the null runtime with a message.
    std::unique_ptr<pfSoundDriver> device = pfSoundDriver::Open(settings, pfSoundMode::OpenAL);
    ASSERT_NE(device, nullptr);
    // Which branch runs depends on the machine. Only the fallback can be checked further: it must
    // not happen silently.
    if (device->GetMode() == pfSoundMode::Null)
    {
        EXPECT_FALSE(device->TakeMessages().empty());
    }
}
