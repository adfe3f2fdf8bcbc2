// qiKeyTranslator: the virtual-key names and the key files.
#include "qiKeyTranslator.h"

#include "ReadUnicodeTextFile.h"
#include "coTools.h"
#include "qkCString.h"
#include "qkGlobals.h"
#include "qkInstruction.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qkVString.h"

#include <cstdio>

// Fills and searches two groups of tables: key names indexed by virtual-key code, built by the
// constructor, and descriptions, flags and characters indexed by scan code, filled from key files.
// Create publishes the object through the static pointer, by which the console instruction later
// reaches it. A key file passes through ReadKeyText, which yields 8-bit text, then loses its
// comments and empty lines and is split into words line by line. Loading does not clear the tables
// first, so a second file overrides just the codes it lists and leaves the others as they were.
qiKeyTranslator* qiKeyTranslator::s_Translator = nullptr;

namespace {

void KeyLoadInstruction(const qkVString& words)
{
    // The destructor clears this pointer but does not withdraw the instruction, so a late call has
    // to find null and do nothing.
    qiKeyTranslator* translator = qiKeyTranslator::Get();
    if (translator != nullptr && words.size() > 1)
        translator->LoadKeyFile(words[1].c_str());
}

const qkInstructionDesc kInstructions[] = {
    {"qiKeyLoad", KeyLoadInstruction, 1, 1, "qiKeyLoad Filename"},
    {"", nullptr, 0, 0, ""},
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Any other character counts as 0 without a report, so "0xG5" is read as code 5.
    return 0;
}

// The file's text: 8-bit as it stands, or a UTF-16 file (with its byte-order mark) cut to 8 bits.
bool ReadKeyText(const char* path, qkString& text)
{
    if (!coReadTextFile(text, qkString(path)))
        return false;
    // Compared as unsigned bytes: where char is signed, 0xFF would read as -1 and no byte-order
    // mark would match.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    if (text.GetLength() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
    {
        qkUniString wide;
        if (!ReadUnicodeTextFile(wide, qkString(path)))
            return false;
        text = qkToNarrow(wide);
        // The 16-bit text keeps its carriage returns; the 8-bit text mode drops them.
        qkString clean;
        // Only a carriage return directly before a line feed is dropped; a lone one stays in the
        // text.
        for (uint32_t i = 0; i < text.GetLength(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.GetLength() && text[i + 1] == '\n'))
                clean.AppendChar(text[i]);
        text = clean;
    }
    return true;
}

} // namespace

qiKeyTranslator::qiKeyTranslator()
{
    for (qkString& description : m_Descriptions)
        description.Assign("NoName");
    BuildKeyNames();
}

qiKeyTranslator::~qiKeyTranslator()
{
    // Destroying a translator that is not the published one must leave the published pointer
    // alone.
    if (s_Translator == this)
        s_Translator = nullptr;
}

qiKeyTranslator* qiKeyTranslator::Create()
{
    qiKeyTranslator* translator = qkNEW(32, qiKeyTranslator);
    if (translator == nullptr)
        return nullptr;
    s_Translator = translator;
    qkGlobals::AddSingleton(translator);
    if (qkInstruction::Get() != nullptr)
        qkInstruction::Get()->RegisterTable(kInstructions);
    return translator;
}

void qiKeyTranslator::BuildKeyNames()
{
    // The placeholder also matches in FindKeyByName: a search for "-" returns 0, the first code
    // without a name of its own.
    for (qkString& name : m_KeyNames)
        name.Assign("-");
    struct Named
    {
        uint8_t m_Code;
        const char* m_Name;
    };
    static const Named kNames[] = {
        {0x08, "BACK"},     {0x09, "TAB"},    {0x0D, "RETURN"},   {0x13, "PAUSE"},   {0x14, "CAPITAL"},
        {0x1B, "ESCAPE"},   {0x20, "SPACE"},  {0x21, "PRIOR"},    {0x22, "NEXT"},    {0x23, "END"},
        {0x24, "HOME"},     {0x25, "LEFT"},   {0x26, "UP"},       {0x27, "RIGHT"},   {0x28, "DOWN"},
        {0x2D, "INSERT"},   {0x2E, "DELETE"}, {0x5B, "LWIN"},     {0x5C, "RWIN"},    {0x5D, "APPS"},
        {0x6A, "MULTIPLY"}, {0x6B, "ADD"},    {0x6D, "SUBTRACT"}, {0x6E, "DECIMAL"}, {0x6F, "DIVIDE"},
        {0x90, "NUMLOCK"},  {0x91, "SCROLL"}, {0xA0, "LSHIFT"},   {0xA1, "RSHIFT"},  {0xA2, "LCONTROL"},
        {0xA3, "RCONTROL"}, {0xA4, "LMENU"},  {0xA5, "RMENU"},
    };
    for (const Named& entry : kNames)
        m_KeyNames[entry.m_Code].Assign(entry.m_Name);
    char text[16];
    for (int c = '0'; c <= '9'; ++c)
    {
        std::snprintf(text, sizeof(text), "%c", c);
        m_KeyNames[c].Assign(text);
    }
    for (int c = 'A'; c <= 'Z'; ++c)
    {
        std::snprintf(text, sizeof(text), "%c", c);
        m_KeyNames[c].Assign(text);
    }
    for (int i = 0; i <= 9; ++i)
    {
        std::snprintf(text, sizeof(text), "NUMPAD%d", i);
        m_KeyNames[0x60 + i].Assign(text);
    }
    // The base is 0x6F because i starts at 1: F1 lands on 0x70 and F12 on 0x7B.
    for (int i = 1; i <= 12; ++i)
    {
        std::snprintf(text, sizeof(text), "F%d", i);
        m_KeyNames[0x6F + i].Assign(text);
    }
}

uint8_t qiKeyTranslator::FindKeyByName(const char* name) const
{
    if (name == nullptr)
        return 255;
    // The search stops before 255 because that value is the answer for "not found".
    for (uint32_t code = 0; code < 255; ++code)
        if (qkStrICmp(m_KeyNames[code].c_str(), name) == 0)
            return static_cast<uint8_t>(code);
    return 255;
}

bool qiKeyTranslator::LoadKeyFile(const char* path)
{
    qkString text;
    if (path == nullptr || !ReadKeyText(path, text))
    {
        qkREPORT(0xFFFFFFFFu, "Can't read %s", path != nullptr ? path : "");
        return false;
    }
    text.RemoveComments("//");
    text.RemoveEmptyLines();
    qkVString lines;
    lines.ReadLines(text, 0);
    for (const qkString& line : lines)
    {
        qkVString words;
        words.ParseTokens(line, 0);
        // Seven words are needed because words[6] is read below, and four characters because the
        // code is taken from the third and fourth. A line that fails is reported and skipped, and
        // the rest of the file still loads.
        if (words.size() < 7 || words[0].GetLength() < 4)
        {
            qkREPORT(0u, "Erreur de syntaxe dans le fichier Key: %s", path);
            continue;
        }
        // The first two characters are passed over unchecked: "0x1E" gives 1 * 16 + 14 = 30.
        const uint8_t code = static_cast<uint8_t>(HexDigit(words[0][2]) * 16 + HexDigit(words[0][3]));
        m_Descriptions[code] = words[3];
        int32_t flag = 0;
        uint32_t position = 0;
        words[6].qkParseNextInt(flag, position);
        m_Flags[code] = flag == 1 ? 1 : 0;
        // The characters are optional. A line of seven words keeps those of an earlier load; a
        // missing second or third character repeats the first.
        if (words.size() >= 8)
        {
            const uint8_t first = static_cast<uint8_t>(words[7][0]);
            m_Characters[0][code] = first;
            m_Characters[1][code] = words.size() >= 9 ? static_cast<uint8_t>(words[8][0]) : first;
            m_Characters[2][code] = words.size() >= 10 ? static_cast<uint8_t>(words[9][0]) : first;
        }
    }
    // Set after the lines, so the space key yields a blank whatever the file gives for its scan
    // code.
    for (uint32_t i = 0; i < 3; ++i)
        m_Characters[i][SpaceScanCode] = ' ';
    return true;
}
