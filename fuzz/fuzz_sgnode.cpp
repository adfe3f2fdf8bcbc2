// Fuzz target of the scene-graph node record: nodes are read one after the other from the input by Serialize; each
// node read whole is written, read back into a fresh node and written once more: both written forms are the same
// bytes and the copy has the same name, user value and matrices. A refused record leaves the node as it was.
#include "FuzzHarness.h"
#include "qmMatrix.h"
#include "sgNode.h"

#include <cstdint>
#include <cstring>

namespace {

bool SameMatrix(const qmMatrix& a, const qmMatrix& b)
{
    return std::memcmp(a.GetElements(), b.GetElements(), 16 * sizeof(float)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    // A record is at least 145 bytes: the input holds a bounded number of them.
    for (uint32_t record = 0; record < 64 && input.Tell() < input.GetLength(); ++record)
    {
        sgNode node("before");
        node.SetUserValue(0x12345678u);
        const uint32_t start = input.Tell();
        if (!node.Serialize(input))
        {
            // What was refused or cut short changed nothing.
            FUZZ_REQUIRE(node.GetName() == qkString("before"));
            FUZZ_REQUIRE(node.GetUserValue() == 0x12345678u);
            return 0;
        }
        FUZZ_REQUIRE(input.Tell() > start);
        FUZZ_REQUIRE(node.IsWorldDirty());
        sgNode again;
        FUZZ_REQUIRE(FuzzRoundTrip(node, again, true));
        FUZZ_REQUIRE(FuzzSameStreamForm(node, again));
        FUZZ_REQUIRE(again.HasName() == node.HasName());
        FUZZ_REQUIRE(std::strcmp(again.GetName().c_str(), node.GetName().c_str()) == 0);
        FUZZ_REQUIRE(again.GetUserValue() == node.GetUserValue());
        FUZZ_REQUIRE(SameMatrix(again.GetLocalMatrix(), node.GetLocalMatrix()));
    }
    return 0;
}
