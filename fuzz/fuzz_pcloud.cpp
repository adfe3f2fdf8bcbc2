// Fuzz target of the particle files: the input is read as a point cloud's particle file, from a stream and by
// the particle-cloud node from a file, and as a wind and a gravity force. A cloud that is read whole is written
// again, read back from what was written and written once more: both written forms are the same bytes. A node
// whose file is refused keeps a system in its default state.
#include "FuzzHarness.h"
#include "sgPCloud.h"
#include "sysPCloud.h"
#include "sysWindForce.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    {
        qkStreamBin input;
        if (!FuzzAttachInput(input, data, size, 0x100000))
            return 0;
        input.SetMode(qkSTREAM_MODE_READ);
        sysWindForce wind;
        wind.Serialize(input);
        input.Seek(0, SEEK_SET);
        sysGravityForce gravity;
        gravity.Serialize(input);
    }
    {
        const std::string path = FuzzProcessFolder("pcloud") + "/fuzz.pcloud";
        if (FuzzWriteFile(path, data, size))
        {
            sgPCloud node;
            if (!node.Load(qkString(path.c_str())))
            {
                FUZZ_REQUIRE(node.GetSystem() != nullptr);
                FUZZ_REQUIRE(node.GetSystem()->m_ShaderName.IsEmpty());
                FUZZ_REQUIRE(node.GetDim().z == 1.0f);
            }
        }
    }
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    input.SetMode(qkSTREAM_MODE_READ);
    sysPCloud cloud;
    if (!cloud.Serialize(input))
        return 0;
    sysPCloud again;
    FUZZ_REQUIRE(FuzzRoundTrip(cloud, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(cloud, again));
    return 0;
}
