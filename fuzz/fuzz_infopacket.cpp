// Fuzz target of the discovery datagrams as a session receives them: the input reaches a hosting machine's
// server endpoint and its client endpoint (whose answers go to the LAN browser); nothing may crash, and the
// browser keeps at most its entry limit.
#include "FuzzHarness.h"
#include "netaNetworkParams.h"
#include "netgGame.h"
#include "netgServerBrowser.h"
#include "netgSessionManager.h"
#include "pfNetHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

uint64_t s_Now = 0;

// One hosting machine for the whole run, on 127.0.0.1 with a port the system chooses; datagrams come from the
// discard port, where answers are lost.
netgSessionManager& Session()
{
    static netgSessionManager* s_Session = [] {
        auto* session = new netgSessionManager([] { return s_Now; });
        session->SetParams(netaNetworkParams());
        pfNetAddress bind;
        pfNetHost::ParseAddress("127.0.0.1", 0, bind);
        Check(session->Host(bind));
        session->GetServerGame()->m_AnswersPings = true;
        pfNetAddress known;
        pfNetHost::ParseAddress("127.0.0.1", 9, known);
        session->GetBrowser().AddServer(known);
        return session;
    }();
    return *s_Session;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    netgSessionManager& session = Session();
    s_Now += 100;
    pfNetAddress from;
    pfNetHost::ParseAddress("127.0.0.1", 9, from);
    session.HandleInfoPacket(*session.GetServerGame(), from, data, size);
    session.HandleInfoPacket(*session.GetClientGame(), from, data, size);
    session.GetBrowser().Update(s_Now);
    Check(session.GetBrowser().GetEntries().size() <= netgServerBrowser::MAX_ENTRIES);
    return 0;
}
