// simRunWorld: the headless world of the simulation driver over a working copy of the sample data.
#pragma once

#include "qkINI.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class cLinkTable;
class fvWorldInstance;
class simCity;

// The game's own controllers (prototypes, entities, game mode, simulation) in a headless world whose data folder
// is a working copy of the sample data with the generator's designs: the program works in <work>/bin beside
// <work>/DATA, as the game does. Started, the game state is the in-game one and the city exists.
class simRunWorld
{
public:
    simRunWorld();
    ~simRunWorld();
    simRunWorld(const simRunWorld&) = delete;
    simRunWorld& operator=(const simRunWorld&) = delete;

    // Which designs the world's prototypes come from: the city generator's (with the sample data's system
    // designs) or the sample data's own, those of the sample map.
    enum class Designs : uint8_t
    {
        Generator,
        Sample,
    };

    // Before Start: the world gets the game's general controller too (the game clock, the script module and the
    // rest of its table), so that its frames are the game's: the game mode's in-game screen steps the city on the
    // game clock, whose application time is the frames' play time, and the scripts run their processes and timed
    // calls. Off, the world has no script module and Frame steps the city itself.
    void SetGameFrames(bool on) { m_GameFrames = on; }

    // Copies the sample data (its designs aside) to <work>/DATA, writes the designs chosen there and starts the
    // world in <work>/bin; false, with a line on stderr, when something is missing.
    bool Start(const std::filesystem::path& sampleData, const std::filesystem::path& work,
               Designs designs = Designs::Generator);
    void Stop();

    // One frame of the world at that play time: the controllers' frame, then the city's update from the clock (with
    // game frames, the game clock runs at that speed and the game mode steps the city inside the frame).
    void Frame(int64_t playTime, float speed);
    // With game frames, the game clock's application time set to that play time and, unless the game is paused
    // (speed 0, or a message holding it), its time factor to that speed; for a frame its caller runs itself.
    void SetPlayTime(int64_t playTime, float speed);
    // A situation saved or loaded through the game's archive.
    bool Save(const std::string& path);
    bool Load(const std::string& path);

    // The ground under a generated city larger than the default map (256 m a side): the layers and the territory
    // cover that extent (world units) instead, as a terrain of that size would make them; a smaller one changes
    // nothing. Called once the world has started, before the city fills.
    void SetGroundExtent(float width, float height);

    fvWorldInstance* GetWorld() const { return m_World.get(); }
    static simCity* GetCity();

private:
    std::filesystem::path m_OldFolder;
    qkINI m_Settings;
    std::unique_ptr<cLinkTable> m_Links;
    std::unique_ptr<fvWorldInstance> m_World;
    bool m_Started = false;
    bool m_PropertiesStarted = false;
    bool m_FilledRoadSearch = false;
    bool m_SetBuilder = false;
    bool (*m_GroundExtentBefore)(uint32_t&, uint32_t&, float&) = nullptr;
    bool m_SetGroundExtent = false;
    bool m_GameFrames = false;
};
