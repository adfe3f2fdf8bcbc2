// entBase: the placed object of the world, as far as the prototypes and the doodad grid need it so far.
#pragma once

#include "P3f.h"
#include "entRoadLink.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class proDoodadQuad;
class proSceneInstance;
class sgNode;
class srdMeshSegment;

// Entity kind ids of the kind test.
enum : uint32_t
{
    entKIND_BUILDING = 3,
};

// One placed unit, made from a prototype. It knows its position, its kind, and the doodad quad it is
// filed in; an entity whose exclusion byte is set is kept out of every quad.
class entBase
{
public:
    entBase(proPrototype* prototype, uint32_t kind) : m_Prototype(prototype), m_Kind(kind) {}
    virtual ~entBase() = default;
    entBase(const entBase&) = delete;
    entBase& operator=(const entBase&) = delete;

    proPrototype* GetPrototype() const { return m_Prototype; }
    bool IsKindOf(uint32_t kind) const { return m_Kind == kind; }
    uint32_t GetVariant() const { return m_Variant; }
    void SetVariant(uint32_t variant) { m_Variant = variant; }

    void SetPosition(float x, float y, float z)
    {
        m_Position[0] = x;
        m_Position[1] = y;
        m_Position[2] = z;
    }
    const float* GetPosition() const { return m_Position; }

    proDoodadQuad* GetDoodadQuad() const { return m_DoodadQuad; }
    void SetDoodadQuad(proDoodadQuad* quad) { m_DoodadQuad = quad; }
    bool IsDoodadExcluded() const { return m_DoodadExclusion != 0; }
    void SetDoodadExclusion(bool excluded) { m_DoodadExclusion = excluded ? 1 : 0; }

    // The entity's graphic: the root node of its model, or null while it has none.
    sgNode* GetGraphic() const { return m_Graphic; }
    void SetGraphic(sgNode* graphic) { m_Graphic = graphic; }
    // The points where the people of a scene that uses virtual dummies stand.
    const qkVector<P3f>& GetVirtualDummies() const { return m_VirtualDummies; }
    qkVector<P3f>& GetVirtualDummies() { return m_VirtualDummies; }
    // The entity's scene instance (owned by the scene registry), or null.
    proSceneInstance* GetSceneInstance() const { return m_SceneInstance; }
    void SetSceneInstance(proSceneInstance* instance) { m_SceneInstance = instance; }

    // The entity's access road and the point where it joins it.
    const entRoadLink& GetRoadLink() const { return m_RoadLink; }
    void SetRoadLink(const entRoadLink& link) { m_RoadLink = link; }
    srdMeshSegment* GetRoadSegment() const { return m_RoadLink.GetSegment(); }
    // The segment the entity is linked to is clearing its entities; the base keeps its link as it is.
    virtual void DetachRoad(srdMeshSegment* segment) { (void)segment; }

private:
    proPrototype* m_Prototype;
    uint32_t m_Kind;
    uint32_t m_Variant = 0;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    proDoodadQuad* m_DoodadQuad = nullptr;
    uint8_t m_DoodadExclusion = 0;
    sgNode* m_Graphic = nullptr;
    qkVector<P3f> m_VirtualDummies;
    proSceneInstance* m_SceneInstance = nullptr;
    entRoadLink m_RoadLink;
};
