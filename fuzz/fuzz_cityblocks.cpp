// Fuzz target of the city's files and blocks: the first byte picks the difficulty block (read, written and read
// back to the same bytes), the culture entry of a situation (its version word, then the culture block) or the
// town settings and scenario files.
#include "FuzzHarness.h"

#include "qkStreamBin.h"
#include "qkString.h"
#include "simCultureManager.h"
#include "simDifficulty.h"
#include "simScenarioE3.h"
#include "simTownSettings.h"
#include "wdControllerBase.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The input itself is not compared with the output: an accepted block may be written differently
// from how it came, but what was written must then read and write back unchanged.
void Difficulty(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    input.SetMode(qkSTREAM_MODE_READ);
    simDifficulty difficulty;
    difficulty.Load(nullptr, nullptr);
    if (!difficulty.Serialize(input))
        return;
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(difficulty.Serialize(first));
    // Writing left the position at the end, so the stream is rewound before it is read as input.
    first.Seek(0, qkSEEK_SET);
    first.SetMode(qkSTREAM_MODE_READ);
    simDifficulty again;
    again.Load(nullptr, nullptr);
    FUZZ_REQUIRE(again.Serialize(first));
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(again.Serialize(second));
    // Equal lengths are required first, so the memcmp below stays inside both buffers.
    FUZZ_REQUIRE(first.GetLength() == second.GetLength());
    FUZZ_REQUIRE(std::memcmp(first.GetBuffer(), second.GetBuffer(), first.GetLength()) == 0);
}

void CultureEntry(const uint8_t* data, size_t size)
{
    qkStreamBin stream;
    // An input of only the selector byte arrives here with size 0; a failed copy is then accepted
    // and the version read meets an empty stream.
    if (!stream.CreateCopy(data, uint32_t(size)) && size > 0)
        return;
    uint32_t version = 0;
    if (!wdControllerBase::ReadBlockVersion(stream, qkString("simCultureManager.situation.auto"), version))
        return;
    FUZZ_REQUIRE(version <= 38);
    simCultureManager cultures;
    // The result is ignored, since a damaged block may be refused; the version word has already
    // been consumed from the same stream.
    cultures.Serialize(stream);
}

void Files(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_cityblocks") + "/town.ini";
    if (!FuzzWriteFile(path, data, size))
        return;
    simTownSettings town;
    town.Load(path.c_str(), float(size) * 10.0f);
    // Runs one past the valid cultures at both ends, so -1 and simCULTURE_COUNT test the
    // out-of-range lookups.
    for (int32_t culture = -1; culture <= simCULTURE_COUNT; ++culture)
    {
        FUZZ_REQUIRE(town.GetLeaveDelay(culture) >= -9000000000000000000LL);
        (void)town.GetStayThreshold(culture);
    }
    simScenarioE3 scenario;
    scenario.Load(path.c_str());
    simDifficulty difficulty;
    difficulty.Load(path.c_str(), path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 16))
        return 0;
    // The selector byte is not part of the payload: a first byte of 7 gives 7 % 3 = 1, and
    // CultureEntry gets the bytes after it.
    switch (data[0] % 3)
    {
    case 0:
        Difficulty(data + 1, size - 1);
        break;
    case 1:
        CultureEntry(data + 1, size - 1);
        break;
    default:
        Files(data + 1, size - 1);
        break;
    }
    return 0;
}
