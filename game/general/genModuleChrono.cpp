// genModuleChrono: the game clock: the game time in milliseconds, its pause and its time factor.
#include "genModuleChrono.h"

#include "qkClock.h"
#include "qkPerformanceClock.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"
#include "wdGameModeHooks.h"

#include <cmath>

namespace {

genModuleChrono* s_Chrono = nullptr;

// The in-game screen's four speed buttons, in the order of the modes 0 to 3.
const char* const s_SpeedButtons[4] = {"BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2", "BUT_TIME_PLAY_3"};

// The speed button of the index, or null (an index outside 0 to 3, a button the overlay lacks).
qoWidgetButton* FindSpeedButton(const qoWidgetManager& widgets, int32_t index)
{
    if (index < 0 || index > 3)
        return nullptr;
    return dynamic_cast<qoWidgetButton*>(widgets.FindWidget(qkString(s_SpeedButtons[index])));
}

// The button a mode pushes: its own for 0 to 3, the fastest one for the other known modes, none for the rest.
int32_t PushedButtonOfMode(int32_t mode)
{
    if (mode >= 0 && mode <= 3)
        return mode;
    return genModuleChrono::GetSpeedFactor(mode) > 0.0f ? 3 : -1;
}

} // namespace

genModuleChrono::genModuleChrono(wdControllerBase* controller)
    : wdModuleBase(controller), m_Clock(std::make_unique<qkPerformanceClock>())
{
    s_Chrono = this;
}

genModuleChrono::~genModuleChrono()
{
    if (s_Chrono == this)
        s_Chrono = nullptr;
}

genModuleChrono* genModuleChrono::Get()
{
    return s_Chrono;
}

void genModuleChrono::SetClock(std::unique_ptr<qkClock> clock)
{
    m_Clock = clock ? std::move(clock) : std::make_unique<qkPerformanceClock>();
}

int64_t genModuleChrono::GetApplicationTime()
{
    return static_cast<int64_t>(m_Clock->GetTime());
}

int64_t genModuleChrono::GetRealTime()
{
    return m_Frozen ? m_FrozenRealTime : GetApplicationTime();
}

bool genModuleChrono::InGame() const
{
    const int state = wdGetGameModeHooks().m_GetGameState();
    return state == 13 || state == 10;
}

void genModuleChrono::Process()
{
    ++m_FrameCount;
    const int64_t now = GetApplicationTime();
    if (!m_Frozen)
        m_FrozenRealTime = GetApplicationTime();
    const bool inGame = InGame();
    if (!m_Paused && inGame)
    {
        ++m_AdvancingFrameCount;
        m_GameTime += static_cast<int64_t>(static_cast<double>(now - m_LastRealTime) * double(m_TimeFactor));
        m_GameFrameTime = m_GameTime - m_PreviousGameTime;
        const int64_t cap = static_cast<int64_t>(double(m_TimeFactor) * double(FRAME_CAP_MS));
        if (m_GameFrameTime > cap)
        {
            m_GameFrameTime = cap;
            m_GameTime = m_PreviousGameTime + cap;
        }
    }
    else
        m_GameFrameTime = 0;
    m_RealFrameTime = now - m_LastRealTime;
    m_LastRealTime = now;
    m_PreviousGameTime = m_GameTime;
    if (inGame)
    {
        m_GameModeTime += now - m_LastGameModeRealTime;
        m_GameModeFrameTime = m_GameModeTime - m_PreviousGameModeTime;
        if (m_GameModeFrameTime > FRAME_CAP_MS)
        {
            m_GameModeFrameTime = FRAME_CAP_MS;
            m_GameModeTime = m_PreviousGameModeTime + FRAME_CAP_MS;
        }
    }
    else
        m_GameModeFrameTime = 0;
    m_LastGameModeRealTime = now;
    m_PreviousGameModeTime = m_GameModeTime;
    if (m_SkipNextDeltas)
    {
        m_RealFrameTime = m_GameFrameTime = m_GameModeFrameTime = 0;
        m_SkipNextDeltas = false;
    }
}

void genModuleChrono::Advance(int64_t milliseconds)
{
    m_GameModeTime += milliseconds;
    m_RealFrameTime = milliseconds;
    m_GameFrameTime = m_Paused ? 0 : static_cast<int64_t>(static_cast<double>(milliseconds) * m_TimeFactor);
    m_GameTime += m_GameFrameTime;
    m_GameModeFrameTime = milliseconds;
    m_PreviousGameTime = m_GameTime;
    m_PreviousGameModeTime = m_GameModeTime;
}

void genModuleChrono::Restart()
{
    m_GameTime = 0;
    m_PreviousGameTime = 0;
    m_GameFrameTime = 0;
    m_RealFrameTime = 0;
    m_GameModeFrameTime = 0;
}

void genModuleChrono::Pause(bool on)
{
    m_Paused = on;
    m_LastRealTime = GetApplicationTime();
}

float genModuleChrono::GetSpeedFactor(int32_t mode)
{
    switch (mode)
    {
    case 0:
        return 0.0f;
    case 1:
        return 1.0f;
    case 2:
        return 3.0f;
    case 3:
        return 5.0f;
    case 4:
        return 0.25f;
    case 5:
        return 0.5f;
    case 10:
    case 20:
    case 30:
        return float(mode);
    default:
        return -1.0f;
    }
}

namespace {
genModuleChrono::SpeedListener s_SpeedListener = nullptr;
} // namespace

void genModuleChrono::SetSpeedListener(SpeedListener listener)
{
    s_SpeedListener = listener;
}

bool genModuleChrono::SetSpeed(int32_t mode, bool force)
{
    const float factor = GetSpeedFactor(mode);
    if (mode == m_SpeedMode && !force)
        return factor >= 0.0f;
    m_SpeedMode = mode;
    // The four speed buttons of the game interface all come up, and the mode's own goes down; a button the
    // loaded interface lacks is passed over. Other modes, above 30 or not in the table, are stored and change
    // nothing else.
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets != nullptr)
        for (int32_t index = 0; index < 4; ++index)
            if (qoWidgetButton* button = FindSpeedButton(*widgets, index))
                button->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
    if (factor < 0.0f)
    {
        if (s_SpeedListener != nullptr)
            s_SpeedListener(m_Paused);
        return false;
    }
    if (widgets != nullptr)
        if (qoWidgetButton* button = FindSpeedButton(*widgets, PushedButtonOfMode(mode)))
            button->SetButtonState(E_QO_BUTTON_STATE_CHECKED);
    // Pause stops the clock and keeps the factor, so that play resumes at the speed it had.
    Pause(mode == 0);
    if (mode != 0)
        m_TimeFactor = factor;
    if (s_SpeedListener != nullptr)
        s_SpeedListener(m_Paused);
    return true;
}

void genModuleChrono::OpenPausingBox()
{
    if (m_PausingBoxes++ > 0)
        return;
    m_SpeedBeforeMessage = m_SpeedMode;
    if (m_SpeedMode != 0)
        SetSpeed(0, false);
}

void genModuleChrono::ClosePausingBox()
{
    if (m_PausingBoxes == 0)
        return;
    if (--m_PausingBoxes == 0)
        SetSpeed(m_SpeedBeforeMessage, false);
}
