// genModuleChrono: the game clock: the game, game-mode and real times, their frame times, pause and speeds.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>
#include <memory>

class qkClock;
class qkStreamIO;

// The clock of the game's own time, processed first in every frame so that everything that follows reads one
// time per frame. The game time runs at the speed factor and stops while paused; the game-mode time runs at
// real speed while a game (state 13) or a cut-scene (state 10) runs; both grow by at most 500 ms (times the
// factor) a frame. The clock reads an application clock that tests and the frame drivers can give; drivers
// that count their own frames advance it by hand instead. It is published through a program-wide pointer
// while it lives.
class genModuleChrono : public wdModuleBase
{
public:
    enum : int32_t
    {
        BLOCK_VERSION = 4,
        FRAME_CAP_MS = 500,
    };

    explicit genModuleChrono(wdControllerBase* controller);
    ~genModuleChrono() override;

    // The program's clock, or null.
    static genModuleChrono* Get();

    const char* GetName() override { return "genModuleChrono"; }
    // The application clock read by Process and the real times (null: the core's performance clock).
    void SetClock(std::unique_ptr<qkClock> clock);

    // One frame: the three times and their frame times from the application clock and the game state.
    void Process() override;
    // The situation block (version 4 written, 0 to 4 read, checked: a refused block changes nothing).
    bool Serialize(qkStreamIO& stream) override;
    // The running state alone (game time, factor, pause, frame counts, last real time), without a version.
    bool SerializeState(qkStreamIO& stream);
    // The game time back to 0, with the previous game time and the frame times.
    void Restart() override;
    // Paused or not; the reference of the game time moves to now, so resuming never leaps.
    void Pause(bool on) override;

    int64_t GetGameTime() const { return m_GameTime; }
    void SetGameTime(int64_t milliseconds) { m_GameTime = milliseconds; }
    // The game-mode time: real milliseconds, not scaled, while a game or a cut-scene runs; the city takes its
    // steps from it.
    int64_t GetGameModeTime() const { return m_GameModeTime; }
    void SetGameModeTime(int64_t milliseconds) { m_GameModeTime = milliseconds; }
    int64_t GetGameModeFrameTime() const { return m_GameModeFrameTime; }
    // Advances the game time by real milliseconds times the time factor, unless paused, and the game-mode time
    // by the real milliseconds: the way of drivers that count their own frames.
    void Advance(int64_t milliseconds);
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    float GetTimeFactor() const { return m_TimeFactor; }
    void SetTimeFactor(float factor) { m_TimeFactor = factor; }
    // The game time the last frame added: 0 while paused or outside a game.
    int64_t GetGameFrameTime() const { return m_GameFrameTime; }
    // The real milliseconds between the last two frames, paused or not.
    int64_t GetRealFrameTime() const { return m_RealFrameTime; }
    // The frozen real time while frozen, else the application clock's time; the application clock's time.
    int64_t GetRealTime();
    int64_t GetApplicationTime();
    void SetFrozen(bool frozen) { m_Frozen = frozen; }
    bool IsFrozen() const { return m_Frozen; }
    // One shot: the next Process ends with every frame time at 0 (after a situation is loaded).
    void SkipNextFrameDeltas(bool skip) { m_SkipNextDeltas = skip; }
    void SetStartTime(int64_t milliseconds) { m_StartTime = m_StartTimeCopy = milliseconds; }
    int64_t GetStartTime() const { return m_StartTime; }
    uint32_t GetFrameCount() const { return m_FrameCount; }
    uint32_t GetAdvancingFrameCount() const { return m_AdvancingFrameCount; }
    // The speed modes: 0 pause, 1 x1, 2 x3, 3 x5, 4 x0.25, 5 x0.5, 10 x10, 20 x20, 30 x30. A mode that is already
    // the current one is applied again only when forced; any other mode is stored and changes neither the
    // factor nor the pause. The speed buttons "BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2" and
    // "BUT_TIME_PLAY_3" all come up, and a known mode pushes its own (modes 0 to 3) or the fastest (the
    // others). True for a known mode.
    bool SetSpeed(int32_t mode, bool force);
    // Told after every speed change whether the game clock is paused (the world editor's pause box); one for
    // the program, kept across clocks; null: none.
    using SpeedListener = void (*)(bool paused);
    static void SetSpeedListener(SpeedListener listener);
    int32_t GetSpeedMode() const { return m_SpeedMode; }
    // The boxes that pause the game while they are open (the player messages, the yes/no box): the first to
    // open keeps the speed mode (SpeedBeforeMessage) and pauses; the last to close sets that mode again.
    void OpenPausingBox();
    void ClosePausingBox();
    int32_t GetPausingBoxCount() const { return m_PausingBoxes; }
    int32_t GetSpeedBeforeMessage() const { return m_SpeedBeforeMessage; }
    // The factor of a speed mode, or a negative value for an unknown mode.
    static float GetSpeedFactor(int32_t mode);

private:
    bool InGame() const;

    std::unique_ptr<qkClock> m_Clock;
    int64_t m_GameTime = 0;
    int64_t m_PreviousGameTime = 0;
    int64_t m_GameFrameTime = 0;
    int64_t m_RealFrameTime = 0;
    int64_t m_FrozenRealTime = 0;
    int64_t m_GameModeTime = 0;
    int64_t m_GameModeFrameTime = 0;
    int64_t m_PreviousGameModeTime = 0;
    int64_t m_StartTime = 0;
    int64_t m_StartTimeCopy = 0;
    int64_t m_LastRealTime = 0;
    int64_t m_LastGameModeRealTime = 0;
    uint32_t m_FrameCount = 0;
    uint32_t m_AdvancingFrameCount = 0;
    float m_TimeFactor = 1.0f;
    // The clock starts paused at speed mode 0; the game's start sets speed 1.
    int32_t m_SpeedMode = 0;
    int32_t m_SpeedBeforeMessage = 0;
    int32_t m_PausingBoxes = 0;
    bool m_Paused = true;
    bool m_Frozen = false;
    bool m_SkipNextDeltas = false;
};
