// qkXMLParser: the grammar of XML documents, its actions on the element tree, includes and messages.
#include "qkXMLParser.h"

#include "qkAscii.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkXMLAttribute.h"
#include "qkXMLDTD.h"
#include "qkXMLFileAccess.h"
#include "qkXMLNode.h"
#include "qkXMLStringPool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Messages of the parse are reported under the grammar's name and line.
constexpr const char* s_ScannerSource = "XMLParser.l";

// Appends length characters of text to the string; with decode, the five predefined entities become their
// characters and any other '&' stays as it is.
bool AppendRange(qkString& out, const char* text, uint32_t length, bool decode)
{
    // The new text goes behind what the string already holds, so callers that want only the new
    // text must empty the string first, as TakeText and ParseElementText do.
    const uint32_t start = out.GetLength();
    if (length == 0)
        return true;
    // The sum is made in 64 bits because start + length + 1 could wrap in 32 bits and reserve too
    // little. Room for the undecoded length is enough with decoding too, since an entity of four
    // to six characters shrinks to one.
    if (static_cast<uint64_t>(start) + length + 1 > 0xFFFFFFFFu || !out.Reserve(start + length + 1))
        return false;
    char* target = out.GetBuffer() + start;
    const char* end = text + length;
    // Without any '&' in the range there is nothing to decode, so the whole range can be copied in
    // one go.
    const char* amp = decode ? static_cast<const char*>(std::memchr(text, '&', length)) : nullptr;
    if (amp == nullptr)
    {
        std::memcpy(target, text, length);
        target[length] = 0;
    }
    else
    {
        const char* p = text;
        while (p < end)
        {
            // Each entity is decoded once and reading goes on behind it, so "&amp;lt;" becomes
            // "&lt;" and not "<". A '&' that starts none of the five names is copied like any
            // other character.
            if (*p == '&')
            {
                static const struct
                {
                    const char* m_Name;
                    uint32_t m_Length;
                    char m_Char;
                } entities[] = {
                    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};
                bool matched = false;
                // The remaining length is compared first, so that memcmp does not read past the
                // end of the range. A range that ends in "&lt" keeps those three characters as
                // they are.
                for (const auto& entity : entities)
                    if (static_cast<uint32_t>(end - p) >= entity.m_Length &&
                        std::memcmp(p, entity.m_Name, entity.m_Length) == 0)
                    {
                        *target++ = entity.m_Char;
                        p += entity.m_Length;
                        matched = true;
                        break;
                    }
                if (matched)
                    continue;
            }
            *target++ = *p++;
        }
        *target = 0;
    }
    // The characters were written straight into the buffer, so the string has to be told to bring
    // its length up to date.
    out.UpdateLength();
    return true;
}

// A path in a form that two names of one file share: '/' separators, no "." components, ".." folded into
// the folder before it, letters in lower case (names on the disk are matched ignoring case).
qkString CanonicalPath(const char* path)
{
    // Components are gathered here and joined at the end. "./Data\Sub/../File.XML" drops ".",
    // stores "Data" and "Sub", lets ".." take "Sub" off again, stores "File.XML" in its place and
    // gives "data/file.xml".
    qkString parts[64];
    uint32_t count = 0;
    qkString result;
    const char* p = path;
    const bool absolute = *p == '/' || *p == '\\';
    uint32_t kept = 0; // leading ".." that cannot fold
    while (*p != 0)
    {
        while (*p == '/' || *p == '\\')
            ++p;
        const char* end = p;
        while (*end != 0 && *end != '/' && *end != '\\')
            ++end;
        const uint32_t length = static_cast<uint32_t>(end - p);
        // Reached when only separators were left, so a trailing '/' adds no component.
        if (length == 0)
            break;
        qkString part;
        part.Reserve(length + 1);
        std::memcpy(part.GetBuffer(), p, length);
        part.GetBuffer()[length] = 0;
        part.UpdateLength();
        p = end;
        if (part.GetLength() == 1 && part[0] == '.')
            continue;
        if (part.GetLength() == 2 && part[0] == '.' && part[1] == '.')
        {
            // Entries below kept are ".." themselves and must not be folded away. For "a/../../b"
            // the first ".." removes "a", the second finds count equal to kept and is stored, and
            // the result is "../b".
            if (count > kept)
            {
                --count;
                continue;
            }
            ++kept;
        }
        if (count == 64)
        {
            // Too deep to fold: the path itself stands for the file.
            qkString whole(path);
            whole.MakeLower();
            return whole;
        }
        parts[count++] = part;
    }
    if (absolute)
        result.Append("/");
    for (uint32_t i = 0; i < count; ++i)
    {
        if (i > 0)
            result.Append("/");
        result.Append(parts[i]);
    }
    for (uint32_t i = 0; i < result.GetLength(); ++i)
        result[i] = qkLowerAscii(result[i]);
    return result;
}

// ParseDocument reads declarations for as long as this holds; the first other token ends the run
// and is then checked against what may follow.
bool IsDeclarationStart(qkXMLToken token)
{
    return token == qkXMLToken::ElementDecl || token == qkXMLToken::AttlistDecl || token == qkXMLToken::EntityDecl;
}

// Tag and attribute names may also be a Number token. The names in directives and declarations are
// checked for Name alone.
inline bool IsSimpleName(qkXMLToken token)
{
    return token == qkXMLToken::Name || token == qkXMLToken::Number;
}

} // namespace

// The stack entries only point at nodes and interned names owned elsewhere, so freeing the one raw
// block is all there is to do.
qkXMLParser::~qkXMLParser()
{
    if (m_Open != nullptr)
        qkMem::Get()->Free(m_Open, qkMEM_KIND_RAW, "xmlparser.y", __LINE__);
}

// The scanner gets this function together with the parser as its user value, so its messages take
// the same way as the parser's own. Passing the text through "%s" keeps a percent sign in it from
// being read as a format.
void qkXMLParser::ScannerMessage(void* user, const char* message)
{
    static_cast<qkXMLParser*>(user)->Message("%s", message);
}

// Formats the message, adds the current token, file and line, and marks the error in the
// document's settings. It does not end the parse: a caller that gives up has to set m_Failed or
// return false itself. m_Document must be set before the first call, while m_Scanner may still be
// null.
void qkXMLParser::Message(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // The token text is cut well beyond what a report can show, so that a huge value costs nothing.
    char token[256];
    const uint32_t length = m_Scanner != nullptr ? m_Scanner->GetLexemeLength() : 0;
    const uint32_t shown = length < sizeof(token) - 1 ? length : static_cast<uint32_t>(sizeof(token) - 1);
    // shown is above zero only when there is a scanner, so this test also guards the use of
    // m_Scanner.
    if (shown > 0)
        std::memcpy(token, m_Scanner->GetLexeme(), shown);
    token[shown] = 0;
    qkReportError(qkERR_CORRUPT_DATA, s_ScannerSource, 224, nullptr,
                  "XML ParseError, while parsing \"%s\":\n\n%s(%d): %s ", token,
                  m_Scanner != nullptr ? m_Scanner->GetFileName() : "", m_Scanner != nullptr ? m_Scanner->GetLine() : 0,
                  message);
    m_Document->m_Settings->m_Error = true;
    m_Document->m_Settings->m_LastError.Assign(message);
}

// The result is false in each case, so that a parse step can report and leave with "return
// SyntaxError()".
bool qkXMLParser::SyntaxError()
{
    // The scanner has already told why the input ended early or what it could not read.
    if (m_Token != qkXMLToken::Error)
        Message("parse error");
    m_Failed = true;
    return false;
}

// Checks the current token without moving on. The token's text can therefore still be taken after
// a successful check, and the caller has to call Advance itself.
bool qkXMLParser::Expect(qkXMLToken token)
{
    return m_Token == token ? true : SyntaxError();
}

// Copies the text of the current token, so it must be called before Advance. The string is
// borrowed from the document and has to go back through Release on every path; null means that no
// string or no room was to be had.
qkString* qkXMLParser::TakeText(bool decode)
{
    qkString* text = m_Document->XML_GetTempString();
    if (text == nullptr)
        return nullptr;
    // AppendRange only appends, and for an empty token it leaves the string untouched, so whatever
    // an earlier user left in it must go first.
    text->Assign("");
    if (!AppendRange(*text, m_Scanner->GetText(), m_Scanner->GetTextLength(), decode))
    {
        m_Document->XML_ReleaseTempString(text);
        return nullptr;
    }
    return text;
}

void qkXMLParser::Release(qkString* text)
{
    m_Document->XML_ReleaseTempString(text);
}

int qkXMLParser::Parse(qkXML& document, const char* text, uint32_t length, const char* outermostName,
                       qkXML::IncludeHook hook, void* hookValue, bool textHasNoZero)
{
    m_Document = &document;
    m_Hook = hook;
    m_HookValue = hookValue;
    m_Failed = false;
    m_OpenCount = 0;
    // The scanner lives in this call's frame. m_Scanner points at it for the time of the parse and
    // is set back to null before the frame ends.
    qkXMLScanner scanner(document, ScannerMessage, this);
    m_Scanner = &scanner;
    bool ok = scanner.Push(text, length, outermostName, /*outermost=*/true, /*inherits=*/false);
    if (!ok)
        Message("Out of memory for the text");
    else if (!textHasNoZero && std::memchr(text, 0, length) != nullptr)
    {
        // A zero byte would cut every text and name it falls in; the text is refused rather than read short.
        Message("Zero byte in the text");
        ok = false;
    }
    if (ok)
        ok = ParseDocument();
    scanner.Clear();
    m_Scanner = nullptr;
    // Success needs both: no step returned false, and no step noted a failure in m_Failed.
    return ok && !m_Failed ? 0 : 1;
}

// m_Token runs one token ahead throughout: each parse step starts with its first token already in
// m_Token and leaves there the first token it did not use. The first Advance sets this up.
bool qkXMLParser::ParseDocument()
{
    Advance();
    // Prolog: XML declarations and inherits directives, in any order and number.
    for (;;)
    {
        if (m_Token == qkXMLToken::XmlDecl)
        {
            if (!ParseXmlDeclaration())
                return false;
        }
        else if (m_Token == qkXMLToken::Inherits)
        {
            // An inherited file is put in front of the remaining text, so its own prolog comes
            // through this same loop, nested inherits directives included.
            if (!ParseDirective(IncludeKind::Inherits))
                return false;
        }
        else
            break;
    }
    // The document-type block.
    if (m_Token == qkXMLToken::Doctype)
    {
        Advance();
        // A name must stand here, but it is not kept or compared with the element that follows.
        if (!Expect(qkXMLToken::Name))
            return false;
        Advance();
        if (m_Token == qkXMLToken::OpenBracket)
        {
            Advance();
            while (IsDeclarationStart(m_Token))
                if (!ParseDeclaration())
                    return false;
            if (!Expect(qkXMLToken::CloseBracket))
                return false;
            Advance();
            if (!Expect(qkXMLToken::Close))
                return false;
            // Cleared ahead of Advance, so that the flag is already off when the scanner reads the
            // first token behind the block.
            m_Document->m_InDeclarations = false;
            Advance();
        }
        else if (m_Token == qkXMLToken::System)
        {
            Advance();
            if (!Expect(qkXMLToken::String))
                return false;
            qkString* name = TakeText(true);
            if (name == nullptr)
                return SyntaxError();
            Advance();
            if (!Expect(qkXMLToken::Close))
            {
                Release(name);
                return false;
            }
            // The closing '>' is still the current token here. The Advance further down then
            // delivers the first token of the external file, whose declarations are read by the
            // loop after it.
            const bool included = Include(name->c_str(), IncludeKind::DocumentType);
            if (!included)
            {
                Message("%s: External DTD include error", name->c_str());
                Release(name);
                m_Failed = true;
                return false;
            }
            Release(name);
            Advance();
            while (IsDeclarationStart(m_Token))
                if (!ParseDeclaration())
                    return false;
        }
        else
            return SyntaxError();
    }
    m_Document->m_InDeclarations = false;
    return ParseBody();
}

bool qkXMLParser::ParseXmlDeclaration()
{
    // Its pseudo-attributes are read and not used: the text is taken as it comes.
    Advance();
    // Any number of name="string" pairs passes, in any order. Two pairs make two rounds of Name,
    // Equals and String, and an empty declaration makes none.
    while (m_Token == qkXMLToken::Name)
    {
        Advance();
        if (!Expect(qkXMLToken::Equals))
            return false;
        Advance();
        if (!Expect(qkXMLToken::String))
            return false;
        Advance();
    }
    if (!Expect(qkXMLToken::DeclEnd))
        return false;
    Advance();
    return true;
}

// Serves the inherits directives of the prolog and the include directives of the body. On entry
// the directive token is current; on success the current token is the first one of the included
// text, or the one after the directive if nothing was added.
bool qkXMLParser::ParseDirective(IncludeKind kind)
{
    Advance();
    if (!Expect(qkXMLToken::String))
        return false;
    qkString* name = TakeText(true);
    if (name == nullptr)
        return SyntaxError();
    Advance();
    if (!Expect(qkXMLToken::EmptyClose))
    {
        Release(name);
        return false;
    }
    // The file is read before the token after the directive, so that its text comes first.
    if (!Include(name->c_str(), kind))
    {
        Message("%s: Include error", name->c_str());
        Release(name);
        m_Failed = true;
        return false;
    }
    Release(name);
    Advance();
    return true;
}

// Checks the form of the model and records nothing. "(a, (b|c)*, d?)+" is read as three particles
// split by commas, each particle taking its own repeat mark, and the last '+' is taken here after
// the closing parenthesis.
bool qkXMLParser::ParseContentModel()
{
    if (m_Token == qkXMLToken::Empty || m_Token == qkXMLToken::Any)
    {
        Advance();
        return true;
    }
    if (!Expect(qkXMLToken::OpenParen))
        return false;
    Advance();
    // A list that starts with this token must close at once: no comma, bar or repeat mark is
    // accepted after it. Alternatives beside it have to stand in an inner group, which
    // ParseParticle reads.
    if (m_Token == qkXMLToken::PCData)
    {
        Advance();
        if (!Expect(qkXMLToken::CloseParen))
            return false;
        Advance();
        return true;
    }
    if (!ParseParticle())
        return false;
    while (m_Token == qkXMLToken::Comma)
    {
        Advance();
        if (!ParseParticle())
            return false;
    }
    if (!Expect(qkXMLToken::CloseParen))
        return false;
    Advance();
    if (m_Token == qkXMLToken::Star || m_Token == qkXMLToken::Plus || m_Token == qkXMLToken::Question)
        Advance();
    return true;
}

// A particle is one name or one group of names split by bars, with an optional repeat mark. Groups
// do not nest further, so no recursion is needed; only the first member of a group may be PCData.
bool qkXMLParser::ParseParticle()
{
    if (m_Token == qkXMLToken::Name)
        Advance();
    else if (m_Token == qkXMLToken::OpenParen)
    {
        Advance();
        if (m_Token != qkXMLToken::Name && m_Token != qkXMLToken::PCData)
            return SyntaxError();
        Advance();
        while (m_Token == qkXMLToken::Bar)
        {
            Advance();
            if (!Expect(qkXMLToken::Name))
                return false;
            Advance();
        }
        if (!Expect(qkXMLToken::CloseParen))
            return false;
        Advance();
    }
    else
        return SyntaxError();
    if (m_Token == qkXMLToken::Star || m_Token == qkXMLToken::Plus || m_Token == qkXMLToken::Question)
        Advance();
    return true;
}

bool qkXMLParser::ParseDeclaration()
{
    const qkXMLToken keyword = m_Token;
    Advance();
    if (!Expect(qkXMLToken::Name))
        return false;
    // Copied before the scanner moves on, as the name is needed only once the rest of the
    // declaration has been read.
    qkString* name = TakeText(false);
    if (name == nullptr)
        return SyntaxError();
    Advance();
    bool ok = true;
    // The cases leave by break and not by return, so that the name is released below. A case that
    // succeeds ends on the closing '>', which the last Advance steps over.
    switch (keyword)
    {
    case qkXMLToken::ElementDecl:
        ok = ParseContentModel() && Expect(qkXMLToken::Close);
        // A declared element may then be given attributes.
        if (ok)
            m_Document->GetDTD()->AddElement(name->c_str());
        break;
    // One declaration defines one attribute. Its default value is checked for form and not kept;
    // the element's table gets the attribute's name with an empty value.
    case qkXMLToken::AttlistDecl: {
        ok = Expect(qkXMLToken::Name);
        if (!ok)
            break;
        qkString* attribute = TakeText(false);
        if (attribute == nullptr)
        {
            ok = SyntaxError();
            break;
        }
        Advance();
        if (m_Token == qkXMLToken::CData)
            Advance();
        if (m_Token == qkXMLToken::String || m_Token == qkXMLToken::Required || m_Token == qkXMLToken::Implied)
            Advance();
        else if (m_Token == qkXMLToken::Fixed)
        {
            Advance();
            ok = Expect(qkXMLToken::String);
            if (ok)
                Advance();
        }
        else
            ok = SyntaxError();
        // Expect is skipped after an earlier failure, since it would report the same error a
        // second time.
        ok = ok && Expect(qkXMLToken::Close);
        if (ok)
        {
            qkXMLDTD::Element* element = m_Document->GetDTD()->FindElement(name->c_str());
            // The element has to be declared earlier in the text than its attributes; the other
            // order fails the parse.
            if (element == nullptr)
            {
                Message("DTD Error : Element %s not found while defining attribute %s", name->c_str(),
                        attribute->c_str());
                m_Failed = true;
                ok = false;
            }
            else
                element->m_Attributes[*attribute] = "";
        }
        Release(attribute);
        break;
    }
    case qkXMLToken::EntityDecl:
        // The word is optional and makes no difference to what is stored: in both forms the string
        // itself becomes the entity's value, undecoded, and no file is read for it.
        if (m_Token == qkXMLToken::System)
            Advance();
        ok = Expect(qkXMLToken::String);
        if (ok)
        {
            qkString* value = TakeText(false);
            Advance();
            ok = Expect(qkXMLToken::Close);
            if (ok && value != nullptr)
                m_Document->GetDTD()->SetEntity(name->c_str(), value->c_str());
            Release(value);
        }
        break;
    default:
        ok = SyntaxError();
        break;
    }
    Release(name);
    if (!ok)
        return false;
    Advance();
    return true;
}

// For "a:b:c" the name ends up as the interned "c". A prefix thus plays no part when tags are
// matched, and "<x:item>" may be closed by "</item>".
bool qkXMLParser::ParseTagName(const qkString*& name)
{
    if (!IsSimpleName(m_Token))
        return SyntaxError();
    // Only the last simple name counts: a prefix and its colon are dropped. Each part is interned before the
    // scanner moves on, as the token's text lives in a buffer that may end behind it.
    name = qkXMLStringPool::Get()->InternName(m_Scanner->GetText(), m_Scanner->GetTextLength());
    Advance();
    while (m_Token == qkXMLToken::Colon)
    {
        Advance();
        if (!IsSimpleName(m_Token))
            return SyntaxError();
        name = qkXMLStringPool::Get()->InternName(m_Scanner->GetText(), m_Scanner->GetTextLength());
        Advance();
    }
    return true;
}

bool qkXMLParser::PushOpen(qkXMLNode* node, const qkString* name)
{
    // Two entries for the document, three for each open element (its open tag, its texts, its body).
    if (2 + 3 * (static_cast<uint64_t>(m_OpenCount) + 1) > MaxStackEntries)
    {
        Message("parser stack overflow");
        m_Failed = true;
        return false;
    }
    if (m_OpenCount == m_OpenCapacity)
    {
        // Capacity doubles from 200 and, with the depth limit above, stops at 6400 entries, so the
        // size in bytes stays far below the 32-bit range.
        const uint32_t capacity = m_OpenCapacity == 0 ? InitialStackEntries : m_OpenCapacity * 2;
        const uint32_t bytes = capacity * static_cast<uint32_t>(sizeof(OpenElement));
        void* grown = m_Open == nullptr
                          ? qkMem::Get()->Alloc(bytes, 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_RAW, "xmlparser.y", __LINE__)
                          : qkMem::Get()->Realloc(m_Open, bytes, qkMEM_CAT_DEFAULT, "xmlparser.y", __LINE__);
        // m_Open is replaced only after this check. When growing fails, the old block is still
        // valid and the destructor frees it.
        if (grown == nullptr)
        {
            Message("parser stack overflow");
            m_Failed = true;
            return false;
        }
        m_Open = static_cast<OpenElement*>(grown);
        m_OpenCapacity = capacity;
    }
    m_Open[m_OpenCount++] = {node, name};
    return true;
}

// One flat loop handles tags at every depth; which element is open is known from m_Open and the
// document's current node, not from nested calls.
bool qkXMLParser::ParseBody()
{
    for (;;)
    {
        switch (m_Token)
        {
        case qkXMLToken::Open:
            if (!ParseOpenTag())
                return false;
            break;
        case qkXMLToken::Include:
            if (!ParseDirective(IncludeKind::Include))
                return false;
            break;
        case qkXMLToken::OpenClose:
            if (!ParseCloseTag())
                return false;
            break;
        case qkXMLToken::End:
            // The text may end only when every opened element has been closed. An End token with
            // nothing open is accepted, even if no element came before it.
            if (m_OpenCount != 0)
                return SyntaxError();
            return true;
        // Text is taken only right behind an opening tag, by ParseOpenTag. A Text token that gets
        // as far as this loop, for example after a closing tag, ends the parse.
        default:
            return SyntaxError();
        }
    }
}

// An opening tag after its '<': the name, the attributes and the close; the new element becomes current
// unless the tag is empty, and its text follows.
bool qkXMLParser::ParseOpenTag()
{
    qkXML& document = *m_Document;
    qkXMLNode& scratch = document.m_Scratch;
    Advance();
    const qkString* name = nullptr;
    if (!ParseTagName(name) || !ParseAttributes(scratch))
        return false;
    const bool empty = m_Token == qkXMLToken::EmptyClose;
    if (!empty && !Expect(qkXMLToken::Close))
        return false;
    // PushOpen makes the same test, but only after the element is in the tree. Testing here keeps
    // an element that is too deep from being added at all. Empty tags are never pushed and so do
    // not count.
    if (!empty && 2 + 3 * (static_cast<uint64_t>(m_OpenCount) + 1) > MaxStackEntries)
    {
        Message("parser stack overflow");
        m_Failed = true;
        return false;
    }
    scratch.m_Name = name;
    qkXMLNode* current = document.m_Current;
    // Done while this tag's closing token is still current, so that the inheritance level is the
    // one of the file the tag stands in; the Advance below may already move into another text.
    qkXMLNode* element = current->InternalAdd(scratch, static_cast<uint8_t>(m_Scanner->GetInheritanceLevel()), true);
    // The scratch element is emptied for the next tag; when its records moved to the new element
    // there is nothing left to free, and its attribute list stays for the next tag.
    if (scratch.m_Value != nullptr || scratch.m_Children != nullptr || scratch.m_History != nullptr ||
        (scratch.m_Attributes != nullptr && !scratch.m_Attributes->empty()))
        scratch.XML_NodeReset();
    if (empty)
    {
        Advance();
        return true;
    }
    // The stack entry comes before the change of m_Current, so the innermost entry and the current
    // node belong together whenever the body loop goes on.
    if (!PushOpen(element, name))
        return false;
    document.m_Current = element;
    Advance();
    return m_Token != qkXMLToken::Text || ParseElementText(*element);
}

// Reads the attributes of an opening tag into the scratch element, interning names and values.
bool qkXMLParser::ParseAttributes(qkXMLNode& scratch)
{
    qkXMLStringPool* pool = qkXMLStringPool::Get();
    // The first token that is neither a name nor a number ends the list; the caller decides
    // whether it is a valid end of the tag.
    while (IsSimpleName(m_Token))
    {
        const qkString* attributeName = pool->InternName(m_Scanner->GetText(), m_Scanner->GetTextLength());
        Advance();
        if (!Expect(qkXMLToken::Equals))
            return false;
        Advance();
        if (!Expect(qkXMLToken::String))
            return false;
        // These point into the scanner's own text, so the value has to be interned before the
        // Advance at the end of the round.
        const char* value = m_Scanner->GetText();
        const uint32_t valueLength = m_Scanner->GetTextLength();
        const qkString* valueEntry = nullptr;
        // Most of the work is saved for values without '&': they are interned directly, with no
        // temporary copy.
        if (std::memchr(value, '&', valueLength) != nullptr)
        {
            qkString* decoded = TakeText(true);
            if (decoded == nullptr)
                return SyntaxError();
            valueEntry = pool->InternValue(decoded->c_str(), decoded->GetLength());
            Release(decoded);
        }
        else
            valueEntry = pool->InternValue(value, valueLength);
        if (scratch.m_Attributes == nullptr)
            scratch.m_Attributes = ::qkXMLNew<qkXMLNode::AttributeList>();
        qkXMLAttribute* attribute = ::qkXMLNew<qkXMLAttribute>();
        attribute->m_Name = attributeName;
        attribute->m_Value = valueEntry;
        // Attributes keep the order in which they are written, and a name given twice makes two
        // entries in this list.
        scratch.m_Attributes->push_back(attribute);
        scratch.m_SaveAttributes = true;
        Advance();
    }
    return true;
}

// The text of the element just opened; consecutive texts (around comments) are joined without a separator.
bool qkXMLParser::ParseElementText(qkXMLNode& element)
{
    qkString* joined = m_Document->XML_GetTempString();
    if (joined == nullptr)
        return SyntaxError();
    joined->Assign("");
    // Each piece is decoded on its own and appended to the ones before it, so "a", a comment and
    // "b" give "ab". An entity whose characters are split between two pieces is not recognised.
    while (m_Token == qkXMLToken::Text)
    {
        if (!AppendRange(*joined, m_Scanner->GetText(), m_Scanner->GetTextLength(), true))
        {
            Release(joined);
            return SyntaxError();
        }
        Advance();
    }
    // When nothing was gathered, the node's value is left as it is and not overwritten with an
    // empty one.
    if (!joined->IsEmpty())
    {
        if (element.m_Value != nullptr && element.m_Children != nullptr)
            element.m_Level = 0;
        element.SetRawValue(joined->c_str(), joined->GetLength());
    }
    Release(joined);
    return true;
}

// A closing tag after its "</": it must name the element open innermost, whose parent becomes current.
bool qkXMLParser::ParseCloseTag()
{
    qkXML& document = *m_Document;
    if (m_OpenCount == 0)
        return SyntaxError();
    Advance();
    const qkString* name = nullptr;
    if (!ParseTagName(name))
        return false;
    if (!Expect(qkXMLToken::Close))
        return false;
    // The reference stays usable after the count goes down, since the slot is not overwritten
    // until the next PushOpen.
    const OpenElement& open = m_Open[m_OpenCount - 1];
    // Names are interned ignoring case, so equal names share one entry.
    if (name != open.m_Name)
    {
        Message("Open tag \"%s\" and close tag \"%s\" are unrelated", qkXMLStringPool::Text(open.m_Name),
                qkXMLStringPool::Text(name));
        m_Failed = true;
        return false;
    }
    --m_OpenCount;
    // A node without a parent hands over to the document itself, so m_Current is not null after
    // the outermost element closes.
    document.m_Current = open.m_Node->GetParent() != nullptr ? open.m_Node->GetParent() : &document;
    Advance();
    return true;
}

bool qkXMLParser::Include(const char* name, IncludeKind kind)
{
    // At the depth limit the file is skipped and the parse goes on behind the directive, hence the
    // true. Message has still marked the error in the settings.
    if (m_Scanner->GetDepth() >= qkXMLScanner::MaxBuffers)
    {
        Message("Too Many include levels (while trying to include %s)", name);
        return true;
    }
    // Holds only for a directive in a text that is not itself inherited, so files further down the
    // chain do not replace the base name. The name is stored as written, not resolved.
    if (kind == IncludeKind::Inherits && m_Scanner->GetInheritanceLevel() == 0)
    {
        // Set before the file is opened, so that it stays set when the file cannot be read.
        m_Document->m_BaseFileName.Assign(name);
        m_Document->m_Settings->m_Overloading = true;
    }
    // The name is taken relative to the folder of the file that names it.
    const char* current = m_Scanner->GetFileName();
    const char* slash = nullptr;
    for (const char* p = current; *p != 0; ++p)
        if (*p == '/' || *p == '\\')
            slash = p;
    // From "Data/Main.xml" the name "Sub/a.xml" resolves to "Data/Sub/a.xml"; from "Main.xml",
    // which has no folder, to "./Sub/a.xml". For "/Main.xml" the folder part is empty and the '/'
    // added below restores the root.
    qkString resolved;
    if (slash == nullptr)
        resolved.Assign(".");
    else
    {
        const uint32_t folderLength = static_cast<uint32_t>(slash - current);
        AppendRange(resolved, current, folderLength, false);
    }
    resolved.Append("/");
    resolved.Append(name);

    // A file that is already being read would include itself again and again.
    const qkString canonical = CanonicalPath(resolved.c_str());
    // Compares with the files on the scanner's stack, the outermost included. Both sides go
    // through CanonicalPath, so a different spelling of the same path is caught as well.
    for (uint32_t i = 0; i < m_Scanner->GetDepth(); ++i)
        if (qkStrEqual(CanonicalPath(m_Scanner->GetFileName(i)).c_str(), canonical.c_str()))
        {
            Message("Include loop: %s is already being read", resolved.c_str());
            return false;
        }

    qkString hookText;
    char* fileText = nullptr;
    uint32_t length = 0;
    // A hook takes the place of the disk. It is given the resolved path and the name as written,
    // and a level that is one deeper than the current one for inherited files and 0 for the other
    // kinds.
    if (m_Hook != nullptr)
    {
        const uint32_t level = kind == IncludeKind::Inherits ? m_Scanner->GetInheritanceLevel() + 1 : 0;
        if (!m_Hook(m_Document, hookText, resolved.c_str(), name, level, m_HookValue))
        {
            // This report does not touch the document's settings; the error is marked by the
            // message of the caller that receives the false.
            qkReportError(qkERR_WARNING_ZERO, s_ScannerSource, 301, nullptr, "Failed to open included file %s",
                          resolved.c_str());
            return false;
        }
        length = hookText.GetLength();
    }
    else if (!qkXMLReadTextFile(resolved.c_str(), fileText, length))
    {
        qkReportError(qkERR_WARNING_ZERO, s_ScannerSource, 314, nullptr, "Failed to open included file %s",
                      resolved.c_str());
        return false;
    }
    const char* text = fileText != nullptr ? fileText : hookText.c_str();
    bool ok = true;
    // An empty file is no error: nothing is pushed and reading goes on after the directive.
    if (length == 0)
        ok = true;
    else if (std::memchr(text, 0, length) != nullptr)
    {
        Message("Zero byte in the text of %s", resolved.c_str());
        ok = false;
    }
    else
        ok = m_Scanner->Push(text, length, resolved.c_str(), false, kind == IncludeKind::Inherits);
    // Both the file's block and hookText are gone when this function ends, so the scanner must not
    // hold on to the pointer it was given in Push.
    if (fileText != nullptr)
        qkFREE(fileText);
    return ok;
}
