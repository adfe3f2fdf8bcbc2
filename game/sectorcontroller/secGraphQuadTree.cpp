// secGraphQuadTree: the quad tree's build, insertion, counts and callbacks.
#include "secGraphQuadTree.h"

#include "qkMem.h"
#include "qkString.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "secSectorController.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cmath>

namespace {

// Nothing in this file resets the counter, so a name is not used again when a tree is rebuilt.
uint32_t s_NameCounter = 0;

// The ground plane's height that the squares' spheres sit at: the terrain's default ground height times its
// height scale.
float GroundHeight()
{
    // Works without a terrain or a height field too: the scale then counts as 1 and the height is
    // 3750. A scale of 2 gives 7500.
    const tcTerrainController* terrain = tcTerrainController::Get();
    const float scale =
        terrain != nullptr && terrain->GetHeightField() != nullptr ? terrain->GetHeightField()->GetHeightScale() : 1.0f;
    return 3750.0f * scale;
}

} // namespace

secGraphQuadTree::secGraphQuadTree()
{
    qkString name;
    // The number is padded to three digits but not cut: the counter at 7 gives
    // "secGraphQuadTree:007", at 1000 "secGraphQuadTree:1000".
    name.Sprintf("secGraphQuadTree:%03u", s_NameCounter++);
    SetName(name);
}

// The sons are nodes of the scene graph under this one: the node base destroys them.
secGraphQuadTree::~secGraphQuadTree() = default;

uint32_t secGraphQuadTree::GetNameCounter()
{
    return s_NameCounter;
}

uint32_t secGraphQuadTree::LeafKey(float minX, float minY, float mapHeight)
{
    // The factor is 1 / 6400. A corner at x 13000, y 6500 with a mapHeight of 100 lies in column 2
    // of row 1 and gets 100 * 1 + 2 = 102. The sum is made in double and cast by way of int64_t
    // because casting a negative double straight to an unsigned type is undefined: a key of -1
    // becomes 0xFFFFFFFF.
    const double key =
        double(mapHeight) * std::floor(double(minY) * 0.00015625) + std::floor(double(minX) * 0.00015625);
    // Keys of squares left of or below the map are negative; they wrap as the 32-bit register keys them.
    return uint32_t(int64_t(key));
}

void secGraphQuadTree::Build(int32_t depth, float minX, float minY, float maxX, float maxY, float margin,
                             float mapHeight)
{
    depth = ClampDepth(depth);
    m_MinX = minX;
    m_MinY = minY;
    m_MaxX = maxX;
    m_MaxY = maxY;
    m_Depth = depth;
    m_IsLeaf = depth == 0;
    const float midX = (minX + maxX) * 0.5f;
    const float midY = (minY + maxY) * 0.5f;
    const float z = GroundHeight();
    if (depth > 0)
    {
        m_Children.resize(4);
        for (secGraphQuadTree*& child : m_Children)
        {
            child = qkNEW(sgNode::s_MemCategory, secGraphQuadTree);
            child->SetFather(this);
        }
        // The order is fixed by the quarters: bit 0 of the index picks the right half in x, bit 1
        // the upper half in y. Insert tries the sons in this order.
        m_Children[0]->Build(depth - 1, minX, minY, midX, midY, margin, mapHeight);
        m_Children[1]->Build(depth - 1, midX, minY, maxX, midY, margin, mapHeight);
        m_Children[2]->Build(depth - 1, minX, midY, midX, maxY, margin, mapHeight);
        m_Children[3]->Build(depth - 1, midX, midY, maxX, maxY, margin, mapHeight);
    }
    // The sons were built from the unwidened parameters, so each square widens only itself and
    // neighbours overlap by twice the margin. With a margin of 100 and a border at 6400, the left
    // square reaches 6500 and the right one starts at 6300, which lets a small object on the
    // border still fit a leaf.
    m_MinX -= margin;
    m_MinY -= margin;
    m_MaxX += margin;
    m_MaxY += margin;
    m_ObjectCount = 0;
    // Half the diagonal of a square whose side is the widened side plus one more margin: a side of
    // 6400 with a margin of 100 gives 0.7071 * 6700, about 4738. Only the y side is measured, so
    // the bounds must be square.
    SetBoundingSphere(midX, midY, z, 0.70710677f * ((m_MaxY - m_MinY) + margin));
    Hide();
    if (m_IsLeaf)
    {
        if (secSectorController* controller = secSectorController::Get())
            controller->RegisterQuadLeaf(LeafKey(m_MinX, m_MinY, mapHeight), this);
        SetVisible(true);
    }
}

bool secGraphQuadTree::Insert(sgNode* node)
{
    if (node == nullptr || node == this)
        return false;
    // The node will hang under a square, whose world is the graph's: its sphere in its father's space is
    // where it will be.
    qmSphere sphere;
    if (node->IsType(Type_Graphic) || node->GetType() == Type_SectorFadeAlpha)
        sphere = static_cast<sgGraphic*>(node)->GetFatherBoundingSphere();
    else
        sphere.m_Center = node->GetLocalMatrix().GetTranslation();
    const P3f& c = sphere.m_Center;
    const float r = sphere.m_Radius;
    // Tested before anything is changed, so a refused node keeps its father and no count moves.
    if (c.x - r < m_MinX || c.x + r > m_MaxX || c.y - r < m_MinY || c.y + r > m_MaxY)
        return false;
    // Where the widened sons overlap, the first one that accepts the node wins. When all refuse,
    // the node stays at this level.
    if (!m_IsLeaf)
        for (secGraphQuadTree* child : m_Children)
            if (child->Insert(node))
                return true;
    const bool isQuad = node->GetType() == Type_SectorQuadTree;
    sgNode* oldFather = node->GetFather();
    // Already in the right square: returning here keeps the node from being counted twice.
    if (oldFather == this)
        return true;
    // An object that moves from another square is counted off the square it leaves, so that an emptied
    // square hides again.
    if (!isQuad && oldFather != nullptr && oldFather->GetType() == Type_SectorQuadTree)
        static_cast<secGraphQuadTree*>(oldFather)->DecrementObjectCount();
    node->SetFather(this);
    Invalidate();
    if (!isQuad)
        IncrementObjectCount();
    return true;
}

void secGraphQuadTree::Remove(sgNode* node)
{
    if (node == nullptr || node->GetType() == Type_SectorQuadTree)
        return;
    sgNode* father = node->GetFather();
    if (father == nullptr || father->GetType() != Type_SectorQuadTree)
        return;
    // Counted off while the father is still known. Afterwards the node hangs under nothing, so the
    // graph no longer destroys it and the caller must keep it or delete it.
    static_cast<secGraphQuadTree*>(father)->DecrementObjectCount();
    node->SetFather(nullptr);
}

void secGraphQuadTree::IncrementObjectCount()
{
    // Climbs until the father is no quad node, so a square's count covers its whole subtree. An
    // object put in a leaf two levels below the root raises three counts.
    for (secGraphQuadTree* walk = this; walk != nullptr;)
    {
        ++walk->m_ObjectCount;
        walk->Show();
        sgNode* father = walk->GetFather();
        walk = father != nullptr && father->GetType() == Type_SectorQuadTree ? static_cast<secGraphQuadTree*>(father)
                                                                             : nullptr;
    }
}

void secGraphQuadTree::DecrementObjectCount()
{
    for (secGraphQuadTree* walk = this; walk != nullptr;)
    {
        // The test for a positive count keeps it from going below zero, and Hide runs just on the
        // step from 1 to 0.
        if (walk->m_ObjectCount > 0 && --walk->m_ObjectCount == 0)
            walk->Hide();
        sgNode* father = walk->GetFather();
        walk = father != nullptr && father->GetType() == Type_SectorQuadTree ? static_cast<secGraphQuadTree*>(father)
                                                                             : nullptr;
    }
}

uint32_t secGraphQuadTree::CountNodes() const
{
    // A full tree of depth 2 gives 1 + 4 + 16 = 21.
    uint32_t count = 1;
    for (const secGraphQuadTree* child : m_Children)
        count += child->CountNodes();
    return count;
}

void secGraphQuadTree::CollectVisibleLeaves(qkVector<const secGraphQuadTree*>& out) const
{
    if (IsHidden() || IsDisabled() || !IsVisible())
        return;
    if (m_IsLeaf)
    {
        out.push_back(this);
        return;
    }
    for (const secGraphQuadTree* child : m_Children)
        child->CollectVisibleLeaves(out);
}

bool secGraphQuadTree::CullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    secGraphQuadTree& quad = *static_cast<secGraphQuadTree*>(node);
    // A hidden or disabled square is refused before the box test, so its visible flag keeps the
    // answer of an earlier walk.
    if (quad.IsHidden() || quad.IsDisabled())
        return false;
    const qmBox3f box(P3f(quad.m_MinX, quad.m_MinY, 0.0f), P3f(quad.m_MaxX, quad.m_MaxY, 65536.0f));
    quad.SetVisible(qmIsBoxInFrustumPlanes(box, volume));
    return quad.IsVisible();
}

bool secGraphQuadTree::SortCallback(float& depth, sgNode* node, const P3f&, sgActionDepthSort&)
{
    depth = -1.0f;
    return static_cast<const secGraphQuadTree*>(node)->IsVisible();
}
