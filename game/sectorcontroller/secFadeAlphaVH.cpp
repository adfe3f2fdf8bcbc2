// secFadeAlphaVH: the fade-alpha group's creation, size test, camera rule and culling.
#include "secFadeAlphaVH.h"

#include "genCameraModule.h"
#include "qkMem.h"
#include "qmSphere.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"

#include <cmath>

// Decides for each group of street furniture whether it is drawn and how opaque it is. OnCull
// first asks DecideByCamera for a fixed answer from the camera and the group's flags, and falls
// back to fading by distance when there is none. It stores the outcome as the group's visibility,
// which SortCallback reads, so culling has to come before sorting. IsBigMobilier measures a
// subtree against the size limit.
secFadeAlphaVH* secFadeAlphaVH::Create(uint32_t flags, const P3f& position)
{
    secFadeAlphaVH* node = qkNEW(sgNode::s_MemCategory, secFadeAlphaVH);
    if (node == nullptr)
        return nullptr;
    node->SetBoundingSphere(position.x, position.y, position.z, 400.0f);
    node->m_Flags = flags;
    return node;
}

bool secFadeAlphaVH::IsBigMobilier(sgNode* root)
{
    if (root == nullptr)
        return false;
    // A tree as first son counts as big at once, without being measured.
    if (const sgNode* first = root->GetSon(0); first != nullptr && first->GetType() == Type_SpeedTree)
        return true;
    qmSphere merged;
    secGraphicVH::EncloseMeshSpheres(root, merged);
    return merged.m_Radius > secGraphicVH::GetMobilierLimitRadius();
}

secFadeAlphaVH::Decision secFadeAlphaVH::DecideByCamera(int32_t mode, int32_t cameraType, uint32_t flags)
{
    // The ordinary pass only adds reasons to hide; what it lets through goes on to the second
    // switch. The game cameras therefore show big groups in the other modes only.
    if (mode == secLodCamera::MODE_ORDINARY)
    {
        if (cameraType == GCM_CAMERA_NEIGHBOUR && (flags & FLAG_HIDE_NEIGHBOUR) != 0)
            return DECIDED_HIDDEN;
        switch (cameraType)
        {
        case GCM_CAMERA_GAME:
        case GCM_CAMERA_MAPPY:
        case GCM_CAMERA_SEVEN_DOLLAR:
        case GCM_CAMERA_FREE:
        case GCM_CAMERA_HIGH_GAME:
            return DECIDED_HIDDEN;
        default:
            break;
        }
    }
    switch (cameraType)
    {
    case GCM_CAMERA_STREET:
    case GCM_CAMERA_NEIGHBOUR:
        return DECIDED_VISIBLE;
    case GCM_CAMERA_GAME:
    case GCM_CAMERA_HIGH_GAME:
        return (flags & FLAG_BIG) != 0 ? DECIDED_VISIBLE : DECIDED_HIDDEN;
    case GCM_CAMERA_MAPPY:
    case GCM_CAMERA_SEVEN_DOLLAR:
    case GCM_CAMERA_FREE:
        return DECIDED_HIDDEN;
    default:
        return NOT_DECIDED;
    }
}

bool secFadeAlphaVH::OnCull(sgNode* node, const qmFrustum&, sgActionCulling&, sgPriorityList&)
{
    secFadeAlphaVH& group = *static_cast<secFadeAlphaVH*>(node);
    if (group.IsHidden() || group.IsDisabled() || secGraphModule::s_HideMobilier)
        return false;
    const secGraphModule* module = secGraphModule::Get();
    const secLodCamera lod = module != nullptr ? module->GetLodCamera() : secLodCamera();
    const Decision decision = DecideByCamera(lod.m_Mode, secGetGeneralHooks().m_GetParamType(1), group.m_Flags);
    float alpha = 1.0f;
    bool visible = true;
    if (decision != NOT_DECIDED)
        visible = decision == DECIDED_VISIBLE;
    else
    {
        const genCameraModule* camera = genCameraModule::Get();
        // Without a camera module the game camera is assumed, which picks no range, so the group
        // stays visible at full alpha.
        const int32_t type = camera != nullptr ? camera->GetCurrentCameraType() : GCM_CAMERA_GAME;
        int32_t set = -1;
        if (type == GCM_CAMERA_FIRST_PERSON || type == GCM_CAMERA_THIRD_PERSON)
            set = secGraphicVH::SET_FP;
        else if (type == GCM_CAMERA_POSTAL_CARD || type == GCM_CAMERA_FPS)
            set = secGraphicVH::SET_PC;
        if (set >= 0)
        {
            const float* range = secGraphicVH::GetMobilierFadeRange(set, group.HasFlags(FLAG_BIG) ? 1 : 0);
            const P3f centre = group.GetWorldBoundingSphere().m_Center;
            const float dx = centre.x - lod.m_EyePosition.x, dy = centre.y - lod.m_EyePosition.y,
                        dz = centre.z - lod.m_EyePosition.z;
            const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Full alpha up to range[0], gone from range[1] on: with 1000 and 2000, a distance of
            // 1750 gives 0.25. Testing the far end first means the division is reached only when
            // range[1] is greater than range[0].
            if (distance >= range[1])
                visible = false;
            else if (distance > range[0])
                alpha = (range[1] - distance) / (range[1] - range[0]);
        }
    }
    // Full alpha is written too, which restores a group that was faded in an earlier frame.
    if (visible)
        secGraphicVH::SetSubtreeAlpha(node, alpha);
    group.SetVisible(visible);
    return visible;
}

bool secFadeAlphaVH::SortCallback(float& depth, sgNode* node, const P3f&, sgActionDepthSort&)
{
    depth = -1.0f;
    const secFadeAlphaVH& group = *static_cast<const secFadeAlphaVH*>(node);
    // Repeated from OnCull, which returns on these tests without updating the stored visibility;
    // that could still be true from before.
    if (group.IsHidden() || group.IsDisabled() || secGraphModule::s_HideMobilier)
        return false;
    return group.IsVisible();
}
