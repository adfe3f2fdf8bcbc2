// qkXMLParser: the parser of XML text into a qkXML document, with includes, inheritance and declarations.
#pragma once

#include "qkXML.h"
#include "qkXMLScanner.h"

#include <cstdint>

class qkXMLNode;

// Reads the token stream of qkXMLScanner by the grammar of the XML language (a subset of XML with the
// include and inherits directives and a small document-type grammar) and builds the element tree in the
// document. Open elements are kept on an explicit stack, so that nesting costs no machine stack; a parse
// fails with a clear message instead of recursing without end. One parser serves one parse.
class qkXMLParser
{
public:
    enum : uint32_t
    {
        // The parser's stack holds two entries for the document and three for each open element.
        MaxStackEntries = 10000,
        InitialStackEntries = 200,
    };

    qkXMLParser() = default;
    ~qkXMLParser();
    qkXMLParser(const qkXMLParser&) = delete;
    qkXMLParser& operator=(const qkXMLParser&) = delete;

    // Parses the text into the document; the outermost name stands for the text in messages and is the
    // folder that included names are resolved against. 0 on success, non-zero on failure.
    // A text whose length was measured up to its terminator holds no zero byte, so it need not be searched
    // for one (textHasNoZero).
    int Parse(qkXML& document, const char* text, uint32_t length, const char* outermostName, qkXML::IncludeHook hook,
              void* hookValue, bool textHasNoZero = false);

private:
    enum class IncludeKind : uint8_t
    {
        Include,
        Inherits,
        DocumentType,
    };
    struct OpenElement
    {
        qkXMLNode* m_Node;
        const qkString* m_Name;
    };

    bool ParseDocument();
    bool ParseXmlDeclaration();
    bool ParseDeclaration();
    bool ParseContentModel();
    bool ParseParticle();
    bool ParseBody();
    // The steps of the body: an opening tag, its attributes, the text of its element, a closing tag.
    bool ParseOpenTag();
    bool ParseAttributes(qkXMLNode& scratch);
    bool ParseElementText(qkXMLNode& element);
    bool ParseCloseTag();
    // Reads a tag name (simple names joined by colons) and interns its last part.
    bool ParseTagName(const qkString*& name);
    // The directive's file name (after the directive token), its "/>", then the include itself.
    bool ParseDirective(IncludeKind kind);
    // False when the parse has to end (the caller reports which include failed).
    bool Include(const char* name, IncludeKind kind);

    void Advance() { m_Token = m_Scanner->Next(); }
    bool Expect(qkXMLToken token);
    bool SyntaxError();
    // Reports a message of the parse (see the scanner's messages) and marks the document's error.
    void Message(const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void ScannerMessage(void* user, const char* message);
    // The current token's text as a temporary string of the document, the five predefined entities decoded
    // when asked.
    qkString* TakeText(bool decode);
    void Release(qkString* text);
    bool PushOpen(qkXMLNode* node, const qkString* name);

    qkXML* m_Document = nullptr;
    qkXMLScanner* m_Scanner = nullptr;
    qkXML::IncludeHook m_Hook = nullptr;
    void* m_HookValue = nullptr;
    qkXMLToken m_Token = qkXMLToken::End;
    OpenElement* m_Open = nullptr;
    uint32_t m_OpenCount = 0;
    uint32_t m_OpenCapacity = 0;
    bool m_Failed = false;
};
