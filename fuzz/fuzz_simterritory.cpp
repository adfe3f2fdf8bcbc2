// Fuzz target of the territory block: the first byte picks the data version of the situation, the rest is the
// module's block, read, linked and post-linked; a block that loads is edited, written and read back.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "qkStreamBin.h"
#include "simTerritoryModule.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>

namespace {

// Data versions around the upgrades of the post-link step, and the current one.
constexpr uint32_t kVersions[] = {3, 17, 18, 20, 21, 22, wdDATA_VERSION};

bool Load(simTerritoryModule& module, cLinkTable& links, qkStreamBin& stream, uint32_t version)
{
    stream.SetMode(qkSTREAM_MODE_READ);
    links.Reset();
    wdSetLoadedVersion(version);
    const bool ok = module.Serialize(stream);
    module.m_bLinkSituation();
    module.m_bPostLinkSituation();
    links.Free();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Silenced = false;
    if (!s_Silenced)
    {
        // Damaged blocks are reported on nearly every input; the reports are not what is tested here.
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", nullptr});
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", nullptr});
        qkErrorManager::Get()->SetHandler({qkERR_CORRUPT_DATA, "Corrupt", nullptr});
        s_Silenced = true;
    }
    if (size < 1 || size > 0x40000)
        return 0;
    const uint32_t version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];

    cLinkTable links;
    cLinkTable::Publish(&links);
    {
        simTerritoryModule module(nullptr);
        qkStreamBin input;
        input.Attach(const_cast<uint8_t*>(data + 1), uint32_t(size - 1));
        const bool ok = Load(module, links, input, version);
        // Whatever was read, the link step leaves a puzzle that holds together.
        FUZZ_REQUIRE(module.IsPuzzleConsistent());
        FUZZ_REQUIRE(module.GetPlayerTerritory() != nullptr);
        if (ok && version >= 4 && module.GetCells().size() < 200)
        {
            module.AddSegment(P3f(10.0f, 10.0f, 0.0f), P3f(module.GetMapMaxX() - 10.0f, 2000.0f, 0.0f));
            FUZZ_REQUIRE(module.IsPuzzleConsistent());
            qkStreamBin saved;
            saved.SetMode(qkSTREAM_MODE_WRITE);
            wdSetLoadedVersion(wdDATA_VERSION);
            links.BeginSave();
            FUZZ_REQUIRE(module.Serialize(saved));
            links.EndSave();
            saved.Seek(0, 0);
            simTerritoryModule again(nullptr);
            FUZZ_REQUIRE(Load(again, links, saved, wdDATA_VERSION));
            FUZZ_REQUIRE(again.GetCells().size() == module.GetCells().size());
        }
    }
    cLinkTable::Publish(nullptr);
    wdSetLoadedVersion(wdDATA_VERSION);
    return 0;
}
