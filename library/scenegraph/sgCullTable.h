// sgCullTable: the cull and draw data of a scene graph's nodes, kept contiguously in the walk's order.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class sgNode;

// What the culling walk and the depth sort read of one node, so that a frame reads one array in order instead
// of nodes scattered over the heap. Records lie in the graph's pre-order (sons in their order), each knowing
// where its subtree ends, so that a subtree the walk does not enter is stepped over in one jump.
struct sgCullRecord
{
    sgNode* m_Node = nullptr;
    // The node's world position (its world matrix's translation), for the sort's distance from the eye.
    P3f m_Position = P3f(0.0f, 0.0f, 0.0f);
    // The passes the node draws in (its pass mask) and its kind, which the actions look their callbacks up by.
    uint32_t m_PassMask = 0;
    int32_t m_Kind = 0;
    // One past the subtree's last record, and the father's record (the start's own index for the root).
    uint32_t m_End = 0;
    uint32_t m_Father = 0;
    bool m_Hidden = false;
    bool m_Drawable = false;
};

// The records of every node below a root, kept by the root. The shape of the tree is read again (and every
// world matrix computed) the first time the records are asked for after a node was attached, detached or
// destroyed; a node that moves has its subtree's world data written again, and a node that is hidden, shown
// or changes its pass mask writes its record at once.
class sgCullTable
{
public:
    explicit sgCullTable(sgNode* root) : m_Root(root) {}
    // Lets go of the nodes, which keep no reference to the table afterwards.
    ~sgCullTable();
    sgCullTable(const sgCullTable&) = delete;
    sgCullTable& operator=(const sgCullTable&) = delete;

    // The table of the graph the node is attached to (its root's), brought up to date; null for a node below
    // no root that keeps a table, and while the graph's shape changes between one walk and the next: reading
    // the whole tree again at every walk would cost more than walking its nodes, so the table waits for a walk
    // after which nothing was attached or detached.
    static sgCullTable* Find(sgNode* node);
    // Reads the tree again when its shape changed, then the world data of the subtrees that moved.
    void Refresh();
    bool IsStale() const { return m_Stale; }

    const qkVector<sgCullRecord>& GetRecords() const { return m_Records; }
    // The node's record index (valid while the table is not stale).
    static uint32_t GetSlot(const sgNode& node);
    // How many times the tree's shape has been read (the tests see that a move does not read it again).
    uint32_t GetRebuildCount() const { return m_Rebuilds; }

    // Asks for the memory of a node that a callback is about to read (its base and a graphic's fields).
    static void PrefetchNode(const sgNode* node)
    {
        const char* bytes = reinterpret_cast<const char*>(node);
        for (int line = 0; line < 5; ++line)
            __builtin_prefetch(bytes + 64 * line);
    }

    // The node operations that keep the table's records true (called by sgNode only).
    void OnShapeChanged()
    {
        m_Stale = true;
        ++m_ShapeChanges;
    }
    void OnMoved(uint32_t slot);
    void OnFlagsChanged(uint32_t slot);
    void OnForgotten(uint32_t slot);

private:
    void Rebuild();
    void Release();
    void WriteWorlds(uint32_t first, uint32_t end);

    sgNode* m_Root;
    qkVector<sgCullRecord> m_Records;
    qkVector<sgNode*> m_Work;
    // The subtrees that moved since the last Refresh.
    qkVector<uint32_t> m_Moved;
    bool m_Stale = true;
    uint32_t m_Rebuilds = 0;
    // The changes of shape so far, and their count at the last walk that found the table stale.
    uint32_t m_ShapeChanges = 0;
    uint32_t m_ShapeChangesAsked = 0;
};
