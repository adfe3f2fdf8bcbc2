// Fuzz target of the camera model's record: the input read as a serialized camera model, written again and
// read back into a second model, which must write the very same bytes.
#include "FuzzHarness.h"
#include "qgCameraMdl.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Written(qgCameraMdl& model)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(model.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 0x10000))
        return 0;
    qgCameraMdl model;
    if (!model.Serialize(stream))
        return 0;
    qgCameraMdl back;
    FUZZ_REQUIRE(FuzzRoundTrip(model, back, true));
    // Bytes, not floats: a NaN read must come back as the same NaN.
    const std::vector<uint8_t> first = Written(model);
    FUZZ_REQUIRE(Written(back) == first);
    FUZZ_REQUIRE(back.m_Name == model.m_Name && qkStrEqual(back.m_Name.c_str(), model.m_Name.c_str()));
    return 0;
}
