// shdQKLoader: the game shader set's loader, and the inputs and settings every game shader shares.
#pragma once

#include "qgDeviceListener.h"
#include "qkSharedRef.h"
#include "qpIteratorMaster.h"
#include "shdLoader.h"
#include "shdQKInstanceBatchList.h"
#include "shdQKSettings.h"

#include <cstdint>

class qgRenderContext;
class qgTextureDx;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The one object that knows the game's six shader classes. Added to the shader bank as an additional loader, it
// makes the shader of a sub-mesh whose mesh data is named after one of them ("QKBuilding", "QKCar", "QKPeople",
// "QKWaterReflection", "QKMobilier", "QKBridge", in any case); it never serves "Add" requests nor asks for
// rebuilds. It is also the home of what those shaders share: the render settings (published as "Settings"), the
// sun vectors, the reflection and waves-bump textures (a device loss empties the reflection), the
// "Mobilier/Shadow" switch, the street-furniture and bridge batch lists, and the water reflection's global
// inputs (wave texture, water parameter block and time, light map, inverse terrain extent, global matrices;
// 5 is the reflection texture matrix).
class shdQKLoader : public shdLoader, public qgDeviceListener, public qpIteratorMaster
{
public:
    static constexpr uint32_t WATER_PARAMETER_COUNT = 12;
    static constexpr uint32_t GLOBAL_MATRIX_COUNT = 8;
    static constexpr uint32_t REFLECTION_MATRIX = 5;

    // Becomes the program's loader (GetShdQKLoader) and joins the engine's device listeners.
    shdQKLoader();
    ~shdQKLoader() override;

    void Load(Ref& result, const qkString& fileName, uint32_t context, const shdContext* shaderContext) override;
    bool Accepts(const qkString& name) override;
    bool MustRebuild(const shdContext* shaderContext) override;
    void OnLostDevice() override;

    // The loader's property table: the settings under "Settings", then "Mobilier/Shadow".
    static qpPropertySet<shdQKLoader>* GetPropertySet();
    static void DescribeProperties(qpPropertySet<shdQKLoader>& set);
    virtual qpIterator GetIterator();
    // The variable of the path bound to this loader, or null when the table lacks the path.
    virtual qpVariable* GetVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    shdQKSettings& GetSettings() { return m_Settings; }
    const shdQKSettings& GetSettings() const { return m_Settings; }

    void SetReflectionTexture(const boost::shared_ptr<qgTextureDx>& texture) { m_ReflectionTexture.Set(texture); }
    void GetReflectionTexture(boost::shared_ptr<qgTextureDx>& result) const;
    void SetWavesBumpTexture(const boost::shared_ptr<qgTextureDx>& texture) { m_WavesBumpTexture.Set(texture); }
    void GetWavesBumpTexture(boost::shared_ptr<qgTextureDx>& result) const;

    // Direction (stored negated by the sector renderer), colour and ambient of the day light.
    void SetSunLight(const float direction[3], const float colour[3], const float ambient[3]);
    const float* GetSunDirection() const { return m_SunDirection; }
    const float* GetSunColor() const { return m_SunColor; }
    const float* GetSunAmbient() const { return m_SunAmbient; }

    bool m_StreetFurnitureShadow = true;
    shdQKInstanceBatchList& GetStreetFurnitureBatches() { return m_StreetFurnitureBatches; }
    shdQKInstanceBatchList& GetBridgeBatches() { return m_BridgeBatches; }
    // Flush or clear the street-furniture list, then the bridge list.
    void FlushInstanceBatches(qgRenderContext& context);
    void ClearInstanceBatches();

    void SetWaterParameters(const float parameters[WATER_PARAMETER_COUNT]);
    const float* GetWaterParameters() const { return m_WaterParameters; }
    // The real time in milliseconds; the settings' water block takes it in seconds as its animation time.
    void SetTime(uint32_t milliseconds);
    uint32_t GetTime() const { return m_Time; }
    // The street furniture's light map and the terrain's inverse extent go into the settings (the light map
    // and the terrain UV scale), which a device loss empties of the light map.
    void SetLightMap(const boost::shared_ptr<qgTextureDx>& texture) { m_Settings.m_LightMap.Set(texture); }
    qgTextureDx* GetLightMap() const;
    void SetInverseTerrainExtent(float x, float y)
    {
        m_Settings.m_TerrainUVScale[0] = x;
        m_Settings.m_TerrainUVScale[1] = y;
    }
    const float* GetInverseTerrainExtent() const { return m_Settings.m_TerrainUVScale; }
    // The sun's shadow pass: the product of the light's projection and view (16 floats) when the options keep
    // it; the identity before.
    void SetShadowMatrixProduct(const float* matrix16);
    const float* GetShadowMatrixProduct() const { return m_ShadowMatrixProduct; }
    // A global matrix parameter (16 floats); an index past the last is ignored (the identity is read).
    void SetGlobalMatrix(uint32_t index, const float* matrix16);
    const float* GetGlobalMatrix(uint32_t index) const;

    // The program's loader: the one the start-up made, else none (null).
    static shdQKLoader* GetRegistered();

private:
    shdQKSettings m_Settings;
    qkSharedSlot<qgTextureDx> m_ReflectionTexture;
    qkSharedSlot<qgTextureDx> m_WavesBumpTexture;
    // Left open until the sector renderer writes them before the first draw; zero until then.
    float m_SunDirection[3] = {};
    float m_SunColor[3] = {};
    float m_SunAmbient[3] = {};
    // Members end in the reverse order: the street-furniture list goes before the bridge list.
    shdQKInstanceBatchList m_BridgeBatches;
    shdQKInstanceBatchList m_StreetFurnitureBatches;
    float m_WaterParameters[WATER_PARAMETER_COUNT] = {};
    uint32_t m_Time = 0;
    float m_ShadowMatrixProduct[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_GlobalMatrices[GLOBAL_MATRIX_COUNT][16] = {};
};

// The program's loader: the one the start-up made; before it (and in runs without a start-up) a loader made on
// first use, which the program keeps to its end.
shdQKLoader& GetShdQKLoader();

// Builds the game shader set's property tables in the register's order (water block, texture LOD block, snow
// block, fog layer, render settings, loader); the register's "shdRegisterShaderSetClasses".
void shdQKShaderClassRegistration();
