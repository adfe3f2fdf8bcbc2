// Fuzz target of the sound runtime's sample images: the input is read as a sample image (RIFF/WAVE by the
// runtime's own reader, anything else by FFmpeg), then played for 100 ms on the loopback device; whatever the
// reader accepts keeps its promises (one or two channels, 8 or 16 bits, a rate in range, whole frames).
#include "FuzzHarness.h"
#include "pfSoundDriver.h"
#include "pfSoundImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static std::unique_ptr<pfSoundDriver> s_Driver;
    if (s_Driver == nullptr)
    {
        pfSoundDriver::Settings settings;
        s_Driver = pfSoundDriver::Open(settings, pfSoundMode::Loopback);
    }
    pfSoundPcm pcm;
    std::string error;
    if (pfSoundImage::Read(data, size, pcm, error))
    {
        const bool kept = (pcm.m_Channels == 1 || pcm.m_Channels == 2) && (pcm.m_Bits == 8 || pcm.m_Bits == 16) &&
                          pcm.m_Rate >= pfSoundImage::MIN_RATE && pcm.m_Rate <= pfSoundImage::MAX_RATE &&
                          pcm.GetFrameCount() > 0 && pcm.m_Data.size() % pcm.GetFrameBytes() == 0;
        if (!kept)
        {
            std::fprintf(stderr, "accepted image breaks the promises: %u channels, %u bits, %u Hz, %zu bytes\n",
                         pcm.m_Channels, pcm.m_Bits, pcm.m_Rate, pcm.m_Data.size());
            std::abort();
        }
    }
    else if (error.empty())
    {
        std::fprintf(stderr, "refused image without a reason\n");
        std::abort();
    }
    pfSoundSample* sample = s_Driver->AllocateSample();
    if (sample == nullptr)
        std::abort();
    s_Driver->SetSampleFile(sample, data, size);
    s_Driver->SetSampleLoopCount(sample, 0);
    s_Driver->StartSample(sample);
    for (int i = 0; i < 10; ++i)
        s_Driver->Advance(10.0f);
    s_Driver->ReleaseSample(sample);
    s_Driver->TakeMessages();
    return 0;
}
