// netaUtils: the network's utilities: its controller, the last player name joined or left, the session seed and
// the statistics log.
#pragma once

#include "qkUniString.h"

#include <cstdint>

class netaNetworkController;
class netaStatsLog;

class netaUtils
{
public:
    // Started first by the controller's Init: the seed from the time in seconds, the log emptied at path.
    static void Start(netaNetworkController* controller, const char* path, uint32_t seed);
    // Freed first by the controller's Shutdown: the log is flushed.
    static void Shutdown();
    static bool IsStarted();

    static netaNetworkController* GetController();
    static netaStatsLog* GetStatsLog();
    static uint32_t GetSessionSeed();
    // A client takes the seed the server sends with every player that joins.
    static void SetSessionSeed(uint32_t seed);
    static const qkUniString& GetLastPlayerName();
    static void SetLastPlayerName(const qkUniString& name);
    // A line of the statistics log, when the log runs.
    static void AddLine(const char* text, bool toDebugger = true, bool stamped = true);
    // A formatted line, stamped and copied to the debugger output.
    static void AddLineFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
