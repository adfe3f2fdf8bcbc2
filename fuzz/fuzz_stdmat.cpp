// Fuzz target of the material files: the input is a standard material with its texture slots and texture
// maps. A material that is read whole is written again, read back from what was written and written once
// more: both written forms are the same bytes.
#include "FuzzHarness.h"
#include "shdStdmat.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    input.SetMode(qkSTREAM_MODE_READ);
    shdStdmat material;
    if (!material.Serialize(input))
        return 0;
    shdStdmat again;
    FUZZ_REQUIRE(FuzzRoundTrip(material, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(material, again));
    return 0;
}
