// LowInterfaceDomain_TreasuryGraph: the budget's treasury graph, the current player's money month by month.
#pragma once

#include <cstdint>

class qoWidget;

// The graph widget and its four value labels (bottom to top). Its draw callback draws the current player's money
// history, 60 months in a ring, on a scale of whole steps of 500 with the axes and the labels.
class LowInterfaceDomain_TreasuryGraph
{
public:
    static constexpr uint32_t MONTHS = 60;
    static constexpr float STEP = 500.0f;
    static constexpr uint32_t SERIES_COLOUR = 0xFFE1FF00u;
    static constexpr uint32_t AXIS_COLOUR = 0xFF000000u;

    void Init();
    qoWidget* GetWidget() const { return m_Graph; }
    // Draws the graph over the widget (nothing without a render engine).
    void Draw() const;

private:
    qoWidget* m_Graph = nullptr;
    qoWidget* m_Labels[4] = {};
};
