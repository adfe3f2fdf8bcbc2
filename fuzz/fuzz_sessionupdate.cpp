// Fuzz target of what a server sends a client's session object: the input read as an update of the session
// object, then as a run of server-to-client calls (each a 16-bit little-endian length and the message); nothing
// may crash, the table holds at most one record per player slot, and the owner index stays within it.
#include "FuzzHarness.h"
#include "netbConnection.h"
#include "netbMessage.h"
#include "netgGameType.h"
#include "netgSessionUpdate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckTable(const netgGameType& client)
{
    Check(client.GetClients().size() <= netgSessionUpdate::SLOTS);
    Check(client.GetOwner() >= -1 && client.GetOwner() < int32_t(client.GetClients().size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    static netbConnectionHost s_Host("1.00", 4, [] { return uint64_t(0); });
    netgGameType client(s_Host, false);
    netbConnection server;
    client.OnSessionUpdate(std::vector<uint8_t>(data, data + size));
    CheckTable(client);
    size_t at = 0;
    while (at + 2 <= size)
    {
        size_t length = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        if (length > size - at)
            length = size - at;
        netbRpcMessage message;
        if (netbMessage::Read(data + at, length, true, message) == netbReadResult::Ok)
            client.OnCall(server, message);
        CheckTable(client);
        at += length;
    }
    return 0;
}
