// genStopwatch: starting, pausing, stopping and the frame's update of a stopwatch.
#include "genStopwatch.h"

void genStopwatch::Start(int64_t now, int64_t offset)
{
    if (m_State == Paused)
    {
        TogglePause(now);
        return;
    }
    if (m_State != Stopped)
        return;
    m_State = Running;
    m_Start = now - offset;
    m_Current = now;
}

void genStopwatch::TogglePause(int64_t now)
{
    switch (m_State)
    {
    case Running:
        m_State = Paused;
        m_PauseStamp = now;
        m_Elapsed = now - m_Start;
        break;
    case Paused:
        // The paused time is not counted: the start moves forward by it.
        m_Start += now - m_PauseStamp;
        m_State = Running;
        break;
    default:
        Start(now, 0);
        break;
    }
}

void genStopwatch::Stop(int64_t now)
{
    if (m_State == Running)
    {
        m_Current = now;
        m_Elapsed = m_Current - m_Start;
    }
    m_State = Stopped;
}

void genStopwatch::Update(int64_t now)
{
    m_Previous = m_Current;
    m_Current = now;
    m_FrameDelta = m_Current - m_Previous;
}
