// envWeather: the weather preset's property table, preset file, save block and blend.
#include "envWeather.h"

#include "cVirtualTable.h"
#include "envColor.h"
#include "envPropertyXML.h"
#include "envWeatherType.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qpValueTypes.h"

#include <cmath>

namespace {

// The old blocks' fields, read in order; a value that is not finite keeps what the weather held.
class envOldBlockReader
{
public:
    explicit envOldBlockReader(qkStreamIO& stream) : m_Stream(stream) {}

    bool IsSound() const { return m_Sound; }
    // Gives 0 once the stream has failed, so a caller that branches on the result takes a defined
    // path. The failure sticks: later reads move nothing, and one IsSound at the end covers them
    // all.
    uint32_t Word()
    {
        uint32_t value = 0;
        m_Sound = m_Sound && m_Stream.Serialize(&value, 4, 1) == 1;
        return m_Sound ? value : 0;
    }
    void Skip(uint32_t bytes)
    {
        uint8_t byte = 0;
        for (uint32_t i = 0; m_Sound && i < bytes; ++i)
            m_Sound = m_Stream.Serialize(&byte, 1, 1) == 1;
    }
    void Float(float& target)
    {
        // Read aside first: a value that is not finite still uses up its four bytes, so the next
        // field starts at the right place while the target stays unchanged.
        float value = 0.0f;
        m_Sound = m_Sound && m_Stream.Serialize(&value, 4, 1) == 1;
        if (m_Sound && std::isfinite(value))
            target = value;
    }
    void Floats(float* target, uint32_t count)
    {
        // Each component is judged alone, so a colour with one bad channel still takes the other
        // three.
        for (uint32_t i = 0; i < count; ++i)
            Float(target[i]);
    }
    void String()
    {
        // The text has to be read to get past it, as its length is not known beforehand.
        qkString dropped;
        m_Sound = m_Sound && dropped.Serialize(m_Stream);
    }
    // A block's own version and the byte after it.
    uint32_t Header(bool skippedByte = true)
    {
        const uint32_t version = Word();
        if (skippedByte)
            Skip(1);
        return version;
    }

private:
    qkStreamIO& m_Stream;
    bool m_Sound = true;
};

} // namespace

void envWeather::DescribeProperties(qpPropertySet<envWeather>& set)
{
    // The parts' tables are built first, in this order, and each registered.
    qpPropertySet<envWeatherLightDir>* sun = envWeatherLightDir::GetPropertySet();
    qpPropertySet<envWeatherFog>* fog = envWeatherFog::GetPropertySet();
    qpPropertySet<envWeatherWind>* wind = envWeatherWind::GetPropertySet();
    qpPropertySet<envWeatherTerrainClouds>* clouds = envWeatherTerrainClouds::GetPropertySet();
    qpPropertySet<envWeatherShadow>* shadow = envWeatherShadow::GetPropertySet();
    qpPropertySet<envWeatherWater>* water = envWeatherWater::GetPropertySet();
    qpPropertySet<envWeatherSnow>* snow = envWeatherSnow::GetPropertySet();
    set.AddProperty("Filename", &envWeather::m_Filename, 8, "");
    set.AddProperty("Dryness", &envWeather::m_Dryness, 0, "");
    // The parts keep their own tables and are hung in below the weather's, so one walk from the
    // root, as in ReadFile, reaches their fields too.
    set.AddAggregation(sun, &envWeather::m_Sun, "");
    set.AddAggregation(fog, &envWeather::m_Fog, "");
    set.AddAggregation(wind, &envWeather::m_Wind, "");
    set.AddAggregation(clouds, &envWeather::m_Clouds, "");
    set.AddAggregation(shadow, &envWeather::m_Shadow, "");
    set.AddAggregation(water, &envWeather::m_Water, "");
    set.AddAggregation(snow, &envWeather::m_Snow, "");
}

const char* envWeather::GetTypeName() const
{
    return envWeatherTypeName(m_Type);
}

bool envWeather::ReadFile(const char* path)
{
    qpPropertySet<envWeather>* set = GetPropertySet();
    // The document may hold a Filename element that would rename the weather, so the name is put
    // back afterwards, whether or not the read succeeded.
    const qkString kept(m_Filename);
    const bool read = set != nullptr && envReadPropertiesFile(set->GetRoot(), path, this);
    m_Filename = kept;
    return read;
}

void envWeather::LoadPreset()
{
    const char* name = GetTypeName();
    // A type without a name changes neither the file name nor the values.
    if (name == nullptr)
        return;
    // The name is set even when the table does not know the file. The values then stay as they
    // were and, unlike in LoadAfterRead, nothing is reported.
    m_Filename.Sprintf("%s.wthr", name);
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(m_Filename) : nullptr;
    if (path != nullptr)
        ReadFile(path->c_str());
}

void envWeather::LoadAfterRead()
{
    // Goes by the file name as it stands and not by the type, since a saved block of version 5 or
    // later carries only the name.
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(m_Filename) : nullptr;
    if (path == nullptr)
    {
        qkREPORT(qkERR_FAILED, "Can't find .wthr file : <%s>", m_Filename.c_str());
        // ReadFile keeps m_Filename, so a weather that falls back takes the other file's values
        // but still saves the name that was not found. When the fallback is missing too, the
        // values stay.
        path = table != nullptr ? table->Find(FALLBACK_FILE) : nullptr;
    }
    if (path != nullptr)
        ReadFile(path->c_str());
}

// Writes only the version and the preset's file name. The values come from the preset file at each
// load, so a value changed in memory is not carried by the block.
bool envWeather::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    const bool reading = mode == qkSTREAM_MODE_READ;
    // A write sends this value, and a read overwrites it with the block's own version, which picks
    // the layout below.
    uint32_t version = VERSION;
    if (stream.Serialize(&version, 4, 1) != 1)
    {
        if (reading)
            qkREPORT(qkERR_CORRUPT_DATA, "envWeather: the weather block ends before its version");
        return false;
    }
    if (!reading)
    {
        // The third mode moves no name but reads the named preset, as a read does.
        if (mode == qkSTREAM_MODE_WRITE)
            return m_Filename.Serialize(stream);
        if (mode == qkSTREAM_MODE_3)
            LoadAfterRead();
        return true;
    }
    if (version >= 5)
    {
        // Read into a local first, so that a block cut off inside the name leaves m_Filename as it
        // was.
        qkString name;
        if (!name.Serialize(stream))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "envWeather: the weather block ends inside its file name");
            return false;
        }
        m_Filename = name;
    }
    else
    {
        // Read aside and taken whole, so that a damaged block changes nothing.
        envWeather old(*this);
        if (!old.ReadOldBlock(stream, version))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "envWeather: the weather block of version %u is damaged and was not read",
                     version);
            return false;
        }
        *this = old;
    }
    // The preset is read over an old block's values as well. What survives from the block is what
    // the preset has no usable element for.
    LoadAfterRead();
    return true;
}

// The order of the reads is the format: a field that is no longer kept must still be read past, or
// all that follow would shift. Fields are filled as they come, so after a false return this object
// is partly changed, which is why Serialize calls it on a copy.
bool envWeather::ReadOldBlock(qkStreamIO& stream, uint32_t version)
{
    envOldBlockReader in(stream);
    if (version == 3 || version == 4)
    {
        const uint32_t block = in.Header(false);
        in.Float(m_Snow.m_TerrainCoeff);
        in.Float(m_Snow.m_TreeCoeff);
        in.Float(m_Snow.m_TreeScale);
        in.Float(m_Snow.m_BuildingSnow.m_Threshold);
        in.Float(m_Snow.m_BuildingSnow.m_Scale);
        in.Float(m_Snow.m_BuildingSnow.m_Brightness);
        // The three terrain noise values are present only when the snow block's own version is not
        // 0; otherwise they keep their values.
        if (block != 0)
        {
            in.Float(m_Snow.m_TerrainNoiseBias);
            in.Float(m_Snow.m_TerrainNoiseScale);
            in.Float(m_Snow.m_TerrainNoiseSharpness);
        }
    }
    if (version < 2)
        in.String();
    in.Word();
    // Held aside and stored only after the whole block has proved sound.
    const uint32_t type = in.Word();
    if (version < 4)
    {
        in.Header();
        in.String();
    }
    in.Header();
    in.Floats(m_Sun.m_Position.m_V, 3);
    in.Floats(m_Sun.m_Direction.m_V, 3);
    if (version < 4)
    {
        const uint32_t block = in.Header();
        float dropped[16] = {};
        // The dropped block holds 12 numbers plus 1, 2 or 4 for its versions 1, 2 and 3, so 16 at
        // most, which just fills the array. Any other version counts as 12.
        const uint32_t extra = block == 1 ? 1 : block == 2 ? 2 : block == 3 ? 4 : 0;
        in.Floats(dropped, 12 + extra);
    }
    const uint32_t fogBlock = in.Header();
    in.Float(m_Fog.m_Near);
    in.Float(m_Fog.m_Far);
    in.Floats(m_Fog.m_FogColor.m_Channels, 4);
    // A fog block of version 0 has a single colour, which then serves for the border too.
    if (fogBlock != 0)
        in.Floats(m_Fog.m_BorderColor.m_Channels, 4);
    else
        m_Fog.m_BorderColor = m_Fog.m_FogColor;
    in.Header();
    in.Floats(m_Wind.m_Direction.m_V, 2);
    in.Float(m_Wind.m_Strength);
    const uint32_t cloudBlock = in.Header();
    in.Float(m_Clouds.m_ScaleFactor);
    in.Float(m_Clouds.m_WindMultiplier1);
    // A cloud block of version 0 has one wind multiplier, and the second copies it.
    if (cloudBlock != 0)
        in.Float(m_Clouds.m_WindMultiplier2);
    else
        m_Clouds.m_WindMultiplier2 = m_Clouds.m_WindMultiplier1;
    in.Float(m_Clouds.m_Alpha);
    // The limit comes after both ways of filling the second multiplier, so a copied value is
    // capped too. The first multiplier is not.
    if (m_Clouds.m_WindMultiplier2 > OLD_MULTIPLIER2_LIMIT)
        m_Clouds.m_WindMultiplier2 = OLD_MULTIPLIER2_LIMIT;
    in.Header();
    in.Float(m_Shadow.m_Alpha);
    if (version < 4)
    {
        in.Header();
        in.Word();
    }
    in.Header();
    in.Floats(m_Water.m_Color.m_Channels, 4);
    if (version < 4)
    {
        in.Header();
        in.Skip(1);
        in.String();
    }
    // One test is enough here because the reader keeps its first failure. The type and the file
    // name are touched only past this point.
    if (!in.IsSound())
        return false;
    m_Type = int32_t(type);
    // A type without a name leaves the file name as it was.
    if (const char* name = GetTypeName())
        m_Filename.Sprintf("%s.wthr", name);
    return true;
}

// Runs from this weather at t = 0 to b at t = 1 and writes the result into out. The type is b's
// from the start, whatever t is, and out keeps its own file name.
void envWeather::Blend(const envWeather& b, envWeather& out, float t) const
{
    out.m_Type = b.m_Type;
    float direction[3];
    float length = 0.0f;
    for (uint32_t i = 0; i < 3; ++i)
    {
        // A straight blend of two unit directions is too short, so it is brought back to length 1
        // below. Halfway between (1, 0, 0) and (0, 1, 0) lies (0.5, 0.5, 0), of length 0.707,
        // which becomes (0.707, 0.707, 0).
        direction[i] = envLerp(m_Sun.m_Direction[i], b.m_Sun.m_Direction[i], t);
        length += direction[i] * direction[i];
        out.m_Sun.m_Position[i] = envLerp(m_Sun.m_Position[i], b.m_Sun.m_Position[i], t);
    }
    length = std::sqrt(length);
    // Opposite directions halfway give no direction: the output keeps the one it had.
    if (length > 0.0f)
        for (uint32_t i = 0; i < 3; ++i)
            out.m_Sun.m_Direction[i] = direction[i] / length;
    out.m_Fog.m_Near = envLerp(m_Fog.m_Near, b.m_Fog.m_Near, t);
    out.m_Fog.m_Far = envLerp(m_Fog.m_Far, b.m_Fog.m_Far, t);
    out.m_Fog.m_FogColor = envColor::Lerp(m_Fog.m_FogColor, b.m_Fog.m_FogColor, t);
    out.m_Fog.m_BorderColor = envColor::Lerp(m_Fog.m_BorderColor, b.m_Fog.m_BorderColor, t);
    float x = envLerp(m_Wind.m_Direction[0], b.m_Wind.m_Direction[0], t);
    float y = envLerp(m_Wind.m_Direction[1], b.m_Wind.m_Direction[1], t);
    const float wind = std::sqrt(x * x + y * y);
    // Opposite winds can cancel halfway. Unlike the sun's direction, the zero vector is then
    // written to the output, and the test only prevents a division by zero.
    if (wind != 0.0f)
    {
        x /= wind;
        y /= wind;
    }
    out.m_Wind.m_Direction[0] = x;
    out.m_Wind.m_Direction[1] = y;
    // The strength blends apart from the direction, so the shortening of the blended direction
    // does not weaken the wind.
    out.m_Wind.m_Strength = envLerp(m_Wind.m_Strength, b.m_Wind.m_Strength, t);
    out.m_Clouds.m_Alpha = envLerp(m_Clouds.m_Alpha, b.m_Clouds.m_Alpha, t);
    out.m_Clouds.m_ScaleFactor = envLerp(m_Clouds.m_ScaleFactor, b.m_Clouds.m_ScaleFactor, t);
    out.m_Clouds.m_WindMultiplier1 = envLerp(m_Clouds.m_WindMultiplier1, b.m_Clouds.m_WindMultiplier1, t);
    out.m_Clouds.m_WindMultiplier2 = envLerp(m_Clouds.m_WindMultiplier2, b.m_Clouds.m_WindMultiplier2, t);
    out.m_Shadow.m_Alpha = envLerp(m_Shadow.m_Alpha, b.m_Shadow.m_Alpha, t);
    out.m_Water.m_Color = envColor::Lerp(m_Water.m_Color, b.m_Water.m_Color, t);
    // The dryness and the snow blend like the rest, so that the season's dryness and snow reach their readers.
    out.m_Dryness = envLerp(m_Dryness, b.m_Dryness, t);
    // The nine snow values are independent numbers, so each blends by itself and needs no
    // normalising: thresholds of 0.2 and 0.6 give 0.4 halfway.
    const envWeatherSnow& sa = m_Snow;
    const envWeatherSnow& sb = b.m_Snow;
    envWeatherSnow& so = out.m_Snow;
    so.m_TerrainCoeff = envLerp(sa.m_TerrainCoeff, sb.m_TerrainCoeff, t);
    so.m_TerrainNoiseScale = envLerp(sa.m_TerrainNoiseScale, sb.m_TerrainNoiseScale, t);
    so.m_TerrainNoiseBias = envLerp(sa.m_TerrainNoiseBias, sb.m_TerrainNoiseBias, t);
    so.m_TerrainNoiseSharpness = envLerp(sa.m_TerrainNoiseSharpness, sb.m_TerrainNoiseSharpness, t);
    so.m_TreeCoeff = envLerp(sa.m_TreeCoeff, sb.m_TreeCoeff, t);
    so.m_TreeScale = envLerp(sa.m_TreeScale, sb.m_TreeScale, t);
    so.m_BuildingSnow.m_Scale = envLerp(sa.m_BuildingSnow.m_Scale, sb.m_BuildingSnow.m_Scale, t);
    so.m_BuildingSnow.m_Threshold = envLerp(sa.m_BuildingSnow.m_Threshold, sb.m_BuildingSnow.m_Threshold, t);
    so.m_BuildingSnow.m_Brightness = envLerp(sa.m_BuildingSnow.m_Brightness, sb.m_BuildingSnow.m_Brightness, t);
    b.m_Snow.ApplyBuildingSnow();
}
