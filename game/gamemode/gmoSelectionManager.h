// gmoSelectionManager: the selection panels' manager, which opens the panel of what the player selected.
#pragma once

#include <cstdint>

class entBase;
class gmoSelectionCarpet;
class gmoSelectionDecor;
class gmoSelectionHabitation;
class gmoSelectionHotel;
class gmoSelectionIndustrie;
class gmoSelectionPanel;
class gmoSelectionRoad;
class gmoSelectionServices;
class gmoSelectionUtilities;

// The manager of the eight selection panels, owned by the panel manager. The unit selection tells it what is
// selected (through uniUnitHooks' ShowSelection, ShowRoadSelection, ShowCarpetSelection and
// CloseSelectionPanels); it opens the one panel of that thing, hides the seven others, opens the panel again
// every half second of game time so that its figures stay current, and forgets an entity that leaves the world.
// At most one panel is open.
class gmoSelectionManager
{
public:
    // Milliseconds of game time between two refreshes of the open panel.
    static constexpr int64_t REFRESH_PERIOD = 500;

    gmoSelectionManager();
    virtual ~gmoSelectionManager();
    gmoSelectionManager(const gmoSelectionManager&) = delete;
    gmoSelectionManager& operator=(const gmoSelectionManager&) = delete;

    static gmoSelectionManager* Get() { return s_Instance; }

    // Makes the eight panels (house, hotel, industry, utilities, services, carpet, road, decor), each
    // initialised once made, and fills the selection's panel hooks.
    bool Init();
    // Releases and deletes the panels, empties the hooks.
    void Shutdown();
    // The selected entity changed (null: the selection ended).
    void OnSelect(entBase* entity);
    // Once a frame: a selection changed behind the manager's back opens at once; otherwise, unless a road
    // segment is selected or the carpet panel is open, the panel is opened again once more than 500 ms of
    // game time went by.
    void Refresh();
    // The player picked a road segment, or a ground carpet: the other panels close, that one opens.
    void ShowRoad();
    void ShowCarpet();
    // An entity leaves the world: a panel showing it forgets it; the current one closes every panel.
    void OnEntityRemoved(entBase* entity);
    // Every panel hidden.
    void HideAll();
    // The house panel's two pop-ups, its attractivity box (pinned by a culture click) and its satisfaction
    // detail (pinned by an inhabitant click), closed when open and not pinned; the pop-ups come with the house
    // panel's contents.
    void ClosePopupPanels() {}

    // The selection's busy flag, which the camera's zoom actions read: true while the player places something
    // (a building, a road, a carpet, a demolition) or points a helicopter's GOTO target.
    bool IsPlacing() const;

    entBase* GetCurrentEntity() const { return m_Current; }
    // The open panel, or null.
    gmoSelectionPanel* GetOpenPanel() const;
    int64_t GetRefreshAccumulator() const { return s_Accumulator; }

    gmoSelectionHabitation* GetHouse() const { return m_House; }
    gmoSelectionHotel* GetHotel() const { return m_Hotel; }
    gmoSelectionIndustrie* GetIndustry() const { return m_Industry; }
    gmoSelectionServices* GetServices() const { return m_Services; }
    gmoSelectionCarpet* GetCarpet() const { return m_Carpet; }
    gmoSelectionRoad* GetRoad() const { return m_Road; }
    gmoSelectionDecor* GetDecor() const { return m_Decor; }
    gmoSelectionUtilities* GetUtilities() const { return m_Utilities; }

private:
    // The panel whose rule the entity meets first, or null.
    gmoSelectionPanel* ChoosePanel(const entBase* entity) const;
    // The six building panels hidden in the order industry, utilities, house, hotel, decor, services, but the
    // one kept.
    void HideBuildingPanels(const gmoSelectionPanel* kept);
    void ConnectHooks(bool on);

    gmoSelectionHabitation* m_House = nullptr;
    gmoSelectionHotel* m_Hotel = nullptr;
    gmoSelectionIndustrie* m_Industry = nullptr;
    gmoSelectionServices* m_Services = nullptr;
    gmoSelectionCarpet* m_Carpet = nullptr;
    gmoSelectionRoad* m_Road = nullptr;
    gmoSelectionDecor* m_Decor = nullptr;
    gmoSelectionUtilities* m_Utilities = nullptr;
    entBase* m_Current = nullptr;

    // Game time since the last periodic refresh; one more than the period at start, so the first acts at once.
    static inline int64_t s_Accumulator = REFRESH_PERIOD + 1;
    static inline gmoSelectionManager* s_Instance = nullptr;
};
