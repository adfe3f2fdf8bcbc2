// tcTerrainInfoMap: the splatting group, soil kind and splatting layer of every height sample.
#pragma once

#include "qkVector.h"
#include "qmArray2.h"

#include <cstdint>

class qkINI;
class qkStreamIO;

// Three byte grids of the height field's size and storage order: the group (0 flat DEFAULT layers, 1 steep
// ROCK layers), the soil kind and the splatting byte (layer index within the group * 2 + variant bit). The
// terrain module resets and saves it beside the height field; the steepness update writes the groups.
class tcTerrainInfoMap
{
public:
    static constexpr uint32_t VERSION = 5;

    tcTerrainInfoMap() = default;
    virtual ~tcTerrainInfoMap() = default;
    tcTerrainInfoMap(const tcTerrainInfoMap&) = delete;
    tcTerrainInfoMap& operator=(const tcTerrainInfoMap&) = delete;

    // Reset to the size, then the three soil colours of the settings ([SOIL_MAPINFO_DRY], [SOIL_MAPINFO_POOR],
    // [SOIL_MAPINFO_RICH], key "Color"); without settings every colour is opaque white.
    void Init(uint32_t width, uint32_t height, qkINI* settings);
    // Sizes the three grids; the groups and splatting bytes become 0, the soil bytes stay; marks changed.
    void Reset(uint32_t width, uint32_t height);
    // True when the group byte of the sample (clamped to the grid) equals none of the values.
    bool IsGroupNotIn(int32_t column, int32_t row, const qkVector<uint8_t>& groups) const;
    // Reads or writes the three grids. Reading checks the block first: an unknown version, a size unlike the
    // one expected (SetExpectedSize) or grids beyond the bytes left are reported and change nothing (false).
    bool Serialize(qkStreamIO& stream);
    void SetExpectedSize(uint32_t width, uint32_t height)
    {
        m_ExpectedWidth = width;
        m_ExpectedHeight = height;
    }
    void MarkChanged() { m_Changed = 1; }
    void ClearChanged() { m_Changed = 0; }
    bool IsChanged() const { return m_Changed != 0; }

    qmArray2<uint8_t>& GetGroupMap() { return m_Group; }
    qmArray2<uint8_t>& GetSoilMap() { return m_Soil; }
    qmArray2<uint8_t>& GetSplattingMap() { return m_Splatting; }
    const qmArray2<uint8_t>& GetGroupMap() const { return m_Group; }
    const qmArray2<uint8_t>& GetSoilMap() const { return m_Soil; }
    const qmArray2<uint8_t>& GetSplattingMap() const { return m_Splatting; }
    const qkVector<uint32_t>& GetSoilColours() const { return m_SoilColours; }

private:
    qmArray2<uint8_t> m_Group;
    qmArray2<uint8_t> m_Soil;
    qmArray2<uint8_t> m_Splatting;
    uint8_t m_Changed = 0;
    qkVector<uint32_t> m_SoilColours;
    uint32_t m_ExpectedWidth = 0;
    uint32_t m_ExpectedHeight = 0;
};
