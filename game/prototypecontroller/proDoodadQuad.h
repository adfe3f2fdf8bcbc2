// proDoodadQuad: one cell of the doodad grid, with the groups of entities filed in it.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;
class proDoodadGroup;

// A cell of the coarse grid laid over the terrain, through which culling, showing and hiding work per cell;
// it owns its groups of entities.
class proDoodadQuad
{
public:
    // The node type id of the quads, and the class name.
    static constexpr uint32_t TYPE_ID = 33;
    static constexpr const char* CLASS_NAME = "proDoodadQuad";

    proDoodadQuad() = default;
    // Forgets the quad in every entity filed in it, then deletes the groups.
    ~proDoodadQuad();
    proDoodadQuad(const proDoodadQuad&) = delete;
    proDoodadQuad& operator=(const proDoodadQuad&) = delete;

    // Offers the entity to each group (the first that accepts it ends the search); else a new group takes
    // it. Nothing for no entity or an excluded one.
    void AddEntity(entBase* entity, int a, int b);
    // False for no entity or an excluded one; otherwise every group removes it and its quad becomes null.
    bool RemoveEntity(entBase* entity);
    // Appends the entities of every group, in group order and list order.
    void CollectEntities(qkVector<entBase*>& out) const;
    void Refresh();

    void SetBounds(float x, float y, float z, float radius)
    {
        m_Centre[0] = x;
        m_Centre[1] = y;
        m_Centre[2] = z;
        m_Radius = radius;
    }
    const float* GetCentre() const { return m_Centre; }
    float GetRadius() const { return m_Radius; }
    uint32_t GetGroupCount() const { return static_cast<uint32_t>(m_Groups.size()); }
    proDoodadGroup* GetGroup(uint32_t index) const { return index < m_Groups.size() ? m_Groups[index] : nullptr; }
    void Show(bool shown) { m_Shown = shown; }
    bool IsShown() const { return m_Shown; }

private:
    float m_Centre[3] = {0.0f, 0.0f, 0.0f};
    float m_Radius = 0.0f;
    qkVector<proDoodadGroup*> m_Groups;
    bool m_Shown = true;
};
