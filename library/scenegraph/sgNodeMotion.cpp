// sgNodeMotion: the node base's motion operations: posing a subtree from one motion or between two.
#include "motActorMotion.h"
#include "motMotion.h"
#include "motTransformMotion.h"
#include "qmMatrix.h"
#include "sgNode.h"

namespace {

// The subtree below the start in pre-order (the start itself first), on a work list. An actor met below the
// start is handed to the visitor's own rule and not entered: it poses its subtree itself.
template <class OwnTracks, class Nested> void WalkPosed(sgNode* start, OwnTracks own, Nested nested)
{
    qkVector<sgNode*> work;
    own(start);
    for (uint32_t i = start->GetNbSons(); i-- > 0;)
        work.push_back(start->GetSon(i));
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->GetType() == sgNode::Type_Actor)
        {
            nested(node);
            continue;
        }
        // The sons' memory is asked for before this node is posed: the walk waits less on each next node.
        for (uint32_t i = node->GetNbSons(); i-- > 0;)
        {
            sgNode* son = node->GetSon(i);
            __builtin_prefetch(son);
            work.push_back(son);
        }
        own(node);
    }
}

} // namespace

void sgNode::ApplyMotion(const motActorMotion& motion, float timeMs)
{
    const float frame = motion.GetFrameAt(timeMs);
    WalkPosed(
        this,
        [&](sgNode* node) {
            for (const motActorMotion::Channel& channel : motion.GetNodeMotionsKept(node->GetName()))
            {
                channel->Evaluate(frame);
                node->ApplyTrack(*channel);
            }
        },
        [&](sgNode* actor) { actor->ApplyMotion(motion, timeMs); });
}

void sgNode::BlendMotion(const motActorMotion& a, float timeA, const motActorMotion& b, float timeB, float weight)
{
    const float frameA = a.GetFrameAt(timeA);
    const float frameB = b.GetFrameAt(timeB);
    WalkPosed(
        this,
        [&](sgNode* node) {
            const motActorMotion::ChannelList& listA = a.GetNodeMotionsKept(node->GetName());
            const motActorMotion::ChannelList& listB = b.GetNodeMotionsKept(node->GetName());
            if (listA.size() == listB.size())
            {
                for (size_t i = 0; i < listA.size(); ++i)
                    node->BlendTracks(*listA[i], frameA, *listB[i], frameB, weight);
                return;
            }
            // The motions bind different channels to this node: B alone poses it.
            for (const motActorMotion::Channel& channel : listB)
            {
                channel->Evaluate(frameB);
                node->ApplyTrack(*channel);
            }
        },
        [&](sgNode* actor) { actor->BlendMotion(a, timeA, b, timeB, weight); });
}

void sgNode::ApplyTrack(const motMotion& channel)
{
    if (channel.GetKind() != motKIND_TRANSFORM)
        return;
    SetLocalMatrix(static_cast<const motTransformMotion&>(channel).GetMatrix());
}

void sgNode::BlendTracks(motMotion& a, float frameA, motMotion& b, float frameB, float weight)
{
    if (a.GetKind() != motKIND_TRANSFORM || b.GetKind() != motKIND_TRANSFORM)
        return;
    a.Evaluate(frameA);
    b.Evaluate(frameB);
    motTransformValue value = static_cast<const motTransformMotion&>(a).m_Value;
    value.Blend(static_cast<const motTransformMotion&>(b).m_Value, weight);
    qmMatrix local;
    value.ToMatrix(local);
    SetLocalMatrix(local);
}
