// sgLod: the levels from the LOD bank, pairing choices with levels, and choosing the level by distance.
#include "sgLod.h"

#include "qkString.h"
#include "qmMatrix.h"
#include "sgLodBank.h"
#include "sgLodInstance.h"

// Turns a list of levels into a switch that follows the eye. The constructors copy names and
// distances, and a path that yields no instance leaves the node without levels. TakeLevelsFrom or
// AddLevelChoice then attach nodes and record the level each stands for, which ActionSelectLevel
// reads to pick a choice. Levels must be there first, since AddLevelChoice refuses a level at or
// past their count.
sgLod::sgLod(const qkString& path)
{
    if (sgLodBank* bank = sgLodBank::GetInstance())
        if (boost::shared_ptr<sgLodInstance> levels = bank->GetLod(path))
            CopyLevels(*levels);
}

sgLod::sgLod(const sgLodInstance& levels)
{
    CopyLevels(levels);
}

void sgLod::CopyLevels(const sgLodInstance& levels)
{
    m_Distances = levels.GetDistances();
    m_Names = levels.GetNames();
}

// With two plain choices present, adding level 3 first fills the table with 0 and 1, then appends
// 3, so table index and choice index stay equal.
bool sgLod::AddLevelChoice(uint32_t level, sgNode* node)
{
    if (node == nullptr || level >= GetNbLevels())
        return false;
    // Choices added with AddChoice before take the level of their index.
    while (m_ChoiceLevels.size() < GetNbChoices())
        m_ChoiceLevels.push_back(static_cast<uint32_t>(m_ChoiceLevels.size()));
    AddChoice(node);
    m_ChoiceLevels.push_back(level);
    return true;
}

uint32_t sgLod::GetChoiceLevel(uint32_t choice) const
{
    return choice < m_ChoiceLevels.size() ? m_ChoiceLevels[choice] : choice;
}

uint32_t sgLod::TakeLevelsFrom(sgNode* under)
{
    uint32_t found = 0;
    for (uint32_t level = 0; level < GetNbLevels() && under != nullptr; ++level)
    {
        sgNode* node = under->FindNode(m_Names[level]);
        if (node == nullptr || node == this || node->IsInSubtree(this))
            continue;
        qmMatrix identity;
        identity.SetIdentity();
        node->SetLocalMatrix(identity);
        AddLevelChoice(level, node);
        ++found;
    }
    // Choice 0 need not be level 0: if the node held no choices before and only level 1 was found,
    // level 1 is shown.
    Select(GetNbChoices() > 0 ? 0 : -1);
    return found;
}

bool sgLod::ActionSelectLevel(sgNode* node, const P3f& eye, float squaredFactor, sgActionLod&)
{
    sgLod& lod = *static_cast<sgLod*>(node);
    const uint32_t count = lod.GetNbChoices();
    if (count == 0)
        return false;
    const P3f place = lod.GetWorldMatrix().GetTranslation();
    const float dx = eye.x - place.x, dy = eye.y - place.y, dz = eye.z - place.z;
    const float e = (dx * dx + dy * dy + dz * dz) * squaredFactor;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t level = lod.GetChoiceLevel(i);
        // A choice without a level of its own (added beyond the levels) is never chosen by distance.
        if (level >= lod.m_Distances.size())
            continue;
        const float distance = lod.m_Distances[level];
        // The first match wins, which relies on ascending distances. With 10, 50 and 100, an eye
        // 30 away and a squared factor of 4, e is 3600: 100 and 2500 fail, 10000 passes.
        if (distance * distance >= e)
        {
            lod.Select(static_cast<int32_t>(i));
            return false;
        }
    }
    lod.Select(static_cast<int32_t>(count - 1));
    return false;
}
