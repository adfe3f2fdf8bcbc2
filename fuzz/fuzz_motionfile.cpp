// Fuzz target of the motion files (".anim"): the input read into a motion file record, which writes bytes that
// read back to a record writing the same bytes; the record is then made a motion, bound, and every channel
// sampled across its range; last an actor whose body holds a node of every class that takes channels, named
// after the channels' nodes, plays the motion, fades into it and is posed at times across it.
#include "FuzzHarness.h"
#include "motActorMotion.h"
#include "motBinderBank.h"
#include "motMotion.h"
#include "motMotionFileData.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "sgActor.h"
#include "sgCamera.h"
#include "sgGravity.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgWind.h"

#include <cstdint>
#include <cstring>

namespace {

void Write(motMotionFileData& data, qkStreamBin& stream)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(data.Serialize(stream));
}

// A node of the class chosen by the index, named as the channel's node.
sgNode* MakeNode(uint32_t index, const qkString& name)
{
    sgNode* node = nullptr;
    switch (index % 7)
    {
    case 0:
        node = qkNEW(sgNode::s_MemCategory, sgNode);
        break;
    case 1:
        node = qkNEW(sgNode::s_MemCategory, sgGraphic);
        break;
    case 2:
        node = qkNEW(sgNode::s_MemCategory, sgCamera);
        break;
    case 3:
        node = qkNEW(sgNode::s_MemCategory, sgLight);
        break;
    case 4:
        node = qkNEW(sgNode::s_MemCategory, sgMesh);
        break;
    case 5:
        node = qkNEW(sgNode::s_MemCategory, sgGravity, true);
        break;
    default:
        node = qkNEW(sgNode::s_MemCategory, sgWind, true);
        break;
    }
    node->SetName(name);
    return node;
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
    const boost::shared_ptr<motActorMotion> shared = qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion);
    FUZZ_REQUIRE(shared);
    motActorMotion& motion = *shared;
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

    // An actor posed by it: a skeleton root, then one node a channel (at most 64), each under the one before
    // every third time, so that the body has depth.
    sgActor actor(qkString("fuzz.sg"), nullptr, nullptr, nullptr);
    sgNode* father = &actor;
    uint32_t made = 0;
    for (const motActorMotion::Channel& channel : motion.GetChannels())
    {
        if (made == 64)
            break;
        sgNode* node = MakeNode(made, channel->m_NodeName);
        node->SetFather(father);
        if (made % 3 == 0)
            father = node;
        ++made;
    }
    actor.SetMotion(shared);
    const float duration = motion.GetDuration();
    const int64_t length = duration < 1.0e9f ? static_cast<int64_t>(duration) : 1000000000;
    for (int64_t time : {int64_t(0), length / 2, length, length + 1, int64_t(-7), int64_t(1) << 40})
        actor.UpdateMotions(time);
    actor.SetMotionBlend(shared, sgMotionPlay_PingPong, 5, 250.0f);
    for (int64_t time : {int64_t(5), int64_t(100), length, 3 * length + 5})
        actor.UpdateMotions(time);
    actor.BuildBoundingBox();
    return 0;
}
