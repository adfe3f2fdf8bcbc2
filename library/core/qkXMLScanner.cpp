// qkXMLScanner: the token rules of markup, content and comment state, and the stack of included buffers.
#include "qkXMLScanner.h"

#include "qkAscii.h"
#include "qkMem.h"
#include "qkXML.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Buffers are counted under the scanner's module name.
constexpr const char* s_LexerSource = "XMLParserLexer";

inline bool IsXmlBlank(char c)
{
    // A carriage return counts as a blank, so that files with Windows line ends read in any mode.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Neither '-' nor '.' nor a byte above 127 belongs to a name. In markup, "a-b" gives the name "a",
// and the '-' after it is then an unknown character that ends the input.
inline bool IsNameChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_';
}

// Whether the text at p (with end as its limit) begins with the exact word.
inline bool StartsWith(const char* p, const char* end, const char* word)
{
    const size_t length = std::strlen(word);
    // The length is compared first, so memcmp never reads past end; p must not lie beyond end, or
    // the cast would turn a negative difference into a huge one.
    return static_cast<size_t>(end - p) >= length && std::memcmp(p, word, length) == 0;
}

// The same ignoring the case of letters; the word is given in lower case.
inline bool StartsWithNoCase(const char* p, const char* end, const char* word)
{
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(end - p) < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (qkLowerAscii(p[i]) != word[i])
            return false;
    return true;
}

int32_t CountNewlines(const char* begin, const char* end)
{
    int32_t lines = 0;
    for (const char* p = begin; p < end; ++p)
        lines += *p == '\n';
    return lines;
}

// The declaration keywords that are tokens in every state.
qkXMLToken DeclarationKeyword(const char* p, const char* end, uint32_t& length)
{
    // Callers tell a match by a length other than 0, not by the token, since End is also a real
    // token. Nothing checks what follows the word: "<!ENTITYx" gives the keyword with length 8 and
    // leaves "x" for the next token.
    if (StartsWith(p, end, "<!ELEMENT"))
    {
        length = 9;
        return qkXMLToken::ElementDecl;
    }
    if (StartsWith(p, end, "<!ATTLIST"))
    {
        length = 9;
        return qkXMLToken::AttlistDecl;
    }
    if (StartsWith(p, end, "<!ENTITY"))
    {
        length = 8;
        return qkXMLToken::EntityDecl;
    }
    length = 0;
    return qkXMLToken::End;
}

} // namespace

qkXMLScanner::qkXMLScanner(qkXML& document, MessageSink sink, void* user)
    : m_Document(document), m_Sink(sink), m_User(user)
{
}

qkXMLScanner::~qkXMLScanner()
{
    Clear();
}

// Returns the scanner to its state before the first Push. The text and lexeme of the last token
// pointed into the buffers freed here, so they must not be read after this until Next has set them
// again.
void qkXMLScanner::Clear()
{
    while (m_Count > 0)
    {
        Buffer& buffer = m_Buffers[--m_Count];
        if (buffer.m_Text != nullptr)
            qkMem::Get()->Free(buffer.m_Text, qkMEM_KIND_RAW, s_LexerSource, __LINE__);
        buffer = Buffer();
    }
    m_InheritanceLevel = 0;
    m_State = State::Markup;
    m_Ended = false;
}

bool qkXMLScanner::Push(const char* text, uint32_t length, const char* fileName, bool outermost, bool inherits)
{
    // Two bytes are added to the length below: 0xFFFFFFFD + 2 is 0xFFFFFFFF, the largest value
    // that still fits in 32 bits.
    if (m_Count >= MaxBuffers || length > 0xFFFFFFFDu)
        return false;
    char* copy = static_cast<char*>(
        qkMem::Get()->Alloc(length + 2, 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_RAW, s_LexerSource, __LINE__));
    if (copy == nullptr)
        return false;
    // An empty text is accepted, and its pointer is then never read.
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = 0;
    copy[length + 1] = 0;
    // The buffer below keeps its position, which already lies behind the last token taken from it,
    // so scanning resumes exactly there once this one is popped.
    Buffer& buffer = m_Buffers[m_Count++];
    buffer.m_Text = copy;
    buffer.m_Length = length;
    buffer.m_Position = 0;
    buffer.m_Line = 1;
    buffer.m_FileName.Assign(fileName);
    buffer.m_Outermost = outermost;
    buffer.m_Inherits = inherits;
    if (inherits)
        ++m_InheritanceLevel;
    // Only one state is held for the whole stack, not one per buffer: a new buffer starts in
    // markup, and PopBuffer also sets markup for the one that resumes. Clearing the end flag lets
    // scanning go on even after Next has returned End.
    m_State = State::Markup;
    m_Ended = false;
    return true;
}

const char* qkXMLScanner::GetFileName() const
{
    return m_Count > 0 ? m_Buffers[m_Count - 1].m_FileName.c_str() : "";
}

const char* qkXMLScanner::GetFileName(uint32_t index) const
{
    return index < m_Count ? m_Buffers[index].m_FileName.c_str() : "";
}

int32_t qkXMLScanner::GetLine() const
{
    return m_Count > 0 ? m_Buffers[m_Count - 1].m_Line : 0;
}

void qkXMLScanner::Message(const char* format, ...)
{
    // A longer message is cut to 1023 characters and its closing zero. Without a sink the message
    // is dropped.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (m_Sink != nullptr)
        m_Sink(m_User, text);
}

// Records the token without moving the position; Take or the caller does that. Text and lexeme are
// the same here, and only ScanString makes them differ.
qkXMLToken qkXMLScanner::Token(qkXMLToken token, const char* start, uint32_t length)
{
    m_Text = start;
    m_TextLength = length;
    m_Lexeme = start;
    m_LexemeLength = length;
    return token;
}

bool qkXMLScanner::PopBuffer()
{
    // The outermost buffer is never popped, so the file name and line can still be asked for after
    // the end of the input; Clear frees it.
    if (m_Count <= 1)
        return false;
    Buffer& buffer = m_Buffers[--m_Count];
    // Undoes the count made by Push for a buffer that inherits, so the level equals the number of
    // such buffers still on the stack.
    if (buffer.m_Inherits && m_InheritanceLevel > 0)
        --m_InheritanceLevel;
    if (buffer.m_Text != nullptr)
        qkMem::Get()->Free(buffer.m_Text, qkMEM_KIND_RAW, s_LexerSource, __LINE__);
    buffer = Buffer();
    m_State = State::Markup;
    return true;
}

qkXMLToken qkXMLScanner::Unknown(Buffer& buffer)
{
    const char* start = buffer.m_Text + buffer.m_Position;
    const unsigned char c = static_cast<unsigned char>(*start);
    // The lexeme is set before the message is sent, so a sink that asks for it sees the offending
    // character. The position stays where it is, and the end flag makes later calls of Next return
    // End.
    Token(qkXMLToken::End, start, 1);
    char shown[8];
    // Control characters are shown as hexadecimal, for example byte 1 as \x01; other bytes are
    // shown as they are.
    if (c < 32 || c == 127)
        std::snprintf(shown, sizeof(shown), "\\x%02X", c);
    else
    {
        shown[0] = static_cast<char>(c);
        shown[1] = 0;
    }
    Message("Unknown char %s", shown);
    // The input ends where the character stands.
    m_Ended = true;
    return qkXMLToken::End;
}

// Each round either returns a token or changes the position, the state or the stack and tries
// again. Included buffers are popped only here, at the start of a later call, so the text of an
// included file's last token stays readable until then.
qkXMLToken qkXMLScanner::Next()
{
    for (;;)
    {
        if (m_Ended || m_Count == 0)
        {
            m_Ended = true;
            return Token(qkXMLToken::End, "", 0);
        }
        // Taken anew in every round, because PopBuffer changes which buffer is on top.
        Buffer& buffer = m_Buffers[m_Count - 1];
        // From here on the scan functions can count on at least one unread character; ScanContent
        // reads its first one without a check.
        if (buffer.m_Position >= buffer.m_Length)
        {
            // A comment has to end in the buffer it began in and can't run on into the including
            // file. This is the one place where Next returns Error to its caller, as the Error of
            // ScanMarkup is caught below.
            if (m_State == State::Comment)
            {
                Token(qkXMLToken::Error, "", 0);
                Message("Unterminated comment");
                m_Ended = true;
                return qkXMLToken::Error;
            }
            if (!PopBuffer())
            {
                m_Ended = true;
                return Token(qkXMLToken::End, "", 0);
            }
            continue;
        }
        qkXMLToken token = qkXMLToken::End;
        switch (m_State)
        {
        case State::Markup:
            token = ScanMarkup(buffer);
            if (token != qkXMLToken::Error) // Error here means: nothing yet, scan on
                return token;
            break;
        case State::Content:
            if (ScanContent(buffer, token))
                return token;
            break;
        case State::Comment:
            if (ScanComment(buffer, token))
                return token;
            break;
        }
    }
}

qkXMLToken qkXMLScanner::ScanMarkup(Buffer& buffer)
{
    const char* text = buffer.m_Text;
    const char* end = text + buffer.m_Length;
    const char* p = text + buffer.m_Position;
    while (p < end && IsXmlBlank(*p))
    {
        buffer.m_Line += *p == '\n';
        ++p;
    }
    // The position must stand on the token's first character before any step below runs: Take and
    // ScanString add the token's length to it, and Unknown reads the character there.
    buffer.m_Position = static_cast<uint32_t>(p - text);
    if (p >= end)
        return qkXMLToken::Error; // the end of the buffer is handled by Next
    const char c = *p;
    switch (c)
    {
    case '<':
        return ScanAngle(buffer, p, end);
    case '?':
        if (p + 1 < end && p[1] == '>')
            return Take(buffer, qkXMLToken::DeclEnd, p, 2);
        return Take(buffer, qkXMLToken::Question, p, 1);
    case '>':
        // Inside the document type, one declaration follows another, so a '>' there must not start
        // content state. The flag lives in the document and is set by ScanAngle at "<!DOCTYPE";
        // the scanner itself never clears it.
        if (!m_Document.m_InDeclarations)
            m_State = State::Content;
        return Take(buffer, qkXMLToken::Close, p, 1);
    case '/':
        if (p + 1 < end && p[1] == '>')
        {
            m_State = State::Content;
            return Take(buffer, qkXMLToken::EmptyClose, p, 2);
        }
        return Unknown(buffer);
    case '=':
        return Take(buffer, qkXMLToken::Equals, p, 1);
    case ':':
        return Take(buffer, qkXMLToken::Colon, p, 1);
    case '[':
        return Take(buffer, qkXMLToken::OpenBracket, p, 1);
    case ']':
        return Take(buffer, qkXMLToken::CloseBracket, p, 1);
    case '(':
        return Take(buffer, qkXMLToken::OpenParen, p, 1);
    case ')':
        return Take(buffer, qkXMLToken::CloseParen, p, 1);
    case ',':
        return Take(buffer, qkXMLToken::Comma, p, 1);
    case '|':
        return Take(buffer, qkXMLToken::Bar, p, 1);
    case '*':
        return Take(buffer, qkXMLToken::Star, p, 1);
    case '+':
        return Take(buffer, qkXMLToken::Plus, p, 1);
    case '"':
        return ScanString(buffer, p, end);
    case '#':
        return ScanHash(buffer, p, end);
    default:
        break;
    }
    if (IsLetter(c) || c == '_' || IsDigit(c))
        return ScanWord(buffer, p, end);
    return Unknown(buffer);
}

// Newlines inside the token aren't counted here, so a caller whose token can span lines has to add
// them to the line number itself, as ScanAngle does for directives.
qkXMLToken qkXMLScanner::Take(Buffer& buffer, qkXMLToken token, const char* start, uint32_t length)
{
    buffer.m_Position += length;
    return Token(token, start, length);
}

// A token that begins with '<': a directive, a declaration keyword, a comment, the document type, the XML
// declaration, or the start of an opening or closing tag.
qkXMLToken qkXMLScanner::ScanAngle(Buffer& buffer, const char* p, const char* end)
{
    // The two directives, written like empty elements: "<", spaces and tabs, the word, blanks, "file",
    // blanks, "=", blanks, all words in any case.
    const char* q = p + 1;
    // Works on a copy of the position, so when the word is there but "file" and '=' don't follow,
    // nothing has been consumed: "<included>" falls through to Open, and the word comes next as a
    // name.
    while (q < end && (*q == ' ' || *q == '\t'))
        ++q;
    qkXMLToken directive = qkXMLToken::End;
    if (StartsWithNoCase(q, end, "include"))
    {
        directive = qkXMLToken::Include;
        q += 7;
    }
    else if (StartsWithNoCase(q, end, "inherits"))
    {
        directive = qkXMLToken::Inherits;
        q += 8;
    }
    if (directive != qkXMLToken::End)
    {
        while (q < end && IsXmlBlank(*q))
            ++q;
        if (StartsWithNoCase(q, end, "file"))
        {
            q += 4;
            while (q < end && IsXmlBlank(*q))
                ++q;
            if (q < end && *q == '=')
            {
                ++q;
                while (q < end && IsXmlBlank(*q))
                    ++q;
                buffer.m_Line += CountNewlines(p, q);
                // The token covers everything up to the value: for <Include file="a.xml"/> it is
                // the 14 characters up to and including '=', and the quoted string comes as the
                // next token.
                return Take(buffer, directive, p, static_cast<uint32_t>(q - p));
            }
        }
    }
    uint32_t length = 0;
    const qkXMLToken declaration = DeclarationKeyword(p, end, length);
    if (length != 0)
        return Take(buffer, declaration, p, length);
    if (StartsWith(p, end, "<!--"))
    {
        // All four characters are passed before the search for the end begins, so the dashes of
        // the opening can't serve as part of "-->". Error makes Next go on in comment state.
        buffer.m_Position += 4;
        m_State = State::Comment;
        return qkXMLToken::Error;
    }
    if (StartsWith(p, end, "<!DOCTYPE"))
    {
        m_Document.m_InDeclarations = true;
        return Take(buffer, qkXMLToken::Doctype, p, 9);
    }
    if (StartsWithNoCase(p, end, "<?xml"))
        return Take(buffer, qkXMLToken::XmlDecl, p, 5);
    if (p + 1 < end && p[1] == '/')
        return Take(buffer, qkXMLToken::OpenClose, p, 2);
    // Any other '<' is taken alone. After "<?" with a word other than xml, the '?' therefore comes
    // as a token of its own.
    return Take(buffer, qkXMLToken::Open, p, 1);
}

// A quoted string; its text is what lies between the quotes.
qkXMLToken qkXMLScanner::ScanString(Buffer& buffer, const char* p, const char* end)
{
    const char* close = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
    // Without a closing quote in this buffer, the opening quote itself is reported as the unknown
    // character, and the input ends there.
    if (close == nullptr)
        return Unknown(buffer);
    const uint32_t length = static_cast<uint32_t>(close + 1 - p);
    buffer.m_Line += CountNewlines(p, close);
    buffer.m_Position += length;
    m_Lexeme = p;
    m_LexemeLength = length;
    m_Text = p + 1;
    // The lexeme includes both quotes and the text leaves them out: "ab" has a lexeme of 4
    // characters and a text of 2, and an empty string has 2 and 0.
    m_TextLength = length - 2;
    return qkXMLToken::String;
}

// A keyword of the declarations that begins with '#'.
qkXMLToken qkXMLScanner::ScanHash(Buffer& buffer, const char* p, const char* end)
{
    // These keywords are matched with case, unlike the directives; a '#' before anything else ends
    // the input.
    if (StartsWith(p, end, "#PCDATA"))
        return Take(buffer, qkXMLToken::PCData, p, 7);
    if (StartsWith(p, end, "#REQUIRED"))
        return Take(buffer, qkXMLToken::Required, p, 9);
    if (StartsWith(p, end, "#IMPLIED"))
        return Take(buffer, qkXMLToken::Implied, p, 8);
    if (StartsWith(p, end, "#FIXED"))
        return Take(buffer, qkXMLToken::Fixed, p, 6);
    return Unknown(buffer);
}

// A number, a keyword of the declarations or a name.
qkXMLToken qkXMLScanner::ScanWord(Buffer& buffer, const char* p, const char* end)
{
    const char c = *p;
    const char* q = p + 1;
    while (q < end && IsNameChar(*q))
        ++q;
    const uint32_t length = static_cast<uint32_t>(q - p);
    // The first character alone decides, so "12ab" is one Number token of length 4. The keywords
    // below must match the whole word with case: "ANY" is a keyword, while "ANYTHING" and "any"
    // are names.
    if (IsDigit(c))
        return Take(buffer, qkXMLToken::Number, p, length);
    // A keyword wins over a name of the same length.
    if (length == 6 && std::memcmp(p, "SYSTEM", 6) == 0)
        return Take(buffer, qkXMLToken::System, p, length);
    if (length == 5 && std::memcmp(p, "EMPTY", 5) == 0)
        return Take(buffer, qkXMLToken::Empty, p, length);
    if (length == 5 && std::memcmp(p, "CDATA", 5) == 0)
        return Take(buffer, qkXMLToken::CData, p, length);
    if (length == 3 && std::memcmp(p, "ANY", 3) == 0)
        return Take(buffer, qkXMLToken::Any, p, length);
    return Take(buffer, qkXMLToken::Name, p, length);
}

// Returns true with a token, or false when only the position or state has changed and Next should
// scan again.
bool qkXMLScanner::ScanContent(Buffer& buffer, qkXMLToken& token)
{
    const char* text = buffer.m_Text;
    const char* end = text + buffer.m_Length;
    const char* p = text + buffer.m_Position;
    if (*p == '<')
    {
        uint32_t length = 0;
        const qkXMLToken declaration = DeclarationKeyword(p, end, length);
        if (length != 0)
        {
            buffer.m_Position += length;
            m_State = State::Markup;
            token = Token(declaration, p, length);
            return true;
        }
        if (StartsWith(p, end, "<!--"))
        {
            buffer.m_Position += 4;
            m_State = State::Comment;
            return false;
        }
        if (p + 1 < end && p[1] == '/')
        {
            buffer.m_Position += 2;
            m_State = State::Markup;
            token = Token(qkXMLToken::OpenClose, p, 2);
            return true;
        }
        // Scanned again in markup state.
        m_State = State::Markup;
        return false;
    }
    const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (lt != nullptr)
    {
        const char* first = p;
        while (first < lt && IsXmlBlank(*first))
            ++first;
        // Lines are counted over the whole stretch up to the '<', including the blanks that are
        // trimmed from the token.
        buffer.m_Line += CountNewlines(p, lt);
        buffer.m_Position = static_cast<uint32_t>(lt - text);
        if (first == lt)
            return false; // a blank text: the '<' is scanned next
        const char* last = lt;
        // Spaces at the end are kept, unlike those at the start: a line break, two spaces,
        // "Hello", a space and a line break give the text "Hello " with 6 characters. The loop
        // stops at the first character that isn't a tab or line end.
        while (last > first && (last[-1] == '\t' || last[-1] == '\n' || last[-1] == '\r'))
            --last;
        token = Token(qkXMLToken::Text, first, static_cast<uint32_t>(last - first));
        return true;
    }
    // After the last '<' of the buffer: blanks are skipped, anything else ends the input.
    while (p < end && IsXmlBlank(*p))
    {
        buffer.m_Line += *p == '\n';
        ++p;
    }
    buffer.m_Position = static_cast<uint32_t>(p - text);
    if (p >= end)
        return false;
    if (StartsWith(p, end, "CDATA"))
    {
        buffer.m_Position += 5;
        token = Token(qkXMLToken::CData, p, 5);
        return true;
    }
    token = Unknown(buffer);
    return true;
}

bool qkXMLScanner::ScanComment(Buffer& buffer, qkXMLToken& token)
{
    const char* text = buffer.m_Text;
    const char* end = text + buffer.m_Length;
    for (const char* p = text + buffer.m_Position; p < end; ++p)
    {
        const char c = *p;
        if (c == '\n')
            ++buffer.m_Line;
        else if (c == '-' && StartsWith(p, end, "-->"))
        {
            buffer.m_Position = static_cast<uint32_t>(p + 3 - text);
            // Content state follows whichever state the comment began in; from there the next '<'
            // leads back to markup.
            m_State = State::Content;
            return false;
        }
        else if (c == 'C' && StartsWith(p, end, "CDATA"))
        {
            // The state stays Comment, so the next call goes on searching for "-->" right behind
            // this word.
            buffer.m_Position = static_cast<uint32_t>(p + 5 - text);
            token = Token(qkXMLToken::CData, p, 5);
            return true;
        }
        else if (c == '<')
        {
            // A declaration keyword ends the comment state without a "-->", while any other '<' is
            // skipped like the rest of the comment.
            uint32_t length = 0;
            const qkXMLToken declaration = DeclarationKeyword(p, end, length);
            if (length != 0)
            {
                buffer.m_Position = static_cast<uint32_t>(p + length - text);
                m_State = State::Markup;
                token = Token(declaration, p, length);
                return true;
            }
        }
    }
    // No end was found. The state is still Comment, so Next sees the used-up buffer and reports
    // the unterminated comment.
    buffer.m_Position = buffer.m_Length;
    return false;
}
