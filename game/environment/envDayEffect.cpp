// envDayEffect: the day effect's table, application, blend, sky texture, .ndfx file and save block.
#include "envDayEffect.h"

#include "cVirtualTable.h"
#include "envPropertyXML.h"
#include "envWeatherHooks.h"
#include "envWeatherModule.h"
#include "fxLensFlare.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qpValueTypes.h"
#include "shdQKLoader.h"

#include <cmath>
#include <vector>

namespace {

// Holds one phase's lighting values, carries them to the game shader set, mixes two effects, and
// loads them from .ndfx files and save blocks. DescribeProperties ties file properties to members
// or setters, and ReadFile fills the effect through that table. The glow and self-illumination
// setters write both the member and the shared shader settings, while Blend writes its output's
// members, which reach the shader set through Apply. GetSkyTexture builds the sky on demand, and a
// Serialize that loads drops it again. GameSettings gives null while no loader is registered, and
// its callers then leave the shader set alone.
shdQKSettings* GameSettings()
{
    shdQKLoader* loader = shdQKLoader::GetRegistered();
    return loader != nullptr ? &loader->GetSettings() : nullptr;
}

// One channel of a packed colour after the lerp: 255 at 1.0 or more, 0 at 0.0 or less, else rounded.
uint32_t PackChannel(float value)
{
    // Clamped before the cast because LerpPacked ORs the result into a shared word: 1.01 would
    // give 258, or 0x102, and set a bit of the next channel.
    if (value >= 1.0f)
        return 255;
    // The negated test also catches NaN, which fails every ordered comparison and would otherwise
    // reach a cast with no defined result.
    if (!(value > 0.0f))
        return 0;
    return uint32_t(value * 255.0f + 0.5f);
}

// Takes the word apart by shifts of 8, so the order of the channels in it does not matter, and
// blends each on a 0 to 1 scale. Bytes 0 and 255 at t 0.5 give 0.5, and 0.5 x 255 + 0.5 packs as
// 128.
qgColor LerpPacked(qgColor a, qgColor b, float t)
{
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8)
    {
        const float ca = float((a.m_Value >> shift) & 255u) / 255.0f;
        const float cb = float((b.m_Value >> shift) & 255u) / 255.0f;
        out |= PackChannel(envLerp(ca, cb, t)) << shift;
    }
    return qgColor(out);
}

// t is not clamped here: outside 0 to 1 the float fields extrapolate, while the two colours stop
// at 0 and 255 in PackChannel. A field added to the water settings needs its own line, or the
// output keeps its old value.
void BlendWater(const shdQKWaterSettings& a, const shdQKWaterSettings& b, shdQKWaterSettings& out, float t)
{
    out.m_Speed = envLerp(a.m_Speed, b.m_Speed, t);
    out.m_Scale = envLerp(a.m_Scale, b.m_Scale, t);
    out.m_Perturbation = envLerp(a.m_Perturbation, b.m_Perturbation, t);
    out.m_WaterFresnelBias = envLerp(a.m_WaterFresnelBias, b.m_WaterFresnelBias, t);
    out.m_WaterFresnelPower = envLerp(a.m_WaterFresnelPower, b.m_WaterFresnelPower, t);
    out.m_ReflFresnelBias = envLerp(a.m_ReflFresnelBias, b.m_ReflFresnelBias, t);
    out.m_ReflFresnelPower = envLerp(a.m_ReflFresnelPower, b.m_ReflFresnelPower, t);
    out.m_Opacity = envLerp(a.m_Opacity, b.m_Opacity, t);
    out.m_DeepColor = LerpPacked(a.m_DeepColor, b.m_DeepColor, t);
    out.m_SurfaceColor = LerpPacked(a.m_SurfaceColor, b.m_SurfaceColor, t);
}

// Reads a float of an old block, keeping the target when the value is not finite.
bool ReadFloat(qkStreamIO& stream, float& target)
{
    float value = 0.0f;
    if (stream.Serialize(&value, 4, 1) != 1)
        return false;
    // A NaN or infinity still counts as read: its four bytes are consumed, so the values behind it
    // stay aligned, and the caller fails only on a short stream.
    if (std::isfinite(value))
        target = value;
    return true;
}

} // namespace

// Indexed by m_Phase. ReadOldBlock takes the file name from here, since the old blocks store none.
const char* const envDayEffect::PHASE_FILES[4] = {"aube.ndfx", "jour.ndfx", "crepuscule.ndfx", "nuit.ndfx"};
// GetFaceNames fills its output in this order and BuildSkyTexture passes the faces on in the same
// order, so moving an entry would put the pictures on other sides of the cube.
const char* const envDayEffect::FACES[6] = {"rt", "lf", "bk", "fr", "up", "dn"};

// The lights start as an opaque grey, 192 x 0.003921569 or about 0.753 in red, green and blue, and
// keep it until a file or an old block gives others.
envDayEffect::envDayEffect()
{
    const qgColor grey(192, 192, 192, 255);
    m_Ambient.Unpack(grey);
    m_Diffuse.Unpack(grey);
    m_Specular.Unpack(grey);
}

// The strings are the property names of the .ndfx files, so they have to keep their exact
// spelling: a renamed property would no longer match existing files, and its member would silently
// keep the previous value.
void envDayEffect::DescribeProperties(qpPropertySet<envDayEffect>& set)
{
    // The flare's tables first, each registered.
    fxLensFlare::GetPropertySet();
    qpPropertySet<envLensFlareCtrl>* flare = envLensFlareCtrl::GetPropertySet();
    using D = envDayEffect;
    set.AddProperty("Filename", &D::m_Filename, 8, "");
    // Glow and self-illumination go through setters that also write the shader set, so loading any
    // effect's file changes the running settings at once, until the next Apply writes them again.
    set.AddProperty<bool>("Glow_Enable", &D::GetGlowEnable, &D::SetGlowEnable, 0, "");
    set.AddProperty<float>("Glow_M0", &D::GetGlowM0, &D::SetGlowM0, 0, "");
    set.AddProperty<float>("Glow_M1", &D::GetGlowM1, &D::SetGlowM1, 0, "");
    set.AddProperty<float>("Glow_M2", &D::GetGlowM2, &D::SetGlowM2, 0, "");
    set.AddProperty<float>("Glow_Thresold", &D::GetGlowThreshold, &D::SetGlowThreshold, 0, "");
    set.AddProperty<float>("Self_Illum", &D::GetSelfIllum, &D::SetSelfIllum, 0, "");
    set.AddProperty<qgColor>("Color_Ambient", &D::GetColorAmbient, &D::SetColorAmbient, 0, "");
    set.AddProperty<qgColor>("Color_Diffuse", &D::GetColorDiffuse, &D::SetColorDiffuse, 0, "");
    set.AddProperty<qgColor>("Color_Specular", &D::GetColorSpecular, &D::SetColorSpecular, 0, "");
    set.AddProperty("Multiplier", &D::m_Multiplier, 0, "");
    set.AddProperty("LightmapFactor", &D::m_LightmapFactor, 0, "");
    set.AddProperty("RoadSpecFactor", &D::m_RoadSpecFactor, 0, "");
    set.AddProperty("RoadSpecPower", &D::m_RoadSpecPower, 0, "");
    // Goes through the setter so that a name read from a file gets its .png extension like any
    // other.
    set.AddProperty<qkString>("Skybox_Hiver", &D::GetSkyBoxNameValue, &D::SetSkyBoxNameValue, 0, "");
    set.AddProperty<bool>("SkyBox_Enable", &D::GetSkyBoxEnable, &D::SetSkyBoxEnable, 0,
                          "Allow to temporary remove SkyBox");
    set.AddAggregation(shdQKWaterSettings::GetPropertySet(), &D::m_Water, "WaterShader");
    set.AddAggregation(flare, &D::m_LensFlare, "LensFlare");
}

// The member is stored even without a loader, so the value is not lost: Apply copies it once the
// shader set exists. The other glow setters and SetSelfIllum follow the same pattern.
void envDayEffect::SetGlowEnable(const bool& on)
{
    m_GlowEnable = on;
    if (shdQKSettings* settings = GameSettings())
        settings->m_GlowEnable = on;
}

void envDayEffect::SetGlowM0(const float& value)
{
    m_GlowM0 = value;
    if (shdQKSettings* settings = GameSettings())
        settings->m_GlowMultiplier0 = value;
}

void envDayEffect::SetGlowM1(const float& value)
{
    m_GlowM1 = value;
    if (shdQKSettings* settings = GameSettings())
        settings->m_GlowMultiplier1 = value;
}

void envDayEffect::SetGlowM2(const float& value)
{
    m_GlowM2 = value;
    if (shdQKSettings* settings = GameSettings())
        settings->m_GlowMultiplier2 = value;
}

void envDayEffect::SetGlowThreshold(const float& value)
{
    m_GlowThreshold = value;
    if (shdQKSettings* settings = GameSettings())
        settings->m_GlowThreshold = value;
}

void envDayEffect::SetSelfIllum(const float& value)
{
    m_SelfIllum = value;
    if (shdQKSettings* settings = GameSettings())
        settings->m_SelfIllum = value;
}

// The weather module's one switch, shared by every day effect (on while there is no module).
bool envDayEffect::GetSkyBoxEnable() const
{
    const envWeatherModule* weather = envWeatherModule::Get();
    return weather == nullptr || weather->IsSkyBoxEnabled();
}

// Without a weather module the value is dropped, and GetSkyBoxEnable goes on answering true.
void envDayEffect::SetSkyBoxEnable(const bool& on)
{
    if (envWeatherModule* weather = envWeatherModule::Get())
        weather->SetSkyBoxEnabled(on);
}

// Replaces whatever extension the name has: "sky_rt.tga" and "sky_rt" both become "sky_rt.png". A
// sky texture already built is left as it is; it has to be released before the new name shows.
void envDayEffect::SetSkyBoxName(const qkString& name)
{
    m_SkyBoxName = name;
    const char* text = name.c_str();
    const char* dot = nullptr;
    // Finds the last dot of the file name proper. A path separator forgets a dot seen before it,
    // so "a.b/sky" has no extension and becomes "a.b/sky.png" instead of being cut to "a".
    for (const char* c = text; c != nullptr && *c != 0; ++c)
        if (*c == '.')
            dot = c;
        else if (*c == '\\' || *c == '/')
            dot = nullptr;
    // An empty name stays empty, which BuildSkyTexture takes as no sky; with the extension added
    // it would count as a name.
    if (text == nullptr || text[0] == 0)
        return;
    qkString stem;
    if (dot != nullptr)
        stem.AssignRange(name, 0, uint32_t(dot - text));
    else
        stem = name;
    m_SkyBoxName.Sprintf("%s.png", stem.c_str());
    // A new name may be reported once again by BuildSkyTexture.
    m_WarnedName = false;
}

// Covers the glow, self-illumination and light-map values only; the light colours, multiplier,
// road, water and flare values are not passed on here. The light-map factor has no setter that
// writes the shader set, so a change to it arrives through this call.
void envDayEffect::Apply() const
{
    shdQKSettings* settings = GameSettings();
    if (settings == nullptr)
        return;
    settings->m_GlowEnable = m_GlowEnable;
    settings->m_SelfIllum = m_SelfIllum;
    settings->m_GlowMultiplier0 = m_GlowM0;
    settings->m_GlowMultiplier1 = m_GlowM1;
    settings->m_GlowMultiplier2 = m_GlowM2;
    settings->m_GlowThreshold = m_GlowThreshold;
    settings->m_LightMapFactor = m_LightmapFactor;
}

// Writes the output's members directly rather than through the setters, so that blending leaves
// the shader set untouched. The output's file name and sky box name are not changed.
void envDayEffect::Blend(envDayEffect& b, envDayEffect& out, float t)
{
    out.m_Phase = b.m_Phase;
    out.m_GlowEnable = b.m_GlowEnable;
    out.m_GlowM0 = b.m_GlowM0;
    out.m_GlowM1 = b.m_GlowM1;
    out.m_GlowM2 = b.m_GlowM2;
    out.m_GlowThreshold = b.m_GlowThreshold;
    out.m_SelfIllum = envLerp(m_SelfIllum, b.m_SelfIllum, t);
    out.m_Ambient = envColor::Lerp(m_Ambient, b.m_Ambient, t);
    out.m_Diffuse = envColor::Lerp(m_Diffuse, b.m_Diffuse, t);
    out.m_Specular = envColor::Lerp(m_Specular, b.m_Specular, t);
    out.m_Multiplier = envLerp(m_Multiplier, b.m_Multiplier, t);
    out.m_LightmapFactor = envLerp(m_LightmapFactor, b.m_LightmapFactor, t);
    out.m_RoadSpecFactor = envLerp(m_RoadSpecFactor, b.m_RoadSpecFactor, t);
    out.m_RoadSpecPower = envLerp(m_RoadSpecPower, b.m_RoadSpecPower, t);
    // Shares the texture as it stands and does not build one: if GetSkyTexture has not yet been
    // called on b, the output gets an empty texture here.
    out.m_SkyTexture = b.m_SkyTexture;
    BlendWater(m_Water, b.m_Water, out.m_Water, t);
    envLensFlareCtrl::Blend(m_LensFlare, b.m_LensFlare, out.m_LensFlare, t);
    // Comes after the flare blend so that it has the last word. On the way from twilight to night
    // the flare is on at t 0.49 and off at 0.5; towards any other phase it is on for the whole
    // blend.
    out.m_LensFlare.SetEnable(!(out.m_Phase == 3 && t >= 0.5f));
}

// Expects a name that ends in two face letters and a four-character extension, and swaps the
// letters: "sky_rt.png" has 10 characters, keeps the first 4, and gives "sky_rt.png", "sky_lf.png"
// and so on. The letters already there are not checked.
bool envDayEffect::GetFaceNames(qkString out[6]) const
{
    const char* text = m_SkyBoxName.c_str();
    uint32_t length = 0;
    while (text != nullptr && text[length] != 0)
        ++length;
    // The length test comes first because it keeps length - 4 and length - 6, both unsigned, from
    // wrapping round.
    if (length < 6 || text[length - 4] != '.')
        return false;
    for (int32_t i = 0; i < 6; ++i)
    {
        qkString face;
        face.AssignRange(m_SkyBoxName, 0, length - 6);
        face.AppendChar(FACES[i][0]);
        face.AppendChar(FACES[i][1]);
        qkString rest;
        rest.AssignRange(m_SkyBoxName, length - 4, length);
        out[i].Sprintf("%s%s", face.c_str(), rest.c_str());
    }
    return true;
}

// Leaves the texture empty when there is no name, no usable name or no engine; GetSkyTexture then
// tries again on its next call.
void envDayEffect::BuildSkyTexture()
{
    m_SkyTexture.reset();
    if (m_SkyBoxName.IsEmpty())
        return;
    qkString names[6];
    if (!GetFaceNames(names))
    {
        // As a failed build is repeated on every request, the flag limits the warning to one for
        // each name set.
        if (!m_WarnedName)
            qkREPORT(qkERR_WARNING, "envDayEffect: the sky box name <%s> names no six faces; the sky stays empty",
                     m_SkyBoxName.c_str());
        m_WarnedName = true;
        return;
    }
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    std::vector<qkString> faces;
    for (const qkString& name : names)
        faces.push_back(cVirtualTable::PathOrName(name.c_str()));
    qgTextureCtrl& textures = engine->GetTextureCtrl();
    // Texture quality 0 takes uncompressed 32-bit faces, the others the smaller DXT1 format.
    const uint32_t format = envGetWeatherHooks().m_GetTextureQuality() == 0 ? pfD3DFMT_A8R8G8B8 : pfD3DFMT_DXT1;
    const float scale = textures.GetSizeScale();
    // The size scale belongs to the shared texture manager, so it is set to 1 for the sky alone
    // and put back right after the load; otherwise later textures would load with the wrong scale.
    textures.SetSizeScale(1.0f);
    textures.LoadCubeTexture(m_SkyTexture, faces, 0, 0, format, pfD3DPOOL_MANAGED);
    textures.SetSizeScale(scale);
}

const qgTextureCtrl::Texture& envDayEffect::GetSkyTexture()
{
    if (!m_SkyTexture)
        BuildSkyTexture();
    return m_SkyTexture;
}

// Blend lets several effects hold one texture, so a caller can offer the same texture to each of
// them and only its holders let go. An empty or different texture is left alone.
void envDayEffect::ReleaseSkyTextureIf(const qgTextureCtrl::Texture& texture)
{
    if (!m_SkyTexture || m_SkyTexture != texture)
        return;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().Unregister(m_SkyTexture);
    m_SkyTexture.reset();
}

bool envDayEffect::ReadFile(const char* path)
{
    qpPropertySet<envDayEffect>* set = GetPropertySet();
    return set != nullptr && envReadPropertiesFile(set->GetRoot(), path, this);
}

// Fills this effect as it reads and may stop halfway with some members changed, which is why
// Serialize calls it on a scratch effect. The members are written without the shader setters, so
// the shader set is not touched.
bool envDayEffect::ReadOldBlock(qkStreamIO& stream, uint32_t version)
{
    bool ok = true;
    // Each version put its new section in front of the older ones, so the tests run from the
    // newest down: version 3 has water, road, sky and the common tail, version 1 only sky and
    // tail, version 0 the tail alone.
    if (version >= 3)
    {
        uint32_t chunk = 100;
        ok = stream.SerializeModuleHeader(chunk, 100, 'w', 'r', 'e', 'f', "SettingsReflectionWater");
        // The colours start from the present values, so they survive a read that stops before
        // them. Surface comes before deep in the stream.
        uint32_t surface = m_Water.m_SurfaceColor.m_Value;
        uint32_t deep = m_Water.m_DeepColor.m_Value;
        ok = ok && ReadFloat(stream, m_Water.m_Speed) && ReadFloat(stream, m_Water.m_Perturbation) &&
             ReadFloat(stream, m_Water.m_Scale) && ReadFloat(stream, m_Water.m_WaterFresnelBias) &&
             ReadFloat(stream, m_Water.m_WaterFresnelPower) && stream.Serialize(&surface, 4, 1) == 1 &&
             stream.Serialize(&deep, 4, 1) == 1 && ReadFloat(stream, m_Water.m_ReflFresnelBias) &&
             ReadFloat(stream, m_Water.m_ReflFresnelPower) && ReadFloat(stream, m_Water.m_Opacity);
        m_Water.m_SurfaceColor = qgColor(surface);
        m_Water.m_DeepColor = qgColor(deep);
    }
    if (ok && version >= 2)
        ok = ReadFloat(stream, m_RoadSpecFactor) && ReadFloat(stream, m_RoadSpecPower);
    if (ok && version >= 1)
    {
        qkString sky;
        qkString dropped;
        // Three further strings follow the sky name; they are read only to move the stream on to
        // the tail.
        ok = sky.Serialize(stream) && dropped.Serialize(stream) && dropped.Serialize(stream) &&
             dropped.Serialize(stream);
        if (ok)
            SetSkyBoxName(sky);
    }
    uint8_t glow = 0;
    uint32_t colours[3] = {};
    // The tail is 41 bytes: one for the glow switch, seven floats and three packed colours. The
    // chain stops at the first short read, so its order is the stream's order and must not change.
    ok = ok && stream.Serialize(&glow, 1, 1) == 1 && ReadFloat(stream, m_SelfIllum) && ReadFloat(stream, m_GlowM0) &&
         ReadFloat(stream, m_GlowM1) && ReadFloat(stream, m_GlowM2) && ReadFloat(stream, m_GlowThreshold) &&
         ReadFloat(stream, m_Multiplier) && ReadFloat(stream, m_LightmapFactor) && stream.Serialize(colours, 4, 3) == 3;
    if (!ok)
        return false;
    m_GlowEnable = glow != 0;
    SetColorAmbient(qgColor(colours[0]));
    SetColorDiffuse(qgColor(colours[1]));
    SetColorSpecular(qgColor(colours[2]));
    // The mask keeps the index within the four entries whatever the phase holds.
    m_Filename.Assign(PHASE_FILES[m_Phase & 3]);
    return true;
}

// From version 4 on the block holds just a file name, and the values come from the file it names.
// For older blocks the file of the phase is loaded on top of the values read, so these last only
// where the file lacks the property.
bool envDayEffect::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t version = VERSION;
    if (stream.Serialize(&version, 4, 1) != 1)
    {
        if (reading)
            qkREPORT(qkERR_CORRUPT_DATA, "envDayEffect: the day effect block ends before its version");
        return false;
    }
    if (!reading)
    {
        if (!m_Filename.Serialize(stream))
            return false;
        // Other writing modes end here; mode 3 goes on to load the named file and drop the sky as
        // a read does.
        if (stream.GetMode() != qkSTREAM_MODE_3)
            return true;
    }
    else if (version >= 4)
    {
        qkString name;
        if (!name.Serialize(stream))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "envDayEffect: the day effect block ends inside its file name");
            return false;
        }
        m_Filename = name;
    }
    else
    {
        // The old values are read into a scratch effect first, so that a damaged block changes nothing.
        envDayEffect old;
        // The scratch starts from the present values because an older block lacks some sections
        // and ReadFloat skips non-finite values; defaults would otherwise replace good settings.
        // The phase is needed to choose the file name. The three light colours are not copied, as
        // every old block that reads successfully supplies them.
        old.m_Phase = m_Phase;
        old.m_SkyBoxName = m_SkyBoxName;
        old.m_GlowEnable = m_GlowEnable;
        old.m_GlowM0 = m_GlowM0;
        old.m_GlowM1 = m_GlowM1;
        old.m_GlowM2 = m_GlowM2;
        old.m_GlowThreshold = m_GlowThreshold;
        old.m_SelfIllum = m_SelfIllum;
        old.m_Multiplier = m_Multiplier;
        old.m_LightmapFactor = m_LightmapFactor;
        old.m_RoadSpecFactor = m_RoadSpecFactor;
        old.m_RoadSpecPower = m_RoadSpecPower;
        old.m_Water = m_Water;
        if (!old.ReadOldBlock(stream, version))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "envDayEffect: the day effect block of version %u is damaged and was not read",
                     version);
            return false;
        }
        m_Filename = old.m_Filename;
        m_SkyBoxName = old.m_SkyBoxName;
        m_GlowEnable = old.m_GlowEnable;
        m_GlowM0 = old.m_GlowM0;
        m_GlowM1 = old.m_GlowM1;
        m_GlowM2 = old.m_GlowM2;
        m_GlowThreshold = old.m_GlowThreshold;
        m_SelfIllum = old.m_SelfIllum;
        m_Multiplier = old.m_Multiplier;
        m_LightmapFactor = old.m_LightmapFactor;
        m_RoadSpecFactor = old.m_RoadSpecFactor;
        m_RoadSpecPower = old.m_RoadSpecPower;
        m_Ambient = old.m_Ambient;
        m_Diffuse = old.m_Diffuse;
        m_Specular = old.m_Specular;
        m_Water = old.m_Water;
    }
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(m_Filename) : nullptr;
    if (path != nullptr)
    {
        // "Filename" is itself a property, so the file may overwrite the name it was found by; the
        // copy restores it, and the next save names the same file.
        const qkString kept(m_Filename);
        ReadFile(path->c_str());
        m_Filename = kept;
    }
    else
        qkREPORT(qkERR_FAILED, "envDayEffect: cannot find the day effect file <%s>", m_Filename.c_str());
    // The sky is built again from the (possibly new) sky box name.
    ReleaseSkyTextureIf(m_SkyTexture);
    m_SkyTexture.reset();
    return true;
}
