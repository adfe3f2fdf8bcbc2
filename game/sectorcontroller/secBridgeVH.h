// secBridgeVH: the graphic node of a bridge in the sector scene graph, culled by a box the road code sets.
#pragma once

#include "qmBox3f.h"
#include "secGraphicVH.h"

class sgActionCulling;
class sgPriorityList;
class qmFrustum;

// A bridge's graphic (kind 48): a sector graphic whose culling tests one world box, which the road code sets
// from the bridge's deck, against the six planes of the view volume.
class secBridgeVH : public secGraphicVH
{
public:
    secBridgeVH() = default;
    ~secBridgeVH() override = default;

    int32_t GetType() const override { return Type_SectorBridge; }
    bool IsType(int32_t type) const override { return type == Type_SectorBridge || secGraphicVH::IsType(type); }
    const char* GetClassName() const override { return "secBridgeVH"; }

    // Minimum x, y, z, then maximum x, y, z, in world units.
    void SetBox(const float box[6]);
    const qmBox3f& GetBox() const { return m_Box; }

    // Hidden or disabled: not entered. Hidden by the graphic's predicate: not visible, not entered. Else the
    // visible flag is the box against the view volume, and that is the answer.
    static bool BridgeCullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling& action,
                                   sgPriorityList& list);

private:
    qmBox3f m_Box;
};
