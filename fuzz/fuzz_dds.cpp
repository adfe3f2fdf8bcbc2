// Fuzz target of the texture cache's DDS reader: the input is a cached DDS file; a texture it accepts must
// have every level whole, and compressing and decoding its first block must not fail.
#include "qgSurface.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qkErrorManager.h"
#include "qkReportError.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    if (!s_Ready)
    {
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", nullptr});
        s_Ready = true;
    }
    qgTextureDx texture("fuzz.dds");
    if (!texture.ReadDDS(data, size, "fuzz.dds"))
        return 0;
    for (uint32_t level = 0; level < texture.GetMipCount(); ++level)
        if (texture.GetLevelSize(level) != qgSurface::GetLevelBytes(qgSurface::Format_DXT1,
                                                                    texture.GetLevelWidth(level),
                                                                    texture.GetLevelHeight(level)))
            std::abort();
    uint8_t pixels[64];
    uint8_t block[8];
    qgTextureUtils::DecodeDXT1Block(texture.GetLevelData(0), pixels);
    qgTextureUtils::EncodeDXT1Block(pixels, block);
    return 0;
}
