// lgtLightMdlFile: the light file's layout, read from every version up to 109 and written as 109.
#include "lgtLightMdl.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

namespace {

// The bytes of one value, in the stream's direction; true when they all passed.
template <class V> bool FileField(qkStreamIO& stream, V& value)
{
    return stream.Serialize(&value, sizeof(V), 1) == 1;
}

// A flag takes one byte in the file. When writing, the byte carries the flag out; when reading, it
// is overwritten and any non-zero value counts as true. A failed transfer leaves the flag as it
// was.
bool FileFlag(qkStreamIO& stream, bool& value)
{
    uint8_t byte = value ? 1 : 0;
    if (!FileField(stream, byte))
        return false;
    value = byte != 0;
    return true;
}

// The colour of an older file: four floats R, G, B, A packed as A<<24 | R<<16 | G<<8 | B.
bool FileFloatColour(qkStreamIO& stream, qgColor& colour)
{
    float rgba[4];
    // Packing waits for all four floats, so a short read leaves the colour untouched.
    if (stream.Read(rgba, 4, 4) != 4)
        return false;
    // The file's order is R, G, B, A but alpha goes in the top byte: (1.0, 0.25, 0, 1.0) gives the
    // bytes FF, FF, 40, 00, so 0xFFFF4000.
    colour.m_Value = lgtLightMdl::ChannelToByte(rgba[3]) << 24 | lgtLightMdl::ChannelToByte(rgba[0]) << 16 |
                     lgtLightMdl::ChannelToByte(rgba[1]) << 8 | lgtLightMdl::ChannelToByte(rgba[2]);
    return true;
}

} // namespace

// Both comparisons are false for a NaN, which therefore falls through to 0 and never reaches the
// integer conversion. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint32_t lgtLightMdl::ChannelToByte(float c)
{
    if (c >= 1.0f)
        return 255;
    if (c > 0.0f)
        return uint32_t(c * 255.0f + 0.5f);
    return 0;
}

bool lgtLightMdl::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    if (mode == qkSTREAM_MODE_WRITE)
        return WriteFile(stream);
    if (mode != qkSTREAM_MODE_READ)
        return false;
    // The file is read into a copy, so that a refused one leaves this light as it was.
    lgtLightMdl read(*this);
    if (!read.ReadFile(stream))
        return false;
    // The device light index belongs to this object and is not in the file, so it is kept aside
    // and put back after the assignment.
    const int32_t index = m_DeviceLightIndex;
    *this = read;
    m_DeviceLightIndex = index;
    return true;
}

bool lgtLightMdl::WriteFile(qkStreamIO& stream)
{
    // The order here must match the version 109 path through ReadFile, since fields carry no tags.
    // The chain stops at the first field that fails.
    uint32_t version = FileVersion;
    return FileField(stream, version) && FileField(stream, m_Type) && FileField(stream, m_Diffuse.m_Value) &&
           FileField(stream, m_Specular.m_Value) && FileField(stream, m_Ambient.m_Value) &&
           FileField(stream, m_Range) && FileField(stream, m_Falloff) && FileField(stream, m_Theta) &&
           FileField(stream, m_Phi) && FileFlag(stream, m_AffectSpecular) && FileFlag(stream, m_UseAttenuation) &&
           m_TargetName.Serialize(stream) && FileField(stream, m_Multiplier) && m_TextureName.Serialize(stream) &&
           FileField(stream, m_Roll) && FileFlag(stream, m_CastShadow) && FileField(stream, m_ShadowDensity) &&
           FileFlag(stream, m_Emit) && FileFlag(stream, m_OrthoShadow) && FileField(stream, m_Near) &&
           FileField(stream, m_ShadowMapSize);
}

// Fields are filled in as they arrive, so a failure can leave this object half read; Serialize
// therefore calls it on a copy.
bool lgtLightMdl::ReadFile(qkStreamIO& stream)
{
    uint32_t version = 0;
    if (!FileField(stream, version))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "lgtLightMdl: the light file is empty");
        return false;
    }
    if (version > FileVersion)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "lgtLightMdl: light file version %u is newer than %u", version, FileVersion);
        return false;
    }
    bool ok = true;
    // Version 101 belongs to both layouts: it has the device record and also the multiplier read
    // further down.
    if (version <= 101)
    {
        // The old record is the device's light description; its position, direction and attenuation are
        // not the light's, and its range, falloff and cone angles are taken as they stand.
        uint32_t deviceType = 0;
        // These values are read only to move the stream on to the fields behind them.
        float place[6];
        float attenuation[3];
        ok = FileField(stream, deviceType) && FileFloatColour(stream, m_Diffuse) &&
             FileFloatColour(stream, m_Specular) && FileFloatColour(stream, m_Ambient) &&
             stream.Read(place, 4, 6) == 6 && FileField(stream, m_Range) && FileField(stream, m_Falloff) &&
             stream.Read(attenuation, 4, 3) == 3 && FileField(stream, m_Theta) && FileField(stream, m_Phi);
        // The type is checked only after a complete record, so a short file is reported as cut
        // short and not as a bad type. Device type 2 passes and becomes Spot, 1.
        if (ok && (deviceType < pfD3DLIGHT_POINT || deviceType > pfD3DLIGHT_DIRECTIONAL))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "lgtLightMdl: the light file names device light type %u", deviceType);
            return false;
        }
        if (ok)
            m_Type = FromDeviceType(int32_t(deviceType));
    }
    else
    {
        // From version 102 the file holds the light's own type number, which can also be
        // ShaderOnly.
        ok = FileField(stream, m_Type);
        if (ok && (m_Type < Point || m_Type > ShaderOnly))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "lgtLightMdl: the light file names light type %d", m_Type);
            return false;
        }
        // A colour takes 4 bytes from version 109 and 16 before it, so the wrong branch would
        // misplace every later field.
        if (version >= 109)
            ok = ok && FileField(stream, m_Diffuse.m_Value) && FileField(stream, m_Specular.m_Value) &&
                 FileField(stream, m_Ambient.m_Value);
        else
            ok = ok && FileFloatColour(stream, m_Diffuse) && FileFloatColour(stream, m_Specular) &&
                 FileFloatColour(stream, m_Ambient);
        ok = ok && FileField(stream, m_Range) && FileField(stream, m_Falloff) && FileField(stream, m_Theta) &&
             FileField(stream, m_Phi);
    }
    ok = ok && FileFlag(stream, m_AffectSpecular) && FileFlag(stream, m_UseAttenuation) &&
         m_TargetName.Serialize(stream);
    // Each step adds what its version appended, in file order. A version 104 file stops after the
    // shadow density; emit, orthographic shadow, near and map size keep the light's present
    // values. A new field goes last, with a higher FileVersion and a matching write.
    if (version >= 101)
        ok = ok && FileField(stream, m_Multiplier);
    if (version >= 102)
        ok = ok && m_TextureName.Serialize(stream);
    if (version >= 103)
        ok = ok && FileField(stream, m_Roll);
    if (version >= 104)
        ok = ok && FileFlag(stream, m_CastShadow) && FileField(stream, m_ShadowDensity);
    if (version >= 105)
        ok = ok && FileFlag(stream, m_Emit);
    if (version >= 106)
        ok = ok && FileFlag(stream, m_OrthoShadow);
    if (version >= 107)
        ok = ok && FileField(stream, m_Near);
    if (version >= 108)
        ok = ok && FileField(stream, m_ShadowMapSize);
    // After a failed read, the remaining steps are skipped by their test of ok, so one report
    // covers them all.
    if (!ok)
        qkREPORT(qkERR_CORRUPT_DATA, "lgtLightMdl: the light file of version %u is cut short", version);
    return ok;
}
