// scaCarpetSurface: a free polygon of ground carpet at one height, triangulated and bordered.
#pragma once

#include "scaCarpetDesc.h"

class entBase;

// A surface carpet, placed by the player or grown by itself between roads and buildings: its description, the
// triangles of its outline, a highlight for the editor, the colour word of its vertices and the entity it may
// be attached to (the entity keeps a back-pointer to it).
class scaCarpetSurface : public scaCarpet
{
public:
    // The version of the block this code writes.
    static constexpr uint32_t VERSION = 6;

    // Copies the description, gives the outline the framework's winding, draws a new border, and triangulates.
    void Set(const scaCarpetDesc& desc);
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

private:
    // Whether a carpet read from a situation can stand: 3 to MAX_POINTS finite points, triangle indices among
    // them, a finite height and finite bounds.
    bool IsSound() const;

    scaCarpetDesc m_Desc;
    qkVector<uint32_t> m_Triangles;
    bool m_Highlight = false;
    uint32_t m_Color = 0;
    // A live entity, or while a situation is read the saved reference until PostLink.
    void* m_Entity = nullptr;
};
