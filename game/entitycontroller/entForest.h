// entForest: one forest cell's trees, held as lightweight parts of an entity group.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "entForestSelection.h"
#include "entGroup.h"
#include "qkVector.h"

#include <cstdint>

struct TreeRemovalEntry;

// The trees of one square cell of the forest grid: each tree is a part of the group, a graphic node (whose
// transform carries its position and rotation) and its prototype; a tree's index is its place in the two
// vectors. The mark queries fill the forest's selection and the caller's cost list; removal is a separate
// step, so that placement can show the cost first and remove on confirmation. Made by the forest module.
class entForest : public entGroup
{
public:
    entForest();
    ~entForest() override;

    uint32_t GetClassID() const override { return entCLASS_FOREST; }
    void GetClassName(qkString& out) const override { out = "entforest"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_FOREST || entGroup::IsKindOf(classId); }
    entBase* CreateInstance() const override;

    // The group's record followed by one word, written as 0 and ignored when read.
    bool Serialize(qkStreamIO& stream) override;
    // The forest's own node (a plain sector graphic) when it has none yet; the node.
    sgNode* CreateGraphicNode();
    // Each tree in order follows the ground; a tree that the water covers goes, its cost shown in blue, unless
    // its prototype floats (it then stands at the water level).
    void SnapToGround();
    // Unselects it, takes it out of the forest grid and marks it removed.
    void Destroy();
    // A forest's removal is its Destroy.
    void Remove() override { Destroy(); }

    uint32_t GetTreeCount() const { return GetPartCount(); }
    P3f GetTreePosition(uint32_t index) const;
    // False when a tree lies within radius + half its prototype's size of the point.
    bool IsSpotFree(const P2f& point, float radius) const;

    // The mark queries: every tree of the shape not marked yet (and, with the flag, not below the water
    // level + 5) is marked and costed; the selection goes into the forest list once, when anything was marked.
    void MarkAlongSegment(const P2f& p0, const P2f& p1, float halfWidth, qkVector<entForestSelection*>& forests,
                          qkVector<TreeRemovalEntry>& entries, bool skipUnderwater);
    void MarkInFootprint(const entBase& entity, qkVector<entForestSelection*>& forests,
                         qkVector<TreeRemovalEntry>& entries, bool skipUnderwater);
    void MarkInCircle(const P2f& centre, float radius, qkVector<entForestSelection*>& forests,
                      qkVector<TreeRemovalEntry>& entries);
    void MarkInPolygon(const qkVector<P2f>& polygon, qkVector<entForestSelection*>& forests,
                       qkVector<TreeRemovalEntry>& entries, bool skipUnderwater);
    // Removes the marked trees in one pass and empties the selection.
    void RemoveMarkedTrees();
    // The debug command: every tree whose position lies in a building's footprint goes.
    void DestroyCollidingTrees();

    entForestSelection& GetSelection() { return *m_Selection; }
    const entForestSelection& GetSelection() const { return *m_Selection; }

private:
    // The shared tail of the mark queries for tree i: marked once, skipped under water when asked.
    void MarkTree(uint32_t index, const P3f& position, qkVector<TreeRemovalEntry>& entries, bool skipUnderwater);
    void FinishMarking(uint32_t markedBefore, qkVector<entForestSelection*>& forests);

    entForestSelection* m_Selection;
};
