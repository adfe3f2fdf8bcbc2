// sndDebug: the on-screen table of the sound engine's 200 sound slots, for debugging.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <vector>

class qsSoundDatabase;

// Which entry plays in each slot, as what kind of sound, in which runtime state, with which volume, levels and
// priority, and which sound would be evicted first (highlighted). The game sound module owns the line buffer.
class sndDebug
{
public:
    static constexpr const char* HEADER =
        "    Name                              Type  Status Loop Mem Vol RealVol   Prio";
    static constexpr uint32_t BACKGROUND = 0xA0404040u;
    static constexpr uint32_t TEXT = 0xFFFFFFFFu;
    static constexpr uint32_t HIGHLIGHT = 0xFF00FFFFu;

    static void CreateBuffer();
    static void FreeBuffer();
    // The lines of the table's slots 0 ... n - 1 (n = 1 + the highest occupied slot), and the highlighted slot:
    // the first holding the lowest effective priority below 100, or -1.
    static std::vector<qkString> BuildLines(qsSoundDatabase& database, int32_t& highlighted);
    // Draws the table at (x, y, z) when the engine and its database exist.
    static void DrawSoundList(float x, float y, float z);
    // A runtime status by name: 1 "Free", 2 "Done", 4 "Play", 8 "Paused", 16 "hw released", else "???".
    static const char* StatusName(int32_t status);
};
