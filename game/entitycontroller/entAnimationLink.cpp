// entAnimationLink: the animation record of a built entity whose prototype carries animation data.
#include "entAnimationLink.h"

#include "qkVector.h"
#include "sgActor.h"
#include "sgNode.h"

void entAnimationLink::Play(int64_t time)
{
    if (m_Graphic == nullptr)
        return;
    // The actors hang anywhere in the graphic's subtree; a work list walks it without recursion.
    qkVector<sgNode*> work;
    work.push_back(m_Graphic);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->IsType(sgNode::Type_Actor))
            static_cast<sgActor*>(node)->SetMotionStartTime(time);
        for (uint32_t i = 0; i < node->GetNbSons(); ++i)
            work.push_back(node->GetSon(i));
    }
}

float LinkInterface_RelationCulture()
{
    return 0.0f;
}
