// Tests of the citizen history window over the bundled overlay: the band, markers and cursor of a citizen's last
// ten years, the photos read from the bookmark folder only, the clicks on the scale, the bookmark check every two
// seconds of game time, and the hooks the followed citizen and the selection call.
#include "gmoCitizenHistoryPanel.h"
#include "gmoUserValue.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenTestSupport.h"
#include "simCity.h"
#include "simSelectionHooks.h"
#include "uniUnitHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using History = LowInterfaceDomain_CitizenHistory;

class gmoCitizenHistoryPanelTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("gmoCitizenHistory"));
        m_BookmarkFolder = m_Folder.Path() / "Bookmark";
        std::filesystem::create_directories(m_BookmarkFolder);
        m_Bookmarks.SetBookmarkFolder(m_BookmarkFolder.string());
        ASSERT_TRUE(m_Bookmarks.Ignite("simBookmarkCitoyenManager"));
        m_City.SetDate(15, 6, 2010);
        qoRegisterWidgetCreators();
        m_Widgets.SetScreenSize(1024, 768, true);
        const std::filesystem::path data = std::filesystem::path(VH_DATA_DIR) / "overlay";
        ASSERT_TRUE(m_Widgets.LoadDefinitionFile(qkString((data / "overlay.ini").string().c_str())));
        m_History = std::make_unique<History>();
        ASSERT_TRUE(m_History->Init());
        m_History->InitRoot();
        m_Scale = m_Widgets.FindWidget(qkString("WID_HISTORY_CITOYEN_ECHELLE_SUIT"));
        ASSERT_NE(m_Scale, nullptr);
    }
    void TearDown() override
    {
        m_History.reset();
        m_Bookmarks.Shutdown();
        simCitizenTest::TearDown();
    }
    // A bookmarked identity of a citizen of that culture.
    std::shared_ptr<simCitizenIdentity> Bookmarked(int32_t culture)
    {
        auto identity = std::make_shared<simCitizenIdentity>();
        identity->m_Citizen = Citizen(culture);
        identity->m_PedestrianId = 7;
        identity->m_FirstName = u"Ada";
        identity->m_LastName = u"Lind";
        identity->m_Age = 41;
        m_Bookmarks.AddBookmark(identity);
        // Bookmarking took the snapshots of a citizen without buildings: the test gives its own.
        identity->m_HomePictures.clear();
        identity->m_WorkPictures.clear();
        return identity;
    }
    // A picture in a folder with the side file that gives its size.
    static void WritePicture(const std::filesystem::path& file, uint32_t width, uint32_t height)
    {
        std::ofstream(file, std::ios::binary) << "picture";
        const uint32_t info[7] = {width, height, 1, 1, 21, 3, 1};
        std::ofstream(file.string() + ".info", std::ios::binary)
            .write(reinterpret_cast<const char*>(info), sizeof(info));
    }
    int32_t InUse(History::PoolKind kind) const
    {
        int32_t count = 0;
        for (int32_t c = 0; c < History::CultureCount; ++c)
            count += m_History->GetPool(kind, c)->GetInUse();
        return count;
    }
    qoWidget* Find(const char* name) { return m_Widgets.FindWidget(qkString(name)); }

    vhTempFolder m_Folder;
    std::filesystem::path m_BookmarkFolder;
    simCity m_City;
    simBookmarkCitoyenManager m_Bookmarks{nullptr};
    qoWidgetManager m_Widgets;
    std::unique_ptr<History> m_History;
    qoWidget* m_Scale = nullptr;
};

TEST_F(gmoCitizenHistoryPanelTest, ACitizenWithoutPastHomesShowsTheCurrentHomeAndNoHomeMarker)
{
    const auto identity = Bookmarked(2);
    identity->m_HomePictures.push_back("7-h-20080301.jpg");
    identity->m_WorkPictures.push_back("7-w-20090301.jpg");
    WritePicture(m_BookmarkFolder / "7-h-20080301.jpg", 128, 96);
    m_History->Show();
    m_History->SetCitizen(identity.get());
    EXPECT_TRUE(m_History->IsWindowVisible());
    EXPECT_EQ(InUse(History::PoolHome), 0);
    EXPECT_EQ(InUse(History::PoolJob), 0);
    // One band piece of the current culture over the whole scale, one culture marker at its start.
    EXPECT_EQ(m_History->GetPool(History::PoolScale, 2)->GetInUse(), 1);
    EXPECT_EQ(InUse(History::PoolScale), 1);
    qoWidget* home = Find("WID_HISTORY_CITOYEN_PHOTO_RESIDENCE");
    EXPECT_TRUE(home->IsVisible());
    EXPECT_EQ(std::string(m_History->GetPhotoName(true).c_str()), "7-H-20080301.JPG");
    EXPECT_EQ(gmoUserValue::GetNumberOr(home, -1), 0);
    // The job's snapshot is not in the folder: its photo stays hidden.
    EXPECT_FALSE(Find("WID_HISTORY_CITOYEN_PHOTO_TRAVAIL")->IsVisible());
    // The identity widgets tell who it is; the cursor stands at the scale's right end, today.
    EXPECT_EQ(Find("WID_HISTORY_CITOYEN_ID_NOM")->GetText(), qkToWideString(qkString("Ada Lind")));
    EXPECT_EQ(Find("WID_HISTORY_CITOYEN_ID_AGE")->GetText(), qkToWideString(qkString("41")));
    EXPECT_EQ(Find("WID_HISTORY_CITOYEN_ID_CULTURE")->GetText(), qkToWideString(qkString("ALLAM")));
    const qoWidget* cursor = m_History->GetCursor();
    EXPECT_FLOAT_EQ(cursor->GetX() + cursor->GetWidth() * 0.5f, m_Scale->GetX() + m_Scale->GetWidth());
    EXPECT_EQ(m_History->GetCursorDate().m_Year, 2010);
}

TEST_F(gmoCitizenHistoryPanelTest, ChangesOlderThanTenYearsAreNotDrawnAndTheBandStartsAtTheLeftEnd)
{
    const auto identity = Bookmarked(1);
    identity->m_CultureEvents.push_back({{1, 1, 1995}, 4}); // long ago: not drawn
    identity->m_CultureEvents.push_back({{10, 6, 2005}, 3});
    identity->m_HomeMoves.push_back({{1, 1, 1998}, 10.0f, 20.0f}); // long ago: not drawn
    identity->m_HomeMoves.push_back({{1, 3, 2007}, 30.0f, 40.0f});
    identity->m_JobChanges.push_back({{1, 9, 2008}, 50.0f, 60.0f});
    m_History->Show();
    m_History->SetCitizen(identity.get());
    EXPECT_EQ(m_History->GetScaleEnd() - m_History->GetScaleStart(), 10.0f);
    // The LOWLIFE band from the left end to June 2005, then the current PREPPY band to the right end.
    ASSERT_EQ(m_History->GetPool(History::PoolScale, 3)->GetInUse(), 1);
    ASSERT_EQ(m_History->GetPool(History::PoolScale, 1)->GetInUse(), 1);
    EXPECT_EQ(InUse(History::PoolScale), 2);
    const qoWidget* first = Find("WID_HISTORY_CITOYEN_ECHELLE_LOWLIFE0");
    const qoWidget* last = Find("WID_HISTORY_CITOYEN_ECHELLE_PREPPY0");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(first->GetX(), m_Scale->GetX());
    const float change = m_History->OffsetOf({10, 6, 2005});
    EXPECT_FLOAT_EQ(first->GetWidth(), change);
    EXPECT_FLOAT_EQ(last->GetX(), m_Scale->GetX() + change);
    EXPECT_FLOAT_EQ(last->GetX() + last->GetWidth(), m_Scale->GetX() + m_Scale->GetWidth());
    // One home marker (2007) in the culture held then (PREPPY: after the last change), one job marker.
    EXPECT_EQ(InUse(History::PoolHome), 1);
    EXPECT_EQ(m_History->GetPool(History::PoolHome, 1)->GetInUse(), 1);
    EXPECT_EQ(InUse(History::PoolJob), 1);
}

TEST_F(gmoCitizenHistoryPanelTest, AClickLeftOfTheScaleSetsTheCursorToTheScaleStart)
{
    const auto identity = Bookmarked(0);
    identity->m_HomeMoves.push_back({{1, 3, 2007}, 30.0f, 40.0f});
    identity->m_HomePictures.push_back("7-h-20050101.jpg");
    identity->m_HomePictures.push_back("7-h-20070301.jpg");
    m_History->Show();
    m_History->SetCitizen(identity.get());
    m_History->ClickScale(Find("WID_HISTORY_CITOYEN_ECHELLE"), int32_t(m_Scale->GetX()) - 40);
    const simDate& date = m_History->GetCursorDate();
    EXPECT_EQ(date.m_Year, 2000);
    EXPECT_NEAR(History::YearsOf(date), m_History->GetScaleStart(), 0.1f);
    const qoWidget* cursor = m_History->GetCursor();
    EXPECT_FLOAT_EQ(cursor->GetX() + cursor->GetWidth() * 0.5f, m_Scale->GetX());
    // At the start the citizen lived in the home left in 2007: its photo's entry is the first.
    EXPECT_EQ(gmoUserValue::GetNumberOr(Find("WID_HISTORY_CITOYEN_PHOTO_RESIDENCE"), -1), 0);
    // A click on the home marker puts the cursor on its date.
    qoWidget* marker = Find("WID_HISTORY_CITOYEN_RESIDENCE_SUIT0");
    ASSERT_NE(marker, nullptr);
    m_History->ClickScale(marker, 0);
    EXPECT_EQ(m_History->GetCursorDate().m_Year, 2007);
    EXPECT_EQ(m_History->GetCursorDate().m_Month, 3);
}

TEST_F(gmoCitizenHistoryPanelTest, OnlySnapshotNamesOfTheBookmarkFolderUpToATextureSizeAreRead)
{
    const std::filesystem::path outside = m_Folder.Path() / "x.jpg";
    WritePicture(outside, 64, 64);
    WritePicture(m_BookmarkFolder / "7-w-20090301.jpg", 2048, 512);
    const auto identity = Bookmarked(0);
    identity->m_HomePictures.push_back("../x.jpg");
    identity->m_WorkPictures.push_back("7-w-20090301.jpg");
    m_History->Show();
    m_History->SetCitizen(identity.get());
    EXPECT_FALSE(Find("WID_HISTORY_CITOYEN_PHOTO_RESIDENCE")->IsVisible());
    EXPECT_TRUE(m_History->GetPhotoName(true).IsEmpty());
    EXPECT_FALSE(Find("WID_HISTORY_CITOYEN_PHOTO_TRAVAIL")->IsVisible()) << "wider than 1024";
    EXPECT_TRUE(m_History->GetPhotoName(false).IsEmpty());
}

TEST_F(gmoCitizenHistoryPanelTest, TheWindowDrawsEveryTwoSecondsWhileBookmarkedAndClosesWithoutTheBookmark)
{
    const auto identity = Bookmarked(0);
    m_History->Show();
    m_History->SetCitizen(identity.get());
    simSelectionHooks& hooks = simGetSelectionHooks();
    EXPECT_EQ(hooks.m_GetHistoryIdentity(), identity.get());
    EXPECT_TRUE(hooks.m_IsHistoryVisible());
    // The first frame checks at once; a culture change after it shows only at the next check, two seconds on.
    m_History->CheckBookmark(16);
    identity->m_CultureEvents.push_back({{1, 1, 2009}, 5});
    m_History->CheckBookmark(1500);
    EXPECT_EQ(m_History->GetPool(History::PoolScale, 5)->GetInUse(), 0);
    m_History->CheckBookmark(1500);
    EXPECT_EQ(m_History->GetPool(History::PoolScale, 5)->GetInUse(), 1);
    m_Bookmarks.RemoveBookmark(identity.get());
    m_History->CheckBookmark(1000);
    EXPECT_TRUE(m_History->IsWindowVisible());
    m_History->CheckBookmark(1001);
    EXPECT_FALSE(m_History->IsWindowVisible());
    EXPECT_EQ(m_History->GetCitizen(), nullptr);
    EXPECT_EQ(InUse(History::PoolScale), 0);
    EXPECT_EQ(hooks.m_GetHistoryIdentity(), nullptr);

    // The followed citizen's and the selection's hiding.
    m_History->Show();
    EXPECT_TRUE(hooks.m_IsHistoryVisible());
    hooks.m_HideHistory();
    EXPECT_FALSE(hooks.m_IsHistoryVisible());
    m_History->Show();
    uniGetUnitHooks().m_HideCitizenHistory();
    EXPECT_FALSE(m_History->IsWindowVisible());
    m_History->SetCitizen(nullptr);
    EXPECT_FALSE(m_History->IsWindowVisible());

    // The bookmark window bookmarks a copy of the panel's record: the history shows the bookmark's own.
    const auto kept = Bookmarked(3);
    kept->m_PedestrianId = 31;
    simCitizenIdentity copy = *kept;
    m_History->Show();
    m_History->SetCitizen(&copy);
    EXPECT_EQ(m_History->GetCitizen(), kept.get());
    m_History->CheckBookmark(16);
    EXPECT_TRUE(m_History->IsWindowVisible());
}

TEST(gmoCitizenHistoryPanelData, TheBundledOverlayHasTheWindowAndItsTwentyFourMarkerTemplates)
{
    const std::filesystem::path data = std::filesystem::path(VH_DATA_DIR) / "overlay";
    std::ifstream in(data / "history.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t templates = 0;
    for (const char* prefix : {"RESIDENCE_", "TRAVAIL_", "CULT_", "ECHELLE_"})
        for (const char* culture : {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"})
            templates += text.find(std::string("[WID_HISTORY_CITOYEN_") + prefix + culture + "]") != std::string::npos;
    EXPECT_EQ(templates, 24);
    for (const char* name : {"[WID_HISTORY_CITOYEN]", "[WID_HISTORY_CURSEUR]", "[BUT__HISTORY_CITOYEN_CLOSE]",
                             "[WID_HISTORY_CITOYEN_PHOTO_RESIDENCE]", "[WID_HISTORY_CITOYEN_ECHELLE]"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

} // namespace
