// Fuzz target of the scene files (".sg"): the input is read from memory as a scene, then built by the graph builder
// under a father on the null device. Every data file the node loaders ask for is recorded as they ask: none may
// leave the model's folder, and no built node lies deeper than the read allows.
#include "FuzzHarness.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "sgGraphBuilder.h"
#include "sgNode.h"
#include "siGraph.h"
#include "siNode.h"

#include <cstdint>
#include <cstring>

namespace {

const char* const s_Folder = "model/";

// Whether the name asked for lies in the model's folder: the folder, then a plain file name.
bool InModelFolder(const char* name)
{
    if (std::strncmp(name, s_Folder, std::strlen(s_Folder)) != 0)
        return false;
    const char* rest = name + std::strlen(s_Folder);
    if (*rest == 0)
        return false;
    for (const char* c = rest; *c != 0; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == '/' || *c == '\\' || *c == ':' ||
            (c[0] == '.' && c[1] == '.'))
            return false;
    return true;
}

// The loaders' opens pass through the mounted archives first: each name is checked there, and none is found.
bool Contains(const char* name)
{
    FUZZ_REQUIRE(InModelFolder(name));
    return false;
}

bool ExtractTo(const char*, qkStreamBin&, bool)
{
    return false;
}

uint32_t Depth(const sgNode* node)
{
    uint32_t deepest = 0;
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
    {
        const uint32_t below = Depth(node->GetSon(i)) + 1;
        deepest = below > deepest ? below : deepest;
    }
    return deepest;
}

uint32_t Depth(const siNode* node)
{
    uint32_t deepest = 0;
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
    {
        const uint32_t below = Depth(node->GetSon(i)) + 1;
        deepest = below > deepest ? below : deepest;
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    if (!s_Ready)
    {
        qgEngineDx::Create();
        FuzzSilenceReports({qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO, qkERR_WARNING, qkERR_ASSERT});
        FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                                  {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkFileArchiveHooks hooks;
        hooks.m_Contains = &Contains;
        hooks.m_ExtractTo = &ExtractTo;
        qkSetFileArchiveHooks(&hooks);
        s_Ready = true;
    }
    if (size > 0x10000)
        return 0;
    qkStreamBin stream;
    if (size > 0 && !stream.CreateCopy(data, static_cast<uint32_t>(size)))
        return 0;
    stream.SetMode(qkSTREAM_MODE_READ);
    siGraph graph;
    const bool whole = graph.Serialize(stream, true, "model/fuzz.sg");
    FUZZ_REQUIRE(whole == graph.IsWhole());
    FUZZ_REQUIRE(graph.GetRoot() != nullptr);
    FUZZ_REQUIRE(Depth(graph.GetRoot()) <= siNode::MAX_DEPTH);

    // Built twice by one builder: the second model starts from nothing of the first.
    sgGraphBuilder builder;
    for (int round = 0; round < 2; ++round)
    {
        sgNode father;
        builder.BuildGraph("model/fuzz.sg", graph, &father, nullptr);
        FUZZ_REQUIRE(Depth(&father) <= siNode::MAX_DEPTH + 1);
    }
    return 0;
}
