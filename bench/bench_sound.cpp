// Benchmarks of the sound runtime and engine: 200 samples and two streams mixed for 10 s of audio on the loopback
// device, against OpenAL Soft mixing the same sources set up directly (the peer); the engine's update of 200 live
// 3-D sounds.
#include "pfSoundDriver.h"
#include "pfSoundImage.h"
#include "qkString.h"
#include "qsSoundDatabase.h"
#include "qsSoundEngine.h"
#include "qsSoundEngineParams.h"
#include "qsSoundListener.h"
#include "qsSoundWave.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both mixers must render at this rate for their times to compare: it goes into the driver
// settings and into the OpenAL context's ALC_FREQUENCY.
constexpr uint32_t RATE = 22050;
constexpr int SAMPLES = 200;
constexpr float SECONDS = 10.0f;
constexpr float FRAME_MS = 20.0f;

// The whole file is taken as raw bytes. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Track(int i)
{
    return std::string(VH_DATA_DIR) + (i == 0 ? "/music/track01.ogg" : "/music/track02.mp3");
}

// The position of sample i: around the listener at 5 ... 25 units.
void Place(int i, float& x, float& y)
{
    // The result depends on i alone, so both mixers get the same layout. Sample 23, for example,
    // sits at angle 16.1 radians and distance 5 + 3 = 8. The farthest distance is 24, so each
    // sample lies between the minimum of 5 and the maximum of 1000 set on it.
    const float angle = float(i) * 0.7f;
    const float distance = 5.0f + float(i % 20);
    x = std::cos(angle) * distance;
    y = std::sin(angle) * distance;
}

void MixOnTheRuntime(benchmark::State& state)
{
    const std::vector<uint8_t> tone = ReadFile(std::string(VH_DATA_DIR) + "/sound/ui/tone.wav");
    for (auto _ : state)
    {
        // A new driver is opened for each iteration, so every run starts from the same state.
        // Opening it, loading the samples and starting them stay outside the measured time.
        state.PauseTiming();
        pfSoundDriver::Settings settings;
        settings.m_Rate = RATE;
        std::unique_ptr<pfSoundDriver> driver = pfSoundDriver::Open(settings, pfSoundMode::Loopback);
        for (int i = 0; i < SAMPLES; ++i)
        {
            pfSoundSample* sample = driver->AllocateSample();
            driver->SetSampleFile(sample, tone.data(), tone.size());
            float x = 0.0f;
            float y = 0.0f;
            Place(i, x, y);
            driver->SetSample3DPosition(sample, x, y, 0.0f);
            driver->SetSample3DDistances(sample, 1000.0f, 5.0f, true);
            driver->SetSampleLoopCount(sample, 0);
            driver->SetSampleVolumeLevels(sample, 0.01f, 0.01f);
            driver->StartSample(sample);
        }
        for (int i = 0; i < 2; ++i)
        {
            pfSoundStream* stream = driver->OpenStream(Track(i).c_str());
            driver->SetStreamLoopCount(stream, 0);
            driver->StartStream(stream);
        }
        state.ResumeTiming();
        // 10,000 ms in steps of 20 ms makes 500 calls of Advance, the only work that is timed.
        for (float ms = 0.0f; ms < SECONDS * 1000.0f; ms += FRAME_MS)
            driver->Advance(FRAME_MS);
        state.PauseTiming();
        // The driver is destroyed while the clock is stopped, so its teardown is not counted. The
        // clock must run again before the next iteration pauses it.
        driver.reset();
        state.ResumeTiming();
    }
    // The library multiplies the 10 s by the iteration count and divides by the measured time.
    // Three iterations taking 0.15 s in total would report 30 / 0.15 = 200 seconds of audio per
    // second.
    state.counters["audio_s_per_s"] = benchmark::Counter(SECONDS, benchmark::Counter::kIsIterationInvariantRate);
}

// The peer: OpenAL Soft's loopback device with the same 200 sources and the two tracks, decoded beforehand,
// queued as they would be streamed, rendered in the same 5 ms blocks.
void MixOnOpenALDirectly(benchmark::State& state)
{
    const std::vector<uint8_t> toneImage = ReadFile(std::string(VH_DATA_DIR) + "/sound/ui/tone.wav");
    pfSoundPcm tone;
    pfSoundPcm tracks[2];
    std::string error;
    pfSoundImage::Read(toneImage.data(), toneImage.size(), tone, error);
    for (int i = 0; i < 2; ++i)
    {
        const std::vector<uint8_t> image = ReadFile(Track(i));
        pfSoundImage::Read(image.data(), image.size(), tracks[i], error);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
        // Key and value pairs closed by a zero. A loopback context needs its channels, sample type
        // and frequency stated. HRTF is off so that its filtering adds no cost, and 256 mono
        // sources leave room for the 200 tones.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     ALCint(RATE),
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_MONO_SOURCES,
                                     256,
                                     ALC_STEREO_SOURCES,
                                     256,
                                     0};
        ALCcontext* context = alcCreateContext(device, attributes);
        alcMakeContextCurrent(context);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // Indices 0 to 199 are the tones, 200 and 201 the two tracks. Each source has a buffer of
        // its own, though the tones all hold the same data.
        std::vector<ALuint> buffers(SAMPLES + 2);
        std::vector<ALuint> sources(SAMPLES + 2);
        alGenBuffers(ALsizei(buffers.size()), buffers.data());
        alGenSources(ALsizei(sources.size()), sources.data());
        for (int i = 0; i < SAMPLES; ++i)
        {
            alBufferData(buffers[size_t(i)], AL_FORMAT_MONO16, tone.m_Data.data(), ALsizei(tone.m_Data.size()),
                         ALsizei(tone.m_Rate));
            float x = 0.0f;
            float y = 0.0f;
            Place(i, x, y);
            const ALuint source = sources[size_t(i)];
            alSourcei(source, AL_BUFFER, ALint(buffers[size_t(i)]));
            alSource3f(source, AL_POSITION, x, y, 0.0f);
            alSourcef(source, AL_REFERENCE_DISTANCE, 5.0f);
            alSourcef(source, AL_MAX_DISTANCE, 1000.0f);
            alSourcef(source, AL_GAIN, 0.01f);
            alSourcei(source, AL_LOOPING, AL_TRUE);
            alSourcePlay(source);
        }
        for (int i = 0; i < 2; ++i)
        {
            const ALuint source = sources[size_t(SAMPLES + i)];
            alBufferData(buffers[size_t(SAMPLES + i)], AL_FORMAT_STEREO16, tracks[i].m_Data.data(),
                         ALsizei(tracks[i].m_Data.size()), ALsizei(tracks[i].m_Rate));
            // The position stays at its default origin, which is now relative to the listener, so
            // the tracks get no distance attenuation.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcei(source, AL_BUFFER, ALint(buffers[size_t(SAMPLES + i)]));
            alSourcei(source, AL_LOOPING, AL_TRUE);
            alSourcePlay(source);
        }
        // One block is 22050 / 200 = 110 frames after integer division, with two interleaved
        // floats each, so 220 floats. It is overwritten by every render call.
        std::vector<float> block(size_t(RATE / 200) * 2);
        state.ResumeTiming();
        const size_t frames = size_t(SECONDS * float(RATE));
        // 220,500 frames in blocks of 110 take 2,005 calls. The last block runs 50 frames past the
        // ten seconds.
        for (size_t done = 0; done < frames; done += RATE / 200)
            alcRenderSamplesSOFT(device, block.data(), ALCsizei(RATE / 200));
        state.PauseTiming();
        // Sources go first because a buffer still attached to a source cannot be deleted. The
        // context is then released as current before it is destroyed, and the device is closed
        // last.
        alDeleteSources(ALsizei(sources.size()), sources.data());
        alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        state.ResumeTiming();
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(SECONDS, benchmark::Counter::kIsIterationInvariantRate);
}

// The engine's update of 200 live 3-D sounds: priorities, distance volumes, statuses; on the null runtime (the
// engine's own work) and on the loopback device (with 16 ms of audio rendered per update).
void EngineUpdate200(benchmark::State& state)
{
    // The last argument overwrites an earlier value, so the run with argument 1 replaces the
    // "null" left by the run with 0. It is set before the engine starts.
    setenv("VH_SOUND", state.range(0) == 0 ? "null" : "loopback", 1);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_sound";
    std::filesystem::create_directories(folder);
    const std::string ini = (folder / "SoundDB.ini").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadDatabase reads it.
    std::ofstream(ini) << "[PLACED]\nFILENAME = " << VH_DATA_DIR << "/sound/ui/tone.wav\nUSE_3D = 1\nLOOP = 1\n"
                       << "3D_MIN_DISTANCE = 10\n3D_MAX_DISTANCE = 1000\n";
    qsSoundEngine engine;
    qsSoundEngineParams params;
    engine.Startup(params);
    engine.LoadDatabase(qkString(ini.c_str()));
    for (int i = 0; i < SAMPLES; ++i)
    {
        qsSoundWave* sound = engine.GetSound(engine.PlaySound(qkString("PLACED")));
        float x = 0.0f;
        float y = 0.0f;
        Place(i, x, y);
        // Scaled by ten, the sounds lie 50 to 240 units from the origin, inside the 1000 of the
        // database entry.
        if (sound != nullptr)
            sound->SetPosition3D(x * 10.0f, y * 10.0f, 0.0f);
    }
    float t = 0.0f;
    for (auto _ : state)
    {
        // The listener circles the origin at radius 50, moving about 0.5 units per update, so the
        // distances to the sounds keep changing between updates.
        engine.GetListener()->SetPosition(std::sin(t) * 50.0f, std::cos(t) * 50.0f, 0.0f);
        t += 0.01f;
        engine.Update(0.016f);
    }
    state.counters["live"] = double(engine.GetDatabase()->GetLiveCount());
    std::filesystem::remove_all(folder);
}

} // namespace

// The count is fixed at three because each iteration renders ten seconds of audio and also has
// untimed setup.
BENCHMARK(MixOnTheRuntime)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MixOnOpenALDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EngineUpdate200)->Unit(benchmark::kMicrosecond)->ArgName("loopback")->Arg(0)->Arg(1);
BENCHMARK_MAIN();
