// qkInstruction: the registry of named instructions, and the running of instruction lines and files.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkVirtualBase.h"

#include <cstdint>

class qkVString;

// The function of an instruction, called with the words of the line: the instruction's own word first, as
// typed, then its parameters.
typedef void (*qkInstructionFunction)(const qkVString& words);

// One entry of the static instruction tables that subsystems register. A table ends with the first entry
// whose function is null.
struct qkInstructionDesc
{
    char m_Name[32];
    qkInstructionFunction m_Function;
    int32_t m_MinParameters;
    int32_t m_MaxParameters; // -1: no upper limit
    char m_Help[256];
};

// The one registry of named instructions of the process. A line of text (typed in the console, or read from
// an instruction file) is split into words; the first names the instruction, the others are its parameters.
// Names are looked up lower-cased. Instruction files may include others; the nesting is bounded, so that a
// file that includes itself stops instead of running forever.
class qkInstruction : public qkVirtualBase
{
public:
    // What the registry keeps for each name. The help text is a copy, so that a descriptor made at run time
    // may go away after its registration.
    struct Record
    {
        qkInstructionFunction m_Function = nullptr;
        int32_t m_MinParameters = 0;
        int32_t m_MaxParameters = -1;
        qkString m_Help;
    };

    enum : uint32_t
    {
        // The most instruction files open at once, the outermost one included.
        MaxFileNesting = 16,
    };

    qkInstruction();
    ~qkInstruction() override;
    qkInstruction(const qkInstruction&) = delete;
    qkInstruction& operator=(const qkInstruction&) = delete;

    // The registry made by InitDecodeInstruction, or null before it ran.
    static qkInstruction* Get();

    // Enters the lower-cased name with a new record; a name registered again gets the new record.
    void Register(const qkInstructionDesc& descriptor);
    // Registers the entries of a table up to the first one whose function is null.
    void RegisterTable(const qkInstructionDesc* table);
    // Called with the words of a line whose instruction is not registered; null removes it.
    void SetDefaultHandler(qkInstructionFunction handler) { m_DefaultHandler = handler; }

    // Runs one line; true when a function or the default handler ran. Unknown instructions and wrong
    // parameter counts are reported with code 0xFFFFFFFE.
    bool ExecuteLine(const qkString& line);
    // Runs every line of a file; false only when the file cannot be read (reported with 0xFFFFFFFF) or when
    // it would be opened more than MaxFileNesting deep (reported, nothing of it runs).
    bool ExecuteFile(const qkString& fileName);
    // Runs the lines of an instruction file's text: "//" comments and blank lines are dropped, each line is
    // trimmed at its end and run; a failing line is reported and the next one follows.
    void ExecuteText(const qkString& text);

    // The help listing: one line per instruction, sorted.
    void GetHelpText(qkString& out) const;
    // Writes the help listing to the file in text mode.
    void WriteHelp(const qkString& fileName) const;

    const Record* Find(const char* name) const;
    uint32_t GetCount() const { return m_Table.Size(); }
    uint32_t GetFileNesting() const { return m_FileNesting; }

private:
    qkStringHashTable<Record*> m_Table;
    qkInstructionFunction m_DefaultHandler = nullptr;
    uint32_t m_FileNesting = 0;
};

// Creates the instruction registry, registers it as a singleton and registers the core's instructions
// (qkPrint, qkInclude, qkDataLibPath, qkAddZipFile, Help). A second call reports it and changes nothing.
void InitDecodeInstruction();
