// Tests of the bookmark manager: the ten slots, the snapshots, the history and the save block with its pictures.
#include "simBookmarkCitoyenManager.h"

#include "pfFolderFiles.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"
#include "wdOverlayHooks.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A building of the fixture: its ground position and its door.
struct FakeBuilding
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_DoorX = 0.0f;
    float m_DoorY = 0.0f;
    // The pointer is only a disguise for the fixture's own struct. It may be handed back to Of, as
    // the hooks below do, but must not be used as a real entity.
    entBase* Entity() { return reinterpret_cast<entBase*>(this); }
    static const FakeBuilding* Of(const entBase* e) { return reinterpret_cast<const FakeBuilding*>(e); }
};

// The snapshots the overlay was asked for: file, size, eye and target.
struct Shot
{
    int m_Width;
    int m_Height;
    float m_Eye[3];
    float m_Target[3];
};
std::vector<Shot>& Shots()
{
    // A function-local static can be reached from the snapshot hook, which is a lambda without
    // captures. It lives on between tests, so SetUp clears it.
    static std::vector<Shot> s_Shots;
    return s_Shots;
}

class simBookmarkCitoyenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.Make("bookmarks"));
        m_Folder = m_Root.Path().string() + "/Profile/Bookmark";
        // One test lowers the loaded version to 29, at which Serialize refuses to work, so each
        // test sets the current one again.
        wdSetLoadedVersion(wdDATA_VERSION);
        simCitizenHooks& h = simGetCitizenHooks();
        h.m_GetGroundPosition = [](const entBase* e, float& x, float& y) {
            x = FakeBuilding::Of(e)->m_X;
            y = FakeBuilding::Of(e)->m_Y;
            return true;
        };
        h.m_GetDoor = [](const entBase* e, float& x, float& y, srdMeshSegment*& segment) {
            x = FakeBuilding::Of(e)->m_DoorX;
            y = FakeBuilding::Of(e)->m_DoorY;
            segment = nullptr;
            return true;
        };
        Shots().clear();
        wdGetOverlayHooks().m_RenderSnapshot = [](const char* file, int width, int height, const float* eye,
                                                  const float* target) {
            Shots().push_back({width, height, {eye[0], eye[1], eye[2]}, {target[0], target[1], target[2]}});
            // A real file is written because the tests list the folder, and because saving puts
            // the pictures' contents into the block.
            std::ofstream(file, std::ios::binary) << "JPEG";
            return true;
        };
        // The folder is set before Ignite, so the module starts out with the temporary one.
        m_Module.SetBookmarkFolder(m_Folder);
        ASSERT_TRUE(m_Module.Ignite(""));
    }
    void TearDown() override { m_Module.Shutdown(); }

    simCitoyen* AddCitizen(FakeBuilding* home, FakeBuilding* work)
    {
        simCitoyen* citizen = m_Citizens.CreateCitizen(1);
        m_Citizens.AddCitizen(citizen);
        // The citizen is already on the list when the size is read, so the first one gets 101, the
        // second 102. Saved bookmarks refer to citizens by this number.
        citizen->SetGuid(uint32_t(100 + m_Citizens.GetCitizenList().size()));
        if (home != nullptr)
            citizen->SetHome(home->Entity());
        if (work != nullptr)
            citizen->SetPlace(simSLOT_JOB, work->Entity(), 0.0f);
        return citizen;
    }
    // Makes an identity the module does not know yet. A pedestrian of -1 stands for a citizen
    // without a figure, and the citizen may be null.
    simCitizenIdentityRef Identity(simCitoyen* citizen, int32_t pedestrian)
    {
        auto identity = std::make_shared<simCitizenIdentity>();
        identity->m_Citizen = citizen;
        identity->m_PedestrianId = pedestrian;
        return identity;
    }
    std::set<std::string> Files()
    {
        // The set sorts the names, so comparisons do not depend on the order in which the
        // directory lists them. A folder that does not exist gives an empty set.
        std::set<std::string> names;
        if (std::filesystem::exists(m_Folder))
            for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
                names.insert(entry.path().filename().string());
        return names;
    }
    std::vector<uint8_t> Save()
    {
        // Serialize serves both directions and takes the direction from the stream's mode, which
        // is why Save and Load differ only in how they prepare the stream.
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(m_Module.Serialize(out));
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    bool Load(const std::vector<uint8_t>& data)
    {
        qkStreamBin in;
        in.CreateCopy(data.data(), uint32_t(data.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return m_Module.Serialize(in);
    }

    // As the first member it is constructed before the module and destroyed after it.
    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Root;
    std::string m_Folder;
    wdControllerBase m_Controller;
    simCitoyenManager m_Citizens;
    simBookmarkCitoyenManager m_Module{&m_Controller};
    // The values are position x, y, then door x, y: the home's door lies 1000 below it in y, while
    // the workplace's door is on its position.
    FakeBuilding m_Home{1000.0f, 2000.0f, 1000.0f, 1000.0f};
    FakeBuilding m_Work{5000.0f, 5000.0f, 5000.0f, 5000.0f};
};

} // namespace

TEST_F(simBookmarkCitoyenManagerTest, TenSlotsAndTheEleventhChangesNothing)
{
    // The flag is raised from the start, and taking it lowers it, so a second call returns false
    // until something changes.
    EXPECT_TRUE(m_Module.TakeChangedFlag());
    EXPECT_FALSE(m_Module.TakeChangedFlag());
    std::vector<simCitizenIdentityRef> kept;
    for (int i = 0; i < 11; ++i)
    {
        kept.push_back(Identity(AddCitizen(nullptr, nullptr), i));
        m_Module.AddBookmark(kept.back());
    }
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(m_Module.GetBookmark(i), kept[i]);
    // The refused eleventh identity is left untouched: it has no picture entry at all, not even
    // the empty name a homeless citizen gets.
    EXPECT_FALSE(m_Module.IsBookmarked(kept[10].get()));
    EXPECT_EQ(kept[10]->m_HomePictures.size(), 0u);
    EXPECT_FALSE(m_Module.GetBookmark(10));
    // The unsigned literal selects the overload that takes a slot number. Slot 10 is one past the
    // last and is ignored.
    m_Module.RemoveBookmark(10u);
    // A homeless, jobless citizen gets one empty name in each list and no file; adding again takes none.
    EXPECT_EQ(kept[0]->m_HomePictures.size(), 1u);
    EXPECT_TRUE(kept[0]->m_HomePictures[0].IsEmpty());
    m_Module.AddBookmark(kept[0]);
    EXPECT_EQ(kept[0]->m_WorkPictures.size(), 1u);
    EXPECT_TRUE(Shots().empty());
    // The flag was last taken before the eleven additions, so filling slots with these citizens
    // does not raise it.
    EXPECT_FALSE(m_Module.TakeChangedFlag());

    // An emptied slot only drops its reference: the identity lives on where it is still held.
    std::weak_ptr<simCitizenIdentity> watched = kept[3];
    // This overload finds the slot by the identity. Until kept is cleared, the test's own
    // reference keeps the object alive; its expiry afterwards shows that the module holds no
    // second one.
    m_Module.RemoveBookmark(kept[3].get());
    EXPECT_FALSE(m_Module.GetBookmark(3));
    EXPECT_FALSE(watched.expired());
    kept.clear();
    EXPECT_TRUE(watched.expired());
    // The slots behind an emptied one do not move up: pedestrian 4 stays in slot 4, and the next
    // bookmark fills the gap at 3.
    EXPECT_TRUE(m_Module.GetBookmark(4));
    EXPECT_EQ(m_Module.FindByPedestrianId(4), m_Module.GetBookmark(4));
    m_Module.AddBookmark(Identity(AddCitizen(nullptr, nullptr), 77));
    EXPECT_EQ(m_Module.GetBookmark(3)->m_PedestrianId, 77);
}

// The bookmark of an identity that is a copy of the bookmarked one (the bookmark window saves a copy): found by
// its own slot, by the same pedestrian, else by the same citizen (a copy without a figure, or followed through
// another figure).
TEST_F(simBookmarkCitoyenManagerTest, TheBookmarkOfACopyIsFoundByItsPedestrianElseByItsCitizen)
{
    simCitoyen* walker = AddCitizen(nullptr, nullptr);
    simCitoyen* alone = AddCitizen(nullptr, nullptr);
    simCitoyen* other = AddCitizen(nullptr, nullptr);
    const simCitizenIdentityRef walking = Identity(walker, 12);
    const simCitizenIdentityRef unseen = Identity(alone, -1);
    m_Module.AddBookmark(walking);
    m_Module.AddBookmark(unseen);
    // The pedestrian is compared first, so pedestrian 12 finds its bookmark even with another
    // citizen. A value of -1 must not count as a match, or another citizen without a figure would
    // find the bookmark of the unseen one. Only then does the citizen decide, and a null citizen
    // matches nothing.
    const struct
    {
        const char* m_Name;
        simCitizenIdentityRef m_Asked;
        simCitizenIdentityRef m_Found;
    } rows[] = {
        {"the slot's own identity", walking, walking},
        {"a copy of the same pedestrian", Identity(walker, 12), walking},
        {"another pedestrian of the same citizen", Identity(walker, 13), walking},
        {"the bookmarked pedestrian for another citizen", Identity(other, 12), walking},
        {"a copy without a figure", Identity(alone, -1), unseen},
        {"another citizen without a figure", Identity(other, -1), nullptr},
        {"no citizen and no figure", Identity(nullptr, -1), nullptr},
        {"none", nullptr, nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(m_Module.FindBookmarkOf(row.m_Asked.get()), row.m_Found) << row.m_Name;
}

TEST_F(simBookmarkCitoyenManagerTest, SnapshotsLookAtTheBuildingFromItsDoorSide)
{
    FakeBuilding onDoor{300.0f, 400.0f, 300.0f, 400.0f};
    simCitoyen* citizen = AddCitizen(&m_Home, &onDoor);
    auto identity = Identity(citizen, 1234);
    m_Module.AddBookmark(identity);
    // Adding a bookmark takes the home's picture first and the workplace's second.
    ASSERT_EQ(Shots().size(), 2u);
    EXPECT_EQ(Shots()[0].m_Width, 256);
    EXPECT_EQ(Shots()[0].m_Height, 256);
    // Home: the door lies 1000 below the building, so the eye stands 10000 below it and 15000 up.
    EXPECT_FLOAT_EQ(Shots()[0].m_Eye[0], 1000.0f);
    // Only the direction to the door counts, not its distance: (0, -1000) becomes (0, -1), and
    // 10000 along it gives y = -8000.
    EXPECT_FLOAT_EQ(Shots()[0].m_Eye[1], 2000.0f - 10000.0f);
    EXPECT_FLOAT_EQ(Shots()[0].m_Eye[2], 15000.0f);
    EXPECT_FLOAT_EQ(Shots()[0].m_Target[1], 2000.0f);
    // A door on the building's position faces (1, 0).
    EXPECT_FLOAT_EQ(Shots()[1].m_Eye[0], 300.0f - 10000.0f);
    // With the door on the building there is no direction to scale, so the fixed one applies and
    // the eye moves along x alone, to -9700.
    EXPECT_FLOAT_EQ(Shots()[1].m_Eye[1], 400.0f);
    // The name holds the pedestrian, h or w, and the date as four digits of year, two of month and
    // two of day. Here 00000101 is day 1 of month 1 in year 0; that the citizen's number is also
    // 101 is a coincidence.
    EXPECT_STREQ(identity->m_HomePictures[0].c_str(), "1234-h-00000101.jpg");
    EXPECT_STREQ(identity->m_WorkPictures[0].c_str(), "1234-w-00000101.jpg");
    EXPECT_EQ(Files(), (std::set<std::string>{"1234-h-00000101.jpg", "1234-w-00000101.jpg"}));
    EXPECT_EQ(simBookmarkCitoyenManager::PictureName(1234, true, 2, 3, 5), "1234-h-00020305.jpg");
}

TEST_F(simBookmarkCitoyenManagerTest, RecordHistoryOnlyForBookmarkedLivingCitizens)
{
    simCitoyen* bookmarked = AddCitizen(&m_Home, &m_Work);
    simCitoyen* other = AddCitizen(&m_Home, nullptr);
    auto identity = Identity(bookmarked, 5);
    m_Module.AddBookmark(identity);
    // Discards the flag's starting state, so that the next check sees only what RecordHistory
    // does.
    m_Module.TakeChangedFlag();
    m_Module.RecordHistory(other, 1, 1.0f, 2.0f);
    EXPECT_FALSE(m_Module.TakeChangedFlag());
    // The fixture does not set this hook or the recording one; they answer from the module's
    // bookmarks.
    EXPECT_TRUE(simGetCitizenHooks().m_IsBookmarked(bookmarked));
    EXPECT_FALSE(simGetCitizenHooks().m_IsBookmarked(other));

    // Kind 1 is a move of home, 2 a change of job and 0 a change of culture, whose number comes in
    // the first float. Kind 7 is unknown and adds nothing to the lists.
    simGetCitizenHooks().m_RecordHistory(bookmarked, 1, 10.0f, 20.0f);
    m_Module.RecordHistory(bookmarked, 2, 30.0f, 40.0f);
    m_Module.RecordHistory(bookmarked, 0, 4.0f, 0.0f);
    m_Module.RecordHistory(bookmarked, 7, 0.0f, 0.0f);
    EXPECT_TRUE(m_Module.TakeChangedFlag());
    // One picture dates from adding the bookmark and one from the event. The culture event takes
    // none.
    EXPECT_EQ(identity->m_HomePictures.size(), 2u);
    EXPECT_EQ(identity->m_WorkPictures.size(), 2u);
    ASSERT_EQ(identity->m_HomeMoves.size(), 1u);
    EXPECT_EQ(identity->m_HomeMoves[0].m_X, 10.0f);
    EXPECT_EQ(identity->m_HomeMoves[0].m_Date.m_Day, 1);
    ASSERT_EQ(identity->m_JobChanges.size(), 1u);
    ASSERT_EQ(identity->m_CultureEvents.size(), 1u);
    EXPECT_EQ(identity->m_CultureEvents[0].m_Culture, 4);

    // A citizen that leaves loses its bookmark at the next drop; one no longer listed at its next event.
    bookmarked->SetLeaving();
    m_Module.DropDeadBookmarks();
    EXPECT_FALSE(m_Module.GetBookmark(0));
    // This citizen never joins the manager's list. Adding the bookmark does not check that, but
    // recording an event does, and empties the slot. The test owns the citizen and deletes it
    // itself.
    auto unlisted = Identity(new simCitoyen(2), 9);
    m_Module.AddBookmark(unlisted);
    m_Module.RecordHistory(unlisted->m_Citizen, 1, 0.0f, 0.0f);
    EXPECT_FALSE(m_Module.GetBookmark(0));
    delete unlisted->m_Citizen;
}

TEST_F(simBookmarkCitoyenManagerTest, AnEmptyManagerSavesTenZeroBytes)
{
    const std::vector<uint8_t> data = Save();
    // Header word, start tag, the count 10, ten occupied bytes, end tag.
    ASSERT_EQ(data.size(), 4u + 2u + 4u + 10u + 2u);
    // The count follows the 4-byte header word and the 2-byte start tag, so it begins at byte 6
    // and the slots' bytes at 10.
    EXPECT_EQ(data[6], 10u);
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(data[size_t(i)], 0u);
    wdSetLoadedVersion(29);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    // The refusal comes before anything is written, so not even the header word reaches the
    // stream.
    EXPECT_FALSE(m_Module.Serialize(out));
    EXPECT_EQ(out.GetLength(), 0u);
}

TEST_F(simBookmarkCitoyenManagerTest, AVersion2BlockEmptiesTheFolderAndLinksTheCitizens)
{
    simCitoyen* citizen = AddCitizen(&m_Home, &m_Work);
    simCitoyen* gone = AddCitizen(&m_Home, nullptr);
    m_Module.AddBookmark(Identity(citizen, 11));
    m_Module.AddBookmark(Identity(gone, 12));
    m_Module.AddBookmark(Identity(nullptr, 13));
    const std::vector<uint8_t> data = Save();
    {
        // The inner scope ends the folder object before Load empties and refills the same folder.
        pfFolderFiles folder;
        ASSERT_TRUE(folder.Open(m_Folder.c_str(), false));
        ASSERT_TRUE(folder.WriteFile("stale.txt", "x", 1));
    }
    // The workplace picture is deleted after the save, so its return can only come from the copy
    // inside the block. Pedestrian 12 has no job and 13 no citizen, so they add one file and none.
    std::filesystem::remove(m_Folder + "/11-w-00000101.jpg");
    m_Module.Reset();
    ASSERT_TRUE(Load(data));
    EXPECT_EQ(Files(), (std::set<std::string>{"11-h-00000101.jpg", "11-w-00000101.jpg", "12-h-00000101.jpg"}));
    ASSERT_TRUE(m_Module.GetBookmark(0));
    EXPECT_EQ(m_Module.GetBookmark(0)->m_SavedCitizen, int32_t(citizen->GetGuid()));
    // The block knows this citizen as 102. With the number changed, linking finds nobody and
    // empties slot 1; slot 2 was saved without a citizen and goes too.
    gone->SetGuid(999);
    EXPECT_TRUE(m_Module.m_bLinkSituation());
    EXPECT_EQ(m_Module.GetBookmark(0)->m_Citizen, citizen);
    EXPECT_FALSE(m_Module.GetBookmark(1));
    EXPECT_FALSE(m_Module.GetBookmark(2));

    // Every cut of the block is refused.
    for (size_t cut = 0; cut + 2 < data.size(); cut += 7)
    {
        m_Module.Reset();
        EXPECT_FALSE(Load(std::vector<uint8_t>(data.begin(), data.begin() + long(cut)))) << cut;
    }
}
