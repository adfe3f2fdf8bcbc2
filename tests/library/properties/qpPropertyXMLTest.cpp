// Tests of the XML forms of property trees: values, types, flags, help texts, restrictions and inheritance.
#include "qkString.h"
#include "qkXML.h"
#include "qkXMLAttribute.h"
#include "qkXMLNode.h"
#include "qpPropertyClasses.h"
#include "qpPropertySet.h"
#include "qpRestrictionLimit.h"
#include "qpTestSupport.h"
#include "qpTreePropertySet.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A class with no properties of its own: its sets grow from what they read.
struct qpBag
{
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Saved(qkXML& document)
{
    qkString out;
    document.XML_SaveToBuffer(out, true, true);
    std::string text;
    for (const char* c = out.c_str(); *c != 0; ++c)
        if (*c != '\n' && *c != '\t')
            text += *c;
    return text;
}

std::string Value(qpTreePropertySet& set, const char* path, void* instance)
{
    qpProperty* node = set.FindProperty(path);
    qpVariable* variable = node != nullptr ? node->GetVariable(instance) : nullptr;
    qkString text;
    if (variable == nullptr || !variable->ToString(text))
        return "(none)";
    return text.c_str();
}

class qpPropertyXMLTest : public qpManagerTest
{
protected:
    void SetUp() override
    {
        qpManagerTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("qpPropertyXML"));
        m_Limit = qpMakeRestriction<qpRestrictionLimit<int32_t>>(2, 12);
        ASSERT_TRUE(m_Restrictions->AddRestriction("Body/Wheels", m_Limit));
        m_Sets = std::make_unique<qpTestSets>();
        m_Truck.m_Name = "Big <&> \"Red\" Hauler";
        m_Truck.m_Speed = 3.25f;
        m_Truck.m_Engine.m_Gears = 7;
    }
    void TearDown() override
    {
        m_Sets.reset();
        qpManagerTest::TearDown();
    }
    std::string PathOf(const char* name) const { return (m_Temp.Path() / name).string(); }

    vhTempFolder m_Temp;
    boost::shared_ptr<qpRestriction> m_Limit;
    std::unique_ptr<qpTestSets> m_Sets;
    qpTestTruck m_Truck;
};

TEST_F(qpPropertyXMLTest, TheFullestModeRebuildsTheSetFromARealFileWithTypesFlagsHelpAndRestrictions)
{
    qpIterator it = m_Sets->m_Truck->GetIterator(&m_Truck);
    qkXML written;
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(it, written, 3));
    ASSERT_TRUE(written.XML_SaveAs(PathOf("truck.xml").c_str()));
    const std::string text = ReadFile(PathOf("truck.xml"));
    EXPECT_NE(text.find("Big &lt;&amp;&gt; \"Red\" Hauler"), std::string::npos) << text;
    EXPECT_EQ(text.find("<Spare"), std::string::npos) << text; // no spare engine: nothing to write

    // An empty set of its own, with no declarations, grows the tree from the file.
    qpPropertySet<qpBag> grown;
    grown.EnsureRoot();
    m_Restrictions->AddRestriction("Body/Wheels", boost::shared_ptr<qpRestriction>());
    qkXML read;
    ASSERT_TRUE(read.XML_InitFromFile(PathOf("truck.xml").c_str()));
    qpIterator root = grown.GetIterator(nullptr);
    EXPECT_FALSE(qpTreePropertySet::SerializeXML(root, read, 1)); // an empty tree gives an invalid iterator
    grown.FindOrCreatePath("Seed");                               // a folder node so that the root iterator is valid
    root = grown.GetIterator(nullptr);
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(root, read, 1));

    struct Case
    {
        const char* m_Path;
        const char* m_Type;
        uint8_t m_Flags;
        const char* m_Help;
        const char* m_Value;
    };
    const Case cases[] = {
        {"Body/Wheels", "s32", 0, "Wheel count", "6"},     {"Body/Name", "qkString", 0, "", "Big <&> \"Red\" Hauler"},
        {"Speed", "f32", qpEFlag_DEBUG, "", "3.25"},       {"Load", "s32", 0, "", "10"},
        {"Engine/Power", "f32", 0, "Engine power", "1.5"}, {"Engine/Gears", "s32", 0, "", "7"},
    };
    for (const Case& c : cases)
    {
        qpProperty* node = grown.FindProperty(c.m_Path);
        ASSERT_NE(node, nullptr) << c.m_Path;
        qpVariable* variable = node->GetVariable(nullptr);
        ASSERT_NE(variable, nullptr) << c.m_Path;
        EXPECT_STREQ(variable->GetTypeName(), c.m_Type) << c.m_Path;
        EXPECT_EQ(variable->GetFlags(), c.m_Flags) << c.m_Path;
        EXPECT_STREQ(node->GetDescription() != nullptr ? node->GetDescription()->c_str() : "", c.m_Help) << c.m_Path;
        EXPECT_EQ(Value(grown, c.m_Path, nullptr), c.m_Value) << c.m_Path;
    }
    EXPECT_EQ(grown.FindProperty("Body")->GetVariableField(), nullptr); // a folder
    qpVariable* wheels = grown.FindProperty("Body/Wheels")->GetVariable(nullptr);
    auto* limit = dynamic_cast<qpRestrictionLimit<int32_t>*>(wheels->GetRestriction().get());
    ASSERT_NE(limit, nullptr);
    EXPECT_NE(wheels->GetRestriction(), m_Limit); // made from the file, not the one registered before
    EXPECT_EQ(limit->GetMin(), 2);
    EXPECT_EQ(limit->GetMax(), 12);
    EXPECT_EQ(m_Restrictions->FindRestriction("Body/Wheels"), wheels->GetRestriction());
}

TEST_F(qpPropertyXMLTest, AFileThatInheritsKeepsOnlyItsOverrides)
{
    qpIterator it = m_Sets->m_Truck->GetIterator(&m_Truck);
    qkXML base;
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(it, base, 3));
    ASSERT_TRUE(base.XML_SaveAs(PathOf("base.xml").c_str()));
    {
        std::ofstream child(PathOf("child.xml"));
        child << "<Inherits file=\"base.xml\"/>\n<Body>\n\t<Wheels>8</Wheels>\n</Body>\n";
    }
    qkXML document;
    ASSERT_TRUE(document.XML_InitFromFile(PathOf("child.xml").c_str()));
    qpPropertySet<qpBag> grown;
    grown.EnsureRoot();
    grown.FindOrCreatePath("Seed");
    qpIterator root = grown.GetIterator(nullptr);
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(root, document, 1));
    EXPECT_EQ(Value(grown, "Body/Wheels", nullptr), "8");
    EXPECT_EQ(Value(grown, "Engine/Gears", nullptr), "7");
    EXPECT_FALSE(grown.FindProperty("Body/Wheels")->GetVariableField()->HasFlag(qpEFlag_INHERITED));
    EXPECT_TRUE(grown.FindProperty("Engine/Gears")->GetVariableField()->HasFlag(qpEFlag_INHERITED));

    // Written again, only the override and what was set afterwards appear.
    ASSERT_TRUE(grown.FindProperty("Load")->GetVariable(nullptr)->FromString(qkString("4")));
    qkXML again;
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(root, again, 2));
    EXPECT_EQ(Saved(again), "<Body><Wheels>8</Wheels></Body><Load>4</Load>");
}

TEST_F(qpPropertyXMLTest, InheritedValuesAndFoldersOfInheritedValuesAreNotWritten)
{
    struct Probe
    {
        int32_t m_A = 1;
        qkString m_Text;
    };
    qpPropertySet<Probe> set;
    set.EnsureRoot();
    set.AddProperty("Folder/A", &Probe::m_A, qpEFlag_INHERITED);
    set.AddProperty("Top", &Probe::m_A, qpEFlag_INHERITED);
    Probe probe;
    qpIterator it = set.GetIterator(&probe);
    qkXML none;
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(it, none, 3));
    EXPECT_EQ(Saved(none), "");

    set.AddProperty("Text", &Probe::m_Text);
    qkXML empty;
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(it, empty, 2));
    EXPECT_EQ(Saved(empty), "<Text>\"\"</Text>");
    probe.m_Text = "was set";
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(it, empty, 0));
    EXPECT_STREQ(probe.m_Text.c_str(), "");
}

TEST_F(qpPropertyXMLTest, ReadingStoresIntoReadOnlyValuesAndKeepsTheirFlags)
{
    struct Probe
    {
        int32_t m_Locked = 1;
        int32_t m_Limited = 1;
    };
    qpPropertySet<Probe> set;
    set.EnsureRoot();
    set.AddProperty("Locked", &Probe::m_Locked, qpEFlag_READONLY | qpEFlag_INHERITED);
    m_Restrictions->AddRestriction("Limited", qpMakeRestriction<qpRestrictionLimit<int32_t>>(0, 5));
    set.AddProperty("Limited", &Probe::m_Limited);
    Probe probe;
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<Locked>9</Locked><Limited>50</Limited><Unknown>1</Unknown>"));
    qpIterator it = set.GetIterator(&probe);
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(it, document, 0));
    EXPECT_EQ(probe.m_Locked, 9);
    EXPECT_EQ(probe.m_Limited, 50); // the restriction is lifted for the read
    qpVariable* locked = set.FindProperty("Locked")->GetVariable(&probe);
    EXPECT_EQ(locked->GetFlags(), qpEFlag_READONLY | qpEFlag_INHERITED);
    EXPECT_TRUE(set.FindProperty("Limited")->GetVariable(&probe)->GetRestriction());
    EXPECT_EQ(set.FindProperty("Unknown"), nullptr);
}

TEST_F(qpPropertyXMLTest, ATextAVariableRefusesEndsTheRead)
{
    struct Probe
    {
        int32_t m_A = 1;
        int32_t m_B = 1;
    };
    qpPropertySet<Probe> set;
    set.EnsureRoot();
    set.AddProperty("A", &Probe::m_A);
    set.AddProperty("B", &Probe::m_B);
    Probe probe;
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<A>not a number</A><B>5</B>"));
    qpIterator it = set.GetIterator(&probe);
    EXPECT_FALSE(qpTreePropertySet::SerializeXML(it, document, 0));
    EXPECT_EQ(probe.m_A, 1);
    EXPECT_EQ(probe.m_B, 1);
}

TEST_F(qpPropertyXMLTest, AnUnregisteredTypeIsReadAsTextAndAnElementWithoutTextIsAFolder)
{
    qpPropertySet<qpBag> set;
    set.EnsureRoot();
    set.FindOrCreatePath("Seed");
    qkXML document;
    ASSERT_TRUE(document.XML_Parse(
        "<Odd Type=\"qkVector&lt;qkBool&gt;\" Flag=\"16\">Keep THIS case</Odd><Folder><Inner>x</Inner></Folder>"));
    qpIterator it = set.GetIterator(nullptr);
    ASSERT_TRUE(qpTreePropertySet::SerializeXML(it, document, 1));
    qpVariable* odd = set.FindProperty("Odd")->GetVariable(nullptr);
    ASSERT_NE(odd, nullptr);
    EXPECT_STREQ(odd->GetTypeName(), "qkString");
    EXPECT_EQ(odd->GetFlags(), qpEFlag_NOSAVE);
    EXPECT_EQ(Value(set, "Odd", nullptr), "Keep THIS case");
    EXPECT_EQ(set.FindProperty("Folder")->GetVariableField(), nullptr);
    EXPECT_EQ(Value(set, "Folder/Inner", nullptr), "x");
}

} // namespace
