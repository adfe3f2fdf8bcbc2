// gmoVictoryEndModule: the victory and end screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

#include <cstdint>

// The victory and end screen (game state 7). So far it finds its root widget "WID_END" and is shown and hidden by the
// game state; its widgets and buttons come with the screen itself.
class gmoVictoryEndModule : public gmoScreenModule
{
public:
    explicit gmoVictoryEndModule(wdControllerBase* controller);
    ~gmoVictoryEndModule() override;

    // The one screen, or null.
    static gmoVictoryEndModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoVictoryEndModule"; }
    bool InitScreen() override;
    // The outcome the scripts' victory or defeat gives the screen: won or lost, the medal (0 bronze, 1 silver,
    // 2 gold, any other none; -1 at start).
    void SetOutcome(bool won, int32_t medal) { m_Won = won, m_Medal = medal; }
    bool IsWon() const { return m_Won; }
    int32_t GetMedal() const { return m_Medal; }

private:
    bool m_Won = false;
    int32_t m_Medal = -1;
    static inline gmoVictoryEndModule* s_Instance = nullptr;
};
