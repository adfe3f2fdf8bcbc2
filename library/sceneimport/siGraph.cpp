// siGraph: reading and writing a scene file's tree, its name map and its level-of-detail list.
#include "siGraph.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "siNode.h"

// Reads or writes a tree of siNode records behind one version number and derives two lookups from
// it. Serialize works in a fixed order: the tree first, then the name map from the tree, then the
// level-of-detail list from the map. Both lookups hold plain pointers to nodes the root owns, so
// they are only good as long as that tree stands.
siGraph::siGraph() : m_NameMap(100) {}

siGraph::~siGraph()
{
    qkDELETE(m_Root);
}

void siGraph::SetRoot(siNode* root)
{
    // Setting the same root again must stop here, or the graph would destroy the tree it is about
    // to keep.
    if (root == m_Root)
        return;
    // The lookups point into the old tree and are emptied before it goes. They are not rebuilt for
    // the new root: FindNode answers null until names are entered again.
    m_NameMap.Clear();
    m_LodList.clear();
    qkDELETE(m_Root);
    m_Root = root;
}

bool siGraph::Serialize(qkStreamIO& stream, bool createRoot, const char* source)
{
    qkPROBASE_SCOPE("siGraph::Serialize");
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (createRoot && m_Root == nullptr)
    {
        m_Root = qkNEW(qkMEM_CAT_DEFAULT, siNode);
        if (m_Root != nullptr)
            m_Root->SetName("Root");
    }
    bool whole = true;
    siReadState state;
    state.m_Source = source != nullptr ? source : "";
    uint32_t version = VERSION;
    if (stream.Serialize32(&version) != 1)
    {
        whole = false;
        if (reading)
        {
            state.m_Short = true;
            qkREPORT(qkERR_CORRUPT_DATA, "siGraph: <%s> stopped short: the stream ends in the graph's version",
                     state.m_Source);
        }
    }
    else if (m_Root != nullptr)
        whole = m_Root->Serialize(stream, 0, state);
    if (reading)
    {
        // Any version is accepted: the records carry their own.
        m_Version = version;
        m_Whole = whole;
        // The read destroyed the root's former sons, so the old entries must not outlive it.
        m_NameMap.Clear();
        if (m_Root != nullptr)
            AddNodeNameToMap(m_Root);
    }
    MakeLodList();
    return whole;
}

void siGraph::AddNodeNameToMap(siNode* node)
{
    qkPROBASE_SCOPE("siGraph::AddNodeNameToMap");
    if (node == nullptr)
        return;
    if (auto* entry = m_NameMap.FindOrInsert(node->GetName()))
        entry->m_Value = node;
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        AddNodeNameToMap(node->GetSon(i));
}

siNode* siGraph::FindNode(const qkString& name) const
{
    const auto* entry = m_NameMap.Find(name);
    return entry != nullptr ? entry->m_Value : nullptr;
}

void siGraph::MakeLodList()
{
    m_LodList.clear();
    // Walking the map, not the tree, gives one entry per name.
    for (const auto& entry : m_NameMap)
        if (entry.m_Value != nullptr && entry.m_Value->GetKind() == KIND_LOD)
            m_LodList.push_back(entry.m_Value);
}
