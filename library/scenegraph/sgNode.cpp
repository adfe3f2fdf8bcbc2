// sgNode: the tree operations and the local transform of the node base.
#include "sgNode.h"

#include "qkMem.h"
#include "sgCullTable.h"

#include <algorithm>

namespace {

// 0 for the identity, 1 for a translation alone, 2 for anything else.
uint8_t KindOf(const qmMatrix& m)
{
    const float* e = m.GetElements();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            if (e[4 * row + column] != (row == column ? 1.0f : 0.0f))
                return 2;
    if (e[15] != 1.0f)
        return 2;
    return e[12] == 0.0f && e[13] == 0.0f && e[14] == 0.0f ? 0 : 1;
}

} // namespace

sgNode::sgNode() = default;

sgNode::sgNode(const char* name) : m_Name(name) {}

sgNode::~sgNode()
{
    if (m_CullTable != nullptr)
        m_CullTable->OnForgotten(m_CullSlot);
    if (m_Father != nullptr)
        m_Father->RemoveSon(this);
    // The subtree is taken apart with a work list rather than by recursion, so that a long chain of nodes
    // cannot exhaust the stack: each node is emptied of its sons before its own destructor runs.
    qkVector<sgNode*> work;
    work.swap(m_Sons);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        work.insert(work.end(), node->m_Sons.begin(), node->m_Sons.end());
        node->m_Sons.clear();
        node->m_Father = nullptr;
        qkDELETE(node);
    }
}

bool sgNode::IsInSubtree(const sgNode* node) const
{
    for (const sgNode* walk = node; walk != nullptr; walk = walk->m_Father)
        if (walk == this)
            return true;
    return false;
}

bool sgNode::SetFather(sgNode* father)
{
    if (father != nullptr && IsInSubtree(father))
        return false;
    if (father == m_Father)
        return true;
    if (m_Father != nullptr)
        m_Father->RemoveSon(this);
    m_Father = father;
    if (father != nullptr)
        father->AddSon(this);
    MarkDirty();
    return true;
}

void sgNode::AddSon(sgNode* son)
{
    m_Sons.push_back(son);
    NoteShapeChanged();
}

void sgNode::RemoveSon(sgNode* son)
{
    auto it = std::find(m_Sons.begin(), m_Sons.end(), son);
    if (it != m_Sons.end())
    {
        m_Sons.erase(it);
        NoteShapeChanged();
    }
}

void sgNode::NoteMoved()
{
    m_CullTable->OnMoved(m_CullSlot);
}

void sgNode::NoteFlagsChanged()
{
    m_CullTable->OnFlagsChanged(m_CullSlot);
}

void sgNode::NoteShapeChanged()
{
    if (m_CullTable != nullptr)
        m_CullTable->OnShapeChanged();
}

void sgNode::SetLocalPosition(float x, float y, float z)
{
    m_LocalMatrix.SetTranslation(P3f(x, y, z));
    m_LocalKind = KindOf(m_LocalMatrix);
    MarkDirty();
}

void sgNode::GetLocalPosition(float& x, float& y, float& z) const
{
    const P3f position = m_LocalMatrix.GetTranslation();
    x = position.x;
    y = position.y;
    z = position.z;
}

void sgNode::SetLocalMatrix(const qmMatrix& matrix)
{
    m_LocalMatrix.Copy(matrix);
    m_LocalKind = KindOf(m_LocalMatrix);
    MarkDirty();
}

void sgNode::UpdateWorldMatrix(const qmMatrix& fatherWorld)
{
    if (m_LocalKind == 0)
        m_WorldMatrix.Copy(fatherWorld);
    else
        m_WorldMatrix.SetProduct(fatherWorld, m_LocalMatrix);
    m_WorldTranslation = KindOf(m_WorldMatrix) < 2;
    m_WorldDirty = false;
}

void sgNode::UpdateWorldMatrixFrom(const sgNode* father)
{
    static const qmMatrix s_Identity;
    const qmMatrix& fatherWorld = father != nullptr ? father->m_WorldMatrix : s_Identity;
    const bool fatherTranslation = father == nullptr || father->m_WorldTranslation;
    if (m_LocalKind == 0)
    {
        m_WorldMatrix.Copy(fatherWorld);
        m_WorldTranslation = fatherTranslation;
    }
    else if (m_LocalKind == 1 && fatherTranslation)
    {
        // Two translations: the sum of their offsets, exactly what the product would give.
        m_WorldMatrix.Copy(fatherWorld);
        const P3f offset = fatherWorld.GetTranslation() + m_LocalMatrix.GetTranslation();
        m_WorldMatrix.SetTranslation(offset);
        m_WorldTranslation = true;
    }
    else
    {
        m_WorldMatrix.SetProduct(fatherWorld, m_LocalMatrix);
        m_WorldTranslation = false;
    }
    m_WorldDirty = false;
}

void sgNode::Draw(qgRenderContext&) {}

// Pre-order with a work list of its own (sons pushed last first), so that a deep tree cannot exhaust the stack.
sgNode* sgNode::FindNode(const qkString& name)
{
    qkVector<sgNode*> work;
    work.push_back(this);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->GetName() == name)
            return node;
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
    return nullptr;
}

qmMatrix sgNode::GetWorldMatrix() const
{
    qmMatrix world;
    world.Copy(m_LocalMatrix);
    for (const sgNode* father = m_Father; father != nullptr; father = father->m_Father)
        world.SetProduct(father->m_LocalMatrix, world);
    return world;
}
