// Tests of the weather presets: the flattened table and the preset file, the save block of every version, the
// blend, and the sample presets of the data folder as the property writer writes them.
#include "envWeather.h"

#include "envTestSupport.h"
#include "envWeatherType.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "qpProperty.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "shdQKLoader.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every value of a weather in one list, in a fixed order, with its name for the trace.
std::vector<std::pair<std::string, float>> Values(const envWeather& w)
{
    // The order of these calls is part of the contract: callers walk two lists by one index, so
    // entry i must be the same value in both. The type and the file name are left out, which is
    // why the tests check those two on their own.
    std::vector<std::pair<std::string, float>> out;
    // Reads n floats in a row from v and puts the index after the name even when n is 1, so a
    // single value is called "fog near[0]". The case tables below must spell names this way to
    // match.
    auto add = [&](const char* name, const float* v, int n) {
        for (int i = 0; i < n; ++i)
            out.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", v[i]);
    };
    add("sun", w.m_Sun.m_Position.m_V, 3);
    // The direction follows from the position: a sun at (0, 100, 0) gives the light (0, -1, 0). A
    // case that moves the sun therefore has to list the light entries too.
    add("light", w.m_Sun.m_Direction.m_V, 3);
    add("fog near", &w.m_Fog.m_Near, 1);
    add("fog far", &w.m_Fog.m_Far, 1);
    add("fog colour", w.m_Fog.m_FogColor.m_Channels, 4);
    add("border", w.m_Fog.m_BorderColor.m_Channels, 4);
    add("wind", w.m_Wind.m_Direction.m_V, 2);
    add("strength", &w.m_Wind.m_Strength, 1);
    add("cloud scale", &w.m_Clouds.m_ScaleFactor, 1);
    add("multiplier 1", &w.m_Clouds.m_WindMultiplier1, 1);
    add("multiplier 2", &w.m_Clouds.m_WindMultiplier2, 1);
    add("cloud alpha", &w.m_Clouds.m_Alpha, 1);
    add("shadow", &w.m_Shadow.m_Alpha, 1);
    add("water", w.m_Water.m_Color.m_Channels, 4);
    add("snow", &w.m_Snow.m_TerrainCoeff, 1);
    add("noise scale", &w.m_Snow.m_TerrainNoiseScale, 1);
    add("noise bias", &w.m_Snow.m_TerrainNoiseBias, 1);
    add("sharpness", &w.m_Snow.m_TerrainNoiseSharpness, 1);
    add("tree", &w.m_Snow.m_TreeCoeff, 1);
    add("tree scale", &w.m_Snow.m_TreeScale, 1);
    add("building scale", &w.m_Snow.m_BuildingSnow.m_Scale, 1);
    add("building threshold", &w.m_Snow.m_BuildingSnow.m_Threshold, 1);
    add("building brightness", &w.m_Snow.m_BuildingSnow.m_Brightness, 1);
    add("dryness", &w.m_Dryness, 1);
    return out;
}

// A weather with every value set apart from the construction defaults.
envWeather Filled(float base)
{
    // The snow values are not set here and keep what construction gives them. A test that needs
    // certain snow values sets them itself, as the blend test does with the terrain coefficient.
    envWeather w;
    // The setter is used rather than a write to m_Position because it also brings the light
    // direction into line. With a base of 5 the position is (5, 10, 15).
    w.m_Sun.SetPosition(qpP3f{{base, 2 * base, 3 * base}});
    w.m_Fog.m_Near = base * 10;
    w.m_Fog.m_Far = base * 100;
    for (int i = 0; i < 4; ++i)
    {
        // The colours do not depend on the base, so two filled weathers differ in sun, fog
        // distances and wind strength but share their colours: fog 0.1 to 0.4, border 0.05 to 0.2,
        // water 0 to 0.6.
        w.m_Fog.m_FogColor.m_Channels[i] = 0.1f * float(i + 1);
        w.m_Fog.m_BorderColor.m_Channels[i] = 0.05f * float(i + 1);
        w.m_Water.m_Color.m_Channels[i] = 0.2f * float(i);
    }
    // Already of length 1 (0.36 + 0.64), so a step that normalises the direction leaves it as it
    // is.
    w.m_Wind.m_Direction = qpP2f{{0.6f, 0.8f}};
    w.m_Wind.m_Strength = base;
    w.m_Clouds = envWeatherTerrainClouds();
    w.m_Clouds.m_ScaleFactor = 102400.0f;
    w.m_Clouds.m_WindMultiplier1 = 0.5f;
    w.m_Clouds.m_WindMultiplier2 = 0.1f;
    w.m_Clouds.m_Alpha = 0.3f;
    w.m_Shadow.m_Alpha = 0.4f;
    w.m_Dryness = 0.2f;
    return w;
}

using envWeatherPresetTest = envPresetTest;

// Checks the names by which a preset file reaches the values. The fog, wind and cloud values sit
// at the top level under joined names, while a slash marks a nested element: Snow/Tree/Scale is
// Scale inside Tree inside Snow.
TEST_F(envWeatherPresetTest, TheTableIsFlatAndTypesNameTheirFiles)
{
    qpPropertySet<envWeather>* set = envWeather::GetPropertySet();
    ASSERT_NE(set, nullptr);
    for (const char* path : {"Filename",
                             "SunPosition",
                             "Fog_Near",
                             "Fog_Far",
                             "Fog_Color",
                             "Border_Color",
                             "Wind_Direction",
                             "Wind_Strength",
                             "Cloud_ScaleFactor",
                             "Wind_Multiplier1",
                             "Wind_Multiplier2",
                             "Cloud_Alpha",
                             "Shadow_Alpha",
                             "Water_Color",
                             "Snow/Terrain/Coeff",
                             "Snow/Terrain/Noise/Scale",
                             "Snow/Terrain/Noise/Bias",
                             "Snow/Terrain/Noise/Sharpness",
                             "Snow/Tree/Coeff",
                             "Snow/Tree/Scale",
                             "Building_Snow/Scale",
                             "Building_Snow/Threshold",
                             "Building_Snow/Brightness",
                             "Dryness"})
        EXPECT_NE(set->FindProperty(path), nullptr) << path;
    // The index in this list is the type's number, and the names also form the preset file names,
    // so type 0 reads HIVER.wthr. MAX has a name as well; type 5 is the first without one and
    // gives null.
    const char* names[] = {"HIVER", "PRINTEMPS", "ETE", "AUTOMNE", "MAX"};
    for (int32_t type = 0; type < 5; ++type)
        EXPECT_STREQ(envWeatherTypeName(type), names[type]);
    EXPECT_EQ(envWeatherTypeName(5), nullptr);
    envWeather w;
    // 102400 is the scale factor that comes out as a cloud scale of 1. The shader set test sees
    // the same proportion, where 1024 gives 0.01.
    w.m_Clouds.m_ScaleFactor = 102400.0f;
    EXPECT_FLOAT_EQ(w.GetCloudScale(), 1.0f);
    w.m_Clouds.m_WindMultiplier1 = 0.25f;
    w.m_Clouds.m_WindMultiplier2 = 0.125f;
    EXPECT_EQ(w.m_Clouds.GetWindMultiplier(0), 0.25f);
    EXPECT_EQ(w.m_Clouds.GetWindMultiplier(1), 0.125f);
    // An index past the two layers gets the second multiplier, so 7 gives 0.125 like index 1.
    EXPECT_EQ(w.m_Clouds.GetWindMultiplier(7), 0.125f);
}

// A preset file changes only what its elements name, whatever their order; a value that does not read, or reads
// as no finite number, leaves its property as it was.
TEST_F(envWeatherPresetTest, APresetChangesOnlyTheValuesItHolds)
{
    // Two cases need a second look. A colour of three channels also sets the fourth to 1, although
    // it was 0.4 before. A sun at the origin gives no direction to derive, so the light entries
    // are absent from its list and must keep their old values.
    const struct
    {
        const char* name;
        const char* text;
        // Names as Values() forms them, with the values expected after the load. Whatever is not
        // listed must come out as it went in, so an empty list means that the file changes
        // nothing.
        std::vector<std::pair<std::string, float>> changed;
    } cases[] = {
        {"fog near alone", "<Fog_Near>1234</Fog_Near>", {{"fog near[0]", 1234.0f}}},
        {"a file name", "<Filename>other.wthr</Filename>", {}},
        {"an unknown element", "<Rain>3</Rain><Snow><Deep>1</Deep></Snow>", {}},
        {"three colour channels",
         "<Fog_Color>10,20,30</Fog_Color>",
         {{"fog colour[0]", 10 * 0.003921569f},
          {"fog colour[1]", 20 * 0.003921569f},
          {"fog colour[2]", 30 * 0.003921569f},
          {"fog colour[3]", 1.0f}}},
        {"sun above",
         "<SunPosition>0,100,0</SunPosition>",
         {{"sun[0]", 0.0f},
          {"sun[1]", 100.0f},
          {"sun[2]", 0.0f},
          {"light[0]", 0.0f},
          {"light[1]", -1.0f},
          {"light[2]", 0.0f}}},
        {"sun at the origin",
         "<SunPosition>0,0,0</SunPosition>",
         {{"sun[0]", 0.0f}, {"sun[1]", 0.0f}, {"sun[2]", 0.0f}}},
        {"not a number",
         "<Fog_Far>nan</Fog_Far><Wind_Strength>inf</Wind_Strength><Fog_Near>7</Fog_Near>",
         {{"fog near[0]", 7.0f}}},
        {"unreadable", "<Fog_Far>far</Fog_Far><Shadow_Alpha>0.75</Shadow_Alpha>", {{"shadow[0]", 0.75f}}},
        {"nested, in any order",
         "<Snow><Tree><Scale>0.5</Scale></Tree><Terrain><Noise><Bias>2</Bias></Noise></Terrain></Snow>"
         "<Building_Snow><Threshold>0.25</Threshold></Building_Snow>",
         {{"tree scale[0]", 0.5f}, {"noise bias[0]", 2.0f}, {"building threshold[0]", 0.25f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write("HIVER.wthr", c.text);
        Mount();
        // Starting from filled values rather than a new weather lets the test notice a load that
        // resets unnamed properties to their defaults: the fog's far value, for one, has to stay
        // 500.
        envWeather w = Filled(5.0f);
        w.SetFilename(qkString("kept"));
        const auto before = Values(w);
        // The type must be set before the load, since the file name is formed from it. That
        // replaces "kept", and it also wins over a Filename element inside the file: the second
        // case still ends with HIVER.wthr.
        w.SetType(eWEATHER_HIVER);
        w.LoadPreset();
        EXPECT_STREQ(w.GetFilename().c_str(), "HIVER.wthr");
        const auto after = Values(w);
        // The expected value is the old one unless the case lists a new one, so one loop checks
        // both the change and the absence of side effects.
        for (size_t i = 0; i < after.size(); ++i)
        {
            float expected = before[i].second;
            for (const auto& change : c.changed)
                if (change.first == after[i].first)
                    expected = change.second;
            EXPECT_FLOAT_EQ(after[i].second, expected) << after[i].first;
        }
    }
}

TEST_F(envWeatherPresetTest, AMissingOrBrokenPresetChangesNothingButTheName)
{
    // The closing tag lacks its last bracket, so the document is malformed even though the number
    // in it could be read. The 1 must not reach the fog.
    Write("ETE.wthr", "<Fog_Near>1</Fog_Near");
    Mount();
    // Type 0 has a name but no file in this test, type 2 has the broken file, type 4 is the MAX
    // entry and type 9 has no name at all.
    for (int32_t type : {0, 2, 4, 9})
    {
        SCOPED_TRACE(type);
        envWeather w = Filled(3.0f);
        const auto before = Values(w);
        w.SetType(type);
        w.LoadPreset();
        // Compares the floats exactly, with no tolerance: a failed load must not write to the
        // values at all.
        EXPECT_EQ(Values(w), before);
    }
    envWeather w;
    w.SetType(9);
    w.SetFilename(qkString("mine.wthr"));
    w.LoadPreset();
    EXPECT_STREQ(w.GetFilename().c_str(), "mine.wthr") << "a type without a name forms no file name";
}

// The two weathers differ in type and base so that the result shows which side a value came from.
// At 0 the values are still A's, yet the type is already B's.
TEST(envWeatherBlend, BlendingLerpsEveryValueAndTakesBsType)
{
    envWeather a = Filled(2.0f);
    envWeather b = Filled(6.0f);
    a.SetType(eWEATHER_HIVER);
    b.SetType(eWEATHER_ETE);
    {
        envWeather out;
        a.Blend(b, out, 0.0f);
        EXPECT_EQ(out.GetType(), eWEATHER_ETE);
        const auto expected = Values(a);
        const auto got = Values(out);
        // At t = 0 the larger values have to match exactly. The fog's far value is 200 here, where
        // neighbouring floats lie about 1.5e-5 apart, more than the tolerance allows.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i].second, expected[i].second, 1e-5f) << got[i].first;
    }
    // The wind direction is blended and then brought back to length 1: halfway between (1, 0) and
    // (0, 1) lies (0.5, 0.5), which becomes (0.7071, 0.7071). Opposite winds meet at (0, 0), which
    // has no direction and must stay zero rather than turn into a division by zero. The dryness is
    // a plain blend: 0.2 + 0.5 * 0.4 = 0.4.
    const struct
    {
        const char* name;
        float windA[2];
        float windB[2];
        float dryA, dryB, t;
        float wind[2];
        float dryness;
    } cases[] = {
        {"opposite winds halfway", {1, 0}, {-1, 0}, 0.2f, 0.6f, 0.5f, {0, 0}, 0.4f},
        {"a quarter turn halfway", {1, 0}, {0, 1}, 0.0f, 1.0f, 0.5f, {0.70710677f, 0.70710677f}, 0.5f},
        {"all the way", {1, 0}, {0, 1}, 0.0f, 1.0f, 1.0f, {0, 1}, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        a.m_Wind.m_Direction = qpP2f{{c.windA[0], c.windA[1]}};
        b.m_Wind.m_Direction = qpP2f{{c.windB[0], c.windB[1]}};
        a.m_Dryness = c.dryA;
        b.m_Dryness = c.dryB;
        envWeather out;
        a.Blend(b, out, c.t);
        EXPECT_NEAR(out.m_Wind.m_Direction[0], c.wind[0], 1e-6f);
        EXPECT_NEAR(out.m_Wind.m_Direction[1], c.wind[1], 1e-6f);
        EXPECT_NEAR(out.m_Dryness, c.dryness, 1e-6f);
    }
    // The snow blends too, and B's building snow reaches the shader settings when they exist.
    a.m_Snow.m_TerrainCoeff = 0.0f;
    // A quarter of the way from 0 to 0.8 gives 0.2. Both ends are set here because Filled() gives
    // A and B the same snow.
    b.m_Snow.m_TerrainCoeff = 0.8f;
    envWeather out;
    a.Blend(b, out, 0.25f);
    EXPECT_FLOAT_EQ(out.m_Snow.m_TerrainCoeff, 0.2f);
}

// A version-2 block of the older layout: every value saved, the type, and the discarded blocks.
std::vector<uint8_t> VersionTwoBlock(uint32_t type, float multiplier2)
{
    // The blocks carry no names, so their order and sizes are all the reader has to go by. Each
    // starts with its own version and one byte. A field added or dropped here shifts everything
    // behind it, and the values checked later would come from the wrong bytes.
    std::vector<uint8_t> bytes;
    envPut32(bytes, 2);
    envPut32(bytes, 0);
    envPut32(bytes, type);
    envPut32(bytes, 0); // block A
    bytes.push_back(0);
    envPutString(bytes, "dropped");
    envPut32(bytes, 0); // sun
    bytes.push_back(0);
    for (float f : {10.0f, 20.0f, 30.0f, 0.0f, 0.0f, -1.0f})
        envPutFloat(bytes, f);
    // None of these floats is kept, but the reader must step over exactly 14 of them to find the
    // fog block behind them.
    envPut32(bytes, 2); // block B of version 2: 12 + 2 floats
    bytes.push_back(0);
    for (int i = 0; i < 14; ++i)
        envPutFloat(bytes, 1.0f);
    envPut32(bytes, 0); // fog of version 0: the border takes the fog colour
    bytes.push_back(0);
    // Near, far and the four colour channels. No border colour is stored, so the test expects the
    // border's second channel to be the fog's 0.25.
    for (float f : {500.0f, 9000.0f, 0.5f, 0.25f, 0.125f, 1.0f})
        envPutFloat(bytes, f);
    envPut32(bytes, 0); // wind
    bytes.push_back(0);
    for (float f : {0.0f, 1.0f, 3.0f})
        envPutFloat(bytes, f);
    envPut32(bytes, 1); // clouds
    bytes.push_back(0);
    // Scale factor, the two wind multipliers and the alpha. The second multiplier is the caller's,
    // because reading an old block limits it.
    for (float f : {2048.0f, 0.5f, multiplier2, 0.6f})
        envPutFloat(bytes, f);
    envPut32(bytes, 0); // shadow
    bytes.push_back(0);
    envPutFloat(bytes, 0.7f);
    envPut32(bytes, 0); // block C
    bytes.push_back(0);
    envPut32(bytes, 5);
    envPut32(bytes, 0); // water
    bytes.push_back(0);
    for (float f : {0.1f, 0.2f, 0.3f, 0.4f})
        envPutFloat(bytes, f);
    envPut32(bytes, 0); // block D
    bytes.push_back(0);
    bytes.push_back(0);
    // Being the last thing in the block, this discarded string lets the damage test cut off one
    // byte after the kept values have all gone by.
    envPutString(bytes, "dropped too");
    return bytes;
}

using envWeatherSaveTest = envPresetTest;

// The second multiplier is capped at 0.15 on reading: 0.4 becomes 0.15, while 0.1 and 0.15 itself
// pass unchanged. The block's own string is dropped, and the file name comes from the type
// instead, so type 2 gives ETE.wthr.
TEST_F(envWeatherSaveTest, AnOldBlockReadsItsValuesAndLimitsTheSecondMultiplier)
{
    Mount();
    const struct
    {
        float saved;
        float read;
    } cases[] = {{0.4f, 0.15f}, {0.1f, 0.1f}, {0.15f, 0.15f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        envWeather w;
        // Has to exist before the read so that it receives the report. A new one in each round
        // starts the count at zero.
        qkMemReportCatcher reports({qkERR_FAILED});
        // A missing preset is reported but does not fail the read, since the block itself was
        // complete.
        ASSERT_TRUE(envRead(w, VersionTwoBlock(2, c.saved)));
        EXPECT_FLOAT_EQ(w.m_Clouds.m_WindMultiplier2, c.read);
        EXPECT_EQ(w.GetType(), 2);
        EXPECT_STREQ(w.GetFilename().c_str(), "ETE.wthr");
        EXPECT_FLOAT_EQ(w.m_Fog.m_Far, 9000.0f);
        EXPECT_FLOAT_EQ(w.m_Fog.m_BorderColor.m_Channels[1], 0.25f);
        EXPECT_FLOAT_EQ(w.m_Water.m_Color.m_Channels[3], 0.4f);
        EXPECT_FLOAT_EQ(w.m_Sun.m_Position[2], 30.0f);
        // Neither ETE.wthr nor the fallback is mounted: one report, the block's values stay.
        EXPECT_EQ(reports.Count(), 1u);
    }
}

TEST_F(envWeatherSaveTest, ASaveNamesItsPresetAndAMissingOneReadsHiver)
{
    // The files are written in lower case while the save asks for ETE.wthr, so this test also
    // relies on the lookup ignoring case.
    Write("hiver.wthr", "<Fog_Near>11</Fog_Near>");
    Write("ete.wthr", "<Fog_Near>22</Fog_Near>");
    Mount();
    // The second name has no file, so the values come from the winter preset (11) with one report.
    // The first finds its own file (22) and reports nothing.
    const struct
    {
        const char* name;
        float near;
        size_t reports;
    } cases[] = {{"ETE.wthr", 22.0f, 0}, {"gone.wthr", 11.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        envWeather saved;
        saved.SetFilename(qkString(c.name));
        const std::vector<uint8_t> bytes = envSaved(saved);
        // A current save holds the version, the count, the name and its closing zero, and no
        // weather values: 17 bytes for ETE.wthr. The fog distance checked below can therefore only
        // come from the preset file.
        ASSERT_EQ(bytes.size(), 4u + 4u + std::strlen(c.name) + 1u);
        envWeather w;
        qkMemReportCatcher reports({qkERR_FAILED});
        ASSERT_TRUE(envRead(w, bytes));
        EXPECT_STREQ(w.GetFilename().c_str(), c.name) << "the name asked for stays";
        EXPECT_FLOAT_EQ(w.m_Fog.m_Near, c.near);
        EXPECT_EQ(reports.Count(), c.reports);
    }
    // Mode 3 writes the version alone and moves no name, yet reads the named preset.
    envWeather w;
    w.SetFilename(qkString("ETE.wthr"));
    // The same object is checked after the write: in this mode the call that saves it also loads
    // its preset, so the fog's near value changes to 22.
    const std::vector<uint8_t> bytes = envSaved(w, qkSTREAM_MODE_3);
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_FLOAT_EQ(w.m_Fog.m_Near, 22.0f);
}

TEST_F(envWeatherSaveTest, ADamagedBlockIsReportedAndChangesNothing)
{
    Mount();
    const std::vector<uint8_t> good = VersionTwoBlock(1, 0.1f);
    // The cuts leave nothing, half of the version, part of the type, part of the values, and a
    // block that lacks its last byte. In the last case the weather's values have been read before
    // the end is missed, so the reader may not hand them over until the whole block has been read.
    for (size_t cut : {size_t(0), size_t(2), size_t(9), size_t(40), good.size() - 1})
    {
        SCOPED_TRACE(cut);
        envWeather w = Filled(4.0f);
        w.SetFilename(qkString("kept.wthr"));
        const auto before = Values(w);
        qkMemReportCatcher reports({qkERR_CORRUPT_DATA, qkERR_FAILED});
        EXPECT_FALSE(envRead(w, std::vector<uint8_t>(good.begin(), good.begin() + long(cut))));
        EXPECT_EQ(Values(w), before);
        EXPECT_STREQ(w.GetFilename().c_str(), "kept.wthr");
        // At least one report, because where the block breaks off may decide how many are made.
        EXPECT_GE(reports.Count(), 1u);
    }
}

// The season values of the sample presets, written through the property writer.
struct Season
{
    // The table below fills these fields by position, so a new field belongs at the end or has to
    // be added to all four rows at the same place. Otherwise the numbers slide into the wrong
    // fields, mostly without a compile error.
    const char* file;
    float sun[3];
    float fogNear, fogFar;
    uint8_t fog[3];
    uint8_t border[3];
    float wind[2];
    float strength;
    float cloudScale, multiplier1, multiplier2, cloudAlpha, shadow;
    uint8_t water[3];
    float snow, tree, buildingThreshold, dryness;
};

// The rows stand in the order of the weather types, because the read-back loop uses the type as
// the index: 0 is hiver, 3 is automne. Changing the order would compare a preset with another
// season's values.
const Season s_Seasons[] = {
    {"hiver.wthr",
     {-4000, 3000, 3000},
     60000,
     300000,
     {200, 210, 225},
     {170, 180, 200},
     {0.8f, 0.6f},
     1.5f,
     102400,
     1.0f,
     0.12f,
     0.3f,
     0.4f,
     {120, 150, 170},
     0.8f,
     0.7f,
     0.4f,
     0.05f},
    {"printemps.wthr",
     {-3000, 2000, 6000},
     100000,
     500000,
     {190, 210, 230},
     {160, 185, 210},
     {0.6f, 0.8f},
     1.0f,
     102400,
     0.8f,
     0.1f,
     0.2f,
     0.55f,
     {60, 140, 190},
     0,
     0,
     2,
     0.2f},
    {"ete.wthr",
     {-2000, 1000, 9000},
     150000,
     600000,
     {200, 220, 240},
     {175, 200, 225},
     {1, 0},
     0.5f,
     153600,
     0.6f,
     0.08f,
     0.1f,
     0.65f,
     {40, 150, 200},
     0,
     0,
     2,
     0.6f},
    {"automne.wthr",
     {-3500, 2500, 5000},
     80000,
     400000,
     {210, 200, 185},
     {180, 170, 160},
     {0.70710677f, 0.70710677f},
     2.0f,
     81920,
     1.2f,
     0.15f,
     0.35f,
     0.5f,
     {70, 120, 140},
     0,
     0,
     2,
     0.3f},
};

envWeather SeasonWeather(const Season& s)
{
    // Values without a field in Season, such as the terrain noise and the tree scale, stay at
    // their construction defaults. Changing such a default can therefore change what the writer
    // produces for the samples.
    envWeather w;
    w.SetFilename(qkString(s.file));
    w.m_Sun.SetPosition(qpP3f{{s.sun[0], s.sun[1], s.sun[2]}});
    w.m_Fog.m_Near = s.fogNear;
    w.m_Fog.m_Far = s.fogFar;
    // The table holds colours as bytes and the alpha is fixed at 255; Values() later sees them as
    // fractions, 200 as about 0.784.
    w.m_Fog.SetFogColor(qgColor(s.fog[0], s.fog[1], s.fog[2], 255));
    w.m_Fog.SetBorderColor(qgColor(s.border[0], s.border[1], s.border[2], 255));
    w.m_Wind.m_Direction = qpP2f{{s.wind[0], s.wind[1]}};
    w.m_Wind.m_Strength = s.strength;
    w.m_Clouds.m_ScaleFactor = s.cloudScale;
    w.m_Clouds.m_WindMultiplier1 = s.multiplier1;
    w.m_Clouds.m_WindMultiplier2 = s.multiplier2;
    w.m_Clouds.m_Alpha = s.cloudAlpha;
    w.m_Shadow.m_Alpha = s.shadow;
    w.m_Water.SetColor(qgColor(s.water[0], s.water[1], s.water[2], 255));
    w.m_Snow.m_TerrainCoeff = s.snow;
    w.m_Snow.m_TreeCoeff = s.tree;
    w.m_Snow.m_BuildingSnow.m_Threshold = s.buildingThreshold;
    w.m_Dryness = s.dryness;
    return w;
}

// The sample presets are what the property writer writes for the season values (VH_WRITE_SAMPLES=1 writes
// them again), and each reads back into the same values through its type.
TEST_F(envWeatherPresetTest, TheSamplePresetsAreThePropertyWritersAndReadBack)
{
    const std::filesystem::path folder = std::filesystem::path(vhTestPath("VH_DATA_DIR")) / "system" / "weather";
    // The variable's presence is what counts, not its value, so VH_WRITE_SAMPLES=0 rewrites the
    // samples too.
    const bool rewrite = std::getenv("VH_WRITE_SAMPLES") != nullptr;
    qpPropertySet<envWeather>* set = envWeather::GetPropertySet();
    ASSERT_NE(set, nullptr);
    for (const Season& s : s_Seasons)
    {
        SCOPED_TRACE(s.file);
        envWeather w = SeasonWeather(s);
        qkXML document;
        ASSERT_TRUE(set->GetRoot()->SerializeXML(document, 2, &w));
        // The new file goes to the test's own folder first, so a normal run leaves the sample data
        // untouched.
        const std::filesystem::path written = m_Folder.Path() / s.file;
        ASSERT_TRUE(document.XML_SaveAs(written.string().c_str()));
        if (rewrite)
            std::filesystem::copy_file(written, folder / s.file, std::filesystem::copy_options::overwrite_existing);
        // Compares the text, so a change in element order or number format fails even if the
        // values are equal. In a rewriting run the copy has just been made and the two are the
        // same.
        EXPECT_EQ(envReadText(written), envReadText(folder / s.file));
    }
    // The old table is dropped before the sample folder is added. Otherwise the files just written
    // to the test's folder under the same names could be found in place of the samples.
    cVirtualTable::Destroy();
    cVirtualTable::Create()->AddFolder(qkString(folder.string().c_str()));
    for (int32_t type = 0; type < 4; ++type)
    {
        SCOPED_TRACE(type);
        envWeather read;
        read.SetType(type);
        read.LoadPreset();
        const auto expected = Values(SeasonWeather(s_Seasons[type]));
        const auto got = Values(read);
        // The values have been through text, so the tolerance grows with their size: 60 for a fog
        // distance of 600000, but never less than 0.0001 for small values such as a dryness of
        // 0.05.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i].second, expected[i].second, 1e-4f * std::max(1.0f, std::fabs(expected[i].second)))
                << got[i].first;
    }
}

} // namespace
