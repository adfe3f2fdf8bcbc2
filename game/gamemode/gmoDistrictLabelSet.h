// gmoDistrictLabelSet: the district overlay, in which the player buys and resells districts or chooses where to begin.
#pragma once

#include "P3f.h"
#include "gmoDistrictLabel.h"

#include <cstdint>
#include <vector>

class qoWidget;
class simTerritoryCell;
struct qoMouseState;

// The labels of the districts drawn over the map view while the overlay is open: one purchase and one resale
// label a district, placed on the district's centre, with its price and why it cannot be bought or resold. At
// the start of a game, while the player owns no district, the state boxes show where the game may begin. The
// trades go through the district edit, which checks the price and the money where it runs. One instance, owned
// by the panel manager, which switches it; the in-game screen runs its Process every frame.
class gmoDistrictLabelSet
{
public:
    // The camera types: the game's and the map view's.
    static constexpr int32_t CAMERA_GAME = 2;
    static constexpr int32_t CAMERA_MAP = 3;
    // The reasons a label gives, as placement's error codes: not enough money, too far, buildings to clear.
    static constexpr int32_t REASON_NONE = -1;
    static constexpr int32_t REASON_MONEY = 0;
    static constexpr int32_t REASON_TOO_FAR = 34;
    static constexpr int32_t REASON_OCCUPIED = 37;

    gmoDistrictLabelSet();
    virtual ~gmoDistrictLabelSet();
    gmoDistrictLabelSet(const gmoDistrictLabelSet&) = delete;
    gmoDistrictLabelSet& operator=(const gmoDistrictLabelSet&) = delete;

    static gmoDistrictLabelSet* Get() { return s_Instance; }

    // Binds the two template labels and the begin window; closed, the saved camera the game's.
    bool Init();
    // Opens over the map view: the camera's type saved and the map camera set, the territory's selection
    // cleared, the begin window shown while a building waits for its first district; labels made and filled.
    void Open();
    // restoreCamera: the camera goes back to the saved type (onto the waiting building's target when one waits).
    void Close(bool restoreCamera);
    // A placement starts: closed with the camera restored, and the saved camera the game's.
    void CloseForPlacement();
    bool IsOpen() const { return m_Open; }
    // Every frame while open: labels filled, or all hidden while a menu, a question box or the save screen
    // covers the view.
    void Process();
    // Labels for every district (the templates are district 0's); labels past the last district hidden.
    void BuildLabels();
    // Every district's label filled and placed.
    void Update();
    // The district of that index bought or resold for the current player through the district edit.
    void BuyOrResell(int32_t index);
    // After a first purchase with a building waiting: the camera onto the district, the overlay closed, the
    // waiting building's placement started.
    void ContinuePlacement(const simTerritoryCell* cell);

    // The click of a label's button or of a begin box: the district of its user value traded.
    static bool OnDistrictClick(qoWidget* widget, int32_t button, const qoMouseState* state);

    const std::vector<gmoDistrictLabel>& GetPurchaseLabels() const { return m_Purchase; }
    const std::vector<gmoDistrictLabel>& GetResaleLabels() const { return m_Resale; }
    int32_t GetSavedCameraType() const { return m_SavedCamera; }
    const P3f& GetCameraTarget() const { return m_CameraTarget; }
    // Where a point of the world falls on the screen; the camera's projection unless a test gives its own.
    using Projection = bool (*)(const P3f& world, float& x, float& y);
    static void SetProjection(Projection projection) { s_Projection = projection; }

private:
    void EnterMode();
    void HideAll() const;
    void Place(const gmoDistrictLabel& label, const P3f& centre) const;
    bool IsCovered();

    bool m_Open = false;
    int32_t m_SavedCamera = CAMERA_GAME;
    P3f m_CameraTarget;
    std::vector<gmoDistrictLabel> m_Purchase;
    std::vector<gmoDistrictLabel> m_Resale;
    qoWidget* m_Begin = nullptr;
    qoWidget* m_BeginText = nullptr;
    qoWidget* m_Covers[3] = {};

    static inline Projection s_Projection = nullptr;
    static inline gmoDistrictLabelSet* s_Instance = nullptr;
};
