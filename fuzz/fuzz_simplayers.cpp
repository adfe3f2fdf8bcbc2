// Fuzz target of the player manager's module block: read into the eight players of a manager; a block that
// loads is written and read back. The first byte picks the data version of the situation, or (2 and 3 modulo 4)
// a player's statistics history alone, whose block is read, sampled, written and read back to the same bytes.
#include "FuzzHarness.h"
#include "qkStreamBin.h"
#include "simPlayer.h"
#include "simPlayerHistoric.h"
#include "simPlayerManager.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Written(simPlayerHistoric& historic)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(historic.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

// The size and write position checks run whether or not the block loaded, so a failed read must
// still leave a history that can be sampled. Only a block that loaded goes on to the byte
// comparison.
void Historic(const uint8_t* data, size_t size)
{
    simPlayerHistoric historic;
    qkStreamBin input;
    input.Attach(const_cast<uint8_t*>(data), uint32_t(size));
    input.SetMode(qkSTREAM_MODE_READ);
    const bool ok = historic.Serialize(input);
    for (uint32_t s = 0; s < simPlayerHistoric::SERIES; ++s)
        FUZZ_REQUIRE(historic.GetSeries(s).size() == simPlayerHistoric::SAMPLES);
    (void)historic.IsPopulationFalling();
    // The month passed always differs from the last one recorded: a last month of 0 gives 1, and
    // any other, such as 7, gives 0.
    historic.Sample(historic.GetLastMonth() == 0 ? 1 : 0);
    // After a sample the position is never 0, and it may equal SAMPLES, one past the last index of
    // a series.
    FUZZ_REQUIRE(historic.GetWritePosition() >= 1 && historic.GetWritePosition() <= simPlayerHistoric::SAMPLES);
    (void)historic.IsPopulationFalling();
    if (!ok)
        return;
    const std::vector<uint8_t> first = Written(historic);
    qkStreamBin again;
    FUZZ_REQUIRE(again.CreateCopy(first.data(), uint32_t(first.size())));
    again.SetMode(qkSTREAM_MODE_READ);
    simPlayerHistoric back;
    FUZZ_REQUIRE(back.Serialize(again));
    FUZZ_REQUIRE(Written(back) == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports({qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO, qkERR_WARNING, qkERR_CORRUPT_DATA});
    // The first byte is read below, so an empty input has to leave here.
    if (size < 1 || size > 0x100000)
        return 0;
    if (data[0] % 4 >= 2)
    {
        Historic(data + 1, size - 1);
        return 0;
    }
    // Only remainders 0 and 1 get here: a first byte of 4 reads under the current version, 5 under
    // version 24.
    wdSetLoadedVersion(data[0] % 2 == 0 ? wdDATA_VERSION : 24);
    {
        simPlayerManager players(nullptr);
        players.CreatePlayers(simPlayerManager::PLAYERS);
        players.SetCurrentPlayer(1);
        qkStreamBin input;
        input.Attach(const_cast<uint8_t*>(data + 1), uint32_t(size - 1));
        input.SetMode(qkSTREAM_MODE_READ);
        const bool ok = players.Serialize(input);
        // These hold for a failed read too: the block may change neither the number of players nor
        // which one is current.
        FUZZ_REQUIRE(players.GetPlayerCount() == uint32_t(simPlayerManager::PLAYERS));
        FUZZ_REQUIRE(players.GetCurrentPlayerRecord() == players.GetPlayer(1));
        for (uint32_t i = 0; i < players.GetPlayerCount(); ++i)
            FUZZ_REQUIRE(players.GetPlayer(i)->GetHistoric() != nullptr);
        if (ok)
        {
            // The input may have been read under version 24; the write and the read back both run
            // under the current one.
            wdSetLoadedVersion(wdDATA_VERSION);
            qkStreamBin saved;
            saved.SetMode(qkSTREAM_MODE_WRITE);
            FUZZ_REQUIRE(players.Serialize(saved));
            saved.Seek(0, 0);
            saved.SetMode(qkSTREAM_MODE_READ);
            simPlayerManager again(nullptr);
            again.CreatePlayers(simPlayerManager::PLAYERS);
            FUZZ_REQUIRE(again.Serialize(saved));
            for (uint32_t i = 0; i < players.GetPlayerCount(); ++i)
            {
                const float a = players.GetPlayer(i)->GetMoney();
                const float b = again.GetPlayer(i)->GetMoney();
                // NaN never equals itself, so a != a is true only for NaN; a NaN amount that comes
                // back as NaN counts as kept.
                FUZZ_REQUIRE(a == b || (a != a && b != b));
            }
        }
    }
    // The history branch returns before any version is set, so a 24 left here would carry over
    // into a later input.
    wdSetLoadedVersion(wdDATA_VERSION);
    return 0;
}
