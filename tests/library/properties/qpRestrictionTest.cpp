// Tests of the seven restriction kinds: checks and corrections at their bounds, and their XML and registry forms.
#include "pfRegistry.h"
#include "qkXML.h"
#include "qkXMLAttribute.h"
#include "qkXMLNode.h"
#include "qpRestrictionDirectory.h"
#include "qpRestrictionEnum.h"
#include "qpRestrictionEnumBitField.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionLimit.h"
#include "qpRestrictionManager.h"
#include "qpStringPool.h"
#include "qpTestSupport.h"
#include "qpValueTypes.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

std::string Attribute(const qkXMLNode& node, const char* name)
{
    const qkXMLAttribute* attribute = node.XML_FindAttribute(name);
    return attribute != nullptr ? (attribute->GetValue() != nullptr ? attribute->GetValue() : "") : "<none>";
}

TEST(qpRestriction, KindsNamesAndTypesAreFixed)
{
    struct Case
    {
        qpRestriction* m_Restriction;
        uint32_t m_Kind;
        uint32_t m_Type;
        const char* m_Name;
        bool m_Open;
    };
    qpRestrictionFile file;
    qpRestrictionEnum enumeration;
    qpRestrictionLimitF32 limitF32;
    qpRestrictionLimitS32 limitS32;
    qpRestrictionLimitU32 limitU32;
    qpRestrictionEnumBitField bits;
    qpRestrictionDirectory directory;
    const Case cases[] = {
        {&file, 1, qpTYPE_STRING, "File", true},           {&enumeration, 2, qpTYPE_STRING, "Enum", false},
        {&limitF32, 3, qpTYPE_F32, "Limit_f32", true},     {&limitS32, 4, qpTYPE_S32, "Limit_s32", true},
        {&limitU32, 5, qpTYPE_U32, "Limit_u32", true},     {&bits, 6, qpTYPE_ENUM, "EnumBitField", true},
        {&directory, 8, qpTYPE_STRING, "Directory", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_Restriction->GetKind(), c.m_Kind);
        EXPECT_EQ(c.m_Restriction->GetType(), c.m_Type);
        EXPECT_STREQ(c.m_Restriction->GetName(), c.m_Name);
        EXPECT_EQ(c.m_Restriction->IsOpen(), c.m_Open);
    }
}

TEST(qpRestriction, LimitsAcceptTheirBoundsAndClampBeyondThem)
{
    const qpRestrictionLimitS32 s32(-5, 10);
    struct Case
    {
        int32_t m_Value;
        bool m_Ok;
        int32_t m_Corrected;
    };
    const Case cases[] = {{-6, false, -5}, {-5, true, -5},  {3, true, 3},
                          {10, true, 10},  {11, false, 10}, {std::numeric_limits<int32_t>::min(), false, -5}};
    for (const Case& c : cases)
    {
        int32_t value = c.m_Value;
        EXPECT_EQ(s32.IsOk(&value), c.m_Ok) << c.m_Value;
        EXPECT_TRUE(s32.Correct(&value));
        EXPECT_EQ(value, c.m_Corrected) << c.m_Value;
    }
    // Unsigned comparison: 4294967295 is above 10, not below 0.
    const qpRestrictionLimitU32 u32(0, 10);
    uint32_t big = 4294967295u;
    EXPECT_FALSE(u32.IsOk(&big));
    EXPECT_TRUE(u32.Correct(&big));
    EXPECT_EQ(big, 10u);
    const qpRestrictionLimitF32 f32(0.0f, 1.0f);
    float high = 1.5f;
    EXPECT_TRUE(f32.Correct(&high));
    EXPECT_EQ(high, 1.0f);
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(f32.IsOk(&nan));
    EXPECT_TRUE(f32.Correct(&nan));
    EXPECT_TRUE(std::isnan(nan));
    // Min above Max: below Min gives Min, every other value gives Max.
    const qpRestrictionLimitS32 upsideDown(10, 0);
    int32_t low = 5, high2 = 20;
    upsideDown.Correct(&low);
    upsideDown.Correct(&high2);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high2, 0);
}

TEST(qpRestriction, EnumTextsAreOneSetWithoutRegardToCase)
{
    qpRestrictionEnum restriction;
    restriction.AddValue("Low");
    restriction.AddValue("Medium");
    restriction.AddValue("High");
    restriction.AddValue("HIGH");
    qkString joined;
    restriction.JoinValues(joined);
    EXPECT_STREQ(joined.c_str(), "High|Low|Medium");
    qkString high("high"), top("Top");
    EXPECT_TRUE(restriction.IsOk(&high));
    EXPECT_FALSE(restriction.IsOk(&top));
    EXPECT_FALSE(restriction.Correct(&top));

    struct Case
    {
        const char* m_Vals;
        const char* m_Joined;
        uint32_t m_Count;
    };
    const Case cases[] = {{"a|b", "a|b", 2}, {"a|", "|a", 2},     {"|a", "a", 1},
                          {"", "", 0},       {"a||b", "|a|b", 3}, {"b|B|a", "a|B", 2}};
    for (const Case& c : cases)
    {
        restriction.SplitValues(qkString(c.m_Vals));
        restriction.JoinValues(joined);
        EXPECT_STREQ(joined.c_str(), c.m_Joined) << c.m_Vals;
        EXPECT_EQ(restriction.GetValues().size(), c.m_Count) << c.m_Vals;
    }
    restriction.SplitValues(qkString("a||b"));
    qkString empty;
    EXPECT_TRUE(restriction.IsOk(&empty));
    restriction.SplitValues(qkString(""));
    qkString any("a");
    EXPECT_FALSE(restriction.IsOk(&any));
}

TEST(qpRestriction, BitFieldAcceptsEverythingAndCorrectsNothing)
{
    const qpRestrictionEnumBitField bits;
    int32_t value = -7;
    EXPECT_TRUE(bits.IsOk(&value));
    EXPECT_FALSE(bits.Correct(&value));
    EXPECT_EQ(value, -7);
}

// File and folder restrictions look at real files in a folder of the test's own.
class qpRestrictionDiskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_OldFolder = std::filesystem::current_path();
        ASSERT_TRUE(m_Temp.Make("qpRestrictionDisk"));
        const std::filesystem::path root = m_Temp.Path();
        std::filesystem::create_directories(root / "data" / "design");
        std::filesystem::create_directories(root / "data" / "maps" / "north");
        std::filesystem::create_directories(root / "run");
        std::ofstream(root / "data" / "design" / "town.ini") << "x";
        std::ofstream(root / "data" / "design" / "bridge.dds") << "x";
        std::ofstream(root / "run" / "local.txt") << "x";
        std::filesystem::current_path(root / "run");
    }
    void TearDown() override { std::filesystem::current_path(m_OldFolder); }

    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
};

TEST_F(qpRestrictionDiskTest, FileAcceptsExistingFilesBelowItsFolderWithItsExtensions)
{
    qkVString extensions;
    extensions.push_back(qkString("*.ini"));
    extensions.push_back(qkString("tga"));
    const qpRestrictionFile restriction("..\\data\\design", extensions, nullptr);
    struct Case
    {
        const char* m_Value;
        bool m_Ok;
    };
    const Case cases[] = {
        {"", true},           // empty: nothing chosen
        {"local.txt", true},  // names an existing file as it stands
        {"town", true},       // folder + "\" + value + ".ini"
        {"town.ini", true},   // folder + "/" + value
        {"bridge.dds", true}, // folder + "/" + value
        {"bridge", false},    // no extension of the list fits
        {"castle", false},    // no such file
        {"*", false},         // wildcards are no patterns
        {"*.dds", false},     {"tow?", false},
    };
    for (const Case& c : cases)
    {
        const qkString value(c.m_Value);
        EXPECT_EQ(restriction.IsOk(&value), c.m_Ok) << c.m_Value;
    }
    qkString value("castle");
    EXPECT_FALSE(restriction.Correct(&value));
}

TEST_F(qpRestrictionDiskTest, DirectoryAcceptsExistingFoldersBelowItsBase)
{
    const qpRestrictionDirectory relative("", nullptr);
    const qpRestrictionDirectory below("../data", nullptr);
    const qkString up(".."), maps("maps"), north("maps/north"), none("lakes"), file("local.txt"), empty("");
    EXPECT_TRUE(relative.IsOk(&up));
    EXPECT_TRUE(relative.IsOk(&file));
    EXPECT_TRUE(relative.IsOk(&empty));
    EXPECT_FALSE(relative.IsOk(&maps));
    EXPECT_TRUE(below.IsOk(&maps));
    EXPECT_TRUE(below.IsOk(&north));
    EXPECT_FALSE(below.IsOk(&none));
}

TEST(qpRestrictionXML, EachKindWritesItsAttributesAndReadsThemBack)
{
    qkXML xml;
    qkXMLNode* node = xml.XML_AddElement("Prop");
    qpRestrictionLimitS32 limit(-5, 10);
    EXPECT_TRUE(limit.SerializeXML(*node, qpRESTRICTION_WRITE));
    EXPECT_EQ(Attribute(*node, "Restriction"), "Limit_s32");
    EXPECT_EQ(Attribute(*node, "Min"), "-5");
    EXPECT_EQ(Attribute(*node, "Max"), "10");
    qpRestrictionLimitS32 back;
    EXPECT_TRUE(back.SerializeXML(*node, qpRESTRICTION_READ));
    EXPECT_EQ(back.GetMin(), -5);
    EXPECT_EQ(back.GetMax(), 10);

    qkXMLNode* floats = xml.XML_AddElement("Floats");
    qpRestrictionLimitF32 limitF32(0.1f, 3.4028235e+38f);
    limitF32.SerializeXML(*floats, qpRESTRICTION_WRITE);
    EXPECT_EQ(Attribute(*floats, "Min"), "0.1");
    qpRestrictionLimitF32 floatsBack;
    EXPECT_TRUE(floatsBack.SerializeXML(*floats, qpRESTRICTION_READ));
    EXPECT_EQ(floatsBack.GetMin(), 0.1f);
    EXPECT_EQ(floatsBack.GetMax(), 3.4028235e+38f);

    qkXMLNode* unsignedNode = xml.XML_AddElement("Unsigned");
    unsignedNode->XML_AddAttribute("Min", "-1");
    unsignedNode->XML_AddAttribute("Max", "x");
    qpRestrictionLimitU32 unsignedBack(3, 4);
    EXPECT_TRUE(unsignedBack.SerializeXML(*unsignedNode, qpRESTRICTION_READ));
    EXPECT_EQ(unsignedBack.GetMin(), 4294967295u); // the 32 bits of the signed number read
    EXPECT_EQ(unsignedBack.GetMax(), 4u);          // an unreadable text leaves the limit

    qkXMLNode* enumNode = xml.XML_AddElement("Enum");
    qpRestrictionEnum enumeration;
    enumeration.AddValue("Low");
    enumeration.AddValue("High");
    enumeration.SerializeXML(*enumNode, qpRESTRICTION_WRITE);
    EXPECT_EQ(Attribute(*enumNode, "Vals"), "High|Low");
    qpRestrictionEnum enumBack;
    EXPECT_TRUE(enumBack.SerializeXML(*enumNode, qpRESTRICTION_READ));
    EXPECT_EQ(enumBack.GetValues().size(), 2u);

    qkXMLNode* fileNode = xml.XML_AddElement("File");
    qpRestrictionFile file("data\\textures", qkVString(), nullptr);
    file.SerializeXML(*fileNode, qpRESTRICTION_WRITE);
    EXPECT_EQ(Attribute(*fileNode, "Path"), "data\\textures");
    EXPECT_EQ(Attribute(*fileNode, "Ext"), "*");

    qkXMLNode* bitsNode = xml.XML_AddElement("Bits");
    qpRestrictionEnumBitField bits;
    EXPECT_TRUE(bits.SerializeXML(*bitsNode, qpRESTRICTION_WRITE));
    EXPECT_EQ(bitsNode->GetAttributeCount(), 1u);
    EXPECT_TRUE(bits.SerializeXML(*bitsNode, qpRESTRICTION_READ));
}

TEST(qpRestrictionXML, AMissingAttributeFailsTheReadAndKeepsWhatWasReadBefore)
{
    qkXML xml;
    qkXMLNode* node = xml.XML_AddElement("Prop");
    node->XML_AddAttribute("Min", "1");
    qpRestrictionLimitS32 limit(7, 8);
    EXPECT_FALSE(limit.SerializeXML(*node, qpRESTRICTION_READ));
    qpRestrictionEnum enumeration;
    enumeration.AddValue("kept");
    EXPECT_FALSE(enumeration.SerializeXML(*node, qpRESTRICTION_READ));
    EXPECT_TRUE(enumeration.GetValues().empty()); // the set is emptied before "Vals" is looked up
    qkXMLNode* fileNode = xml.XML_AddElement("File");
    fileNode->XML_AddAttribute("Path", "new\\folder");
    qkVString oldExtensions;
    oldExtensions.push_back(qkString("*.old"));
    qpRestrictionFile file("old", oldExtensions, nullptr);
    EXPECT_FALSE(file.SerializeXML(*fileNode, qpRESTRICTION_READ));
    qpRestrictionDirectory directory("old", nullptr);
    EXPECT_FALSE(directory.SerializeXML(*node, qpRESTRICTION_READ));
    EXPECT_STREQ(directory.GetFolder().c_str(), "old");
}

TEST(qpRestrictionXML, ModesOtherThanReadAndWriteDoNothing)
{
    qkXML xml;
    qkXMLNode* node = xml.XML_AddElement("Prop");
    qpRestrictionLimitS32 limit(1, 2);
    qpRestrictionEnum enumeration;
    qpRestrictionFile file;
    qpRestrictionDirectory directory;
    qpRestrictionEnumBitField bits;
    qpRestriction* all[] = {&limit, &enumeration, &file, &directory, &bits};
    const pfRegKey key("Software\\Varnholm\\Unused");
    for (qpRestriction* restriction : all)
        for (const int32_t mode : {0, 2})
        {
            EXPECT_TRUE(restriction->SerializeXML(*node, mode));
            EXPECT_TRUE(restriction->SerializeRegistry(key, mode));
        }
    EXPECT_EQ(node->GetAttributeCount(), 0u);
    EXPECT_EQ(limit.GetMin(), 1);
}

// The registry form is written into a settings file of the test's own and read back from it.
class qpRestrictionRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qpRestrictionRegistry"));
        m_File = (m_Temp.Path() / "registry.ini").string();
        const char* old = std::getenv(pfREGISTRY_SETTING);
        m_HadOld = old != nullptr;
        if (m_HadOld)
            m_Old = old;
        setenv(pfREGISTRY_SETTING, m_File.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_HadOld)
            setenv(pfREGISTRY_SETTING, m_Old.c_str(), 1);
        else
            unsetenv(pfREGISTRY_SETTING);
    }

    static std::string Query(const pfRegKey& key, const char* name)
    {
        char buffer[600] = {};
        uint32_t size = sizeof(buffer) - 1;
        if (pfRegQueryUSValue(key, name, nullptr, buffer, &size, false, nullptr, 0) != pfREG_OK)
            return "<none>";
        return std::string(buffer);
    }

    vhTempFolder m_Temp;
    std::string m_File;
    std::string m_Old;
    bool m_HadOld = false;
};

TEST_F(qpRestrictionRegistryTest, LimitsAndListsAreWrittenToTheStoreFileAndReadBack)
{
    const pfRegKey key("Software\\Varnholm\\Restrictions\\Shadow\\Tech");
    qpRestrictionLimitS32 limit(-5, 10);
    ASSERT_TRUE(limit.SerializeRegistry(key, qpRESTRICTION_WRITE));
    EXPECT_TRUE(std::filesystem::exists(m_File));
    EXPECT_EQ(Query(key, "Restriction"), "Limit_s32");
    EXPECT_EQ(Query(key, "Min"), "-5");
    EXPECT_EQ(Query(key, "Max"), "10");
    qpRestrictionLimitS32 back;
    ASSERT_TRUE(back.SerializeRegistry(key, qpRESTRICTION_READ));
    EXPECT_EQ(back.GetMin(), -5);
    EXPECT_EQ(back.GetMax(), 10);

    const pfRegKey listKey("Software\\Varnholm\\Restrictions\\Quality");
    qpRestrictionEnum enumeration;
    std::string longText;
    for (int i = 0; i < 60; ++i)
    {
        const std::string text = "Level" + std::to_string(100 + i);
        enumeration.AddValue(text.c_str());
    }
    ASSERT_TRUE(enumeration.SerializeRegistry(listKey, qpRESTRICTION_WRITE));
    EXPECT_GT(Query(listKey, "Vals").size(), 512u);
    qpRestrictionEnum enumBack;
    ASSERT_TRUE(enumBack.SerializeRegistry(listKey, qpRESTRICTION_READ));
    EXPECT_EQ(enumBack.GetValues().size(), 60u); // a value longer than the read buffer is read whole

    const pfRegKey fileKey("Software\\Varnholm\\Restrictions\\Texture");
    qpRestrictionFile file("data\\textures", qkVString(), nullptr);
    ASSERT_TRUE(file.SerializeRegistry(fileKey, qpRESTRICTION_WRITE));
    EXPECT_EQ(Query(fileKey, "Path"), "data\\textures");
    EXPECT_EQ(Query(fileKey, "Ext"), "*");

    const pfRegKey bitsKey("Software\\Varnholm\\Restrictions\\Bits");
    qpRestrictionEnumBitField bits;
    ASSERT_TRUE(bits.SerializeRegistry(bitsKey, qpRESTRICTION_WRITE));
    EXPECT_EQ(Query(bitsKey, "Restriction"), "EnumBitField");
    EXPECT_TRUE(bits.SerializeRegistry(bitsKey, qpRESTRICTION_READ));
}

TEST_F(qpRestrictionRegistryTest, MissingValuesFailTheReadAndAFailedWriteIsReported)
{
    const pfRegKey key("Software\\Varnholm\\Nothing");
    qpRestrictionLimitU32 limit(1, 2);
    EXPECT_FALSE(limit.SerializeRegistry(key, qpRESTRICTION_READ));
    EXPECT_EQ(limit.GetMin(), 1u);
    qpRestrictionDirectory directory("old", nullptr);
    EXPECT_FALSE(directory.SerializeRegistry(key, qpRESTRICTION_READ));
    // A "File" restriction whose "Ext" is missing keeps the new folder and its old extensions.
    ASSERT_EQ(pfRegWriteUSValue(key, "Path", pfREG_SZ, "new", 4, pfSHREGSET_FORCE_HKCU), pfREG_OK);
    qkVString oldExtensions;
    oldExtensions.push_back(qkString("*.old"));
    qpRestrictionFile file("old", oldExtensions, nullptr);
    EXPECT_FALSE(file.SerializeRegistry(key, qpRESTRICTION_READ));
    EXPECT_STREQ(file.GetFolder().c_str(), "new");
    ASSERT_EQ(file.GetExtensions().size(), 1u);
    EXPECT_STREQ(file.GetExtensions()[0].c_str(), "*.old");
    // A folder in place of the writer's temporary file makes every write fail.
    std::filesystem::create_directory(m_File + ".new");
    qpRestrictionLimitS32 limitS32(1, 2);
    EXPECT_FALSE(limitS32.SerializeRegistry(key, qpRESTRICTION_WRITE));
}

TEST(qpRestrictionShared, FileAndFolderRestrictionsShareTheListOfTheirFolder)
{
    qpStringPool pool;
    qpRestrictionManager manager(&pool);
    qpRestrictionManager::Publish(&manager);
    qkVString tga, dotTga;
    tga.push_back(qkString("tga"));
    dotTga.push_back(qkString(".tga"));
    const auto first = manager.CreateFileRestriction("Data/Textures/", tga);
    const auto second = manager.CreateFileRestriction("data\\textures", dotTga);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetList(), second->GetList());
    EXPECT_STREQ(first->GetFolder().c_str(), "data\\textures");
    ASSERT_EQ(first->GetExtensions().size(), 1u);
    EXPECT_STREQ(first->GetExtensions()[0].c_str(), "*.tga");

    // A restriction read from XML takes the manager's record of its folder.
    qkXML xml;
    qkXMLNode* node = xml.XML_AddElement("File");
    node->XML_AddAttribute("Path", "DATA/Textures");
    node->XML_AddAttribute("Ext", "*.tga;");
    qpRestrictionFile read;
    ASSERT_TRUE(read.SerializeXML(*node, qpRESTRICTION_READ));
    EXPECT_EQ(read.GetList(), first->GetList());
    EXPECT_STREQ(read.GetFolder().c_str(), "data\\textures");

    const auto folderA = manager.CreateFolderRestriction("Data/Maps");
    const auto folderB = manager.CreateFolderRestriction("data\\maps\\");
    EXPECT_EQ(folderA->GetList(), folderB->GetList());
    EXPECT_STREQ(folderA->GetFolder().c_str(), "Data/Maps");
    qpRestrictionManager::Publish(nullptr);
}

} // namespace
