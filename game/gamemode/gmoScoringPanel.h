// gmoScoringPanel: the scoring panel: the medal played for and its progress, in game and on the briefing.
#pragma once

#include "gmoInterfacePanel.h"
#include "gmoScoringDetail.h"

#include <cstdint>

class qoWidget;

// The player's progress towards the map's bronze, silver and gold medals. In game it shows the medal played for
// and the percentage of its victory; hovering it for a quarter of a second unfolds the detail of that medal's
// objectives. On the briefing (the map detail screen) it shows the chosen map's three medals, read from the map's
// level file, with only the values required. Nothing shows in sandbox play. Owned by the panel manager.
class gmoScoringPanel : public gmoInterfacePanel
{
public:
    static constexpr float UNFOLD_SECONDS = 0.25f;

    gmoScoringPanel();
    ~gmoScoringPanel() override;

    static gmoScoringPanel* Get() { return s_Instance; }

    // Finds the panel and briefing widgets, binds the hovers and the briefing buttons, then the detail's Init.
    bool Init() override;
    // The panel manager's in-game show.
    void Show() override { Show(false, false); }
    // Nothing in sandbox play; the briefing panel in briefing mode, else the in-game one; the hover cleared. In
    // briefing mode outside the game the scoring of the map chosen on the briefing screen is read.
    void Show(bool briefing, bool inGame);
    // Both panels hidden, the hover cleared, the detail hidden.
    void Hide() override;
    // The per-frame update over the real frame time of the game clock.
    void Update() override;
    // The per-frame update over that many real seconds: the medal shown, the unfolding, the detail filled.
    void Update(float seconds);
    bool InitRoot() override;

    // The hover callbacks' answer; a briefing medal button hovered or clicked chooses its medal.
    void SetHovered(bool hovered) { m_Hovered = hovered; }
    void OnBriefingMedal(qoWidget* button, bool click);
    // The medal shown: the briefing medal in briefing mode, else the scoring module's next medal, all won shown
    // as gold.
    int32_t GetShownMedal() const;

    bool IsHovered() const { return m_Hovered; }
    bool IsBriefing() const { return m_Briefing; }
    float GetUnfoldTimer() const { return m_UnfoldTimer; }
    int32_t GetBriefingMedal() const { return m_BriefingMedal; }
    void SetBriefingMedal(int32_t medal) { m_BriefingMedal = medal < 0 ? 0 : medal > 2 ? 2 : medal; }
    gmoScoringDetail& GetDetail() { return m_Detail; }
    qoWidget* GetInGamePanel() const { return m_InGame; }
    qoWidget* GetBriefingPanel() const { return m_BriefingPanel; }
    qoWidget* GetText() const { return m_Text; }
    qoWidget* GetInGameMedal(int32_t medal) const { return m_Medals[medal]; }
    qoWidget* GetBriefingButton(int32_t medal) const { return m_BriefingButtons[medal]; }

private:
    gmoScoringDetail m_Detail;
    float m_UnfoldTimer = 0.0f;
    bool m_Hovered = false;
    bool m_Briefing = false;
    bool m_InGameFlag = false;
    qoWidget* m_InGame = nullptr;
    qoWidget* m_Text = nullptr;
    qoWidget* m_Medals[3] = {};
    qoWidget* m_BriefingPanel = nullptr;
    qoWidget* m_BriefingButtons[3] = {};
    int32_t m_BriefingMedal = 0;

    static inline gmoScoringPanel* s_Instance = nullptr;
};
