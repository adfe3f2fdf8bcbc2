// Fuzz target of the weather presets and the day effects: the first byte picks the reader, the rest is its
// input: a .wthr document (read into a weather preset), a .ndfx document (read into a day effect), a weather
// preset's save block or a day effect's save block of any version (each read with a sample preset and a sample
// day effect mounted, then written and read back). Every value read stays finite, and a refused block changes
// nothing.
#include "FuzzHarness.h"

#include "cVirtualTable.h"
#include "envDayEffect.h"
#include "envWeather.h"
#include "qkStreamBin.h"
#include "qpPropertyManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A sample preset and a sample day effect, as the data folder holds them, which the save blocks name.
const char kPreset[] = "<Fog_Near>6000</Fog_Near><Fog_Far>30000</Fog_Far><Fog_Color>200,210,225,255</Fog_Color>"
                       "<SunPosition>-4000,3000,3000</SunPosition><Wind_Direction>0.8,0.6</Wind_Direction>"
                       "<Snow><Terrain><Coeff>0.8</Coeff></Terrain></Snow>";
const char kDayEffect[] = "<Multiplier>1.2</Multiplier><Color_Diffuse>240,234,216,255</Color_Diffuse>"
                          "<Skybox_Hiver>sky_jour_rt.png</Skybox_Hiver><LensFlare><SunFlarePos>-3000,1000,9000"
                          "</SunFlarePos></LensFlare>";

void Check(bool condition)
{
    FUZZ_REQUIRE(condition);
}

// Lays the numeric fields of a preset out in one fixed order: 3 + 3 for the sun, 20 single values
// and 3 colours of 4 channels, 38 in all. CheckFinite and the comparison in ReadBlock both work on
// this list, so a field left out of it is covered by neither.
std::vector<float> Values(const envWeather& w)
{
    std::vector<float> out(w.m_Sun.m_Position.m_V, w.m_Sun.m_Position.m_V + 3);
    out.insert(out.end(), w.m_Sun.m_Direction.m_V, w.m_Sun.m_Direction.m_V + 3);
    out.insert(out.end(), {w.m_Fog.m_Near,
                           w.m_Fog.m_Far,
                           w.m_Wind.m_Direction[0],
                           w.m_Wind.m_Direction[1],
                           w.m_Wind.m_Strength,
                           w.m_Clouds.m_ScaleFactor,
                           w.m_Clouds.m_WindMultiplier1,
                           w.m_Clouds.m_WindMultiplier2,
                           w.m_Clouds.m_Alpha,
                           w.m_Shadow.m_Alpha,
                           w.m_Dryness,
                           w.m_Snow.m_TerrainCoeff,
                           w.m_Snow.m_TerrainNoiseScale,
                           w.m_Snow.m_TerrainNoiseBias,
                           w.m_Snow.m_TerrainNoiseSharpness,
                           w.m_Snow.m_TreeCoeff,
                           w.m_Snow.m_TreeScale,
                           w.m_Snow.m_BuildingSnow.m_Scale,
                           w.m_Snow.m_BuildingSnow.m_Threshold,
                           w.m_Snow.m_BuildingSnow.m_Brightness});
    for (const envColor* c : {&w.m_Fog.m_FogColor, &w.m_Fog.m_BorderColor, &w.m_Water.m_Color})
        out.insert(out.end(), c->m_Channels, c->m_Channels + 4);
    return out;
}

// The same for a day effect: 17 single values, 3 for the flare position and 12 for the colours, 32
// in all. The phase and the names are not in the list.
std::vector<float> Values(const envDayEffect& d)
{
    std::vector<float> out = {d.m_GlowM0,
                              d.m_GlowM1,
                              d.m_GlowM2,
                              d.m_GlowThreshold,
                              d.m_SelfIllum,
                              d.m_Multiplier,
                              d.m_LightmapFactor,
                              d.m_RoadSpecFactor,
                              d.m_RoadSpecPower,
                              d.m_Water.m_Speed,
                              d.m_Water.m_Scale,
                              d.m_Water.m_Perturbation,
                              d.m_Water.m_Opacity,
                              d.m_Water.m_WaterFresnelBias,
                              d.m_Water.m_WaterFresnelPower,
                              d.m_Water.m_ReflFresnelBias,
                              d.m_Water.m_ReflFresnelPower};
    out.insert(out.end(), d.m_LensFlare.m_SunFlarePos.m_V, d.m_LensFlare.m_SunFlarePos.m_V + 3);
    for (const envColor* c : {&d.m_Ambient, &d.m_Diffuse, &d.m_Specular})
        out.insert(out.end(), c->m_Channels, c->m_Channels + 4);
    return out;
}

void CheckFinite(const std::vector<float>& values)
{
    for (float v : values)
        Check(std::isfinite(v));
}

// Serialize works in both directions and the stream's mode decides which, so the mode is set
// before the call. The bytes are copied out because the stream ends with this function.
template <class T> std::vector<uint8_t> Written(T& object)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    Check(object.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

// Reads the block; a refused one must leave the object as it was, a read one writes and reads back.
template <class T> void ReadBlock(const uint8_t* data, size_t size, int32_t phase)
{
    T object;
    // Only the day effect has a phase. The constexpr test drops the assignment for envWeather,
    // which would not compile with it.
    if constexpr (std::is_same_v<T, envDayEffect>)
        object.m_Phase = phase;
    // Taken from the fresh object before any input reaches it: this is the state a refused block
    // has to leave.
    const std::vector<float> before = Values(object);
    qkStreamBin in;
    if (!FuzzAttachInput(in, data, size, 1 << 16))
        return;
    // The result is kept instead of tested at once, because the values must be finite after a
    // refused block too. That check also comes before the comparison below, where a NaN would be
    // unequal even to itself.
    const bool read = object.Serialize(in);
    CheckFinite(Values(object));
    if (!read)
    {
        Check(Values(object) == before);
        return;
    }
    // An accepted block must survive a round trip: what the object writes has to be accepted by a
    // second, fresh object. That object is not given the phase.
    const std::vector<uint8_t> bytes = Written(object);
    T again;
    qkStreamBin back;
    back.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    back.SetMode(qkSTREAM_MODE_READ);
    Check(again.Serialize(back));
    // The round trip compares the file name, not the lists from Values.
    Check(again.GetFilename() == object.GetFilename());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Empty until the set-up below has run, so it also serves as the flag that keeps the set-up to
    // the first input. The folder then stays in use for the whole process.
    static std::string s_Folder;
    if (s_Folder.empty())
    {
        qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo&) { return true; });
        FuzzSilenceReaderReports();
        // A failed set-up aborts instead of returning, since every later input would otherwise run
        // without the samples the save blocks name.
        if (qpPropertyManager::Start(false) == nullptr)
            std::abort();
        s_Folder = FuzzProcessFolder("fuzz_weatherpreset");
        // The size is one less than the array's, which leaves the literal's closing zero out of
        // the file.
        if (!FuzzWriteFile(s_Folder + "/hiver.wthr", reinterpret_cast<const uint8_t*>(kPreset), sizeof kPreset - 1) ||
            !FuzzWriteFile(s_Folder + "/jour.ndfx", reinterpret_cast<const uint8_t*>(kDayEffect),
                           sizeof kDayEffect - 1))
            std::abort();
        // Comes after both files are written, so that they are already there when the folder is
        // added.
        cVirtualTable::Create()->AddFolder(qkString(s_Folder.c_str()));
    }
    // The selector byte is read next, so an empty input has to stop here.
    if (size == 0)
        return 0;
    // The low two bits pick the reader: 0 and 1 the documents, 2 and 3 the save blocks. For a day
    // effect's block the next two bits give the phase: 0x0B gives kind 3 and phase 2.
    const uint8_t kind = data[0] & 3;
    const uint8_t* rest = data + 1;
    const size_t length = size - 1;
    if (kind == 0 || kind == 1)
    {
        // One file name per document kind, overwritten by each input of that kind.
        const std::string path = s_Folder + (kind == 0 ? "/input.wthr" : "/input.ndfx");
        if (!FuzzWriteFile(path, rest, length))
            return 0;
        if (kind == 0)
        {
            envWeather weather;
            // Set before the read, to prove that reading a document leaves the object's own name
            // alone. The result of ReadFile is ignored, as both checks must hold whether or not
            // the document was accepted.
            weather.SetFilename(qkString("kept.wthr"));
            weather.ReadFile(path.c_str());
            CheckFinite(Values(weather));
            Check(weather.GetFilename() == "kept.wthr");
        }
        else
        {
            envDayEffect effect;
            effect.ReadFile(path.c_str());
            CheckFinite(Values(effect));
        }
        return 0;
    }
    // The phase passed for a weather preset is a filler that ReadBlock does not use.
    if (kind == 2)
        ReadBlock<envWeather>(rest, length, 0);
    else
        ReadBlock<envDayEffect>(rest, length, (data[0] >> 2) & 3);
    return 0;
}
