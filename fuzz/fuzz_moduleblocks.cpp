// Fuzz target of the simulation's module blocks and their files: the first byte picks the reader, the rest is its
// input: the step-state entry of a situation (read into a city, written and read back to the same bytes), the
// scheduler's SimFunctions.ini, the population display steps, or the forest module's block (read over the
// default terrain, linked, written, and read back to the same bytes).
#include "FuzzHarness.h"

#include "cLinkTable.h"
#include "cSimParameters.h"
#include "entForest.h"
#include "entForestModule.h"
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

std::vector<uint8_t> WrittenForests(entForestModule& module, cLinkTable& links)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    FUZZ_REQUIRE(module.Serialize(out));
    links.EndSave();
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

bool ReadForests(entForestModule& module, cLinkTable& links, const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (size > 0)
        input.CreateCopy(data, static_cast<uint32_t>(size));
    input.SetMode(qkSTREAM_MODE_READ);
    module.Reset();
    links.Reset();
    const bool read = module.Serialize(input);
    module.m_bLinkSituation();
    links.Free();
    return read;
}

void ForestBlock(const uint8_t* data, size_t size)
{
    static cLinkTable s_Links;
    static entForestModule s_Module(nullptr);
    cLinkTable::Publish(&s_Links);
    const bool read = ReadForests(s_Module, s_Links, data, size);
    // A block that fails leaves the grid the terrain gives, empty; one that reads links no cell (no forest
    // entity exists here), and what is written reads back to the same bytes.
    FUZZ_REQUIRE(s_Module.GetColumns() >= 0 && s_Module.GetRows() >= 0);
    for (int32_t r = 0; r < s_Module.GetRows(); ++r)
        for (int32_t c = 0; c < s_Module.GetColumns(); ++c)
            FUZZ_REQUIRE(s_Module.GetCell(c, r) == nullptr);
    if (read)
    {
        const std::vector<uint8_t> first = WrittenForests(s_Module, s_Links);
        FUZZ_REQUIRE(ReadForests(s_Module, s_Links, first.data(), first.size()));
        FUZZ_REQUIRE(WrittenForests(s_Module, s_Links) == first);
    }
    cLinkTable::Publish(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 16))
        return 0;
    switch (data[0] % 4)
    {
    case 3:
        ForestBlock(data + 1, size - 1);
        break;
    case 0:
        StepState(data + 1, size - 1);
        break;
    case 1:
        Schedule(data + 1, size - 1);
        break;
    default:
        DisplaySteps(data + 1, size - 1);
        break;
    }
    return 0;
}
