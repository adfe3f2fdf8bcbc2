// qgTextureLoadOptions: one record of the texture manager's load-option stack.
#pragma once

#include "qkString.h"

#include <cstdint>

// How the texture manager loads while the record is current: the size scale of converted textures, the
// graphics options' mip setting and colour depth (kept and copied only), whether conversions are written to
// the cache archive and whether fresh entries are read from it, and the cache folder (empty: no cache).
class qgTextureLoadOptions
{
public:
    qgTextureLoadOptions() = default;
    virtual ~qgTextureLoadOptions() = default;
    qgTextureLoadOptions(const qgTextureLoadOptions&) = default;
    qgTextureLoadOptions& operator=(const qgTextureLoadOptions&) = default;

    float m_SizeScale = 1.0f;
    int32_t m_MipSetting = 32;
    int32_t m_ColorDepth = 1;
    bool m_GenerateDDS = true;
    bool m_UseDDSCache = true;
    qkString m_CacheFolder;
};
