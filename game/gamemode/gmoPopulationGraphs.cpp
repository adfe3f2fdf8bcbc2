// gmoPopulationGraphs: the population panel's graphs of population, satisfaction and work per culture.
#include "gmoPopulationGraphs.h"

#include "LowInterfaceDomain_NewPopulation.h"
#include "gmoFindWidget.h"
#include "gmoGraphColors.h"
#include "gmoGraphHoverValue.h"
#include "gmoInterfacePanel.h"
#include "qgEngineDx.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "simCity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const s_GraphsOwner = "gmoPopulationGraphs";
// In culture order: the index found here also selects the history series and the graph colour in
// MakeSeries.
const char* const s_LegendNames[6] = {"BUT_POPU_INFO_LEGENDE_SUITS",  "BUT_POPU_INFO_LEGENDE_PREPPY",
                                      "BUT_POPU_INFO_LEGENDE_ALLAM",  "BUT_POPU_INFO_LEGENDE_LOWLIFE",
                                      "BUT_POPU_INFO_LEGENDE_FRINGE", "BUT_POPU_INFO_LEGENDE_BOBOS"};

qkUniString GraphNumber(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return qkToWideString(qkString(text));
}

// The widget callbacks receive no graphs object, so they reach it through the panel; null while
// there is no panel.
const gmoPopulationGraphs* GraphsOf()
{
    const LowInterfaceDomain_NewPopulation* panel = LowInterfaceDomain_NewPopulation::Get();
    return panel != nullptr ? &panel->GetGraphs() : nullptr;
}

// One handler serves all three graphs and tells them apart by comparing widget pointers; the user
// data is not used.
void DrawPopulationGraph(qoWidget* widget, intptr_t)
{
    if (const gmoPopulationGraphs* graphs = GraphsOf())
        for (int32_t graph = 0; graph < 3; ++graph)
            if (graphs->GetGraphWidget(graph) == widget)
                graphs->Draw(graph);
}

// Sets the info string of the graph under the mouse: the value at the pointer, or a fallback text
// when there is none.
void HoverPopulationGraph(qoWidget* widget, const qoMouseState* state)
{
    const gmoPopulationGraphs* graphs = GraphsOf();
    if (graphs == nullptr || widget == nullptr || state == nullptr)
        return;
    int32_t graph = 0;
    while (graph < 3 && graphs->GetGraphWidget(graph) != widget)
        ++graph;
    // The search ran past the last graph, so the widget is not one of ours; going on would index
    // beyond the three labels.
    if (graph == 3)
        return;
    const qoWidget* label = graphs->GetMaxLabel(graph);
    // The scale is read back from the text Draw last wrote, so hover values follow the drawn
    // maximum cut to a whole number. A missing or non-numeric label gives 0.
    const float scale = label != nullptr ? float(std::atoi(qkToNarrow(label->GetText()).c_str())) : 0.0f;
    const float value = gmoGraphHoverValue(scale, widget->GetX(), widget->GetY(), widget->GetWidth(),
                                           widget->GetHeight(), float(state->m_X), float(state->m_Y), 0.0f);
    // A negative result means there is no value to show, while 0 is a real reading. Without a
    // value the work graph shows its own help text and the other two clear theirs.
    if (value >= 0.0f)
        widget->SetInfoString(GraphNumber(int32_t(value)));
    else if (graph == gmoPopulationGraphs::GRAPH_WORK)
    {
        qoWidgetManager* widgets = qoWidgetManager::Get();
        widget->SetInfoString(widgets != nullptr ? widgets->GetTextTable().GetText("WID_DATA_INFO_WORK_GRAPH")
                                                 : qkUniString());
    }
    else
        widget->SetInfoString(qkUniString());
}

} // namespace

void gmoPopulationGraphs::Init()
{
    m_Window = gmoFindWidget("WID_POPU_INFO", s_GraphsOwner);
    m_WorkWindow = gmoFindWidget("WID_DATA_INFO", s_GraphsOwner);
    if (qoWidget* legend = gmoFindWidget("WID_POPU_INFO_LEGENDE", s_GraphsOwner))
        legend->SetVisibleAndEnable(false);
    const char* const graphs[3] = {"WID_POPU_INFO_POPULATION_GRAPH", "WID_POPU_INFO_SATISFACTION_GRAPH",
                                   "WID_DATA_INFO_WORK_GRAPH"};
    const char* const labels[3] = {"WID_POPU_INFO_POPULATION_GRAPH_MAX", "WID_POPU_INFO_SATISFACTION_GRAPH_MAX",
                                   "WID_DATA_INFO_WORK_GRAPH_MAX"};
    const char* const zooms[3] = {"BUT_POPU_INFO_POPULATION_GRAPH_ZOOM_%d", "BUT_POPU_INFO_SATISFACTION_GRAPH_ZOOM_%d",
                                  "BUT_DATA_INFO_WORK_GRAPH_ZOOM_%d"};
    for (int32_t graph = 0; graph < 3; ++graph)
    {
        m_Graphs[graph] = gmoFindWidget(graphs[graph], s_GraphsOwner);
        m_MaxLabels[graph] = gmoFindWidget(labels[graph], s_GraphsOwner);
        for (int32_t zoom = 0; zoom < 3; ++zoom)
        {
            char name[64];
            // The overlay numbers its zoom buttons 1 to 3, the array 0 to 2.
            std::snprintf(name, sizeof(name), zooms[graph], zoom + 1);
            m_Zooms[graph][zoom] = gmoFindWidget(name, s_GraphsOwner);
        }
        if (m_Graphs[graph] != nullptr)
        {
            // Bound only when the widget exists. The handlers look the widget up in m_Graphs, so
            // that array must keep the pointer bound here.
            qoWidgetCallbacks* callbacks = m_Graphs[graph]->CreateCallbackTable();
            callbacks->m_OnUserDraw = DrawPopulationGraph;
            callbacks->m_UserData = 0;
            callbacks->m_OnMouseMove = HoverPopulationGraph;
        }
    }
    for (int32_t c = 0; c < 6; ++c)
        m_Legend[c] = gmoFindWidget(s_LegendNames[c], s_GraphsOwner);
}

// Finds a culture's series, then follows GetLevel once per zoom step: zoom 0 is the series itself,
// zoom 2 is two levels further. Null when there is no city, an index is out of range or the chain
// ends early.
simService* gmoPopulationGraphs::History(uint32_t array, int32_t culture, int32_t zoom)
{
    simCity* city = simCity::Get();
    if (city == nullptr || array >= simCity::CULTURE_SERIES_ARRAYS || culture < 0 || culture >= 6 || zoom < 0)
        return nullptr;
    simService* series = &city->GetCultureSeries(array, culture);
    for (int32_t level = 0; level < zoom && series != nullptr; ++level)
        series = series->GetLevel();
    return series;
}

// Builds one series per graphed culture and the scale to draw them against. Satisfaction and work
// are independent percentages; population is stacked, each culture on top of those before it.
std::vector<gmoGraphSeries> gmoPopulationGraphs::MakeSeries(int32_t graph, int32_t zoom, const bool (&graphed)[6],
                                                            float& maximum)
{
    std::vector<gmoGraphSeries> list;
    // Satisfaction and work keep 100 whatever their samples; population's 10 is replaced below
    // once there is something to stack.
    maximum = graph == GRAPH_POPULATION ? 10.0f : 100.0f;
    const gmoGraphColors* colours = gmoGraphColors::Get();
    for (int32_t c = 0; c < 6; ++c)
    {
        if (!graphed[c])
            continue;
        const uint32_t array = graph == GRAPH_POPULATION     ? HISTORY_CITIZENS
                               : graph == GRAPH_SATISFACTION ? HISTORY_SATISFACTION
                                                             : HISTORY_EMPLOYED;
        simService* history = History(array, c, zoom);
        // One missing history discards the series already gathered, so Draw shows an empty frame
        // rather than a partial graph. The maximum keeps its default.
        if (history == nullptr)
            return {};
        gmoGraphSeries series;
        // Cultures 0 to 5 take colours 13 to 18, with the default colour of the same index when
        // there is no colour object.
        series.m_Colour = colours != nullptr ? colours->GetGraphColor(13u + uint32_t(c))
                                             : gmoGraphColors::GetDefaultColor(13u + uint32_t(c));
        series.m_Next = history->GetPosition();
        series.m_Samples.assign(history->GetValues().begin(), history->GetValues().end());
        for (float& sample : series.m_Samples)
            sample = gmoGraphSample(sample);
        // Negative satisfaction samples are drawn as 0.
        if (graph == GRAPH_SATISFACTION)
            for (float& sample : series.m_Samples)
                sample = std::fmax(0.0f, sample);
        else if (graph == GRAPH_WORK)
        {
            // Read at the same zoom so that index i means the same sample in both histories. An
            // employed sample of 30 against 40 citizens becomes 75; no citizens gives 0 instead of
            // a division by zero.
            const simService* citizens = History(HISTORY_CITIZENS, c, zoom);
            for (size_t i = 0; i < series.m_Samples.size(); ++i)
            {
                const float population =
                    citizens != nullptr && i < citizens->GetValues().size() ? citizens->GetValues()[i] : 0.0f;
                series.m_Samples[i] = population > 0.0f ? series.m_Samples[i] * 100.0f / population : 0.0f;
            }
        }
        else if (!list.empty())
        {
            // The previous series already holds the sum of those before it, so adding it alone is
            // enough: samples 10, 20 and 5 become 10, 30 and 35. Cultures left out add nothing.
            const std::vector<float>& below = list.back().m_Samples;
            for (size_t i = 0; i < series.m_Samples.size() && i < below.size(); ++i)
                series.m_Samples[i] += below[i];
        }
        list.push_back(series);
    }
    if (graph == GRAPH_POPULATION && !list.empty())
    {
        // Only the last series is scanned, since it carries the full sum; this has to happen
        // before the reversal moves it to the front. If all its samples are 0, the scale stays at
        // 10 rather than 0.
        float top = 0.0f;
        for (float sample : list.back().m_Samples)
            top = std::fmax(top, sample);
        maximum = top > 0.0f ? top : 10.0f;
        // The scale follows the stacked top: the list's first series sets it.
        std::reverse(list.begin(), list.end());
    }
    return list;
}

// A culture is graphed while its legend button is in state 2, the state GetZoom also looks for.
void gmoPopulationGraphs::GetGraphed(bool (&graphed)[6]) const
{
    for (int32_t c = 0; c < 6; ++c)
        graphed[c] = gmoInterfacePanel::GetButtonState(m_Legend[c]) == 2;
}

// The first button in state 2 wins; -1 when none is, which Draw must check before asking for a
// history.
int32_t gmoPopulationGraphs::GetZoom(int32_t graph) const
{
    for (int32_t zoom = 0; zoom < 3; ++zoom)
        if (gmoInterfacePanel::GetButtonState(m_Zooms[graph][zoom]) == 2)
            return zoom;
    return -1;
}

void gmoPopulationGraphs::Draw(int32_t graph) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    const qoWidget* widget = m_Graphs[graph];
    const int32_t zoom = GetZoom(graph);
    // Without a zoom button pushed there is no history to read: nothing is drawn.
    if (engine == nullptr || widget == nullptr || zoom < 0)
        return;
    bool graphed[6];
    GetGraphed(graphed);
    float maximum = 0.0f;
    const std::vector<gmoGraphSeries> list = MakeSeries(graph, zoom, graphed, maximum);
    // Written even when the list is empty, showing 10 or 100. The hover handler depends on this
    // text for its scale.
    if (m_MaxLabels[graph] != nullptr)
        m_MaxLabels[graph]->SetText(GraphNumber(int32_t(maximum)));
    const gmoGraphFrame frame = gmoGraphFrame::Of(*widget);
    // Empty when no culture is selected in the legend or a history was missing.
    if (list.empty())
        gmoGraphDrawEmpty(engine->GetQuadRenderer(), frame, 0xFF000000u);
    else
        gmoGraphDrawSeriesList(engine->GetQuadRenderer(), frame, list, SAMPLES, STEP, 0xFF000000u);
}
