// sgGraph: the graph of an engine, which owns its root node and so every node below it.
#pragma once

class sgNode;

// SetRoot destroys the old root and its whole subtree, then keeps the new one; the destructor destroys the root.
class sgGraph
{
public:
    explicit sgGraph(sgNode* root = nullptr) : m_Root(root) {}
    ~sgGraph();
    sgGraph(const sgGraph&) = delete;
    sgGraph& operator=(const sgGraph&) = delete;

    sgNode* GetRoot() const { return m_Root; }
    void SetRoot(sgNode* root);

private:
    sgNode* m_Root;
};
