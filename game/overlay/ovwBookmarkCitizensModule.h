// ovwBookmarkCitizensModule: the bookmarked citizens' list, the chooser of twenty candidates and their name tags.
#pragma once

#include "qkSharedRef.h"
#include "simCitizenIdentity.h"
#include "wdModuleBase.h"

#include <cstdint>

class qgEngineDx;
class qgTextureDx;
class qoWidget;
class qoWidgetButton;
struct P3f;

extern template class qkSharedSlot<qgTextureDx>;

// The player's view of the ten bookmarks the simulation's bookmark manager keeps: a list of ten slots (portrait,
// culture badge, names), a chooser offering twenty random citizens filtered by culture and sex, and name tags over
// the bookmarked citizens in the 3-D view. Widgets are found by name at Ignite; "%s" in a name is the two-digit
// slot number "00" to "09" (candidates "10" to "19" after the first ten). A candidate the bookmark manager does not
// take is let go with the other candidates: the records are shared, so none is ever left without an owner.
class ovwBookmarkCitizensModule : public wdModuleBase
{
public:
    static constexpr int32_t SLOT_COUNT = 10;
    static constexpr int32_t CANDIDATE_COUNT = 20;
    static constexpr int32_t CULTURE_COUNT = 6;
    // The culture filter meaning every culture.
    static constexpr int32_t ANY_CULTURE = 6;
    // The largest portrait shown (as the citizen panel's), wider or taller ones are left out.
    static constexpr uint32_t MAX_PORTRAIT_SIDE = 512;
    static constexpr const char* NAME_TAG_TEXTURE = "TEMP_BOOKM_LIST_NAME_REGISTER.PNG";

    explicit ovwBookmarkCitizensModule(wdControllerBase* controller);
    ~ovwBookmarkCitizensModule() override;
    static ovwBookmarkCitizensModule* Get();

    const char* GetName() override { return "simBookmarkCitizensManager"; }
    // Binds the widgets, makes the badges, sets the buttons' actions and fills the selection's hooks.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // Clears every selection and closes the chooser.
    void Reset() override;
    // The bookmark manager's changes, the name edit, and the name tags over the bookmarked citizens.
    void PrepareRender() override;

    void ResetBookmarkChooseCitizen();
    void OpenChoosePanel(bool on);
    void ShowBookmarkList(bool on);
    bool IsBookmarkListVisible() const;
    bool IsChoosePanelVisible() const;
    // The record of the pushed slot button, or null; its identity id (-1 for none).
    simCitizenIdentity* GetSelectedBookmark() const;
    int32_t GetSelectedCitizenId() const;
    void ResetButtons();
    void ForgetCitizen(const simCitoyen* citizen);
    void LookAtCitizen(const P3f& position);
    // Fills the candidates from the town by the filters; the number shown.
    int32_t PickCandidates();
    void ShowSelected(const simCitizenIdentityRef& record);
    void RefreshBookmarkList();
    void RefreshCandidates();
    // The slot's select button action (also the name tag's).
    void FollowBookmark(int32_t slot);

    // The button actions, as the widgets call them.
    static bool OnCandidate(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnFilter(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnSave(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnCancel(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnOpenChooser(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnSlot(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnNameTag(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnAdd(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnRemove(qoWidget* widget, int32_t button, const struct qoMouseState* state);
    static bool OnHintDetail(qoWidget* widget, int32_t button, const struct qoMouseState* state);

    const simCitizenIdentityRef& GetCandidate(int32_t index) const { return m_Candidates[index]; }
    const simCitizenIdentityRef& GetSelectedRecord() const { return m_Selected; }
    qoWidgetButton* GetCandidateButton(int32_t index) const { return m_CandidateButtons[index]; }
    qoWidgetButton* GetSlotButton(int32_t index) const { return m_SlotButtons[index]; }
    qoWidgetButton* GetSexButton(int32_t index) const { return m_SexButtons[index]; }
    qoWidgetButton* GetCultureButton(int32_t index) const { return m_CultureButtons[index]; }
    qoWidget* GetCandidateHead(int32_t index) const { return m_CandidateHeads[index]; }
    qoWidget* GetCandidateBadge(int32_t culture, int32_t index) const
    {
        return m_CandidateBadges[culture * CANDIDATE_COUNT + index];
    }
    qoWidget* GetSlotBadge(int32_t culture, int32_t slot) const { return m_SlotBadges[culture * SLOT_COUNT + slot]; }
    qoWidget* GetNameTag(int32_t slot) const { return m_NameTags[slot]; }
    bool HasNameTagTexture() const;
    // The culture filter (0 to 5, or 6 for any) and the sexes the buttons allow.
    int32_t GetCultureFilter() const;
    bool IsMaleAllowed() const;
    bool IsFemaleAllowed() const;
    // The culture of a record's citizen (-1 without one) and whether its portrait is a man's.
    static int32_t CultureOf(const simCitizenIdentity& record);
    static bool IsMale(const simCitizenIdentity& record);
    // Whether the record's citizen still lives in the town.
    static bool Lives(const simCitizenIdentity* record);

private:
    void BindWidgets();
    void MakeBadges();
    void SetActions();
    void FillHooks();
    static void EmptyHooks();
    void HideCandidate(int32_t index);
    void HideSelected();
    void ShowPortrait(qoWidget* widget, const simCitizenIdentity& record) const;
    void DrawNameTags();
    void LoadNameTagTexture();
    void DrawNameTag(qgEngineDx& engine, const qoWidget& tag, const simCitizenIdentity& record) const;
    static void ButtonsToState(qoWidgetButton* const* buttons, int32_t count, int32_t state);
    int32_t IndexOf(qoWidget* widget, qoWidgetButton* const* buttons, int32_t count) const;

    qoWidget* m_ChoosePanel = nullptr;
    qoWidget* m_CandidateHeads[CANDIDATE_COUNT] = {};
    qoWidget* m_CandidateCultures[CANDIDATE_COUNT] = {};
    qoWidget* m_CandidateBadges[CULTURE_COUNT * CANDIDATE_COUNT] = {};
    qoWidgetButton* m_CandidateButtons[CANDIDATE_COUNT] = {};
    simCitizenIdentityRef m_Candidates[CANDIDATE_COUNT];
    qoWidget* m_SelectedPanel = nullptr;
    qoWidget* m_SelectedCulture = nullptr;
    qoWidget* m_CultureTemplates[CULTURE_COUNT] = {};
    qoWidget* m_NameEdit = nullptr;
    qoWidget* m_SexText = nullptr;
    qoWidget* m_AgeText = nullptr;
    qoWidget* m_CultureIcons[CULTURE_COUNT] = {};
    qoWidgetButton* m_SaveButton = nullptr;
    qoWidgetButton* m_CancelButton = nullptr;
    qoWidgetButton* m_RecalcButton = nullptr;
    qoWidgetButton* m_SexButtons[3] = {};
    qoWidgetButton* m_CultureButtons[CULTURE_COUNT + 1] = {};
    qoWidget* m_ListPanel = nullptr;
    qoWidget* m_SlotHeads[SLOT_COUNT] = {};
    qoWidget* m_SlotCultures[SLOT_COUNT] = {};
    qoWidget* m_SlotBadges[CULTURE_COUNT * SLOT_COUNT] = {};
    qoWidgetButton* m_SlotButtons[SLOT_COUNT] = {};
    qoWidgetButton* m_OpenChooserButtons[SLOT_COUNT] = {};
    qoWidget* m_SlotNames[SLOT_COUNT][3] = {};
    qoWidget* m_NameTags[SLOT_COUNT] = {};
    qoWidget* m_AddButton = nullptr;
    qoWidget* m_RemoveButton = nullptr;
    qoWidgetButton* m_HintToggle = nullptr;
    qoWidget* m_HintPanel = nullptr;
    bool m_HasNameTagTexture = false;
    // The name tags' background picture, from the texture bank; empty when the file is missing.
    qkSharedSlot<qgTextureDx> m_NameTagTexture;
    simCitizenIdentityRef m_Selected;
    // The records the slot buttons and name tags stand for.
    simCitizenIdentityRef m_SlotRecords[SLOT_COUNT];
};
