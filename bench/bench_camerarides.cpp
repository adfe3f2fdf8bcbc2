// Benchmark of a camera ride's playback step over a ride of 10,000 keys: the ride's walk from its first segment
// to the one the time falls in, against a binary search of the same key times (the peer), each followed by the
// same interpolation. No camera is current, so that only the search and the interpolation are measured.
#include "cCameraRide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t KEYS = 10000;

cCameraRide MakeRide()
{
    cCameraRide ride;
    for (uint32_t i = 0; i < KEYS; ++i)
    {
        cCameraRideKey key;
        key.m_Time = int64_t(i) * 40;
        key.m_Position = P3f(float(i), float(i) * 2.0f, 1000.0f);
        key.m_Target = P3f(float(i) + 10.0f, float(i) * 2.0f + 10.0f, 0.0f);
        ride.m_Keys.push_back(key);
    }
    return ride;
}

// Times spread over the whole ride, the same for both.
int64_t TimeAt(uint64_t step)
{
    return int64_t((step * 7919u) % (uint64_t(KEYS - 1) * 40u));
}

void BM_RideWalk(benchmark::State& state)
{
    cCameraRide ride = MakeRide();
    uint64_t step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ride.Update(TimeAt(step++)));
}
BENCHMARK(BM_RideWalk);

void BM_BinarySearchPeer(benchmark::State& state)
{
    const cCameraRide ride = MakeRide();
    std::vector<int64_t> times;
    for (const cCameraRideKey& key : ride.m_Keys)
        times.push_back(key.m_Time);
    uint64_t step = 0;
    for (auto _ : state)
    {
        const int64_t now = TimeAt(step++);
        const size_t next = size_t(std::upper_bound(times.begin() + 1, times.end() - 1, now) - times.begin());
        const cCameraRideKey& a = ride.m_Keys[next - 1];
        const cCameraRideKey& b = ride.m_Keys[next];
        const float f = float(double(now - a.m_Time) / double(b.m_Time - a.m_Time));
        benchmark::DoNotOptimize(cCameraRideKey::Lerp(a, b, f));
    }
}
BENCHMARK(BM_BinarySearchPeer);

} // namespace

BENCHMARK_MAIN();
