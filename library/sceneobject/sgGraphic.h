// sgGraphic: the base of the nodes that draw something (meshes, actors, the sector's graphics).
#pragma once

#include "qmSphere.h"
#include "sgNode.h"

#include <cfloat>

class qgRenderContext;
class qgShadowAttribute;
class qmFrustum;
class sgActionActor;
class sgActionDebugDraw;
class sgActionDeformers;
class sgActionModifier;
struct sgDebugDrawSettings;
class sgActionCtrl;
class sgActionCulling;
class sgActionDepthSort;
class sgActionPicking;
class sgPriorityList;
struct sgPickQuery;

// A node with a drawn shape. Beside the node's hidden flag (Hide, Show) it keeps the flag that motions' visibility
// channels drive, a disabled flag, the visible flag that the last cull test wrote, the visible byte of the current
// pass, its bounding sphere and box (in its own space), whether its box is drawn and whether it casts and
// receives shadows. A graphic that never received bounds has the largest radius: every camera sees it.
class sgGraphic : public sgNode
{
public:
    // The radius of a graphic without bounds.
    static constexpr float UNBOUNDED = FLT_MAX;

    int32_t GetType() const override { return Type_Graphic; }
    bool IsType(int32_t type) const override { return type == Type_Graphic || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgGraphic"; }

    bool IsDisabled() const { return m_Disabled; }
    void SetDisabled(bool disabled) { m_Disabled = disabled; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    uint8_t GetPassVisible() const { return m_PassVisible; }
    void SetPassVisible(uint8_t visible) { m_PassVisible = visible; }
    // The switch of the motions' visibility channels; with Hidden, it keeps the node and its subtree out of the
    // cull, the draw and the pick.
    bool IsHiddenByMotion() const { return m_HiddenByMotion; }
    void SetHiddenByMotion(bool hidden) { m_HiddenByMotion = hidden; }
    // Neither hidden nor hidden by a motion (any node that is no graphic: not hidden).
    static bool IsShown(const sgNode* node)
    {
        return !node->IsHidden() &&
               !(node->IsType(Type_Graphic) && static_cast<const sgGraphic*>(node)->m_HiddenByMotion);
    }
    bool GetShowBBox() const { return m_ShowBBox; }
    void SetShowBBox(bool show) { m_ShowBBox = show; }

    void SetBoundingSphere(float x, float y, float z, float radius)
    {
        m_Sphere.m_Center = P3f(x, y, z);
        m_Sphere.m_Radius = radius;
    }
    // The same, and the node's world data marked stale.
    void SetLocalBoundingSphere(const qmSphere& sphere)
    {
        SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
        Invalidate();
    }
    const qmSphere& GetBoundingSphere() const { return m_Sphere; }
    const qmSphere& GetLocalBoundingSphere() const { return m_Sphere; }
    // The bounding sphere through the world matrix that the last walk kept: the centre as a point, the radius
    // the longest of the three axes carried (a non-uniform scale gives the sphere of the longest); an unbounded
    // sphere stays unbounded.
    qmSphere GetWorldBoundingSphere() const;
    // The same through the local matrix: the sphere in the father's space.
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
    // The culling walk's seen test: a graphic is listed when its Visible flag is set (any other node always).
    static bool IsSeenByCull(const sgNode* node)
    {
        return !node->IsType(Type_Graphic) || static_cast<const sgGraphic*>(node)->m_Visible;
    }
    // The depth-sort callback of graphic nodes: hidden, -1 and the subtree pruned; not drawable or not visible,
    // -1; otherwise the distance from the eye to the world bounding sphere's centre.
    static bool ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort& action);
    // The picking callback of graphic nodes: the walk goes below a graphic that is not hidden.
    static bool ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking& action);
    // The deformer, modifier and actor callbacks of graphic nodes: a hidden node prunes its subtree; another runs
    // UpdateDeformers, UpdateSkin or UpdateActor and the walk goes on.
    static bool ActionDeformers(sgNode* node, sgActionDeformers& action);
    static bool ActionModifier(sgNode* node, sgActionModifier& action);
    static bool ActionActor(sgNode* node, sgActionActor& action);
    // The debug-draw callback of graphic nodes: a hidden node prunes its subtree; another draws DebugDraw with the
    // action's settings and the walk goes on.
    static bool ActionDebugDraw(sgNode* node, const sgDebugDrawSettings* settings, sgActionDebugDraw& action);

    // Names the node in the context's node attribute (kind 3), hands its shadow switches to the shadow
    // attribute (kind 0) and, with ShowBBox, draws its box in white through the engine's shape drawer. The
    // shadow attribute keeps the pass's switches: a node casts (receives) in a draw when both the pass and the
    // node do, and the pass's values come back when the draw ends.
    void Draw(qgRenderContext& context) override;
    // With settings of kind 1: the world bounding sphere when asked for spheres, and the box of a mesh when
    // asked for mesh boxes.
    virtual void DebugDraw(const sgDebugDrawSettings& settings);
    // A value for the node's shaders; nothing for a plain graphic (a mesh hands it to its shaders).
    virtual void SetShaderValue(uint32_t) {}
    // What the deformer, modifier and actor actions run on a node that is shown; nothing for a plain graphic (a
    // mesh updates its deformers, and its bones when the cull saw it).
    virtual void UpdateDeformers() {}
    virtual void UpdateSkin() {}
    virtual void UpdateActor() {}
    // A visibility channel hides the node by motion at 0.01 and below; any other goes to the node base.
    void ApplyTrack(const motMotion& channel) override;

    void SetShadowCast(bool on) { m_ShadowCast = on; }
    bool GetShadowCast() const { return m_ShadowCast; }
    void SetShadowReceive(bool on) { m_ShadowReceive = on; }
    bool GetShadowReceive() const { return m_ShadowReceive; }

    // The class's published properties, built once: the node's under "Node", then "Visible", "Hidden",
    // "HiddenByMotion", "ShowBBox", "Shadow/Cast" and "Shadow/Receive" (bools; Visible and HiddenByMotion
    // read-only). Null while no property manager runs.
    static qpPropertySet<sgGraphic>* GetPropertySet();
    // The node classes' sets in their order: the node's, the graphic's, the mesh's, then the light's.
    static void RegisterNodePropertySets();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;
    // The accessors of the properties.
    bool GetVisibleProperty() const { return m_Visible; }
    void SetVisibleProperty(bool) {}
    bool GetHiddenProperty() const { return IsHidden(); }
    void SetHiddenProperty(bool hidden)
    {
        if (hidden)
            Hide();
        else
            Show();
    }
    bool GetHiddenByMotionProperty() const { return m_HiddenByMotion; }
    void SetHiddenByMotionProperty(bool) {}

protected:
    // What a draw sets in the context (the node attribute, the shadow switches, the box) and puts back when
    // it ends (the pass's shadow switches).
    class DrawScope
    {
    public:
        DrawScope(sgGraphic& graphic, qgRenderContext& context);
        ~DrawScope();
        DrawScope(const DrawScope&) = delete;
        DrawScope& operator=(const DrawScope&) = delete;

    private:
        qgShadowAttribute* m_Shadow = nullptr;
        bool m_Cast = false;
        bool m_Receive = false;
    };

private:
    qmSphere m_Sphere = qmSphere(P3f(0.0f, 0.0f, 0.0f), UNBOUNDED);
    P3f m_BoxMin = P3f(0.0f, 0.0f, 0.0f);
    P3f m_BoxMax = P3f(0.0f, 0.0f, 0.0f);
    bool m_Disabled = false;
    bool m_Visible = true;
    bool m_HiddenByMotion = false;
    bool m_ShowBBox = false;
    uint8_t m_PassVisible = 0;
    bool m_ShadowCast = true;
    bool m_ShadowReceive = true;
};
