// siGraph: one imported scene file, its node tree with the map of node names and the level-of-detail nodes.
#pragma once

#include "qkStringHashTable.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class qkString;
class siNode;

// The tree of a scene file: the graph version, then the root record. After a read every node is entered in the
// name map under its name (a later node of the same name, in pre-order, replaces the earlier), and the nodes of
// kind 21 found in the map make the level-of-detail list. A read that stopped short keeps what it read and says
// so (IsWhole).
class siGraph
{
public:
    static constexpr uint32_t VERSION = 102;
    static constexpr uint32_t KIND_LOD = 21;

    siGraph();
    // Destroys the root and through it every node.
    virtual ~siGraph();
    siGraph(const siGraph&) = delete;
    siGraph& operator=(const siGraph&) = delete;

    // Reads or writes the version and the root record. With createRoot set and no root yet, a root named "Root"
    // is made before reading. Then the name map (after a read) and the level-of-detail list are made. The source
    // names the file in the report of a read that stopped short. False when the stream ended early or the tree
    // could not be trusted; what was read stays.
    bool Serialize(qkStreamIO& stream, bool createRoot, const char* source = "");
    // Enters the node under its name, then its sons in order.
    void AddNodeNameToMap(siNode* node);

    siNode* GetRoot() const { return m_Root; }
    // Takes the root (the graph owns it; an earlier root is destroyed).
    void SetRoot(siNode* root);
    const qkStringHashTable<siNode*>& GetNameMap() const { return m_NameMap; }
    siNode* FindNode(const qkString& name) const;
    const qkVector<siNode*>& GetLodList() const { return m_LodList; }
    // Whether the last read delivered the whole tree (a graph made in code, or not read yet: true).
    bool IsWhole() const { return m_Whole; }
    void SetWhole(bool whole) { m_Whole = whole; }
    uint32_t GetVersion() const { return m_Version; }

private:
    void MakeLodList();

    siNode* m_Root = nullptr;
    qkStringHashTable<siNode*> m_NameMap;
    qkVector<siNode*> m_LodList;
    uint32_t m_Version = VERSION;
    bool m_Whole = true;
};
