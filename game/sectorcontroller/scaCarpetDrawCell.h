// scaCarpetDrawCell: one cell of the carpet drawer, 64 x 64 terrain cells, with the carpets that reach it.
#pragma once

#include "qkVector.h"
#include "scaCarpet.h"

#include <cstdint>

class qgVBDeclaration;
class qkStreamIO;
class scaCarpetTileBuffers;

// The storage a rebuild fills for one tile before the upload, shared by every cell: vertices, indices
// and the values of the second stream.
struct scaCarpetDrawScratch
{
    qkVector<scaCarpetVertex> m_Vertices;
    qkVector<uint32_t> m_Indices;
    qkVector<uint32_t> m_Values;
};

// A square of the map and the carpets in it: the carpets whose reference point lies in the cell (their geometry
// is built here) and the carpets of other cells whose bounds overlap it, and for each carpet tile the buffers
// of its geometry. While a situation is read the lists hold saved identifiers until the drawer links them.
class scaCarpetDrawCell
{
public:
    // The version of the cell record this code writes.
    static constexpr uint32_t VERSION = 1;

    scaCarpetDrawCell() = default;
    ~scaCarpetDrawCell();
    scaCarpetDrawCell(const scaCarpetDrawCell&) = delete;
    scaCarpetDrawCell& operator=(const scaCarpetDrawCell&) = delete;

    // Reads or writes the record: version 0 holds the home list, version 1 the overlap list and then the home
    // list; each list is a count and one 32-bit carpet reference per entry, read entry by entry. A read cell
    // becomes dirty. False on a short read or a newer version.
    bool Serialize(qkStreamIO& stream);

    // Builds every tile's geometry from the home carpets, in the two stream layouts; the cell is clean after.
    void Rebuild(scaCarpetDrawScratch& scratch, const qgVBDeclaration& positionLayout,
                 const qgVBDeclaration& valueLayout);
    // Writes the value stream of every tile that holds vertices again.
    void RefillValues(scaCarpetDrawScratch& scratch);
    // Releases and deletes every tile's buffers.
    void ReleaseTiles();
    // The buffers of a tile, null when it has none.
    scaCarpetTileBuffers* GetTile(uint32_t tile) const { return tile < scaCARPET_TILE_COUNT ? m_Tiles[tile] : nullptr; }

    bool m_Dirty = true;
    bool m_Visible = true;
    bool m_Forced = false;
    uint32_t m_Reserved = 0;
    qkVector<scaCarpet*> m_Home;
    qkVector<scaCarpet*> m_Overlap;
    scaCarpetTileBuffers* m_Tiles[scaCARPET_TILE_COUNT] = {};

private:
    void ReleaseTile(uint32_t tile);
};
