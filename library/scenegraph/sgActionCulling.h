// sgActionCulling: the culling action, which walks a subtree against a view volume and lists what is drawn.
#pragma once

#include "qkVector.h"
#include "qmFrustum.h"
#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>

class sgActionDepthSort;
class sgCullTable;
class sgNode;
class sgPriorityList;

// Walks the graph from a node, depth first, sons in order. A node whose kind has a culling callback is entered
// when the callback answers true; a node without one is entered unless it is hidden. Every drawable node
// entered is listed, unless its callback marked it unseen (a callback enters a node it did not see, so that its
// sons are tested on their own): the seen test, which the node classes that keep such a mark install, is asked
// of each drawable node a callback entered. Every node entered has its world matrix true, so that the callbacks and the
// draws read world positions without climbing to the root. Below a root that keeps a cull table, the walk reads the
// table's records in order and visits a node only to ask its callback; elsewhere it walks the nodes.
//
// As a priority action (what the engine's priority list evaluates), it holds the cull context, the depth-sort
// action and the priority list that the engine sets before each cull: a node whose type has no callback is
// passed with priority -1 (its sons are evaluated); otherwise the callback decides whether the node takes part,
// and a node that does gets its priority from the depth-sort action. AddSubtree lets a callback accept a whole
// subtree at once: the list visits it with the depth-sort action.
class sgActionCulling : public sgIActionPriority
{
public:
    // Answers whether the walk enters the node (and draws it when it is drawable, or asks its priority).
    using Callback = bool (*)(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    // Whether the callback that entered the node saw it (what its mark says); none installed: every one.
    using SeenTest = bool (*)(const sgNode* node);

    explicit sgActionCulling(uint32_t kindCount);
    ~sgActionCulling() override;
    sgActionCulling(const sgActionCulling&) = delete;
    sgActionCulling& operator=(const sgActionCulling&) = delete;

    bool SetTypeCallback(int32_t kind, Callback callback) { return m_Callbacks.SetTypeCallback(kind, callback); }
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    Callback GetTypeCallback(int32_t kind) const { return m_Callbacks.GetTypeCallback(kind); }
    void SetSeenTest(SeenTest test) { m_Seen = test; }
    SeenTest GetSeenTest() const { return m_Seen; }

    using sgIActionPriority::Action;
    bool Action(float& priority, sgNode* node) override;
    void SetCullContext(const qmFrustum& context) { m_Context = context; }
    const qmFrustum& GetCullContext() const { return m_Context; }
    void SetDepthSort(sgActionDepthSort* sort) { m_DepthSort = sort; }
    void SetPriorityList(sgPriorityList* list) { m_List = list; }
    sgPriorityList* GetPriorityList() const { return m_List; }
    // Appends every node of the subtree whose depth-sort priority comes out at 0 or more to the priority list,
    // without emptying or sorting it; nothing without a depth-sort action or a list.
    void AddSubtree(sgNode* node);

    // Empties the collected list and walks from the start node (which is entered like any other; its father's
    // world matrix is computed once).
    void Traverse(sgNode* start, const qmFrustum& volume);
    const qkVector<sgNode*>& GetCollected() const { return m_Collected; }
    // The table the last walk read (null: it walked the nodes), which of its readings of the tree the walk read
    // (the records' places hold while the table is not read again), and each listed node's record in it.
    sgCullTable* GetCollectedTable() const { return m_Table; }
    uint32_t GetCollectedReading() const { return m_Reading; }
    const qkVector<uint32_t>& GetCollectedSlots() const { return m_CollectedSlots; }
    // Makes room in the walk's lists for a graph of that many nodes, so that a walk allocates nothing.
    void Reserve(uint32_t nodes)
    {
        m_Collected.reserve(nodes);
        m_CollectedSlots.reserve(nodes);
        m_Work.reserve(nodes);
    }
    // The nodes whose callback the last walk, or the evaluations since the count was last cleared, asked
    // (entered or not).
    uint32_t GetTestedCount() const { return m_Tested; }
    void ClearTestedCount() { m_Tested = 0; }

private:
    // The walk over the records; false when a callback changed the graph's shape, which the nodes' walk then
    // takes over from the start.
    bool TraverseTable(sgCullTable& table, sgNode* start, const qmFrustum& volume);
    void TraverseNodes(sgNode* start, const qmFrustum& volume);

    sgCallbackTable<Callback> m_Callbacks;
    qmFrustum m_Context;
    sgActionDepthSort* m_DepthSort = nullptr;
    sgPriorityList* m_List = nullptr;
    // The list handed to the callbacks by the drawables' walk when the engine has set none.
    sgPriorityList* m_WalkList;
    qkVector<sgNode*> m_Collected;
    qkVector<uint32_t> m_CollectedSlots;
    sgCullTable* m_Table = nullptr;
    uint32_t m_Reading = 0;
    qkVector<sgNode*> m_Work;
    // The depth of each node of the work list, kept while a traced walk runs.
    qkVector<uint32_t> m_Depths;
    uint32_t m_Tested = 0;
    SeenTest m_Seen = nullptr;
};
