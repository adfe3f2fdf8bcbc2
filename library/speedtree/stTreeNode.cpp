// stTreeNode: the scene-graph node of one placed tree, which queues its tree with the tree controller.
#include "stTreeNode.h"

#include "qgRenderContext.h"
#include "qmFrustum.h"
#include "sgActionCtrl.h"
#include "stCtrl.h"
#include "stTree.h"
#include "stTreeInstanceData.h"

stTreeNode::stTreeNode(stCtrl* ctrl, const qkString& path, float size, int32_t seed) : m_Ctrl(ctrl)
{
    AttachTree(path, size, seed);
}

stTreeNode::~stTreeNode()
{
    m_Tree.reset();
}

// Path, size and seed are stored even if no tree is found, so that Draw can ask again with the
// same values. The result is true in either case; callers have to test m_Tree. Without a tree the
// bounds and the drawable flag stay as they were.
bool stTreeNode::AttachTree(const qkString& path, float size, int32_t seed)
{
    m_Path = path;
    m_Size = size;
    m_Seed = seed;
    m_Tree = m_Ctrl != nullptr ? m_Ctrl->GetTree(path, size, seed) : boost::shared_ptr<stTree>();
    if (m_Tree == nullptr)
        return true;
    qmSphere sphere;
    m_Tree->GetBoundingSphere(sphere);
    SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
    float box[6];
    m_Tree->GetBoundingBox(box);
    SetLocalBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    SetDrawable(true);
    return true;
}

// The flag lives in the render data, so it changes for all trees that share this model, not just
// this node's.
void stTreeNode::SetScaled(bool scaled)
{
    if (m_Tree != nullptr && m_Tree->GetRenderData() != nullptr)
        m_Tree->GetRenderData()->m_FollowsGlobalScale = scaled;
}

void stTreeNode::Draw(qgRenderContext& context)
{
    // The main pass and the shadow-casting pass only.
    if (context.m_PassKind != 1 && context.m_PassKind != qgRenderContext::PASS_SHADOW_CAST)
        return;
    if (!IsVisible() || m_Ctrl == nullptr)
        return;
    // The controller released the model: the node's tree is asked for again (the flag of the scale kept).
    if (m_Tree == nullptr || m_Tree->GetGeneration() != m_Ctrl->GetGeneration())
    {
        // Both values are read before AttachTree, which replaces m_Tree and with it the render
        // data that holds the flag.
        const bool scaled =
            m_Tree != nullptr && m_Tree->GetRenderData() != nullptr && m_Tree->GetRenderData()->m_FollowsGlobalScale;
        const bool hadTree = m_Tree != nullptr && m_Tree->GetRenderData() != nullptr;
        AttachTree(m_Path, m_Size, m_Seed);
        if (hadTree)
            SetScaled(scaled);
        if (m_Tree == nullptr)
            return;
    }
    const P3f position = GetWorldPosition();
    // The position goes into the tree before it is queued. The controller gets a plain pointer,
    // and m_Tree keeps the ownership.
    m_Tree->SetTreePosition(position.x, position.y, position.z);
    m_Ctrl->AddVisibleTree(m_Tree.get());
}

// Nodes that are not graphics pass untested. For the others the result is also stored with
// SetVisible, for Draw to test later, so culling has to run before drawing.
bool stTreeNode::SpeedTreeCullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    if (node == nullptr || !node->IsType(Type_Graphic))
        return true;
    auto* graphic = static_cast<sgGraphic*>(node);
    bool visible = !node->IsHidden() && !graphic->IsDisabled();
    if (visible)
    {
        const qmSphere sphere = graphic->GetWorldBoundingSphere();
        // The plane normals point outwards. A sphere is culled only when it lies wholly beyond one
        // plane: with radius 10, a centre 12 outside is culled and one 8 outside is kept.
        for (const qmFrustumPlane& plane : volume.m_Planes)
            if (plane.m_Normal.Dot(sphere.m_Center) - plane.m_Distance > sphere.m_Radius)
            {
                visible = false;
                break;
            }
    }
    graphic->SetVisible(visible);
    return visible;
}

void stCtrl::RegisterNodeType(sgActionCtrl& actions)
{
    // The tree nodes take over the callbacks of graphic nodes first; then the culling callback is
    // set to their own.
    actions.InheritCallback(sgNode::Type_SpeedTree, sgNode::Type_Graphic);
    actions.GetCulling().SetTypeCallback(sgNode::Type_SpeedTree, &stTreeNode::SpeedTreeCullCallback);
}
