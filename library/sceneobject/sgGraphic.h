// sgGraphic: the base of the nodes that draw something (meshes, actors, the sector's graphics).
#pragma once

#include "qmSphere.h"
#include "sgNode.h"

class qmFrustum;
class sgActionCtrl;
class sgActionCulling;
class sgActionDepthSort;
class sgActionPicking;
class sgPriorityList;
struct sgPickQuery;

// A node with a drawn shape. Beside the node's hidden flag (Hide, Show) it keeps a disabled flag, the visible
// flag that the last cull test wrote, the visible byte of the current pass, its bounding sphere and local
// bounding box (in its own space) and whether it casts and receives shadows.
class sgGraphic : public sgNode
{
public:
    int32_t GetType() const override { return Type_Graphic; }
    bool IsType(int32_t type) const override { return type == Type_Graphic || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgGraphic"; }

    bool IsDisabled() const { return m_Disabled; }
    void SetDisabled(bool disabled) { m_Disabled = disabled; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    uint8_t GetPassVisible() const { return m_PassVisible; }
    void SetPassVisible(uint8_t visible) { m_PassVisible = visible; }

    void SetBoundingSphere(float x, float y, float z, float radius)
    {
        m_Sphere.m_Center = P3f(x, y, z);
        m_Sphere.m_Radius = radius;
    }
    const qmSphere& GetBoundingSphere() const { return m_Sphere; }
    // The bounding sphere's centre through the world matrix that the last walk kept (the radius as it is).
    qmSphere GetWorldBoundingSphere() const;
    // The bounding sphere's centre through the local matrix: the sphere in the father's space.
    qmSphere GetFatherBoundingSphere() const;
    void SetLocalBoundingBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
    const P3f& GetBoxMin() const { return m_BoxMin; }
    const P3f& GetBoxMax() const { return m_BoxMax; }

    // The default callbacks of the node kinds of this library, which every action set registers (the graphic
    // nodes' culling, depth sort and picking, the meshes' light-set clearing and bone collection, the particles'
    // time).
    static void RegisterDefaultCallbacks(sgActionCtrl& actions);
    // The culling callback of graphic nodes: a hidden one prunes its subtree; another keeps in its visible flag
    // whether its world bounding sphere meets the view volume, and its sons are culled one by one (true).
    static bool ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    // The depth-sort callback of graphic nodes: hidden, -1 and the subtree pruned; not drawable or not visible,
    // -1; otherwise the distance from the eye to the world bounding sphere's centre.
    static bool ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort& action);
    // The picking callback of graphic nodes: the walk goes below a graphic that is not hidden.
    static bool ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking& action);

    void SetShadowCast(bool on) { m_ShadowCast = on; }
    bool GetShadowCast() const { return m_ShadowCast; }
    void SetShadowReceive(bool on) { m_ShadowReceive = on; }
    bool GetShadowReceive() const { return m_ShadowReceive; }

private:
    qmSphere m_Sphere;
    P3f m_BoxMin = P3f(0.0f, 0.0f, 0.0f);
    P3f m_BoxMax = P3f(0.0f, 0.0f, 0.0f);
    bool m_Disabled = false;
    bool m_Visible = true;
    uint8_t m_PassVisible = 0;
    bool m_ShadowCast = false;
    bool m_ShadowReceive = false;
};
