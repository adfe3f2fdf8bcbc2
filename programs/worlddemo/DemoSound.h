// DemoSound: the demo's sound check: the interface click and a music track played on the program's sound engine.
#pragma once

#include <chrono>

// With the option --sound the demo loads the sample sound definitions, plays the click and the first track,
// and lets the engine's time go on with the frames' real time, so that a person hears both.
class DemoSound
{
public:
    // False when there is no engine or the definitions do not load; says what it played.
    bool Start();
    void Frame();
    // Says how far the track got.
    void Stop();

private:
    int m_Click = -1;
    int m_Track = -1;
    std::chrono::steady_clock::time_point m_Last;
};
