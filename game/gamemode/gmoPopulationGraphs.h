// gmoPopulationGraphs: the population panel's graphs of population, satisfaction and work per culture.
#pragma once

#include "gmoGraph.h"

#include <cstdint>
#include <vector>

class qoWidget;
template <class T> class simServiceOf;
using simService = simServiceOf<float>;

// The series the graphs draw come from the city's culture histories (citizens, satisfaction, employed), one ring
// of 60 samples per zoom level. A culture is graphed while its legend button is pushed, in the colour of graph
// colour 13 + culture.
class gmoPopulationGraphs
{
public:
    static constexpr uint32_t SAMPLES = 60;
    static constexpr float STEP = 100.0f;
    // The city's culture history arrays the graphs read.
    static constexpr uint32_t HISTORY_EMPLOYED = 0;
    static constexpr uint32_t HISTORY_CITIZENS = 2;
    static constexpr uint32_t HISTORY_SATISFACTION = 3;
    enum Graph : int32_t
    {
        GRAPH_POPULATION = 0,
        GRAPH_SATISFACTION = 1,
        GRAPH_WORK = 2,
    };

    void Init();
    // The series of one graph for the cultures graphed and the zoom (0-2): the population stacked (series n the
    // sum of the first n), the satisfaction with its samples at or below 0 made 0, the work as employed x 100 /
    // citizens (0 where there are none). The largest sample shown goes to maximum (the population's stacked top;
    // 100 for the others). Empty when no culture is graphed or the zoom has no history.
    static std::vector<gmoGraphSeries> MakeSeries(int32_t graph, int32_t zoom, const bool (&graphed)[6],
                                                  float& maximum);
    // The history ring of that array, culture and zoom level; null when the level does not exist.
    static simService* History(uint32_t array, int32_t culture, int32_t zoom);

    // Which cultures the legend buttons graph, and the first pushed zoom button of a graph (-1 none).
    void GetGraphed(bool (&graphed)[6]) const;
    int32_t GetZoom(int32_t graph) const;
    void Draw(int32_t graph) const;
    qoWidget* GetWindow() const { return m_Window; }
    qoWidget* GetWorkWindow() const { return m_WorkWindow; }
    qoWidget* GetGraphWidget(int32_t graph) const { return m_Graphs[graph]; }
    qoWidget* GetMaxLabel(int32_t graph) const { return m_MaxLabels[graph]; }

private:
    qoWidget* m_Window = nullptr;
    qoWidget* m_WorkWindow = nullptr;
    qoWidget* m_Graphs[3] = {};
    qoWidget* m_MaxLabels[3] = {};
    qoWidget* m_Zooms[3][3] = {};
    qoWidget* m_Legend[6] = {};
};
