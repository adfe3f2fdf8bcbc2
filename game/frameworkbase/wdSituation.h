// wdSituation: the program-wide values of situation blocks: the data version and the version read last.
#pragma once

#include <cstdint>

class qkString;

// The version word written in front of every situation block (and of the prototype cache).
constexpr uint32_t wdDATA_VERSION = 38;

// The version word of the block read last; saving sets it to the data version. Modules compare it in their
// Serialize to read older layouts.
uint32_t wdGetLoadedVersion();
void wdSetLoadedVersion(uint32_t version);

// Whether the controllers' loading takes a clock sample after each module (DefaultGlobal.INI,
// [DEBUG_GLOBAL] ShowLoadingTime), and the sample taken last (milliseconds of the application clock).
bool wdIsShowLoadingTime();
void wdSetShowLoadingTime(bool on);
uint64_t wdGetLastLoadingSample();
void wdTakeLoadingSample();

// The archive entry of a module's block: "<name>.situation.auto".
void wdGetSituationBlockName(qkString& out, const char* moduleName);
