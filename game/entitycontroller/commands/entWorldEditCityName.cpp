// entWorldEdit: the city's name, renamed by a player.
#include "entWorldEdit.h"

#include "entSimulationHooks.h"
#include "qkReportError.h"
#include "simCity.h"
#include "wdMessageCodes.h"

// The tests run in order and the first that fails gives the reason for the log, so a rename by an
// unknown player is refused for that alone.
bool entWorldEdit::RenameCity(int32_t player, const qkUniString& name)
{
    const entSimulationHooks& sim = entGetSimulationHooks();
    simCity* city = simCity::Get();
    const uint32_t length = name.GetLength();
    const char* why = nullptr;
    // A length of 64 passes and 65 is refused. The null test of the city has to stand before the
    // read of its flag.
    if (player < 0 || (sim.m_PlayerExists.IsFilled() && !sim.m_PlayerExists(player)))
        why = "unknown player";
    else if (length < 1 || length > MAX_CITY_NAME)
        why = "a name of 1 to 64 characters is needed";
    else if (city == nullptr)
        why = "no city";
    else if (!city->cityNameEditable)
        why = "the city's name is fixed";
    if (why != nullptr)
    {
        qkREPORT(wdMSG_INFO, "entWorldEdit::RenameCity refused for player %d: %s", player, why);
        return false;
    }
    // The name is written after every test has passed, so a refused rename leaves the old one.
    city->cityName = name;
    return true;
}
