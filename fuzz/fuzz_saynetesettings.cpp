// Fuzz target of the saynete managers' settings files: by its first byte the rest is Carpet.ini (the carpets'
// types and walker ratio) or Street.ini (the street scenes and their delay), in a saynete folder of the process
// that holds one playable scene, "a". Whatever the file, the ratio and the delay stay numbers a manager can use,
// and every scene kept is a playable one of a plain name.
#include "FuzzHarness.h"
#include "sayBuildingManager.h"
#include "sayCarpetManager.h"
#include "saySayneteDscr.h"
#include "saySayneteType.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The saynete folder of the process, with the scene "a" (a.say and its choreography a.cho).
const std::string& Folder()
{
    static const std::string s_Folder = [] {
        const std::string folder = FuzzProcessFolder("fuzz_saynetesettings") + "/";
        const std::string say = "[CASTING]\nActor0 = bobo_man\n[CHOREGRAPHY]\nChoregraphy = a\n[CONDITION]\n"
                                "ConflictLevel = 2\n";
        const std::string cho = "[A]\nActor = 0\nType = cds\nAnimName = WALK_NEU\nStartTime = 0\nEndTime = 1\n";
        FUZZ_REQUIRE(FuzzWriteFile(folder + "a.say", reinterpret_cast<const uint8_t*>(say.data()), say.size()));
        FUZZ_REQUIRE(FuzzWriteFile(folder + "a.cho", reinterpret_cast<const uint8_t*>(cho.data()), cho.size()));
        return folder;
    }();
    return s_Folder;
}

void CheckCarpet(const std::string& folder)
{
    sayCarpetManager manager;
    const bool loaded = manager.Load(qkString(folder.c_str()));
    const float ratio = manager.GetWalkerRatio();
    FUZZ_REQUIRE(std::isfinite(ratio));
    if (!loaded)
        FUZZ_REQUIRE(manager.GetTypeCount() == 0 && ratio == sayCarpetManager::DEFAULT_RATIO);
    for (uint32_t t = 0; t < manager.GetTypeCount(); ++t)
        for (const auto& description : manager.GetType(t).m_Descriptions)
            FUZZ_REQUIRE(description != nullptr);
}

void CheckStreet(const std::string& folder)
{
    sayBuildingManager manager;
    const bool loaded = manager.Load(qkString(folder.c_str()));
    const float delay = manager.GetDelay();
    FUZZ_REQUIRE(std::isfinite(delay) && delay >= 0.0f);
    if (!loaded)
        FUZZ_REQUIRE(manager.GetSceneCount() == 0 && delay == sayBuildingManager::DEFAULT_DELAY);
    FUZZ_REQUIRE(manager.GetSceneNames().size() == manager.GetSceneCount());
    for (uint32_t s = 0; s < manager.GetSceneCount(); ++s)
    {
        FUZZ_REQUIRE(saySayneteDscr::IsPlainName(manager.GetSceneNames()[s]));
        FUZZ_REQUIRE(manager.GetScene(s).IsPlayable());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    FuzzSilenceDefaultHandler();
    if (size == 0 || size > (1u << 16))
        return 0;
    const std::string& folder = Folder();
    const bool street = (data[0] & 1) != 0;
    const std::string file = folder + (street ? sayBuildingManager::STREET_FILE : sayCarpetManager::CARPET_FILE);
    FUZZ_REQUIRE(FuzzWriteFile(file, data + 1, size - 1));
    if (street)
        CheckStreet(folder);
    else
        CheckCarpet(folder);
    return 0;
}
