// qscCompilator: the script compiler: the compile driver, its reports and options, the syntax trees of a file
// and their translation into byte code.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qscLocalTable.h"
#include "qscReport.h"

#include <cstdint>
#include <deque>
#include <string>

class qscBreakPointsCtrl;
class qscByteCode;
class qscFunctionCtrl;
class qscGlobalVariableCtrl;
class qscTypeCtrl;
struct qscSyntaxNode;

// A report routine that the script editor installs: file name, line, message.
using qscCompileHandler = void (*)(const char* file, int32_t line, const char* message);

enum : int32_t
{
    qscOPTION_COUNT = 5,
    qscOPTION_OFF = 2,
    qscOPTION_ON = 4,
    qscOPTION_ASK = 1,
    // Expressions nest at most this deep; deeper ones are refused before anything walks them.
    qscMAX_NESTING = 1000,
};

// One per program. Compiles one script file per call: the parser builds a tree per function and makes the
// declarations at once; when the file parsed without error every function is checked, resolved and
// appended to the code store. Everything a compile declares stays in the program-wide tables. The compiler
// is also the report of the function table and the writer of compiled-script files.
class qscCompilator : public qscReport
{
public:
    qscCompilator(qscTypeCtrl& types, qscGlobalVariableCtrl& globals, qscFunctionCtrl& functions, qscByteCode& code,
                  qscBreakPointsCtrl& breakPoints);
    ~qscCompilator() override;
    qscCompilator(const qscCompilator&) = delete;
    qscCompilator& operator=(const qscCompilator&) = delete;

    // Compiles one file; true when it compiled without error. A file that cannot be read gives false with
    // no report.
    bool Compile(const char* path);
    // The same for a text already in memory (size bytes, or up to its first zero byte), named path.
    bool CompileText(const char* path, const char* text, uint32_t size);

    // The files of a project compile between these two: an extern global that one file declares and a later
    // one defines is no fault, so the externs still undefined are reported once, when the project ends,
    // rather than after each file. Outside a project each compile reports them at its end.
    void BeginProject() { ++m_ProjectDepth; }
    void EndProject();

    // The two reports: an error marks the compile failed. With the matching handler installed it gets
    // (current file, line, message); otherwise "%s(%d):%s\n" goes to the debugger output and the standard
    // output.
    void Warning(const char* message, int32_t line) override;
    void Error(const char* message, int32_t line) override;
    void SetErrorHandler(qscCompileHandler handler) { m_ErrorHandler = handler; }
    void SetWarningHandler(qscCompileHandler handler) { m_WarningHandler = handler; }
    qscCompileHandler GetWarningHandler() const { return m_WarningHandler; }

    // The value 1 asks for the option's value; any other value is stored. Options outside 0 to 4 change
    // nothing and answer 0.
    int32_t SetOption(int32_t option, int32_t value);
    // The globals block, the function block, the debug flag, the debug block when the flag is 1, then every
    // word of the code store; false when the file cannot be opened.
    bool WriteCompiled(const char* fileName, bool debug);
    // The path as the debugger and the failed-file list name it (see the source for the rules).
    static qkString NormalizeCompilePath(const char* path);

    const qkString& GetCurrentFile() const { return m_CurrentFile; }
    bool HasErrors() const { return m_HasErrors; }
    uint64_t GetTextBytes() const { return m_TextBytes; }

    // What the scanner and the parser call.
    int32_t GetLine() const { return m_Line; }
    void NextLine() { ++m_Line; }
    void BeginComment() { m_CommentLine = m_Line; }
    void UnterminatedComment();
    void UnterminatedIf(int32_t line);
    void ScannerFailed(const char* message);
    const char* PoolText(const char* text, uint32_t length);
    // A string literal with its quotes, decoded as the language reads it.
    const char* PoolString(const char* text, uint32_t length);

    qscSyntaxNode* MakeNode(int32_t kind, qscSyntaxNode* c0 = nullptr, qscSyntaxNode* c1 = nullptr,
                            qscSyntaxNode* c2 = nullptr, qscSyntaxNode* c3 = nullptr);
    qscSyntaxNode* MakeNamedNode(int32_t kind, const char* name, qscSyntaxNode* c0 = nullptr,
                                 qscSyntaxNode* c1 = nullptr);
    qscSyntaxNode* MakeFor(qscSyntaxNode* start, qscSyntaxNode* condition, qscSyntaxNode* step, qscSyntaxNode* body);
    qscSyntaxNode* MakeIntConst(int32_t value);
    qscSyntaxNode* MakeFloatConst(float value);
    qscSyntaxNode* MakeStringConst(const char* text);
    qscSyntaxNode* MakeDeclarator(const char* name, uint32_t dim1, uint32_t dim2);
    qscSyntaxNode* MakeInitializer(const char* name, qscSyntaxNode* value);
    qscSyntaxNode* MakeNegatedInitializer(const char* name, qscSyntaxNode* primary);
    qscSyntaxNode* MarkValueUnused(qscSyntaxNode* node);

    void AddPendingGlobal(const char* name, uint32_t dim1, uint32_t dim2);
    void ProcessGlobalDeclarations(const char* typeName, bool isExtern, int32_t line);
    void AddPendingParameter(const char* typeName, const char* name);
    void DeclareExternFunction(const char* name, const char* returnType);
    qscSyntaxNode* DefineFunction(const char* name, const char* returnType, qscSyntaxNode* body);
    void AddFunction(qscSyntaxNode* function, int32_t line);
    void IncludeFile(const char* text);
    // Forgets the pending names and parameters of an element that failed to parse.
    void ClearPending();
    // The function's index, or -1 with the warning of its status.
    int32_t DeclareFunctionAndReport(const char* name, const char* returnType, int32_t line);

    // Translates every function of the file that parsed.
    void GenerateAll();

private:
    struct PendingGlobal
    {
        qkString m_Name;
        uint32_t m_Dim1 = 0;
        uint32_t m_Dim2 = 0;
    };

    void ClearCompile();
    void FreeNodes();
    qscSyntaxNode* NewNode();
    void Report(qscCompileHandler handler, const char* message, int32_t line);

    // Analysis and generation (qscCompilatorCode.cpp).
    void CreateFunctionByteCode(qscSyntaxNode* function);
    void Analyse(qscSyntaxNode* node);
    void AnalyseChildren(qscSyntaxNode* node);
    void AnalyseStatementList(qscSyntaxNode* list);
    void AnalyseDeclarator(qscSyntaxNode* node);
    void AnalyseCall(qscSyntaxNode* node);
    void AnalyseArray(qscSyntaxNode* node);
    void AnalyseIncrement(qscSyntaxNode* node);
    void AnalyseCondition(qscSyntaxNode* statement, qscSyntaxNode* condition);
    void AnalyseLocalDeclaration(qscSyntaxNode* node);
    void AnalyseDeclarators(qscSyntaxNode* list, int32_t type);
    void AnalyseArguments(qscSyntaxNode* node);
    void AnalyseAssignment(qscSyntaxNode* node);
    void AnalyseOperator(qscSyntaxNode* node, bool binary);
    void ResolveVariable(qscSyntaxNode* node);
    void Generate(qscSyntaxNode* node);
    void GenerateChildren(qscSyntaxNode* node);
    void GenerateStatementList(qscSyntaxNode* list);
    void GenerateAssignment(qscSyntaxNode* node);
    void GenerateCall(qscSyntaxNode* node);
    void GenerateIncrement(qscSyntaxNode* node);
    void GenerateArrayIndexes(qscSyntaxNode* node);
    void GenerateConditionJump(qscSyntaxNode* statement, qscSyntaxNode* condition);
    void GenerateIfElse(qscSyntaxNode* node);
    void GenerateWhile(qscSyntaxNode* node);
    void GenerateFor(qscSyntaxNode* node);
    void GenerateOperator(qscSyntaxNode* node, bool binary);
    void EmitOperand(const qscSyntaxNode* node);
    void EmitLocalSlot(int32_t local, const qscSyntaxNode* node);
    void EmitIndex(const qscSyntaxNode* index, int32_t copy, const qscSyntaxNode* array);
    void Emit(uint32_t word, const qscSyntaxNode* node);
    void CollectArguments(qscSyntaxNode* node, qkVector<qscSyntaxNode*>& arguments) const;
    int32_t FindArrayCopyFunction();
    int32_t VoidType() const { return m_VoidType; }

    qscTypeCtrl& m_TypeCtrl;
    qscGlobalVariableCtrl& m_Globals;
    qscFunctionCtrl& m_Functions;
    qscByteCode& m_Code;
    qscBreakPointsCtrl& m_BreakPoints;

    qkString m_CurrentFile;
    bool m_HasErrors = false;
    qscCompileHandler m_ErrorHandler = nullptr;
    qscCompileHandler m_WarningHandler = nullptr;
    int32_t m_Options[qscOPTION_COUNT] = {qscOPTION_OFF, qscOPTION_OFF, qscOPTION_OFF, qscOPTION_OFF, qscOPTION_OFF};

    int32_t m_Line = 1;
    int32_t m_CommentLine = 0;
    bool m_NestingReported = false;
    int32_t m_VoidType = 0;

    // Lists filled while parsing.
    qkVector<PendingGlobal> m_PendingGlobals;
    qkVString m_PendingTypes;
    qkVString m_PendingNames;
    qkVector<qscSyntaxNode*> m_FunctionsToTranslate;
    // The nodes of the compile, made in blocks so that a node never moves and few allocations are made.
    qkVector<qscSyntaxNode*> m_NodeBlocks;
    uint32_t m_NodesInBlock = 0;
    std::deque<std::string> m_TextPool;
    uint64_t m_TextBytes = 0;

    // The function being translated.
    qscLocalTable m_Locals;
    int32_t m_CurrentFunction = -1;
    int32_t m_VoidResult = -1; // the shared result slot of void script calls
    int32_t m_ErrorCount = 0;
    int32_t m_ProjectDepth = 0;
};
