// Fuzz target of the light files (".lgt"): a light loaded from the file writes bytes that read back to the same
// light, and makes a device light and a shadow camera of finite or infinite numbers without failing; a refused
// file leaves the light's defaults.
#include "FuzzHarness.h"
#include "lgtLight.h"
#include "qgCameraMdl.h"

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
    if (!light.Load(qkString(path.c_str())))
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
