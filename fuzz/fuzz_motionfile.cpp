// Fuzz target of the motion files (".anim"): the input read into a motion file record, which writes bytes that
// read back to a record writing the same bytes; the record is then made a motion, bound, and every channel
// sampled across its range.
#include "FuzzHarness.h"
#include "motActorMotion.h"
#include "motBinderBank.h"
#include "motMotion.h"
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

    // Conversion, binding and sampling: every channel is filed under its node and evaluates at any frame.
    motBinderBank binders;
    motActorMotion motion;
    motion.Build(record, "fuzz.anim");
    motion.Bind("fuzz.anim", binders);
    motion.BuildNodeLists();
    for (const motActorMotion::Channel& channel : motion.GetChannels())
    {
        bool filed = false;
        for (const motActorMotion::Channel& other : motion.GetNodeMotions(channel->m_NodeName))
            filed = filed || other == channel;
        FUZZ_REQUIRE(filed);
        const float start = channel->GetStartFrame();
        const float end = channel->GetEndFrame();
        for (float frame : {-1.0f, 0.0f, start, (start + end) * 0.5f, end, end + 1.0f})
            channel->Evaluate(frame);
    }
    FUZZ_REQUIRE(motion.m_LastFrame >= 0.0f);
    return 0;
}
