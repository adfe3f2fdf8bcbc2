// qgRasterManager: the named timing channels of the profiler module, each shown per frame as a raster bar.
#pragma once

#include "P3f.h"

#include <cstdint>
#include <vector>

class qgRasterBar;

// Keeps timing channels and one bar per channel. Channel 0, "Total Time", measures the whole frame from one
// Update to the next; the other channels are measured by their owners, who store their ticks in the
// channel's bar before Update. Update scales every bar to pixels: in automatic range a frame fills a fifth
// less than the range of bar widths, which grows by one for every 800 pixels of frame time. Each bar draws in
// its channel's colour with its outline; over the bars a scale of alternating blue and red segments can be drawn.
class qgRasterManager
{
public:
    // Reads the performance counter (ticks); tests give their own.
    typedef int64_t (*CounterRead)();

    struct Channel
    {
        const char* m_Name = nullptr; // not owned
        uint32_t m_Count = 0;
        int64_t m_Time = 0;  // accumulated ticks
        int64_t m_Start = 0; // start of the running measurement, 0 when not running
    };

    explicit qgRasterManager(const P3f& position);
    ~qgRasterManager();
    qgRasterManager(const qgRasterManager&) = delete;
    qgRasterManager& operator=(const qgRasterManager&) = delete;

    // Adds a channel (its name is kept, not copied) and its bar at the vertical offset (index + 2) x 8;
    // returns the channel's index.
    float AddChannel(const char* name);
    // Once a frame: closes and restarts the frame's measurement and redraws the bars.
    void Update();
    // The bar colour of a channel (numbered in the order of adding); nothing for a channel that does not exist.
    void SetChannelColour(uint32_t channel, uint8_t red, uint8_t green, uint8_t blue);
    // The scale: nothing below one segment; else as many whole segments of (scale width / segments) pixels as
    // the count holds, from the scale's x, alternately blue and red, the scale's y both their top and height.
    void DrawScale(float segments);
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }
    float GetScaleWidth() const { return m_ScaleWidth; }

    void SetAutomaticRange(bool on) { m_AutomaticRange = on; }
    uint32_t GetChannelCount() const { return uint32_t(m_Channels.size()); }
    const Channel& GetChannel(uint32_t index) const { return *m_Channels[index]; }
    Channel& GetChannel(uint32_t index) { return *m_Channels[index]; }
    qgRasterBar& GetBar(uint32_t index) { return *m_Bars[index]; }
    float GetTickFactor() const { return m_TickFactor; }

    // The counter of every manager (null restores the system's); returns the previous one.
    static CounterRead SetCounter(CounterRead counter);

private:
    static int64_t ReadCounter();

    std::vector<Channel*> m_Channels;
    P3f m_Position;
    float m_BarWidth = 800.0f;
    float m_BarSpacing = 8.0f;
    // The scale: left at the draw position, as wide as a bar, one bar spacing below the position.
    float m_ScaleX = 0.0f;
    float m_ScaleY = 0.0f;
    float m_ScaleWidth = 800.0f;
    uint32_t m_DrawOption = 0;
    float m_TickFactor = 0.0f;
    std::vector<qgRasterBar*> m_Bars;
    bool m_AutomaticRange = true;
    float m_FixedRange = 6.0f;
    static CounterRead s_Counter;
};
