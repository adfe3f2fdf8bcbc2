// Fuzz target of the tree light settings (".stlighting"): settings read by the tree controller from memory
// write bytes that read back to the same settings; a refused input leaves the controller's light as it was.
#include "FuzzHarness.h"
#include "qkStreamBin.h"
#include "stCtrl.h"

#include <cstdint>
#include <cstring>

namespace {

bool SameLight(const stCtrl& a, const stCtrl& b)
{
    const float ma = a.GetLightMultiplier();
    const float mb = b.GetLightMultiplier();
    return std::memcmp(a.GetLightDirection(), b.GetLightDirection(), 3 * sizeof(float)) == 0 &&
           std::memcmp(a.GetDiffuseColor(), b.GetDiffuseColor(), 4 * sizeof(float)) == 0 &&
           std::memcmp(a.GetAmbientColor(), b.GetAmbientColor(), 4 * sizeof(float)) == 0 &&
           std::memcmp(a.GetSpecularColor(), b.GetSpecularColor(), 4 * sizeof(float)) == 0 &&
           std::memcmp(&ma, &mb, sizeof(float)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports(
        {{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}, {qkERR_ASSERT, "Assert", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x10000))
        return 0;
    stCtrl ctrl;
    if (!ctrl.Serialize(input))
    {
        const stCtrl fresh;
        FUZZ_REQUIRE(SameLight(ctrl, fresh));
        return 0;
    }
    stCtrl again;
    FUZZ_REQUIRE(FuzzRoundTrip(ctrl, again, true));
    FUZZ_REQUIRE(SameLight(ctrl, again));
    FUZZ_REQUIRE(FuzzSameStreamForm(ctrl, again));
    return 0;
}
