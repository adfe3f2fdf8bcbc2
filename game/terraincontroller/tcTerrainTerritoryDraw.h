// tcTerrainTerritoryDraw: a patch's territory shading: one alpha a height sample, and its draw.
#pragma once

#include "P2f.h"
#include "qkBoost.h"
#include "qmGeometry2D.h"

#include <cstdint>
#include <vector>

class qgIBDx;
class qgVBDx;
class tcTerrainPatch;
struct tcTerritoryCellView;
struct tcTerritoryMap;

// Inside the player's cells the alpha is 0; in other cells it grows with the distance to the nearest border
// shared with a player cell and reaches 255 at FADE world units; away from every cell, or in a cell that
// borders no player land, it is 255. The alphas go to a colour stream (alpha, 0, 0, 0) drawn beside the patch's
// vertices; a patch that is clear everywhere keeps no stream and draws nothing.
class tcTerrainTerritoryDraw
{
public:
    static constexpr float FADE = 4000.0f;

    struct Entry
    {
        // The cell's position in the map of the rebuild.
        uint32_t m_Cell = 0;
        std::vector<P2f> m_Outline;
        qmRect2f m_Bounds;
    };

    explicit tcTerrainTerritoryDraw(tcTerrainPatch* patch) : m_Patch(patch) {}
    ~tcTerrainTerritoryDraw();
    tcTerrainTerritoryDraw(const tcTerrainTerritoryDraw&) = delete;
    tcTerrainTerritoryDraw& operator=(const tcTerrainTerritoryDraw&) = delete;

    // The entries and alphas from the map (the module's snapshot of the territory cells).
    void Rebuild(const tcTerritoryMap& map);
    // The alphas over the patch geometry, with the index list of a patch layer.
    void Draw(qgIBDx* indices, uint32_t count) const;
    void ReleaseBuffer();

    bool IsAllClear() const { return m_AllClear; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    // The last rebuild's alphas, patch row by patch row from the top (empty before the first).
    const std::vector<uint8_t>& GetAlphas() const { return m_Alphas; }
    uint8_t AlphaAt(uint32_t column, uint32_t patchRow) const;
    const boost::shared_ptr<qgVBDx>& GetAlphaBuffer() const { return m_AlphaBuffer; }

    // The squared distance from a point to a segment.
    static float SqDistPointSegment2D(const P2f& p, const P2f& a, const P2f& b);

private:
    void Upload();

    tcTerrainPatch* m_Patch;
    std::vector<Entry> m_Entries;
    std::vector<uint8_t> m_Alphas;
    bool m_AllClear = true;
    boost::shared_ptr<qgVBDx> m_AlphaBuffer;
};
