// secBridgeVH: the bridge graphic's box and its culling.
#include "secBridgeVH.h"

#include "qmFrustum.h"

void secBridgeVH::SetBox(const float box[6])
{
    m_Box.m_Min = P3f(box[0], box[1], box[2]);
    m_Box.m_Max = P3f(box[3], box[4], box[5]);
}

bool secBridgeVH::BridgeCullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    secBridgeVH& bridge = *static_cast<secBridgeVH*>(node);
    if (bridge.IsHidden() || bridge.IsDisabled())
        return false;
    if (bridge.IsHiddenByPredicate())
    {
        // The flag is cleared by hand because this path skips the box test below, which would
        // otherwise write it. The return above for a hidden or disabled bridge leaves the flag as
        // it was.
        bridge.SetVisible(false);
        return false;
    }
    bridge.SetVisible(volume.IsAxisBoxVisible(bridge.m_Box));
    return bridge.IsVisible();
}
