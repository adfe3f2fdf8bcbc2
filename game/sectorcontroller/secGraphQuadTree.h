// secGraphQuadTree: a node of the quad tree that divides the sector scene graph over the map's ground plane.
#pragma once

#include "qkVector.h"
#include "sgGraphic.h"

#include <cstdint>

class sgActionCulling;
class sgActionDepthSort;
class sgPriorityList;
class qmFrustum;

// A square of the ground plane (x and y, bounds included) with four owned sons on its quarters unless it is a
// leaf. Objects hang under the deepest square that holds their bounding circle; a square whose subtree holds
// no object is hidden, so that the culling walk never enters it. Its kind is 30, but its kind test answers only
// the graphic kinds 4 and 1 (the graph module's reset keeps quad nodes by that). Nodes are named
// "secGraphQuadTree:%03d" after a process-wide counter.
class secGraphQuadTree : public sgGraphic
{
public:
    // The deepest tree that Build makes: 8 levels below the root are 87,381 nodes.
    static constexpr int32_t MAX_DEPTH = 8;

    secGraphQuadTree();
    ~secGraphQuadTree() override;

    int32_t GetType() const override { return Type_SectorQuadTree; }
    bool IsType(int32_t type) const override { return type == Type_Graphic || type == Type_Node; }
    const char* GetClassName() const override { return "sgGraphic"; }

    // Builds the square and, for a depth above 0, the four sons on the quarters of the unwidened square, each
    // one level less deep; then widens the square by the margin, hides it, and registers and shows a leaf in
    // the sector controller's leaf register under the key of its 6400-unit block. The depth is clamped to
    // 0 to MAX_DEPTH. mapHeight is the map's extent along y (the key's row length).
    void Build(int32_t depth, float minX, float minY, float maxX, float maxY, float margin, float mapHeight);
    // Hangs the node under the deepest square of this subtree that holds its bounding circle (touching a bound
    // is inside), counting it in that square and the squares above; false, with the node left where it was,
    // when the circle does not fit this square.
    bool Insert(sgNode* node);
    // Takes a node out of the square it hangs under, counting it off that square and the squares above; a node
    // that hangs under no square is left as it is.
    static void Remove(sgNode* node);

    // The callbacks of kind 30: the square's box (z 0 to 65536) against the view volume's six planes, with
    // the answer kept in the visible flag; and the depth -1 with the visible flag.
    static bool CullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    static bool SortCallback(float& depth, sgNode* node, const P3f& eye, sgActionDepthSort& action);

    float GetMinX() const { return m_MinX; }
    float GetMinY() const { return m_MinY; }
    float GetMaxX() const { return m_MaxX; }
    float GetMaxY() const { return m_MaxY; }
    bool IsLeaf() const { return m_IsLeaf; }
    int32_t GetDepth() const { return m_Depth; }
    int32_t GetObjectCount() const { return m_ObjectCount; }
    secGraphQuadTree* GetChild(uint32_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }
    // The nodes of the subtree, this one included.
    uint32_t CountNodes() const;
    // The leaves that the last culling walk entered, in child order, depth first: the walk reaches a square
    // that is neither hidden nor disabled and that its last cull test found in view, and only through such
    // squares (a square below one the walk skipped keeps an old answer and is not read).
    void CollectVisibleLeaves(qkVector<const secGraphQuadTree*>& out) const;
    // The depth that Build makes of a depth asked for: 0 to MAX_DEPTH.
    static int32_t ClampDepth(int32_t depth) { return depth < 0 ? 0 : depth > MAX_DEPTH ? MAX_DEPTH : depth; }
    // The leaf key of a widened square's corner: H x floor(minY / 6400) + floor(minX / 6400), truncated.
    static uint32_t LeafKey(float minX, float minY, float mapHeight);

    // The value the next constructed node is named after.
    static uint32_t GetNameCounter();

private:
    void IncrementObjectCount();
    void DecrementObjectCount();

    float m_MinX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxX = 0.0f;
    float m_MaxY = 0.0f;
    bool m_IsLeaf = false;
    int32_t m_Depth = 0;
    int32_t m_ObjectCount = 0;
    // Owned through the graph: the sons are this node's sons in the scene graph too.
    qkVector<secGraphQuadTree*> m_Children;
};
