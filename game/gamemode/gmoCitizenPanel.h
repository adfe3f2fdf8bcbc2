// gmoCitizenPanel: the followed citizen's panel: portrait, culture, name, age, satisfaction and the place buttons.
#pragma once

#include "gmoInterfacePanel.h"

#include <cstdint>

class entBase;
class qoWidget;
class qoWidgetProgressBar;
class simCitoyen;
struct qoMouseState;
class simCitizenIdentity;

// The small window of the followed citizen, the last sub-panel of the main panel. The citizen selection opens it
// for an identity (ShowCitizen, through simSelectionHooks' OpenCitizenPanel) and closes it (CloseCitizenPanel).
// Its home, work and leisure buttons select that place and bring the camera onto it; its history button opens the
// citizen history. The add and remove bookmark widgets are the bookmark window's: the panel only shows the one
// that applies, every frame. Missing widgets are skipped: the panel works with what the definitions give.
class gmoCitizenPanel : public gmoInterfacePanel
{
public:
    gmoCitizenPanel();
    ~gmoCitizenPanel() override;
    static gmoCitizenPanel* Get() { return s_Instance; }
    // The largest portrait shown, wider or taller ones are left out.
    static constexpr uint32_t MaxPortraitSide = 512;

    // Finds the widgets, gives the four buttons the press handler, fills the selection's panel hooks.
    bool Init() override;
    // While shown: the add-bookmark widget when the citizen is not bookmarked, else the remove widget and the
    // history button.
    void Update() override;

    // Opens the panel for the identity: portrait, culture picture, name ("%s %s" of both names, else empty),
    // age, the work and leisure buttons enabled as the citizen has those places, the satisfaction bar (0 to 100).
    void ShowCitizen(simCitizenIdentity* identity);
    // The press of the home, work, leisure or history button; true when it went to a place.
    bool OnButtonDown(qoWidget* widget);
    // The place a place button leads to: home, workplace, or the second leisure place, else the third, else the
    // first; null for another widget, a place the citizen lacks, or a citizen who left.
    entBase* PlaceFor(const qoWidget* widget) const;
    // The citizen leaving the town: the panel forgets its identity and keeps its contents.
    void OnCitizenDeleted(const simCitoyen* citizen);

    simCitizenIdentity* GetCitizen() const { return m_Citizen; }
    qoWidget* GetHomeButton() const { return m_HomeButton; }
    qoWidget* GetWorkButton() const { return m_WorkButton; }
    qoWidget* GetLeisureButton() const { return m_LeisureButton; }
    qoWidget* GetHistoryButton() const { return m_HistoryButton; }

    static bool OnPress(qoWidget* widget, int32_t button, const qoMouseState* state);

private:
    // The citizen of the identity while it still lives in the town, else null.
    simCitoyen* LivingCitizen() const;

    qoWidget* m_Window = nullptr;
    qoWidget* m_Photo = nullptr;
    qoWidget* m_Culture = nullptr;
    qoWidget* m_Name = nullptr;
    qoWidget* m_Age = nullptr;
    qoWidget* m_HomeButton = nullptr;
    qoWidget* m_WorkButton = nullptr;
    qoWidget* m_LeisureButton = nullptr;
    qoWidgetProgressBar* m_Satisfaction = nullptr;
    simCitizenIdentity* m_Citizen = nullptr;
    qoWidget* m_AddBookmark = nullptr;
    qoWidget* m_RemoveBookmark = nullptr;
    qoWidget* m_HistoryButton = nullptr;

    static inline gmoCitizenPanel* s_Instance = nullptr;
};
