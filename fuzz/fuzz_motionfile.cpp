// Fuzz target of the motion files (".anim"): the input read into a motion file record, which writes bytes that
// read back to a record writing the same bytes.
#include "FuzzHarness.h"
#include "motMotionFileData.h"
#include "qkStreamBin.h"

#include <cstdint>
#include <cstring>

namespace {

void Write(motMotionFileData& data, qkStreamBin& stream)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(data.Serialize(stream));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size > 0x100000)
        return 0;
    qkStreamBin input;
    if (size > 0)
        input.CreateCopy(data, static_cast<uint32_t>(size));
    input.SetMode(qkSTREAM_MODE_READ);
    motMotionFileData record;
    record.Serialize(input);

    qkStreamBin first;
    Write(record, first);
    first.SetMode(qkSTREAM_MODE_READ);
    first.Seek(0, qkSEEK_SET);
    motMotionFileData again;
    FUZZ_REQUIRE(again.Serialize(first));
    FUZZ_REQUIRE(first.GetRemaining() == 0 && !first.HasDataError());
    qkStreamBin second;
    Write(again, second);
    FUZZ_REQUIRE(second.GetLength() == first.GetLength() &&
                 std::memcmp(second.GetBuffer(), first.GetBuffer(), first.GetLength()) == 0);
    return 0;
}
