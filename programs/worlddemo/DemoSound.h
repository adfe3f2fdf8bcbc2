// DemoSound: the demo's sound check: the game sound module's music and the town's ambience, and a click.
#pragma once

#include <cstdint>

// With the option --sound the demo plays the interface click and the menu music through the game sound module,
// which the world's frames drive (the engine's update included); in the game state the town's buildings sound
// their ambience around the camera. At the end it says what played.
class DemoSound
{
public:
    // False when there is no sound module or engine; says what it started.
    bool Start();
    // Counts the frames in which the music and an ambience sounded.
    void Frame();
    // Says what played; false when the music or (in the game state) no building's ambience sounded.
    bool Stop();

private:
    void LookAtFirstEmitter();

    int32_t m_Click = -1;
    uint32_t m_MusicFrames = 0;
    uint32_t m_AmbienceFrames = 0;
    uint32_t m_MostEmitters = 0;
    uint32_t m_Frames = 0;
};
