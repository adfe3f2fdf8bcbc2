// Fuzz target of the material files: the input is a standard material with its texture slots and texture
// maps. A material that is read whole is written again, read back from what was written and written once
// more: both written forms are the same bytes.
#include "FuzzHarness.h"
#include "shdStdmat.h"

#include <cstdint>
#include <cstring>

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
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(material.Serialize(first));
    first.Seek(0, SEEK_SET);
    first.SetMode(qkSTREAM_MODE_READ);
    shdStdmat again;
    FUZZ_REQUIRE(again.Serialize(first));
    FUZZ_REQUIRE(first.Tell() == first.GetLength());
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(again.Serialize(second));
    FUZZ_REQUIRE(second.GetLength() == first.GetLength());
    FUZZ_REQUIRE(std::memcmp(second.GetBuffer(), first.GetBuffer(), first.GetLength()) == 0);
    return 0;
}
