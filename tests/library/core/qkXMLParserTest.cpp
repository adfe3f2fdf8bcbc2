// Tests of the XML scanner and parser: the language, its actions and its messages, on texts in memory.
#include "qkXMLParser.h"
#include "qkXMLDTD.h"
#include "qkXMLStringPool.h"
#include "qkXMLTestSupport.h"

#include <map>
#include <string>

namespace {

// For a text that must fail, m_Tree is not looked at; the document has to be empty instead. A
// message can also go with a successful parse, as in the row "<a/>tail".
struct Case
{
    const char* m_Text;
    bool m_Ok;
    const char* m_Tree;    // the tree after a successful parse
    const char* m_Message; // a part of the last message, or "" for none
};

class qkXMLParserTest : public qkXMLTest
{
};

// The rows record the language as this parser accepts it, which differs from standard XML in
// places: several top elements are allowed, a close tag may differ in case, a name may begin with
// a digit, text may stand only before the first child element, and single quotes do not delimit
// values.
TEST_F(qkXMLParserTest, LanguageTable)
{
    const Case cases[] = {
        {"", true, "", ""},
        {"<?xml version=\"1.0\" encoding=\"Windows-1252\"?><!-- only a comment -->", true, "", ""},
        {"<a/><b/><c/>", true, "a b c", ""},
        {"<a>  hello world \n\t</a>", true, "a{hello world }", ""},
        {"<a>x<!-- c -->y</a>", true, "a{xy}", ""},
        {"<a><b/>x</a>", false, "", "parse error"},
        {"<a v='1'/>", false, "", "Unknown char '"},
        {"<a.b/>", false, "", "Unknown char ."},
        {"<x:a/>", true, "a", ""},
        {"<1a/>", true, "1a", ""},
        {"<a x:y=\"1\"/>", false, "", "parse error"},
        {"<ANY/>", false, "", "parse error"},
        {"<a>\xe9t\xe9</a><b v=\"\xe9\"/>", true, "a{\xe9t\xe9} b[v=\xe9]", ""},
        {"<\xe9/>", false, "", "Unknown char \xe9"},
        {"<a><!-- CDATA --></a>", false, "", "parse error"},
        {"<a></A>", true, "a", ""},
        {"<a></b>", false, "", "Open tag \"a\" and close tag \"b\" are unrelated"},
        {"<a/><Inherits file=\"x\"/>", false, "", "parse error"},
        {"<a><b>1</b><c k=\"v\" l=\"w\">2</c></a>", true, "a(b{1} c[k=v,l=w]{2})", ""},
        {"<a>", false, "", "parse error"},
        {"<a/><", false, "", "parse error"},
        {"<a><!-- open", false, "", "Unterminated comment"},
        {"<a v=\"open/>", false, "", "Unknown char \""},
        {"<a>1 &lt; 2 &amp;&amp; 3 &gt; 2 &quot;&apos; & x</a>", true, "a{1 < 2 && 3 > 2 \"' & x}", ""},
        {"<a v=\"&quot;q&quot; &lt;&amp;\"/>", true, "a[v=\"q\" <&]", ""},
        {"<a>\r\n\t<b>1</b>\r\n</a>\r\n", true, "a(b{1})", ""},
        {"<a\r\n v=\"1\"\r\n/>", true, "a[v=1]", ""},
        {"<a>x\r\n</a>", true, "a{x}", ""},
        {"text<a/>", false, "", "parse error"},
        {"<a/>tail", true, "a", "Unknown char t"},
        {"<a>1<!-- x --></a>", true, "a{1}", ""},
        {"<?XML version=\"1.0\"?><a/>", true, "a", ""},
        {"<a>two\nlines</a>", true, "a{two\nlines}", ""},
        {"<a v=\"multi\nline\"/>", true, "a[v=multi\nline]", ""},
        {"<a x=\"1\" x=\"2\"/>", true, "a[x=1,x=2]", ""},
        {"<a b=\"1\" />", true, "a[b=1]", ""},
        {"<a/ >", false, "", "Unknown char /"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        // Each row needs its own document, because a parse adds to the nodes already there and the
        // error flag stays set once it has been raised.
        qkXML document;
        // The reports pile up over the whole table, so each row looks only at those that came
        // after this count.
        const size_t before = m_Reports.Count();
        EXPECT_EQ(document.XML_Parse(c.m_Text), c.m_Ok);
        if (c.m_Ok)
            EXPECT_EQ(qkXMLTreeText(document), c.m_Tree);
        else
            EXPECT_EQ(document.GetFirstChild(), nullptr);
        if (*c.m_Message != 0)
        {
            ASSERT_GT(m_Reports.Count(), before);
            bool found = false;
            // One failure can give several messages, so any message new in this row may hold the
            // expected part, not just the last.
            for (size_t i = before; i < m_Reports.Count(); ++i)
                found = found || m_Reports.All()[i].m_Message.find(c.m_Message) != std::string::npos;
            EXPECT_TRUE(found) << LastMessage();
            EXPECT_TRUE(document.HasError());
        }
        else
            EXPECT_EQ(m_Reports.Count(), before) << LastMessage();
    }
}

// The line is the one the parser has reached: two line feeds come before "</c>", hence 3. The
// mismatch is found at the ">" that completes the close tag, which is why that token is named.
// "Buffer" stands in place of a file name, and GetLastError gives the bare text without token,
// file and line.
TEST_F(qkXMLParserTest, MessageNamesTokenFileAndLine)
{
    qkXML document;
    EXPECT_FALSE(document.XML_Parse("<a>\n<b>\n</c>"));
    EXPECT_EQ(LastMessage(), "XML ParseError, while parsing \">\":\n\nBuffer(3): Open tag \"b\" and close tag \"c\" "
                             "are unrelated ");
    EXPECT_EQ(std::string(document.GetLastError().c_str()), "Open tag \"b\" and close tag \"c\" are unrelated");
    // The error flag is never cleared by the document.
    EXPECT_TRUE(document.XML_Parse("<a/>"));
    EXPECT_TRUE(document.HasError());
}

TEST_F(qkXMLParserTest, ZeroByteIsRefused)
{
    qkXML document;
    const char text[] = "<a>x\0y</a>";
    // This call passes the length, 10 bytes without the final zero of the array, so the parser
    // sees the zero in the middle. Given only a pointer it could not tell that zero from the end
    // of the text.
    EXPECT_FALSE(document.XML_Parse(text, sizeof(text) - 1, nullptr, nullptr));
    EXPECT_TRUE(AnyMessageHas("Zero byte"));
}

// The parser has a stack of its own with a fixed limit, so nesting that is too deep ends in a
// message and an empty document.
TEST_F(qkXMLParserTest, DeepNestingIsRefusedWithoutCrash)
{
    std::string text;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    qkXML document;
    EXPECT_FALSE(document.XML_Parse(text.c_str()));
    EXPECT_TRUE(AnyMessageHas("parser stack overflow"));
    EXPECT_EQ(document.GetFirstChild(), nullptr);

    // The deepest nesting the stack holds is read.
    std::string fits;
    // Each open element takes three entries of the parser stack and two more are needed besides: a
    // limit of 302 entries would allow a depth of 100. A change to the grammar can change these
    // figures and with them this formula.
    const int maxDepth = (static_cast<int>(qkXMLParser::MaxStackEntries) - 2) / 3;
    for (int i = 0; i < maxDepth; ++i)
        fits += "<e>";
    for (int i = 0; i < maxDepth; ++i)
        fits += "</e>";
    EXPECT_TRUE(document.XML_Parse(fits.c_str()));
}

TEST_F(qkXMLParserTest, HugeValues)
{
    const std::string big(1 << 20, 'v');
    const std::string text = "<a v=\"" + big + "\">" + big + "</a>";
    qkXML document;
    ASSERT_TRUE(document.XML_Parse(text.c_str()));
    // This pointer leads into the document and must not be used after the next parse, which fails
    // and discards the nodes.
    const qkXMLNode* a = document.GetFirstChild();
    EXPECT_EQ(std::string(a->GetValue()), big);
    EXPECT_EQ(std::string(a->GetAttribute(0)->GetValue()), big);
    // A message about a huge token stays short.
    EXPECT_FALSE(document.XML_Parse(("<a>" + big).c_str()));
    // The text that was never closed is over a million characters long, so the message may quote
    // only a short part of it.
    EXPECT_LT(LastMessage().size(), 300u);
}

TEST_F(qkXMLParserTest, DocumentTypeDeclarations)
{
    qkXML document;
    // The declarations are recorded but not enforced: root is declared to need at least one c or d
    // after a, yet a root holding only a is accepted.
    ASSERT_TRUE(document.XML_Parse("<!DOCTYPE root [\n"
                                   "<!ELEMENT root (a, b*, (c|d)+)>\n"
                                   "<!ELEMENT a (#PCDATA)>\n"
                                   "<!ELEMENT e EMPTY>\n"
                                   "<!ATTLIST a id CDATA #REQUIRED>\n"
                                   "<!ATTLIST a kind \"x\">\n"
                                   "<!ATTLIST a fixed #FIXED \"y\">\n"
                                   "<!ENTITY copy \"(c)\">\n"
                                   "<!ENTITY logo SYSTEM \"logo.txt\">\n"
                                   "]>\n<root><a id=\"1\">t</a></root>"));
    EXPECT_EQ(qkXMLTreeText(document), "root(a[id=1]{t})");
    qkXMLDTD* dtd = document.GetDTD();
    // Entities are found without regard to case. For a SYSTEM entity the stored text is the file
    // name, not the content of that file.
    ASSERT_NE(dtd->FindEntity("COPY"), nullptr);
    EXPECT_STREQ(dtd->FindEntity("copy")->c_str(), "(c)");
    EXPECT_STREQ(dtd->FindEntity("logo")->c_str(), "logo.txt");
    EXPECT_NE(dtd->FindElement("root"), nullptr);
    // Three separate ATTLIST declarations for the same element add up on it.
    EXPECT_EQ(dtd->FindElement("a")->m_Attributes.size(), 3u);
    // Entities are recorded, never substituted. A parse adds to what the document holds.
    document.XML_Reset();
    ASSERT_TRUE(document.XML_Parse("<!DOCTYPE r [<!ENTITY e \"v\">]><r>&e;</r>"));
    EXPECT_EQ(qkXMLTreeText(document), "r{&e;}");

    // An attribute list needs its element declared before it; here no ELEMENT line for r has been
    // read.
    EXPECT_FALSE(document.XML_Parse("<!DOCTYPE r [<!ATTLIST r id CDATA #IMPLIED>]><r/>"));
    EXPECT_TRUE(AnyMessageHas("DTD Error : Element r not found while defining attribute id"));
    EXPECT_FALSE(document.XML_Parse("<!DOCTYPE r [<!ELEMENT r (#PCDATA)*>]><r/>"));
    EXPECT_FALSE(document.XML_Parse("<a/><!ELEMENT a EMPTY>"));
    EXPECT_FALSE(document.XML_Parse("<!DOCTYPE r [<!-- <!ENTITY -->]><r/>"));
}

// Serves fixed texts by resolved path and records the levels it is asked for.
struct HookFiles
{
    std::map<std::string, std::string> m_Files;
    std::vector<std::string> m_Asked;
    std::vector<uint32_t> m_Levels;
};

// The value is the last argument of XML_Parse and must point to a HookFiles that lives until the
// parse returns. Returning false makes the parser report that the include could not be opened.
bool ServeFile(qkXML*, qkString& text, const char* resolved, const char*, uint32_t level, void* value)
{
    HookFiles& files = *static_cast<HookFiles*>(value);
    files.m_Asked.push_back(resolved);
    files.m_Levels.push_back(level);
    auto found = files.m_Files.find(resolved);
    if (found == files.m_Files.end())
        return false;
    text = found->second.c_str();
    return true;
}

TEST_F(qkXMLParserTest, IncludeDirective)
{
    HookFiles files;
    // The keys begin with "./" because names included from a text in memory are resolved against
    // the current folder.
    files.m_Files["./part.xml"] = "<p>1</p><q/>";
    files.m_Files["./empty.xml"] = "";
    qkXML document;
    ASSERT_TRUE(document.XML_Parse("<a><include file=\"part.xml\"/><c/></a><INCLUDE\tFILE =\n\"empty.xml\"/>",
                                   ServeFile, &files));
    // An included text may hold several top elements; they become siblings at the place of the
    // directive. The empty file adds nothing, and the directive is recognised in upper case and
    // with blanks around the equals sign.
    EXPECT_EQ(qkXMLTreeText(document), "a(p{1} q c)");
    // The level counts nesting, not includes: the second directive stands in the main text as well
    // and gets 0 again.
    EXPECT_EQ(files.m_Levels, (std::vector<uint32_t>{0, 0}));

    EXPECT_FALSE(document.XML_Parse("<a><include file=\"missing.xml\"/></a>", ServeFile, &files));
    EXPECT_TRUE(AnyMessageHas("Failed to open included file ./missing.xml"));
    EXPECT_TRUE(AnyMessageHas("missing.xml: Include error"));
    // A failed parse also discards the tree that the successful parse before it had left in the
    // document.
    EXPECT_EQ(document.GetFirstChild(), nullptr);
}

TEST_F(qkXMLParserTest, IncludeLoopsAndDepth)
{
    HookFiles files;
    files.m_Files["./self.xml"] = "<s/><include file=\"self.xml\"/>";
    files.m_Files["./a.xml"] = "<include file=\"sub/b.xml\"/>";
    files.m_Files["./sub/b.xml"] = "<include file=\"../a.xml\"/>";
    qkXML document;
    EXPECT_FALSE(document.XML_Parse("<include file=\"self.xml\"/>", ServeFile, &files));
    EXPECT_TRUE(AnyMessageHas("Include loop: ./self.xml is already being read"));
    EXPECT_FALSE(document.XML_Parse("<include file=\"a.xml\"/>", ServeFile, &files));
    // The path now reads ./sub/../a.xml while the open file is ./a.xml, so the loop check has to
    // see through different spellings of one file.
    EXPECT_TRUE(AnyMessageHas("Include loop: ./sub/../a.xml is already being read"));

    // A chain of 16 nested includes: the sixteenth directive is skipped and the parse goes on.
    HookFiles chain;
    // File number i holds the element e<i> and includes number i + 1. The directive in the main
    // text is the first, so the sixteenth is the one in f15.xml that asks for f16.xml.
    for (int i = 1; i <= 16; ++i)
        chain.m_Files["./f" + std::to_string(i) + ".xml"] =
            "<e" + std::to_string(i) + "/><include file=\"f" + std::to_string(i + 1) + ".xml\"/>";
    ASSERT_TRUE(document.XML_Parse("<include file=\"f1.xml\"/>", ServeFile, &chain));
    EXPECT_TRUE(AnyMessageHas("Too Many include levels (while trying to include f16.xml)"));
    // The elements e1 to e15 are there and only e16 is missing. Unlike a loop, which fails the
    // parse, too many levels cost just the directive that goes too deep.
    EXPECT_EQ(document.GetChildCount(), 15u);
    document.XML_Reset();
    EXPECT_TRUE(document.XML_Parse("<a/>"));
    EXPECT_EQ(qkXMLTreeText(document), "a");
}

} // namespace
