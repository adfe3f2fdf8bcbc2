// proDoodadQuad: one cell of the doodad grid, with the groups of entities filed in it.
#pragma once

#include "proDoodadGroup.h"
#include "qkVector.h"
#include "sgGraphic.h"

#include <cstdint>

class proPlacedEntity;
class proDoodadModule;

// A cell of the coarse grid laid over the terrain, through which culling, showing and hiding work per cell;
// it owns its groups of entities. It is a group node of the sector scene graph, which owns it once it hangs
// there: it is a kind of graphic (4) whose bounding sphere covers its cell.
class proDoodadQuad : public sgGraphic
{
public:
    // The node type id of the quads, and the class name.
    static constexpr uint32_t TYPE_ID = Type_DoodadQuad;
    static constexpr const char* CLASS_NAME = "proDoodadQuad";

    // The grid that holds the quad (null: none) is told when the quad is deleted.
    explicit proDoodadQuad(proDoodadModule* module = nullptr) : m_Module(module) {}
    // Forgets the quad in every entity filed in it and in its grid, then deletes the groups.
    ~proDoodadQuad() override;

    int32_t GetType() const override { return Type_DoodadQuad; }
    bool IsType(int32_t type) const override
    {
        return type == Type_DoodadQuad || type == Type_Graphic || sgGraphic::IsType(type);
    }
    const char* GetClassName() const override { return CLASS_NAME; }
    // The grid forgets the quad before it deletes it.
    void ForgetModule() { m_Module = nullptr; }

    // Offers the entity to each group (the first that accepts it ends the search); else a new group takes
    // it. Nothing for no entity or an excluded one.
    void AddEntity(proPlacedEntity* entity, int a, int b);
    // False for no entity or an excluded one; otherwise every group removes it and its quad becomes null.
    bool RemoveEntity(proPlacedEntity* entity);
    // Appends the entities of every group, in group order and list order; the entity side reads them back as
    // its own class, which implements proPlacedEntity.
    void CollectEntities(qkVector<proPlacedEntity*>& out) const;
    template <class Entity> void CollectEntities(qkVector<Entity*>& out) const
    {
        for (const proDoodadGroup* group : m_Groups)
            for (proPlacedEntity* entity : group->GetEntities())
                out.push_back(static_cast<Entity*>(entity));
    }
    void Refresh();

    // The cell's centre and radius: the bounding sphere, in the space of the node's father.
    void SetBounds(float x, float y, float z, float radius) { SetBoundingSphere(x, y, z, radius); }
    const P3f& GetCentre() const { return GetBoundingSphere().m_Center; }
    float GetRadius() const { return GetBoundingSphere().m_Radius; }
    uint32_t GetGroupCount() const { return static_cast<uint32_t>(m_Groups.size()); }
    proDoodadGroup* GetGroup(uint32_t index) const { return index < m_Groups.size() ? m_Groups[index] : nullptr; }
    bool IsShown() const { return !IsHidden(); }

private:
    proDoodadModule* m_Module = nullptr;
    qkVector<proDoodadGroup*> m_Groups;
};
