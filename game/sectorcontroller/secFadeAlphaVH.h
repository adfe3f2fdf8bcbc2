// secFadeAlphaVH: the sector graphic of small street furniture that fades out with the camera's distance.
#pragma once

#include "P3f.h"
#include "sgGraphic.h"

#include <cstdint>

class sgActionCulling;
class sgActionDepthSort;
class sgPriorityList;
class qmFrustum;

// A fade-alpha group: its flags word says whether it is big (bit 2, value 4: the big fade range) and whether
// the Neighbour camera hides it in the ordinary view (bit 3, value 8). Its culling decides by the camera's
// type and distance and fades the subtree's alpha between the range's ends.
class secFadeAlphaVH : public sgGraphic
{
public:
    static constexpr uint32_t FLAG_BIG = 4;
    static constexpr uint32_t FLAG_HIDE_NEIGHBOUR = 8;

    // What the camera rule decides.
    enum Decision : int32_t
    {
        NOT_DECIDED,
        DECIDED_VISIBLE,
        DECIDED_HIDDEN,
    };

    int32_t GetType() const override { return Type_SectorFadeAlpha; }
    bool IsType(int32_t type) const override { return type == Type_SectorFadeAlpha || type == Type_Node; }
    const char* GetClassName() const override { return "secFadeAlphaVH"; }

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    // Whether the flags word has any bit of the mask.
    bool HasFlags(uint32_t mask) const { return (m_Flags & mask) != 0; }

    // A new group with a bounding sphere of radius 400 at the position and the flags word.
    static secFadeAlphaVH* Create(uint32_t flags, const P3f& position);
    // True when the root's first son is a tree, else when the merged sphere of its meshes is wider than the
    // mobilier limit radius.
    static bool IsBigMobilier(sgNode* root);
    // The camera rule from the LOD camera's mode (1 ordinary, 2 reflection) and the camera type of entry 1 of
    // the current camera controller's list.
    static Decision DecideByCamera(int32_t mode, int32_t cameraType, uint32_t flags);
    // The callbacks of kind 47.
    static bool OnCull(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    static bool SortCallback(float& depth, sgNode* node, const P3f& eye, sgActionDepthSort& action);

private:
    uint32_t m_Flags = 0;
};
