// wdNetworkSession: the program-wide network session flag.
#include "wdNetworkSession.h"

namespace {

bool s_NetworkSession = false;

} // namespace

bool wdIsNetworkSession()
{
    return s_NetworkSession;
}

void wdSetNetworkSession(bool on)
{
    s_NetworkSession = on;
}
