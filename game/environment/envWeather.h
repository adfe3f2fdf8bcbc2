// envWeather: one weather preset: sun, fog, wind, clouds, shadow, water, snow and dryness of a season type.
#pragma once

#include "envPropertyObject.h"
#include "envWeatherFog.h"
#include "envWeatherLightDir.h"
#include "envWeatherShadow.h"
#include "envWeatherSnow.h"
#include "envWeatherTerrainClouds.h"
#include "envWeatherWater.h"
#include "envWeatherWind.h"
#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// The outdoor atmosphere of one season type (envWeatherType), read from its preset file "<type name>.wthr"
// (an XML document of the properties below; the seven parts' properties appear at the top level of this
// class's table). A save holds only the preset's file name: its values are the file's. The weather module
// keeps one per preset and one that receives the blend of two every frame.
class envWeather : public envPropertyObject<envWeather>
{
public:
    // The save block's version as this build writes it.
    static constexpr uint32_t VERSION = 5;
    // The preset read in place of one a save names but the data lacks.
    static constexpr const char* FALLBACK_FILE = "hiver.wthr";
    // Cloud_ScaleFactor is used divided by 102400.
    static constexpr float CLOUD_SCALE_UNIT = 9.765625e-6f;
    // The largest wind factor of cloud layer 1 that an old save keeps.
    static constexpr float OLD_MULTIPLIER2_LIMIT = 0.15f;

    envWeather() = default;
    virtual ~envWeather() = default;
    envWeather(const envWeather&) = default;
    envWeather& operator=(const envWeather&) = default;

    // "Filename" (read-only) and "Dryness", and the seven parts' tables flattened at the top level.
    static void DescribeProperties(qpPropertySet<envWeather>& set);

    void SetType(int32_t type) { m_Type = type; }
    int32_t GetType() const { return m_Type; }
    // "HIVER" ... "AUTOMNE", or null for a type without a name.
    const char* GetTypeName() const;
    void SetFilename(const qkString& name) { m_Filename = name; }
    const qkString& GetFilename() const { return m_Filename; }

    // Names the file after the type and reads it when the virtual file table holds it; the file's own
    // "Filename" is ignored. Nothing changes, and nothing is reported, when the file is missing.
    void LoadPreset();
    // Reads the file at the path (true when it is an XML document), keeping the file name.
    bool ReadFile(const char* path);
    // The save block: version 5 holds the file name; older blocks (read only) hold the values, which the
    // preset file then overrides. Reading then loads the file named, "hiver.wthr" when it is missing (with a
    // report). A damaged block is reported and changes nothing (false).
    bool Serialize(qkStreamIO& stream);
    // This weather (A) towards B by t into the output: every value lerped, the sun's and the wind's directions
    // normalised again, the type taken from B; B's building snow goes to the game shader settings.
    void Blend(const envWeather& b, envWeather& out, float t) const;
    // Cloud_ScaleFactor / 102400.
    float GetCloudScale() const { return m_Clouds.m_ScaleFactor * CLOUD_SCALE_UNIT; }

    envWeatherLightDir m_Sun;
    envWeatherFog m_Fog;
    envWeatherWind m_Wind;
    envWeatherTerrainClouds m_Clouds;
    envWeatherShadow m_Shadow;
    envWeatherWater m_Water;
    envWeatherSnow m_Snow;
    float m_Dryness = 0.1f;
    int32_t m_Type = 0;
    qkString m_Filename;

private:
    // The values of a block older than version 5, read into this weather.
    bool ReadOldBlock(qkStreamIO& stream, uint32_t version);
    // After a read: the file named, else the fallback, read over the values.
    void LoadAfterRead();
};
