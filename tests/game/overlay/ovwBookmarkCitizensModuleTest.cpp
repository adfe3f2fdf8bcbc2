// Tests of the bookmark-citizens module over a small overlay and a town of test citizens: the filter buttons, the
// chooser of an empty culture, saving a candidate once, ten bookmarks taking no more (the refused record freed),
// the list of living bookmarks, the pushed slot through the selection's hooks, and the reset.
#include "ovwBookmarkCitizensModule.h"
#include "ovwBookmarkHooks.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "qgEngineDx.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenHooks.h"
#include "simCitizenTestSupport.h"
#include "simSelectionHooks.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The overlay: the two panels, the twenty candidate buttons, the ten slots and the filter buttons.
std::string BookmarkOverlay()
{
    std::ostringstream ini;
    auto widget = [&ini](const std::string& name, const char* type, const char* parent, int x, int y) {
        ini << "[" << name << "]\nTYPE = " << type << "\nPARENT = " << parent << "\nSIZE = " << x << " " << y
            << " 20 20\n";
    };
    widget("WID_BOOKMARK_CITOYENS", "WIDGET", "ROOT", 0, 0);
    widget("WID_BOOKMARK_CHOOSE_CITOYENS", "WIDGET", "ROOT", 300, 0);
    widget("WID_BOOKM_CHOOSE_HEAD_SELECT", "WIDGET", "WID_BOOKMARK_CHOOSE_CITOYENS", 300, 300);
    widget("BUT_BOOKM_CHOOSE_HEAD_SAVE_IN_BOOKMARK", "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS", 300, 340);
    for (int i = 0; i < 20; ++i)
    {
        char number[4];
        std::snprintf(number, sizeof(number), "%02d", i);
        widget(std::string("WID_BOOKM_CHOOSE_HEAD_") + number, "WIDGET", "WID_BOOKMARK_CHOOSE_CITOYENS", 300 + i * 20,
               20);
        widget(std::string("BUT_BOOKM_CHOOSE_HEAD_") + number, "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS", 300 + i * 20,
               40);
    }
    for (int i = 0; i < 10; ++i)
    {
        char number[4];
        std::snprintf(number, sizeof(number), "%02d", i);
        widget(std::string("BUT_BOOKM_LIST_REGISTER_HEAD_") + number, "BUTTON", "WID_BOOKMARK_CITOYENS", 0, i * 20);
        widget(std::string("BUT_BOOKM_LIST_REGISTER_OPENCHOOSE_HEAD_") + number, "BUTTON", "WID_BOOKMARK_CITOYENS", 20,
               i * 20);
        widget(std::string("WID_BOOKM_HEAD_RENDERVIEW_") + number, "WIDGET", "ROOT", 600, i * 20);
    }
    for (const char* sex : {"ALL", "MALE", "FEMALE"})
        widget(std::string("BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_SEX_") + sex, "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS", 300,
               400);
    for (const char* culture : {"ALL", "SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"})
        widget(std::string("BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_CULT_") + culture, "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS",
               300, 420);
    widget("BUT_OPENCLOSE_WID_BOOKMARK_HINTDETAIL", "BUTTON", "WID_BOOKMARK_CITOYENS", 40, 0);
    widget("WID_BOOKMARK_HINTDETAIL", "WIDGET", "WID_BOOKMARK_CITOYENS", 60, 0);
    // The game-mode interface's bookmark tab.
    widget("LOW_BUTTON_TRANSPORT", "BUTTON", "ROOT", 900, 700);
    return ini.str();
}

class ovwBookmarkCitizensModuleTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("ovwBookmarkCitizens"));
        std::ofstream(m_Folder.Path() / "overlay.ini") << BookmarkOverlay();
        qoRegisterWidgetCreators();
        ovwOverlayWidgetController::SetOverlayFolder((m_Folder.Path().string() + "/").c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Module = m_Controller->GetBookmarks();
        ASSERT_NE(m_Module, nullptr);
        m_Bookmarks.SetBookmarkFolder((m_Folder.Path() / "Bookmark").string());
        m_Module->Reset();
    }
    void TearDown() override
    {
        m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
        simCitizenTest::TearDown();
    }
    // A record of a living citizen, as a chosen candidate.
    simCitizenIdentityRef Record(int32_t culture, int32_t pedestrian)
    {
        auto record = std::make_shared<simCitizenIdentity>();
        record->m_Citizen = Citizen(culture);
        record->m_PedestrianId = pedestrian;
        return record;
    }
    static void Press(qoWidgetButton* button, bool (*action)(qoWidget*, int32_t, const qoMouseState*))
    {
        ASSERT_NE(button, nullptr);
        action(button, 0, nullptr);
    }
    int32_t BookmarkCount() const
    {
        int32_t count = 0;
        for (uint32_t i = 0; i < simBookmarkCitoyenManager::SLOT_COUNT; ++i)
            count += m_Bookmarks.GetBookmark(i) != nullptr;
        return count;
    }

    vhTempFolder m_Folder;
    simBookmarkCitoyenManager m_Bookmarks{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwBookmarkCitizensModule* m_Module = nullptr;
};

TEST_F(ovwBookmarkCitizensModuleTest, AFilterButtonLeavesItselfAloneInItsGroupPushed)
{
    EXPECT_STREQ(m_Module->GetName(), "simBookmarkCitizensManager");
    EXPECT_EQ(ovwBookmarkCitizensModule::Get(), m_Module);
    // After the reset: all sexes and all cultures.
    EXPECT_TRUE(m_Module->IsMaleAllowed());
    EXPECT_TRUE(m_Module->IsFemaleAllowed());
    EXPECT_EQ(m_Module->GetCultureFilter(), ovwBookmarkCitizensModule::ANY_CULTURE);
    Press(m_Module->GetSexButton(2), ovwBookmarkCitizensModule::OnFilter);
    EXPECT_FALSE(m_Module->IsMaleAllowed());
    EXPECT_TRUE(m_Module->IsFemaleAllowed());
    Press(m_Module->GetSexButton(1), ovwBookmarkCitizensModule::OnFilter);
    EXPECT_TRUE(m_Module->IsMaleAllowed());
    EXPECT_FALSE(m_Module->IsFemaleAllowed());
    EXPECT_EQ(m_Module->GetSexButton(1)->GetButtonState(), E_QO_BUTTON_STATE_CHECKED);
    EXPECT_EQ(m_Module->GetSexButton(0)->GetButtonState(), E_QO_BUTTON_STATE_UNCHECKED);
    EXPECT_EQ(m_Module->GetSexButton(2)->GetButtonState(), E_QO_BUTTON_STATE_UNCHECKED);
    // Each culture button picks its culture; the ALL one any.
    for (int32_t c = 0; c <= ovwBookmarkCitizensModule::CULTURE_COUNT; ++c)
    {
        Press(m_Module->GetCultureButton(c), ovwBookmarkCitizensModule::OnFilter);
        EXPECT_EQ(m_Module->GetCultureFilter(), c == 0 ? ovwBookmarkCitizensModule::ANY_CULTURE : c - 1);
    }
}

TEST_F(ovwBookmarkCitizensModuleTest, WithNoCitizenOfTheCultureTheChooserShowsNoCandidate)
{
    Citizen(0);
    Citizen(0);
    m_Module->OpenChoosePanel(true);
    Press(m_Module->GetCultureButton(4), ovwBookmarkCitizensModule::OnFilter);
    EXPECT_EQ(m_Module->PickCandidates(), 0);
    for (int32_t i = 0; i < ovwBookmarkCitizensModule::CANDIDATE_COUNT; ++i)
        EXPECT_FALSE(m_Module->GetCandidateButton(i)->IsVisible()) << i;
}

TEST_F(ovwBookmarkCitizensModuleTest, ACandidateIsSavedOnceAndTenBookmarksTakeNoMore)
{
    m_Module->ShowBookmarkList(true);
    simCitizenIdentityRef first = Record(1, 100);
    m_Module->ShowSelected(first);
    Press(m_Module->GetCandidateButton(0), ovwBookmarkCitizensModule::OnSave);
    Press(m_Module->GetCandidateButton(0), ovwBookmarkCitizensModule::OnSave);
    EXPECT_EQ(BookmarkCount(), 1);
    for (int32_t i = 1; i < 10; ++i)
    {
        m_Module->ShowSelected(Record(i % 6, 100 + i));
        Press(m_Module->GetCandidateButton(0), ovwBookmarkCitizensModule::OnSave);
    }
    EXPECT_EQ(BookmarkCount(), 10);
    // The eleventh is refused, and nobody keeps it once the chooser lets it go.
    std::weak_ptr<simCitizenIdentity> refused;
    {
        simCitizenIdentityRef eleventh = Record(2, 200);
        refused = eleventh;
        m_Module->ShowSelected(eleventh);
    }
    Press(m_Module->GetCandidateButton(0), ovwBookmarkCitizensModule::OnSave);
    EXPECT_EQ(BookmarkCount(), 10);
    m_Module->Reset();
    EXPECT_TRUE(refused.expired());
    // The list shows every living bookmark; a slot pushed answers the selection's hooks.
    m_Module->ShowBookmarkList(false);
    m_Module->ShowBookmarkList(true);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_TRUE(m_Module->GetSlotButton(i)->IsVisible()) << i;
    EXPECT_TRUE(simGetSelectionHooks().m_IsBookmarkListVisible());
    EXPECT_EQ(simGetSelectionHooks().m_GetPressedBookmark(), nullptr);
    Press(m_Module->GetSlotButton(3), ovwBookmarkCitizensModule::OnSlot);
    EXPECT_EQ(m_Module->GetSlotButton(3)->GetButtonState(), E_QO_BUTTON_STATE_CHECKED);
    EXPECT_EQ(simGetSelectionHooks().m_GetPressedBookmark(), m_Bookmarks.GetBookmark(3).get());
    EXPECT_EQ(m_Module->GetSelectedCitizenId(), m_Bookmarks.GetBookmark(3)->m_PedestrianId);
    simGetSelectionHooks().m_ResetBookmarkButtons();
    EXPECT_EQ(simGetSelectionHooks().m_GetPressedBookmark(), nullptr);
}

TEST_F(ovwBookmarkCitizensModuleTest, ABookmarkWhoseCitizenLeftShowsItsOpenChooserButton)
{
    simCitizenIdentityRef record = Record(3, 300);
    m_Bookmarks.AddBookmark(record);
    m_Module->ShowBookmarkList(true);
    EXPECT_TRUE(m_Module->GetSlotButton(0)->IsVisible());
    m_Manager.MarkLeaving(record->m_Citizen);
    m_Manager.DeleteLeavingCitizens();
    m_Module->RefreshBookmarkList();
    EXPECT_FALSE(m_Module->GetSlotButton(0)->IsVisible());
    EXPECT_EQ(m_Module->GetSlotButton(0)->GetUserId(), 0);
}

// Every bookmark button that acts drops the placement under way first; opening the chooser while the list is
// closed opens the list through the game-mode interface's tab, and the chooser stays open.
TEST_F(ovwBookmarkCitizensModuleTest, TheBookmarkButtonsDropThePlacementAndTheChooserOpensTheListByItsTab)
{
    static int s_Leaves = 0;
    static int s_Tabs = 0;
    s_Leaves = 0;
    s_Tabs = 0;
    ovwGetBookmarkHooks().m_LeavePlacement = [] { ++s_Leaves; };
    qoWidget* tab = qoWidgetManager::Get()->FindWidget(qkString("LOW_BUTTON_TRANSPORT"));
    ASSERT_NE(tab, nullptr);
    // The panel manager's tab: it closes its panels (the bookmark list with the chooser), then opens the list.
    tab->CreateCallbackTable()->m_OnButtonUp = [](qoWidget*, int32_t, const qoMouseState*) {
        ++s_Tabs;
        ovwBookmarkCitizensModule::Get()->ShowBookmarkList(false);
        ovwBookmarkCitizensModule::Get()->ShowBookmarkList(true);
        return false;
    };
    Citizen(1);
    m_Module->ShowBookmarkList(false);
    Press(m_Module->GetSlotButton(0), ovwBookmarkCitizensModule::OnOpenChooser);
    EXPECT_EQ(s_Leaves, 1);
    EXPECT_EQ(s_Tabs, 1);
    EXPECT_TRUE(m_Module->IsBookmarkListVisible());
    EXPECT_TRUE(m_Module->IsChoosePanelVisible());
    // With the list open the tab is left alone.
    m_Module->OpenChoosePanel(false);
    m_Module->OpenChoosePanel(true);
    EXPECT_EQ(s_Tabs, 1);

    const struct
    {
        const char* m_Name;
        bool (*m_Action)(qoWidget*, int32_t, const qoMouseState*);
    } buttons[] = {{"slot", ovwBookmarkCitizensModule::OnSlot},
                   {"hint detail", ovwBookmarkCitizensModule::OnHintDetail},
                   {"open chooser", ovwBookmarkCitizensModule::OnOpenChooser}};
    for (const auto& button : buttons)
    {
        SCOPED_TRACE(button.m_Name);
        const int before = s_Leaves;
        Press(m_Module->GetSlotButton(0), button.m_Action);
        EXPECT_EQ(s_Leaves, before + 1);
    }
    // A name tag drops the placement even when no slot carries its record.
    const int before = s_Leaves;
    ovwBookmarkCitizensModule::OnNameTag(m_Module->GetNameTag(0), 0, nullptr);
    EXPECT_GE(s_Leaves, before + 1);
    ovwGetBookmarkHooks().m_LeavePlacement = nullptr;
}

// The citizen panel's add and remove buttons act on the panel's citizen: the add button chooses a copy of its
// record and the save bookmarks it; the remove button drops that bookmark although the slot holds the copy.
TEST_F(ovwBookmarkCitizensModuleTest, ThePanelsButtonsBookmarkThePanelsCitizenAndRemoveIt)
{
    static simCitizenIdentityRef s_Shown;
    s_Shown = Record(1, 42);
    simSelectionHooks& hooks = simGetSelectionHooks();
    hooks.m_GetCitizenPanelIdentity = [] { return s_Shown.get(); };
    ovwBookmarkCitizensModule::OnAdd(nullptr, 0, nullptr);
    EXPECT_TRUE(m_Module->IsChoosePanelVisible());
    ASSERT_NE(m_Module->GetSelectedRecord(), nullptr);
    EXPECT_EQ(m_Module->GetSelectedRecord()->m_PedestrianId, 42);
    Press(m_Module->GetCandidateButton(0), ovwBookmarkCitizensModule::OnSave);
    ASSERT_EQ(BookmarkCount(), 1);
    EXPECT_NE(m_Bookmarks.FindByPedestrianId(42), nullptr);
    EXPECT_FALSE(m_Bookmarks.IsBookmarked(s_Shown.get())) << "the slot holds its own copy";
    ovwBookmarkCitizensModule::OnRemove(nullptr, 0, nullptr);
    EXPECT_EQ(BookmarkCount(), 0);
    // Without a citizen on the panel both do nothing.
    hooks.m_GetCitizenPanelIdentity = nullptr;
    ovwBookmarkCitizensModule::OnAdd(nullptr, 0, nullptr);
    EXPECT_EQ(BookmarkCount(), 0);
    s_Shown.reset();
}

// A citizen who leaves the town takes its candidate and the selected panel with it, through the citizens' hook
// the module fills.
TEST_F(ovwBookmarkCitizensModuleTest, ACitizenWhoLeavesTakesItsCandidateAndTheSelectedPanel)
{
    ASSERT_TRUE(simGetCitizenHooks().m_ForgetBookmarkCandidate);
    simCitizenIdentityRef record = Record(2, 400);
    m_Module->OpenChoosePanel(true);
    m_Module->ShowSelected(record);
    qoWidget* selected = qoWidgetManager::Get()->FindWidget(qkString("WID_BOOKM_CHOOSE_HEAD_SELECT"));
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->IsVisible());
    int32_t candidate = -1;
    for (int32_t i = 0; i < ovwBookmarkCitizensModule::CANDIDATE_COUNT && candidate < 0; ++i)
        if (m_Module->GetCandidate(i) && m_Module->GetCandidate(i)->m_Citizen == record->m_Citizen)
            candidate = i;
    m_Manager.MarkLeaving(record->m_Citizen);
    EXPECT_FALSE(selected->IsVisible());
    if (candidate >= 0)
    {
        EXPECT_FALSE(m_Module->GetCandidateButton(candidate)->IsVisible());
    }
    m_Manager.DeleteLeavingCitizens();
    m_Controller->Shutdown();
    EXPECT_FALSE(simGetCitizenHooks().m_ForgetBookmarkCandidate);
    m_Controller->Ignite("");
    m_Module = m_Controller->GetBookmarks();
}

} // namespace
