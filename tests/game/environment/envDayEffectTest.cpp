// Tests of the day effects and their lens flare controls: the sky box name and faces, the blend and the
// flare's cross-fade, the tiles of a tiled shot, the save block of every version, and the sample .ndfx files
// as the property writer writes them.
#include "envDayEffect.h"

#include "envTestSupport.h"
#include "envWeather.h"
#include "envWeatherHooks.h"
#include "envWeatherModule.h"
#include "fxLensFlare.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "qgCubeTextureDx.h"
#include "qgEngineDx.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "qpProperty.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "shdQKLoader.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using envDayEffectTest = envPresetTest;

std::string ValueOf(qpVariable* variable)
{
    qkString text;
    return variable != nullptr && variable->ToString(text) ? std::string(text.c_str()) : std::string("<none>");
}

TEST_F(envDayEffectTest, TheSkyBoxNameTakesPngAndNamesSixFaces)
{
    // The stored name is cut at its dot and given ".png". A face name drops the last six
    // characters of that and adds the face's two letters and ".png": "nuit" is stored as
    // "nuit.png", leaves "nu" and gives "nurt.png" to "nudn.png". "a.b" becomes "a.png", five
    // characters, too short to cut, so its faces are null here.
    const struct
    {
        const char* given;
        const char* stored;
        const char* firstFace;
        const char* lastFace;
    } cases[] = {
        {"sky_jour_rt.jpg", "sky_jour_rt.png", "sky_jour_rt.png", "sky_jour_dn.png"},
        {"aube_xx.png", "aube_xx.png", "aube_rt.png", "aube_dn.png"},
        {"nuit", "nuit.png", "nurt.png", "nudn.png"},
        {"a.b", "a.png", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        envDayEffect effect;
        qpVariable* sky = effect.FindVariable("Skybox_Hiver");
        ASSERT_NE(sky, nullptr);
        // The name is set through the property's text, as a file or an editor would set it, so the
        // change to ".png" has to happen on that path as well as in SetSkyBoxName.
        ASSERT_TRUE(sky->FromString(qkString(c.given)));
        EXPECT_STREQ(effect.GetSkyBoxName().c_str(), c.stored);
        qkString faces[6];
        EXPECT_EQ(effect.GetFaceNames(faces), c.firstFace != nullptr);
        if (c.firstFace != nullptr)
        {
            EXPECT_STREQ(faces[0].c_str(), c.firstFace);
            EXPECT_STREQ(faces[5].c_str(), c.lastFace);
        }
    }
    // A name under six characters gives no sky texture, warned once.
    envDayEffect effect;
    effect.SetSkyBoxName(qkString("a.b"));
    // Set up after the name is given, so the count covers the two GetSkyTexture calls alone. Both
    // return an empty texture, but the second must stay silent: a count of 2 would mean a warning
    // at every use.
    qkMemReportCatcher reports({qkERR_WARNING});
    EXPECT_FALSE(effect.GetSkyTexture());
    EXPECT_FALSE(effect.GetSkyTexture());
    EXPECT_EQ(reports.Count(), 1u);
}

TEST_F(envDayEffectTest, TheTablePublishesTheWaterAndTheFlare)
{
    envDayEffect effect;
    // Paths are matched literally, with a slash between a group and its member. "Glow_Thresold" is
    // spelled as the property table spells it, and changing either side alone makes the lookup
    // return null.
    for (const char* path : {"Filename", "Glow_Enable", "Glow_Thresold", "Color_Ambient", "Skybox_Hiver",
                             "SkyBox_Enable", "WaterShader/Color/Deep", "WaterShader/ReflFresnel/Pow",
                             "LensFlare/SunFlarePos", "LensFlare/LensFlare/GlobalOpacity"})
        EXPECT_NE(envDayEffect::GetPropertySet()->FindProperty(path), nullptr) << path;
    EXPECT_EQ(ValueOf(effect.FindVariable("Color_Ambient")), "192,192,192,255");
    // Colour text is red, green, blue and an optional alpha, from 0 to 255, while the channels are
    // held from 0 to 1. Three numbers are accepted and leave alpha at 1, and 10 becomes 10/255.
    ASSERT_TRUE(effect.FindVariable("Color_Diffuse")->FromString(qkString("10,20,30")));
    EXPECT_FLOAT_EQ(effect.m_Diffuse.m_Channels[3], 1.0f);
    EXPECT_FLOAT_EQ(effect.m_Diffuse.m_Channels[0], 10.0f / 255.0f);
}

TEST_F(envDayEffectTest, BlendingTakesBsGlowAndFadesTheFlaresThroughHalfway)
{
    envDayEffect a;
    envDayEffect b;
    a.m_Phase = 2;
    b.m_Phase = 3;
    a.m_GlowEnable = false;
    b.m_GlowEnable = true;
    a.m_GlowThreshold = 0.5f;
    b.m_GlowThreshold = 2.0f;
    a.m_Multiplier = 1.0f;
    b.m_Multiplier = 3.0f;
    a.m_LensFlare.m_SunFlarePos = qpP3f{{1, 2, 3}};
    b.m_LensFlare.m_SunFlarePos = qpP3f{{4, 5, 6}};
    a.m_Water.m_DeepColor = qgColor(0xFF000000u);
    b.m_Water.m_DeepColor = qgColor(0xFFFF8040u);
    // The flare's opacity is the distance of t from the middle, doubled: 1 - 2 * 0.25 = 0.5 on the
    // way down and 2 * 0.75 - 1 = 0.5 on the way up. At t = 0.5 it is 0, and exactly there the sun
    // position changes from A's to B's and the flare's "Enable" goes to 0, so the jump is not
    // seen.
    const struct
    {
        float t;
        float opacity;
        float sunX;
        bool flareOn;
    } cases[] = {
        {0.0f, 1.0f, 1, true},  {0.25f, 0.5f, 1, true},  {0.49f, 0.02f, 1, true},
        {0.5f, 0.0f, 4, false}, {0.75f, 0.5f, 4, false}, {1.0f, 1.0f, 4, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        envDayEffect out;
        a.Blend(b, out, c.t);
        // The phase, glow switch and glow threshold come from B at every t, even at 0 where the
        // rest is still A's. Only the multiplier runs evenly, from 1 to 3.
        EXPECT_EQ(out.m_Phase, 3);
        EXPECT_TRUE(out.m_GlowEnable);
        EXPECT_FLOAT_EQ(out.m_GlowThreshold, 2.0f);
        EXPECT_FLOAT_EQ(out.m_Multiplier, 1.0f + 2.0f * c.t);
        fxLensFlare* flare = out.m_LensFlare.FindFlare();
        ASSERT_NE(flare, nullptr);
        EXPECT_NEAR(flare->GetGlobalOpacity(), c.opacity, 1e-5f);
        // Compared exactly because the position is switched and not interpolated: a mix at t =
        // 0.25 would give 1.75 and not 1.
        EXPECT_EQ(out.m_LensFlare.m_SunFlarePos[0], c.sunX);
        EXPECT_EQ(ValueOf(flare->FindVariable("Enable")), c.flareOn ? "1" : "0");
    }
    envDayEffect out;
    a.Blend(b, out, 0.5f);
    // Water colours are mixed per channel and rounded to nearest: half of 0xFF is 127.5, which
    // gives 0x80 where cutting off would give 0x7F. 0x80 and 0x40 halve to 0x40 and 0x20, and
    // alpha stays 0xFF.
    EXPECT_EQ(out.m_Water.m_DeepColor.m_Value, 0xFF804020u);
}

// Apply copies the glow, self-illumination and light-map factor into the game shader settings; a glow or
// self-illumination property set from the editor reaches them at once, and the weather's blend gives them B's
// building snow.
TEST_F(envDayEffectTest, TheEffectAndTheBlendedWeatherReachTheGameShaderSettings)
{
    // Constructing the loader registers it, which must come before Apply, since the effect is
    // given no loader and finds the registered one. The settings are a reference into it, so later
    // checks see each change without fetching them again.
    shdQKLoader loader;
    ASSERT_EQ(shdQKLoader::GetRegistered(), &loader);
    shdQKSettings& settings = loader.GetSettings();
    envDayEffect effect;
    // Each number differs from the others, so two fields copied into each other's place would fail
    // the checks.
    effect.m_GlowEnable = true;
    effect.m_GlowM0 = 0.5f;
    effect.m_GlowM1 = 0.75f;
    effect.m_GlowM2 = 1.5f;
    effect.m_GlowThreshold = 0.9f;
    effect.m_SelfIllum = 0.3f;
    effect.m_LightmapFactor = 0.6f;
    effect.Apply();
    EXPECT_TRUE(settings.m_GlowEnable);
    EXPECT_FLOAT_EQ(settings.m_GlowMultiplier0, 0.5f);
    EXPECT_FLOAT_EQ(settings.m_GlowMultiplier1, 0.75f);
    EXPECT_FLOAT_EQ(settings.m_GlowMultiplier2, 1.5f);
    EXPECT_FLOAT_EQ(settings.m_GlowThreshold, 0.9f);
    EXPECT_FLOAT_EQ(settings.m_SelfIllum, 0.3f);
    EXPECT_FLOAT_EQ(settings.m_LightMapFactor, 0.6f);
    ASSERT_TRUE(effect.FindVariable("Self_Illum")->FromString(qkString("0.125")));
    ASSERT_TRUE(effect.FindVariable("Glow_Thresold")->FromString(qkString("1.75")));
    EXPECT_FLOAT_EQ(settings.m_SelfIllum, 0.125f);
    EXPECT_FLOAT_EQ(settings.m_GlowThreshold, 1.75f);
    // The multiplier reaches the renderer through the weather module's use, not at once.
    ASSERT_TRUE(effect.FindVariable("LightmapFactor")->FromString(qkString("0.2")));
    EXPECT_FLOAT_EQ(settings.m_LightMapFactor, 0.6f);

    envWeather a;
    envWeather b;
    b.m_Snow.m_BuildingSnow.m_Scale = 1500.0f;
    b.m_Snow.m_BuildingSnow.m_Threshold = 0.3f;
    b.m_Snow.m_BuildingSnow.m_Brightness = 0.9f;
    envWeather out;
    // The blend itself writes to the settings; nothing is applied afterwards. At t = 0.1 the snow
    // is already wholly B's, 1500 and not a tenth of the way there.
    a.Blend(b, out, 0.1f);
    EXPECT_FLOAT_EQ(settings.m_Snow.m_Scale, 1500.0f);
    EXPECT_FLOAT_EQ(settings.m_Snow.m_Threshold, 0.3f);
    EXPECT_FLOAT_EQ(settings.m_Snow.m_Brightness, 0.9f);
}

TEST(envLensFlareCtrl, TilesCoverTheScreenRowByRowFromTheTop)
{
    // A rectangle is left, right, bottom, top in screen coordinates from -1 to 1, and the second
    // number is the count of tiles along one side. With 3, tile 8 is row 8 / 3 = 2 and column 8 %
    // 3 = 2, the bottom right: x from 1/3 to 1, y from -1 to -1/3. One tile covers the whole
    // screen.
    const struct
    {
        int32_t tile;
        int32_t tiles;
        float rect[4];
    } cases[] = {
        {0, 3, {-1.0f, -1.0f / 3, 1.0f / 3, 1.0f}},
        {8, 3, {1.0f / 3, 1.0f, -1.0f, -1.0f / 3}},
        {4, 3, {-1.0f / 3, 1.0f / 3, -1.0f / 3, 1.0f / 3}},
        {0, 1, {-1.0f, 1.0f, -1.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tile);
        float rect[4];
        envLensFlareCtrl::GetTileRect(c.tile, c.tiles, rect);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(rect[i], c.rect[i], 1e-6f) << i;
    }
}

TEST_F(envDayEffectTest, AVersionFiveBlockReadsTheFileAgainAndOldBlocksTheirValues)
{
    // The file names another file in its own "Filename". After the read the effect must still
    // carry the name it was loaded under, or the next save would point to "other.ndfx".
    Write("jour.ndfx", "<Multiplier>1.75</Multiplier><Filename>other.ndfx</Filename>");
    Mount();
    envDayEffect saved;
    saved.SetFilename(qkString("jour.ndfx"));
    // Differs from the file's 1.75, so the check can tell a value taken from the block from one
    // read again from the file.
    saved.m_Multiplier = 9.0f;
    const std::vector<uint8_t> bytes = envSaved(saved);
    envDayEffect read;
    ASSERT_TRUE(envRead(read, bytes));
    EXPECT_FLOAT_EQ(read.m_Multiplier, 1.75f) << "the file's value, not the saved effect's";
    EXPECT_STREQ(read.GetFilename().c_str(), "jour.ndfx");

    // A version-2 block: road specular, sky box and three dropped names, then the glow and colours.
    std::vector<uint8_t> old;
    // The fields have no tags, so their order and sizes here are the format itself: an entry moved
    // or left out shifts all that follow it.
    envPut32(old, 2);
    envPutFloat(old, 0.5f);
    envPutFloat(old, 12.0f);
    envPutString(old, "sky_jour_rt.jpg");
    for (int i = 0; i < 3; ++i)
        envPutString(old, "x");
    old.push_back(1);
    for (float f : {0.3f, 0.1f, 0.2f, 0.9f, 1.5f, 2.5f, 0.0f})
        envPutFloat(old, f);
    for (uint32_t colour : {0xFF102030u, 0xFF405060u, 0xFF708090u})
        envPut32(old, colour);
    envDayEffect day;
    // This block holds no file name, so the phase supplies it: phase 1 gives "jour.ndfx". It has
    // to be set before the read. The file then overrides the multiplier only, and the sky box,
    // specular power, glow and diffuse colour checked below remain the block's.
    day.m_Phase = 1;
    ASSERT_TRUE(envRead(day, old));
    EXPECT_STREQ(day.GetFilename().c_str(), "jour.ndfx");
    EXPECT_STREQ(day.GetSkyBoxName().c_str(), "sky_jour_rt.png");
    EXPECT_FLOAT_EQ(day.m_RoadSpecPower, 12.0f);
    EXPECT_TRUE(day.m_GlowEnable);
    EXPECT_FLOAT_EQ(day.m_Multiplier, 1.75f) << "the file read after the block";
    EXPECT_EQ(day.GetColorDiffuse().m_Value, 0xFF405060u);
    // Cut short anywhere, the block is refused and the effect keeps its values.
    for (size_t cut : {size_t(2), size_t(10), old.size() - 1})
    {
        SCOPED_TRACE(cut);
        envDayEffect kept;
        kept.m_RoadSpecPower = 33.0f;
        qkMemReportCatcher reports({qkERR_CORRUPT_DATA, qkERR_FAILED});
        EXPECT_FALSE(envRead(kept, std::vector<uint8_t>(old.begin(), old.begin() + long(cut))));
        EXPECT_FLOAT_EQ(kept.m_RoadSpecPower, 33.0f);
    }
    // A missing file is reported and the effect keeps its values.
    envDayEffect missing;
    missing.SetFilename(qkString("gone.ndfx"));
    qkMemReportCatcher reports({qkERR_FAILED});
    // The block itself is whole, so the read succeeds; the absent file costs one report and does
    // not refuse the save.
    EXPECT_TRUE(envRead(missing, envSaved(missing)));
    EXPECT_EQ(reports.Count(), 1u);
}

// The sky texture is a cube of the six sample faces of the name, at full size, 32-bit at high texture quality
// and DXT1 otherwise; a read block drops it, so that the next use builds it again.
TEST_F(envDayEffectTest, TheSkyTextureIsACubeOfTheSixSampleFaces)
{
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    Mount((std::filesystem::path(vhTestPath("VH_DATA_DIR")) / "environment" / "skyboxes").string().c_str());
    // A scale of one half would shrink ordinary textures. The sky has to ignore it and still leave
    // it at 0.5 for the others, which is checked after the build.
    engine->GetTextureCtrl().SetSizeScale(0.5f);
    const struct
    {
        int32_t quality;
        uint32_t format;
    } cases[] = {{0, pfD3DFMT_A8R8G8B8}, {1, pfD3DFMT_DXT1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.quality);
        // Static, so that the hook's lambda can read it without a capture; the loop's own variable
        // would need one.
        static int32_t s_Quality = 0;
        s_Quality = c.quality;
        envGetWeatherHooks().m_GetTextureQuality = []() { return s_Quality; };
        envDayEffect effect;
        effect.SetSkyBoxName(qkString(c.quality == 0 ? "sky_jour_rt.jpg" : "sky_nuit_rt.png"));
        const qgTextureCtrl::Texture sky = effect.GetSkyTexture();
        auto* cube = dynamic_cast<qgCubeTextureDx*>(sky.get());
        ASSERT_NE(cube, nullptr);
        ASSERT_NE(cube->GetD3DCubeTexture(), nullptr);
        pfD3DSURFACE_DESC desc;
        cube->GetD3DCubeTexture()->GetLevelDesc(0, desc);
        EXPECT_EQ(desc.Width, 128u) << "full size whatever the manager's scale";
        EXPECT_EQ(desc.Format, c.format);
        EXPECT_FLOAT_EQ(engine->GetTextureCtrl().GetSizeScale(), 0.5f);
        EXPECT_EQ(effect.GetSkyTexture(), sky) << "kept";
        // A read drops it, and the next use builds it again.
        qkMemReportCatcher reports({qkERR_FAILED});
        // No file name was set on this effect, so the read may report a failed file, which the
        // catcher accepts. Only the dropped texture matters here.
        envRead(effect, envSaved(effect));
        EXPECT_FALSE(effect.m_SkyTexture);
        EXPECT_TRUE(effect.GetSkyTexture());
    }
    // The hook would otherwise go on giving this test's quality to later tests. The effects and
    // their textures ended with each turn of the loop, before the engine is destroyed.
    envGetWeatherHooks().m_GetTextureQuality = nullptr;
    cVirtualTable::Destroy();
    qgEngineDx::Destroy();
}

// The sample day effects: dawn, day, twilight and night.
struct Phase
{
    const char* file;
    bool glow;
    float selfIllum;
    uint32_t ambient, diffuse, specular;
    float multiplier, lightmap;
    const char* sky;
    float sun[3];
};

// The index is the phase number, 0 for dawn to 3 for night: the module's test below compares entry
// n with day effect n, so the order must match PHASE_FILES.
const Phase s_Phases[] = {
    {"aube.ndfx", false, 0.1f, 0xFF6E6478u, 0xFFE0A878u, 0xFFC09070u, 1.0f, 0.3f, "sky_aube_rt.png", {-8000, 0, 3000}},
    {"jour.ndfx",
     false,
     0.0f,
     0xFF8C8C96u,
     0xFFF0EAD8u,
     0xFFE0E0E0u,
     1.2f,
     0.0f,
     "sky_jour_rt.png",
     {-3000, 1000, 9000}},
    {"crepuscule.ndfx",
     true,
     0.4f,
     0xFF645064u,
     0xFFD08050u,
     0xFFB07050u,
     0.9f,
     0.6f,
     "sky_crepuscule_rt.png",
     {8000, 0, 2500}},
    {"nuit.ndfx", true, 1.0f, 0xFF283246u, 0xFF4A5A80u, 0xFF303850u, 0.6f, 1.0f, "sky_nuit_rt.png", {0, 0, -10000}},
};

// The weather module fills its four day effects from the sample files when it starts.
TEST_F(envDayEffectTest, TheWeatherModuleFillsItsDayEffectsFromTheirFilesAtIgnite)
{
    // Mounted before Ignite, because the files are read during it.
    Mount((std::filesystem::path(vhTestPath("VH_DATA_DIR")) / "system" / "nightdayeffect").string().c_str());
    envWeatherModule weather;
    ASSERT_TRUE(weather.Ignite(""));
    for (int32_t phase = 0; phase < 4; ++phase)
    {
        SCOPED_TRACE(phase);
        EXPECT_EQ(weather.GetDayEffect(phase).m_Phase, phase);
        EXPECT_STREQ(weather.GetDayEffect(phase).GetFilename().c_str(), envDayEffect::PHASE_FILES[phase]);
        EXPECT_STREQ(weather.GetDayEffect(phase).GetSkyBoxName().c_str(), s_Phases[phase].sky);
        EXPECT_EQ(weather.GetDayEffect(phase).GetColorDiffuse().m_Value, s_Phases[phase].diffuse);
    }
    // "SkyBox_Enable" of any day effect is the module's one switch.
    qpVariable* sky = weather.GetDayEffect(0).FindVariable("SkyBox_Enable");
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->FromString(qkString("0")));
    EXPECT_FALSE(weather.IsSkyBoxEnabled());
    // Set through effect 0 and read through effect 2, which shows that the property reaches a
    // shared value and not a copy in each effect.
    EXPECT_EQ(ValueOf(weather.GetDayEffect(2).FindVariable("SkyBox_Enable")), "0");
    weather.Shutdown();
}

TEST_F(envDayEffectTest, TheSampleDayEffectsAreThePropertyWritersAndReadBack)
{
    const std::filesystem::path folder = std::filesystem::path(vhTestPath("VH_DATA_DIR")) / "system" / "nightdayeffect";
    // With the variable set, to any value, the samples are replaced by the new output before the
    // comparison, which then holds by itself. Only a run without it checks the stored files.
    const bool rewrite = std::getenv("VH_WRITE_SAMPLES") != nullptr;
    for (const Phase& p : s_Phases)
    {
        SCOPED_TRACE(p.file);
        envDayEffect effect;
        effect.SetFilename(qkString(p.file));
        effect.m_GlowEnable = p.glow;
        effect.m_SelfIllum = p.selfIllum;
        effect.SetColorAmbient(qgColor(p.ambient));
        effect.SetColorDiffuse(qgColor(p.diffuse));
        effect.SetColorSpecular(qgColor(p.specular));
        effect.m_Multiplier = p.multiplier;
        effect.m_LightmapFactor = p.lightmap;
        effect.SetSkyBoxName(qkString(p.sky));
        effect.m_LensFlare.m_SunFlarePos = qpP3f{{p.sun[0], p.sun[1], p.sun[2]}};
        qkXML document;
        ASSERT_TRUE(envDayEffect::GetPropertySet()->GetRoot()->SerializeXML(document, 2, &effect));
        const std::filesystem::path written = m_Folder.Path() / p.file;
        ASSERT_TRUE(document.XML_SaveAs(written.string().c_str()));
        if (rewrite)
        {
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(written, folder / p.file, std::filesystem::copy_options::overwrite_existing);
        }
        // The comparison is of the exact text, so a renamed property or a changed number format
        // fails here until the samples are written again.
        EXPECT_EQ(envReadText(written), envReadText(folder / p.file));
        envDayEffect read;
        // Read from the sample folder by its full path, so no mount is needed, and the stored file
        // is what is proved readable, not the copy just written.
        ASSERT_TRUE(read.ReadFile((folder / p.file).string().c_str()));
        EXPECT_EQ(read.GetColorDiffuse().m_Value, p.diffuse);
        EXPECT_STREQ(read.GetSkyBoxName().c_str(), p.sky);
        EXPECT_FLOAT_EQ(read.m_LensFlare.m_SunFlarePos[2], p.sun[2]);
    }
}

} // namespace
