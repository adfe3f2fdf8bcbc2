// Fuzz target of the simulation's module blocks and their files: the first byte picks the reader, the rest is its
// input: the step-state entry of a situation (read into a city, written and read back to the same bytes), the
// scheduler's SimFunctions.ini, the population display steps, or the city hall module's block (read, built without a
// city hall, written and read back to the same numbers).
#include "FuzzHarness.h"

#include "cSimParameters.h"
#include "entCityHallModule.h"
#include "qkStreamBin.h"
#include "simCity.h"
#include "simFunction.h"
#include "simStepState.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One city for the process, in the process's own folder, with a small schedule of three entries.
simCity& City()
{
    static simCity* s_City = nullptr;
    if (s_City == nullptr)
    {
        const std::string folder = FuzzProcessFolder("fuzz_moduleblocks");
        const std::string path = folder + "/SimFunctions.ini";
        const char text[] = "[COMPUTE0]\nfunc=Compute_Land\ntime=0.01\n[COMPUTE1]\nfunc=Compute_Health\ntime=0.02\n"
                            "start=1\n[COMPUTE2]\nfunc=Compute_Safety\ntime=0\n";
        FuzzWriteFile(path, reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
        s_City = new simCity();
        s_City->GetFunctions()->InitFromFile(path.c_str());
    }
    return *s_City;
}

std::vector<uint8_t> Written(simCity& city)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(city.GetStepState().Write(city, out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

void StepState(const uint8_t* data, size_t size)
{
    simCity& city = City();
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    const bool read = city.GetStepState().Read(city, input);
    simFunction& functions = *city.GetFunctions();
    FUZZ_REQUIRE(city.GetStepClock() >= 0);
    FUZZ_REQUIRE(functions.GetEntryCount() == 0 || functions.GetRotation() < functions.GetEntryCount());
    FUZZ_REQUIRE(functions.GetCultureCursor() >= 0 && functions.GetCultureCursor() <= 5);
    FUZZ_REQUIRE(std::isfinite(functions.GetCultureActivityAccumulator()));
    city.Step(200);
    if (!read)
        return;
    // What was read is written again, and reads back to the same bytes.
    const std::vector<uint8_t> first = Written(city);
    qkStreamBin again;
    FUZZ_REQUIRE(again.CreateCopy(first.data(), uint32_t(first.size())));
    again.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(city.GetStepState().Read(city, again));
    FUZZ_REQUIRE(Written(city) == first);
}

void Schedule(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/fuzzed.ini";
    if (!FuzzWriteFile(path, data, size))
        return;
    simFunction functions;
    functions.InitFromFile(path.c_str());
    FUZZ_REQUIRE(functions.GetEntryCount() <= uint32_t(simFunction::MAX_ENTRIES));
    for (int32_t i = 0; i < 8; ++i)
        functions.Process(1000.0f);
    for (uint32_t i = 0; i < functions.GetEntryCount(); ++i)
        FUZZ_REQUIRE(std::isfinite(functions.GetEntry(i)->m_StartOffset));
}

void DisplaySteps(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/steps.ini";
    if (!FuzzWriteFile(path, data, size))
        return;
    simCity& city = City();
    cSimParameters& parameters = *city.GetParameters();
    parameters.LoadDisplaySteps(path.c_str());
    const auto& steps = parameters.GetDisplaySteps();
    FUZZ_REQUIRE(steps.size() <= 100);
    for (size_t i = 1; i < steps.size(); ++i)
        FUZZ_REQUIRE(steps[i].m_Citizens > steps[i - 1].m_Citizens);
    for (int32_t n : {-1, 0, 1, 100, 99999, 2147483647})
        (void)city.ComputeDisplayPopulation(n);
    parameters.GetDisplaySteps().clear();
}

void CityHall(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    entCityHallModule module(nullptr);
    entCityHallModule::SetLook(entCityHallModule::Look());
    const bool read = module.Serialize(input);
    const entCityHallModule::Look look = entCityHallModule::GetLook();
    for (int32_t count : {look.m_Central, look.m_Wing1, look.m_Wing2})
        FUZZ_REQUIRE(count >= 0 && count <= entCityHallModule::MAX_FLOORS);
    FUZZ_REQUIRE(module.m_bLinkSituation());
    FUZZ_REQUIRE(module.GetParts().empty());
    if (!read)
        return;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(module.Serialize(out));
    qkStreamBin again;
    FUZZ_REQUIRE(again.CreateCopy(out.GetBuffer(), out.GetLength()));
    again.SetMode(qkSTREAM_MODE_READ);
    entCityHallModule::SetLook(entCityHallModule::Look());
    FUZZ_REQUIRE(module.Serialize(again));
    FUZZ_REQUIRE(entCityHallModule::GetLook() == look);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 16))
        return 0;
    switch (data[0] % 4)
    {
    case 0:
        StepState(data + 1, size - 1);
        break;
    case 1:
        Schedule(data + 1, size - 1);
        break;
    case 2:
        DisplaySteps(data + 1, size - 1);
        break;
    default:
        CityHall(data + 1, size - 1);
        break;
    }
    return 0;
}
