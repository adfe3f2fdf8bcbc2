// Fuzz target of the image information side files (".info"): the input is a side file's bytes.
#include "qgTextureUtils.h"
#include "qgUtils.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qgImageInfo info;
    info.m_Width = 7;
    const bool taken = qgUtils::ParseInfoFile(data, uint32_t(size > 0xFFFF ? 0xFFFF : size), info);
    // A refused file leaves the information as it was; an accepted one never claims a side above 16384.
    if (!taken && info.m_Width != 7)
        std::abort();
    if (taken && (info.m_Width > 16384 || info.m_Height > 16384))
        std::abort();
    return 0;
}
