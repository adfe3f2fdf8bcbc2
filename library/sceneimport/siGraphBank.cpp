// siGraphBank: looking up, reading and keeping scene files.
#include "siGraphBank.h"

#include "qkFile.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkString.h"
#include "siGraph.h"
#include "siNode.h"

namespace {

// Caches each scene file's graph under its lower-cased name and shares it through counted
// pointers. GetInstance makes the one bank on demand, and GetGraph answers from the map or reads
// the file and enters the result. Failed reads are entered as well, so a caller has to ask the
// graph itself whether it is whole.
siGraphBank* s_Bank = nullptr;

} // namespace

siGraphBank::siGraphBank() : m_Graphs(100) {}

siGraphBank::~siGraphBank()
{
    // Another bank may hold the program-wide pointer; only the bank it names clears it.
    if (s_Bank == this)
        s_Bank = nullptr;
}

siGraphBank* siGraphBank::GetInstance()
{
    if (s_Bank == nullptr)
    {
        s_Bank = qkNEW(qkMEM_CAT_DEFAULT, siGraphBank);
        qkGlobals::AddSingleton(s_Bank);
    }
    return s_Bank;
}

boost::shared_ptr<siGraph> siGraphBank::GetGraph(const qkString& fileName)
{
    qkPROBASE_SCOPE("siGraphBank::GetGraph");
    qkString key = fileName;
    key.MakeLower();
    if (const auto* found = m_Graphs.Find(key))
        return found->m_Value;
    boost::shared_ptr<siGraph> graph = qkSHARED_NEW(qkMEM_CAT_DEFAULT, siGraph);
    if (!graph)
        return graph;
    qkFile file;
    if (file.Open(fileName.c_str(), "rb"))
    {
        file.SetMode(qkSTREAM_MODE_READ);
        // The result is not needed here: the graph records it for IsWhole.
        graph->Serialize(file, true, fileName.c_str());
        file.Close();
    }
    else
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", fileName.c_str());
        siNode* root = qkNEW(qkMEM_CAT_DEFAULT, siNode);
        if (root != nullptr)
            root->SetName("Root");
        graph->SetRoot(root);
        graph->SetWhole(false);
    }
    if (auto* node = m_Graphs.FindOrInsert(key))
        node->m_Value = graph;
    return graph;
}
