// Tests of the property manager, the value-type and restriction-kind registries and restrictions by path.
#include "qpPropertyManager.h"
#include "qkFileSystem.h"
#include "qkString.h"
#include "qkVString.h"
#include "qpFactories.h"
#include "qpRestriction.h"
#include "qpRestrictionDirectory.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionLimit.h"
#include "qpRestrictionManager.h"
#include "qpStringPool.h"
#include "qpTestSupport.h"
#include "qpValueVariable.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives the name in upper or lower case, so "qkString" becomes "QKSTRING" or "qkstring". The
// conversion to unsigned char is required because toupper and tolower are undefined for negative
// char values.
std::string Cased(const char* name, bool upper)
{
    std::string text(name);
    for (char& c : text)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(qpManagerTest, StartPublishesThePoolAndTheRestrictionManager)
{
    EXPECT_EQ(qpPropertyManager::Get(), m_Manager);
    EXPECT_EQ(qpStringPool::Get(), m_Manager->GetStringPool());
    EXPECT_EQ(qpRestrictionManager::Get(), m_Restrictions);
    EXPECT_EQ(m_Manager->GetVariableHook(), nullptr);
}

// Starts and stops the manager itself and therefore does without the fixture, which has one
// running already. Stop has to withdraw the global pointers, or Get would hand out a manager that
// is gone.
TEST(qpPropertyManager, StopWithdrawsEverythingAndAStartWithoutRestrictionsHasNone)
{
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetRestrictionManager(), nullptr);
    EXPECT_EQ(qpRestrictionManager::Get(), nullptr);
    qpPropertyManager::Stop();
    EXPECT_EQ(qpPropertyManager::Get(), nullptr);
    EXPECT_EQ(qpStringPool::Get(), nullptr);
}

TEST_F(qpManagerTest, EveryRegisteredTypeNameInAnyCaseCreatesAValueVariableOfThatType)
{
    uint32_t count = 0;
    const qpVariableFactoryEntry* entries = qpGetVariableFactories(count);
    // The table and the map must agree in size: two table names that differed just in case would
    // share a map entry and make the map smaller.
    ASSERT_EQ(count, 45u);
    EXPECT_EQ(m_Manager->GetTypeMap().size(), 45u);
    for (uint32_t i = 0; i < count; ++i)
    {
        const char* name = entries[i].m_Name;
        const std::string spellings[] = {name, Cased(name, true), Cased(name, false)};
        for (const std::string& spelling : spellings)
        {
            qpVariablePtr variable(m_Manager->CreateVariable(spelling.c_str()));
            ASSERT_NE(variable, nullptr) << spelling;
            // Made straight from the table's factory, as the yardstick for the type that the
            // lookup by name should give.
            qpVariablePtr reference(entries[i].m_Factory());
            EXPECT_EQ(variable->GetType(), reference->GetType()) << spelling;
            // The reported name is the one in the table, whichever spelling was asked for.
            EXPECT_STREQ(variable->GetTypeName(), name) << spelling;
            EXPECT_EQ(variable->GetStorage(), 3u);
            EXPECT_EQ(variable->GetFlags(), 0u);
            EXPECT_FALSE(variable->GetRestriction());
        }
    }
}

TEST_F(qpManagerTest, NamesWithoutAFactoryCreateNothing)
{
    // Restriction kinds are not value types, and a trailing space is not trimmed. The empty and
    // the null name must yield null as well, not fail in the lookup.
    const char* names[] = {"", nullptr, "Enum", "File", "Limit_f32", "qkVector<qkBool>", "qkString "};
    // The null name is replaced in the message because a null char pointer must not be streamed.
    for (const char* name : names)
        EXPECT_EQ(m_Manager->CreateVariable(name), nullptr) << (name != nullptr ? name : "(null)");
}

TEST_F(qpManagerTest, RegisteringANameAgainKeepsOneEntryWithTheLaterFactory)
{
    // The key ignores case, so this replaces the factory of "qkString" and the map keeps its 45
    // entries. The new factory makes an int32_t variable on purpose: the type name "s32" then
    // proves which of the two factories ran.
    m_Manager->RegisterValueType("QKSTRING", []() -> qpVariable* {
        return qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<int32_t>, 7, uint8_t{0});
    });
    EXPECT_EQ(m_Manager->GetTypeMap().size(), 45u);
    qpVariablePtr variable(m_Manager->CreateVariable("qkString"));
    ASSERT_NE(variable, nullptr);
    EXPECT_STREQ(variable->GetTypeName(), "s32");
}

TEST_F(qpManagerTest, RestrictionKindsAreMadeByNameInAnyCaseAndTypeNamesAreNoKinds)
{
    struct Case
    {
        const char* m_Name;
        uint32_t m_Kind;
        uint32_t m_Type;
    };
    // Each name is written in a different mix of cases, and the seven rows cover the whole kind
    // map. Several kinds can share one value type: Enum, file and DIRECTORY all report 12.
    const Case cases[] = {{"Enum", 2, 12},     {"file", 1, 12},     {"DIRECTORY", 8, 12},   {"limit_F32", 3, 9},
                          {"Limit_s32", 4, 3}, {"LIMIT_U32", 5, 2}, {"EnumBitField", 6, 11}};
    EXPECT_EQ(m_Restrictions->GetKindMap().size(), 7u);
    for (const Case& c : cases)
    {
        const boost::shared_ptr<qpRestriction> restriction = m_Restrictions->CreateRestriction(c.m_Name);
        ASSERT_TRUE(restriction) << c.m_Name;
        EXPECT_EQ(restriction->GetKind(), c.m_Kind) << c.m_Name;
        EXPECT_EQ(restriction->GetType(), c.m_Type) << c.m_Name;
    }
    // "s32" is a value type name; the two registries keep their names apart.
    EXPECT_FALSE(m_Restrictions->CreateRestriction("s32"));
    EXPECT_FALSE(m_Restrictions->CreateRestriction(nullptr));
}

TEST_F(qpManagerTest, ARestrictionByPathIsAttachedOnlyAtItsPathAndToItsValueType)
{
    const boost::shared_ptr<qpRestriction> limit = qpMakeRestriction<qpRestrictionLimit<int32_t>>(0, 10);
    // A path made of separators alone has no components, so there is no place to register the
    // restriction.
    EXPECT_FALSE(m_Restrictions->AddRestriction("//", limit));
    ASSERT_TRUE(m_Restrictions->AddRestriction("Shadow/Tech", limit));

    // The path is given as components in another case than the registered one and must still
    // match.
    qkVString path;
    path.push_back(qkString("shadow"));
    path.push_back(qkString("TECH"));
    qpValueVariable<int32_t> whole;
    EXPECT_TRUE(m_Restrictions->AttachRestriction(path, whole));
    EXPECT_EQ(whole.GetRestriction(), limit);

    // The path matches, but the limit is for int32_t. Attaching must be refused and the variable
    // left without a restriction.
    qpValueVariable<float> real;
    EXPECT_FALSE(m_Restrictions->AttachRestriction(path, real));
    EXPECT_FALSE(real.GetRestriction());

    // Shadow is a mere step on the way to Tech. Neither a prefix of a registered path nor a path
    // below it inherits the restriction.
    qkVString above;
    above.push_back(qkString("Shadow"));
    qpValueVariable<int32_t> folder;
    EXPECT_FALSE(m_Restrictions->AttachRestriction(above, folder));
    EXPECT_FALSE(m_Restrictions->FindRestriction("Shadow"));
    EXPECT_FALSE(m_Restrictions->FindRestriction("Shadow/Tech/Deeper"));
    EXPECT_EQ(m_Restrictions->FindRestriction("SHADOW\\tech"), limit);

    // A later registration at the same path replaces the earlier one.
    const boost::shared_ptr<qpRestriction> other = qpMakeRestriction<qpRestrictionLimit<int32_t>>(5, 6);
    ASSERT_TRUE(m_Restrictions->AddRestriction(path, other));
    EXPECT_EQ(m_Restrictions->FindRestriction("Shadow/Tech"), other);
}

TEST_F(qpManagerTest, TheChangeHookHearsEveryAddedPath)
{
    // The hook lambda captures nothing, so its result goes to a static string, which is cleared
    // first because it outlives a single run of the test.
    static std::string heard;
    heard.clear();
    m_Restrictions->SetChangeHook([](qpRestrictionManager::PooledRange components) {
        // The hook receives the path already split, as a range of pointers to strings. "Lod\Near"
        // arrives as two components, and the loop joins them with slashes.
        for (auto c = components.first; c != components.second; ++c)
            heard += std::string((*c)->c_str()) + "/";
    });
    m_Restrictions->AddRestriction("Lod\\Near", qpMakeRestriction<qpRestrictionLimit<float>>(0.f, 1.f));
    EXPECT_EQ(heard, "Lod/Near/");
}

// Builds a small folder tree on disk for the refresh tests: two files with different extensions,
// one in a subfolder, and a text file that no pattern in the filled lists matches.
class qpRefreshTest : public qpManagerTest
{
protected:
    void SetUp() override
    {
        qpManagerTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("qpRefresh"));
        const std::filesystem::path root = m_Temp.Path();
        // Creates both levels at once; the streams below would not create a missing folder.
        std::filesystem::create_directories(root / "trees" / "north");
        // The stream is a temporary, so the file is written and closed at the end of the
        // statement, before any refresh looks at the folder.
        std::ofstream(root / "trees" / "oak.tga") << "x";
        std::ofstream(root / "trees" / "elm.dds") << "x";
        std::ofstream(root / "trees" / "north" / "pine.tga") << "x";
        std::ofstream(root / "trees" / "notes.txt") << "x";
        m_Folder = (root / "trees").string();
    }

    vhTempFolder m_Temp;
    std::string m_Folder;
};

TEST_F(qpRefreshTest, ARefreshFillsTheSharedListWithPathsRelativeToTheFolder)
{
    qkVString extensions;
    extensions.push_back(qkString("tga"));
    extensions.push_back(qkString("dds"));
    const auto restriction = m_Restrictions->CreateFileRestriction(m_Folder.c_str(), extensions);
    ASSERT_TRUE(restriction);
    // The list is shared with the restriction. The refresh fills this same object, so the pointer
    // taken before the scan shows the result after it.
    const boost::shared_ptr<qpFileList> list = restriction->GetList();
    EXPECT_FALSE(list->m_Scanned);

    // The restriction was made with bare extensions, the refresh takes wildcard patterns. Both
    // name the same extensions in the same order and lead to the same list.
    qkVString patterns;
    patterns.push_back(qkString("*.tga"));
    patterns.push_back(qkString("*.dds"));
    m_Restrictions->RefreshFileList(m_Folder.c_str(), patterns);
    EXPECT_TRUE(list->m_Scanned);
    // The text file is left out and the subfolder is searched too. Entries come in alphabetical
    // order, not in the order the files were made, with a backslash between folder and file.
    ASSERT_EQ(list->m_Entries.size(), 3u);
    EXPECT_STREQ(list->m_Entries[0].c_str(), "elm.dds");
    EXPECT_STREQ(list->m_Entries[1].c_str(), "north\\pine.tga");
    EXPECT_STREQ(list->m_Entries[2].c_str(), "oak.tga");

    // One pattern: the extensions are cut; a list that was never made is not scanned.
    qkVString one;
    one.push_back(qkString("tga"));
    // A different set of extensions has a list of its own, which stays apart from the three
    // entries above.
    const auto single = m_Restrictions->CreateFileRestriction(m_Folder.c_str(), one);
    qkVString onePattern;
    onePattern.push_back(qkString("*.tga"));
    m_Restrictions->RefreshFileList(m_Folder.c_str(), onePattern);
    ASSERT_EQ(single->GetList()->m_Entries.size(), 2u);
    // With a single pattern the extension is known, so "oak.tga" is listed as "oak".
    EXPECT_STREQ(single->GetList()->m_Entries[0].c_str(), "north\\pine");
    EXPECT_STREQ(single->GetList()->m_Entries[1].c_str(), "oak");
    qkVString never;
    never.push_back(qkString("*.txt"));
    m_Restrictions->RefreshFileList(m_Folder.c_str(), never);
}

TEST_F(qpRefreshTest, AFolderRefreshListsTheSubfoldersAndAMissingFolderGivesAnEmptyList)
{
    const auto restriction = m_Restrictions->CreateFolderRestriction(m_Folder.c_str());
    m_Restrictions->RefreshFolderList(m_Folder.c_str());
    ASSERT_TRUE(restriction->GetList()->m_Scanned);
    // Files in the folder do not count, so of everything in trees just the one subfolder is
    // listed.
    ASSERT_EQ(restriction->GetList()->m_Entries.size(), 1u);
    EXPECT_STREQ(restriction->GetList()->m_Entries[0].c_str(), "north");

    const std::string missing = m_Folder + "/nothing";
    const auto none = m_Restrictions->CreateFolderRestriction(missing.c_str());
    // The planted entry shows that a refresh empties the list even when the folder does not exist;
    // without it, an untouched list would pass as well.
    none->GetList()->m_Entries.push_back(qkString("stale"));
    m_Restrictions->RefreshFolderList(missing.c_str());
    EXPECT_TRUE(none->GetList()->m_Entries.empty());
}

} // namespace
