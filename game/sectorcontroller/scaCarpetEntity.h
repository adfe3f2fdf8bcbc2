// scaCarpetEntity: the rectangle of ground carpet under one building.
#pragma once

#include "P3f.h"
#include "scaCarpet.h"

class entBase;

// What a building gives for its carpet: four corners in order around the rectangle, the ground type, and a
// border word that the carpet replaces with its own.
struct scaCarpetRect
{
    P3f m_Corners[4];
    int32_t m_Type = E_SCA_Carpet_None;
    int32_t m_Border = E_SCA_Carpet_None;
};

// The ground patch under a placed building: four corners with their own heights, the ground tile over the
// interior and a foundation skirt around it. The building owns the carpet's lifetime through the manager; the
// carpet keeps a plain pointer to it.
class scaCarpetEntity : public scaCarpet
{
public:
    // The version of the tagged block this code writes.
    static constexpr uint32_t VERSION = 3;

    // Copies the corners and the type; a carpet of no type under a decor entity, or under a prototype placed
    // on the water's border, has no border, any other a random one.
    void Set(const scaCarpetRect& rect, entBase* entity);
    void SetType(int32_t type) { m_Type = type; }
    // The owner's float value (0 without owner).
    float GetEntityValue() const;

    void GetCentroid(float& x, float& y, float& z) const override;
    uint32_t FillTile(int32_t tile, scaCarpetVertex*& vertices, uint32_t*& indices,
                      uint32_t& baseVertex) const override;
    void CountTile(int32_t tile, uint32_t& indexCount, uint32_t& vertexCount) const override;
    void FillValues(int32_t tile, uint32_t*& cursor) const override;
    bool Serialize(qkStreamIO& stream) override;
    void PostLink() override {}
    float GetHeight() const override { return m_Corners[0].z; }
    bool IsSurface() const override { return false; }
    bool Contains(const P2f& point) const override;
    void UpdateBounds() override;
    float GetArea() const override;
    uint32_t GetPointCount() const override { return 4; }
    P2f GetPoint(uint32_t index) const override { return P2f(m_Corners[index % 4].x, m_Corners[index % 4].y); }

    const P3f* GetCorners() const { return m_Corners; }
    int32_t GetType() const { return m_Type; }
    int32_t GetBorder() const { return m_Border; }
    entBase* GetEntity() const { return m_Entity; }
    // The building that goes lets go of its carpet: the carpet no longer names it.
    void ForgetEntity() { m_Entity = nullptr; }
    // The tint of the building colouring (0 none), in the drawer's value stream like a surface's colour word; not
    // saved. A change asks the manager to refresh the drawer's value stream.
    void SetColor(uint32_t colour);
    uint32_t GetColor() const { return m_Color; }

private:
    P3f m_Corners[4];
    int32_t m_Type = E_SCA_Carpet_None;
    int32_t m_Border = E_SCA_Carpet_None;
    entBase* m_Entity = nullptr;
    uint32_t m_Color = 0;
};
