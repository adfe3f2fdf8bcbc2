// pfSoundImage: reads a sample image in memory into decoded sound: RIFF/WAVE PCM itself, any other format by FFmpeg.
#pragma once

#include "pfSoundPcm.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the reader trusts: nothing of the image. A RIFF image must keep every chunk inside the RIFF size and the
// image, carry "fmt " before "data", be PCM with 1 or 2 channels of 8 or 16 bits at 4000 to 96000 Hz, and
// hold at least one whole frame; it is never handed to FFmpeg when it fails. Any other image goes to libavcodec,
// whose first audio stream is decoded to 16 bits, at most two channels (more are mixed down), at its own rate,
// which must lie in the same range. A failure gives false and says why in the error text.
class pfSoundImage
{
public:
    static constexpr uint32_t MIN_RATE = 4000;
    static constexpr uint32_t MAX_RATE = 96000;
    // A decoded image larger than this (about 6 minutes of 44.1 kHz stereo) is refused: streams play long sounds.
    static constexpr size_t MAX_DECODED_BYTES = 64u << 20;

    static bool Read(const void* image, size_t size, pfSoundPcm& out, std::string& error);
    // Whether the image begins as a RIFF/WAVE file (then only the RIFF reader takes it).
    static bool IsRiffWave(const void* image, size_t size);

private:
    static bool ReadRiffWave(const uint8_t* image, size_t size, pfSoundPcm& out, std::string& error);
};
