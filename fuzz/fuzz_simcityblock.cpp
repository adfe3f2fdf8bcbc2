// Fuzz target of the city's saved block: the input is read into a fresh city with its loans, objectives,
// event script and citizens; the city then runs a step, and a block read whole is written, read back and written
// again to the same bytes.
#include "FuzzHarness.h"

#include "qkStreamBin.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simObjectifManager.h"
#include "simScriptObjectif.h"
#include "simService.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A fresh city for every input, so that no input inherits what the one before it read (a block of an old version
// reads only part of the city) and each crash shows alone; the last lives until the process ends.
simCity& FreshCity()
{
    static std::unique_ptr<simCity> s_City;
    static bool s_Folder = false;
    if (!s_Folder)
    {
        FuzzProcessFolder("fuzz_simcityblock");
        s_Folder = true;
    }
    s_City.reset();
    s_City = std::make_unique<simCity>();
    return *s_City;
}

std::vector<uint8_t> Written(simCity& city)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(city.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

void CheckSeries(const simService& series)
{
    uint32_t levels = 0;
    for (const simService* level = &series; level != nullptr; level = level->GetLevel())
    {
        FUZZ_REQUIRE(++levels <= simService::MAX_LEVELS);
        FUZZ_REQUIRE(level->GetSize() <= simService::MAX_SIZE);
        FUZZ_REQUIRE(level->GetValues().size() == level->GetSize());
        FUZZ_REQUIRE(level->GetPosition() <= level->GetSize());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    simCity& city = FreshCity();
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 20))
        return 0;
    const bool read = city.Serialize(input);
    FUZZ_REQUIRE(std::isfinite(city.GetTime()) && city.GetTime() >= 0.0f);
    CheckSeries(city.GetCitySeries());
    for (uint32_t array = 0; array < simCity::CULTURE_SERIES_ARRAYS; ++array)
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
            CheckSeries(city.GetCultureSeries(array, c));
    const simEventScript& events = *city.GetEventScript();
    for (uint32_t i = 0; i < events.GetActiveCount(); ++i)
        FUZZ_REQUIRE(events.GetActive(i)->m_Arguments.size() <= simScriptEvent::MAX_ARGUMENTS);
    for (uint32_t i = 0; i < simObjectifManager::OBJECTIVE_COUNT; ++i)
        FUZZ_REQUIRE(city.GetObjectives()->GetObjective(i)->GetEntryCount() <= simScriptObjectif::ENTRY_COUNT);
    if (!read)
        return 0;
    // What was read is written again, reads back, and writes the same bytes.
    const std::vector<uint8_t> first = Written(city);
    qkStreamBin again;
    FUZZ_REQUIRE(again.CreateCopy(first.data(), uint32_t(first.size())));
    again.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(city.Serialize(again));
    FUZZ_REQUIRE(Written(city) == first);
    // The loaded city runs: its events, loans and objectives take a step and a month.
    city.Step(200);
    const uint32_t loans = city.GetLoans()->GetLoanCount();
    city.GetLoans()->PayInstalments(1);
    FUZZ_REQUIRE(city.GetLoans()->GetLoanCount() <= loans);
    return 0;
}
