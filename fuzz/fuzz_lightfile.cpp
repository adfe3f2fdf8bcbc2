// Fuzz target of the light files (".lgt"): a light loaded from the file writes bytes that read back to the same
// light, and makes a device light and a shadow camera of finite or infinite numbers without failing; a refused
// file leaves the light's defaults. A light node loads the same file into a light of its own and scores drawables
// of several spheres with it; a light set keeps only the scores above 0.
#include "FuzzHarness.h"
#include "lgtLight.h"
#include "qgCameraMdl.h"
#include "qmSphere.h"
#include "sgLight.h"
#include "sgLightSet.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_ASSERT, "Assert", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    if (size > 0x10000)
        return 0;
    const std::string path = FuzzProcessFolder("fuzz_lightfile") + "/input.lgt";
    if (!FuzzWriteFile(path, data, size))
        return 0;
    lgtLight light;
    const bool loaded = light.Load(qkString(path.c_str()));
    sgLight node;
    FUZZ_REQUIRE(node.Load(qkString(path.c_str())));
    FUZZ_REQUIRE(node.GetModel().GetType() == light.GetType() && node.GetModel().GetDiffuse() == light.GetDiffuse());
    const qmSphere spheres[] = {qmSphere(P3f(0, 0, 0), 1), qmSphere(P3f(50, -20, 5), 0), qmSphere(P3f(1e6f, 0, 0), 10),
                                qmSphere(P3f(0, -1, 0), 1e30f)};
    qkVector<sgNode*> lights = {&node};
    for (const qmSphere& sphere : spheres)
    {
        node.ComputeInfluence(sphere);
        sgLightSet set;
        set.Prepare(lights, sphere);
        for (const sgLightSet::Entry& entry : set.GetEntries())
            FUZZ_REQUIRE(entry.m_Light == &node && entry.m_Weight > 0.0f);
    }
    if (!loaded)
    {
        const lgtLight fresh;
        FUZZ_REQUIRE(light.GetType() == fresh.GetType() && light.GetDiffuse() == fresh.GetDiffuse() &&
                     light.GetTargetName().IsEmpty() && light.GetTextureName().IsEmpty());
        return 0;
    }
    FUZZ_REQUIRE(light.GetType() >= lgtLightMdl::Point && light.GetType() <= lgtLightMdl::ShaderOnly);
    lgtLight again;
    FUZZ_REQUIRE(FuzzRoundTrip(light, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(light, again));
    FUZZ_REQUIRE(again.GetDiffuse() == light.GetDiffuse() && again.GetShadowMapSize() == light.GetShadowMapSize());
    pfD3DLIGHT9 device;
    again.FillDeviceLight(device);
    FUZZ_REQUIRE(device.Type >= pfD3DLIGHT_POINT && device.Type <= pfD3DLIGHT_DIRECTIONAL);
    qgCameraMdl camera;
    again.FillCamera(camera);
    FUZZ_REQUIRE(camera.m_Aspect == 1.0f && camera.m_Ortho == again.IsOrthoShadow());
    return 0;
}
