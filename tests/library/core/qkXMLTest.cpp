// Tests of XML documents: lookups, programmatic building, the merges under inheritance and the text form.
#include "qkXMLDTD.h"
#include "qkXMLStringPool.h"
#include "qkXMLTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace {

class qkXMLDocumentTest : public qkXMLTest
{
protected:
    // Serves the texts by the name as written.
    static bool Serve(qkXML*, qkString& text, const char*, const char* name, uint32_t, void* value)
    {
        auto& files = *static_cast<std::map<std::string, std::string>*>(value);
        auto found = files.find(name);
        if (found == files.end())
            return false;
        text = found->second.c_str();
        return true;
    }

    std::string Saved(qkXML& document, bool inheritsMode = true, bool compact = false)
    {
        qkString out;
        EXPECT_TRUE(document.XML_SaveToBuffer(out, inheritsMode, compact));
        return out.c_str();
    }

    std::map<std::string, std::string> m_Files;
};

TEST_F(qkXMLDocumentTest, FindChildElemPaths)
{
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<a><b>1</b><B>2</B><c><d>3</d></c></a><e/>"));
    const qkXMLNode* a = document.XML_FindChildElem("a");
    ASSERT_NE(a, nullptr);
    uint32_t position = 99;
    EXPECT_STREQ(document.XML_FindChildElem("a/b", &position)->GetValue(), "1");
    EXPECT_EQ(position, 0u);
    EXPECT_STREQ(document.XML_FindChildElem("\\A\\B")->GetValue(), "1");
    EXPECT_STREQ(document.XML_FindChildElem("/a/c/d/")->GetValue(), "3");
    EXPECT_EQ(document.XML_FindChildElem("a/c/"), a->GetChild(2));
    EXPECT_EQ(document.XML_FindChildElem("e", &position), document.GetChild(1));
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(document.XML_FindChildElem(""), nullptr);
    EXPECT_EQ(document.XML_FindChildElem("//\\"), nullptr);
    EXPECT_EQ(document.XML_FindChildElem("a/x"), nullptr);
    EXPECT_EQ(document.XML_FindChildElem("e/x"), nullptr);
    qkString path;
    document.XML_FindChildElem("a/c/d")->GetPath(path);
    EXPECT_STREQ(path.c_str(), "a/c/d");
}

TEST_F(qkXMLDocumentTest, AttributesWalkRemoveAndKeepCase)
{
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<a k=\"1\" other=\"x\" K=\"2\"/>"));
    qkXMLNode* a = document.GetFirstChild();
    uint32_t position = 0;
    EXPECT_STREQ(a->XML_FindAttribute("k", &position)->GetValue(), "1");
    EXPECT_STREQ(a->XML_FindAttribute("k", &position)->GetValue(), "2");
    EXPECT_EQ(a->XML_FindAttribute("k", &position), nullptr);
    EXPECT_EQ(a->XML_FindAttribute(""), nullptr);
    EXPECT_TRUE(a->XML_RemoveAttribute("K"));
    EXPECT_STREQ(a->XML_FindAttribute("k")->GetValue(), "2");
    EXPECT_TRUE(a->XML_RemoveAttribute("k"));
    EXPECT_TRUE(a->XML_RemoveAttribute("OTHER"));
    EXPECT_FALSE(a->XML_RemoveAttribute("other"));
    EXPECT_EQ(a->GetAttributeCount(), 0u);

    // Values keep their case whatever was read before; names take the spelling interned first.
    qkXML other;
    ASSERT_TRUE(other.XML_Parse("<CaseName v=\"ReadMe.TXT\">Hello</CaseName>"));
    ASSERT_TRUE(other.XML_Parse("<casename v=\"readme.txt\">HELLO</casename>"));
    EXPECT_STREQ(other.GetChild(0)->GetAttribute(0)->GetValue(), "ReadMe.TXT");
    EXPECT_STREQ(other.GetChild(1)->GetAttribute(0)->GetValue(), "readme.txt");
    EXPECT_STREQ(other.GetChild(1)->GetValue(), "HELLO");
    EXPECT_STREQ(other.GetChild(1)->GetName(), "CaseName");
    EXPECT_EQ(other.GetChild(0)->GetNameEntry(), other.GetChild(1)->GetNameEntry());
}

TEST_F(qkXMLDocumentTest, BuildAndSaveFormat)
{
    qkXML document;
    qkXMLNode* root = document.XML_AddElement("SaveRoot");
    root->XML_AddAttribute("name", "a \"quoted\" <&> value");
    qkXMLNode* child = root->XML_AddElement("Child", "1 < 2 && 3 > 2");
    child->XML_AddAttribute("k", "v");
    root->XML_AddElement("Empty");
    qkXMLNode* mixed = document.XML_AddElement("Mixed", "text");
    mixed->XML_AddElement("Inner", "x");
    EXPECT_EQ(Saved(document), "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n"
                               "\n<SaveRoot\n\tname=\"a &quot;quoted&quot; &lt;&amp;&gt; value\">"
                               "\n\t<Child\n\t\tk=\"v\">1 &lt; 2 &amp;&amp; 3 &gt; 2</Child>"
                               "\n\t<Empty/>"
                               "\n</SaveRoot>"
                               "\n<Mixed>\n\ttext\n\t<Inner>x</Inner>\n</Mixed>");
    qkString compact("keep:");
    ASSERT_TRUE(document.XML_SaveToBuffer(compact, true, true));
    EXPECT_STREQ(compact.c_str(),
                 "keep:<SaveRoot name=\"a &quot;quoted&quot; &lt;&amp;&gt; value\">\n\t<Child k=\"v\">1 "
                 "&lt; 2 &amp;&amp; 3 &gt; 2</Child>\n\t<Empty/>\n</SaveRoot><Mixed>\n\ttext\n\t"
                 "<Inner>x</Inner>\n</Mixed>");

    // The text reads back as the same tree.
    qkXML again;
    ASSERT_TRUE(again.XML_Parse(Saved(document).c_str()));
    EXPECT_EQ(qkXMLTreeText(again), qkXMLTreeText(document));
    EXPECT_EQ(qkXMLTreeText(again), "SaveRoot[name=a \"quoted\" <&> value](Child[k=v]{1 < 2 && 3 > 2} Empty) "
                                    "Mixed{text}(Inner{x})");
}

TEST_F(qkXMLDocumentTest, ElementNamedLikeDirectiveStaysElement)
{
    qkXML document;
    qkXMLNode* include = document.XML_AddElement("include");
    include->XML_AddAttribute("file", "x.xml");
    qkXML again;
    ASSERT_TRUE(again.XML_Parse(Saved(document).c_str()));
    EXPECT_EQ(qkXMLTreeText(again), "include[file=x.xml]");
}

TEST_F(qkXMLDocumentTest, InheritedValueHistoryAndRemoval)
{
    m_Files["base.xml"] = "<HX>1</HX><HY>b</HY><HZ a=\"1\" b=\"2\"/>";
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<Inherits file=\"base.xml\"/><HX>2</HX><HZ a=\"9\"/>", Serve, &m_Files));
    EXPECT_TRUE(document.IsOverloading());
    EXPECT_STREQ(document.GetBaseFileName().c_str(), "base.xml");
    EXPECT_EQ(qkXMLTreeText(document, true), "HX@0{2} HY@1{b} HZ@0[a=9,b=2]");
    const qkXMLNode* x = document.XML_FindChildElem("HX");
    ASSERT_NE(x->GetHistory(), nullptr);
    ASSERT_EQ(x->GetHistory()->size(), 1u);
    EXPECT_STREQ(qkXMLStringPool::Text(x->GetHistory()->front().first), "1");
    EXPECT_EQ(x->GetHistory()->front().second, 1);
    EXPECT_EQ(Saved(document), "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Inherits file = \"base.xml\"/>\n"
                               "\n<HX>2</HX>\n<HZ\n\ta=\"9\"\n\tb=\"2\"/>");

    // Removing the override brings the inherited value back; the element stays, now the document's own.
    EXPECT_TRUE(document.XML_RemoveElement("hx"));
    EXPECT_STREQ(document.XML_FindChildElem("HX")->GetValue(), "1");
    EXPECT_EQ(document.XML_FindChildElem("HX")->GetLevel(), 0);

    // A base element changed by the program is written, with its ancestors.
    document.XML_FindChildElem("HY")->XML_SetValue("changed");
    EXPECT_NE(Saved(document).find("<HY>changed</HY>"), std::string::npos);
    // Its history brings the base value back on removal; an element without history goes.
    EXPECT_TRUE(document.XML_RemoveElement("HY"));
    EXPECT_STREQ(document.XML_FindChildElem("HY")->GetValue(), "b");
    document.XML_AddElement("HW", "own");
    EXPECT_TRUE(document.XML_RemoveElement("HW"));
    EXPECT_EQ(document.XML_FindChildElem("HW"), nullptr);
    EXPECT_FALSE(document.XML_RemoveElement("HW"));
}

TEST_F(qkXMLDocumentTest, InheritanceTwoLevelsDeep)
{
    m_Files["base.xml"] = "<Inherits file=\"base2.xml\"/><LX>1</LX><LG><LA>1</LA></LG>";
    m_Files["base2.xml"] = "<LX>2</LX><LY>2</LY><LG><LA>2</LA><LB>2</LB></LG>";
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<Inherits file=\"base.xml\"/><LY>0</LY><LG><LB>0</LB></LG>", Serve, &m_Files));
    EXPECT_STREQ(document.GetBaseFileName().c_str(), "base.xml");
    EXPECT_EQ(qkXMLTreeText(document, true), "LX@1{1} LY@0{0} LG@0(LA@1{1} LB@0{0})");
    // Only the document's own content is written; the nearer base's values stay inherited.
    EXPECT_EQ(Saved(document), "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Inherits file = \"base.xml\"/>\n"
                               "\n<LY>0</LY>\n<LG>\n\t<LB>0</LB>\n</LG>");
    qkXML again;
    ASSERT_TRUE(again.XML_Parse(Saved(document).c_str(), Serve, &m_Files));
    EXPECT_EQ(qkXMLTreeText(again, true), qkXMLTreeText(document, true));
}

// Records the levels the hook is asked to read at, by the name as written.
struct LevelRecorder
{
    std::map<std::string, std::string> m_Files;
    std::vector<std::string> m_Calls;
};

bool RecordLevels(qkXML*, qkString& text, const char*, const char* name, uint32_t level, void* value)
{
    auto& recorder = *static_cast<LevelRecorder*>(value);
    recorder.m_Calls.push_back(std::string(name) + "@" + std::to_string(level));
    auto found = recorder.m_Files.find(name);
    if (found == recorder.m_Files.end())
        return false;
    text = found->second.c_str();
    return true;
}

TEST_F(qkXMLDocumentTest, HookLevelsPrologOrderAndExternalDocumentType)
{
    LevelRecorder recorder;
    recorder.m_Files["b1.xml"] = "<?xml version=\"1.0\"?><Inherits file=\"b2.xml\"/><include file=\"i.xml\"/>";
    recorder.m_Files["b2.xml"] = "<PB2>2</PB2>";
    recorder.m_Files["i.xml"] = "<PI>i</PI>";
    recorder.m_Files["decl.xml"] = "<?xml version=\"1.0\"?>";
    recorder.m_Files["types.dtd"] = "<!ELEMENT PRoot ANY>\n<!ATTLIST PRoot id CDATA #IMPLIED>\n<!ENTITY who \"me\">";
    qkXML document;
    ASSERT_TRUE(
        document.XML_Parse("<?xml version=\"1.0\"?>\n<Inherits file=\"b1.xml\"/>\n<PRoot/>", RecordLevels, &recorder))
        << LastMessage();
    EXPECT_EQ(recorder.m_Calls, (std::vector<std::string>{"b1.xml@1", "b2.xml@2", "i.xml@0"}));
    EXPECT_EQ(qkXMLTreeText(document, true), "PB2@2{2} PI@1{i} PRoot@0");
    EXPECT_STREQ(document.GetBaseFileName().c_str(), "b1.xml");

    // Declarations and inherits directives in any order before the document type and the first element;
    // the elements of a base file begin the body, so a document type can only follow a base without any.
    qkXML typed;
    ASSERT_TRUE(typed.XML_Parse("<Inherits file=\"decl.xml\"/>\n<?xml encoding=\"x\"?>\n<Inherits file=\"decl.xml\"/>"
                                "<!DOCTYPE PRoot SYSTEM \"types.dtd\">\n<!ENTITY more \"m\">\n<PRoot id=\"1\"/>",
                                RecordLevels, &recorder))
        << LastMessage();
    EXPECT_EQ(qkXMLTreeText(typed), "PRoot[id=1]");
    EXPECT_STREQ(typed.GetDTD()->FindEntity("who")->c_str(), "me");
    EXPECT_STREQ(typed.GetDTD()->FindEntity("more")->c_str(), "m");
    EXPECT_EQ(recorder.m_Calls.back(), "types.dtd@0");

    qkXML failing;
    EXPECT_FALSE(failing.XML_Parse("<!DOCTYPE PRoot SYSTEM \"none.dtd\"><PRoot/>", RecordLevels, &recorder));
    EXPECT_TRUE(AnyMessageHas("none.dtd: External DTD include error"));
}

TEST_F(qkXMLDocumentTest, DuplicateWhileInheritingAndAddElementMessages)
{
    m_Files["base.xml"] = "<QX>1</QX>";
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<Inherits file=\"base.xml\"/><QD>1</QD><QD>2<Qb>2</Qb></QD>", Serve, &m_Files));
    EXPECT_TRUE(AnyMessageHas("A key with name QD was already found in this file"));
    EXPECT_EQ(qkXMLTreeText(document), "QX{1} QD{2}(Qb{2})");

    document.XML_AddElement("QX", "5");
    EXPECT_TRUE(AnyMessageHas("Element QX already exists in base file: Overloading value"));
    document.XML_AddElement("QD", "6");
    EXPECT_TRUE(AnyMessageHas("Element QD already exists: Replacing value"));
    EXPECT_STREQ(document.XML_FindChildElem("QX")->GetValue(), "5");

    // Without inheritance both elements of one name are kept.
    qkXML plain;
    ASSERT_TRUE(plain.XML_Parse("<Qa><Qb>1</Qb><QB>2</QB></Qa>"));
    EXPECT_EQ(qkXMLTreeText(plain), "Qa(Qb{1} Qb{2})");
}

TEST_F(qkXMLDocumentTest, FailedInheritKeepsBaseNameAndEmptiesDocument)
{
    qkXML document;
    EXPECT_FALSE(document.XML_Parse("<Inherits file=\"none.xml\"/><a/>", Serve, &m_Files));
    EXPECT_TRUE(AnyMessageHas("none.xml: Include error"));
    EXPECT_EQ(document.GetFirstChild(), nullptr);
    EXPECT_STREQ(document.GetBaseFileName().c_str(), "none.xml");
    EXPECT_TRUE(document.IsOverloading());
}

TEST_F(qkXMLDocumentTest, TemporaryStringsAreRecycled)
{
    qkXML document;
    qkString* a = document.XML_GetTempString();
    qkString* b = document.XML_GetTempString();
    EXPECT_NE(a, b);
    document.XML_ReleaseTempString(a);
    EXPECT_EQ(document.XML_GetTempString(), a);
    EXPECT_EQ(document.GetTempStringCount(), 2u);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "<e" + std::to_string(i) + " a=\"&amp;\">x &amp; y</e" + std::to_string(i) + ">";
    ASSERT_TRUE(document.XML_Parse(text.c_str()));
    EXPECT_LT(document.GetTempStringCount(), 10u);
    document.XML_Reset();
    EXPECT_EQ(document.GetTempStringCount(), 0u);
}

} // namespace
