// shdQKLoader: the global inputs of the game's shader set.
#include "shdQKLoader.h"

#include "qgTextureDx.h"
#include "qkBoost.h"

#include <algorithm>

namespace {

const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

template class qkSharedSlot<qgTextureDx>;

shdQKLoader::shdQKLoader()
{
    for (float* matrix : m_GlobalMatrices)
        std::copy(s_Identity, s_Identity + 16, matrix);
}

shdQKLoader::~shdQKLoader() = default;

qgTextureDx* shdQKLoader::GetWaterWaveTexture() const
{
    return m_WaveTexture.Get().get();
}

qgTextureDx* shdQKLoader::GetLightMap() const
{
    return m_LightMap.Get().get();
}

void shdQKLoader::SetWaterParameters(const float parameters[WATER_PARAMETER_COUNT])
{
    std::copy(parameters, parameters + WATER_PARAMETER_COUNT, m_WaterParameters);
}

void shdQKLoader::SetGlobalMatrix(uint32_t index, const float* matrix16)
{
    if (index < GLOBAL_MATRIX_COUNT && matrix16 != nullptr)
        std::copy(matrix16, matrix16 + 16, m_GlobalMatrices[index]);
}

const float* shdQKLoader::GetGlobalMatrix(uint32_t index) const
{
    return index < GLOBAL_MATRIX_COUNT ? m_GlobalMatrices[index] : s_Identity;
}

shdQKLoader& GetShdQKLoader()
{
    static shdQKLoader s_Loader;
    return s_Loader;
}
