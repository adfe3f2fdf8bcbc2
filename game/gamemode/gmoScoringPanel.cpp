// gmoScoringPanel: the scoring panel: the medal played for and its progress, in game and on the briefing.
#include "gmoScoringPanel.h"

#include "genModuleChrono.h"
#include "gmoFindWidget.h"
#include "gmoIntroBriefScreen.h"
#include "gmoUserValue.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"

#include <cmath>
#include <cstdio>

namespace {

// The single panel instance links two flows. Callbacks on the widgets record the hover and the
// chosen briefing medal, and the per-frame Update reads both to pick a medal, write its progress
// and unfold or fold the detail. Init must run first, because it finds the widgets and sets their
// callbacks. Show picks the panel and, on the briefing, has the map's victories read, while the
// text, the medals and the detail are filled only by Update.
const char* const s_ScoringOwner = "gmoScoringPanel";
// The position in this array is the medal number: it builds the widget names, becomes the button's
// user value and is the index given to GetVictory.
const char* const s_PanelMedalWords[3] = {"BRONZE", "SILVER", "GOLD"};

void ScoringShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

void ScoringOnHighlight(qoWidget* widget, bool on)
{
    gmoScoringPanel* panel = gmoScoringPanel::Get();
    if (panel == nullptr)
        return;
    panel->SetHovered(on);
    // Entering passes on whatever widget was hovered, as OnBriefingMedal ignores those that are
    // not medal buttons. Leaving changes no medal, so the last one chosen stays.
    if (on)
        panel->OnBriefingMedal(widget, false);
}

bool ScoringOnBriefingClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoScoringPanel* panel = gmoScoringPanel::Get())
        panel->OnBriefingMedal(widget, true);
    return true;
}

// Every widget of the tree reports its hover to the panel.
void BindHover(qoWidget* widget)
{
    if (widget == nullptr)
        return;
    widget->CreateCallbackTable()->m_OnHighlight = ScoringOnHighlight;
    for (qoWidget* child : widget->GetChildren())
        BindHover(child);
}

bool IsSandbox()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr && players->m_Sandbox;
}

} // namespace

gmoScoringPanel::gmoScoringPanel()
{
    s_Instance = this;
}

gmoScoringPanel::~gmoScoringPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoScoringPanel::Init()
{
    m_InGame = gmoFindWidget("SCORING_INGAME", s_ScoringOwner);
    m_Text = gmoFindWidget("SCORING_INGAME_TEXT", s_ScoringOwner);
    m_BriefingPanel = gmoFindWidget("SCORING_BRIEFING", s_ScoringOwner);
    for (int32_t medal = 0; medal < 3; ++medal)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "SCORING_INGAME_MEDAL_%s", s_PanelMedalWords[medal]);
        m_Medals[medal] = gmoFindWidget(name, s_ScoringOwner);
        std::snprintf(name, sizeof(name), "BUT_SCORING_BRIEFING_MEDAL_%s", s_PanelMedalWords[medal]);
        m_BriefingButtons[medal] = gmoFindWidget(name, s_ScoringOwner);
        if (m_BriefingButtons[medal] != nullptr)
        {
            gmoUserValue::SetNumber(m_BriefingButtons[medal], medal);
            m_BriefingButtons[medal]->CreateCallbackTable()->m_OnButtonUp = ScoringOnBriefingClick;
        }
    }
    if (m_InGame != nullptr)
        SetRootId(m_InGame->GetId());
    BindHover(m_InGame);
    BindHover(m_BriefingPanel);
    ScoringShown(m_InGame, false);
    ScoringShown(m_BriefingPanel, false);
    m_Detail.Init();
    return gmoInterfacePanel::Init();
}

bool gmoScoringPanel::InitRoot()
{
    gmoInterfacePanel::InitRoot();
    return true;
}

void gmoScoringPanel::Show(bool briefing, bool inGame)
{
    // Returns before any state changes, so a panel that was hidden stays hidden and Update keeps
    // skipping it.
    if (IsSandbox())
        return;
    ScoringShown(briefing ? m_BriefingPanel : m_InGame, true);
    m_Hovered = false;
    m_UnfoldTimer = 0.0f;
    m_Briefing = briefing;
    m_InGameFlag = inGame;
    m_Shown = true;
    // In game the victories already held by the scoring module are used; only a briefing outside
    // the game reads them from the map.
    if (!briefing || inGame)
        return;
    const gmoIntroBriefScreen* screen = gmoIntroBriefScreen::Get();
    simScoringModule* scoring = simScoringModule::Get();
    qkString path;
    if (screen != nullptr && scoring != nullptr && gmoIntroBriefScreen::GetScoringPath(screen->GetSelectedMap(), path))
        scoring->LoadVictories(path.c_str());
}

void gmoScoringPanel::Hide()
{
    ScoringShown(m_InGame, false);
    ScoringShown(m_BriefingPanel, false);
    m_Hovered = false;
    m_UnfoldTimer = 0.0f;
    m_Detail.Hide();
    m_Shown = false;
}

void gmoScoringPanel::OnBriefingMedal(qoWidget* button, bool click)
{
    if (button == nullptr)
        return;
    // Matching is by pointer, so a widget that is none of the three buttons changes nothing.
    for (int32_t medal = 0; medal < 3; ++medal)
        if (m_BriefingButtons[medal] == button)
        {
            m_BriefingMedal = medal;
            if (click)
                SetButtonState(button, 1);
        }
}

int32_t gmoScoringPanel::GetShownMedal() const
{
    if (m_Briefing)
        return m_BriefingMedal;
    const simScoringModule* scoring = simScoringModule::Get();
    const int32_t next = scoring != nullptr ? scoring->GetNextMedal() : 0;
    // With every medal won the next medal is 3, which is shown as 2, gold; a negative answer
    // becomes 0, bronze.
    return next < 0 ? 0 : next > 2 ? 2 : next;
}

void gmoScoringPanel::Update()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    // The clock counts milliseconds: a frame of 16 gives 0.016 seconds. Without a clock no time
    // passes.
    Update(clock != nullptr ? float(clock->GetRealFrameTime()) / 1000.0f : 0.0f);
}

void gmoScoringPanel::Update(float seconds)
{
    if (!m_Shown)
        return;
    simScoringModule* scoring = simScoringModule::Get();
    const int32_t medal = GetShownMedal();
    simScoringVictory* victory = scoring != nullptr ? scoring->GetVictory(medal) : nullptr;
    if (m_Text != nullptr)
    {
        const float percent = victory != nullptr ? victory->GetProgress() : 0.0f;
        char text[32];
        // The bounds are applied before the cast, because converting a float outside the integer's
        // range is undefined. The cast drops the fraction, so 57.9 shows as "57 %".
        std::snprintf(text, sizeof(text), "%d %%",
                      std::isfinite(percent) ? int32_t(std::fmax(-1.0e6f, std::fmin(percent, 1.0e6f))) : 0);
        m_Text->SetText(qkToWideString(qkString(text)));
    }
    for (int32_t i = 0; i < 3; ++i)
        ScoringShown(m_Medals[i], !m_Briefing && i == medal);

    // The cap makes the timer stop exactly at UNFOLD_SECONDS, which the tests below compare with:
    // at 0.016 seconds a frame that takes 16 updates. Losing the hover resets it to zero, so the
    // detail folds in the same update.
    if (m_Hovered)
        m_UnfoldTimer =
            std::fmin(UNFOLD_SECONDS, m_UnfoldTimer + (std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f));
    else
        m_UnfoldTimer = 0.0f;
    // GetShownMedal still answers gold once all is won, so this case needs its own test to keep
    // the detail folded in game.
    const bool allWon = !m_Briefing && scoring != nullptr && scoring->GetNextMedal() >= 3;
    if ((allWon || m_UnfoldTimer < UNFOLD_SECONDS) && m_Detail.IsShown())
        m_Detail.Hide();
    if (!allWon && m_UnfoldTimer >= UNFOLD_SECONDS && !m_Detail.IsShown())
        m_Detail.Show();
    // Filled again on each update while unfolded, so the values follow the game.
    if (m_Detail.IsShown() && victory != nullptr)
        m_Detail.Fill(*victory, medal, !m_Briefing);
}
