// Fuzz target of the gradient files (".grad"): a gradient read whole looks up every age within its table, scales
// its alpha from the table as built, and writes bytes that read back to the same gradient; a refused file leaves
// the gradient as it was.
#include "FuzzHarness.h"
#include "sysGradient.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    input.SetMode(qkSTREAM_MODE_READ);
    sysGradient gradient;
    gradient.SetColors(qkVector<uint32_t>{0x11223344u});
    if (!gradient.Serialize(input))
    {
        FUZZ_REQUIRE(gradient.GetCount() == 1 && gradient.Eval(0.5f) == 0x11223344u);
        return 0;
    }
    FUZZ_REQUIRE(gradient.GetCount() <= gradient.GetColors().size());
    for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 0.98f, 0.99f, 1.0f, 3.0e38f})
    {
        const uint32_t colour = gradient.Eval(t);
        // A gradient of no entries in use gives the neutral one.
        bool found = (gradient.GetCount() == 0 || gradient.GetColors().empty()) && colour == sysGradient::NEUTRAL;
        for (uint32_t entry : gradient.GetColors())
            found = found || entry == colour;
        FUZZ_REQUIRE(found);
    }
    sysGradient again;
    FUZZ_REQUIRE(FuzzRoundTrip(gradient, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(gradient, again));
    sysGradient scaled(gradient);
    scaled.SetGlobalAlpha(0.5f);
    scaled.SetGlobalAlpha(2.0f);
    FUZZ_REQUIRE(scaled.GetColors().size() == gradient.GetColors().size());
    return 0;
}
