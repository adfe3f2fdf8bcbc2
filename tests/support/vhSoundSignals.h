// vhSoundSignals: test sounds made in memory (RIFF/WAVE images of tones) and measures of what a runtime rendered.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A WAVE image of a sine tone: frames at rate, 8 or 16 bits, 1 or 2 channels, amplitude 0..1.
inline std::vector<uint8_t> vhToneWav(uint32_t rate, uint32_t channels, uint32_t bits, uint32_t frames,
                                      double hertz = 1000.0, double amplitude = 0.5)
{
    const uint32_t frameBytes = channels * bits / 8;
    const uint32_t dataBytes = frames * frameBytes;
    std::vector<uint8_t> image;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            image.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        image.push_back(uint8_t(v));
        image.push_back(uint8_t(v >> 8));
    };
    auto text = [&](const char* t) { image.insert(image.end(), t, t + 4); };
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * frameBytes);
    u16(frameBytes);
    u16(bits);
    text("data");
    u32(dataBytes);
    for (uint32_t f = 0; f < frames; ++f)
    {
        const double v = amplitude * std::sin(2.0 * M_PI * hertz * f / rate);
        for (uint32_t c = 0; c < channels; ++c)
        {
            if (bits == 8)
                image.push_back(uint8_t(std::lround(128.0 + v * 127.0)));
            else
                u16(uint16_t(int16_t(std::lround(v * 32767.0))));
        }
    }
    return image;
}

// The root mean square of one channel of interleaved stereo floats, frames [from, to).
inline double vhChannelRms(const std::vector<float>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX)
{
    const size_t frames = stereo.size() / 2;
    if (to > frames)
        to = frames;
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t f = from; f < to; ++f)
        sum += double(stereo[f * 2 + size_t(channel)]) * stereo[f * 2 + size_t(channel)];
    return std::sqrt(sum / double(to - from));
}

// Both channels' energy together.
inline double vhRms(const std::vector<float>& stereo, size_t from = 0, size_t to = SIZE_MAX)
{
    const double l = vhChannelRms(stereo, 0, from, to);
    const double r = vhChannelRms(stereo, 1, from, to);
    return std::sqrt((l * l + r * r) / 2.0);
}

inline double vhDecibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}
