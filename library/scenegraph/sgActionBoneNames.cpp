// sgActionBoneNames: the twelve bone names, the marking and the collection.
#include "sgActionBoneNames.h"

#include "sgNode.h"

#include <algorithm>

namespace {

const char* const s_Bones[] = {"Bip01 Pelvis",     "Bip01 Head",       "Bip01 L Foot",    "Bip01 R Foot",
                               "Bip01 L Hand",     "Bip01 R Hand",     "Bip01 L Forearm", "Bip01 R Forearm",
                               "Bip01 L UpperArm", "Bip01 R UpperArm", "Bip01 L Calf",    "Bip01 R Calf"};

} // namespace

sgActionBoneNames::sgActionBoneNames(uint32_t typeCount) : m_Callbacks(typeCount)
{
    for (const char* bone : s_Bones)
        m_BoneNames.push_back(qkString(bone));
}

bool sgActionBoneNames::IsBoneName(const qkString& name) const
{
    return std::find(m_BoneNames.begin(), m_BoneNames.end(), name) != m_BoneNames.end();
}

void sgActionBoneNames::Collect(sgNode* node)
{
    // Without an output list nothing is collected, yet Action still marks the bones, since it sets
    // the user value after this call whatever happened here.
    if (m_Output == nullptr || std::find(m_Exclusions.begin(), m_Exclusions.end(), node) != m_Exclusions.end())
        return;
    m_Output->push_back(node);
}

bool sgActionBoneNames::Action(sgNode* node)
{
    if (node->HasName() && IsBoneName(node->GetName()))
    {
        Collect(node);
        // Only the low word is replaced; the high word keeps its content, so 0x00050007 becomes
        // 0x00050001.
        node->SetUserValue((node->GetUserValue() & 0xFFFF0000u) | 1u);
    }
    // This runs for bones as well, so a bone whose type callback also collects is appended twice.
    // The callback's answer alone decides whether the walk goes below the node.
    if (Callback callback = GetTypeCallback(node->GetType()))
        return callback(node, *this);
    return true;
}

bool sgActionBoneNames::CollectGraphic(sgNode* node, sgActionBoneNames& action)
{
    action.Collect(node);
    return true;
}

bool sgActionBoneNames::PassActor(sgNode*, sgActionBoneNames&)
{
    return true;
}
