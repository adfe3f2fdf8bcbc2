// gmoGraphColors: the graph and money colours of graphoption.ini.
#pragma once

#include <cstdint>
#include <vector>

// The series colours of the budget, population, end-screen and scoring graphs (nineteen, by index) and the
// three money text colours (negative, neutral, positive), all 0xAARRGGBB. The table starts with nineteen
// default colours, so that a missing file, section or key leaves a colour to draw with; a value read from the
// file replaces its default.
class gmoGraphColors
{
public:
    static constexpr uint32_t GRAPH_COLOR_COUNT = 19;

    gmoGraphColors();
    ~gmoGraphColors();

    // The table's one instance (the panel manager's), or null.
    static gmoGraphColors* Get();

    // Reads graphoption.ini (found through the virtual file table, else in the current folder); false when the
    // file is missing, and the defaults stay.
    bool Load();
    // Reads the file at that path.
    bool LoadFile(const char* path);

    // The colour of a graph series; an index outside the table gives the first default colour.
    uint32_t GetGraphColor(uint32_t index) const;
    const std::vector<uint32_t>& GetGraphColors() const { return m_Graph; }
    uint32_t GetNegativeColor() const { return m_Negative; }
    uint32_t GetNeutralColor() const { return m_Neutral; }
    uint32_t GetPositiveColor() const { return m_Positive; }

    // The key of graph colour index i in the section "COLOR_GRAPH".
    static const char* GetKey(uint32_t index);
    static uint32_t GetDefaultColor(uint32_t index);

private:
    std::vector<uint32_t> m_Graph;
    uint32_t m_Negative;
    uint32_t m_Neutral;
    uint32_t m_Positive;
};
