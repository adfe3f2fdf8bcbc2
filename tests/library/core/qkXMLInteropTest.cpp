// Interoperability of the XML parser with libxml2: the same trees from generated texts, and saved texts
// that libxml2 reads as well-formed XML.
#include "qkXMLTestSupport.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <string>

namespace {

// Deterministic choices for the generated documents.
class Choices
{
public:
    explicit Choices(uint32_t seed) : m_State(seed) {}
    uint32_t Next(uint32_t range)
    {
        m_State = m_State * 214013u + 2531011u;
        return ((m_State >> 16) & 0x7FFF) % range;
    }

private:
    uint32_t m_State;
};

// Names of one spelling each (the pool keeps the first spelling of a name for the whole process).
const char* const s_Names[] = {"IxCity", "IxRoad", "IxTree_2", "IxLamp", "Ix_Shop", "IxPark9", "IxHouse"};
const char* const s_Attributes[] = {"IxId", "IxKind", "IxX", "IxY", "IxLabel"};

// A value of printable characters, the characters that need entities, and a Latin-1 letter.
std::string MakeValue(Choices& choices, bool attribute)
{
    static const char* const pieces[] = {"plain", "a b", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "\xe9",
                                         "1.5",   "x-y", "(z)",   ";",    "#",    "/",      "=",      "?"};
    std::string value = "v";
    const uint32_t count = 1 + choices.Next(5);
    for (uint32_t i = 0; i < count; ++i)
    {
        value += pieces[choices.Next(16)];
        if (!attribute && choices.Next(6) == 0)
            value += "\nnext line";
    }
    return value + "e";
}

void MakeElement(Choices& choices, std::string& text, int depth)
{
    const char* name = s_Names[choices.Next(7)];
    text += std::string("<") + name;
    const uint32_t attributes = choices.Next(4);
    uint32_t first = choices.Next(5);
    for (uint32_t i = 0; i < attributes && i < 5; ++i)
        text += std::string(choices.Next(2) ? " " : "\n\t") + s_Attributes[(first + i) % 5] + "=\"" +
                MakeValue(choices, true) + "\"";
    const uint32_t children = depth < 4 ? choices.Next(4) : 0;
    const bool hasText = choices.Next(2) == 0;
    if (children == 0 && !hasText)
    {
        text += "/>";
        return;
    }
    text += ">";
    if (hasText)
    {
        text += MakeValue(choices, false);
        if (choices.Next(3) == 0)
            text += "<!-- a remark -->" + MakeValue(choices, false);
    }
    for (uint32_t i = 0; i < children; ++i)
    {
        text += "\n" + std::string(depth + 1, '\t');
        if (choices.Next(4) == 0)
            text += "<!-- between -->\n";
        MakeElement(choices, text, depth + 1);
    }
    if (children != 0)
        text += "\n" + std::string(depth, '\t');
    text += std::string("</") + name + ">";
}

// Windows-1252 text as UTF-8 (the generated texts hold only ASCII and Latin-1 letters).
std::string ToUtf8(const char* text)
{
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    {
        if (*p < 0x80)
            out += static_cast<char>(*p);
        else
        {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// The element text as this system reads it: the text before the first child element, leading blanks and
// trailing tabs and line ends of each piece removed, pieces around comments joined.
std::string TextOf(xmlNodePtr element)
{
    std::string joined;
    for (xmlNodePtr child = element->children; child != nullptr; child = child->next)
    {
        if (child->type == XML_ELEMENT_NODE)
            break;
        if (child->type != XML_TEXT_NODE)
            continue;
        std::string piece(reinterpret_cast<const char*>(child->content));
        const size_t first = piece.find_first_not_of(" \t\n\r");
        if (first == std::string::npos)
            continue;
        size_t last = piece.size();
        while (last > first && (piece[last - 1] == '\t' || piece[last - 1] == '\n' || piece[last - 1] == '\r'))
            --last;
        joined += piece.substr(first, last - first);
    }
    return joined;
}

// The tree in the short text form of qkXMLTreeText, from libxml2's nodes.
std::string LibxmlTree(xmlNodePtr first)
{
    std::string text;
    for (xmlNodePtr node = first; node != nullptr; node = node->next)
    {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (!text.empty())
            text += ' ';
        text += reinterpret_cast<const char*>(node->name);
        if (node->properties != nullptr)
        {
            text += '[';
            for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next)
            {
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
                text += std::string(reinterpret_cast<const char*>(attribute->name)) + "=" +
                        reinterpret_cast<const char*>(value);
                xmlFree(value);
                if (attribute->next != nullptr)
                    text += ',';
            }
            text += ']';
        }
        const std::string value = TextOf(node);
        if (!value.empty())
            text += "{" + value + "}";
        const std::string children = LibxmlTree(node->children);
        if (!children.empty())
            text += "(" + children + ")";
    }
    return text;
}

// Parses with libxml2; empty with ok false when the text is not well-formed.
std::string ReadWithLibxml(const std::string& text, bool& ok)
{
    xmlDocPtr document = xmlReadMemory(text.c_str(), static_cast<int>(text.size()), "interop.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ok = document != nullptr;
    if (!ok)
        return std::string();
    std::string tree = LibxmlTree(xmlDocGetRootElement(document));
    xmlFreeDoc(document);
    return tree;
}

class qkXMLInteropTest : public qkXMLTest
{
};

TEST_F(qkXMLInteropTest, GeneratedDocumentsGiveTheSameTreeAndSaveWellFormed)
{
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        Choices choices(seed);
        std::string text = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<!-- generated -->\n";
        MakeElement(choices, text, 0);
        text += "\n";
        SCOPED_TRACE(text);

        qkXML document;
        ASSERT_TRUE(document.XML_Parse(text.c_str())) << LastMessage();
        bool ok = false;
        const std::string theirs = ReadWithLibxml(text, ok);
        ASSERT_TRUE(ok);
        const std::string ours = ToUtf8(qkXMLTreeText(document).c_str());
        EXPECT_EQ(ours, theirs);

        // What this system writes is well-formed XML to libxml2 and holds the same tree.
        for (bool compact : {false, true})
        {
            qkString saved;
            ASSERT_TRUE(document.XML_SaveToBuffer(saved, true, compact));
            const std::string written =
                compact ? "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n" + std::string(saved.c_str())
                        : std::string(saved.c_str());
            const std::string reread = ReadWithLibxml(written, ok);
            ASSERT_TRUE(ok) << written;
            EXPECT_EQ(reread, ours) << written;
        }
    }
}

} // namespace
