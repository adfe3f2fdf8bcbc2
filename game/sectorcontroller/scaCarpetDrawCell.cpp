// scaCarpetDrawCell: the drawer cell's record in a situation.
#include "scaCarpetDrawCell.h"

#include "cLinkTable.h"
#include "qkMem.h"
#include "qkStreamIO.h"
#include "scaCarpetTileBuffers.h"

#include <cstdint>

namespace {

// Writing, each carpet's identifier in the save; reading, the identifiers kept in the pointers until linking.
bool SerializeList(qkStreamIO& stream, qkVector<scaCarpet*>& list)
{
    uint32_t count = uint32_t(list.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        cLinkTable* links = cLinkTable::Get();
        for (scaCarpet* carpet : list)
        {
            uint32_t identifier = links != nullptr ? links->GetIdentifier(carpet) : 0;
            if (stream.Serialize32(&identifier) != 1)
                return false;
        }
        return true;
    }
    list.clear();
    // The count from the stream is not used to reserve memory: the list grows only with entries
    // really read, and a count that is too large ends in a short read.
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t identifier = 0;
        if (stream.Serialize32(&identifier) != 1)
            return false;
        // The identifier is widened to pointer size and must not be followed before
        // scaCarpetDraw::LinkCells has replaced it.
        list.push_back(reinterpret_cast<scaCarpet*>(uintptr_t(identifier)));
    }
    return true;
}

} // namespace

bool scaCarpetDrawCell::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    uint32_t version = VERSION;
    if (stream.Serialize32(&version) != 1 || (mode == qkSTREAM_MODE_READ && version > VERSION))
        return false;
    // A version 0 record leaves the overlap list as it was, empty in a new cell. If a carpet lists
    // more than its home, the drawer's consistency check notices and registers all carpets again.
    if (version >= 1 && !SerializeList(stream, m_Overlap))
        return false;
    if (!SerializeList(stream, m_Home))
        return false;
    // The record holds no geometry, so the tiles have to be built from the linked home carpets.
    if (mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3)
        m_Dirty = true;
    return true;
}

scaCarpetDrawCell::~scaCarpetDrawCell()
{
    ReleaseTiles();
}

void scaCarpetDrawCell::ReleaseTile(uint32_t tile)
{
    if (m_Tiles[tile] == nullptr)
        return;
    m_Tiles[tile]->ReleaseTile();
    qkDELETE(m_Tiles[tile]);
    // The null pointer marks the tile as absent for GetTile and makes another release do nothing.
    m_Tiles[tile] = nullptr;
}

void scaCarpetDrawCell::ReleaseTiles()
{
    for (uint32_t tile = 0; tile < scaCARPET_TILE_COUNT; ++tile)
        ReleaseTile(tile);
}

void scaCarpetDrawCell::Rebuild(scaCarpetDrawScratch& scratch, const qgVBDeclaration& positionLayout,
                                const qgVBDeclaration& valueLayout)
{
    // Cleared before the work, so a tile dropped below is not tried again until something marks
    // the cell dirty.
    m_Dirty = false;
    for (uint32_t tile = 0; tile < scaCARPET_TILE_COUNT; ++tile)
    {
        if (m_Tiles[tile] != nullptr)
            m_Tiles[tile]->ClearCounts();
        uint32_t indexCount = 0, vertexCount = 0;
        // Counting comes first because the scratch storage must have its final size before
        // pointers into it are taken; a later resize could move it.
        for (const scaCarpet* carpet : m_Home)
            carpet->CountTile(int32_t(tile), indexCount, vertexCount);
        if (indexCount == 0 || vertexCount == 0)
        {
            // A tile no home carpet uses any more loses its buffers, so nothing of a removed
            // carpet is drawn.
            ReleaseTile(tile);
            continue;
        }
        if (m_Tiles[tile] == nullptr)
            m_Tiles[tile] = qkNEW(7, scaCarpetTileBuffers);
        scaCarpetTileBuffers& buffers = *m_Tiles[tile];
        buffers.m_IndexCount = indexCount;
        buffers.m_VertexCount = vertexCount;
        scratch.m_Vertices.resize(vertexCount);
        scratch.m_Indices.resize(indexCount);
        scratch.m_Values.resize(vertexCount);
        scaCarpetVertex* vertices = scratch.m_Vertices.data();
        uint32_t* indices = scratch.m_Indices.data();
        // The base runs on from carpet to carpet, since they share one vertex buffer: after a
        // first carpet of 4 vertices, the indices of the second start at 4.
        uint32_t base = 0;
        for (const scaCarpet* carpet : m_Home)
            carpet->FillTile(int32_t(tile), vertices, indices, base);
        uint32_t* values = scratch.m_Values.data();
        // The carpets are visited in the same order as for the vertices, because a value belongs
        // to its vertex by position alone.
        for (const scaCarpet* carpet : m_Home)
            carpet->FillValues(int32_t(tile), values);
        // A carpet that wrote other counts than it gave would leave the buffers short: its tile is not drawn.
        if (vertices != scratch.m_Vertices.data() + vertexCount || indices != scratch.m_Indices.data() + indexCount ||
            values != scratch.m_Values.data() + vertexCount)
        {
            ReleaseTile(tile);
            continue;
        }
        buffers.UploadTile(scratch.m_Vertices.data(), scratch.m_Values.data(), scratch.m_Indices.data(), positionLayout,
                           valueLayout);
    }
}

// The home list must be the one the last Rebuild used, in the same order, as the new values are
// matched to the existing vertices by position.
void scaCarpetDrawCell::RefillValues(scaCarpetDrawScratch& scratch)
{
    for (uint32_t tile = 0; tile < scaCARPET_TILE_COUNT; ++tile)
    {
        scaCarpetTileBuffers* buffers = m_Tiles[tile];
        if (buffers == nullptr || buffers->m_VertexCount == 0)
            continue;
        scratch.m_Values.resize(buffers->m_VertexCount);
        uint32_t* values = scratch.m_Values.data();
        for (const scaCarpet* carpet : m_Home)
            carpet->FillValues(int32_t(tile), values);
        if (values == scratch.m_Values.data() + buffers->m_VertexCount)
            buffers->UploadValues(scratch.m_Values.data());
    }
}
