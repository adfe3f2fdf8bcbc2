// ovwBookmarkCitizensModule: the widgets, badges and buttons of the bookmarks, the candidates' pick and the tags.
#include "ovwBookmarkCitizensModule.h"

#include "cVirtualTable.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "lcDataHandlerL.h"
#include "ovwBookmarkHooks.h"
#include "ovwPictureFile.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "qoCloneWidgetTree.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenHooks.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simSelectionHooks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs the bookmark list, the chooser of new bookmarks and the name tags over widgets found by
// name. Ignite wires the layout once; after that the static button handlers reach the module
// through s_Bookmarks. PickCandidates fills m_Candidates, ShowSelected makes one record
// m_Selected, OnSave hands it to the bookmark manager, and RefreshBookmarkList brings the
// manager's slots back into m_SlotRecords and the slot widgets. PrepareRender refreshes the
// visible panels when the manager reports a change, then places the tags. Records are shared and
// can outlast their citizens, which is what Lives tests.
ovwBookmarkCitizensModule* s_Bookmarks = nullptr;

// The position in this table is the culture number that GetCulture returns, and the word is the
// tail of the widget names. Reordering it would put wrong badges on citizens.
const char* const s_Cultures[ovwBookmarkCitizensModule::CULTURE_COUNT] = {"SUIT",    "PREPPY", "ALLAM",
                                                                          "LOWLIFE", "FRINGE", "BOBO"};
// The order is relied on by IsMaleAllowed and IsFemaleAllowed: 0 is both, 1 male, 2 female.
const char* const s_Sexes[3] = {"ALL", "MALE", "FEMALE"};
constexpr int32_t s_Up = E_QO_BUTTON_STATE_UNCHECKED;
constexpr int32_t s_Pushed = E_QO_BUTTON_STATE_CHECKED;
// A tag floats this high over the citizen; the citizen must lie this near the view to get one.
constexpr float s_TagHeight = 220.0f;
constexpr float s_TagRadius = 1000.0f;
// The depths of a name tag's two quads: the portrait in front of the tag's picture.
constexpr float s_PortraitDepth = 0.09f;
constexpr float s_NameTagDepth = 0.1f;

qoWidget* BkFind(const qkString& name)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(name) : nullptr;
}

// The name with its "%s" replaced by the two-digit number.
qkString BkNumbered(const char* pattern, int32_t number)
{
    // Number 3 becomes "03", so "BUT_BOOKM_CHOOSE_HEAD_%s" names "BUT_BOOKM_CHOOSE_HEAD_03". The
    // pattern serves as the format string and must hold exactly one "%s".
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%02d", number);
    qkString name;
    name.Sprintf(pattern, digits);
    return name;
}

qkString BkJoined(const char* prefix, const char* word)
{
    qkString name(prefix);
    name.Append(word);
    return name;
}

qoWidgetButton* BkButton(qoWidget* widget)
{
    // A missing widget and one of another kind both give null, so the callers need a single null
    // test for either case.
    return dynamic_cast<qoWidgetButton*>(widget);
}

void BkShow(qoWidget* widget, bool on)
{
    // Null is accepted here and in the helpers below, so a layout that lacks a widget loses that
    // widget alone and the callers need no test.
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

bool BkVisible(const qoWidget* widget)
{
    return widget != nullptr && widget->IsVisible();
}

void BkSetText(qoWidget* widget, const qkUniString& text)
{
    if (widget != nullptr)
        widget->SetText(text);
}

void BkSetUp(qoWidget* widget, bool (*up)(qoWidget*, int32_t, const qoMouseState*))
{
    // The handler is a plain function without a module pointer, which is why the static handlers
    // begin from s_Bookmarks.
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonUp = up;
}

bool BkPushed(const qoWidgetButton* button)
{
    return button != nullptr && button->GetButtonState() == s_Pushed;
}

// The construction panel drops the placement under way before a bookmark button acts.
void BkLeavePlacement()
{
    ovwGetBookmarkHooks().m_LeavePlacement();
}

// The game-mode interface opens its bookmark panel as its tab does: the tab's own button-up, which opens the list
// through the panel manager; a tab without one leaves the list closed.
void BkOpenListByTab()
{
    qoWidget* tab = BkFind("LOW_BUTTON_TRANSPORT");
    const qoWidgetCallbacks* callbacks = tab != nullptr ? tab->GetCallbackTable() : nullptr;
    if (callbacks != nullptr && callbacks->m_OnButtonUp != nullptr)
        callbacks->m_OnButtonUp(tab, 0, nullptr);
}

// Whether a ball of the tag radius around the place touches the current camera's view volume.
bool NearTheView(const P3f& place)
{
    // The test uses the upright cube around the place, 2000 on a side, so a citizen a little
    // outside the picture still passes. Without a current camera nothing is near.
    const genCameraModule* cameras = genCameraModule::Get();
    const genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    qmFrustum frustum;
    camera->GetRenderCamera().GetFrustum(frustum);
    const P3f reach(s_TagRadius, s_TagRadius, s_TagRadius);
    return frustum.IsAxisBoxVisible(qmBox3f(place - reach, place + reach));
}

} // namespace

ovwBookmarkCitizensModule::ovwBookmarkCitizensModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Bookmarks = this;
}

ovwBookmarkCitizensModule::~ovwBookmarkCitizensModule()
{
    // The hooks are shared by the whole program: an older module that goes after a newer one was
    // made must not empty the newer one's.
    if (s_Bookmarks == this)
    {
        EmptyHooks();
        s_Bookmarks = nullptr;
    }
}

ovwBookmarkCitizensModule* ovwBookmarkCitizensModule::Get()
{
    return s_Bookmarks;
}

bool ovwBookmarkCitizensModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    // The order counts: the badges are cloned from templates and placed on heads that BindWidgets
    // found, the actions need the bound buttons, and the hooks come last so that outside callers
    // meet a finished module.
    BindWidgets();
    MakeBadges();
    SetActions();
    LoadNameTagTexture();
    FillHooks();
    return true;
}

bool ovwBookmarkCitizensModule::Shutdown()
{
    // The hooks are emptied before the records are released, so no outside caller is handed a
    // bookmark during the shutdown.
    EmptyHooks();
    for (simCitizenIdentityRef& record : m_Candidates)
        record.reset();
    for (simCitizenIdentityRef& record : m_SlotRecords)
        record.reset();
    m_Selected.reset();
    m_NameTagTexture.Set({});
    return wdModuleBase::Shutdown();
}

void ovwBookmarkCitizensModule::LoadNameTagTexture()
{
    // The old texture is dropped first, so each early return below leaves the module without one
    // rather than with a stale one.
    m_NameTagTexture.Set({});
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(NAME_TAG_TEXTURE) : nullptr;
    // Records just that the file table knows the path; whether a texture was really loaded is what
    // HasNameTagTexture() answers.
    m_HasNameTagTexture = path != nullptr;
    qgEngineDx* engine = qgEngineDx::Get();
    if (path == nullptr || engine == nullptr)
        return;
    // A converted copy the bank already holds is taken first, else the file itself.
    qgTextureCtrl& bank = engine->GetTextureCtrl();
    boost::shared_ptr<qgTextureDx> texture;
    // The bank's key is the path with the suffix added, and the order sets the preference: a
    // "_DXT5" copy ends the search before "_RGBA" is tried.
    for (const char* variant : {"_DXT5", "_RGBA"})
    {
        qkString key(*path);
        key.Append(variant);
        if ((texture = bank.Find(key)))
            break;
    }
    if (!texture)
        bank.GetTexture(texture, *path, 0, false);
    m_NameTagTexture.Set(texture);
}

void ovwBookmarkCitizensModule::BindWidgets()
{
    // Widgets that are not found stay null in the arrays, and later code tests for that. The plain
    // culture widgets of the heads are hidden here for good, since the badges made by MakeBadges
    // take their place.
    m_ChoosePanel = BkFind("WID_BOOKMARK_CHOOSE_CITOYENS");
    for (int32_t i = 0; i < CANDIDATE_COUNT; ++i)
    {
        const int32_t number = i;
        m_CandidateHeads[i] = BkFind(BkNumbered("WID_BOOKM_CHOOSE_HEAD_%s", number));
        m_CandidateCultures[i] = BkFind(BkNumbered("WID_BOOKM_CHOOSE_HEAD_%s_CULTURE", number));
        BkShow(m_CandidateCultures[i], false);
        m_CandidateButtons[i] = BkButton(BkFind(BkNumbered("BUT_BOOKM_CHOOSE_HEAD_%s", number)));
    }
    m_SelectedPanel = BkFind("WID_BOOKM_CHOOSE_HEAD_SELECT");
    m_SelectedCulture = BkFind("WID_BOOKM_CHOOSE_HEAD_SELECT_CULTURE");
    BkShow(m_SelectedCulture, false);
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        // For culture 0 this finds "WID_BOOKM_LIST_REGISTER_HEAD_CULTURE_SUIT". The same widget is
        // both the model for the clones and the badge of the selected panel.
        m_CultureTemplates[c] = BkFind(BkJoined("WID_BOOKM_LIST_REGISTER_HEAD_CULTURE_", s_Cultures[c]));
        m_CultureIcons[c] = BkFind(BkJoined("WID_BOOKM_CHOOSE_HEAD_SELECT_CULT_ICONE_", s_Cultures[c]));
    }
    m_NameEdit = BkFind("EDIT_BOOKM_CHOOSE_HEAD_NAME_EDIT");
    m_SexText = BkFind("WID_BOOKM_CHOOSE_HEAD_SELECT_SEXE");
    m_AgeText = BkFind("WID_BOOKM_CHOOSE_HEAD_SELECT_AGE");
    m_SaveButton = BkButton(BkFind("BUT_BOOKM_CHOOSE_HEAD_SAVE_IN_BOOKMARK"));
    m_CancelButton = BkButton(BkFind("BUT_BOOKM_CHOOSE_HEAD_CANCEL"));
    m_RecalcButton = BkButton(BkFind("BUT_BOOKM_CHOOSE_HEAD_RECALC_PORTRAITS"));
    for (int32_t s = 0; s < 3; ++s)
        m_SexButtons[s] = BkButton(BkFind(BkJoined("BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_SEX_", s_Sexes[s])));
    // Entry 0 is the "all cultures" button, so culture c sits at c + 1: PREPPY, culture 1, is
    // button 2. GetCultureFilter undoes the shift.
    m_CultureButtons[0] = BkButton(BkFind("BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_CULT_ALL"));
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        m_CultureButtons[c + 1] = BkButton(BkFind(BkJoined("BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_CULT_", s_Cultures[c])));
    m_ListPanel = BkFind("WID_BOOKMARK_CITOYENS");
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        m_SlotHeads[i] = BkFind(BkNumbered("WID_BOOKM_LIST_REGISTER_HEAD_%s", i));
        m_SlotCultures[i] = BkFind(BkNumbered("WID_BOOKM_LIST_REGISTER_HEAD_%s_CULTURE", i));
        BkShow(m_SlotCultures[i], false);
        m_SlotButtons[i] = BkButton(BkFind(BkNumbered("BUT_BOOKM_LIST_REGISTER_HEAD_%s", i)));
        m_OpenChooserButtons[i] = BkButton(BkFind(BkNumbered("BUT_BOOKM_LIST_REGISTER_OPENCHOOSE_HEAD_%s", i)));
        // RefreshBookmarkList writes the first name into entry 1 and the last name into entry 2;
        // entry 0 is just shown and hidden with them.
        m_SlotNames[i][0] = BkFind(BkNumbered("WID_BOOKM_LIST_REGISTER_NAME_HEAD_%s", i));
        m_SlotNames[i][1] = BkFind(BkNumbered("WID_BOOKM_LIST_REGISTER_NAME_HEAD_%s_PRENOM", i));
        m_SlotNames[i][2] = BkFind(BkNumbered("WID_BOOKM_LIST_REGISTER_NAME_HEAD_%s_NOM", i));
        m_NameTags[i] = BkFind(BkNumbered("WID_BOOKM_HEAD_RENDERVIEW_%s", i));
    }
    m_AddButton = BkFind("WID_CITOYEN_ADDTOBOOKMARK");
    m_RemoveButton = BkFind("WID_CITOYEN_REMOVEFROMBOOKMARK");
    m_HintToggle = BkButton(BkFind("BUT_OPENCLOSE_WID_BOOKMARK_HINTDETAIL"));
    m_HintPanel = BkFind("WID_BOOKMARK_HINTDETAIL");
}

void ovwBookmarkCitizensModule::MakeBadges()
{
    // Each head gets one clone per culture, made once; afterwards badges are merely shown and
    // hidden. The arrays are flat with the culture as the outer index: culture 2 on candidate 3 is
    // entry 2 * CANDIDATE_COUNT + 3. Code that reads the badges must use the same formula.
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        qoWidget* culture = m_CultureTemplates[c];
        // A culture without a template leaves its badge entries unset by this loop, and its
        // citizens appear without a badge.
        if (culture == nullptr)
            continue;
        for (int32_t i = 0; i < CANDIDATE_COUNT; ++i)
        {
            qoWidget* badge = qoCloneWidgetTree(culture, culture->GetParent(), c * CANDIDATE_COUNT + i);
            m_CandidateBadges[c * CANDIDATE_COUNT + i] = badge;
            if (badge != nullptr && m_CandidateHeads[i] != nullptr)
                badge->SetPosition(m_CandidateHeads[i]->GetX(), m_CandidateHeads[i]->GetY(), false, true);
            BkShow(badge, false);
        }
        for (int32_t i = 0; i < SLOT_COUNT; ++i)
        {
            qoWidget* badge = qoCloneWidgetTree(culture, culture->GetParent(), c * SLOT_COUNT + i);
            m_SlotBadges[c * SLOT_COUNT + i] = badge;
            // A slot's badge sits 10 up and left of the head: a head at (200, 150) puts it at
            // (190, 140). Candidate badges lie exactly on their heads.
            if (badge != nullptr && m_SlotHeads[i] != nullptr)
                badge->SetPosition(m_SlotHeads[i]->GetX() - 10.0f, m_SlotHeads[i]->GetY() - 10.0f, false, true);
            BkShow(badge, false);
        }
        // The templates themselves are the selected panel's badge.
        if (m_SelectedPanel != nullptr)
            culture->SetPosition(m_SelectedPanel->GetX(), m_SelectedPanel->GetY(), false, true);
    }
}

void ovwBookmarkCitizensModule::SetActions()
{
    for (qoWidgetButton* button : m_CandidateButtons)
        BkSetUp(button, OnCandidate);
    for (qoWidgetButton* button : m_SexButtons)
        BkSetUp(button, OnFilter);
    for (qoWidgetButton* button : m_CultureButtons)
        BkSetUp(button, OnFilter);
    // The recalculation button shares OnFilter with the sex and culture buttons. It is in neither
    // filter array, so pressing it keeps the filters and just picks again.
    BkSetUp(m_RecalcButton, OnFilter);
    BkSetUp(m_SaveButton, OnSave);
    BkSetUp(m_CancelButton, OnCancel);
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        BkSetUp(m_OpenChooserButtons[i], OnOpenChooser);
        BkSetUp(m_SlotButtons[i], OnSlot);
        BkSetUp(m_NameTags[i], OnNameTag);
    }
    BkSetUp(m_AddButton, OnAdd);
    BkSetUp(m_RemoveButton, OnRemove);
    // The edit field gets a state-change handler that does nothing, so this module does not react
    // while a name is typed.
    if (m_NameEdit != nullptr)
        m_NameEdit->CreateCallbackTable()->m_OnStateChange = [](qoWidget*, int32_t, intptr_t, intptr_t, intptr_t,
                                                                intptr_t) {};
    BkSetUp(m_HintToggle, OnHintDetail);
}

void ovwBookmarkCitizensModule::FillHooks()
{
    simSelectionHooks& hooks = simGetSelectionHooks();
    // The hook functions capture nothing and look the module up at each call, so they give "no" or
    // null when there is none.
    hooks.m_IsBookmarkListVisible = [] { return s_Bookmarks != nullptr && s_Bookmarks->IsBookmarkListVisible(); };
    // The pointer handed out is owned by m_SlotRecords, so it should not be kept past the next
    // refresh of the list.
    hooks.m_GetPressedBookmark = []() -> simCitizenIdentity* {
        return s_Bookmarks != nullptr ? s_Bookmarks->GetSelectedBookmark() : nullptr;
    };
    hooks.m_ResetBookmarkButtons = [] {
        if (s_Bookmarks != nullptr)
            s_Bookmarks->ResetButtons();
    };
    simGetCitizenHooks().m_ForgetBookmarkCandidate = [](const simCitoyen* citizen) {
        if (s_Bookmarks != nullptr)
            s_Bookmarks->ForgetCitizen(citizen);
    };
}

void ovwBookmarkCitizensModule::EmptyHooks()
{
    // Must match FillHooks entry for entry: a hook added there and not emptied here would stay set
    // after the shutdown.
    simSelectionHooks& hooks = simGetSelectionHooks();
    hooks.m_IsBookmarkListVisible = nullptr;
    hooks.m_GetPressedBookmark = nullptr;
    hooks.m_ResetBookmarkButtons = nullptr;
    simGetCitizenHooks().m_ForgetBookmarkCandidate = nullptr;
}

int32_t ovwBookmarkCitizensModule::CultureOf(const simCitizenIdentity& record)
{
    // -1 is no index in the culture table, so PickCandidates and RefreshBookmarkList test the
    // range before they index a badge, while ShowSelected compares and ends up showing none.
    return record.m_Citizen != nullptr ? record.m_Citizen->GetCulture() : -1;
}

bool ovwBookmarkCitizensModule::IsMale(const simCitizenIdentity& record)
{
    const simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
    // Male portraits are numbered before female ones: if GetMaleNEnd() is 40, portrait 39 is male
    // and 40 is not. The sign is tested before the cast, because -1 as an unsigned number would be
    // huge. False also covers an unknown portrait, which ShowSelected then words as female.
    return identities != nullptr && record.m_Portrait >= 0 && uint32_t(record.m_Portrait) < identities->GetMaleNEnd();
}

bool ovwBookmarkCitizensModule::Lives(const simCitizenIdentity* record)
{
    // A record can hold the address of a citizen that is gone, so the pointer is looked up in the
    // citizen manager and not followed here.
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    return record != nullptr && record->m_Citizen != nullptr && citizens != nullptr &&
           citizens->Contains(record->m_Citizen);
}

void ovwBookmarkCitizensModule::ButtonsToState(qoWidgetButton* const* buttons, int32_t count, int32_t state)
{
    for (int32_t i = 0; i < count; ++i)
        if (buttons[i] != nullptr)
            buttons[i]->SetButtonState(state);
}

int32_t ovwBookmarkCitizensModule::IndexOf(qoWidget* widget, qoWidgetButton* const* buttons, int32_t count) const
{
    // The null test keeps a null widget from matching an entry whose button was not found. -1
    // therefore means "not one of these", which the handlers use to tell buttons apart.
    for (int32_t i = 0; i < count; ++i)
        if (widget != nullptr && buttons[i] == widget)
            return i;
    return -1;
}

void ovwBookmarkCitizensModule::ShowPortrait(qoWidget* widget, const simCitizenIdentity& record) const
{
    const simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
    // A record without a portrait leaves the widget's present picture in place, so hiding the
    // widget is up to the caller.
    if (widget == nullptr || identities == nullptr || record.m_Portrait < 0)
        return;
    qkString path;
    identities->GetPortraitPath(path, record.m_Portrait);
    // Registered under its upper-case name first: a texture set by a path of the disk alone names no graphic.
    if (!path.IsEmpty())
        ovwShowPictureFile(widget, path.c_str(), MAX_PORTRAIT_SIDE);
}

void ovwBookmarkCitizensModule::Reset()
{
    // Clears the interface's references to the records and leaves the bookmark manager's own list
    // alone.
    m_Selected.reset();
    ResetBookmarkChooseCitizen();
    ButtonsToState(m_CandidateButtons, CANDIDATE_COUNT, s_Up);
    ButtonsToState(m_SlotButtons, SLOT_COUNT, s_Up);
    // Entry 0 of each filter is "all", so a fresh chooser starts without a restriction.
    if (m_SexButtons[0] != nullptr)
        m_SexButtons[0]->SetButtonState(s_Pushed);
    if (m_CultureButtons[0] != nullptr)
        m_CultureButtons[0]->SetButtonState(s_Pushed);
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        // -1 marks a button or tag without a bookmark; OnNameTag refuses that value.
        if (m_SlotButtons[i] != nullptr)
            m_SlotButtons[i]->SetUserId(-1);
        if (m_NameTags[i] != nullptr)
            m_NameTags[i]->SetUserId(-1);
        m_SlotRecords[i].reset();
    }
    OpenChoosePanel(false);
}

void ovwBookmarkCitizensModule::HideCandidate(int32_t index)
{
    // All cultures' badges for the head are hidden, because which one was showing is not
    // remembered. The record in m_Candidates is kept; a caller that wants it gone resets it
    // itself.
    BkShow(m_CandidateHeads[index], false);
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        BkShow(m_CandidateBadges[c * CANDIDATE_COUNT + index], false);
    BkShow(m_CandidateButtons[index], false);
    if (m_CandidateButtons[index] != nullptr)
        m_CandidateButtons[index]->SetUserId(-1);
}

void ovwBookmarkCitizensModule::HideSelected()
{
    // Clears the display alone: m_Selected still holds its record afterwards, and the culture
    // icons are hidden separately by ResetBookmarkChooseCitizen.
    BkShow(m_SelectedPanel, false);
    for (qoWidget* culture : m_CultureTemplates)
        BkShow(culture, false);
    BkSetText(m_NameEdit, qkUniString());
    BkSetText(m_SexText, qkUniString());
    BkSetText(m_AgeText, qkUniString());
}

void ovwBookmarkCitizensModule::ResetBookmarkChooseCitizen()
{
    for (int32_t i = 0; i < CANDIDATE_COUNT; ++i)
    {
        HideCandidate(i);
        // The records are shared: one the bookmark manager took lives on there, the others go now.
        m_Candidates[i].reset();
    }
    HideSelected();
    for (qoWidget* icon : m_CultureIcons)
        BkShow(icon, false);
}

bool ovwBookmarkCitizensModule::IsChoosePanelVisible() const
{
    return BkVisible(m_ChoosePanel);
}

bool ovwBookmarkCitizensModule::IsBookmarkListVisible() const
{
    return BkVisible(m_ListPanel);
}

void ovwBookmarkCitizensModule::OpenChoosePanel(bool on)
{
    // The list is opened first: the panel manager's opening closes its other panels, the chooser with them.
    if (on && !IsChoosePanelVisible() && !IsBookmarkListVisible())
        BkOpenListByTab();
    // Tells a real opening from a repeated call: if the chooser is already visible, its filters
    // and candidates stay as the player left them.
    const bool wasVisible = IsChoosePanelVisible();
    BkShow(m_ChoosePanel, on);
    if (on && !wasVisible)
    {
        ButtonsToState(m_SexButtons, 3, s_Up);
        ButtonsToState(m_CultureButtons, CULTURE_COUNT + 1, s_Up);
        if (m_SexButtons[0] != nullptr)
            m_SexButtons[0]->SetButtonState(s_Pushed);
        if (m_CultureButtons[0] != nullptr)
            m_CultureButtons[0]->SetButtonState(s_Pushed);
        // Comes after the filters are set, because the pick reads them back from the button
        // states.
        PickCandidates();
    }
    else if (!on)
    {
        // The badges were cloned under the templates' parent, not under the chooser by this code,
        // so they are hidden one by one with it.
        for (qoWidget* badge : m_CandidateBadges)
            BkShow(badge, false);
        for (qoWidget* culture : m_CultureTemplates)
            BkShow(culture, false);
    }
    // Runs for opening and closing alike, so the hint detail does not stay open beside the
    // chooser. OnHintDetail has to set its own state after this call.
    if (m_HintToggle != nullptr)
        m_HintToggle->SetButtonState(s_Up);
    BkShow(m_HintPanel, false);
}

void ovwBookmarkCitizensModule::ShowBookmarkList(bool on)
{
    // The slots are refilled on the change from hidden to visible, so repeated calls cost nothing.
    // Closing the list takes the chooser and the hint detail with it.
    const bool wasVisible = IsBookmarkListVisible();
    BkShow(m_ListPanel, on);
    if (on && !wasVisible)
        RefreshBookmarkList();
    else if (!on)
    {
        OpenChoosePanel(false);
        if (m_HintToggle != nullptr)
            m_HintToggle->SetButtonState(s_Up);
        BkShow(m_HintPanel, false);
    }
}

simCitizenIdentity* ovwBookmarkCitizensModule::GetSelectedBookmark() const
{
    // The button state is the only memory of which bookmark is selected. The result is null when
    // no button is pushed, and also when the pushed slot holds no record.
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (BkPushed(m_SlotButtons[i]))
            return m_SlotRecords[i].get();
    return nullptr;
}

int32_t ovwBookmarkCitizensModule::GetSelectedCitizenId() const
{
    const simCitizenIdentity* record = GetSelectedBookmark();
    return record != nullptr ? record->m_PedestrianId : -1;
}

void ovwBookmarkCitizensModule::ResetButtons()
{
    // The sex and culture filters are left out on purpose of their role: they keep their choice
    // while the selection is cleared.
    ButtonsToState(m_SlotButtons, SLOT_COUNT, s_Up);
    ButtonsToState(m_OpenChooserButtons, SLOT_COUNT, s_Up);
    ButtonsToState(m_CandidateButtons, CANDIDATE_COUNT, s_Up);
}

void ovwBookmarkCitizensModule::ForgetCitizen(const simCitoyen* citizen)
{
    // Compares addresses without following them. The loop ends at the first candidate that
    // matches; the selected panel is tested apart, since m_Selected may be a copy made by OnAdd
    // and not a candidate.
    for (int32_t i = 0; i < CANDIDATE_COUNT; ++i)
        if (m_Candidates[i] && m_Candidates[i]->m_Citizen == citizen)
        {
            HideCandidate(i);
            break;
        }
    if (m_Selected && m_Selected->m_Citizen == citizen)
        HideSelected();
}

void ovwBookmarkCitizensModule::LookAtCitizen(const P3f& position)
{
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Keeps the camera's offset from its target, so direction and distance stay: eye (100, 0, 50),
    // target (0, 0, 0) and a citizen at (500, 200, 0) give the eye (600, 200, 50).
    const P3f eye = camera->GetPosition() - camera->GetTarget() + position;
    camera->SetPosition(eye, false);
    camera->SetTarget(position, false);
}

int32_t ovwBookmarkCitizensModule::GetCultureFilter() const
{
    // The "all" button wins over the others, and no pushed button at all also means any culture.
    // Button 3 pushed gives culture 2.
    if (BkPushed(m_CultureButtons[0]))
        return ANY_CULTURE;
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        if (BkPushed(m_CultureButtons[c + 1]))
            return c;
    return ANY_CULTURE;
}

bool ovwBookmarkCitizensModule::IsMaleAllowed() const
{
    // Unlike the culture filter, nothing pushed means nothing allowed: this and IsFemaleAllowed
    // are then both false.
    return BkPushed(m_SexButtons[0]) || BkPushed(m_SexButtons[1]);
}

bool ovwBookmarkCitizensModule::IsFemaleAllowed() const
{
    return BkPushed(m_SexButtons[0]) || BkPushed(m_SexButtons[2]);
}

int32_t ovwBookmarkCitizensModule::PickCandidates()
{
    // Clearing also empties the selected panel, so a caller that wants a citizen shown there must
    // call ShowSelected after the pick.
    ResetBookmarkChooseCitizen();
    // New records are made instead of refilling the old ones, because a saved bookmark may still
    // share an old record and would change with it.
    for (simCitizenIdentityRef& record : m_Candidates)
        record = std::make_shared<simCitizenIdentity>();
    simCitoyenManager* citizens = simCitoyenManager::Get();
    const int32_t picked = citizens != nullptr ? citizens->PickRandomCitizens(m_Candidates, GetCultureFilter(),
                                                                              IsMaleAllowed(), IsFemaleAllowed())
                                               : 0;
    int32_t shown = 0;
    // The count is limited to the array, whatever the citizen manager reports. The result can be
    // lower than the pick, since records without a citizen are passed over.
    for (int32_t i = 0; i < std::min(picked, int32_t(CANDIDATE_COUNT)); ++i)
    {
        simCitizenIdentity* record = m_Candidates[i].get();
        // A record the identity manager made nothing for holds no citizen and stays hidden.
        if (record == nullptr || record->m_Citizen == nullptr)
            continue;
        ++shown;
        if (qoWidgetButton* button = m_CandidateButtons[i])
        {
            // The button receives a bare pointer; m_Candidates is what keeps the record alive
            // behind it.
            button->SetUserPointer(record);
            button->SetVisibleAndEnable(true);
        }
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
            BkShow(m_CandidateBadges[c * CANDIDATE_COUNT + i], false);
        const int32_t culture = CultureOf(*record);
        if (culture >= 0 && culture < CULTURE_COUNT)
            BkShow(m_CandidateBadges[culture * CANDIDATE_COUNT + i], true);
        if (qoWidget* head = m_CandidateHeads[i])
        {
            ShowPortrait(head, *record);
            head->SetVisible(true);
            // The head is a picture only. The button over the same candidate carries the handler,
            // so the head is shown but disabled.
            head->SetEnable(false);
        }
    }
    return shown;
}

void ovwBookmarkCitizensModule::ShowSelected(const simCitizenIdentityRef& record)
{
    if (!record)
        return;
    ShowPortrait(m_SelectedPanel, *record);
    const int32_t culture = CultureOf(*record);
    // Exactly the template of the citizen's culture is shown; with culture -1 the comparison fails
    // throughout and all are hidden.
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        BkShow(m_CultureTemplates[c], c == culture);
    qkUniString name;
    // The name is written when both parts are present; with one of them missing the field is left
    // empty instead of showing half a name.
    if (!record->m_FirstName.IsEmpty() && !record->m_LastName.IsEmpty())
    {
        name = record->m_FirstName;
        name.Append(qkToWideString(qkString(" ")));
        name.Append(record->m_LastName);
    }
    BkSetText(m_NameEdit, name);
    qoWidgetManager* widgets = qoWidgetManager::Get();
    const char* sexKey = IsMale(*record) ? "TEXT_GENDER_MALE" : "TEXT_GENDER_FEMALE";
    BkSetText(m_SexText, widgets != nullptr ? widgets->GetTextTable().GetText(sexKey) : qkUniString());
    qkString age;
    age.Sprintf("%d", record->m_Age);
    BkSetText(m_AgeText, qkToWideString(age));
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        BkShow(m_CultureIcons[c], c == culture);
    BkShow(m_SelectedPanel, true);
    BkShow(m_NameEdit, true);
    BkShow(m_SexText, true);
    // The citizen is selected in the world too, provided it still lives; a record without a living
    // citizen is shown in the panel alone.
    if (simCitoyenSelection* selection = simCitoyenSelection::GetInstance();
        selection != nullptr && Lives(record.get()))
        selection->SelectSomeoneAsACitoyen(record->m_Citizen);
    // The record is shared, not copied, which lets OnSave recognise the candidate it came from by
    // comparing references.
    m_Selected = record;
}

void ovwBookmarkCitizensModule::RefreshBookmarkList()
{
    const simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get();
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        // Without a bookmark manager each slot is treated as empty. A bookmark whose citizen is
        // gone is shown the same way, though it is not removed from the manager here.
        const simCitizenIdentityRef record = bookmarks != nullptr ? bookmarks->GetBookmark(uint32_t(i)) : nullptr;
        const bool lives = record && Lives(record.get());
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
            BkShow(m_SlotBadges[c * SLOT_COUNT + i], false);
        // A slot shows one of two buttons: the bookmark's own when it is filled, or the one that
        // opens the chooser when it is free.
        BkShow(m_SlotButtons[i], lives);
        BkShow(m_OpenChooserButtons[i], !lives);
        for (qoWidget* name : m_SlotNames[i])
            BkShow(name, lives);
        if (lives)
        {
            BkSetText(m_SlotNames[i][1], record->m_FirstName);
            BkSetText(m_SlotNames[i][2], record->m_LastName);
            const int32_t culture = CultureOf(*record);
            if (culture >= 0 && culture < CULTURE_COUNT)
                if (qoWidget* badge = m_SlotBadges[culture * SLOT_COUNT + i])
                {
                    badge->SetVisible(true);
                    badge->SetEnable(false);
                }
            if (qoWidget* head = m_SlotHeads[i])
            {
                ShowPortrait(head, *record);
                head->SetVisible(true);
                head->SetEnable(false);
            }
        }
        else
            BkShow(m_SlotHeads[i], false);
        // The share kept here holds the record alive while the slot button carries its bare
        // pointer. The assignment comes first, and an emptied slot gets null in both places.
        m_SlotRecords[i] = lives ? record : nullptr;
        if (m_SlotButtons[i] != nullptr)
            m_SlotButtons[i]->SetUserPointer(lives ? record.get() : nullptr);
        if (m_NameTags[i] != nullptr)
            m_NameTags[i]->SetUserPointer(record.get());
    }
}

void ovwBookmarkCitizensModule::RefreshCandidates()
{
    // Records that never had a citizen are skipped, since PickCandidates left them hidden already.
    for (int32_t i = 0; i < CANDIDATE_COUNT; ++i)
        if (m_Candidates[i] && m_Candidates[i]->m_Citizen != nullptr && !Lives(m_Candidates[i].get()))
            HideCandidate(i);
    if (m_Selected && !Lives(m_Selected.get()))
        HideSelected();
}

void ovwBookmarkCitizensModule::FollowBookmark(int32_t slot)
{
    // Also catches the -1 that IndexOf returns for an unknown button, before the placement or the
    // selection is touched.
    if (slot < 0 || slot >= SLOT_COUNT)
        return;
    BkLeavePlacement();
    simGetSelectionHooks().m_ClearEntitySelection();
    // All buttons go up before the slot's is pushed, so one bookmark at most is selected;
    // GetSelectedBookmark depends on that.
    ResetButtons();
    if (m_SlotButtons[slot] != nullptr)
        m_SlotButtons[slot]->SetButtonState(s_Pushed);
    simCitizenIdentity* record = m_SlotRecords[slot].get();
    if (!Lives(record))
        return;
    simCitoyenSelection* selection = simCitoyenSelection::GetInstance();
    if (selection == nullptr)
        return;
    selection->SelectSomeoneAsACitoyen(record->m_Citizen);
    const P3f position = selection->GetCitizenLocation(record);
    // The origin is taken as "no location": the citizen is selected but the camera stays where it
    // is.
    if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
        LookAtCitizen(position);
}

void ovwBookmarkCitizensModule::PrepareRender()
{
    if (simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get();
        bookmarks != nullptr && bookmarks->TakeChangedFlag())
    {
        // Hidden panels are skipped. They lose nothing, because the list is refilled by
        // ShowBookmarkList and the chooser picks anew when it opens.
        if (IsChoosePanelVisible())
            RefreshCandidates();
        if (IsBookmarkListVisible())
            RefreshBookmarkList();
    }
    // The name can be edited just while a citizen is shown in the selected panel, so the field
    // follows that panel at each call.
    if (m_NameEdit != nullptr)
        m_NameEdit->SetEnable(BkVisible(m_SelectedPanel));
    DrawNameTags();
}

void ovwBookmarkCitizensModule::DrawNameTags()
{
    const genCameraModule* cameras = genCameraModule::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    simCitoyenSelection* selection = simCitoyenSelection::GetInstance();
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        qoWidget* tag = m_NameTags[i];
        if (tag == nullptr)
            continue;
        // The tag is hidden first and shown again at the end, so each "continue" below leaves it
        // hidden without further work.
        tag->SetVisible(false);
        simCitizenIdentity* record = m_SlotRecords[i].get();
        if (!IsBookmarkListVisible() || IsChoosePanelVisible() || record == nullptr || !Lives(record) ||
            cameras == nullptr || engine == nullptr || selection == nullptr)
            continue;
        P3f place = selection->GetCitizenLocation(record);
        // Raised before the projection, so the gap over the head shrinks with distance as the
        // citizen does.
        place.z += s_TagHeight;
        const float width = float(engine->GetWidth());
        const float height = float(engine->GetHeight());
        float x = 0.0f;
        float y = 0.0f;
        // A citizen behind the camera, or too far outside the view, gets no tag.
        if (!NearTheView(place) || !cameras->ProjectToScreen(place, width, height, x, y))
            continue;
        // The tag is centred on the point and then kept on the screen: width 1024, tag 100 and x
        // 1010 give 960, clamped to 924. The inner max matters for a tag wider than the screen, as
        // std::clamp needs its upper bound not below the lower.
        const float left = std::clamp(x - tag->GetWidth() * 0.5f, 0.0f, std::max(0.0f, width - tag->GetWidth()));
        const float top = std::clamp(y - tag->GetHeight() * 0.5f, 0.0f, std::max(0.0f, height - tag->GetHeight()));
        // Must come before DrawNameTag, which reads the place back from the tag.
        tag->SetPosition(left, top, false, true);
        DrawNameTag(*engine, *tag, *record);
        tag->SetVisible(true);
    }
}

void ovwBookmarkCitizensModule::DrawNameTag(qgEngineDx& engine, const qoWidget& tag,
                                            const simCitizenIdentity& record) const
{
    qgQuadRenderer& quads = engine.GetQuadRenderer();
    const float left = tag.GetX();
    const float top = tag.GetY();
    // The portrait in front, on the tag's left square; the tag's picture behind it, over the whole tag.
    simCitizenIdentityManager::Texture portrait;
    if (const simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance())
        identities->GetPortrait(portrait, record.m_Portrait);
    if (portrait)
    {
        // The shorter side makes the square: a 120 x 40 tag gives 40, and with the left edge at 10
        // the portrait runs from 10 to 49. The 1 is taken off because the second corner is the
        // last pixel.
        const float side = std::min(tag.GetWidth(), tag.GetHeight());
        quads.DrawTexturedRect(P2f{left, top}, P2f{left + side - 1.0f, top + side - 1.0f}, s_PortraitDepth, *portrait,
                               false, nullptr);
    }
    if (const boost::shared_ptr<qgTextureDx>& background = m_NameTagTexture.Get())
        quads.DrawTexturedRect(P2f{left, top}, P2f{left + tag.GetWidth() - 1.0f, top + tag.GetHeight() - 1.0f},
                               s_NameTagDepth, *background, false, nullptr);
}

bool ovwBookmarkCitizensModule::OnCandidate(qoWidget* widget, int32_t, const qoMouseState*)
{
    ovwBookmarkCitizensModule* self = s_Bookmarks;
    if (self == nullptr)
        return true;
    // All candidates go up first, so the pressed one ends as the only one pushed. If its citizen
    // is gone the button is still pushed, but the selected panel does not change.
    ButtonsToState(self->m_CandidateButtons, CANDIDATE_COUNT, s_Up);
    const int32_t index = self->IndexOf(widget, self->m_CandidateButtons, CANDIDATE_COUNT);
    if (index < 0)
        return true;
    self->m_CandidateButtons[index]->SetButtonState(s_Pushed);
    if (Lives(self->m_Candidates[index].get()))
        self->ShowSelected(self->m_Candidates[index]);
    return true;
}

bool ovwBookmarkCitizensModule::OnFilter(qoWidget* widget, int32_t, const qoMouseState*)
{
    ovwBookmarkCitizensModule* self = s_Bookmarks;
    if (self == nullptr)
        return true;
    // An index that is found belongs to an entry equal to a non-null widget, so the button can be
    // used below without a test. The two filters are independent: changing the sex leaves the
    // culture pushed.
    const int32_t sex = self->IndexOf(widget, self->m_SexButtons, 3);
    const int32_t culture = self->IndexOf(widget, self->m_CultureButtons, CULTURE_COUNT + 1);
    if (sex >= 0)
    {
        ButtonsToState(self->m_SexButtons, 3, s_Up);
        self->m_SexButtons[sex]->SetButtonState(s_Pushed);
    }
    else if (culture >= 0)
    {
        ButtonsToState(self->m_CultureButtons, CULTURE_COUNT + 1, s_Up);
        self->m_CultureButtons[culture]->SetButtonState(s_Pushed);
    }
    self->PickCandidates();
    return true;
}

bool ovwBookmarkCitizensModule::OnSave(qoWidget*, int32_t, const qoMouseState*)
{
    ovwBookmarkCitizensModule* self = s_Bookmarks;
    if (self == nullptr || !self->m_Selected)
        return true;
    // A share of its own, so the record stays alive while the candidates that refer to it are
    // reset below.
    simCitizenIdentityRef record = self->m_Selected;
    if (!Lives(record.get()))
    {
        // The citizen is searched again by the identity's pedestrian.
        simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
        // The shared record itself is updated. If no citizen matches, nothing is saved and the
        // list is drawn again from the manager.
        record->m_Citizen =
            identities != nullptr ? identities->FindMatchingCitizenFromID(record->m_PedestrianId, nullptr) : nullptr;
        if (!Lives(record.get()))
        {
            self->RefreshBookmarkList();
            return true;
        }
    }
    if (simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get())
        bookmarks->AddBookmark(record);
    // A candidate handed over is the manager's now, or nobody's when it was refused: either way not the chooser's.
    for (simCitizenIdentityRef& candidate : self->m_Candidates)
        if (candidate == record)
        {
            // The index is the distance from the start of the array: the reference at m_Candidates
            // + 3 gives 3. It has to be a reference in the loop, as a copy would have another
            // address.
            const int32_t index = int32_t(&candidate - self->m_Candidates);
            self->HideCandidate(index);
            candidate.reset();
        }
    self->RefreshBookmarkList();
    return true;
}

bool ovwBookmarkCitizensModule::OnCancel(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Bookmarks != nullptr)
        s_Bookmarks->OpenChoosePanel(false);
    return true;
}

bool ovwBookmarkCitizensModule::OnOpenChooser(qoWidget*, int32_t, const qoMouseState*)
{
    // Done before the panel opens, and even when there is no module to open it.
    BkLeavePlacement();
    if (s_Bookmarks != nullptr)
        s_Bookmarks->OpenChoosePanel(true);
    return true;
}

bool ovwBookmarkCitizensModule::OnSlot(qoWidget* widget, int32_t, const qoMouseState*)
{
    // A widget that is no slot button gives -1, which FollowBookmark refuses.
    if (s_Bookmarks != nullptr)
        s_Bookmarks->FollowBookmark(s_Bookmarks->IndexOf(widget, s_Bookmarks->m_SlotButtons, SLOT_COUNT));
    return true;
}

bool ovwBookmarkCitizensModule::OnNameTag(qoWidget* widget, int32_t, const qoMouseState*)
{
    ovwBookmarkCitizensModule* self = s_Bookmarks;
    if (self == nullptr || widget == nullptr)
        return true;
    BkLeavePlacement();
    // Tag and slot button are matched by their user id. The test against -1 is needed because a
    // cleared tag would otherwise match the first cleared button.
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (self->m_SlotButtons[i] != nullptr && widget->GetUserId() != -1 &&
            self->m_SlotButtons[i]->GetUserId() == widget->GetUserId())
        {
            self->FollowBookmark(i);
            break;
        }
    return true;
}

bool ovwBookmarkCitizensModule::OnAdd(qoWidget*, int32_t, const qoMouseState*)
{
    ovwBookmarkCitizensModule* self = s_Bookmarks;
    simCitizenIdentity* shown = simGetSelectionHooks().m_GetCitizenPanelIdentity();
    if (self == nullptr || shown == nullptr)
        return true;
    if (!self->IsBookmarkListVisible())
        BkOpenListByTab();
    // The chooser must be open and the pick done before ShowSelected, because PickCandidates
    // empties the selected panel.
    self->OpenChoosePanel(true);
    self->PickCandidates();
    // A copy is made because the panel's identity is a bare pointer owned elsewhere; the chooser's
    // record then has a life of its own and can be handed to the bookmark manager.
    self->ShowSelected(std::make_shared<simCitizenIdentity>(*shown));
    return true;
}

bool ovwBookmarkCitizensModule::OnRemove(qoWidget*, int32_t, const qoMouseState*)
{
    ovwBookmarkCitizensModule* self = s_Bookmarks;
    const simCitizenIdentity* shown = simGetSelectionHooks().m_GetCitizenPanelIdentity();
    if (self == nullptr || shown == nullptr)
        return true;
    // The slot holds its own copy of the record: the one of the same pedestrian (or citizen) goes.
    if (simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get())
    {
        // Holding the reference through the call keeps the record alive while it is being removed.
        // With no match the panel's own identity is passed on.
        const simCitizenIdentityRef kept = bookmarks->FindBookmarkOf(shown);
        bookmarks->RemoveBookmark(kept != nullptr ? kept.get() : shown);
    }
    self->RefreshBookmarkList();
    return true;
}

bool ovwBookmarkCitizensModule::OnHintDetail(qoWidget*, int32_t, const qoMouseState*)
{
    ovwBookmarkCitizensModule* self = s_Bookmarks;
    if (self == nullptr || self->m_HintToggle == nullptr)
        return true;
    // The press has already toggled the button.
    const bool open = self->m_HintToggle->GetButtonState() == s_Pushed;
    BkLeavePlacement();
    self->OpenChoosePanel(false);
    // OpenChoosePanel has just raised the toggle and hidden the detail, so the state read
    // beforehand is put back after it.
    self->m_HintToggle->SetButtonState(open ? s_Pushed : s_Up);
    BkShow(self->m_HintPanel, open);
    return true;
}

bool ovwBookmarkCitizensModule::HasNameTagTexture() const
{
    // Asks for the texture itself, so it is false when the path was known but the engine was
    // absent or the load gave nothing.
    return m_NameTagTexture.Get() != nullptr;
}
