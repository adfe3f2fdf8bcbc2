// proPlacedEntity: what the prototypes' puppets, scenes and doodad grid know of a placed entity.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class proDoodadQuad;
class proPrototype;
class sgNode;

// The face of a placed entity that the prototypes hold: the entity base implements it, so that the puppets,
// the scenes and the doodad grid, which sit beneath the entities, read an entity without its header. The
// doodad grid's filing of the entity is the grid's own record, kept here.
class proPlacedEntity
{
public:
    virtual ~proPlacedEntity();

    // Where its graphic object stands (the origin without one), the graphic object (null: none yet) and its
    // prototype (null: none yet).
    virtual P3f GetPlacedPosition() const = 0;
    virtual sgNode* GetPlacedGraphic() const = 0;
    virtual proPrototype* GetPlacedPrototype() const = 0;
    // Whether it is a building: the puppets walk out of buildings and home into them.
    virtual bool IsPlacedBuilding() const = 0;
    // The points where the people of a scene that uses virtual dummies stand.
    virtual const qkVector<P3f>& GetPlacedDummies() const = 0;

    // The doodad grid's filing of the entity: its quad, and the exclusion that keeps it out of every quad.
    proDoodadQuad* GetDoodadQuad() const { return m_DoodadQuad; }
    void SetDoodadQuad(proDoodadQuad* quad) { m_DoodadQuad = quad; }
    bool IsDoodadExcluded() const { return m_DoodadExclusion != 0; }
    void SetDoodadExclusion(bool excluded) { m_DoodadExclusion = excluded ? 1 : 0; }

protected:
    proPlacedEntity() = default;
    proPlacedEntity(const proPlacedEntity&) = default;
    proPlacedEntity& operator=(const proPlacedEntity&) = default;

private:
    proDoodadQuad* m_DoodadQuad = nullptr;
    uint8_t m_DoodadExclusion = 0;
};
