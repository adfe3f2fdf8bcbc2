// gmoRegionPanel: the region panel: each culture's migration trend and the town's tourists.
#pragma once

#include "gmoInterfacePanel.h"

#include <cstdint>

class qoWidget;
struct qoMouseState;

// The region panel, owned by the panel manager. Per culture an arrow shows whether its population is leaving,
// growing or flooding in (drawn by the jobs or the free homes) and whether work or housing attracts or lacks; for
// tourists, the attraction to poor and rich tourists, how many are in town, the free beds and those waiting for
// one. It refreshes every 500 ms of game time while visible, so not while paused.
class gmoRegionPanel : public gmoInterfacePanel
{
public:
    static constexpr int64_t REFRESH_MS = 500;
    enum Flux : int32_t
    {
        FLUX_LEAVING = 0,
        FLUX_GROWING = 1,
        FLUX_FLOODING = 2,
        FLUX_STEADY = 4,
    };

    gmoRegionPanel();
    ~gmoRegionPanel() override;

    static gmoRegionPanel* Get() { return s_Instance; }

    bool Init() override;
    void Show() override;
    void Close();
    void ResetHints();
    bool IsVisible() const;
    // The per-frame update: refreshes once more than 500 ms of game time have gathered, while visible.
    void Tick(int64_t gameFrameMs);
    void Refresh();
    void OnHintButton(qoWidget* button);

    // The trend of a culture from its last two population samples and the cultures the jobs and homes draw.
    static int32_t ComputeFlux(float latest, float previous, int32_t culture, int32_t jobAttracted,
                               int32_t housingAttracted);
    // The last and the one before in a ring whose next write goes to the start index.
    static void LastTwoSamples(const float* ring, uint32_t size, uint32_t start, float& latest, float& previous);
    // The factor of the displayed population over the citizens: 1 without citizens.
    static float DisplayFactor(int32_t citizens, int32_t displayed);

private:
    qoWidget* m_Panel = nullptr;
    qoWidget* m_Arrows[6][3] = {};
    qoWidget* m_Work[6][2] = {};
    qoWidget* m_City[6][2] = {};
    qoWidget* m_Housing[6][2] = {};
    qoWidget* m_Attraction[2] = {};
    qoWidget* m_InPlace[2] = {};
    qoWidget* m_FreeBeds[2] = {};
    qoWidget* m_Waiting[2] = {};
    qoWidget* m_HintButtons[2] = {};
    qoWidget* m_Hints[2] = {};
    int64_t m_Elapsed = REFRESH_MS + 1;

    static inline gmoRegionPanel* s_Instance = nullptr;
};
