// tcTerrainInfoMap: the info map's reset, group test, soil colours and saved grids.
#include "tcTerrainInfoMap.h"

#include "qkINI.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The order here fixes the order of the colours Init collects: index 0 is dry, 1 poor, 2 rich.
const char* const s_SoilSections[3] = {"SOIL_MAPINFO_DRY", "SOIL_MAPINFO_POOR", "SOIL_MAPINFO_RICH"};

// The sizes a saved grid may have, per side (the height field's).
constexpr int32_t s_MinSide = 2;
// At the largest size one grid has 2048 * 2048 = 4194304 cells and four grids take 16777216 bytes,
// so once Serialize has checked both sides, its 32-bit cell and byte counts cannot overflow.
constexpr int32_t s_MaxSide = 2048;

// A grid without storage is skipped, so a reset to an empty size passes through here.
void Fill(qmArray2<uint8_t>& grid, uint8_t value)
{
    if (grid.GetData() != nullptr)
        std::memset(grid.GetData(), value, size_t(grid.GetWidth()) * grid.GetHeight());
}

// Succeeds only when the full count of elements went through; a partial transfer is a failure. A
// count of 0 succeeds without touching the stream, which lets a map without cells be written.
bool Transfer(qkStreamIO& stream, bool reading, void* data, uint32_t size, uint32_t count)
{
    if (count == 0)
        return true;
    return (reading ? stream.Read(data, size, count) : stream.Write(data, size, count)) == count;
}

} // namespace

void tcTerrainInfoMap::Init(uint32_t width, uint32_t height, qkINI* settings)
{
    Reset(width, height);
    // Cleared first, so that a repeated Init still leaves three colours instead of appending three
    // more.
    m_SoilColours.clear();
    for (const char* section : s_SoilSections)
        m_SoilColours.push_back(settings != nullptr ? settings->GetColor(section, "Color") : 0xFFFFFFFFu);
}

void tcTerrainInfoMap::Reset(uint32_t width, uint32_t height)
{
    m_Group.Resize(width, height);
    // The soil map keeps its bytes across a reset of the same size; one that takes another size gets cells that
    // no one wrote (and the kept bytes no longer lie under their samples), so it starts at 0 like the others: a
    // map saved by a tool must hold the same bytes whatever the build.
    const bool soilResized = uint64_t(m_Soil.GetWidth()) * m_Soil.GetHeight() != uint64_t(width) * height;
    // The comparison of cell counts has to come before this call, since afterwards the grid
    // reports the new size.
    m_Soil.Resize(width, height);
    m_Splatting.Resize(width, height);
    Fill(m_Group, 0);
    if (soilResized)
        Fill(m_Soil, 0);
    Fill(m_Splatting, 0);
    m_Changed = 1;
}

// An empty list gives true for every sample, and so does a map that has no storage yet.
bool tcTerrainInfoMap::IsGroupNotIn(int32_t column, int32_t row, const qkVector<uint8_t>& groups) const
{
    if (m_Group.GetData() == nullptr)
        return true;
    // Positions beside the grid read the nearest edge sample: column -3 reads column 0, and on a
    // 256 wide map column 300 reads 255.
    column = std::clamp(column, 0, int32_t(m_Group.GetWidth()) - 1);
    row = std::clamp(row, 0, int32_t(m_Group.GetHeight()) - 1);
    const uint8_t group = m_Group.At(uint32_t(column), uint32_t(row));
    return std::find(groups.begin(), groups.end(), group) == groups.end();
}

// READ and mode 3 load, any other mode writes. The block is version, width and height in 4 bytes
// each, then the group, soil and splatting grids at one byte a cell. Loading gathers the grids in
// a temporary buffer, so a rejected header or a short read leaves the members as they were.
bool tcTerrainInfoMap::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    const bool reading = mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3;
    if (!reading)
    {
        uint32_t version = VERSION;
        int32_t width = int32_t(m_Group.GetWidth());
        int32_t height = int32_t(m_Group.GetHeight());
        const uint32_t cells = uint32_t(width) * uint32_t(height);
        const bool whole = m_Group.GetData() && m_Soil.GetData() && m_Splatting.GetData();
        // Stands in for a grid without storage, so that the block still holds three grids of the
        // size in its header. It stays empty when all three have data.
        std::vector<uint8_t> zeros(whole ? 0 : cells);
        auto data = [&](qmArray2<uint8_t>& grid) { return grid.GetData() ? grid.GetData() : zeros.data(); };
        return Transfer(stream, false, &version, 4, 1) && Transfer(stream, false, &width, 4, 1) &&
               Transfer(stream, false, &height, 4, 1) && Transfer(stream, false, data(m_Group), 1, cells) &&
               Transfer(stream, false, data(m_Soil), 1, cells) && Transfer(stream, false, data(m_Splatting), 1, cells);
    }

    uint32_t version = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (!Transfer(stream, true, &version, 4, 1) || !Transfer(stream, true, &width, 4, 1) ||
        !Transfer(stream, true, &height, 4, 1))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainInfoMap: the block ends inside its header");
        return false;
    }
    if (version < 1 || version > VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainInfoMap: unknown version %u", version);
        return false;
    }
    if (width < s_MinSide || width > s_MaxSide || height < s_MinSide || height > s_MaxSide)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainInfoMap: a map of %d x %d samples is out of range", width, height);
        return false;
    }
    // An expected width of 0 means that no size was set; then any size within the limits is
    // accepted.
    if (m_ExpectedWidth != 0 && (uint32_t(width) != m_ExpectedWidth || uint32_t(height) != m_ExpectedHeight))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainInfoMap: a map of %d x %d samples on a terrain of %u x %u", width,
                 height, m_ExpectedWidth, m_ExpectedHeight);
        return false;
    }
    const uint32_t cells = uint32_t(width) * uint32_t(height);
    // Versions 2 to 4 carry a fourth grid, which is read and dropped.
    const uint32_t grids = version >= 2 && version <= 4 ? 4 : 3;
    // Checked before the buffer is allocated, so a bad size cannot ask for more memory than the
    // stream could fill. A 256 x 256 map needs 196608 bytes in version 3 against 262144 in version
    // 4 or less than that left is reported.
    if (uint64_t(cells) * grids > stream.GetRemaining())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainInfoMap: the grids go beyond the end of the block");
        return false;
    }
    std::vector<uint8_t> bytes(size_t(cells) * grids);
    if (!Transfer(stream, true, bytes.data(), 1, uint32_t(bytes.size())))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcTerrainInfoMap: the grids end early");
        return false;
    }
    if (!m_Group.Resize(uint32_t(width), uint32_t(height)) || !m_Soil.Resize(uint32_t(width), uint32_t(height)) ||
        !m_Splatting.Resize(uint32_t(width), uint32_t(height)))
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "tcTerrainInfoMap: no memory for a map of %d x %d samples", width, height);
        return false;
    }
    uint8_t* group = m_Group.GetData();
    uint8_t* soil = m_Soil.GetData();
    uint8_t* splatting = m_Splatting.GetData();
    std::memcpy(group, bytes.data(), cells);
    std::memcpy(soil, bytes.data() + cells, cells);
    // Up to version 2 the third grid is not taken over as splatting bytes; they start at 0 and get
    // their layers from the soil kinds below.
    if (version <= 2)
        std::memset(splatting, 0, cells);
    else
        std::memcpy(splatting, bytes.data() + 2 * size_t(cells), cells);
    if (version < 4)
    {
        // The old soil kinds become layers three and six places further in the DEFAULT group.
        std::memset(group, 0, cells);
        for (uint32_t i = 0; i < cells; ++i)
        {
            // A splatting byte is layer * 2 + variant, so adding 6 moves it three layers on and
            // adding 12 six, and the variant bit survives. Byte 5 (layer 2, variant 1) over soil
            // kind 2 becomes 11 (layer 5, variant 1). The soil byte itself is kept.
            if (soil[i] == 2)
                splatting[i] = uint8_t(splatting[i] + 6);
            else if (soil[i] == 3)
                splatting[i] = uint8_t(splatting[i] + 12);
        }
    }
    return true;
}
