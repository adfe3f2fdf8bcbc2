// genStopwatch: a stopwatch of the game's clocks: stopped, running or paused, counted against a millisecond clock.
#pragma once

#include <cstdint>

// The record the timer module keeps per clock and the script-side modules use as their chronometer. Every
// field is zero at construction. Times are the driving clock's milliseconds; the counted time of a running
// stopwatch is current - start.
struct genStopwatch
{
    enum State : int32_t
    {
        Stopped = 0,
        Running = 1,
        Paused = 2,
    };

    int32_t m_State = Stopped;
    int64_t m_Start = 0;      // when counting began, moved forward by the paused time
    int64_t m_PauseStamp = 0; // when the last pause began
    int64_t m_Previous = 0;   // the clock at the previous frame
    int64_t m_Current = 0;    // the clock at the last update
    int64_t m_Elapsed = 0;    // counted at the last stop (paused: counted when the pause began)
    int64_t m_FrameDelta = 0; // current - previous

    // Stopped: runs from now with the offset already counted; paused: resumes; running: nothing.
    void Start(int64_t now, int64_t offset);
    // Running to paused, paused to running, stopped to started with offset 0.
    void TogglePause(int64_t now);
    // Running: counts up to now and stops; paused: stops with the time counted at the pause.
    void Stop(int64_t now);
    // The frame's step: previous := current, current := now, frame delta := their difference.
    void Update(int64_t now);
    int64_t GetCounted() const { return m_Current - m_Start; }
};
