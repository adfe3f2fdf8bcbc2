// qkXML: an XML document, read from a file or text with includes and inheritance, and written back.
#pragma once

#include "qkXMLNode.h"

#include <cstdint>

class qkXMLDTD;

// The document is the invisible top node whose children are the top-level elements. A document may inherit
// from a base file: the base's elements are read first (at a higher level) and the document's own override
// them; writing in inherits mode puts out only what the document itself defines, after a line naming the
// base file. Parsing is done by qkXMLParser, one document at a time.
class qkXML : public qkXMLNode
{
public:
    // Supplies the text of an included file instead of the disk: true with a text includes it, true with an
    // empty text includes nothing, false fails the include. Level is the inheritance level the file is read
    // at (the current one plus one for "Inherits", 0 for "include" and an external document type).
    typedef bool (*IncludeHook)(qkXML* document, qkString& text, const char* resolvedPath, const char* name,
                                uint32_t level, void* hookValue);

    qkXML();
    ~qkXML() override;

    // Reads the file (in the mounted archives or on disk, in text mode) and parses it; false with an empty
    // document when the file cannot be read or does not parse.
    bool XML_InitFromFile(const char* fileName, IncludeHook hook = nullptr, void* hookValue = nullptr);
    // Parses a text into the document; on failure the document is emptied and false returned.
    bool XML_Parse(const char* text, IncludeHook hook = nullptr, void* hookValue = nullptr);
    // The same for a text of a given length, which may hold zero bytes (they are refused as characters).
    bool XML_Parse(const char* text, uint32_t length, IncludeHook hook, void* hookValue);
    // Clears the document; keeps the base file name and the overloading and error flags.
    void XML_Reset();

    // Builds the text and replaces the file with it. The old file stays as it was until the new text has
    // been written whole to a temporary file beside it, which then takes its place.
    bool XML_SaveAs(const char* fileName, bool inheritsMode = true, bool compact = false);
    // Builds the document's text: the XML declaration line (unless compact), the inherits line (in inherits
    // mode, when the document has a base file) and the top-level elements.
    bool XML_SaveToBuffer(qkString& out, bool inheritsMode = true, bool compact = false);

    // The document-type tables, made on first use.
    qkXMLDTD* GetDTD();

    // Token texts of the parser come from this pool and go back to it, so that a parse stops allocating
    // strings once the pool has grown.
    qkString* XML_GetTempString();
    void XML_ReleaseTempString(qkString* text);

    bool GetPath(qkString& out) const override;
    void XML_NodeReset() override;

    const qkString& GetFileName() const { return m_FileName; }
    const qkString& GetBaseFileName() const { return m_BaseFileName; }
    bool IsOverloading() const { return m_Settings->m_Overloading; }
    bool HasError() const { return m_Settings->m_Error; }
    const qkString& GetLastError() const { return m_Settings->m_LastError; }
    uint32_t GetTempStringCount() const { return m_TempCount; }

private:
    friend class qkXMLParser;
    friend class qkXMLScanner;

    bool ParseText(const char* text, uint32_t length, IncludeHook hook, void* hookValue, bool textHasNoZero);
    // Frees every temporary string.
    void FreeTempStrings();

    qkString m_FileName;
    qkString m_BaseFileName;
    qkXMLSettings m_OwnSettings;
    qkXMLDTD* m_DTD = nullptr;
    bool m_OwnsDTD = false;
    // Temporary strings: every one made (stable addresses) and the ones given back.
    qkString** m_TempAll = nullptr;
    uint32_t m_TempCount = 0;
    uint32_t m_TempCapacity = 0;
    qkString** m_TempFree = nullptr;
    uint32_t m_TempFreeCount = 0;
    qkXMLNode m_Scratch;
    qkXMLNode* m_Current = nullptr;
    bool m_InDeclarations = false;
};
