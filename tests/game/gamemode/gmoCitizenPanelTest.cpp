// Tests of the followed citizen's panel over its widgets and a town of test citizens: the name of a lone first
// name, the work and leisure buttons, the leisure place chosen, the bookmark widgets swapped the next frame, a
// citizen who left keeping a panel of idle buttons, and the bundled definitions holding every widget it finds.
#include "gmoCitizenPanel.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenTestSupport.h"
#include "simSelectionHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Builds the panel's widgets by hand, one for each name of this array, so the fixture's tests read
// no overlay file. Tests show a citizen through the panel or the selection hooks, step it with
// Update where a frame matters, and read the result back from the widgets by name. The last test
// stands outside the fixture and looks for the same names in the bundled text, so a name added
// here is both built and searched for.
const char* const kCitWidgets[] = {
    "WID_CITOYEN_FOND",       "WID_CITOYEN_PHOTO",         "WID_CITOYEN_CULTURE",
    "WID_CITOYEN_NOM",        "WID_CITOYEN_AGE",           "BUT_CITOYEN_RESIDENCE",
    "BUT_CITOYEN_TRAVAIL",    "BUT_CITOYEN_HOBBY",         "PRO_CITOYEN_SATISFACTION",
    "BUT_CITOYEN_HISTORIQUE", "WID_CITOYEN_ADDTOBOOKMARK", "WID_CITOYEN_REMOVEFROMBOOKMARK"};

class gmoCitizenPanelTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it sets up the town from which the tests take their citizens.
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("gmoCitizenPanel"));
        m_Bookmarks.SetBookmarkFolder((m_Folder.Path() / "Bookmark").string());
        // The window goes in before the loop because the other widgets are its children; the loop
        // skips its name so that it is not added twice.
        qoWidget* window = Add(qkNEW(0, qoWidget), "WID_CITOYEN_FOND", nullptr);
        for (const char* name : kCitWidgets)
        {
            const std::string text(name);
            if (text == "WID_CITOYEN_FOND")
                continue;
            // The name picks the class: a BUT_ prefix or BOOKMARK anywhere gives a button, a PRO_
            // prefix a progress bar, anything else a plain widget. WID_CITOYEN_ADDTOBOOKMARK is
            // thus a button despite its prefix. The casts give the branches one type, which the
            // conditional operator needs.
            qoWidget* widget = text.rfind("BUT_", 0) == 0 || text.find("BOOKMARK") != std::string::npos
                                   ? static_cast<qoWidget*>(qkNEW(0, qoWidgetButton))
                               : text.rfind("PRO_", 0) == 0 ? static_cast<qoWidget*>(qkNEW(0, qoWidgetProgressBar))
                                                            : qkNEW(0, qoWidget);
            Add(widget, name, window);
        }
        // Runs only once the whole widget tree stands, since the panel finds its widgets there by
        // name.
        ASSERT_TRUE(m_Panel.Init());
        m_Panel.InitRoot();
    }
    qoWidget* Add(qoWidget* widget, const char* name, qoWidget* parent)
    {
        widget->SetName(name);
        // Each widget starts visible and enabled, so one found hidden or disabled later was
        // changed by the panel.
        widget->SetVisibleAndEnable(true);
        m_Widgets.AddWidget(widget, parent);
        return widget;
    }
    qoWidget* Find(const char* name) { return m_Widgets.FindWidget(name); }
    std::shared_ptr<simCitizenIdentity> Identity(simCitoyen* citizen, const char16_t* first, const char16_t* last)
    {
        // The panel is handed the bare pointer, so a test holds on to this shared one while it
        // works with the panel.
        auto identity = std::make_shared<simCitizenIdentity>();
        identity->m_Citizen = citizen;
        identity->m_FirstName = first;
        identity->m_LastName = last;
        identity->m_Age = 34;
        return identity;
    }

    // Members are destroyed in reverse order: the panel goes before the bookmarks and the widgets,
    // and the folder last.
    vhTempFolder m_Folder;
    qoWidgetManager m_Widgets;
    simBookmarkCitoyenManager m_Bookmarks{nullptr};
    gmoCitizenPanel m_Panel;
};

TEST_F(gmoCitizenPanelTest, TheSelectionOpensThePanelWithTheCitizensNameAgeAndButtons)
{
    simCitoyen* citizen = Citizen(2);
    const auto identity = Identity(citizen, u"Ada", u"");
    EXPECT_FALSE(m_Panel.IsShown());
    // Opened through the hook rather than by a call on the panel, which shows that the two are
    // connected.
    simGetSelectionHooks().m_OpenCitizenPanel(identity.get());
    EXPECT_TRUE(m_Panel.IsShown());
    EXPECT_EQ(m_Panel.GetCitizen(), identity.get());
    EXPECT_TRUE(Find("WID_CITOYEN_NOM")->GetText().IsEmpty()) << "a lone first name gives no name";
    EXPECT_EQ(Find("WID_CITOYEN_AGE")->GetText(), qkToWideString(qkString("34")));
    // Neither a workplace nor a leisure place: both buttons disabled, the home button left alone.
    EXPECT_FALSE(m_Panel.GetWorkButton()->IsEnabled());
    EXPECT_FALSE(m_Panel.GetLeisureButton()->IsEnabled());
    EXPECT_TRUE(m_Panel.GetHomeButton()->IsEnabled());
    EXPECT_EQ(m_Panel.PlaceFor(m_Panel.GetHomeButton()), nullptr);
    EXPECT_FALSE(m_Panel.OnButtonDown(m_Panel.GetHomeButton())) << "no home: the press does nothing";
    EXPECT_TRUE(m_Panel.IsShown());

    // A second identity of the same citizen replaces the first without closing the panel; with
    // both names set they are joined by a space.
    const auto named = Identity(citizen, u"Ada", u"Lind");
    m_Panel.ShowCitizen(named.get());
    EXPECT_EQ(Find("WID_CITOYEN_NOM")->GetText(), qkToWideString(qkString("Ada Lind")));
    simGetSelectionHooks().m_CloseCitizenPanel();
    EXPECT_FALSE(m_Panel.IsShown());
}

TEST_F(gmoCitizenPanelTest, TheLeisureButtonTakesTheSecondPlaceThenTheThirdThenTheFirst)
{
    simFakeBuilding shop, cinema, club, office;
    simCitoyen* citizen = Citizen(1);
    const auto identity = Identity(citizen, u"Bo", u"Tam");
    // A citizen takes leisure places only with a job.
    citizen->SetPlace(simSLOT_JOB, office.Entity(), 0.0f);
    // Entertainment wins, then social, then shopping: with all three set the cinema is expected,
    // without it the club, with the shop alone the shop, and with none a null place and a disabled
    // button.
    const struct
    {
        entBase* m_Shopping;
        entBase* m_Entertainment;
        entBase* m_Social;
        entBase* m_Expected;
    } cases[] = {{shop.Entity(), cinema.Entity(), club.Entity(), cinema.Entity()},
                 {shop.Entity(), nullptr, club.Entity(), club.Entity()},
                 {shop.Entity(), nullptr, nullptr, shop.Entity()},
                 {nullptr, nullptr, nullptr, nullptr}};
    for (const auto& c : cases)
    {
        // All three slots are written for each row, null included, because the rows share one
        // citizen and a place from the row before would otherwise remain.
        citizen->SetPlace(simSLOT_SHOPPING, c.m_Shopping, 0.0f);
        citizen->SetPlace(simSLOT_ENTERTAINMENT, c.m_Entertainment, 0.0f);
        citizen->SetPlace(simSLOT_SOCIAL, c.m_Social, 0.0f);
        m_Panel.ShowCitizen(identity.get());
        EXPECT_EQ(m_Panel.PlaceFor(m_Panel.GetLeisureButton()), c.m_Expected);
        EXPECT_EQ(m_Panel.GetLeisureButton()->IsEnabled(), c.m_Expected != nullptr);
    }
    EXPECT_TRUE(m_Panel.GetWorkButton()->IsEnabled());
    EXPECT_EQ(m_Panel.PlaceFor(m_Panel.GetWorkButton()), office.Entity());
    // The history button stands for no place, even for a citizen with a job.
    EXPECT_EQ(m_Panel.PlaceFor(m_Panel.GetHistoryButton()), nullptr);
}

TEST_F(gmoCitizenPanelTest, BookmarkingSwapsTheBookmarkWidgetsOnTheNextFrame)
{
    simCitoyen* citizen = Citizen(3);
    const auto identity = Identity(citizen, u"Cy", u"Ro");
    m_Panel.ShowCitizen(identity.get());
    // This first frame settles the widgets for a citizen without a bookmark, the state the swap
    // below starts from.
    m_Panel.Update();
    EXPECT_TRUE(Find("WID_CITOYEN_ADDTOBOOKMARK")->IsVisible());
    EXPECT_FALSE(Find("WID_CITOYEN_REMOVEFROMBOOKMARK")->IsVisible());
    EXPECT_FALSE(m_Panel.GetHistoryButton()->IsVisible());
    m_Bookmarks.AddBookmark(identity);
    EXPECT_TRUE(Find("WID_CITOYEN_ADDTOBOOKMARK")->IsVisible()) << "not before the next frame";
    m_Panel.Update();
    EXPECT_FALSE(Find("WID_CITOYEN_ADDTOBOOKMARK")->IsVisible());
    EXPECT_TRUE(Find("WID_CITOYEN_REMOVEFROMBOOKMARK")->IsVisible());
    EXPECT_TRUE(m_Panel.GetHistoryButton()->IsVisible());
}

TEST_F(gmoCitizenPanelTest, ACitizenWhoLeftKeepsAPanelOfIdleButtons)
{
    simFakeBuilding office;
    simCitoyen* citizen = Citizen(0);
    // The job gives the work button a place to lead to, so its refusal below comes from the
    // citizen's leaving.
    citizen->SetPlace(simSLOT_JOB, office.Entity(), 0.0f);
    const auto identity = Identity(citizen, u"Di", u"Ek");
    m_Panel.ShowCitizen(identity.get());
    // Leaving takes two steps, the mark and then the deletion; the identity is held by the test
    // and outlives both, which keeps the name readable.
    m_Manager.MarkLeaving(citizen);
    m_Manager.DeleteLeavingCitizens();
    for (qoWidget* button :
         {m_Panel.GetHomeButton(), m_Panel.GetWorkButton(), m_Panel.GetLeisureButton(), m_Panel.GetHistoryButton()})
        EXPECT_FALSE(m_Panel.OnButtonDown(button));
    EXPECT_TRUE(m_Panel.IsShown());
    EXPECT_EQ(Find("WID_CITOYEN_NOM")->GetText(), qkToWideString(qkString("Di Ek")));
    // A deletion notice with a null citizen leaves the shown identity in place.
    m_Panel.OnCitizenDeleted(nullptr);
    EXPECT_EQ(m_Panel.GetCitizen(), identity.get());
}

TEST(gmoCitizenPanelData, TheBundledOverlayDefinesEveryWidgetOfThePanel)
{
    const std::filesystem::path data = std::filesystem::path(VH_DATA_DIR) / "overlay";
    // A file that cannot be opened gives an empty text, so every search below fails instead of
    // passing unnoticed.
    std::ifstream in(data / "citizenpanel.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The brackets make the search match a section's whole name; a mere mention, such as a
    // parent's name in another section, does not count.
    for (const char* name : kCitWidgets)
        EXPECT_NE(text.find(std::string("[") + name + "]"), std::string::npos) << name;
    std::ifstream overlay(data / "overlay.ini", std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(overlay)), std::istreambuf_iterator<char>());
    // Matches the file as the value of any key, with exactly one space after the equals sign.
    EXPECT_NE(list.find("= citizenpanel.ini"), std::string::npos);
}

} // namespace
