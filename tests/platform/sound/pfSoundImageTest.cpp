// Tests of the sample image reader: the RIFF/WAVE rules it checks, and other formats through FFmpeg.
#include "pfSoundImage.h"
#include "vhSoundSignals.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Overwrites four bytes, lowest first as RIFF stores its numbers: 2000 becomes D0 07 00 00 in hex.
// It does not grow the image, so at + 4 must not pass its end.
void Put32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A file that cannot be opened gives an empty vector, so callers check for that before decoding.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(pfSoundImage, ReadsTheFormsOfPcmItAccepts)
{
    const struct
    {
        // The rates 4000 and 96000 must be accepted, while the next test has 2000 and 192000
        // refused, so both limits lie between these pairs.
        uint32_t m_Rate, m_Channels, m_Bits;
    } cases[] = {{22050, 1, 16}, {44100, 2, 16}, {8000, 1, 8}, {4000, 2, 8}, {96000, 1, 16}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Rate) + " Hz " + std::to_string(c.m_Channels) + " x " +
                     std::to_string(c.m_Bits));
        const std::vector<uint8_t> image = vhToneWav(c.m_Rate, c.m_Channels, c.m_Bits, 1000);
        pfSoundPcm pcm;
        std::string error;
        ASSERT_TRUE(pfSoundImage::Read(image.data(), image.size(), pcm, error)) << error;
        EXPECT_EQ(pcm.m_Rate, c.m_Rate);
        EXPECT_EQ(pcm.m_Channels, c.m_Channels);
        EXPECT_EQ(pcm.m_Bits, c.m_Bits);
        // A frame holds one value for each channel, so the count is 1000 in every case, though the
        // data takes 4000 bytes at 16-bit stereo and 1000 at 8-bit mono.
        EXPECT_EQ(pcm.GetFrameCount(), 1000u);
        // The data is the image's own, byte for byte.
        EXPECT_EQ(0, std::memcmp(pcm.m_Data.data(), image.data() + 44, pcm.m_Data.size()));
    }
}

// Each case damages one good image by the offsets of a plain 44-byte header: 4 RIFF size, 16 fmt
// size, 20 format, 22 channels, 24 rate, 34 bits, 40 data size. The good image has 244 bytes, so
// its RIFF size is 236; writing 244 there claims 8 bytes too many.
TEST(pfSoundImage, RefusesImagesThatBreakItsRules)
{
    const struct
    {
        const char* m_What;
        void (*m_Break)(std::vector<uint8_t>&);
        const char* m_Error;
    } cases[] = {
        {"RIFF size beyond the image", [](std::vector<uint8_t>& i) { Put32(i, 4, uint32_t(i.size())); }, "RIFF size"},
        {"data chunk beyond the RIFF size", [](std::vector<uint8_t>& i) { Put32(i, 40, 1u << 30); }, "beyond"},
        {"data before fmt",
         [](std::vector<uint8_t>& i) {
             // Swap the two chunks' places: data (with 8 bytes of body) first.
             std::vector<uint8_t> out(i.begin(), i.begin() + 12);
             const uint8_t data[] = {'d', 'a', 't', 'a', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             out.insert(out.end(), data, data + sizeof(data));
             out.insert(out.end(), i.begin() + 12, i.begin() + 36);
             // The RIFF size leaves out its own 8-byte header: 12 + 16 + 24 = 52 bytes give 44.
             // With the sizes right, only the order of the chunks is wrong.
             Put32(out, 4, uint32_t(out.size() - 8));
             i = out;
         },
         "before"},
        {"three channels", [](std::vector<uint8_t>& i) { i[22] = 3; }, "channels"},
        {"24 bits", [](std::vector<uint8_t>& i) { i[34] = 24; }, "bits"},
        {"2 kHz", [](std::vector<uint8_t>& i) { Put32(i, 24, 2000); }, "rate"},
        {"192 kHz", [](std::vector<uint8_t>& i) { Put32(i, 24, 192000); }, "rate"},
        {"not PCM", [](std::vector<uint8_t>& i) { i[20] = 3; }, "PCM"},
        {"no data chunk", [](std::vector<uint8_t>& i) { i.resize(36), Put32(i, 4, 28); }, "no \"data\""},
        {"a data chunk of half a frame",
         [](std::vector<uint8_t>& i) {
             // One byte of data where a 16-bit mono frame needs two. Both sizes are set to match,
             // 1 for the data and 45 - 8 = 37 for the RIFF, or a size check would refuse the image
             // first.
             i.resize(45);
             Put32(i, 40, 1);
             Put32(i, 4, 37);
         },
         "whole frame"},
        {"short fmt chunk", [](std::vector<uint8_t>& i) { Put32(i, 16, 8); }, ""},
        {"a RIFF of another form", [](std::vector<uint8_t>& i) { std::memcpy(i.data() + 8, "AVI ", 4); }, "WAVE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        std::vector<uint8_t> image = vhToneWav(22050, 1, 16, 100);
        c.m_Break(image);
        pfSoundPcm pcm;
        std::string error;
        EXPECT_FALSE(pfSoundImage::Read(image.data(), image.size(), pcm, error));
        EXPECT_NE(error.find(c.m_Error), std::string::npos) << error;
        // A refused image must leave no data behind, even when the fault is found late in the
        // reading.
        EXPECT_TRUE(pcm.m_Data.empty());
    }
}

TEST(pfSoundImage, DecodesOtherFormatsThroughFFmpegAndRefusesNoise)
{
    const std::vector<uint8_t> ogg = ReadFile(std::string(VH_DATA_DIR) + "/music/track01.ogg");
    ASSERT_FALSE(ogg.empty());
    pfSoundPcm pcm;
    std::string error;
    ASSERT_TRUE(pfSoundImage::Read(ogg.data(), ogg.size(), pcm, error)) << error;
    EXPECT_EQ(pcm.m_Rate, 22050u);
    EXPECT_EQ(pcm.m_Channels, 2u);
    EXPECT_EQ(pcm.m_Bits, 16u);
    EXPECT_NEAR(double(pcm.GetLengthMs()), 8000.0, 50.0);

    // Computed rather than random, so each run sees the same bytes. They begin 0, 187, which is no
    // RIFF header.
    std::vector<uint8_t> noise(4000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t((i * 2654435761u) >> 13);
    EXPECT_FALSE(pfSoundImage::Read(noise.data(), noise.size(), pcm, error));
    EXPECT_FALSE(error.empty());
    // No image at all must be refused like a bad one, without reading through the null pointer.
    EXPECT_FALSE(pfSoundImage::Read(nullptr, 0, pcm, error));
}
