// netCheckBlock: the desynchronisation check block a client sends each frame: named CRC-32 values of the main
// parts of the simulation.
#pragma once

#include <cstdint>
#include <vector>

// Eight records in a fixed order: seven the CRC-32 of what one part writes into a scratch stream, the last the
// city's whole state hash; each then the part's name as the core writes an 8-bit string (u32 count of the
// characters and the zero, then them).
class netCheckBlock
{
public:
    static constexpr uint32_t PART_COUNT = 8;
    static constexpr uint32_t STATE_HASH_PART = 7;
    // "MODULE/STANDING", "MODULE/ENTITY", "MODULE/PLAYER", "MODULE/SIMULATION", "MODULE/LAYERMAP",
    // "MODULE/CITOYEN", "MODULE/APPMANAGER", "MODULE/STATEHASH".
    static const char* GetPartName(uint32_t part);
    // The network's check-block builder: appends the block to out. A part that does not exist writes nothing (its
    // record holds 0), as does the state hash without a city.
    static void BuildCheckBlock(std::vector<uint8_t>& out);
};
