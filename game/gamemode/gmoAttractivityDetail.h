// gmoAttractivityDetail: the attractivity of a house for one culture, factor by factor, with its neighbourhood.
#pragma once

#include <cstdint>

class entBase;
class qoWidget;
class simCitoyen;

// A block of bubbles found by name under the house panel: a title icon a culture, a row of ten bubbles a
// factor (each bubble three layers: white, dark green for what the culture asks, light green for what the
// place adds) and a row of six bubbles a culture for the neighbourhood's effect (white, green, red). Init
// clones each row's template bubble (nine times, or five for the neighbourhood rows) beside it. The values
// come from the culture formulas with the house as the formulas' subject; a test gives its own.
class gmoAttractivityDetail
{
public:
    static constexpr int32_t CULTURES = 6;
    static constexpr int32_t MAX_ROWS = 7;
    static constexpr int32_t BUBBLES = 10;
    static constexpr int32_t NEIGHBOUR_BUBBLES = 6;
    static constexpr int32_t LAYERS = 3;

    // What the detail shows. The factor of the formulas: 0 procurement, 1 health, 2 safety, 3 education,
    // 4 environment, 5 work, 6 leisure. Base: 100 minus what the culture asks; level: the base plus what the
    // formulas' subject's place offers, bounded. The neighbourhood: the culture dominating the subject's road
    // (-1 none) and its share; the effect of that neighbour on a culture; an inhabitant's job satisfaction.
    struct Values
    {
        float (*m_Base)(int32_t culture, int32_t factor);
        float (*m_Level)(int32_t culture, int32_t factor);
        void (*m_Neighbourhood)(int32_t& culture, float& share);
        float (*m_Effect)(int32_t culture, int32_t neighbour, float share);
        float (*m_JobSatisfaction)(const simCitoyen& citizen);
    };
    static const Values& GetValues() { return s_Values; }
    // Null entries keep the formulas'.
    static void SetValues(const Values& values);
    static void ResetValues();

    gmoAttractivityDetail();
    virtual ~gmoAttractivityDetail() = default;
    gmoAttractivityDetail(const gmoAttractivityDetail&) = delete;
    gmoAttractivityDetail& operator=(const gmoAttractivityDetail&) = delete;

    // Clones the row templates and finds every bubble; widgets the definitions lack stay null.
    virtual bool Init();
    // Every bubble and title shown for the culture and the house (made the formulas' subject).
    void Fill(entBase* house, int32_t culture);

    // The bubbles a value of 0..100 fills: value / 10 to the next whole number (the hotel's detail truncates),
    // clamped to 0..10; computed in double so that 30 gives 3.
    static int32_t BubbleCount(float value, bool truncate);
    // The neighbourhood bubbles of an effect: |effect| x 6 / 100 to the next whole number, clamped to 0..6.
    static int32_t NeighbourCount(float effect);

    qoWidget* GetBubble(int32_t row, int32_t layer, int32_t j) const { return m_Bubbles[row][layer][j]; }
    qoWidget* GetNeighbourBubble(int32_t culture, int32_t layer, int32_t k) const
    {
        return m_Neighbours[culture][layer][k];
    }

protected:
    // The names: the widgets' prefix, the row words in row order with the formula factor of each, the title
    // icons' names, whether the values are truncated and whether there are neighbourhood rows.
    const char* m_Prefix = "BOX_INT_HABITAT_ATTRAC_";
    const char* const* m_RowWords = nullptr;
    const int32_t* m_Factors = nullptr;
    int32_t m_RowCount = MAX_ROWS;
    const char* m_Titles[CULTURES] = {};
    bool m_Truncate = false;
    bool m_HasNeighbours = true;
    const char* m_Owner = "gmoAttractivityDetail";

    void ShowRow(int32_t row, int32_t dark, int32_t light) const;
    // All neighbourhood bubbles hidden, then the row of the neighbour's culture filled with the effect of the
    // neighbour on the culture; nothing without a neighbour.
    void ShowNeighbourhood(int32_t culture) const;

    qoWidget* m_TitleIcons[CULTURES] = {};
    qoWidget* m_Bubbles[MAX_ROWS][LAYERS][BUBBLES] = {};
    qoWidget* m_Neighbours[CULTURES][LAYERS][NEIGHBOUR_BUBBLES] = {};

private:
    static Values s_Values;
};
