// Fuzz target of the XML parser: parse with fixed included files, save, parse the saved text again, compare.
#include "FuzzHarness.h"
#include "qkXML.h"
#include "qkXMLAttribute.h"
#include "qkXMLNode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The files an input may include or inherit from, by the name as written.
struct FixedFile
{
    const char* m_Name;
    const char* m_Text;
};
// Besides plain content the table holds an empty file, a two-step inheritance (base2.xml on
// base.xml), a file that includes itself, a DTD and an unclosed element. Serve answers for
// self.xml every time it is asked, so ending that recursion is up to the parser.
const FixedFile kFiles[] = {
    {"inc.xml", "<i>1</i><j k=\"v\"/>"},
    {"empty.xml", ""},
    {"base.xml", "<x>1</x><y a=\"1\" b=\"2\"/><z><w>3</w></z><v/>"},
    {"base2.xml", "<Inherits file=\"base.xml\"/><x>2</x><u>5</u>"},
    {"self.xml", "<s/><include file=\"self.xml\"/>"},
    {"dtd.xml", "<!ENTITY e \"v\"><!ELEMENT a ANY>"},
    {"bad.xml", "<a>"},
};

// Answers from the table alone, by exact name, so that an input cannot make this callback read the
// disk. An unknown name is refused with false.
bool Serve(qkXML*, qkString& text, const char*, const char* name, uint32_t, void*)
{
    for (const FixedFile& file : kFiles)
        if (std::strcmp(file.m_Name, name) == 0)
        {
            text = file.m_Text;
            return true;
        }
    return false;
}

// The trees are equal when names, values, attributes and their order are.
bool SameTree(const qkXMLNode& a, const qkXMLNode& b, std::string& where)
{
    // Walks both child lists in step and goes down into each pair. The name of the last element
    // reached stays in the caller's string for the failure message.
    const qkXMLNode* x = a.GetFirstChild();
    const qkXMLNode* y = b.GetFirstChild();
    for (; x != nullptr && y != nullptr; x = x->GetNextSibling(), y = y->GetNextSibling())
    {
        where = x->GetName();
        if (std::strcmp(x->GetName(), y->GetName()) != 0 || std::strcmp(x->GetValue(), y->GetValue()) != 0)
            return false;
        // Attributes count only where both elements save them, since those that are not saved
        // cannot come back from the text. Level 0 is compared whatever the flag says.
        const bool xa = x->IsSaveAttributes() || x->GetLevel() == 0;
        const bool ya = y->IsSaveAttributes() || y->GetLevel() == 0;
        if (xa && ya)
        {
            // Equal counts also keep the index below valid for both elements.
            if (x->GetAttributeCount() != y->GetAttributeCount())
                return false;
            for (uint32_t i = 0; i < x->GetAttributeCount(); ++i)
                if (std::strcmp(x->GetAttribute(i)->GetName(), y->GetAttribute(i)->GetName()) != 0 ||
                    std::strcmp(x->GetAttribute(i)->GetValue(), y->GetAttribute(i)->GetValue()) != 0)
                    return false;
        }
        if (!SameTree(*x, *y, where))
            return false;
    }
    // The loop stops at the end of the shorter list: three children against two leave x set, and
    // the trees differ.
    return x == nullptr && y == nullptr;
}

void Run(const uint8_t* data, size_t size);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Reports go nowhere: a message box or a log line per input would only slow the run.
    FuzzSilenceReports({qkERR_CORRUPT_DATA, qkERR_WARNING_ZERO, qkERR_TRACE});
    if (size > (1u << 20))
        return 0;
    Run(data, size);
    return 0;
}

namespace {

void Run(const uint8_t* data, size_t size)
{
    qkXML first;
    // Refused input is a normal outcome, but it must leave the document without elements.
    if (!first.XML_Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), Serve, nullptr))
    {
        if (first.GetFirstChild() != nullptr)
        {
            std::fprintf(stderr, "a failed parse left elements\n");
            std::abort();
        }
        return;
    }
    // Tells the writer whether the document names a base file; the flag is read from the parsed
    // document, not from the input text.
    const bool inherits = !first.GetBaseFileName().IsEmpty();
    qkString saved;
    if (!first.XML_SaveToBuffer(saved, inherits, false))
    {
        std::fprintf(stderr, "the document could not be written\n");
        std::abort();
    }
    qkXML second;
    // Here a refusal is fatal, unlike in the first parse, because the text comes from the writer
    // itself. Serve is passed again for files the saved text may still name.
    if (!second.XML_Parse(saved.c_str(), saved.GetLength(), Serve, nullptr))
    {
        std::fprintf(stderr, "the saved text does not parse:\n%s\n", saved.c_str());
        std::abort();
    }
    std::string where;
    if (!SameTree(first, second, where))
    {
        std::fprintf(stderr, "the saved text gives another tree (at %s):\n%s\n", where.c_str(), saved.c_str());
        std::abort();
    }
}

} // namespace
