// gmoPannelManager: the panel manager, which owns the information panels and drives the lower interface.
#pragma once

#include "qkUniString.h"

#include <cstdint>

class LowInterfaceDomain_NewBudget;
class LowInterfaceDomain_NewPopulation;
class LowInterfaceDomain_CitizenHistory;
class gmoDistrictLabelSet;
class gmoGraphColors;
class gmoNewCityPanel;
class gmoRegionPanel;
class gmoScoringPanel;
class gmoSelectionManager;
class qoWidget;
class simPlayer;

// The one panel manager. It finds the widgets of the lower interface (the information bar with its five tab
// buttons, date, day-time gauge and hint details), owns the information panels and the graph colours, and
// writes the bar's figures once a frame. A widget the overlay lacks is told once and left out.
class gmoPannelManager
{
public:
    static constexpr int32_t TAB_COUNT = 5;
    static constexpr int32_t DAY_BUTTON_COUNT = 4;
    static constexpr int32_t CULTURE_COUNT = 6;
    static constexpr int32_t HINT_PIECE_COUNT = 30;
    static constexpr int64_t DEFAULT_HINT_DELAY = 1500;

    gmoPannelManager();
    ~gmoPannelManager();
    gmoPannelManager(const gmoPannelManager&) = delete;
    gmoPannelManager& operator=(const gmoPannelManager&) = delete;

    static gmoPannelManager* Get();

    // Reads the hint delay, finds the widgets and binds their handlers, creates the owned panels.
    void Init();
    // The Init of every owned panel, once every controller is ignited.
    void InitPanels();
    // The bar's figures, the refreshes of the panels and the hints; once a frame in game.
    void UpdateInfoBar();
    void ShowLowInterface();
    void HideLowInterface();
    void CloseAllPanels();
    void CloseDomainWindows();
    // The selection panels' pop-ups closed when open and not pinned; before a mouse button reaches the bindings.
    void ClosePopupPanels();

    bool IsBudgetOpen() const;
    bool IsPopulationOpen() const;
    bool IsBookmarksOpen() const;
    bool IsCityOpen() const;
    bool IsRegionOpen() const;
    void ReopenBudget() { OnTab(0); }
    void ReopenPopulation() { OnTab(1); }
    void ReopenBookmarks() { OnTab(2); }
    void ReopenCity() { OnTab(3); }

    // The click on tab button index (0 budget, 1 population, 2 bookmarks, 3 city, 4 region): an open view
    // closes every panel, a closed one closes the others and opens.
    void OnTab(int32_t index);
    void OnSelectionChanged();
    void SwitchDistrictOverlay(bool force, bool on, bool restoreCamera);
    bool IsDistrictOverlayOpen() const;
    // 0 to 3 for the pushed day-time button, 5 when none is pushed.
    int32_t GetDayTimeButton() const;
    void SyncDayTimeButtons();
    void ShowConstructionToggleButton(bool on);
    bool TogglePopulationInfo();
    // A "TEXTURE_SET" button's click: only while the terrain is in its editing mode, its user value (0 to 2)
    // selects that terrain texture set. Answers true.
    static bool OnTextureSet(const qoWidget* button);
    // Whether the treasury's hint goes: the money below 0, or the player's statistics saying that the money is
    // falling (last month's second counter C below last month's second counter B).
    static bool IsMoneyFalling(const simPlayer* player);

    // The hint delay in milliseconds (tree_root.ini, else 1500).
    int64_t GetHintDelay() const { return m_HintDelay; }
    // Reads the delay from a tree_root.ini; a missing file, section or key, or a negative value, keeps 1500.
    void ReadHintDelay(const char* path);
    // Arms a hint detail (entering: pending with the start now; leaving: cleared).
    void ArmHint(qoWidget* hint, bool entering);
    // A click on a culture's standing text: that culture's hint shows at the next update.
    void ShowCultureHintNow(int32_t culture);
    qoWidget* GetPendingHint() const { return m_PendingHint; }
    // The middle pieces of the culture hint shown for the current text (at most thirty).
    int32_t GetShownCulturePieces() const { return m_ShownPieces; }

    // The monthly balance the budget computed, into the bar's balance figure.
    void SetMonthBalance(int32_t balance);

    gmoGraphColors* GetGraphColors() const { return m_GraphColors; }
    LowInterfaceDomain_NewBudget* GetBudgetPanel() const { return m_Budget; }
    gmoNewCityPanel* GetCityPanel() const { return m_City; }
    gmoDistrictLabelSet* GetDistrictLabels() const { return m_DistrictLabels; }
    // The real time the hints are timed by (the game clock's real time; a test may set its own).
    static void SetClock(int64_t (*clock)()) { s_Clock = clock; }

private:
    // The bookmark tab's panel is the overlay's bookmark list, shown and hidden with the tab.
    void SetBookmarksOpen(bool open);
    void FindWidgets();
    void BuildCultureHint();
    void FillCultureHint();
    void UpdateHints();
    int64_t Now() const;

    LowInterfaceDomain_NewBudget* m_Budget = nullptr;
    LowInterfaceDomain_CitizenHistory* m_History = nullptr;
    gmoNewCityPanel* m_City = nullptr;
    LowInterfaceDomain_NewPopulation* m_Population = nullptr;
    gmoRegionPanel* m_Region = nullptr;
    gmoSelectionManager* m_Selection = nullptr;
    gmoDistrictLabelSet* m_DistrictLabels = nullptr;
    gmoScoringPanel* m_Scoring = nullptr;
    gmoGraphColors* m_GraphColors = nullptr;

    qoWidget* m_Tabs[TAB_COUNT] = {};
    qoWidget* m_DayButtons[DAY_BUTTON_COUNT] = {};
    qoWidget* m_Treasure = nullptr;
    qoWidget* m_Balance = nullptr;
    qoWidget* m_Standing = nullptr;
    qoWidget* m_Industry = nullptr;
    qoWidget* m_Hobbies = nullptr;
    qoWidget* m_PlayerColour = nullptr;
    qoWidget* m_Date = nullptr;
    qoWidget* m_Gauge = nullptr;
    qoWidget* m_GaugeTrack = nullptr;
    qoWidget* m_PopulationLabel = nullptr;
    qoWidget* m_MediaBack = nullptr;
    qoWidget* m_MediaToggle = nullptr;
    qoWidget* m_ConstructionToggle = nullptr;
    qoWidget* m_Birth = nullptr;
    qoWidget* m_Mortality = nullptr;
    qoWidget* m_CultureMain = nullptr;
    qoWidget* m_MapButtons[5] = {};
    qoWidget* m_CultureStanding[CULTURE_COUNT] = {};
    qoWidget* m_CultureIcons[CULTURE_COUNT] = {};
    qoWidget* m_CultureCounts[CULTURE_COUNT] = {};
    qoWidget* m_CultureGauges[CULTURE_COUNT] = {};
    qoWidget* m_HintTreasure = nullptr;
    qoWidget* m_HintBalance = nullptr;
    qoWidget* m_HintPopulation = nullptr;
    qoWidget* m_HintCulture = nullptr;
    qoWidget* m_HintCultureTitle = nullptr;
    qoWidget* m_HintCultureText = nullptr;
    qoWidget* m_HintCultureBegin = nullptr;
    qoWidget* m_HintCultureEnd = nullptr;
    qoWidget* m_HintCultureLoop = nullptr;
    qoWidget* m_HintPieces[HINT_PIECE_COUNT] = {};

    int64_t m_HintDelay = DEFAULT_HINT_DELAY;
    qoWidget* m_PendingHint = nullptr;
    int64_t m_HintStart = 0;
    int32_t m_CultureIndex = 0;
    int32_t m_ShownPieces = 0;
    float m_GaugeOffset = 140.0f;
    int32_t m_GaugeX = 0;
    bool m_GaugeXKnown = false;
    bool m_PopulationOpen = false;
    bool m_BookmarksOpen = false;
    qkUniString m_MonthNames[12];
    qkUniString m_YearName;
    qkUniString m_PopulationText;
    qkUniString m_TreasureText;
    qkUniString m_FoodText;

    static inline int64_t (*s_Clock)() = nullptr;
};
