// Fuzz target of the player manager's module block: read into the eight players of a manager; a block that
// loads is written and read back. The first byte picks the data version of the situation.
#include "FuzzHarness.h"
#include "qkStreamBin.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports({qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO, qkERR_WARNING, qkERR_CORRUPT_DATA});
    if (size < 1 || size > 0x100000)
        return 0;
    wdSetLoadedVersion(data[0] % 2 == 0 ? wdDATA_VERSION : 24);
    {
        simPlayerManager players(nullptr);
        players.CreatePlayers(simPlayerManager::PLAYERS);
        players.SetCurrentPlayer(1);
        qkStreamBin input;
        input.Attach(const_cast<uint8_t*>(data + 1), uint32_t(size - 1));
        input.SetMode(qkSTREAM_MODE_READ);
        const bool ok = players.Serialize(input);
        FUZZ_REQUIRE(players.GetPlayerCount() == uint32_t(simPlayerManager::PLAYERS));
        FUZZ_REQUIRE(players.GetCurrentPlayerRecord() == players.GetPlayer(1));
        for (uint32_t i = 0; i < players.GetPlayerCount(); ++i)
            FUZZ_REQUIRE(players.GetPlayer(i)->GetHistoric() != nullptr);
        if (ok)
        {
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
                FUZZ_REQUIRE(a == b || (a != a && b != b));
            }
        }
    }
    wdSetLoadedVersion(wdDATA_VERSION);
    return 0;
}
