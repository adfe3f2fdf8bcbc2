// shdQKLoader: the global inputs of the game's shader set.
#pragma once

#include "qkSharedRef.h"

#include <cstdint>

class qgTextureDx;

// The values every shader of the game's set reads: the water reflection's wave texture, the weather's water
// parameter block and the time, the street furniture's light map with the inverse terrain extent, and the
// global matrix parameters (5 is the reflection texture matrix). One program-wide object (GetShdQKLoader).
class shdQKLoader
{
public:
    static constexpr uint32_t WATER_PARAMETER_COUNT = 12;
    static constexpr uint32_t GLOBAL_MATRIX_COUNT = 8;
    static constexpr uint32_t REFLECTION_MATRIX = 5;

    shdQKLoader();
    ~shdQKLoader();
    shdQKLoader(const shdQKLoader&) = delete;
    shdQKLoader& operator=(const shdQKLoader&) = delete;

    void SetWaterWaveTexture(const boost::shared_ptr<qgTextureDx>& texture) { m_WaveTexture.Set(texture); }
    qgTextureDx* GetWaterWaveTexture() const;
    void SetWaterParameters(const float parameters[WATER_PARAMETER_COUNT]);
    const float* GetWaterParameters() const { return m_WaterParameters; }
    // The real time in milliseconds.
    void SetTime(uint32_t milliseconds) { m_Time = milliseconds; }
    uint32_t GetTime() const { return m_Time; }
    void SetLightMap(const boost::shared_ptr<qgTextureDx>& texture) { m_LightMap.Set(texture); }
    qgTextureDx* GetLightMap() const;
    void SetInverseTerrainExtent(float x, float y)
    {
        m_InverseExtent[0] = x;
        m_InverseExtent[1] = y;
    }
    const float* GetInverseTerrainExtent() const { return m_InverseExtent; }
    // A global matrix parameter (16 floats); an index past the last is ignored (the identity is read).
    void SetGlobalMatrix(uint32_t index, const float* matrix16);
    const float* GetGlobalMatrix(uint32_t index) const;

private:
    qkSharedSlot<qgTextureDx> m_WaveTexture;
    qkSharedSlot<qgTextureDx> m_LightMap;
    float m_WaterParameters[WATER_PARAMETER_COUNT] = {};
    uint32_t m_Time = 0;
    float m_InverseExtent[2] = {0.0f, 0.0f};
    float m_GlobalMatrices[GLOBAL_MATRIX_COUNT][16] = {};
};

// The program's one object.
shdQKLoader& GetShdQKLoader();

extern template class qkSharedSlot<qgTextureDx>;
