// genModuleChrono: the game clock: the game time in milliseconds, its pause and its time factor.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// The clock of the game's own time, which stops while the game is paused. It is published through a
// program-wide pointer while it lives. The time is set by whoever drives the clock (the frame's main loop,
// or a test), so that everything that reads it sees one time per frame.
class genModuleChrono : public wdModuleBase
{
public:
    explicit genModuleChrono(wdControllerBase* controller);
    ~genModuleChrono() override;

    // The program's clock, or null.
    static genModuleChrono* Get();

    const char* GetName() override { return "genModuleChrono"; }

    int64_t GetGameTime() const { return m_GameTime; }
    void SetGameTime(int64_t milliseconds) { m_GameTime = milliseconds; }
    // The game-mode time: real milliseconds, not scaled, paused or not; the city takes its steps from it.
    int64_t GetGameModeTime() const { return m_GameModeTime; }
    void SetGameModeTime(int64_t milliseconds) { m_GameModeTime = milliseconds; }
    // Advances the game time by real milliseconds times the time factor, unless paused, and the game-mode time by the
    // real milliseconds.
    void Advance(int64_t milliseconds);
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    float GetTimeFactor() const { return m_TimeFactor; }
    void SetTimeFactor(float factor) { m_TimeFactor = factor; }
    // The game time the last Advance added: 0 while paused.
    int64_t GetGameFrameTime() const { return m_GameFrameTime; }
    // The real milliseconds the last Advance added, paused or not.
    int64_t GetRealFrameTime() const { return m_RealFrameTime; }
    // The speed modes: 0 pause, 1 x1, 2 x3, 3 x5, 4 x0.25, 5 x0.5, 10 x10, 20 x20, 30 x30. A mode that is already
    // the current one is applied again only when forced; an unknown mode changes nothing (false).
    bool SetSpeed(int32_t mode, bool force);
    int32_t GetSpeedMode() const { return m_SpeedMode; }
    // The factor of a speed mode, or a negative value for an unknown mode.
    static float GetSpeedFactor(int32_t mode);

private:
    int64_t m_GameTime = 0;
    int64_t m_GameModeTime = 0;
    int64_t m_GameFrameTime = 0;
    int64_t m_RealFrameTime = 0;
    float m_TimeFactor = 1.0f;
    int32_t m_SpeedMode = 1;
    bool m_Paused = false;
};
