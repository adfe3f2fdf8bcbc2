// qkXMLScanner: the longest-match scanner of XML text, with its three start states and its stack of inputs.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkXML;

// The tokens of the XML language.
enum class qkXMLToken : uint8_t
{
    End,   // the end of the input (also after an unknown character)
    Error, // a fault the scanner has already reported; the parse fails
    Include,
    Inherits,
    ElementDecl,
    AttlistDecl,
    EntityDecl,
    Doctype,
    System,
    PCData,
    Required,
    Implied,
    Fixed,
    Empty,
    Any,
    CData,
    XmlDecl,
    Open,      // "<"
    OpenClose, // "</"
    DeclEnd,   // "?>"
    Equals,
    Colon,
    OpenBracket,
    CloseBracket,
    OpenParen,
    CloseParen,
    Comma,
    Bar,
    Star,
    Plus,
    Question,
    Close,      // ">"
    EmptyClose, // "/>"
    String,
    Name,
    Number,
    Text,
};

// Scans the text given to the parser and the included files, each a buffer on a stack: the buffer being
// scanned plus up to 15 suspended ones. Markup state reads tags and declarations, content state the text
// between tags, comment state skips comments. Token texts point into the current buffer and stay valid
// until the next call of Next. Faults are reported through the parser's message function.
class qkXMLScanner
{
public:
    enum : uint32_t
    {
        MaxBuffers = 16
    };
    enum class State : uint8_t
    {
        Markup,
        Content,
        Comment,
    };
    // Receives the scanner's messages (the parser formats and reports them).
    typedef void (*MessageSink)(void* user, const char* message);

    qkXMLScanner(qkXML& document, MessageSink sink, void* user);
    ~qkXMLScanner();
    qkXMLScanner(const qkXMLScanner&) = delete;
    qkXMLScanner& operator=(const qkXMLScanner&) = delete;

    // Pushes a buffer holding a copy of the text, in markup state. False when the stack is full or memory
    // was refused.
    bool Push(const char* text, uint32_t length, const char* fileName, bool outermost, bool inherits);
    // Frees every buffer.
    void Clear();

    qkXMLToken Next();

    // The text of the last token: its characters as matched, or the value of a string or a text.
    const char* GetText() const { return m_Text; }
    uint32_t GetTextLength() const { return m_TextLength; }
    // The lexeme of the last token as matched (for messages).
    const char* GetLexeme() const { return m_Lexeme; }
    uint32_t GetLexemeLength() const { return m_LexemeLength; }

    uint32_t GetDepth() const { return m_Count; }
    const char* GetFileName() const;
    const char* GetFileName(uint32_t index) const;
    int32_t GetLine() const;
    uint32_t GetInheritanceLevel() const { return m_InheritanceLevel; }
    State GetState() const { return m_State; }

private:
    struct Buffer
    {
        char* m_Text = nullptr; // a private copy followed by two zero bytes
        uint32_t m_Length = 0;
        uint32_t m_Position = 0;
        int32_t m_Line = 1;
        qkString m_FileName;
        bool m_Outermost = false;
        bool m_Inherits = false;
    };

    qkXMLToken ScanMarkup(Buffer& buffer);
    // The steps of the markup scanner, each from the token's first character at p; Take moves past a token
    // of the given length.
    qkXMLToken Take(Buffer& buffer, qkXMLToken token, const char* start, uint32_t length);
    qkXMLToken ScanAngle(Buffer& buffer, const char* p, const char* end);
    qkXMLToken ScanString(Buffer& buffer, const char* p, const char* end);
    qkXMLToken ScanHash(Buffer& buffer, const char* p, const char* end);
    qkXMLToken ScanWord(Buffer& buffer, const char* p, const char* end);
    // Content state: a text, a blank text, or what follows it.
    bool ScanContent(Buffer& buffer, qkXMLToken& token);
    bool ScanComment(Buffer& buffer, qkXMLToken& token);
    qkXMLToken Unknown(Buffer& buffer);
    qkXMLToken Token(qkXMLToken token, const char* start, uint32_t length);
    // Ends the current buffer; false at the end of the outermost one.
    bool PopBuffer();
    void Message(const char* format, ...) __attribute__((format(printf, 2, 3)));

    qkXML& m_Document;
    MessageSink m_Sink;
    void* m_User;
    Buffer m_Buffers[MaxBuffers];
    uint32_t m_Count = 0;
    uint32_t m_InheritanceLevel = 0;
    State m_State = State::Markup;
    bool m_Ended = false;
    const char* m_Text = "";
    uint32_t m_TextLength = 0;
    const char* m_Lexeme = "";
    uint32_t m_LexemeLength = 0;
};
