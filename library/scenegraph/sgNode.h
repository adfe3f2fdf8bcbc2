// sgNode: the base node of the scene graph: its name, its father and sons, its matrix and its visibility.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

// A node of a scene graph. Its matrix is local to its father (row vectors: the world matrix is the local
// matrix times the father's world matrix). Deleting a node detaches it from its father and deletes its sons.
class sgNode
{
public:
    sgNode();
    explicit sgNode(const char* name);
    virtual ~sgNode();
    sgNode(const sgNode&) = delete;
    sgNode& operator=(const sgNode&) = delete;

    const qkString& GetName() const { return m_Name; }
    void SetName(const qkString& name) { m_Name = name; }

    // Attaches the node as the last son of the father, or detaches it (null).
    void SetFather(sgNode* father);
    sgNode* GetFather() const { return m_Father; }
    bool HasFather() const { return m_Father != nullptr; }
    uint32_t GetNbSons() const { return static_cast<uint32_t>(m_Sons.size()); }
    sgNode* GetSon(uint32_t index) const { return index < m_Sons.size() ? m_Sons[index] : nullptr; }

    // The first node of the subtree (this node included, depth first) with the name, without regard to case.
    sgNode* FindNode(const char* name);

    void SetMatrix(const qmMatrix& matrix) { m_Matrix = matrix; }
    const qmMatrix& GetMatrix() const { return m_Matrix; }
    void SetLocalPosition(float x, float y, float z);
    void GetLocalPosition(float& x, float& y, float& z) const;
    qmMatrix GetWorldMatrix() const;
    P3f GetWorldPosition() const { return GetWorldMatrix().GetTranslation(); }

    void Hide() { m_Hidden = true; }
    void Show() { m_Hidden = false; }
    bool IsHidden() const { return m_Hidden; }

private:
    qkString m_Name;
    sgNode* m_Father = nullptr;
    qkVector<sgNode*> m_Sons;
    qmMatrix m_Matrix;
    bool m_Hidden = false;
};
