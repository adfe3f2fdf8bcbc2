// Tests of the environment clock and the weather module: the hour and half-day of a time in years, the fade,
// the cloud offsets, the impostor capture step, the lens flare's night flag and the situation block.
#include "envWeatherModule.h"
#include "envClock.h"
#include "envImpostorModule.h"
#include "envWeatherHooks.h"
#include "fxLensFlare.h"
#include "qgCamera.h"
#include "secGeneralHooks.h"

#include "qgEngineDx.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "secEnvironmentHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(envClock, TheHourAndHalfDayFollowTheYearShiftedByAQuarterHalfDay)
{
    const struct
    {
        double years;
        int32_t halfDay;
        bool day;
        float hour;
    } cases[] = {
        {0.0, 0, true, 13.5f},
        {0.046875, 1, false, 18.0f},
        {0.046875 + 0.0625, 1, false, 0.0f},
        {0.171875, 2, true, 6.0f},
        {1.0, 0, true, 13.5f},
        {0.921875, 0, true, 6.0f},
        {0.921875 - 0.0625, 7, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.years);
        EXPECT_EQ(envGetHalfDay(c.years), c.halfDay);
        EXPECT_EQ(envIsDaytime(c.years), c.day);
        EXPECT_NEAR(envGetHourOfDay(c.years), c.hour, 1e-4f);
    }
    // Without a city the clock stands at year 0.
    EXPECT_FLOAT_EQ(GetHourOfDay(), 13.5f);
}

TEST(envWeatherModule, ARisingFadeClimbsInFifthsAndEndsAfterFiveSeconds)
{
    envWeatherModule weather;
    weather.StartFade(true);
    const float rising[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (float expected : rising)
    {
        weather.UpdateFade(1.0f);
        EXPECT_FLOAT_EQ(weather.GetFadeValue(), expected);
        EXPECT_EQ(weather.GetFadeState(), 1);
    }
    // Elapsed now equals 5.0, which does not end the fade; the sixth step does.
    EXPECT_FLOAT_EQ(weather.GetFadeElapsed(), 5.0f);
    weather.UpdateFade(1.0f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 1.0f);
    EXPECT_EQ(weather.GetFadeState(), 0);
    EXPECT_FLOAT_EQ(weather.GetFadeElapsed(), 0.0f);
    // Idle: nothing changes.
    weather.UpdateFade(3.0f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 1.0f);
    // Falling from 1 to 0.
    weather.StartFade(false);
    weather.UpdateFade(2.5f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 1.0f);
    weather.UpdateFade(2.5f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 0.5f);
    weather.UpdateFade(0.5f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 0.0f);
    EXPECT_EQ(weather.GetFadeState(), 0);
}

TEST(envWeatherModule, CloudOffsetsStartAtZeroAndReachTheEffectsThroughTheSectors)
{
    vhKeptHooks kept;
    envWeatherModule weather;
    for (int32_t layer = 0; layer < 2; ++layer)
    {
        float u = 1.0f, v = 1.0f;
        weather.GetCloudOffset(layer, u, v);
        EXPECT_EQ(u, 0.0f);
        EXPECT_EQ(v, 0.0f);
    }
    secCloudLayers layers;
    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudLayers(layers));
    weather.Ignite("");
    weather.SetCloudOffset(1, 0.25f, 0.5f);
    weather.SetCloudScaleFactor(1024.0f);
    ASSERT_TRUE(secGetEnvironmentHooks().m_GetCloudLayers(layers));
    EXPECT_EQ(layers.m_Offset[1][0], 0.25f);
    EXPECT_EQ(layers.m_Offset[1][1], 0.5f);
    EXPECT_EQ(layers.m_Offset[0][0], 0.0f);
    EXPECT_FLOAT_EQ(layers.m_Scale, 0.01f);
    weather.Shutdown();
    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudLayers.IsFilled());
}

TEST(envWeatherModule, TheCloudTextureIsANewShareOfReferenceZeroWhileTheModuleRuns)
{
    vhKeptHooks kept;
    // A stand-in texture: the module only counts shares of it.
    alignas(16) static char storage[16];
    const qgTextureCtrl::Texture cloud(reinterpret_cast<qgTextureDx*>(storage), [](qgTextureDx*) {});
    envWeatherModule weather;
    EXPECT_FALSE(weather.GetCloudTexture(0));
    weather.SetTexture(0, cloud);
    {
        const qgTextureCtrl::Texture share = weather.GetCloudTexture(0);
        EXPECT_EQ(share.get(), cloud.get());
        EXPECT_EQ(cloud.use_count(), 3);
    }
    EXPECT_EQ(cloud.use_count(), 2);
    EXPECT_FALSE(weather.GetCloudTexture(1));
    EXPECT_FALSE(weather.GetCloudTexture(1000));
    // An empty reference past the end files nothing; at 0 it releases the cloud.
    weather.SetTexture(5, qgTextureCtrl::Texture());
    EXPECT_FALSE(weather.GetCloudTexture(5));

    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudTexture.IsFilled());
    // Ignite files the cloud layers' own textures (none without a device), letting the stand-in go.
    weather.Ignite("");
    EXPECT_EQ(cloud.use_count(), 1);
    EXPECT_EQ(secGetEnvironmentHooks().m_GetCloudTexture(0), nullptr);
    weather.SetTexture(0, cloud);
    EXPECT_EQ(secGetEnvironmentHooks().m_GetCloudTexture(0), cloud.get());
    EXPECT_EQ(secGetEnvironmentHooks().m_GetCloudTexture(1), nullptr);
    weather.Shutdown();
    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudTexture.IsFilled());
    EXPECT_EQ(cloud.use_count(), 1);
    weather.SetTexture(0, cloud);
    weather.SetTexture(0, qgTextureCtrl::Texture());
    EXPECT_FALSE(weather.GetCloudTexture(0));
    EXPECT_EQ(cloud.use_count(), 1);
}

TEST(envWeatherModule, ACaptureOfCountdownNRequestsNPlusOneShotsThenReleasesTheForcedDay)
{
    qgEngineDx* engine = qgEngineDx::Create();
    const struct
    {
        int32_t countdown;
        int32_t rect[4];
        bool whole;
    } cases[] = {{0, {0, 0, 0, 0}, true}, {2, {10, 20, 74, 84}, false}, {1, {10, 20, 74, 0}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.countdown);
        envWeatherModule weather;
        weather.SetForcedDayEffect(3);
        weather.SetSkyBoxEnabled(false);
        envImpostorModule& capture = weather.GetImpostors();
        capture.m_ShotPhase = c.countdown;
        capture.m_ShotName = "tree";
        for (int i = 0; i < 4; ++i)
            capture.m_ShotRect[i] = c.rect[i];
        std::vector<std::string> names;
        for (int frame = 0; frame < c.countdown + 3; ++frame)
        {
            engine->RequestScreenshot(nullptr, nullptr, 0);
            weather.TakeImpostorShot();
            if (!engine->IsScreenShotPending())
                continue;
            names.push_back(engine->GetScreenShotName().c_str());
            EXPECT_EQ(engine->GetScreenShotRect().right, c.whole ? 0 : c.rect[2]);
            if (capture.m_ShotPhase >= 0)
            {
                EXPECT_EQ(weather.GetForcedDayEffect(), 3);
            }
        }
        ASSERT_EQ(names.size(), size_t(c.countdown + 1));
        for (int32_t i = 0; i <= c.countdown; ++i)
            EXPECT_EQ(names[size_t(i)],
                      "..\\Data\\environment\\impostors\\tree_" + std::to_string(c.countdown - i) + ".bmp");
        EXPECT_EQ(weather.GetForcedDayEffect(), -1);
        EXPECT_TRUE(weather.IsSkyBoxEnabled());
        for (int32_t side : capture.m_ShotRect)
            EXPECT_EQ(side, 0);
    }
    qgEngineDx::Destroy();
}

TEST(envWeatherModule, TheLensFlareOfTheCurrentDayIsDrawnWithTheNightFlagInPhaseThree)
{
    vhKeptHooks kept;
    static qgCamera s_Camera;
    s_Camera.m_Near = 10.0f;
    s_Camera.m_Far = 50000.0f;
    secGetGeneralHooks().m_GetCurrentCamera = []() { return &s_Camera; };
    envWeatherModule weather;
    EXPECT_EQ(weather.GetDayPhase(), 1);
    for (int32_t phase : {0, 1, 2, 3})
    {
        SCOPED_TRACE(phase);
        weather.SetDayPhase(phase);
        EXPECT_EQ(weather.GetDayPhase(), phase);
        EXPECT_EQ(weather.GetDayEffect(phase).m_LensFlare.FindFlare(), nullptr);
        weather.RenderLensFlare();
        // The current day's flare was made and told whether the sun is hidden; the others were not touched.
        const fxLensFlare* flare = weather.GetDayEffect(phase).m_LensFlare.FindFlare();
        ASSERT_NE(flare, nullptr);
        EXPECT_EQ(flare->IsHidden(), phase == 3);
        if (phase < 3)
        {
            EXPECT_EQ(weather.GetDayEffect(phase + 1).m_LensFlare.FindFlare(), nullptr);
        }
    }
    // Without a camera nothing is drawn.
    secGetGeneralHooks().m_GetCurrentCamera = nullptr;
    envWeatherModule dark;
    dark.RenderLensFlare();
    EXPECT_EQ(dark.GetDayEffect(1).m_LensFlare.FindFlare(), nullptr);
}

std::vector<uint8_t> Saved(envWeatherModule& weather)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(weather.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

bool Read(envWeatherModule& weather, const std::vector<uint8_t>& bytes)
{
    qkStreamBin in;
    if (!bytes.empty())
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    return weather.Serialize(in);
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void PutString(std::vector<uint8_t>& bytes, const char* text)
{
    Put32(bytes, uint32_t(std::strlen(text) + 1));
    bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A weather half-way through a rising fade, its clouds moved.
void StartHalfWay(envWeatherModule& weather)
{
    weather.StartFade(true);
    weather.UpdateFade(1.5f);
    weather.UpdateFade(1.0f);
    weather.SetCloudOffset(0, 0.25f, -0.5f);
    weather.SetCloudOffset(1, 0.75f, 0.125f);
}

TEST(envWeatherModuleSave, AFadeSavedHalfWayGoesOnAfterTheLoadAsItWouldHaveWithout)
{
    envWeatherModule weather;
    StartHalfWay(weather);
    ASSERT_EQ(weather.GetFadeState(), 1);
    ASSERT_FLOAT_EQ(weather.GetFadeElapsed(), 2.5f);
    ASSERT_FLOAT_EQ(weather.GetFadeValue(), 0.3f);
    const std::vector<uint8_t> bytes = Saved(weather);
    // The block: version 6, the impostors' tagged block, four day effects and one preset (version 5 and a file
    // name each), then the fade's state, time and value and the far value.
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(Get32(bytes, 0), 6u);
    const size_t tail = bytes.size() - 16;
    EXPECT_EQ(Get32(bytes, tail), 1u);
    float time = 0.0f, value = 0.0f, far = 0.0f;
    std::memcpy(&time, bytes.data() + tail + 4, 4);
    std::memcpy(&value, bytes.data() + tail + 8, 4);
    std::memcpy(&far, bytes.data() + tail + 12, 4);
    EXPECT_FLOAT_EQ(time, 2.5f);
    EXPECT_FLOAT_EQ(value, 0.3f);
    EXPECT_FLOAT_EQ(far, 8000.0f);

    envWeatherModule loaded;
    ASSERT_TRUE(Read(loaded, bytes));
    EXPECT_EQ(loaded.GetFadeState(), 1);
    EXPECT_FLOAT_EQ(loaded.GetFadeElapsed(), 2.5f);
    EXPECT_FLOAT_EQ(loaded.GetFadeValue(), 0.3f);
    for (int32_t i = 0; i < envWeatherModule::DAY_EFFECTS; ++i)
        EXPECT_STREQ(loaded.GetDayEffectFile(i).c_str(), envWeatherModule::DAY_EFFECT_FILES[i]);
    ASSERT_EQ(loaded.GetPresetCount(), 1u);
    EXPECT_STREQ(loaded.GetPreset(0).GetFilename().c_str(), "HIVER.wthr");
    // The clouds start again from 0 after a load.
    envWeatherModule moved;
    moved.SetCloudOffset(1, 0.5f, 0.5f);
    ASSERT_TRUE(Read(moved, bytes));
    float u = 1.0f, v = 1.0f;
    moved.GetCloudOffset(1, u, v);
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
    // Frame for frame both go on alike to the fade's end, and the loaded one saves the same bytes.
    EXPECT_EQ(Saved(loaded), bytes);
    for (int32_t frame = 0; frame < 6; ++frame)
    {
        weather.UpdateFade(0.5f);
        loaded.UpdateFade(0.5f);
        EXPECT_EQ(loaded.GetFadeState(), weather.GetFadeState()) << frame;
        EXPECT_FLOAT_EQ(loaded.GetFadeElapsed(), weather.GetFadeElapsed()) << frame;
        EXPECT_FLOAT_EQ(loaded.GetFadeValue(), weather.GetFadeValue()) << frame;
    }
    EXPECT_EQ(loaded.GetFadeState(), 0);
    EXPECT_FLOAT_EQ(loaded.GetFadeValue(), 1.0f);
}

// Older blocks as the layout gives them: without the impostors (before 6), without the day effects (before 5),
// with an ignored word after the presets (before 4); several presets keep the first, none takes the preset file.
TEST(envWeatherModuleSave, OlderBlocksAndOtherPresetCountsAreReadAsTheirVersionsSay)
{
    struct Case
    {
        const char* name;
        uint32_t version;
        std::vector<const char*> presets;
        const char* first;
        const char* dawn;
        // More presets than the four seasons: the block is refused.
        bool refused = false;
    };
    const Case cases[] = {
        {"version 6 with two impostors", 6, {"ETE.wthr"}, "ETE.wthr", "aube2.ndfx"},
        {"version 5, two presets", 5, {"ETE.wthr", "HIVER.wthr"}, "ETE.wthr", "aube2.ndfx"},
        {"version 6, three presets keep one",
         6,
         {"AUTOMNE.wthr", "ETE.wthr", "HIVER.wthr"},
         "AUTOMNE.wthr",
         "aube2.ndfx"},
        {"version 6, five presets",
         6,
         {"ETE.wthr", "ETE.wthr", "ETE.wthr", "ETE.wthr", "ETE.wthr"},
         "HIVER.wthr",
         "aube.ndfx",
         true},
        {"version 4, no preset", 4, {}, "HIVER.wthr", "aube.ndfx"},
        {"version 3, one preset", 3, {"PRINTEMPS.wthr"}, "PRINTEMPS.wthr", "aube.ndfx"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        Put32(bytes, c.version);
        if (c.version >= 6)
        {
            // The impostors' tagged block of version 0 with an impostor of version 2 and one of version 1, which
            // the weather reads past.
            Put32(bytes, 0x80000000u);
            Put16(bytes, 0xBEBE);
            Put32(bytes, 2);
            for (uint32_t impostor : {2u, 1u})
            {
                Put32(bytes, 0x80000000u | impostor);
                Put16(bytes, 0xBEBE);
                if (impostor == 2)
                    bytes.push_back(1);
                Put32(bytes, 0);
                PutString(bytes, "tower");
                PutString(bytes, "tower_tex");
                for (int32_t i = 0; i < 6; ++i)
                    Put32(bytes, 0);
                Put16(bytes, 0xEDED);
            }
            Put16(bytes, 0xEDED);
        }
        if (c.version >= 5)
            for (const char* day : {"aube2.ndfx", "jour.ndfx", "crepuscule.ndfx", "nuit.ndfx"})
            {
                Put32(bytes, 5);
                PutString(bytes, day);
            }
        Put32(bytes, uint32_t(c.presets.size()));
        for (const char* preset : c.presets)
        {
            Put32(bytes, 5);
            PutString(bytes, preset);
        }
        if (c.version < 4)
            Put32(bytes, 77);
        Put32(bytes, 2);
        const float fade[3] = {1.0f, 0.4f, 8000.0f};
        for (float f : fade)
        {
            uint32_t word = 0;
            std::memcpy(&word, &f, 4);
            Put32(bytes, word);
        }
        Put32(bytes, 0);
        envWeatherModule weather;
        if (c.refused)
        {
            EXPECT_FALSE(Read(weather, bytes));
            ASSERT_EQ(weather.GetPresetCount(), 1u);
            EXPECT_STREQ(weather.GetPreset(0).GetFilename().c_str(), c.first);
            EXPECT_STREQ(weather.GetDayEffectFile(0).c_str(), c.dawn);
            continue;
        }
        ASSERT_TRUE(Read(weather, bytes));
        EXPECT_EQ(weather.GetFadeState(), 2);
        EXPECT_FLOAT_EQ(weather.GetFadeElapsed(), 1.0f);
        EXPECT_FLOAT_EQ(weather.GetFadeValue(), 0.4f);
        EXPECT_FLOAT_EQ(weather.GetFarValue(), 8000.0f);
        ASSERT_EQ(weather.GetPresetCount(), 1u);
        EXPECT_STREQ(weather.GetPreset(0).GetFilename().c_str(), c.first);
        EXPECT_STREQ(weather.GetDayEffectFile(0).c_str(), c.dawn);
    }
}

// A preset part older than version 5 is read through the preset: its type names the preset file kept.
TEST(envWeatherModuleSave, AnOldPresetPartNamesTheFileOfItsType)
{
    std::vector<uint8_t> bytes;
    Put32(bytes, 4);
    Put32(bytes, 1);
    // The preset of version 4: snow, a dropped word, the type (AUTOMNE), then sun, fog, wind, clouds, shadow and
    // water, each with its block version and a skipped byte.
    Put32(bytes, 4);
    Put32(bytes, 0);
    for (int i = 0; i < 6; ++i)
        Put32(bytes, 0);
    Put32(bytes, 0);
    Put32(bytes, 3);
    const struct
    {
        uint32_t version;
        int floats;
    } blocks[] = {{0, 6}, {0, 6}, {0, 3}, {1, 4}, {0, 1}, {0, 4}};
    for (const auto& block : blocks)
    {
        Put32(bytes, block.version);
        bytes.push_back(0);
        for (int i = 0; i < block.floats; ++i)
            Put32(bytes, 0);
    }
    Put32(bytes, 0);
    for (int i = 0; i < 4; ++i)
        Put32(bytes, 0);
    qkMemReportCatcher reports({qkERR_FAILED});
    envWeatherModule weather;
    ASSERT_TRUE(Read(weather, bytes));
    ASSERT_EQ(weather.GetPresetCount(), 1u);
    EXPECT_STREQ(weather.GetPreset(0).GetFilename().c_str(), "AUTOMNE.wthr");
}

// A damaged block is reported and refused, and the weather keeps its fade, files and clouds as they were.
TEST(envWeatherModuleSave, ADamagedBlockIsReportedAndChangesNothing)
{
    envWeatherModule source;
    StartHalfWay(source);
    source.UpdateFade(0.5f);
    const std::vector<uint8_t> good = Saved(source);
    // Offsets of the first day effect's version word: after the version and the impostors' block (its header,
    // start tag, count and end tag).
    const size_t firstDay = 4 + 4 + 2 + 4 + 2;
    ASSERT_EQ(Get32(good, firstDay), 5u);
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    for (size_t cut : {size_t(0), size_t(3), size_t(9), firstDay + 6, good.size() - 20, good.size() - 1})
        cases.push_back(
            {"cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + long(cut))});
    {
        std::vector<uint8_t> b = good;
        b[firstDay] = 3;
        cases.push_back({"a day effect of version 3 without its water chunk", b});
    }
    {
        std::vector<uint8_t> b = good;
        b[8] ^= 0xFF;
        cases.push_back({"the impostors' start tag broken", b});
    }
    {
        std::vector<uint8_t> b = good;
        b[10] = 0xFF;
        b[11] = 0xFF;
        b[12] = 0xFF;
        b[13] = 0x7F;
        cases.push_back({"more impostors than the block can hold", b});
    }
    {
        std::vector<uint8_t> b = good;
        const size_t count = good.size() - 16 - 11 - 4 - 4 - 4;
        ASSERT_EQ(Get32(b, count), 1u);
        b[count + 3] = 0x40;
        cases.push_back({"more presets than the block can hold", b});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        qkMemReportCatcher reports({qkERR_CORRUPT_DATA, qkERR_FAILED, qkERR_WARNING});
        envWeatherModule weather;
        weather.StartFade(false);
        weather.UpdateFade(2.0f);
        weather.SetCloudOffset(0, 0.5f, 0.25f);
        const std::vector<uint8_t> before = Saved(weather);
        EXPECT_FALSE(Read(weather, c.bytes));
        EXPECT_GE(reports.Count(), 1u);
        EXPECT_EQ(weather.GetFadeState(), 2);
        EXPECT_FLOAT_EQ(weather.GetFadeElapsed(), 2.0f);
        EXPECT_EQ(Saved(weather), before);
        float u = 0.0f, v = 0.0f;
        weather.GetCloudOffset(0, u, v);
        EXPECT_EQ(u, 0.5f);
        EXPECT_EQ(v, 0.25f);
    }
}

} // namespace
