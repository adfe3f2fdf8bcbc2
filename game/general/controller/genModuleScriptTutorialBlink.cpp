// genModuleScriptTutorialBlink: the script module's tutorial blinking, stepped once a frame on the real time.
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "gmoInGameScreenModule.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"

// Blinks the tutorial's target by flipping a phase on the real clock. A button target switches
// between checked and unchecked, while any other target has the blink widget laid over it and
// shown or hidden. Restarting stores the time the update measures from and begins with the phase
// off; a stored time of 0 or less keeps the update idle.
void genModuleScript::RestartTutorialBlinkClock()
{
    if (genModuleChrono* chrono = genModuleChrono::Get())
        m_BlinkLastToggle = chrono->GetRealTime();
    m_BlinkPhase = false;
}

void genModuleScript::UpdateTutorialBlink()
{
    if (m_BlinkTarget == nullptr || m_BlinkLastToggle <= 0)
        return;
    if (genModuleChrono* chrono = genModuleChrono::Get())
    {
        const int64_t now = chrono->GetRealTime();
        if (now - m_BlinkLastToggle > TUTORIAL_BLINK_PERIOD)
        {
            m_BlinkPhase = !m_BlinkPhase;
            // Set to now, so a long frame causes one flip and no catching up.
            m_BlinkLastToggle = now;
        }
    }
    auto* button = dynamic_cast<qoWidgetButton*>(m_BlinkTarget);
    if (IsNoModalScreenVisible())
    {
        if (button != nullptr)
            button->SetButtonState(m_BlinkPhase ? E_QO_BUTTON_STATE_UNCHECKED : E_QO_BUTTON_STATE_CHECKED);
        else if (m_TutorialBlink != nullptr)
        {
            m_TutorialBlink->SetPositionAndUpdate(m_BlinkTarget->GetX(), m_BlinkTarget->GetY());
            m_TutorialBlink->SetSizeAndUpdate(m_BlinkTarget->GetWidth(), m_BlinkTarget->GetHeight());
            m_TutorialBlink->SetVisible(m_BlinkPhase);
        }
        return;
    }
    // While blinking is held back, neither a checked button nor a visible overlay is left behind.
    if (button != nullptr)
    {
        if (button->GetButtonState() == E_QO_BUTTON_STATE_CHECKED)
            button->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
    }
    else if (m_TutorialBlink != nullptr && m_TutorialBlink->IsVisible())
        m_TutorialBlink->SetVisible(false);
}
