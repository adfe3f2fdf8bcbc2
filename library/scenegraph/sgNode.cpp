// sgNode: the tree operations and the local transform of the node base.
#include "sgNode.h"

#include "qkMem.h"
#include "qkStreamIO.h"
#include "sgCullTable.h"
#include "sgNameRegistry.h"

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

sgNode::sgNode(const char* name)
{
    if (name != nullptr)
        SetName(qkString(name));
}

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
    if (sgNameRegistry* registry = sgNameRegistry::Find())
        registry->Release(m_Name);
}

const qkString& sgNode::GetName() const
{
    return m_Name != nullptr ? *m_Name : sgNameRegistry::EmptyName();
}

void sgNode::SetName(const qkString& name)
{
    if (sgNameRegistry* registry = sgNameRegistry::Get())
        if (const qkString* pooled = registry->Register(name))
            m_Name = pooled;
}

bool sgNode::Serialize(qkStreamIO& stream)
{
    uint32_t version = 100;
    if (!stream.SerializeModuleHeader(version, 100, 'n', 'o', 'd', 'e', "sgNode"))
        return false;
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // Everything is read into locals first, so that a stream that ends early leaves the node as it was.
    uint8_t hasName = HasName() ? 1 : 0;
    if (stream.Serialize(&hasName, 1, 1) != 1)
        return false;
    qkString name;
    if (!reading && hasName != 0)
        name = GetName();
    if (hasName != 0 && !name.Serialize(stream))
        return false;
    uint16_t words[2] = {uint16_t(m_UserValue & 0xFFFFu), uint16_t(m_UserValue >> 16)};
    if (stream.Serialize(&words[0], 2, 1) != 1 || stream.Serialize(&words[1], 2, 1) != 1)
        return false;
    qmMatrix local;
    qmMatrix world;
    local.Copy(m_LocalMatrix);
    world.Copy(m_WorldMatrix);
    if (stream.Serialize(local.GetElements(), 4, 16) != 16 || stream.Serialize(world.GetElements(), 4, 16) != 16)
        return false;
    if (reading)
    {
        if (hasName != 0)
            SetName(name);
        m_UserValue = uint32_t(words[0]) | uint32_t(words[1]) << 16;
        SetLocalMatrix(local);
        // The stored world matrix is the cache as it was written; the node stays dirty, so that its first read
        // computes it from the fathers it now has.
        m_WorldMatrix.Copy(world);
        m_WorldTranslation = KindOf(m_WorldMatrix) < 2;
    }
    return true;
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
    // A node without sons can only make a cycle with itself: the climb is spared, so that a chain is built in
    // linear time.
    if (father != nullptr && (father == this || (!m_Sons.empty() && IsInSubtree(father))))
        return false;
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
    OnSonAdded(son);
}

void sgNode::RemoveSon(sgNode* son)
{
    auto it = std::find(m_Sons.begin(), m_Sons.end(), son);
    if (it != m_Sons.end())
    {
        OnSonRemoved(son);
        m_Sons.erase(std::find(m_Sons.begin(), m_Sons.end(), son));
        NoteShapeChanged();
    }
}

// The base does not pass the word on to its father: no class listens yet, and forwarding would make every
// attachment cost the depth of the graph (a long chain would be built in quadratic time and told through a
// recursion as deep as itself). A class that listens overrides the hooks on the node it cares for.
void sgNode::OnSonAdded(sgNode*) {}

void sgNode::OnSonRemoved(sgNode*) {}

void sgNode::NoteMoved()
{
    m_CullTable->OnMoved(m_CullSlot);
}

void sgNode::InvalidateSubtree()
{
    // A node already dirty stops the descent: every node below it is covered by the upward test. A work list
    // rather than recursion, so that a long chain cannot exhaust the stack; sons in their order.
    m_WorldDirty = true;
    if (m_Sons.empty())
        return;
    qkVector<sgNode*> work;
    for (size_t i = m_Sons.size(); i > 0; --i)
        work.push_back(m_Sons[i - 1]);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node == nullptr || node->m_WorldDirty)
            continue;
        node->m_WorldDirty = true;
        for (size_t i = node->m_Sons.size(); i > 0; --i)
            work.push_back(node->m_Sons[i - 1]);
    }
}

void sgNode::InvalidateSons()
{
    for (sgNode* son : m_Sons)
        if (son != nullptr)
            son->Invalidate();
}

bool sgNode::IsWorldDirty() const
{
    for (const sgNode* walk = this; walk != nullptr; walk = walk->m_Father)
        if (walk->m_WorldDirty)
            return true;
    return false;
}

void sgNode::UpdateWorldMatrix() const
{
    // The path from the highest node whose own flag is set down to this one is brought up to date, top first;
    // a loop over a list of the path, so that a deep chain cannot exhaust the stack.
    const sgNode* highest = nullptr;
    uint32_t length = 0;
    uint32_t count = 0;
    for (const sgNode* walk = this; walk != nullptr; walk = walk->m_Father)
    {
        ++count;
        if (walk->m_WorldDirty)
        {
            highest = walk;
            length = count;
        }
    }
    if (highest == nullptr)
        return;
    constexpr uint32_t s_Short = 32;
    const sgNode* shortPath[s_Short];
    qkVector<const sgNode*> longPath;
    const sgNode** path = shortPath;
    if (length > s_Short)
    {
        longPath.resize(length);
        path = longPath.data();
    }
    uint32_t i = 0;
    for (const sgNode* walk = this; i < length; walk = walk->m_Father)
        path[i++] = walk;
    while (i > 0)
    {
        const sgNode* node = path[--i];
        node->UpdateWorldMatrixFrom(node->m_Father);
    }
}

void sgNode::SetWorldMatrix(const qmMatrix& world, bool updateLocal)
{
    if (updateLocal)
    {
        if (m_Father == nullptr)
            m_LocalMatrix.Copy(world);
        else
        {
            qmMatrix inverse;
            if (inverse.Inverse(m_Father->GetWorldMatrix()))
                m_LocalMatrix.SetProduct(inverse, world);
        }
        m_LocalKind = KindOf(m_LocalMatrix);
        // The graph's cull table reads the node again, from the local matrix that reproduces the world.
        if (m_CullTable != nullptr)
            NoteMoved();
    }
    m_WorldMatrix.Copy(world);
    m_WorldTranslation = KindOf(m_WorldMatrix) < 2;
    m_WorldDirty = false;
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

void sgNode::UpdateWorldMatrixFrom(const sgNode* father) const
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

// Pre-order with a work list of its own (sons pushed last first), so that a deep tree cannot exhaust the stack;
// a match ends the search below it and the last one met is the answer.
sgNode* sgNode::FindNode(const qkString& name)
{
    sgNode* found = nullptr;
    qkVector<sgNode*> work;
    work.push_back(this);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->GetName() == name)
        {
            found = node;
            continue;
        }
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
    return found;
}

const qmMatrix& sgNode::GetWorldMatrix() const
{
    UpdateWorldMatrix();
    return m_WorldMatrix;
}
