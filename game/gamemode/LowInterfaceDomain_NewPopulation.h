// LowInterfaceDomain_NewPopulation: the population panel: map overlays per culture, the detail table and graphs.
#pragma once

#include "gmoInterfacePanel.h"

#include <cstdint>

class gmoPopulationDetail;
class gmoPopulationGraphs;
class qoWidget;

// The population panel, owned by the panel manager. Ten overlay buttons colour the buildings by housing, needs,
// work and culture criteria for one culture or all (re-applied every 500 ms of game time while chosen); the info
// button opens the detail table; three hint buttons open their hints. It owns the detail table, whose refresh
// runs every frame open or not, and the population, satisfaction and work graphs.
class LowInterfaceDomain_NewPopulation : public gmoInterfacePanel
{
public:
    static constexpr int32_t OVERLAY_COUNT = 10;
    static constexpr int32_t NO_OVERLAY = 10;
    static constexpr int32_t ALL_CULTURES = 6;
    static constexpr int64_t OVERLAY_MS = 500;

    LowInterfaceDomain_NewPopulation();
    ~LowInterfaceDomain_NewPopulation() override;

    static LowInterfaceDomain_NewPopulation* Get() { return s_Instance; }

    bool Init() override;
    void Show() override;
    void Close();
    void HideWindows();
    void ClearOverlay();
    bool IsVisible() const;
    // The per-frame work: the overlay re-applied on its throttle and the detail's throttled refresh.
    void ProcessFrame();
    void ProcessFrame(int64_t gameFrameMs);

    // A click on an overlay button, a culture button, the info button.
    void OnOverlayButton(qoWidget* button);
    void OnCultureButton(qoWidget* button);
    void OnInfoButton();
    void OnHintButton(qoWidget* button);
    void ApplyOverlay();
    void ResetButtons();
    void ResetHints();

    int32_t GetOverlay() const { return m_Overlay; }
    int32_t GetCulture() const { return m_Culture; }
    gmoPopulationDetail& GetDetail() const { return *m_Detail; }
    gmoPopulationGraphs& GetGraphs() const { return *m_Graphs; }
    // The culture a culture button's name names (the last culture word found in it), 6 for none.
    static int32_t CultureOfButton(const char* name);

private:
    gmoPopulationDetail* m_Detail = nullptr;
    gmoPopulationGraphs* m_Graphs = nullptr;
    qoWidget* m_Panel = nullptr;
    qoWidget* m_InfoButton = nullptr;
    qoWidget* m_OverlayButtons[OVERLAY_COUNT] = {};
    qoWidget* m_CultureButtons[7] = {};
    qoWidget* m_HintButtons[3] = {};
    qoWidget* m_Hints[3] = {};
    int32_t m_Overlay = NO_OVERLAY;
    int32_t m_Culture = ALL_CULTURES;
    int64_t m_OverlayElapsed = OVERLAY_MS + 1;

    static inline LowInterfaceDomain_NewPopulation* s_Instance = nullptr;
};
