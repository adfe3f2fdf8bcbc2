// tcMapDimensions: the eight words of a map's size that the terrain controller keeps and saves.
#pragma once

#include <cstdint>

// Height samples per side, world units per sample and per raw height step, and the patch grid of the sector
// quad tree and the border. The record is also the whole content of the saved entry, 32 bytes in this order.
struct tcMapDimensions
{
    uint32_t m_CellsX = 192;
    uint32_t m_CellsY = 192;
    float m_CellSize = 800.0f;
    float m_HeightScale = 1.0f;
    uint32_t m_PatchSize = 8;
    uint32_t m_PatchCount = 576;
    uint32_t m_PatchesX = 24;
    uint32_t m_PatchesY = 24;

    // The sizes a map may have: samples per side and samples per patch side.
    static constexpr uint32_t MIN_CELLS = 2;
    static constexpr uint32_t MAX_CELLS = 2048;
    static constexpr uint32_t MIN_PATCH_SIZE = 1;
    static constexpr uint32_t MAX_PATCH_SIZE = 64;
    // The cell sizes and height scales a map may have: far beyond any map's, and yet every position and height
    // of the map, and the reciprocal of the cell size, stay finite numbers.
    static constexpr float MIN_CELL_SIZE = 0.001f;
    static constexpr float MAX_CELL_SIZE = 1.0e6f;
    static constexpr float MAX_HEIGHT_SCALE = 1.0e4f;

    // Patches x and y are cells / patch size (floor), the count their product.
    void ComputePatches();
    // Whether the record can describe a map: the sizes in range, the cell size and height scale finite,
    // positive and in range. A record read from a save is checked before anything is allocated for it.
    bool IsValid() const;
};
static_assert(sizeof(tcMapDimensions) == 32, "the saved record is eight 32-bit words");
