// Fuzz target of the tree descriptions (.spt): the input is loaded and computed as a tree model is, and every
// tree that computes keeps the runtime's promises at 20 levels of detail; a refused one names its line.
#include "FuzzHarness.h"
#include "pfTreeRuntime.h"
#include "vhTreeInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 80 * 1024)
        return 0;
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
    return 0;
}
