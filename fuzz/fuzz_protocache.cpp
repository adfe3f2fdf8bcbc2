// Fuzz target of the prototype cache: reads the input as a cache file into two prototype managers that
// already hold a prototype, and checks what the reader promises: a refused cache leaves the managers and the
// held prototype as they were and the table empty; an accepted one gives a table without holes, each prototype at its
// index, and writes back into a cache that reads again into the same table.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "proPrototypeCache.h"
#include "proTreeManager.h"
#include "qkMem.h"
#include "qkStreamBin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Checks an accepted table: no hole, each prototype at its index and held by one of the managers.
void CheckTable(const qkVector<proPrototype*>& table, const proPrototypeList& trees, const proPrototypeList& buildings)
{
    FUZZ_REQUIRE(!table.empty());
    for (uint32_t i = 0; i < table.size(); ++i)
    {
        FUZZ_REQUIRE(table[i] != nullptr);
        FUZZ_REQUIRE(table[i]->m_InternalID == static_cast<int32_t>(i));
        bool held = false;
        for (const proPrototypeList* list : {&trees, &buildings})
            for (uint32_t j = 0; j < list->GetCount() && !held; ++j)
                held = list->GetPrototype(j) == table[i];
        FUZZ_REQUIRE(held);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    cLinkTable links;
    cLinkTable::Publish(&links);
    {
        proTreeManager trees;
        proBuildingManager buildings;
        // A prototype of an INI design folder, there before the cache is read.
        proPrototype* held = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        held->SetName(qkString("held"));
        held->m_Level = 12345;
        buildings.AddPrototype(held);

        qkStreamBin in;
        if (size > 0)
            in.CreateCopy(data, static_cast<uint32_t>(size));
        in.SetMode(qkSTREAM_MODE_READ);
        qkVector<proPrototype*> table;
        proPrototypeCache cache(trees, buildings);
        if (!cache.Read(in, table, "fuzz input"))
        {
            FUZZ_REQUIRE(table.empty());
            FUZZ_REQUIRE(trees.GetCount() == 0);
            FUZZ_REQUIRE(buildings.GetCount() == 1 && buildings.GetPrototype(0) == held);
            // A record of its name may have been read, but a refused cache changes nothing of it.
            FUZZ_REQUIRE(std::strcmp(held->m_Name.c_str(), "held") == 0);
            FUZZ_REQUIRE(held->m_Level == 12345 && held->m_InternalID == -1);
        }
        else
        {
            CheckTable(table, trees, buildings);
            FUZZ_REQUIRE(buildings.GetPrototype(0) == held);

            // What was accepted writes back into a cache that reads again into a table of the same names.
            qkStreamBin out;
            out.SetMode(qkSTREAM_MODE_WRITE);
            uint32_t version = proPrototypeCache::DATA_VERSION;
            out.Serialize32(&version);
            links.BeginSave();
            qkVector<proPrototype*> unused;
            FUZZ_REQUIRE(cache.Serialize(out, unused));
            links.EndSave();

            proTreeManager trees2;
            proBuildingManager buildings2;
            proPrototypeCache again(trees2, buildings2);
            out.Seek(0, qkSEEK_SET);
            out.SetMode(qkSTREAM_MODE_READ);
            qkVector<proPrototype*> table2;
            FUZZ_REQUIRE(again.Read(out, table2, "fuzz output"));
            FUZZ_REQUIRE(table2.size() == table.size());
            for (uint32_t i = 0; i < table.size(); ++i)
                FUZZ_REQUIRE(table2[i]->m_Name == table[i]->m_Name);
        }
    }
    cLinkTable::Publish(nullptr);
    return 0;
}
