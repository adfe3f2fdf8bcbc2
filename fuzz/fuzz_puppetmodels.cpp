// Fuzz target of the puppet model file (PuppetModels.ini): the input is the file, which a new puppet manager
// registers; every section names a model found (itself or the default) and loaded, every [OBJECTS] entry an
// object, and puppets made by the weights get a registered model or none.
#include "FuzzHarness.h"
#include "proPuppetIA.h"
#include "proPuppetManager.h"
#include "proPuppetModel.h"
#include "qkINI.h"
#include "qkINISection.h"
#include "qkMem.h"
#include "qkString.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    FuzzSilenceDefaultHandler();
    if (size > (1u << 16))
        return 0;
    const std::string path = FuzzProcessFolder("fuzz_puppetmodels") + "/PuppetModels.ini";
    FUZZ_REQUIRE(FuzzWriteFile(path, data, size));
    proPuppetManager manager;
    if (!manager.LoadModelFile(qkString(path.c_str())))
    {
        FUZZ_REQUIRE(manager.GetModelCount() == 0);
        return 0;
    }
    qkINI ini;
    FUZZ_REQUIRE(ini.Load(qkString(path.c_str()), true, false));
    const bool hasDefault = ini.HasSection("FARMER") || manager.FindModel(qkString("FARMER"), false) != nullptr;
    for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
    {
        const qkString section = ini.GetSectionName(i);
        if (section.IsEmpty() || ini.IsDirectiveSection(section.c_str()))
            continue;
        if (section.IsEqual(proPuppetManager::OBJECT_SECTION))
        {
            const qkINIHashTable& keys = ini.FindSection(section.c_str())->GetKeys();
            for (const qkINIHashTable::Node* key = keys.First(); key != nullptr; key = keys.Next(key))
                FUZZ_REQUIRE(manager.FindObject(qkString(key->m_Key)) != nullptr);
            continue;
        }
        proPuppetModel* model = manager.FindModel(section, true);
        FUZZ_REQUIRE(model != nullptr || !hasDefault);
        if (model != nullptr)
            FUZZ_REQUIRE(model->m_Loaded != 0);
    }
    // Puppets of the manager's own and of a scene, released and flushed, or destroyed.
    for (int i = 0; i < 8; ++i)
    {
        proPuppetIA* puppet = manager.CreatePuppet(nullptr, (i & 1) != 0);
        FUZZ_REQUIRE(puppet != nullptr);
        FUZZ_REQUIRE(puppet->m_Id >= 0 && uint32_t(puppet->m_Id) <= manager.GetModelCount());
        if ((i & 1) != 0)
        {
            manager.Detach(puppet);
            qkDELETE(puppet);
        }
        else if (i % 4 == 0)
            manager.Release(puppet);
        else
            manager.Destroy(puppet);
    }
    manager.FlushReleased();
    manager.DestroyAll();
    return 0;
}
