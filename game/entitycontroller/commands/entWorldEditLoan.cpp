// entWorldEdit: the loan a player takes from the city's loan book.
#include "entWorldEdit.h"

#include "entSimulationHooks.h"
#include "qkReportError.h"
#include "simCity.h"
#include "simEmpruntManager.h"
#include "wdMessageCodes.h"

#include <cmath>

bool entWorldEdit::TakeLoan(int32_t player, float amount)
{
    const entSimulationHooks& sim = entGetSimulationHooks();
    const simCity* city = simCity::Get();
    simEmpruntManager* loans = city != nullptr ? city->GetLoans() : nullptr;
    // The first check that fails sets the reason. The order matters: the amount is compared with
    // the book's limit only once it is known to be finite and the book to exist.
    const char* why = nullptr;
    if (sim.m_PlayerExists.IsFilled() && !sim.m_PlayerExists(player))
        why = "unknown player";
    else if (player < 0 || !std::isfinite(amount) || amount <= 0.0f)
        why = "amount not a finite number above 0";
    else if (loans == nullptr)
        why = "no loan book";
    else if (amount > loans->GetAvailableAmount())
        why = "more than the book lends";
    if (why != nullptr)
    {
        qkREPORT(wdMSG_INFO, "entWorldEdit::TakeLoan refused for player %d: %s", player, why);
        return false;
    }
    // Nothing has changed up to here. The loan is entered in the book and the same amount credited
    // to the player, so the two steps belong together. The cast holds because a negative player
    // was refused above.
    loans->AddLoan(loans->CreateLoan(amount));
    simEmpruntManager::CreditPlayer(uint32_t(player), amount);
    return true;
}
