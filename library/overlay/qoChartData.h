// qoChartData: the entry list of a chart widget: values with their colours and a total.
#pragma once

#include "qkVector.h"

#include <cstdint>

// The data a chart widget draws: each entry is a share of the total in its colour (blue, green, red, alpha
// bytes packed as 0xAARRGGBB).
class qoChartData
{
public:
    struct Entry
    {
        uint32_t m_Value = 0;
        uint32_t m_Color = 0;
    };

    void Clear() { m_Entries.clear(); }
    void AddEntry(uint32_t value, uint32_t color) { m_Entries.push_back(Entry{value, color}); }
    void SetTotal(uint64_t total) { m_Total = total; }

    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Entries.size()); }
    const Entry& GetEntry(uint32_t index) const { return m_Entries[index]; }
    uint64_t GetTotal() const { return m_Total; }

private:
    qkVector<Entry> m_Entries;
    uint64_t m_Total = 0;
};
