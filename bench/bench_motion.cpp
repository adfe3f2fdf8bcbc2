// Benchmark of the motion channels and the motion file reader: sampling the transform channels of 1,000
// actors of 30 bones (three curves of 30 keys each) per frame against a loop that interpolates the same keys
// at an index it already knows (the floor of any search), and reading 500 motion files of 30 bones of 100
// keys against fread of their bytes.
#include "motMotionFileData.h"
#include "motTransformMotion.h"
#include "qkStreamBin.h"
#include "qmQuaternion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int s_Actors = 1000;
constexpr int s_Bones = 30;
constexpr int s_Keys = 30;
constexpr float s_Step = 160.0f; // one key a frame

// The channels of every bone of every actor, each actor with keys of its own.
std::vector<std::unique_ptr<motTransformMotion>>& Channels()
{
    static std::vector<std::unique_ptr<motTransformMotion>> s_Channels = [] {
        std::vector<std::unique_ptr<motTransformMotion>> channels;
        uint32_t state = 1;
        auto next = [&state] {
            state = state * 214013u + 2531011u;
            return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
        };
        for (int i = 0; i < s_Actors * s_Bones; ++i)
        {
            auto channel = std::make_unique<motTransformMotion>();
            for (int k = 0; k < s_Keys; ++k)
            {
                const float t = s_Step * k;
                channel->m_Position.AddKey({t, next(), next(), next()});
                const float angle = next() * 3.0f;
                channel->m_Rotation.AddKey({t, 0.0f, 0.0f, std::sin(angle), std::cos(angle)});
                channel->m_Scale.AddKey({t, 1.0f, 1.0f, 1.0f + next()});
            }
            channels.push_back(std::move(channel));
        }
        return channels;
    }();
    return s_Channels;
}

// The frame of actor a at the step of the run: actors play at phases of their own.
float FrameOf(int actor, int step)
{
    return std::fmod(0.37f * static_cast<float>(step) + 0.731f * static_cast<float>(actor),
                     static_cast<float>(s_Keys - 1));
}

void BM_SampleChannels(benchmark::State& state)
{
    auto& channels = Channels();
    int step = 0;
    for (auto _ : state)
    {
        for (int a = 0; a < s_Actors; ++a)
        {
            const float frame = FrameOf(a, step);
            for (int b = 0; b < s_Bones; ++b)
            {
                motTransformMotion& channel = *channels[a * s_Bones + b];
                benchmark::DoNotOptimize(channel.Evaluate(frame));
                benchmark::DoNotOptimize(channel.m_Value);
            }
        }
        ++step;
    }
    state.counters["curves/s"] = benchmark::Counter(static_cast<double>(s_Actors) * s_Bones * 3 * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}

// The floor: the same keys interpolated at the index that the even spacing gives, with no search and no
// call through a curve.
void BM_SampleKnownIndex(benchmark::State& state)
{
    auto& channels = Channels();
    int step = 0;
    for (auto _ : state)
    {
        for (int a = 0; a < s_Actors; ++a)
        {
            const float frame = FrameOf(a, step);
            const uint32_t lo = std::min(static_cast<uint32_t>(frame), static_cast<uint32_t>(s_Keys - 2));
            const float f = frame - static_cast<float>(lo);
            for (int b = 0; b < s_Bones; ++b)
            {
                motTransformMotion& channel = *channels[a * s_Bones + b];
                const motVectorKey& p0 = channel.m_Position.GetKeys()[lo];
                const motVectorKey& p1 = channel.m_Position.GetKeys()[lo + 1];
                const motVectorKey& s0 = channel.m_Scale.GetKeys()[lo];
                const motVectorKey& s1 = channel.m_Scale.GetKeys()[lo + 1];
                const motRotationKey& r0 = channel.m_Rotation.GetKeys()[lo];
                const motRotationKey& r1 = channel.m_Rotation.GetKeys()[lo + 1];
                motTransformValue& value = channel.m_Value;
                value.m_Position =
                    P3f(p0.m_X + (p1.m_X - p0.m_X) * f, p0.m_Y + (p1.m_Y - p0.m_Y) * f, p0.m_Z + (p1.m_Z - p0.m_Z) * f);
                value.m_Scale =
                    P3f(s0.m_X + (s1.m_X - s0.m_X) * f, s0.m_Y + (s1.m_Y - s0.m_Y) * f, s0.m_Z + (s1.m_Z - s0.m_Z) * f);
                qmQuaternionSlerpShortest(value.m_Rotation, P4f(r0.m_X, r0.m_Y, r0.m_Z, r0.m_W),
                                          P4f(r1.m_X, r1.m_Y, r1.m_Z, r1.m_W), f);
                benchmark::DoNotOptimize(value);
            }
        }
        ++step;
    }
    state.counters["curves/s"] = benchmark::Counter(static_cast<double>(s_Actors) * s_Bones * 3 * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}

constexpr int s_Files = 500;
constexpr int s_FileKeys = 100;

// 500 motion files of 30 bones with 100 keys per curve, written once into a folder of the process.
// The folder of the files, removed when the benchmark ends.
struct FileFolder
{
    std::filesystem::path m_Path =
        std::filesystem::temp_directory_path() / ("bench_motion." + std::to_string(getpid()));
    FileFolder() { std::filesystem::create_directories(m_Path); }
    ~FileFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
};

const std::vector<std::string>& Files()
{
    static FileFolder s_Folder;
    static std::vector<std::string> s_Paths = [] {
        std::vector<std::string> paths;
        const std::filesystem::path& folder = s_Folder.m_Path;
        for (int i = 0; i < s_Files; ++i)
        {
            motMotionFileData data;
            for (int b = 0; b < s_Bones; ++b)
            {
                motNodeTrackData track;
                track.m_Name.Sprintf("Bip01 Bone%02d", b);
                track.m_PositionFirst = track.m_RotationFirst = track.m_ScaleFirst =
                    static_cast<uint32_t>(data.m_PositionKeys.size());
                track.m_PositionCount = track.m_RotationCount = track.m_ScaleCount = s_FileKeys;
                for (int k = 0; k < s_FileKeys; ++k)
                {
                    const float t = 160.0f * k;
                    data.m_PositionKeys.push_back({t, float(i), float(b), float(k)});
                    data.m_RotationKeys.push_back({t, 0.0f, 0.0f, 0.0f, 1.0f});
                    data.m_ScaleKeys.push_back({t, 1.0f, 1.0f, 1.0f});
                }
                data.m_NodeTracks.push_back(track);
            }
            qkStreamBin stream;
            stream.SetMode(qkSTREAM_MODE_WRITE);
            data.Serialize(stream);
            const std::string path = (folder / ("motion" + std::to_string(i) + ".anim")).string();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
            paths.push_back(path);
        }
        return paths;
    }();
    return s_Paths;
}

void BM_ReadMotionFiles(benchmark::State& state)
{
    const auto& paths = Files();
    for (auto _ : state)
    {
        for (const std::string& path : paths)
        {
            qkStreamBin stream;
            stream.Open(path.c_str());
            stream.SetMode(qkSTREAM_MODE_READ);
            motMotionFileData data;
            benchmark::DoNotOptimize(data.Serialize(stream));
            benchmark::DoNotOptimize(data.m_PositionKeys.data());
        }
    }
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(s_Files) * state.iterations(), benchmark::Counter::kIsRate);
}

// The peer: the same files' bytes read with fread into a buffer.
void BM_FreadMotionFiles(benchmark::State& state)
{
    const auto& paths = Files();
    std::vector<uint8_t> buffer;
    for (auto _ : state)
    {
        for (const std::string& path : paths)
        {
            FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr)
                continue;
            std::fseek(file, 0, SEEK_END);
            buffer.resize(static_cast<size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
            std::fclose(file);
        }
    }
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(s_Files) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SampleChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleKnownIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMotionFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadMotionFiles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
