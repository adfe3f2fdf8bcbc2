// sgNode: the base node of the scene graph: its name, its father and sons, its matrix and its visibility.
#include "sgNode.h"

#include "qkCString.h"
#include "qkMem.h"

sgNode::sgNode() = default;

sgNode::sgNode(const char* name) : m_Name(name) {}

sgNode::~sgNode()
{
    SetFather(nullptr);
    while (!m_Sons.empty())
    {
        sgNode* son = m_Sons.back();
        qkDELETE(son);
    }
}

void sgNode::SetFather(sgNode* father)
{
    if (m_Father == father)
        return;
    if (m_Father != nullptr)
    {
        qkVector<sgNode*>& sons = m_Father->m_Sons;
        for (size_t i = 0; i < sons.size(); ++i)
            if (sons[i] == this)
            {
                sons.erase(sons.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    m_Father = father;
    if (father != nullptr)
        father->m_Sons.push_back(this);
}

sgNode* sgNode::FindNode(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (qkStrICmp(m_Name.c_str(), name) == 0)
        return this;
    for (sgNode* son : m_Sons)
        if (sgNode* found = son->FindNode(name))
            return found;
    return nullptr;
}

void sgNode::SetLocalPosition(float x, float y, float z)
{
    m_Matrix.SetTranslation(P3f(x, y, z));
}

void sgNode::GetLocalPosition(float& x, float& y, float& z) const
{
    const P3f t = m_Matrix.GetTranslation();
    x = t.x;
    y = t.y;
    z = t.z;
}

qmMatrix sgNode::GetWorldMatrix() const
{
    if (m_Father == nullptr)
        return m_Matrix;
    qmMatrix world;
    world.SetProduct(m_Father->GetWorldMatrix(), m_Matrix);
    return world;
}
