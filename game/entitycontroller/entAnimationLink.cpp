// entAnimationLink: the animation record of a built entity whose prototype carries animation data.
#include "entAnimationLink.h"

#include "entBase.h"
#include "qkVector.h"
#include "sgActor.h"
#include "sgNode.h"

sgNode* entAnimationLink::GetGraphic() const
{
    return m_Owner != nullptr ? m_Owner->GetGraphic() : nullptr;
}

void entAnimationLink::Play(int64_t time)
{
    entStartActorMotions(GetGraphic(), time);
}

void entStartActorMotions(sgNode* root, int64_t time)
{
    if (root == nullptr)
        return;
    // The actors hang anywhere in the graphic's subtree; a work list walks it without recursion.
    qkVector<sgNode*> work;
    work.push_back(root);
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
