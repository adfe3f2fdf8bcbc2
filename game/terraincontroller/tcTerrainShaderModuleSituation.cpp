// tcTerrainShaderModule: the module's block (set number and the patches' layer weights) and its link step.
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "tcTerrainController.h"
#include "tcTerrainDraw.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <vector>

namespace {

// Saves and loads the terrain's set number and the layer weights of its patches, with one code
// path for both directions at the start of the block. A version number decides which fields
// follow, so older data is still read. On reading, the patches are rebuilt first; the weights are
// kept only when the stored layers match the current ones and all records have been read. Old
// layouts are skipped byte by byte so that the stream stands at the right place for what comes
// next.
bool IsReading(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    return mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3;
}

// Skips bytes of the stream, false when fewer are left.
bool Skip(qkStreamIO& stream, uint64_t bytes)
{
    // Tested before anything is read, so a stream that is too short is not moved at all.
    if (bytes > stream.GetRemaining())
        return false;
    uint8_t buffer[4096];
    while (bytes > 0)
    {
        // Reads in pieces of the buffer's size: 10000 bytes go as 4096, 4096 and 1808.
        const uint32_t step = uint32_t(std::min<uint64_t>(bytes, sizeof(buffer)));
        if (stream.Read(buffer, 1, step) != step)
            return false;
        bytes -= step;
    }
    return true;
}

} // namespace

// The order of the fields is the format: version, cell size, set number, then the layer data.
// False means that a read or write failed on the way.
bool tcTerrainShaderModule::Serialize(qkStreamIO& stream)
{
    qkProbaseScope scope("tcTerrainShaderModule::m_bSerializeSituation");
    const bool reading = IsReading(stream);
    uint32_t version = VERSION;
    // On reading, the stored version replaces the current one, so the tests below follow the data
    // and not the code.
    if (reading ? stream.Read(&version, 4, 1) != 1 : stream.Write(&version, 4, 1) != 1)
        return false;
    if (version >= 5)
    {
        float cellSize = tcTerrainController::GetDefaultCellSize();
        if (reading ? stream.Read(&cellSize, 4, 1) != 1 : stream.Write(&cellSize, 4, 1) != 1)
            return false;
        // The default is changed only after a full read, and before the patches are rebuilt. Data
        // below version 5 leaves it as it is.
        if (reading)
            tcTerrainController::SetDefaultCellSize(cellSize);
    }
    if (version >= 2 && (reading ? stream.Read(&m_SetNumber, 4, 1) != 1 : stream.Write(&m_SetNumber, 4, 1) != 1))
        return false;
    if (reading)
    {
        // The loading mode holds while the patches are rebuilt; the normal mode returns at the
        // end.
        m_RenderMode = RENDER_LOADING;
        RebuildPatches(version >= 4 ? &stream : nullptr);
        // Version 2 carries 404 bytes for each patch, which are not used. The patch count is known
        // only after the rebuild. Running out of bytes ends the skipping but does not fail the
        // load.
        if (version == 2)
            for (size_t i = 0; i < m_Patches.size(); ++i)
                if (!Skip(stream, 101 * 4))
                    break;
    }
    else
    {
        bool matches = true;
        if (!SerializePatchLayers(stream, matches))
            return false;
    }
    m_RenderMode = RENDER_NORMAL;
    return true;
}

// The two results differ: the return value tells whether the stream could be handled, while
// matches tells whether the weights can be used. A well-read block for another set of layers gives
// true with matches false.
bool tcTerrainShaderModule::SerializePatchLayers(qkStreamIO& stream, bool& matches)
{
    const uint32_t textured = GetTexturedLayerCount();
    if (!IsReading(stream))
    {
        const uint32_t version = LAYER_BLOCK_VERSION;
        const uint8_t reserved = 0;
        bool ok = stream.Write(&version, 4, 1) == 1 && stream.Write(&reserved, 1, 1) == 1 &&
                  stream.Write(&textured, 4, 1) == 1;
        for (uint32_t i = 0; i < textured && ok; ++i)
        {
            // Group and index identify a layer when the block is read back. The loop takes the
            // first entries of the list, so the textured layers must stand before the special
            // ones.
            const uint32_t entry[2] = {uint32_t(m_Layers[i]->m_Group), uint32_t(m_Layers[i]->m_Index)};
            ok = stream.Write(entry, 4, 2) == 2;
        }
        for (tcTerrainPatch* patch : m_Patches)
            ok = ok && patch->Serialize(stream);
        matches = ok;
        return ok;
    }

    matches = false;
    m_LoadedWeights.clear();
    uint32_t version = 0, count = 0;
    uint8_t reserved = 0;
    // The product is formed in 64 bits, as a damaged count could wrap in 32: 0x20000000 times 8
    // would become 0 and pass the test.
    if (stream.Read(&version, 4, 1) != 1 || stream.Read(&reserved, 1, 1) != 1 || stream.Read(&count, 4, 1) != 1 ||
        uint64_t(count) * 8 > stream.GetRemaining())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainShaderModule: the patch layer block is cut short");
        return false;
    }
    bool same = count == textured;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t entry[2] = {};
        if (stream.Read(entry, 4, 2) != 2)
            return false;
        // When the counts differ, same is false from the start and the layer list is not touched,
        // so an index beyond it is never used. The entries are still read to move the stream on.
        same = same && entry[0] == uint32_t(m_Layers[i]->m_Group) && entry[1] == uint32_t(m_Layers[i]->m_Index);
    }
    if (version < 3)
    {
        // An older block: whole-map byte arrays, read and dropped.
        const uint64_t bytes = (2 * uint64_t(count) + 1) * uint64_t(m_CellsX) * m_CellsY;
        if (!Skip(stream, bytes))
            qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainShaderModule: the old layer maps are cut short");
        return true;
    }
    // Every patch's records are read first; the block is used only when all of them fit the patches and the
    // layers match.
    const uint32_t slots = GetLayerCount();
    std::vector<std::vector<tcTerrainWeights>> loaded(m_Patches.size());
    for (size_t p = 0; p < m_Patches.size(); ++p)
    {
        uint32_t filled = 0;
        // The count is held against the bytes left before the resize below, so a damaged value
        // cannot ask for a huge allocation.
        if (stream.Read(&filled, 4, 1) != 1 || uint64_t(filled) * 14 > stream.GetRemaining())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainShaderModule: the layers of patch %u are cut short", uint32_t(p));
            return false;
        }
        same = same && filled == slots;
        // Two weight records are kept for each layer slot.
        loaded[p].resize(size_t(filled) * 2);
        for (tcTerrainWeights& weights : loaded[p])
            if (!weights.Serialize(stream, m_Patches[p]->GetWidth(), m_Patches[p]->GetHeight()))
            {
                qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainShaderModule: a weight map of patch %u does not fit",
                         uint32_t(p));
                return false;
            }
    }
    if (!same)
        return true;
    // Moved in only here, so a block that fails halfway or does not match leaves the member empty,
    // as it was cleared above.
    m_LoadedWeights = std::move(loaded);
    matches = true;
    return true;
}

bool tcTerrainShaderModule::m_bPostLinkSituation()
{
    qkProbaseScope scope("tcTerrainShaderModule::m_bPostLinkSituation");
    // The territory display is rebuilt over the whole map once it exists.
    return true;
}
