// Fuzz target of the tree descriptions (.spt): the input is loaded and computed as a tree model is, and every
// tree that computes keeps the runtime's promises at 20 levels of detail, builds its render data and draws each
// part once on the null device; a refused one names its line.
#include "FuzzHarness.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "stTreeInstanceData.h"
#include "vhTreeInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 80 * 1024)
        return 0;
    static bool s_Ready = false;
    if (!s_Ready)
    {
        // The render data draws on the engine's null device with vertex programs; the reports are silenced.
        // The textures the descriptions name are mostly missing: the stream's report of that is silenced too.
        FuzzSilenceReports({qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO, 0x80000020u});
        qgEngineDx::Create();
        qgEngineDx::Get()->SetPixelShaderVersion(0xFFFF0101u);
        s_Ready = true;
    }
    pfTreeRuntime::SetTextureFlip(true);
    pfTreeRuntime tree;
    tree.LoadTree(data, uint32_t(size), "fuzz.spt");
    tree.SetBranchLightingMethod(pfTreeRuntime::LIGHT_DYNAMIC);
    tree.SetLeafWindMethod(pfTreeRuntime::WIND_GPU);
    tree.SetLocalMatrices(0, 4);
    tree.SetNumLeafRockingGroups(1);
    tree.SetTreeSize(0.0f, 0.0f);
    tree.SetLeafRockingState(true);
    if (!tree.Compute(nullptr, uint32_t(size), true))
    {
        // A refusal is "fuzz.spt:<line>: <text>".
        const char* error = pfTreeRuntime::GetCurrentError();
        FUZZ_REQUIRE(std::strncmp(error, "fuzz.spt:", 9) == 0);
        int line = 0;
        FUZZ_REQUIRE(std::sscanf(error + 9, "%d", &line) == 1 && line >= 1);
        return 0;
    }
    const std::string broken = vhCheckTreeInvariants(tree, 20);
    if (!broken.empty())
        std::fprintf(stderr, "fuzz_treedesc: %s\n", broken.c_str());
    FUZZ_REQUIRE(broken.empty());
    std::unique_ptr<pfTreeRuntime> instance(tree.MakeInstance());
    FUZZ_REQUIRE(instance != nullptr && vhSameTreeBytes(tree, *instance));
    // The render data of the model, each part drawn once at full detail.
    stTreeInstanceData renderData;
    const int32_t silhouette[2] = {0, 0};
    renderData.Init(tree, nullptr, "fuzz.spt", "", "", silhouette);
    tree.SetLodLevel(1.0f);
    const float position[3] = {0.0f, 0.0f, 0.0f};
    renderData.BeginBranch(tree);
    renderData.RenderBranch(tree, 0, position);
    renderData.BeginFronds(tree);
    renderData.RenderFronds(tree, 0.0f, 0, position);
    renderData.BeginLeaves(tree);
    renderData.RenderLeaves(tree, 0.0f, position);
    FUZZ_REQUIRE(renderData.m_LeafCounts.size() == renderData.m_LeafVBs.size());
    renderData.ReleaseBuffers();
    return 0;
}
