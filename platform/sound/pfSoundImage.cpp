// pfSoundImage: the RIFF/WAVE reader and the hand-over of other images to the FFmpeg decoder.
#include "pfSoundImage.h"

#include "pfSoundDecoder.h"

#include <cstring>

namespace {

// Turns a sample image in memory into PCM data with its channels, bits and rate. Read picks the
// path by the first bytes: a RIFF/WAVE image is walked chunk by chunk and its data copied as
// stored, 8 or 16 bits, while an image without a RIFF header is decoded to 16 bits. Both paths
// hold the rate between MIN_RATE and MAX_RATE, and both report failure by returning false with a
// text in error.
uint32_t ReadU32(const uint8_t* p)
{
    // Assembling single bytes, lowest first, gives the same value on any host and needs no
    // alignment, which chunk bodies don't promise. The casts keep the top byte from being shifted
    // into the sign bit of an int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

} // namespace

bool pfSoundImage::IsRiffWave(const void* image, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(image);
    // The size test must come first, as the comparisons read up to byte 11. Bytes 4 to 7 hold the
    // RIFF size, which ReadRiffWave checks.
    return size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0;
}

bool pfSoundImage::Read(const void* image, size_t size, pfSoundPcm& out, std::string& error)
{
    out = pfSoundPcm();
    if (image == nullptr || size == 0)
    {
        error = "empty sample image";
        return false;
    }
    if (IsRiffWave(image, size))
        return ReadRiffWave(static_cast<const uint8_t*>(image), size, out, error);
    // A RIFF header of any other form is a broken WAVE file, not something for the decoder to guess at.
    if (size >= 4 && std::memcmp(image, "RIFF", 4) == 0)
    {
        error = "RIFF image without a WAVE form";
        return false;
    }
    pfSoundDecoder decoder;
    if (!decoder.OpenMemory(static_cast<const uint8_t*>(image), size, error))
        return false;
    if (decoder.GetRate() < MIN_RATE || decoder.GetRate() > MAX_RATE)
    {
        error = "sample rate " + std::to_string(decoder.GetRate()) + " Hz out of range";
        return false;
    }
    out.m_Channels = decoder.GetChannels();
    out.m_Bits = 16;
    out.m_Rate = decoder.GetRate();
    std::vector<int16_t> frames;
    while (true)
    {
        frames.clear();
        const size_t got = decoder.Decode(frames, 4096);
        if (got == 0)
            break;
        // The vector's size counts single values, not frames: 4096 stereo frames are 8192 values,
        // or 16384 bytes.
        const size_t bytes = frames.size() * sizeof(int16_t);
        // Tested before the buffer grows, so a small image that decodes to a huge one is stopped
        // within one block of the limit.
        if (out.m_Data.size() + bytes > MAX_DECODED_BYTES)
        {
            error = "decoded sample image too large";
            out = pfSoundPcm();
            return false;
        }
        const size_t at = out.m_Data.size();
        out.m_Data.resize(at + bytes);
        std::memcpy(out.m_Data.data() + at, frames.data(), bytes);
    }
    // Decode returns 0 at the end and on failure alike, so only this test tells them apart; what
    // was decoded before an error is dropped.
    if (!decoder.GetError().empty())
    {
        error = decoder.GetError();
        out = pfSoundPcm();
        return false;
    }
    if (out.GetFrameCount() == 0)
    {
        error = "sample image holds no sound";
        out = pfSoundPcm();
        return false;
    }
    return true;
}

bool pfSoundImage::ReadRiffWave(const uint8_t* image, size_t size, pfSoundPcm& out, std::string& error)
{
    // The RIFF size counts from byte 8 and must lie within the image; chunks are read only inside it.
    const uint64_t riffEnd = uint64_t(ReadU32(image + 4)) + 8;
    if (riffEnd > size)
    {
        error = "RIFF size beyond the image";
        return false;
    }
    bool haveFormat = false;
    uint64_t at = 12;
    // A chunk header takes 8 bytes; fewer left over before riffEnd are ignored, as are bytes of
    // the image after it.
    while (at + 8 <= riffEnd)
    {
        const uint8_t* chunk = image + at;
        const uint64_t chunkSize = ReadU32(chunk + 4);
        if (at + 8 + chunkSize > riffEnd)
        {
            error = "chunk beyond the RIFF size";
            return false;
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16)
            {
                error = "\"fmt \" chunk too short";
                return false;
            }
            const uint16_t format = ReadU16(body);
            const uint16_t channels = ReadU16(body + 2);
            const uint32_t rate = ReadU32(body + 4);
            const uint16_t bits = ReadU16(body + 14);
            // 0xFFFE (extensible) is accepted when its sub-format is PCM.
            const bool pcm = format == 1 || (format == 0xFFFE && chunkSize >= 40 && ReadU16(body + 24) == 1);
            if (!pcm)
            {
                error = "WAVE format " + std::to_string(format) + " is not PCM";
                return false;
            }
            if (channels != 1 && channels != 2)
            {
                error = "WAVE with " + std::to_string(channels) + " channels";
                return false;
            }
            if (bits != 8 && bits != 16)
            {
                error = "WAVE with " + std::to_string(bits) + " bits";
                return false;
            }
            if (rate < MIN_RATE || rate > MAX_RATE)
            {
                error = "WAVE rate " + std::to_string(rate) + " Hz out of range";
                return false;
            }
            out.m_Channels = channels;
            out.m_Bits = bits;
            out.m_Rate = rate;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The frame size used below comes from the format fields, so "fmt " has to be read
            // first.
            if (!haveFormat)
            {
                error = "\"data\" before \"fmt \"";
                return false;
            }
            const uint64_t frameBytes = out.GetFrameBytes();
            // A partial frame at the end is cut off: with 16-bit stereo, 4 bytes a frame, a chunk
            // of 10 bytes yields 8.
            const uint64_t usable = chunkSize - chunkSize % frameBytes;
            if (usable == 0)
            {
                error = "\"data\" chunk holds no whole frame";
                return false;
            }
            out.m_Data.assign(body, body + usable);
            // The first "data" chunk ends the walk, and chunks behind it are not looked at.
            return true;
        }
        // Chunks are padded to an even size.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    error = haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk";
    out = pfSoundPcm();
    return false;
}
