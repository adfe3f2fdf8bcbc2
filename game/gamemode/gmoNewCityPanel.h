// gmoNewCityPanel: the city panel: needs coverage and traffic views, the utilities and the city information.
#pragma once

#include "gmoInterfacePanel.h"

#include <cstdint>

class gmoCityInfo;
class qoWidget;

// The city panel, owned by the panel manager. Twelve needs buttons colour the map by a service's coverage or a
// traffic view; the utilities part balances electricity and waste against their use with the money sold or
// bought; the information window (gmoCityInfo, owned) shows the city's name, rank and real cities. The panel
// refreshes its utilities every 500 ms of game time while visible, its service buttons' availability every 500 ms,
// and the information every frame.
class gmoNewCityPanel : public gmoInterfacePanel
{
public:
    static constexpr int32_t NEEDS_COUNT = 12;
    static constexpr int32_t SERVICE_NEEDS_COUNT = 8;
    static constexpr int32_t NO_NEEDS = 12;
    static constexpr int64_t REFRESH_MS = 500;

    gmoNewCityPanel();
    ~gmoNewCityPanel() override;

    static gmoNewCityPanel* Get() { return s_Instance; }

    bool Init() override;
    void Show() override;
    void Close();
    void ResetTabs() { ResetHints(); }
    void ResetOverlays();
    bool IsVisible() const;
    void ResetHints();
    // The per-frame update: the throttled utilities refresh and the information's refresh.
    void Tick(int64_t gameFrameMs);
    void RefreshUtilities();
    // The service needs buttons (the first eight) enabled while the construction panel's category of their
    // service is available, or when it has no such category; the traffic buttons stay as they are.
    void RefreshNeedsAvailability();
    void OnNeedsButton(qoWidget* button);
    void OnInfoButton();
    void OnHintButton(qoWidget* button);
    void OnUtilitiesButton(qoWidget* button);

    // The next frame refreshes at once (the city hall's look changed).
    void RequestRefresh() { m_Elapsed = REFRESH_MS + 1; }
    int32_t GetCurrentNeeds() const { return m_CurrentNeeds; }
    gmoCityInfo& GetInfo() const { return *m_Info; }
    // The information window, or null before Init made it.
    gmoCityInfo* FindCityInfo() const { return m_Info; }

private:
    // The needs reset: the selection ended, the map hidden, the utilities buttons up; with the current button
    // (or none), every needs button up and the standard colours back.
    void ResetNeeds(qoWidget* clicked);

    gmoCityInfo* m_Info = nullptr;
    qoWidget* m_Panel = nullptr;
    qoWidget* m_Needs[NEEDS_COUNT] = {};
    qoWidget* m_InfoButton = nullptr;
    // Electricity (production, consumption, cost, surplus, sell back, sell text, price, money, buy back, buy
    // text, balance, balance green, balance red), then waste in the same order.
    qoWidget* m_Utilities[2][13] = {};
    qoWidget* m_HintButtons[3] = {};
    qoWidget* m_Hints[3] = {};
    qoWidget* m_UtilityButtons[2] = {};
    int32_t m_CurrentNeeds = NO_NEEDS;
    int64_t m_Elapsed = REFRESH_MS + 1;

    static inline gmoNewCityPanel* s_Instance = nullptr;
};
