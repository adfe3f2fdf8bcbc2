// qkInstruction: the instruction registry, the line and file interpreter, the help listing and the core's
// own instructions.
#include "qkInstruction.h"

#include "coTools.h"
#include "qkFileSystem.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkVString.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// Turns lines of text into calls of registered functions. A line is split into words, the first is
// lower-cased and looked up in the table, the parameter count is checked against the record, and
// the function gets the words. A file is read whole and its lines go through the same path; an
// include instruction comes back in through the shared instance and opens the next file, with a
// depth counter to end the recursion. InitDecodeInstruction has to run first, since it sets that
// instance and enters the core instructions.
qkInstruction* s_Instance = nullptr;

// The parameters of a line, each followed by one space.
qkString JoinParameters(const qkVString& words)
{
    // Starts at 1 to leave out the instruction's own word: "qkPrint a b" gives "a b ".
    qkString joined = "";
    for (size_t i = 1; i < words.size(); ++i)
    {
        joined.Append(words[i]);
        joined.AppendChar(' ');
    }
    return joined;
}

// A text already at or past the length stays whole, so a long name pushes its columns to the right
// instead of being cut.
void PadTo(qkString& text, uint32_t length)
{
    while (text.GetLength() < length)
        text.AppendChar(' ');
}

void PrintInstruction(const qkVString& words)
{
    const qkString text = JoinParameters(words);
    // The text goes through "%s" so that a percent sign typed in it is printed and not read as a
    // format.
    qkREPORT(qkERR_TRACE, "%s", text.c_str());
}

void IncludeInstruction(const qkVString& words)
{
    // All the parameters make up one file name, so a name with a space in it, split by the line
    // parser, is put together again.
    qkString name = JoinParameters(words);
    // The joined name ends with the separating space, which no file name on the disk carries.
    name.TrimRightWhitespace();
    if (qkInstruction* instructions = qkInstruction::Get())
        instructions->ExecuteFile(name);
}

// Appends a name to one of the library's lists; a list that cannot grow keeps what it had.
void AppendName(qkVString& list, const qkString& name)
{
    // Catching here lets the instruction file that is running go on with its next line.
    try
    {
        list.push_back(name);
    }
    catch (const std::bad_alloc&)
    {
        qkREPORT(qkERR_FAILED, "No memory to add %s", name.c_str());
    }
}

void DataLibPathInstruction(const qkVString& words)
{
    // The table entry asks for exactly one parameter and ExecuteLine checks the count before the
    // call, so words[1] exists.
    AppendName(qkGetSearchFolders(), words[1]);
}

void AddZipFileInstruction(const qkVString& words)
{
    AppendName(qkGlobals::GetAddedArchives(), words[1]);
}

void HelpInstruction(const qkVString& words)
{
    qkInstruction* instructions = qkInstruction::Get();
    if (instructions == nullptr)
        return;
    qkString fileName = "intruction.txt";
    if (words.size() > 1)
    {
        fileName = words[1];
        qkString extension;
        qkGetExtension(extension, fileName);
        // A name given without an extension gets one: "Help list" writes list.txt, while "Help
        // list.log" keeps its name.
        if (extension.IsEmpty())
            fileName.Append(".txt");
    }
    instructions->WriteHelp(fileName);
}

// The two numbers are the least and the most parameters, with -1 for no upper limit. The functions
// index the words on the strength of these limits, so lowering a minimum means changing the
// function too. New entries go before the last row, whose null function ends the registration.
const qkInstructionDesc s_CoreInstructions[] = {
    {"qkPrint", PrintInstruction, 1, -1, "Display the parameters as a trace"},
    {"qkInclude", IncludeInstruction, 1, -1, "Decode each file given by argument"},
    {"qkDataLibPath", DataLibPathInstruction, 1, 1, "Add the path of the data for qkLib : qkDataLibPath <Path>"},
    {"qkAddZipFile", AddZipFileInstruction, 1, 1,
     "Add zip file into the path of the data for qkLib : qkAddZipFile <File>.zip"},
    {"Help", HelpInstruction, 0, 1, "ecrit la liste des instructions dans un fichier : qkInstruction [File]"},
    {"qkEndOfList", nullptr, 0, -1, ""},
};

// Counts one more open instruction file for as long as it runs.
class NestingScope
{
public:
    explicit NestingScope(uint32_t& depth) : m_Depth(depth) { ++m_Depth; }
    // The destructor counts down on each way out of the scope, an exception included. Copying is
    // deleted because a copy would count down a second time.
    ~NestingScope() { --m_Depth; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    uint32_t& m_Depth;
};

} // namespace

qkInstruction::qkInstruction() : m_Table(100) {}

qkInstruction::~qkInstruction()
{
    // The table holds plain pointers and the registry owns the records, so they are deleted before
    // the nodes go.
    for (auto& node : m_Table)
        qkDELETE(node.m_Value);
    m_Table.Clear();
    // A registry made apart from the shared one leaves the shared pointer alone when it is
    // destroyed.
    if (s_Instance == this)
        s_Instance = nullptr;
}

qkInstruction* qkInstruction::Get()
{
    return s_Instance;
}

void qkInstruction::Register(const qkInstructionDesc& descriptor)
{
    Record* record = qkNEW(qkMEM_CAT_DEFAULT, Record);
    if (record == nullptr)
        return;
    record->m_Function = descriptor.m_Function;
    record->m_MinParameters = descriptor.m_MinParameters;
    record->m_MaxParameters = descriptor.m_MaxParameters;
    // The descriptor's fields are fixed arrays: a name or help that fills its array is cut at its end.
    char help[sizeof(descriptor.m_Help) + 1] = {};
    // The whole array is copied, terminator or not; the extra zeroed byte ends a text that uses
    // all 256 characters.
    std::copy(descriptor.m_Help, descriptor.m_Help + sizeof(descriptor.m_Help), help);
    record->m_Help = help;
    char name[sizeof(descriptor.m_Name) + 1] = {};
    std::copy(descriptor.m_Name, descriptor.m_Name + sizeof(descriptor.m_Name), name);
    qkString key = name;
    key.MakeLower();
    auto* node = m_Table.FindOrInsert(key);
    if (node == nullptr)
    {
        // The record is not in the table yet, so it has to be freed here.
        qkDELETE(record);
        return;
    }
    // For a name registered again this frees the old record, so a pointer that Find gave for it
    // earlier must no longer be used.
    qkDELETE(node->m_Value);
    node->m_Value = record;
}

void qkInstruction::RegisterTable(const qkInstructionDesc* table)
{
    // The null function ends the walk, not the name in that row; a null table registers nothing.
    for (; table != nullptr && table->m_Function != nullptr; ++table)
        Register(*table);
}

// The record stays the registry's own and lasts until the name is registered again or the registry
// is destroyed. An unknown name gives null.
const qkInstruction::Record* qkInstruction::Find(const char* name) const
{
    qkString key = name;
    key.MakeLower();
    const auto* node = m_Table.Find(key);
    return node != nullptr ? node->m_Value : nullptr;
}

bool qkInstruction::ExecuteLine(const qkString& line)
{
    qkPROBASE_SCOPE("qkInstruction::ExecuteLine()");
    qkVString words;
    words.ParseTokens(line, 0);
    if (words.empty())
        return false;
    // Lower-cases a copy, so the function still sees its word as typed.
    qkString name = words[0];
    name.MakeLower();
    const auto* node = m_Table.Find(name);
    if (node == nullptr)
    {
        // With a default handler set, an unknown name is not reported and the line counts as run,
        // whatever the handler made of it.
        if (m_DefaultHandler != nullptr)
        {
            m_DefaultHandler(words);
            return true;
        }
        qkREPORT(qkERR_TRACE, "Code inconnu: %s", line.c_str());
        return false;
    }
    const Record& record = *node->m_Value;
    // The instruction's word is not counted: "Help a b" has 2 parameters, above its maximum of 1,
    // and is refused.
    const int32_t count = static_cast<int32_t>(words.size() - 1);
    if (count < record.m_MinParameters)
    {
        qkREPORT(qkERR_TRACE, "Not enough parameters for %s: %d parameters entered, %d required", name.c_str(), count,
                 record.m_MinParameters);
        return false;
    }
    // The -1 has to be tested first, as any count is greater than -1 and would be refused.
    if (record.m_MaxParameters != -1 && count > record.m_MaxParameters)
    {
        qkREPORT(qkERR_TRACE, "Too much parameters for %s: %d parameters entered, max %d", name.c_str(), count,
                 record.m_MaxParameters);
        return false;
    }
    // The record is not read after this call, so a function may register its own name anew.
    record.m_Function(words);
    return true;
}

bool qkInstruction::ExecuteFile(const qkString& fileName)
{
    qkPROBASE_SCOPE("qkInstruction::ExecuteFile()");
    // Tested before the file is read. A file that includes itself runs at depths 1 to 16; the next
    // include is refused, and the 16 open ones then carry on with their remaining lines.
    if (m_FileNesting >= MaxFileNesting)
    {
        qkREPORT(qkERR_WARNING, "qkInstruction::ExecuteFile -> %s not run: instruction files nested more than %u deep",
                 fileName.c_str(), static_cast<uint32_t>(MaxFileNesting));
        return false;
    }
    qkString text;
    if (!coReadTextFile(text, fileName))
    {
        qkREPORT(qkERR_FAILED, "Can't read %s", fileName.c_str());
        return false;
    }
    // Counts from here, after the read, so a file that could not be read leaves the depth
    // unchanged.
    NestingScope nesting(m_FileNesting);
    ExecuteText(text);
    return true;
}

void qkInstruction::ExecuteText(const qkString& source)
{
    qkString text = source;
    text.RemoveComments("//");
    text.RemoveEmptyLines();
    qkVString lines;
    lines.Split(text, 0, '\n');
    // The lines belong to this call, so an included file runs to its end and the remaining lines
    // here then follow.
    for (qkString& line : lines)
    {
        line.TrimRightWhitespace();
        ExecuteLine(line);
    }
}

void qkInstruction::GetHelpText(qkString& out) const
{
    out = "";
    qkVString lines;
    for (const auto& node : m_Table)
    {
        const Record& record = *node.m_Value;
        qkString line = node.m_Key;
        // Columns: "qkprint" is padded to 20 characters, " (1,-1) " brings it to 28, and the
        // second padding to 32, where the help starts.
        PadTo(line, 20);
        char counts[48];
        std::snprintf(counts, sizeof(counts), " (%d,%d) ", record.m_MinParameters, record.m_MaxParameters);
        line.Append(counts);
        PadTo(line, 32);
        line.Append(record.m_Help);
        line.AppendChar('\n');
        lines.push_back(line);
    }
    // Each line begins with its name, so sorting whole lines orders the listing by instruction,
    // whatever the table's order.
    std::sort(lines.begin(), lines.end(), qkStringLess());
    for (const qkString& line : lines)
        out.Append(line);
}

void qkInstruction::WriteHelp(const qkString& fileName) const
{
    qkString text;
    GetHelpText(text);
    text.WriteToTextFile(fileName.c_str());
}

void InitDecodeInstruction()
{
    if (s_Instance != nullptr)
    {
        qkREPORT(qkERR_WARNING_ZERO, "InitDecodeInstruction appelé deux fois");
        return;
    }
    qkInstruction* instructions = qkNEW(qkMEM_CAT_DEFAULT, qkInstruction);
    // Without memory the shared pointer stays null, which the instructions that use Get test for.
    if (instructions == nullptr)
        return;
    s_Instance = qkGlobals::AddSingleton(instructions);
    instructions->RegisterTable(s_CoreInstructions);
}
