// The pinned runs: the tiny, S and M cities at x1 and x30, with the native and the script formulas, give the state
// hash of every tick and the save bytes kept in the fixtures, which the simulation gave before its speed work.
// The test binary with VH_PIN_CITY_HASHES naming a folder writes the files there instead of comparing: only when
// a change of the results is meant.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace simrunpins {

// One pinned run: the city, its speed factor, the formulas, the ticks that the sanitizer build runs of it (0:
// none) and the tick after which the save is made (M x1 fills past tick 1500).
struct Pin
{
    const char* m_City;
    int m_Speed;
    const char* m_Formulas;
    uint32_t m_SlowTicks;
    uint32_t m_SaveTick;
};

// The fills end at tick 332 (tiny x1), 33 (tiny x30), 1180 (S x1), 60 (S x30), 1664 (M x1) and 494 (M x30, whose
// downwind fires keep it short of full): under the sanitizers the runs go a little past the fill of the small
// cities; the optimised build runs every tick.
const Pin s_Pins[] = {
    {"tiny", 1, "native", 700, 1500},  {"tiny", 1, "script", 400, 1500}, {"tiny", 30, "native", 200, 1500},
    {"tiny", 30, "script", 100, 1500}, {"S", 1, "native", 0, 1500},      {"S", 1, "script", 0, 1500},
    {"S", 30, "native", 100, 1500},    {"S", 30, "script", 0, 1500},     {"M", 1, "native", 0, 2000},
    {"M", 1, "script", 0, 2000},       {"M", 30, "native", 0, 2000},     {"M", 30, "script", 0, 2000},
};
const uint32_t kTicks = 3000;

#if VH_SIMRUN_SLOW
const bool s_Slow = true;
#else
const bool s_Slow = false;
#endif

std::string NameOf(const Pin& pin)
{
    return std::string(pin.m_City) + "-x" + std::to_string(pin.m_Speed) + "-" + pin.m_Formulas;
}

uint64_t Fnv64(const std::string& bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A run's record: the save line ("save TICK SIZE FNV") and one "TICK HASH" line per reported tick.
struct Record
{
    std::string m_Save;
    std::vector<std::string> m_Ticks;
};

Record ReadRecord(const std::string& text)
{
    Record record;
    std::istringstream in(text);
    std::string line;
    if (std::getline(in, line))
        record.m_Save = line;
    while (std::getline(in, line))
        if (!line.empty())
            record.m_Ticks.push_back(line);
    return record;
}

// Runs the pin for that many ticks (with the save when the run reaches its tick) in a folder of its own.
struct Outcome
{
    vhRunResult m_Run;
    Record m_Record;
};

Outcome RunPin(const Pin& pin, uint32_t ticks, const std::filesystem::path& root)
{
    const std::string name = NameOf(pin);
    const std::filesystem::path folder = root / name;
    std::filesystem::create_directories(folder);
    std::vector<std::string> args = {VH_SIMRUN,
                                     "--city",
                                     pin.m_City,
                                     "--speed",
                                     std::to_string(pin.m_Speed),
                                     std::string("--") + pin.m_Formulas,
                                     "--ticks",
                                     std::to_string(ticks),
                                     "--hash-every",
                                     "1",
                                     "--data",
                                     VH_DATA_DIR,
                                     "--work",
                                     (folder / "work").string()};
    const bool saves = ticks >= pin.m_SaveTick;
    if (saves)
        args.insert(args.end(), {"--save", std::to_string(pin.m_SaveTick), (folder / "pin.vhs").string()});
    Outcome outcome;
    outcome.m_Run = vhRunProgram(args, folder, folder);
    if (saves)
    {
        const std::string bytes = ReadFile(folder / "pin.vhs");
        char line[80];
        std::snprintf(line, sizeof line, "save %u %zu %016llx", pin.m_SaveTick, bytes.size(),
                      static_cast<unsigned long long>(Fnv64(bytes)));
        outcome.m_Record.m_Save = line;
    }
    std::istringstream in(outcome.m_Run.m_Output);
    for (std::string line; std::getline(in, line);)
    {
        unsigned tick = 0;
        const size_t at = line.find(" hash ");
        if (std::sscanf(line.c_str(), "tick %u ", &tick) == 1 && at != std::string::npos)
            outcome.m_Record.m_Ticks.push_back(std::to_string(tick) + " " + line.substr(at + 6, 8));
    }
    return outcome;
}

// The pinned record up to that tick; the first difference named.
void ExpectPinned(const Pin& pin, const Outcome& outcome, uint32_t ticks)
{
    SCOPED_TRACE(NameOf(pin));
    ASSERT_EQ(outcome.m_Run.m_Exit, 0) << outcome.m_Run.m_Output.substr(0, 2000)
                                       << outcome.m_Run.m_Errors.substr(0, 2000);
    const Record pinned =
        ReadRecord(ReadFile(std::filesystem::path(VH_FIXTURES_DIR) / "cityhashes" / (NameOf(pin) + ".txt")));
    ASSERT_FALSE(pinned.m_Ticks.empty()) << "no pinned record of " << NameOf(pin);
    std::vector<std::string> expected;
    for (const std::string& line : pinned.m_Ticks)
        if (std::strtoul(line.c_str(), nullptr, 10) <= ticks)
            expected.push_back(line);
    ASSERT_FALSE(expected.empty()) << "the run of " << ticks << " ticks ends before the fill";
    const std::vector<std::string>& got = outcome.m_Record.m_Ticks;
    size_t i = 0;
    while (i < expected.size() && i < got.size() && expected[i] == got[i])
        ++i;
    EXPECT_TRUE(i == expected.size() && i == got.size())
        << "the tick hashes differ from tick record " << i << ": pinned '"
        << (i < expected.size() ? expected[i] : "(end)") << "', run '" << (i < got.size() ? got[i] : "(end)") << "'";
    if (ticks >= pin.m_SaveTick)
    {
        EXPECT_EQ(outcome.m_Record.m_Save, pinned.m_Save) << "the save's bytes differ";
    }
}

class SimrunPinnedHashesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_MESSAGEBOX", "headless", 1);
        ASSERT_TRUE(m_Temp.Make("SimrunPinnedHashes"));
    }

    vhTempFolder m_Temp;
};

// Every build: under the sanitizers a few of the runs to a little past their fill; the optimised build runs
// the tiny and S cities whole (the M runs are the whole check's).
TEST_F(SimrunPinnedHashesTest, TheRunsGiveThePinnedHashesAndSaves)
{
    std::vector<const Pin*> pins;
    std::vector<uint32_t> ticks;
    for (const Pin& pin : s_Pins)
    {
        const uint32_t count = s_Slow ? pin.m_SlowTicks : (std::string(pin.m_City) == "M" ? 0u : kTicks);
        if (count == 0)
            continue;
        pins.push_back(&pin);
        ticks.push_back(count);
    }
    std::vector<std::future<Outcome>> runs;
    for (size_t i = 0; i < pins.size(); ++i)
        runs.push_back(std::async(std::launch::async, RunPin, std::cref(*pins[i]), ticks[i], m_Temp.Path()));
    for (size_t i = 0; i < pins.size(); ++i)
        ExpectPinned(*pins[i], runs[i].get(), ticks[i]);
}

// The whole check, every run to tick 3000 with its save, six at a time; `make test-release` runs it (the M
// runs take minutes). With VH_PIN_CITY_HASHES it writes the records into that folder instead.
TEST_F(SimrunPinnedHashesTest, DISABLED_EveryRunWholeGivesThePinnedHashesAndSave)
{
    const char* pinTo = std::getenv("VH_PIN_CITY_HASHES");
    const size_t count = std::size(s_Pins);
    std::vector<Outcome> outcomes(count);
    for (size_t first = 0; first < count; first += 6)
    {
        std::vector<std::future<Outcome>> runs;
        for (size_t i = first; i < count && i < first + 6; ++i)
            runs.push_back(std::async(std::launch::async, RunPin, std::cref(s_Pins[i]), kTicks, m_Temp.Path()));
        for (size_t i = first; i < count && i < first + 6; ++i)
            outcomes[i] = runs[i - first].get();
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (pinTo == nullptr)
        {
            ExpectPinned(s_Pins[i], outcomes[i], kTicks);
            continue;
        }
        ASSERT_EQ(outcomes[i].m_Run.m_Exit, 0) << NameOf(s_Pins[i]);
        std::ofstream file(std::filesystem::path(pinTo) / (NameOf(s_Pins[i]) + ".txt"), std::ios::binary);
        file << outcomes[i].m_Record.m_Save << "\n";
        for (const std::string& line : outcomes[i].m_Record.m_Ticks)
            file << line << "\n";
    }
}

} // namespace simrunpins
