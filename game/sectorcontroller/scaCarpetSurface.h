// scaCarpetSurface: a free polygon of ground carpet at one height, triangulated and bordered.
#pragma once

#include "P3f.h"
#include "scaCarpetDesc.h"

class entBase;
class proPrototype;
class secFadeAlphaVH;
class secGraphicVH;
class sgActor;
class sgNode;
struct scaCarpetPropBox;

// A surface carpet, placed by the player or grown by itself between roads and buildings: its description, the
// triangles of its outline, a highlight for the editor, the colour word of its vertices and the entity it may
// be attached to (the entity keeps a back-pointer to it). Its fill dresses it with the props of its motif under
// a scene node of its own, animated figures on the props' figure slots, the props' saynete anchors and the
// walkway graph of the motif.
class scaCarpetSurface : public scaCarpet
{
public:
    // The version of the block this code writes.
    static constexpr uint32_t VERSION = 6;
    // Two walkway points nearer than this (in three dimensions) are linked by the fill.
    static constexpr float WAYPOINT_LINK_DISTANCE = 200.0f;
    // The scene-graph kind of a dummy node, and the flags of the fade groups of big and of other props.
    static constexpr int32_t KIND_DUMMY = 24;
    static constexpr uint32_t BIG_PROP_FLAGS = 4;
    static constexpr uint32_t PROP_FLAGS = 8;

    scaCarpetSurface() = default;
    ~scaCarpetSurface() override;
    scaCarpetSurface(const scaCarpetSurface&) = delete;
    scaCarpetSurface& operator=(const scaCarpetSurface&) = delete;

    // Copies the description, gives the outline the framework's winding, draws a new border, triangulates, and
    // fills the carpet afresh (an earlier fill is cleared first).
    void Set(const scaCarpetDesc& desc);
    // Dresses the carpet: the scene node in the quad tree, the motif's props, figures, saynete anchors and
    // walkway graph. With keepLayout the carpet's own motif is laid again with its stored variant choices (an
    // empty motif lays nothing); without it the motif manager's current motif is laid with fresh choices, which
    // the description keeps. Earlier props are not cleared: callers clear first.
    void Fill(bool keepLayout);
    // Removes what Fill built: the props with their figures, the anchors, the walkway graph and the scene node.
    void ClearFill();
    // Advances every figure's motion to the time (milliseconds).
    void UpdateFigures(int64_t time);
    // Appends the box of every prop whose prototype has a box record.
    void CollectPropBoxes(qkVector<scaCarpetPropBox>& out) const;
    // Ear clipping of the description's outline into triangles, three indices each; the number of triangles.
    // An outline that cannot be clipped whole after one attempt per start vertex keeps the last attempt's.
    static uint32_t Triangulate(const scaCarpetDesc& desc, qkVector<uint32_t>& out);
    static uint32_t Triangulate(const scaCarpetDesc& desc, qkVector<uint32_t>& out, qkVector<uint32_t>& work);

    // The entity the carpet is attached to, which learns of the carpet; ClearOwner undoes both.
    void SetOwner(entBase* entity);
    void ClearOwner();
    // Forgets the owner reference without telling the entity (a reference read but never linked).
    void ForgetOwner() { m_Entity = nullptr; }
    entBase* GetOwner() const { return static_cast<entBase*>(m_Entity); }
    // The colour word, its alpha lowered by 60 when it is at least 60; ClearAlpha clears the alpha. Both ask the
    // manager to refresh the drawer's value stream.
    void SetColor(uint32_t colour);
    void ClearAlpha();
    uint32_t GetColor() const { return m_Color; }
    void SetHighlight(bool on) { m_Highlight = on; }
    bool IsHighlighted() const { return m_Highlight; }
    // The centroid and the largest distance from it to a point of the outline.
    void GetBoundingCircle(P2f& centre, float& radius) const;
    // One debug line per edge, 20 units above the surface, when highlighted.
    void DrawOutline() const;

    const scaCarpetDesc& GetDesc() const { return m_Desc; }
    const qkVector<uint32_t>& GetTriangles() const { return m_Triangles; }
    int32_t GetType() const { return m_Desc.m_Type; }
    int32_t GetBorder() const { return m_Desc.m_Border; }

    void GetCentroid(float& x, float& y, float& z) const override;
    uint32_t FillTile(int32_t tile, scaCarpetVertex*& vertices, uint32_t*& indices,
                      uint32_t& baseVertex) const override;
    void CountTile(int32_t tile, uint32_t& indexCount, uint32_t& vertexCount) const override;
    void FillValues(int32_t tile, uint32_t*& cursor) const override;
    bool Serialize(qkStreamIO& stream) override;
    // Turns the saved entity reference back into the entity, which learns of the carpet again.
    void PostLink() override;
    float GetHeight() const override { return m_Desc.m_Height; }
    bool IsSurface() const override { return true; }
    bool Contains(const P2f& point) const override;
    void UpdateBounds() override;
    float GetArea() const override;
    uint32_t GetPointCount() const override { return uint32_t(m_Desc.m_Polygon.size()); }
    P2f GetPoint(uint32_t index) const override { return m_Desc.m_Polygon[index % m_Desc.m_Polygon.size()]; }

    secGraphicVH* GetSceneNode() const { return m_SceneNode; }
    const qkVector<sgActor*>& GetFigures() const { return m_Figures; }
    const qkVector<sgNode*>& GetPropNodes() const { return m_PropNodes; }
    const qkVector<proPrototype*>& GetPropPrototypes() const { return m_PropPrototypes; }
    const qkVector<sgNode*>& GetSayneteAnchors() const { return m_SayneteAnchors; }
    const qkVector<P3f>& GetWaypoints() const { return m_Waypoints; }
    const qkVector<qkVector<uint32_t>>& GetWaypointNeighbours() const { return m_WaypointNeighbours; }
    const qkVector<uint8_t>& GetWaypointFlags() const { return m_WaypointFlags; }

private:
    // Builds the prop's model, places it, finds its figure slots and anchors and hangs it in its fade group;
    // false when the model cannot be built.
    bool AddProp(proPrototype* prototype, const P3f& position, float heading);
    // The figure on one of the slots, when its model and motion are found.
    void AddFigure(sgNode* slot);
    // The fade group of big props or of the others, made under the scene node on first use.
    secFadeAlphaVH* GetFadeGroup(bool big);

    // Whether a carpet read from a situation can stand: 3 to MAX_POINTS finite points, triangle indices among
    // them, a finite height and finite bounds.
    bool IsSound() const;

    scaCarpetDesc m_Desc;
    qkVector<uint32_t> m_Triangles;
    bool m_Highlight = false;
    uint32_t m_Color = 0;
    // A live entity, or while a situation is read the saved reference until PostLink.
    void* m_Entity = nullptr;
    // The fill.
    secGraphicVH* m_SceneNode = nullptr;
    qkVector<sgActor*> m_Figures;
    qkVector<sgNode*> m_PropNodes;
    qkVector<proPrototype*> m_PropPrototypes;
    qkVector<sgNode*> m_SayneteAnchors;
    qkVector<P3f> m_Waypoints;
    qkVector<qkVector<uint32_t>> m_WaypointNeighbours;
    qkVector<uint8_t> m_WaypointFlags;
    secFadeAlphaVH* m_FadeGroups[2] = {nullptr, nullptr};
};
