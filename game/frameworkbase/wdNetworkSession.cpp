// wdNetworkSession: the program-wide network session flag.
#include "wdNetworkSession.h"

namespace {

bool s_NetworkSession = false;
bool s_NetworkHost = true;

} // namespace

bool wdIsNetworkSession()
{
    return s_NetworkSession;
}

void wdSetNetworkSession(bool on)
{
    s_NetworkSession = on;
}

bool wdIsNetworkHost()
{
    // Outside a session the stored host flag is ignored, so the answer is true even after
    // wdSetNetworkHost(false).
    return !s_NetworkSession || s_NetworkHost;
}

void wdSetNetworkHost(bool host)
{
    s_NetworkHost = host;
}
