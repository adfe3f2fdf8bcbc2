// Fuzz target of the levels' victories files (XML): the input is the file, which a scoring module that already
// holds victories reads; a refused file leaves the victories as they were, and accepted victories save a file
// that reads back into another module and saves the same file again.
#include "FuzzHarness.h"
#include "qkString.h"
#include "qpPropertyManager.h"
#include "simScoringModule.h"
#include "simScoringObjectiveCat.h"
#include "simScoringVictory.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool SetUpOnce()
{
    static bool s_Ready = false;
    if (s_Ready)
        return true;
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    FuzzSilenceDefaultHandler();
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    if (manager == nullptr)
        return false;
    s_Ready = true;
    return s_Ready;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The victories as the module saves them.
std::string Saved(simScoringModule& scoring, const std::string& path)
{
    FUZZ_REQUIRE(scoring.SaveVictories(path.c_str()));
    return FileText(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16) || !SetUpOnce())
        return 0;
    const std::string folder = FuzzProcessFolder("fuzz_victories");
    const std::string level = folder + "/level.xml";
    FUZZ_REQUIRE(FuzzWriteFile(level, data, size));

    // A module whose gold medal already asks for a population of 65.
    simScoringModule scoring(nullptr);
    scoring.GetVictory(2)->GetObjective(2)->SetCategory(E_SCO_Category_Population);
    scoring.GetVictory(2)->GetObjective(2)->m_Value = 65.0f;
    const std::string before = Saved(scoring, folder + "/before.xml");
    if (!scoring.LoadVictories(level.c_str()))
    {
        FUZZ_REQUIRE(Saved(scoring, folder + "/refused.xml") == before);
        return 0;
    }
    const std::string first = Saved(scoring, folder + "/first.xml");
    simScoringModule second(nullptr);
    FUZZ_REQUIRE(second.LoadVictories((folder + "/first.xml").c_str()));
    FUZZ_REQUIRE(Saved(second, folder + "/second.xml") == first);
    return 0;
}
