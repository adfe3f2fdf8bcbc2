// qscBreakPointsCtrl: the script debugger's state: line table, breakpoints, stepping and the debug tables.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qscIntHashTable.h"
#include "qscLineInfo.h"

#include <cstdint>

class qkStreamIO;
class qscDebugHooks;

// Stepping modes of the breakpoint controller.
enum : int32_t
{
    qscSTEP_RUN = 0,
    qscSTEP_LINE = 1,
    qscSTEP_INSTRUCTION = 2,
};

// One local variable of a script function as the debugger's views list it.
struct qscLocalVariable
{
    int32_t m_Function = 0;
    int32_t m_Slot = 0; // offset in the function's frame
    int32_t m_Type = 0;
    qkString m_Name;
};

// Where a script function is declared.
struct qscFunctionPlace
{
    int32_t m_Line = 0;
    qkString m_File;
};

// One per program. Keeps a line record for every emitted code word, the user's breakpoints by file and line
// (as flags in the line table, so that code words are never changed), decides before each instruction
// whether the interpreter stops, and holds the debug tables the editor shows. File arguments are accepted in
// any case and with either slash and normalized first.
class qscBreakPointsCtrl
{
public:
    qscBreakPointsCtrl();
    qscBreakPointsCtrl(const qscBreakPointsCtrl&) = delete;
    qscBreakPointsCtrl& operator=(const qscBreakPointsCtrl&) = delete;

    // The path in lower case with every '/' turned into '\'.
    static qkString NormalizeScriptPath(const char* path);

    // The handlers; null installs the headless ones. The controller does not own them.
    void SetHooks(qscDebugHooks* hooks);
    qscDebugHooks& GetHooks() const { return *m_Hooks; }

    // Line table and script file table.
    // The index of the path in the script file table, appended when missing.
    uint16_t RegisterScriptFile(const char* path);
    // A record for the line of the file (registered). A line or a file index beyond 16 bits gives a record
    // without line, which never stops, rather than one pointing at another line.
    qscLineInfo MakeLineInfo(int32_t line, const char* path);
    void AddLineInfo(const qscLineInfo& record) { m_Lines.push_back(record); }
    const qscLineInfo& GetLineInfo(uint32_t index) const { return m_Lines[index]; }
    uint32_t GetLineCount() const { return static_cast<uint32_t>(m_Lines.size()); }
    const qscLineInfo* GetLines() const { return m_Lines.data(); }
    // The record's file name: the table's entry when the record has a line, else the empty string.
    const qkString& GetFileName(const qscLineInfo& record) const;
    const qkVString& GetScriptFiles() const { return m_Files; }

    // Breakpoints.
    void AddBreakPoint(const char* file, uint16_t line);
    void RemoveBreakPoint(const char* file, uint16_t line);
    bool HasBreakPoint(const char* file, uint16_t line) const;
    void RemoveAllBreakPoints();
    void ReapplyBreakPoints();

    // Stepping.
    void SetCurrentFrame(int32_t function) { m_CurrentFunction = function; }
    // The stop test before each instruction, with the record of the word at the instruction pointer; false
    // ends the run.
    bool CheckLine(const qscLineInfo& record);
    void OnReturn(int32_t returning, int32_t returnedTo)
    {
        if (m_StepFunction == returning)
            m_StepFunction = returnedTo;
    }
    void Continue() { SetMode(qscSTEP_RUN); }
    void StepLine() { SetMode(qscSTEP_LINE); }
    void StepInstruction() { SetMode(qscSTEP_INSTRUCTION); }
    int32_t GetMode() const { return m_Mode; }
    bool IsStopped() const { return m_Stopped; }
    uint16_t GetLastStopLine() const { return m_LastStopLine; }
    const qkString& GetCurrentFile() const { return m_CurrentFile; }

    // Calls.
    void TraceCall(int32_t function, bool latent);
    // Hands a refused call to the hooks, with the function's place.
    void ReportBlockedFunction(int32_t function);
    void SetFunctionPlace(int32_t function, int32_t line, const char* file);
    // The function's place; false, with "" and 0, when it has none.
    bool GetFunctionPlace(int32_t function, qkString& file, int32_t& line) const;
    bool IsFunctionBlocked(int32_t function) const;
    void MarkFileFailed(const char* file);
    void UnmarkFileFailed(const char* file);
    bool IsFileFailed(const char* file) const;
    const qkVString& GetFailedFiles() const { return m_FailedFiles; }

    // Local variables of script functions.
    void AddLocalVariable(const qscLocalVariable& description);
    // The function's list, or null when it has none.
    const qkVector<qscLocalVariable>* GetLocalVariables(int32_t function) const;
    void ClearLocalVariables(int32_t function);

    // Empties every table and forgets the last stop (when the code store is cleared).
    void Reset();
    // The debug block, in the stream's direction. Reading builds everything apart and adds it to the tables
    // only when the whole block was read; a damaged block is reported and gives false.
    bool Serialize(qkStreamIO& stream);

private:
    using LineSet = qscIntHashTable<uint8_t>;

    void SetMode(int32_t mode);
    void FlagRecords(const qkString& file, uint16_t line, uint8_t flag);
    bool SamePlace(const qscLineInfo& record, const qkString& file) const;
    bool Write(qkStreamIO& stream) const;
    bool Read(qkStreamIO& stream);

    qkVector<qscLineInfo> m_Lines;
    qkVString m_Files;
    qkStringHashTable<LineSet> m_BreakPoints;
    qscIntHashTable<qscFunctionPlace> m_Places;
    qscIntHashTable<qkVector<qscLocalVariable>> m_Locals;
    qkVString m_FailedFiles;

    int32_t m_Mode = qscSTEP_RUN;
    bool m_Stopped = false;
    uint16_t m_LastStopLine = 0;
    const qscLineInfo* m_LastStopRecord = nullptr;
    qkString m_CurrentFile;
    int32_t m_CurrentFunction = -1;
    int32_t m_StepFunction = -1;
    qscDebugHooks* m_Hooks;
};
