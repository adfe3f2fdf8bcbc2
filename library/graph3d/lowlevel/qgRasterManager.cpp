// qgRasterManager: the named timing channels of the profiler module, each shown per frame as a raster bar.
#include "qgRasterManager.h"

#include "pfPerformanceCounter.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qgRasterBar.h"
#include "qkPerformanceClock.h"

#include <algorithm>
#include <cmath>

// Times frames with a tick counter and draws the result, together with the ticks others stored in
// the remaining bars, as horizontal bars. The constructor adds channel 0 and starts its clock;
// each Update closes that interval, opens the next and redraws the bars. Channels and bars are
// parallel lists owned by the manager, so one index serves both.
qgRasterManager::CounterRead qgRasterManager::s_Counter = nullptr;

qgRasterManager::qgRasterManager(const P3f& position) : m_Position(position)
{
    m_ScaleX = position.x;
    m_ScaleY = position.y + m_BarSpacing;
    m_ScaleWidth = m_BarWidth;
    m_TickFactor = 8.0f * qkGetMsPerTick();
    // Has to come before the next line, which writes to channel 0; Update relies on that entry
    // too.
    AddChannel("Total Time");
    m_Channels[0]->m_Start = ReadCounter();
}

qgRasterManager::~qgRasterManager()
{
    for (qgRasterBar* bar : m_Bars)
        delete bar;
    for (Channel* channel : m_Channels)
        delete channel;
}

float qgRasterManager::AddChannel(const char* name)
{
    const size_t index = m_Channels.size();
    Channel* channel = new Channel;
    channel->m_Name = name;
    m_Channels.push_back(channel);
    m_Bars.push_back(new qgRasterBar(int32_t(m_Position.x), int32_t(m_Position.y + float(index + 2) * m_BarSpacing),
                                     int32_t(m_BarWidth), int32_t(m_BarSpacing)));
    return float(index);
}

void qgRasterManager::Update()
{
    const int64_t now = ReadCounter();
    Channel& total = *m_Channels[0];
    total.m_Time += now - total.m_Start;
    ++total.m_Count;
    const int64_t t = total.m_Time;
    total.m_Time = 0;
    total.m_Count = 0;
    total.m_Start = now;
    // No ticks passed, so nothing is drawn this time, but the measurement has already been
    // restarted above.
    if (t == 0)
        return;
    m_Bars[0]->SetTicks(t);

    float value = 0.0f;
    float range = m_FixedRange;
    float factor = m_TickFactor;
    if (m_AutomaticRange)
    {
        value = float(t) * m_TickFactor * 6.0f / 5.0f;
        // For example, a frame of 1000 pixels gives a value of 1200, which holds one whole bar
        // width of 800, so the range is 6 and the other bars are scaled by a sixth of the tick
        // factor. With positive ticks the range is at least 5, so the division below is never by
        // zero.
        range = std::floor(value / m_BarWidth) + 5.0f;
        factor = m_TickFactor / range;
    }
    else
        value = float(t) * m_TickFactor;

    // A bar never grows past the bar width.
    qgRasterBar::SetRange(range);
    m_Bars[0]->Draw(std::min(value, m_BarWidth), m_DrawOption, true);
    for (size_t i = 1; i < m_Bars.size(); ++i)
        m_Bars[i]->Draw(std::min(float(m_Bars[i]->GetTicks()) * factor, m_BarWidth), m_DrawOption, true);
}

void qgRasterManager::SetChannelColour(uint32_t channel, uint8_t red, uint8_t green, uint8_t blue)
{
    if (channel < m_Bars.size())
        m_Bars[channel]->SetColour(red, green, blue);
}

void qgRasterManager::DrawScale(float segments)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (segments < 1.0f || engine == nullptr)
        return;
    // Blue, then red (bytes blue, green, red, alpha: 100, 0, 0, 255 and 0, 0, 100, 255).
    static constexpr uint32_t s_Colours[2] = {0xFF000064u, 0xFF640000u};
    const float width = m_ScaleWidth / segments;
    float x = m_ScaleX;
    uint32_t drawn = 0;
    // Only whole segments are drawn: with a scale 800 wide and 2.5 segments, each is 320 wide and
    // two are drawn, leaving the last 160 pixels empty.
    for (float left = segments; left >= 1.0f; left -= 1.0f, x += width, ++drawn)
        engine->GetQuadRenderer().DrawRectFilledOutlined(x, m_ScaleY, width, m_ScaleY, m_DrawOption, nullptr,
                                                         &s_Colours[drawn % 2]);
}

qgRasterManager::CounterRead qgRasterManager::SetCounter(CounterRead counter)
{
    // Handing back the old counter lets a caller restore it afterwards. Start values already taken
    // are not converted to the new counter.
    const CounterRead previous = s_Counter;
    s_Counter = counter;
    return previous;
}

int64_t qgRasterManager::ReadCounter()
{
    if (s_Counter != nullptr)
        return s_Counter();
    uint64_t count = 0;
    pfQueryPerformanceCounter(&count);
    return int64_t(count);
}
