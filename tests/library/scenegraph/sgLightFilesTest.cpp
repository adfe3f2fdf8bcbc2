// Tests of the sample light files of the fixtures (a point, a spot and a directional light): each is what the light
// class writes for its settings, and a light node loads it and scores drawables by it. With VH_LIGHT_FIXTURES naming
// a folder, the files the class writes are put there (how the fixtures were made).
#include "lgtLightMdl.h"
#include "qkStreamBin.h"
#include "qmSphere.h"
#include "sgLight.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float DegreesToRadians = 0.017453292f;

struct SampleLight
{
    const char* m_File;
    int32_t m_Kind;
    uint32_t m_Diffuse;
    float m_Range;
    bool m_Attenuation;
    float m_Theta, m_Phi;
};

const SampleLight s_Samples[] = {
    {"point.lgt", lgtLightMdl::Point, 0xFFFFFFFFu, 100.0f, true, 0.0f, 0.0f},
    {"spot.lgt", lgtLightMdl::Spot, 0xFFFFFFFFu, 400.0f, false, 40.0f, 60.0f},
    {"directional.lgt", lgtLightMdl::Directional, 0xFFFFFFFFu, lgtLightMdl::MaxRange, false, 0.0f, 0.0f},
};

std::string FixturePath(const char* file)
{
    return std::string(VH_FIXTURES_DIR) + "/lights/" + file;
}

// What the light class writes for the sample's settings.
std::vector<char> Written(const SampleLight& sample)
{
    lgtLightMdl light;
    light.SetType(sample.m_Kind);
    light.SetDiffuse(sample.m_Diffuse);
    light.SetRange(sample.m_Range);
    light.SetUseAttenuation(sample.m_Attenuation);
    light.SetTheta(sample.m_Theta);
    light.SetPhi(sample.m_Phi);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(light.Serialize(stream));
    const char* bytes = reinterpret_cast<const char*>(stream.GetBuffer());
    return std::vector<char>(bytes, bytes + stream.GetLength());
}

// A drawable of radius 0 at the distance and the angle off the +X axis.
qmSphere At(float distance, float degrees)
{
    const float a = degrees * DegreesToRadians;
    return qmSphere(P3f(distance * std::cos(a), distance * std::sin(a), 0.0f), 0.0f);
}

} // namespace

TEST(sgLightFiles, TheSampleLightsAreWhatTheLightClassWrites)
{
    const char* folder = std::getenv("VH_LIGHT_FIXTURES");
    for (const SampleLight& sample : s_Samples)
    {
        SCOPED_TRACE(sample.m_File);
        const std::vector<char> written = Written(sample);
        if (folder != nullptr)
            std::ofstream(std::string(folder) + "/" + sample.m_File, std::ios::binary)
                .write(written.data(), std::streamsize(written.size()));
        std::ifstream in(FixturePath(sample.m_File), std::ios::binary);
        ASSERT_TRUE(in.good()) << FixturePath(sample.m_File);
        const std::vector<char> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, written);
    }
}

// Loaded into a node at the origin aiming along +X: the point fades over its range, the spot lights its cone (Theta
// 40, Phi 60), the sun reaches everything.
TEST(sgLightFiles, ANodeLoadsEachSampleAndScoresByIt)
{
    const struct
    {
        const char* m_File;
        qmSphere m_Sphere;
        float m_Expected;
    } cases[] = {
        {"point.lgt", At(50, 0), 0.5f},  {"point.lgt", At(100, 90), 0.0f},         {"spot.lgt", At(100, 15), 1.0f},
        {"spot.lgt", At(100, 35), 0.0f}, {"directional.lgt", At(1.0e6f, 0), 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_File);
        sgLight light;
        light.SetLocalDirection(P3f(1.0f, 0.0f, 0.0f));
        ASSERT_TRUE(light.Load(qkString(FixturePath(c.m_File).c_str())));
        // The spot aims at its target point (the file's is the origin, where the light stands).
        light.GetModel().SetTarget(1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(light.ComputeInfluence(c.m_Sphere), c.m_Expected, 1e-3f);
    }
    for (const SampleLight& sample : s_Samples)
    {
        sgLight light;
        ASSERT_TRUE(light.Load(qkString(FixturePath(sample.m_File).c_str())));
        EXPECT_EQ(light.GetModel().GetType(), sample.m_Kind) << sample.m_File;
        EXPECT_EQ(light.GetModel().GetDiffuse(), sample.m_Diffuse) << sample.m_File;
    }
}
