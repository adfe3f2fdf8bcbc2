// Fuzz target of the video runtime: the input is a film in memory, opened (with the alpha flag when its first
// byte is odd), ten frames decoded and each copied in the four layouts into a 64 x 64 and a 1024 x 768 surface,
// the second at the corner that centres the film (negative for a film larger than the surface).
#include "pfVideo.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // FFmpeg's log stays in the runtime's queue, which is emptied at every run.
    const uint32_t flags = size > 0 && (data[0] & 1) != 0 ? pfVIDEO_ALPHA : 0u;
    pfVideo* video = pfVideoOpenMemory(data, size, flags);
    if (video != nullptr)
    {
        static std::vector<uint32_t> s_Small(64 * 64);
        static std::vector<uint32_t> s_Large(1024 * 768);
        static const uint32_t s_Modes[] = {pfVIDEO_COPY_32, pfVIDEO_COPY_4444, pfVIDEO_COPY_565, pfVIDEO_COPY_1555};
        for (int frame = 0; frame < 10; ++frame)
        {
            pfVideoDoFrame(video);
            for (const uint32_t mode : s_Modes)
            {
                const uint32_t bytes = mode == pfVIDEO_COPY_32 ? 4 : 2;
                pfVideoCopyToBuffer(video, s_Small.data(), int32_t(64 * bytes), 64, 64, 0, 0, mode);
                const int32_t x = (1024 - int32_t(video->Width)) / 2;
                const int32_t y = (768 - int32_t(video->Height)) / 2;
                pfVideoCopyToBuffer(video, s_Large.data(), int32_t(1024 * bytes), 1024, 768, x, y,
                                    mode | pfVIDEO_COPY_ALL);
            }
            if (video->FrameNum == video->Frames)
            {
                pfVideoGoto(video, 1, 0);
                continue;
            }
            pfVideoNextFrame(video);
        }
        pfVideoClose(video);
    }
    pfVideoTakeMessages();
    return 0;
}
