// Fuzz target of the city rules' INI files: the first byte picks scenario.ini (loaded, enabled and run for a few
// ticks of game time with two players), town.ini or Difficulty.ini; whatever the text, the values stay in range.
#include "FuzzHarness.h"

#include "simDifficulty.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScenarioCondition.h"
#include "simScenarioE3.h"
#include "simScenarioEvent.h"
#include "simTownSettings.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

std::string Path(const char* name)
{
    return FuzzProcessFolder("fuzz_ruleini") + "/" + name;
}

simPlayerManager& Players()
{
    static simPlayerManager s_Players(nullptr);
    // The players outlive the input and are shared by later ones, so they are created only once.
    if (s_Players.GetPlayerCount() == 0)
    {
        s_Players.CreatePlayers(2);
        s_Players.SetCurrentPlayer(1);
    }
    return s_Players;
}

void Scenario(const uint8_t* data, size_t size)
{
    const std::string path = Path("scenario.ini");
    if (!FuzzWriteFile(path, data, size))
        return;
    // Set for every input because the players are shared; the file's length picks the sum, 50
    // bytes giving 5000.
    Players().GetPlayer(1)->SetMoney(float(size) * 100.0f);
    simScenarioE3 scenario;
    if (!scenario.Load(path.c_str()))
        return;
    scenario.SetScenarioFlag(true);
    // Twelve updates of 400 make 4800 in all.
    for (int32_t tick = 0; tick < 12; ++tick)
        scenario.Update(400);
    // An index equal to the number of objectives is allowed: with three objectives, 3 passes and 4
    // fails.
    FUZZ_REQUIRE(scenario.m_CurrentObjective >= 0 &&
                 uint32_t(scenario.m_CurrentObjective) <= scenario.m_Objectives.size());
    for (const simScenarioConditionGroup* group : scenario.m_Objectives)
    {
        // The result must be exactly one of these values; 0 or a combination such as 3 fails.
        FUZZ_REQUIRE(group->m_Result == 1 || group->m_Result == 2 || group->m_Result == 4);
        for (const simScenarioCondition* condition : group->m_Conditions)
            FUZZ_REQUIRE(condition->m_Operator >= -1 && condition->m_Operator <= 4 && condition->m_Counter >= 0);
    }
    for (const simScenarioEvent* event : scenario.m_Events)
        FUZZ_REQUIRE(event->m_Kind <= 1 && event->m_Armed <= 1);
    // Reset comes after the checks above, since they look at the state the updates left. The
    // accumulator must be exactly zero, with no remainder carried over.
    scenario.Reset();
    FUZZ_REQUIRE(scenario.m_CurrentObjective == 0 && scenario.m_SecondAccumulator == 0.0f);
}

void Town(const uint8_t* data, size_t size)
{
    const std::string path = Path("town.ini");
    if (!FuzzWriteFile(path, data, size))
        return;
    simTownSettings town;
    // The outcome of loading is not looked at, so the thresholds must hold for a refused file too.
    // Only NaN fails; an infinite threshold passes.
    town.Load(path.c_str(), 720.0f);
    for (int32_t culture = 0; culture < 6; ++culture)
        FUZZ_REQUIRE(!std::isnan(town.GetStayThreshold(culture)));
}

void Difficulty(const uint8_t* data, size_t size)
{
    const std::string path = Path("Difficulty.ini");
    if (!FuzzWriteFile(path, data, size))
        return;
    simDifficulty difficulty;
    difficulty.Load(path.c_str(), nullptr);
    // Neither the number of settings nor the level may depend on the text.
    FUZZ_REQUIRE(difficulty.GetSettingCount() == simDifficulty::SETTING_COUNT);
    FUZZ_REQUIRE(difficulty.GetLevel() == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    // The first byte is needed for the choice below; an input of that byte alone tests an empty
    // file.
    if (size < 1 || size > (1u << 16))
        return 0;
    // A first byte of 7 leaves remainder 1 and so tests town.ini.
    switch (data[0] % 3)
    {
    case 0:
        Scenario(data + 1, size - 1);
        break;
    case 1:
        Town(data + 1, size - 1);
        break;
    default:
        Difficulty(data + 1, size - 1);
        break;
    }
    return 0;
}
