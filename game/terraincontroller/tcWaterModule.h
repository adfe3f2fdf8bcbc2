// tcWaterModule: the sea of the map: its level, its plane, its waves, its reflecting surface and its foam.
#pragma once

#include "qkSharedRef.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <vector>

class qgTextureDx;
class qgVBDx;
class qmPlane;
class qpIterator;
class shdFXWater;
class tcFoam;
class tcWaterSurface;
template <class T> class qpPropertySet;

// One horizontal water plane at the water level over the whole map. With high water quality the reflecting
// surface is drawn (on devices that have one), otherwise the plane is drawn with "water.fx" and a wave
// normal map; the foam follows along the shores. The level is saved with the situation (raw height steps,
// compared with raw samples).
class tcWaterModule : public wdModuleBase
{
public:
    static constexpr uint16_t DEFAULT_WATER_LEVEL = 3750;
    static constexpr uint32_t VERSION = 7;
    static constexpr float WRAP = 4000.0f;
    static constexpr const char* EFFECT_FILE = "water.fx";
    // The plane's vertex: position, normal, tangent, binormal, one texture set and a colour.
    struct PlaneVertex
    {
        float m_Position[3], m_Normal[3], m_Tangent[3], m_Binormal[3], m_UV[2];
        uint32_t m_Colour;
    };

    explicit tcWaterModule(wdControllerBase* controller);
    ~tcWaterModule() override;
    const char* GetName() override { return "tcWaterModule"; }

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override { RebuildGeometry(); }
    void Process() override;
    void PrepareRender() override;
    void Render() override;
    bool Serialize(qkStreamIO& stream) override;

    uint16_t GetWaterLevel() const { return m_WaterLevel; }
    void SetWaterLevel(uint16_t level) { m_WaterLevel = level; }
    float GetWaterHeight() const { return float(m_WaterLevel) * 1.0f; }
    // The ground of the sample rectangle changed; nothing is redrawn at once.
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) {}
    // Below pixel shaders 1.1.
    static bool UsesFixedFunction();
    // The frame's water block: the current day effect's (when the environment gives one) copied over the render
    // settings' "Water", whose animation time then becomes the real time in seconds.
    static void UpdateWaterSettings(uint32_t realMilliseconds);
    bool IsWaterQualityHigh() const;
    // Whether the module has made its drawing on a running engine: the effect, and the reflecting surface on a
    // device that offers one. An Ignite without an engine leaves it not set up.
    bool IsSetUp() const { return m_SetUp; }
    // Makes what is missing of that drawing (the effect, the surface, the foam) and rebuilds the geometry, which
    // gives the surface the map's size and the water level: the plane it reflects the scene in. False, and
    // nothing made, without an engine.
    bool SetUp();

    // The plane and the surface follow the map's size and the water level.
    void RebuildGeometry();
    // The scroll of the two wave offsets over the seconds, each component kept in [0, WRAP).
    void AdvanceWaves(float seconds);
    const float* GetWaveOffsetA() const { return m_WaveOffsetA; }
    const float* GetWaveOffsetB() const { return m_WaveOffsetB; }
    // The plane of the reflection: the surface's, moved by its clip bias; false without a surface.
    bool GetReflectionPlane(qmPlane& out) const;
    // The texture the effect draws the waves with (null before the first update).
    qgTextureDx* GetWaveNormalMap() const;
    // The fallback wave normal map of this frame: the grayscale waves blitted, summed through two scrolling
    // transforms and turned into normals (pixel shaders 1.1 and above); made before the plane is drawn.
    void UpdateWaveNormalMap();
    // The side of the three wave textures (0 before the first update).
    uint32_t GetWaveTextureSide() const;

    const std::vector<PlaneVertex>& GetPlaneVertices() const { return m_PlaneVertices; }
    const qgVBDx* GetPlaneBuffer() const;
    shdFXWater* GetEffect() const { return m_Effect; }
    tcWaterSurface* GetSurface() const { return m_Surface; }
    tcFoam* GetFoam() const { return m_Foam; }
    // Makes the foam (the editor's foam switch and the tests); it is not built until asked.
    void CreateFoam();

    // The module's properties: the reflecting surface's under "Surface" (bound to nothing while there is no
    // surface); null without the property manager. The water palette shows them.
    static qpPropertySet<tcWaterModule>* GetPropertyTable();
    qpIterator GetIterator();

private:
    struct WaveResources;
    bool SerializeStrings(qkStreamIO& stream, bool reading);
    bool MakeWaveResources();

    uint16_t m_WaterLevel = DEFAULT_WATER_LEVEL;
    float m_WaveOffsetA[2] = {0.0f, 0.0f};
    float m_WaveOffsetB[2] = {0.0f, 0.0f};
    shdFXWater* m_Effect = nullptr;
    tcWaterSurface* m_Surface = nullptr;
    tcFoam* m_Foam = nullptr;
    WaveResources* m_Waves = nullptr;
    qkSharedSlot<qgVBDx> m_PlaneBuffer;
    std::vector<PlaneVertex> m_PlaneVertices;
    uint32_t m_LastClock = 0;
    bool m_SetUp = false;
};

extern template class qkSharedSlot<qgVBDx>;
