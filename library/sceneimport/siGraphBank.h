// siGraphBank: the program-wide cache of imported scene files, each read once and shared by every builder.
#pragma once

#include "qkBoost.h"
#include "qkStringHashTable.h"

class qkString;
class siGraph;

// A map from the lower-cased file name to its graph. Made on first use and handed to the core's singleton list;
// entries stay until the program ends. A file that cannot be opened is reported once ("failed to open file
// <%s>") and cached as a graph whose root "Root" has no sons and which is not whole, so that it is never read
// again; a file that stopped short is cached with what was read, reported once by its read.
class siGraphBank
{
public:
    siGraphBank();
    // Forgets the program-wide pointer and lets go of every graph.
    virtual ~siGraphBank();
    siGraphBank(const siGraphBank&) = delete;
    siGraphBank& operator=(const siGraphBank&) = delete;

    static siGraphBank* GetInstance();
    // The graph of the file, read through the name as given the first time any spelling of it is asked. Empty
    // only when the memory manager refuses (it has said why).
    boost::shared_ptr<siGraph> GetGraph(const qkString& fileName);
    uint32_t GetCount() const { return m_Graphs.Size(); }

private:
    qkStringHashTable<boost::shared_ptr<siGraph>> m_Graphs;
};
