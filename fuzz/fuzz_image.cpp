// Fuzz target of image loading: the input is an image file that the loader reads from a mounted entry.
#include "qgImageClass.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cstdint>
#include <cstring>

namespace {

const uint8_t* s_Data = nullptr;
size_t s_Size = 0;

// The input stands as the one entry of the mounted archives, so that no file is written per run.
bool Contains(const char* name)
{
    return std::strcmp(name, "fuzz.img") == 0;
}

bool ExtractTo(const char* name, qkStreamBin& stream, bool)
{
    if (!Contains(name))
        return false;
    return s_Size == 0 || stream.CreateCopy(s_Data, static_cast<uint32_t>(s_Size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    if (!s_Ready)
    {
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", nullptr});
        qkErrorManager::Get()->SetHandler({qkERR_OUT_OF_MEMORY, "Out of memory", nullptr});
        qkFileArchiveHooks hooks;
        hooks.m_Contains = &Contains;
        hooks.m_ExtractTo = &ExtractTo;
        qkSetFileArchiveHooks(&hooks);
        s_Ready = true;
    }
    if (size > 0x40000)
        return 0;
    s_Data = data;
    s_Size = size;
    qgImageClass image;
    if (image.Load("fuzz.img"))
    {
        // Every row of a loaded image is whole: touch its first and last byte.
        const uint32_t rowBytes = image.GetWidth() * image.GetBytesPerPixel();
        volatile uint8_t sink = 0;
        for (uint32_t y = 0; y < image.GetHeight(); ++y)
            sink = sink + image.GetRow(y)[0] + image.GetRow(y)[rowBytes - 1];
    }
    return 0;
}
