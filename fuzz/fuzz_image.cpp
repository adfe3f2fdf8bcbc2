// Fuzz target of image loading: the first byte chooses the file type (by the name's extension), the rest is
// the image file, which the loader reads from a mounted entry; a loaded image is converted and resized.
#include "qgImageClass.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const uint8_t* s_Data = nullptr;
size_t s_Size = 0;

// The extensions of the types the image library reads.
const char* const s_Names[] = {"fuzz.bmp",  "fuzz.png", "fuzz.tga", "fuzz.jpg", "fuzz.pcx", "fuzz.ppm",
                               "fuzz.pgm",  "fuzz.pbm", "fuzz.tif", "fuzz.gif", "fuzz.ico", "fuzz.psd",
                               "fuzz.dds",  "fuzz.hdr", "fuzz.xpm", "fuzz.iff", "fuzz.ras", "fuzz.sgi",
                               "fuzz.wbmp", "fuzz.jng", "fuzz.koa", "fuzz.pfm", "fuzz.pct", "fuzz.img"};
const char* s_Name = "fuzz.img";

// The input stands as the one entry of the mounted archives, so that no file is written per run.
bool Contains(const char* name)
{
    return std::strcmp(name, s_Name) == 0;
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
    if (size == 0 || size > 0x40000)
        return 0;
    s_Name = s_Names[data[0] % (sizeof(s_Names) / sizeof(s_Names[0]))];
    s_Data = data + 1;
    s_Size = size - 1;
    qgImageClass image;
    if (image.Load(s_Name))
    {
        // Every row of a loaded image is whole: touch its first and last byte.
        const uint32_t rowBytes = image.GetWidth() * image.GetBytesPerPixel();
        volatile uint8_t sink = 0;
        for (uint32_t y = 0; y < image.GetHeight(); ++y)
            sink = sink + image.GetRow(y)[0] + image.GetRow(y)[rowBytes - 1];
        qgImageClass small;
        if (small.Resize(image, 3, 5) && (small.GetWidth() != 3 || small.GetHeight() != 5))
            std::abort();
        qgImageClass argb;
        if (argb.ConvertToARGB(image) && (argb.GetWidth() != image.GetWidth() || argb.GetColorType() != 10))
            std::abort();
    }
    return 0;
}
