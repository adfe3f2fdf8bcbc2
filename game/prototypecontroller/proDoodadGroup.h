// proDoodadGroup: a group of entities filed together in one doodad quad.
#pragma once

#include "qkVector.h"

class proPlacedEntity;
class proDoodadQuad;

// The entities of one group of a quad, in the order they joined.
class proDoodadGroup
{
public:
    explicit proDoodadGroup(proDoodadQuad* quad) : m_Quad(quad) {}
    virtual ~proDoodadGroup() = default;
    proDoodadGroup(const proDoodadGroup&) = delete;
    proDoodadGroup& operator=(const proDoodadGroup&) = delete;

    // False when a or b is non-zero, when the flag is 0 or when there is no entity; else appends it.
    virtual bool TryAdd(proPlacedEntity* entity, int a, int b, int flag);
    // Removes the first entry equal to the entity; true when one was removed.
    virtual bool Remove(proPlacedEntity* entity);
    virtual bool Contains(proPlacedEntity* entity) const;
    // Groups have nothing to refresh.
    virtual void Refresh() {}

    const qkVector<proPlacedEntity*>& GetEntities() const { return m_Entities; }
    proDoodadQuad* GetQuad() const { return m_Quad; }

private:
    proDoodadQuad* m_Quad;
    qkVector<proPlacedEntity*> m_Entities;
};
