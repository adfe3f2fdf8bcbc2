// Fuzz target of the DDS reader of textures: the input is a DDS file made into a texture on the null device;
// a texture it accepts has every level readable in its format and can be saved again.
#include "qgDDSFile.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureDx.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    if (!s_Ready)
    {
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", nullptr});
        qkErrorManager::Get()->SetHandler({qkERR_OUT_OF_MEMORY, "Out of memory", nullptr});
        qgEngineDx::Create();
        s_Ready = true;
    }
    if (size > 0x400000 || !qgDDSFile::HasMark(data, size))
        return 0;
    qgDDSFile::Info info;
    const bool valid = qgDDSFile::ReadInfo(data, size, "fuzz.dds", info);
    qkStreamBin stream;
    if (!stream.CreateCopy(data, uint32_t(size)))
        return 0;
    qgTextureDx texture("fuzz.dds");
    const bool made = texture.CreateFromStream(stream, 0);
    if (made != valid)
        std::abort();
    if (!made)
        return 0;
    if (texture.GetWidth() != info.m_Width || texture.GetHeight() != info.m_Height)
        std::abort();
    for (uint32_t level = 0; level < texture.GetLevelCount(); ++level)
    {
        qgSurface surface;
        if (!texture.ReadLevel(level, surface))
            std::abort();
    }
    qkStreamBin saved;
    texture.SaveToStream(saved);
    qgDDSFile::Info again;
    if (!qgDDSFile::ReadInfo(saved.GetBuffer(), saved.GetLength(), "saved.dds", again) ||
        again.m_Width != info.m_Width || again.m_Height != info.m_Height)
        std::abort();
    return 0;
}
