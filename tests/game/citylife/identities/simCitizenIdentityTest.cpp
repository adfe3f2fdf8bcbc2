// Tests of the citizen identities: the name count, the portrait runs, the identity draws and the save block.
#include "simCitizenIdentity.h"
#include "simCitizenIdentityManager.h"

#include "lcDataHandlerL.h"
#include "pfDiskPath.h"
#include "pfFolderFiles.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qkStreamBin.h"
#include "simDate.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A little-endian byte builder for hand-made blocks.
struct SavedBytes
{
    std::vector<uint8_t> m_Data;
    // The byte order is fixed by the shifts, not by the host: 0x80000002 becomes 02 00 00 80.
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_Data.push_back(uint8_t(v >> (8 * i)));
    }
    void U16(uint16_t v)
    {
        m_Data.push_back(uint8_t(v));
        m_Data.push_back(uint8_t(v >> 8));
    }
    void Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_Data.insert(m_Data.end(), b, b + n);
    }
    // A block begins with its version, whose top bit is set, followed by a two-byte marker;
    // Open(2) gives 02 00 00 80 BE BE. Each Open needs a matching Close after the last field.
    void Open(uint32_t version)
    {
        U32(version | 0x80000000u);
        U16(0xBEBE);
    }
    void Close() { U16(0xEDED); }
    // A qkString: count (length + 1), the characters and a zero.
    void Str(const char* s)
    {
        // The terminator counts, so "abc" is stored as 4 and four bytes, and an empty string as 1
        // and a single zero.
        U32(uint32_t(std::strlen(s) + 1));
        Raw(s, std::strlen(s) + 1);
    }
    void Uni(const char* s)
    {
        // The count here is in bytes, not characters: "John Smith" has ten characters and a
        // terminator, which makes 22.
        U32(uint32_t(2 * (std::strlen(s) + 1)));
        for (const char* c = s;; ++c)
        {
            // The step through uint8_t keeps a char above 127 from being sign-extended into the
            // high byte. The zero is written before the loop ends, as the count above includes it.
            U16(uint16_t(uint8_t(*c)));
            if (*c == 0)
                break;
        }
    }
};

// Loads an identity from raw bytes and returns what Serialize answers, so a refused block shows as
// false. The folder receives the block's pictures; callers that only care about the parsing pass
// null.
bool Read(simCitizenIdentity& identity, const std::vector<uint8_t>& data, pfFolderFiles* folder)
{
    qkStreamBin in;
    in.CreateCopy(data.data(), uint32_t(data.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    return identity.Serialize(in, folder);
}

std::string Narrow(const qkUniString& s)
{
    std::string out;
    // Only the low byte of each character is kept, which is enough for the plain ASCII names
    // compared here.
    for (const char16_t* c = s.c_str(); *c != 0; ++c)
        out.push_back(char(*c));
    return out;
}

std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    // Folders are listed as well as files, so an expected set must name them too. The set also
    // makes the comparison independent of the order in which the disk lists its entries.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

} // namespace

TEST(simCitizenIdentityManagerTest, CountTextKeysFindsTheLastKeyOfAGapFreeRun)
{
    simCitizenIdentityManager manager;
    std::vector<uint32_t> probes;
    uint32_t last = 57;
    // The lookup holds last by reference, so the cases further down move the end of the run
    // without installing a new lookup.
    manager.SetTextLookup([&](const char* key) {
        const uint32_t n = uint32_t(std::atoi(key + std::strlen("CITIZEN_LASTNAME_")));
        probes.push_back(n);
        return n <= last ? qkUniString(u"Name") : qkUniString();
    });
    EXPECT_EQ(manager.CountTextKeys("CITIZEN_LASTNAME_", 20), 57u);
    // The search strides by 20 until a key is missing, then goes on from the last hit with a
    // halved stride. With 57 keys: 60 misses, so 40 is retried by 10; 60 misses again, so 50 by 5;
    // then 55 by 2, where 59 misses; then 57 by 1, where 58 misses and 57 is the answer.
    EXPECT_EQ(probes, (std::vector<uint32_t>{20, 40, 60, 40, 50, 60, 50, 55, 60, 55, 57, 59, 57, 58}));
    const struct
    {
        uint32_t m_Last;
        // The cases sit around the stride of 20: 19 misses the very first probe and is found by
        // the smaller strides alone, 20 hits it exactly, and 200 takes many full strides.
        uint32_t m_Count;
    } cases[] = {{0, 0}, {19, 19}, {20, 20}, {1, 1}, {200, 200}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Last);
        last = c.m_Last;
        EXPECT_EQ(manager.CountTextKeys("CITIZEN_LASTNAME_", 20), c.m_Count);
    }
    // Here not even key 0 has a text, unlike the case with last at 0; the count is 0 either way.
    manager.SetTextLookup([](const char*) { return qkUniString(); });
    EXPECT_EQ(manager.CountTextKeys("CITIZEN_LASTNAME_", 20), 0u);
}

TEST(simCitizenIdentityManagerTest, PortraitRunsAndDrawsStayInTheirRun)
{
    simCitizenIdentityManager manager;
    manager.SetTextLookup([](const char*) { return qkUniString(); });
    qkINI heads;
    // Each run is numbered from 00 and stops at its first gap: B02 is absent, so B03 is never
    // reached. The female section has no B keys, which leaves that run empty.
    heads.Parse("[MALE]\nB00=m1\nB01=m2\nB03=skipped\nN00=m3\n[FEMALE]\nN00=f1\nN01=f2\n", true);
    manager.LoadNamesAndPortraits(nullptr, &heads);
    EXPECT_EQ(manager.GetPortraitNames().size(), 5u);
    // The portraits lie in one list, and each end is the index just past its run: male 0 to 1,
    // then male 2, then an empty female run at 3, then female 3 to 4. An empty run shows as two
    // equal ends.
    EXPECT_EQ(manager.GetMaleBEnd(), 2u);
    EXPECT_EQ(manager.GetMaleNEnd(), 3u);
    EXPECT_EQ(manager.GetFemaleBEnd(), 3u);
    qkRandom random(7);
    manager.SetRandom(random);
    for (int i = 0; i < 200; ++i)
    {
        const int32_t maleW = manager.RandomPortrait(true, false);
        EXPECT_TRUE(maleW == 0 || maleW == 1);
        EXPECT_EQ(manager.RandomPortrait(true, true), 2);
        // The female W run is empty: no portrait rather than a modulo by zero.
        EXPECT_EQ(manager.RandomPortrait(false, false), -1);
        const int32_t femaleB = manager.RandomPortrait(false, true);
        EXPECT_TRUE(femaleB == 3 || femaleB == 4);
    }
    qkString path;
    // An index past the five portraits falls back to the first one, m1, so the path always names a
    // listed portrait.
    manager.GetPortraitPath(path, 99);
    EXPECT_STREQ(path.c_str(), "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\INTERF_FLOTTANTES\\m1.PNG");
}

TEST(simCitizenIdentityManagerTest, BuildIdentityDrawsFromTheViewStreamOnly)
{
    simCitizenIdentityManager manager;
    manager.SetTextLookup([](const char* key) {
        // The number follows the key's last underscore, so one lookup serves the first name and
        // last name keys alike. Texts exist up to number 2, hence the count of 2.
        const char* digits = std::strrchr(key, '_') + 1;
        return std::atoi(digits) < 3 ? qkUniString(u"X") : qkUniString();
    });
    manager.LoadNamesAndPortraits(nullptr, nullptr);
    EXPECT_EQ(manager.GetLastNameCount(), 2u);
    qkRandom simulation(99);
    // The simulation's generator is made current so that any draw taken from it by mistake would
    // change its state. Identities are only for display and must not disturb the simulation's
    // sequence.
    qkRandom* before = qkSetCurrentRandom(&simulation);
    std::set<int32_t> ages;
    for (int i = 0; i < 4000; ++i)
    {
        simCitizenIdentity identity;
        manager.BuildIdentity(identity);
        ages.insert(identity.m_Age);
        // No heads were loaded, so there is no portrait to draw.
        EXPECT_EQ(identity.m_Portrait, -1);
        EXPECT_EQ(Narrow(identity.m_FirstName), "X");
    }
    // The generator is a local of this test, so the previous one has to be put back before it goes
    // out of scope.
    qkSetCurrentRandom(before);
    EXPECT_EQ(simulation.GetState(), 99u);
    EXPECT_EQ(*ages.begin(), 18);
    EXPECT_EQ(*ages.rbegin(), 59);
    // Ages run from 18 to 59 inclusive, which is 42 values. With 4000 even draws each value comes
    // up about 95 times, so a missing one points to a wrong range and not to chance.
    EXPECT_EQ(ages.size(), 42u);

    // Empty name tables give empty names.
    manager.SetTextLookup([](const char*) { return qkUniString(); });
    // Loading again recounts the keys, now to zero. Assigning must then clear the old first name,
    // not leave it standing.
    manager.LoadNamesAndPortraits(nullptr, nullptr);
    simCitizenIdentity identity;
    identity.m_FirstName = u"Old";
    manager.AssignNames(identity, false);
    EXPECT_TRUE(identity.m_FirstName.IsEmpty());
    EXPECT_TRUE(identity.m_LastName.IsEmpty());
}

TEST(simCitizenIdentityManagerTest, PedestrianSectionsAboveFiveCountAsCulture2)
{
    const struct
    {
        uint32_t m_Section;
        bool m_Group;
        int32_t m_Culture;
    } cases[] = {{0, false, 0}, {5, false, 5}, {9, false, 2}, {6, true, 2}, {3, true, 3}, {127, true, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Section);
        // The top bit marks a group, the next seven bits are the section, the next eight the mesh,
        // and the low sixteen the rest. Section 127 with the group bit gives 0xFF110005, a
        // negative int32_t, so both readers must mask after shifting: the section is 127, not 255,
        // and the mesh 0x11 is 17.
        const int32_t id = int32_t((c.m_Group ? 0x80000000u : 0u) | (c.m_Section << 24) | (17u << 16) | 5u);
        EXPECT_EQ(simCitizenIdentityManager::PedestrianCulture(id), c.m_Culture);
        EXPECT_EQ(simCitizenIdentityManager::PedestrianMesh(id), 17);
    }
}

TEST(simCitizenIdentityManagerTest, CultureAtDateTakesTheFirstEventOnOrAfterTheDate)
{
    simCitizenIdentity identity;
    // Dates are written day, month, year, and the events stand in ascending order. For 1 April of
    // year 2 the event of 5 March is already past, so the one in year 3 answers; after the last
    // event the answer is -1.
    identity.m_CultureEvents.push_back({{5, 3, 2}, 4});
    identity.m_CultureEvents.push_back({{1, 6, 3}, 1});
    EXPECT_EQ(simCitizenIdentityManager::CultureAtDate(identity, {1, 1, 2}), 4);
    EXPECT_EQ(simCitizenIdentityManager::CultureAtDate(identity, {1, 4, 2}), 1);
    EXPECT_EQ(simCitizenIdentityManager::CultureAtDate(identity, {2, 6, 3}), -1);
    // A later year counts as after the date whatever its month and day.
    EXPECT_EQ(simCitizenIdentityManager::CultureAtDate(identity, {20, 5, 2}), 1);
}

TEST(simCitizenIdentityTest, PictureNamesOnlyInTheSnapshotsForm)
{
    const struct
    {
        // The accepted form is a number that may be negative, h or w, eight digits and a
        // lower-case .jpg, with nothing before or after. A name with a path fails as a whole, so
        // FileNamePart, which cuts at either kind of slash, has to be applied first.
        const char* m_Name;
        bool m_Ok;
    } cases[] = {
        {"1234-h-00020305.jpg", true}, {"-5-w-00020305.jpg", true},       {"1234-x-00020305.jpg", false},
        {"1234-h-0002030.jpg", false}, {"1234-h-00020305.JPG", false},    {"../1234-h-00020305.jpg", false},
        {"h-00020305.jpg", false},     {"1234-h-00020305.jpg.sh", false}, {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(simCitizenIdentity::IsPictureName(c.m_Name), c.m_Ok);
    }
    EXPECT_STREQ(simCitizenIdentity::FileNamePart("a\\b/c\\1-h-00000101.jpg"), "1-h-00000101.jpg");
}

TEST(simCitizenIdentityTest, TheBlockCarriesHistoryAndPictures)
{
    vhTempFolder from;
    vhTempFolder to;
    ASSERT_TRUE(from.Make("identity-from") && to.Make("identity-to"));
    pfFolderFiles source;
    ASSERT_TRUE(source.Open(from.Path().c_str(), false));
    const char picture[] = "JPEGBYTES";
    // The array's size includes its terminating zero, so the file holds ten bytes; the same ten
    // are expected after the round trip.
    ASSERT_TRUE(source.WriteFile("7-h-00010203.jpg", picture, sizeof picture));
    simCitizenIdentity identity;
    identity.m_FirstName = u"Ann";
    identity.m_LastName = u"Lee";
    identity.m_PedestrianId = 7;
    identity.m_Age = 33;
    identity.m_Portrait = 2;
    identity.m_CultureEvents.push_back({{3, 2, 1}, 5});
    identity.m_HomeMoves.push_back({{4, 5, 6}, 100.0f, 200.0f});
    identity.m_HomePictures.push_back(qkString("7-h-00010203.jpg"));
    // An empty name is a list entry without a file. It must keep its place in the list, and so two
    // work pictures come back although only one of them has a name.
    identity.m_WorkPictures.push_back(qkString(""));
    identity.m_WorkPictures.push_back(qkString("7-w-00010203.jpg")); // not on the disk: size 0
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(identity.Serialize(out, &source));
    std::vector<uint8_t> data(out.GetBuffer(), out.GetBuffer() + out.GetLength());

    pfFolderFiles target;
    // The block is read into a second, empty folder, so whatever is found there was written by the
    // reading alone.
    ASSERT_TRUE(target.Open(to.Path().c_str(), false));
    simCitizenIdentity back;
    ASSERT_TRUE(Read(back, data, &target));
    EXPECT_EQ(Narrow(back.m_FirstName), "Ann");
    EXPECT_EQ(Narrow(back.m_LastName), "Lee");
    EXPECT_EQ(back.m_Age, 33);
    EXPECT_EQ(back.m_Portrait, 2);
    EXPECT_EQ(back.m_PedestrianId, 7);
    EXPECT_EQ(back.m_SavedCitizen, -1);
    ASSERT_EQ(back.m_CultureEvents.size(), 1u);
    EXPECT_EQ(back.m_CultureEvents[0].m_Culture, 5);
    EXPECT_EQ(back.m_CultureEvents[0].m_Date.m_Year, 1);
    ASSERT_EQ(back.m_HomeMoves.size(), 1u);
    EXPECT_EQ(back.m_HomeMoves[0].m_Y, 200.0f);
    EXPECT_EQ(back.m_HomeMoves[0].m_Date.m_Day, 4);
    EXPECT_EQ(back.m_WorkPictures.size(), 2u);
    // The picture that was missing at the source arrives as an empty file, while the empty name
    // creates none.
    EXPECT_EQ(FilesIn(to.Path().string()), (std::set<std::string>{"7-h-00010203.jpg", "7-w-00010203.jpg"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(target.ReadFile("7-h-00010203.jpg", 1000, bytes));
    EXPECT_EQ(bytes.size(), sizeof picture);
    ASSERT_TRUE(target.ReadFile("7-w-00010203.jpg", 1000, bytes));
    EXPECT_TRUE(bytes.empty());

    // Every cut of the block is refused.
    for (size_t cut = 0; cut < data.size(); ++cut)
    {
        simCitizenIdentity partial;
        // The cuts go from no bytes at all to all but the last one. With a null folder the many
        // attempts leave no files behind.
        EXPECT_FALSE(Read(partial, std::vector<uint8_t>(data.begin(), data.begin() + long(cut)), nullptr)) << cut;
    }
}

TEST(simCitizenIdentityTest, AnOldBlockSplitsTheNameAndWritesNoFileOutsideTheFolder)
{
    vhTempFolder root;
    ASSERT_TRUE(root.Make("identity-old"));
    // The target lies one level below the temporary root, so that a file written beside it would
    // still appear in the final listing of the root.
    const std::string folder = root.Path().string() + "/Bookmark";
    std::filesystem::create_directory(folder);
    pfFolderFiles target;
    ASSERT_TRUE(target.Open(folder.c_str(), false));
    SavedBytes b;
    b.Open(2);
    b.U32(0); // culture events
    b.U32(0); // home moves
    b.U32(0); // job changes
    b.U32(3); // home pictures
    // Names are reduced to their last part and then checked. This one becomes
    // escape-h-00000101.jpg, which does not start with a number; the next becomes
    // 1234-h-00020305.jpg and is kept; the third ends in .sh. A refused name is emptied but stays
    // in the list.
    b.Str("..\\escape-h-00000101.jpg");
    b.Str("C:\\Saves\\x\\1234-h-00020305.jpg");
    b.Str("../../1-h-00000101.jpg.sh");
    b.U32(1); // work pictures
    b.Str("/etc/passwd");
    // One size and its bytes for each name, three home and one work. The bytes of refused names
    // must be read past as well, or the pedestrian and the age of 40 after them would be read from
    // the wrong place.
    for (int i = 0; i < 4; ++i)
    {
        b.U32(3);
        b.Raw("abc", 3);
    }
    b.U32(1234); // pedestrian
    b.U32(40);   // age
    b.U32(1);    // portrait
    b.Uni("John Smith");
    b.U32(uint32_t(-1));
    b.Close();
    simCitizenIdentity identity;
    ASSERT_TRUE(Read(identity, b.m_Data, &target));
    EXPECT_EQ(Narrow(identity.m_FirstName), "John");
    EXPECT_EQ(Narrow(identity.m_LastName), "Smith");
    EXPECT_EQ(identity.m_Age, 40);
    ASSERT_EQ(identity.m_HomePictures.size(), 3u);
    EXPECT_TRUE(identity.m_HomePictures[0].IsEmpty());
    EXPECT_STREQ(identity.m_HomePictures[1].c_str(), "1234-h-00020305.jpg");
    EXPECT_TRUE(identity.m_HomePictures[2].IsEmpty());
    EXPECT_TRUE(identity.m_WorkPictures[0].IsEmpty());
    // Of the four pictures only the one with an accepted name reaches the disk, inside the folder.
    EXPECT_EQ(FilesIn(root.Path().string()), (std::set<std::string>{"Bookmark", "Bookmark/1234-h-00020305.jpg"}));
}

TEST(simCitizenIdentityTest, OversizedPicturesAndNewerBlocksAreRefused)
{
    vhTempFolder root;
    ASSERT_TRUE(root.Make("identity-big"));
    pfFolderFiles target;
    ASSERT_TRUE(target.Open(root.Path().c_str(), false));
    for (uint32_t size : {simCitizenIdentity::MAX_PICTURE_SIZE + 1, 5000u})
    {
        SCOPED_TRACE(size);
        SavedBytes b;
        // In a version 1 block the picture lists come first, without the three history lists that
        // the version 2 block above begins with.
        b.Open(1);
        b.U32(1);
        b.Str("1-h-00000101.jpg");
        b.U32(0);
        b.U32(size); // over the limit, or over the bytes left
        // Only 100 bytes follow the size, so a claim of 5000 has to be checked against what is
        // left in the stream.
        b.m_Data.resize(b.m_Data.size() + 100, 0);
        simCitizenIdentity identity;
        EXPECT_FALSE(Read(identity, b.m_Data, &target));
    }
    SavedBytes newer;
    // A version above the known ones is refused even though the block is properly closed.
    newer.Open(5);
    newer.U32(0);
    newer.Close();
    simCitizenIdentity identity;
    EXPECT_FALSE(Read(identity, newer.m_Data, &target));
    // The refusals come before any picture is created, so the folder stays empty.
    EXPECT_TRUE(FilesIn(root.Path().string()).empty());
}

TEST(simCitizenIdentityManagerTest, TheSampleDataHasNamesAndPortraits)
{
    for (const char* language : {"uk", "fr"})
    {
        SCOPED_TRACE(language);
        lcDataHandlerL texts;
        ASSERT_TRUE(texts.LoadFile((std::string(VH_DATA_DIR) + "/overlay/texts/game_" + language + ".loc").c_str()));
        simCitizenIdentityManager manager;
        // The lookup refers to texts, which is declared before the manager and so outlives it.
        manager.SetTextLookup([&](const char* key) { return texts.GetText(key); });
        qkINI heads;
        ASSERT_TRUE(heads.Load((std::string(VH_DATA_DIR) + "/system/Bookmark_Heads.ini").c_str(), false, false));
        manager.LoadNamesAndPortraits(nullptr, &heads);
        EXPECT_EQ(manager.GetMaleNameCount(), 23u);
        EXPECT_EQ(manager.GetFemaleNameCount(), 23u);
        EXPECT_EQ(manager.GetLastNameCount(), 29u);
        ASSERT_EQ(manager.GetPortraitNames().size(), 4u);
        // With four portraits, ends at 1, 2 and 3 mean exactly one portrait in each run.
        EXPECT_EQ(manager.GetMaleBEnd(), 1u);
        EXPECT_EQ(manager.GetMaleNEnd(), 2u);
        EXPECT_EQ(manager.GetFemaleBEnd(), 3u);
        // The portraits' names are read as they are written, from a program folder whose ../DATA is the data.
        vhTempFolder install;
        ASSERT_TRUE(install.Make("simCitizenIdentityPortraits"));
        std::filesystem::create_directories(install.Path() / "bin");
        // The link's target is made absolute because a relative one would be resolved from the
        // link's own folder.
        std::filesystem::create_directory_symlink(std::filesystem::absolute(VH_DATA_DIR), install.Path() / "DATA");
        const std::filesystem::path start = std::filesystem::current_path();
        // The portrait paths start with DATA/..\..\DATA, which from bin leads into DATA, back to
        // bin, up to the install folder and into its DATA.
        std::filesystem::current_path(install.Path() / "bin");
        for (int32_t i = 0; i < 4; ++i)
        {
            qkString path;
            manager.GetPortraitPath(path, i);
            // A failed check here must not leave the test, as the working folder still has to be
            // restored; it belongs to the whole process, and the next language's data path may
            // depend on it.
            EXPECT_TRUE(pfDiskPathExists(path.c_str())) << path.c_str();
        }
        std::filesystem::current_path(start);
        simCitizenIdentity identity;
        manager.AssignNames(identity, true);
        EXPECT_FALSE(identity.m_FirstName.IsEmpty());
        EXPECT_FALSE(identity.m_LastName.IsEmpty());
    }
}
