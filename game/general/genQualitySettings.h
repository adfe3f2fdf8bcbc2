// genQualitySettings: the resolution and the five quality levels the program renders with, and their file.
#pragma once

#include "genEQuality.h"
#include "qpIteratorMaster.h"
#include "qpPoint.h"

#include <cstdint>
#include <vector>

template <class T> class qpPropertySet;

// What "Data/Config/GraphicOption.xml" holds: the screen resolution and the geometry, texture, water, shadow
// and per-camera (LOD) levels. A level set through the properties records its index (Geometry 0, Texture 1,
// Water 2, Shadow 3, PerCamera 4) once in the set levels, which the sectors read. A level outside HIGH to
// DISABLED read from a file is refused and the level kept.
class genQualitySettings : public qpIteratorMaster
{
public:
    enum LevelIndex : int32_t
    {
        LEVEL_GEOMETRY = 0,
        LEVEL_TEXTURE = 1,
        LEVEL_WATER = 2,
        LEVEL_SHADOW = 3,
        LEVEL_PER_CAMERA = 4,
    };

    genQualitySettings() = default;
    ~genQualitySettings() override = default;
    genQualitySettings(const genQualitySettings&) = default;
    genQualitySettings& operator=(const genQualitySettings&) = default;

    static qpPropertySet<genQualitySettings>* GetPropertyTable();

    // Reads every property from the XML file; false when it does not parse or a property does not read (the
    // settings then keep what they held).
    bool LoadXML(const char* path);
    bool SaveXML(const char* path);

    // The properties' accessors: a setter stores the level and records its index.
    genEQuality GetGeometry() const { return m_Geometry; }
    void SetGeometry(genEQuality level) { Store(m_Geometry, level, LEVEL_GEOMETRY); }
    genEQuality GetTexture() const { return m_Texture; }
    void SetTexture(genEQuality level) { Store(m_Texture, level, LEVEL_TEXTURE); }
    genEQuality GetWater() const { return m_Water; }
    void SetWater(genEQuality level) { Store(m_Water, level, LEVEL_WATER); }
    genEQuality GetShadow() const { return m_Shadow; }
    void SetShadow(genEQuality level) { Store(m_Shadow, level, LEVEL_SHADOW); }
    genEQuality GetPerCamera() const { return m_PerCamera; }
    void SetPerCamera(genEQuality level) { Store(m_PerCamera, level, LEVEL_PER_CAMERA); }

    // Whether a level read from a file or the grid is one of HIGH, MEDIUM, LOW and DISABLED.
    static bool IsLevel(int32_t level) { return level >= genEQuality_HIGH && level <= genEQuality_DISABLED; }

    std::vector<int32_t> m_SetLevels;
    qpP2u32 m_Resolution{{1024, 768}};
    qpP2u32 m_DefaultResolution{{1024, 768}};
    genEQuality m_Geometry = genEQuality_HIGH;
    genEQuality m_Texture = genEQuality_HIGH;
    genEQuality m_Water = genEQuality_HIGH;
    genEQuality m_Shadow = genEQuality_HIGH;
    genEQuality m_PerCamera = genEQuality_HIGH;

private:
    void Store(genEQuality& member, genEQuality level, int32_t index);
};
