// sgLod: a level-of-detail node, a switch whose shown choice follows the distance from the eye.
#pragma once

#include "P3f.h"
#include "qkVString.h"
#include "qkVector.h"
#include "sgSwitch.h"

#include <cstdint>

class qkString;
class sgActionLod;
class sgLodInstance;

// The levels (node name and distance, nearest first) are copied from the LOD file's instance in the LOD bank.
// Each choice is paired with its own level: a level whose node was not found takes its distance along, so the
// later choices keep theirs.
class sgLod : public sgSwitch
{
public:
    sgLod() = default;
    // The levels of the LOD file at the path, from the LOD bank. No choice is added here.
    explicit sgLod(const qkString& path);
    // The levels of an instance already read.
    explicit sgLod(const sgLodInstance& levels);

    int32_t GetType() const override { return Type_Lod; }
    bool IsType(int32_t type) const override { return type == Type_Lod || sgSwitch::IsType(type); }
    const char* GetClassName() const override { return "sgLod"; }

    uint32_t GetNbLevels() const { return static_cast<uint32_t>(m_Names.size()); }
    const qkString& GetLevelName(uint32_t i) const { return m_Names[i]; }
    float GetLevelDistance(uint32_t i) const { return m_Distances[i]; }

    // Adds the node as the choice of level i (below the number of levels; false otherwise). A plain AddChoice
    // pairs the choice with the level of its own index.
    bool AddLevelChoice(uint32_t level, sgNode* node);
    // The level a choice shows.
    uint32_t GetChoiceLevel(uint32_t choice) const;
    // How the graph builder gives the node its levels: each level name looked up below the node under which the
    // scene is built, its local matrix reset, added in level order (a name not found is skipped, with its
    // distance), and level 0 shown. Answers the number of levels found.
    uint32_t TakeLevelsFrom(sgNode* under);

    // The level pass's callback: shows the first choice whose level distance is at least the eye's distance
    // times the factor (on squares), the last beyond every distance; never descends.
    static bool ActionSelectLevel(sgNode* node, const P3f& eye, float squaredFactor, sgActionLod& action);

private:
    void CopyLevels(const sgLodInstance& levels);

    qkVector<float> m_Distances;
    qkVString m_Names;
    // The level of each choice, by choice index.
    qkVector<uint32_t> m_ChoiceLevels;
};
