// qscCompilator: the compile driver, the two reports, the options and the compiled-script file.
#include "qscCompilator.h"

#include "coTools.h"
#include "pfDebugOutput.h"
#include "pfFile.h"
#include "qkHDFile.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qscBlockIO.h"
#include "qscBreakPointsCtrl.h"
#include "qscByteCode.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscReport.h"
#include "qscScannerSupport.h"
#include "qscSyntaxNode.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Drives a script from its path to byte code: Compile reads the file and hands it to CompileText,
// which scans a private copy of the text and generates code only if the scan reported no error.
// Syntax nodes and pooled strings live from one ClearCompile to the next. Errors and warnings meet
// in Report, and m_HasErrors, cleared at the start of a compile, decides its result. The
// constructor also makes this object the function controller's reporter, which the destructor
// takes back. WriteCompiled saves the tables and words to a file.
qscCompilator::qscCompilator(qscTypeCtrl& types, qscGlobalVariableCtrl& globals, qscFunctionCtrl& functions,
                             qscByteCode& code, qscBreakPointsCtrl& breakPoints)
    : m_TypeCtrl(types), m_Globals(globals), m_Functions(functions), m_Code(code), m_BreakPoints(breakPoints),
      m_CurrentFile("testScript.txt"), m_Locals(types)
{
    m_Functions.SetReport(this);
}

qscCompilator::~qscCompilator()
{
    qkREPORT(qkERR_TRACE, "BisonAlloc : %d bytes", static_cast<int>(m_TextBytes));
    m_Functions.SetReport(nullptr);
    FreeNodes();
}

namespace {
// Small enough that blocks come from the heap and are reused, not mapped afresh.
constexpr uint32_t kNodesPerBlock = 256;
} // namespace

// Nodes are handed out from blocks of 256 and are not freed singly; the caller gets a pointer that
// FreeNodes makes invalid. Blocks are never resized, so earlier nodes keep their address as more
// are added.
qscSyntaxNode* qscCompilator::NewNode()
{
    if (m_NodeBlocks.empty() || m_NodesInBlock == kNodesPerBlock)
    {
        m_NodeBlocks.push_back(new qscSyntaxNode[kNodesPerBlock]);
        m_NodesInBlock = 0;
    }
    return &m_NodeBlocks.back()[m_NodesInBlock++];
}

void qscCompilator::FreeNodes()
{
    for (qscSyntaxNode* block : m_NodeBlocks)
    {
        // The whole block is marked, including nodes never handed out, before delete[] runs the
        // first destructor.
        for (uint32_t i = 0; i < kNodesPerBlock; ++i)
            block[i].m_Detached = true;
        delete[] block;
    }
    m_NodeBlocks.clear();
    m_NodesInBlock = 0;
}

// Pointers from NewNode, PoolText and PoolString must not be used after this. m_TextBytes is not
// cleared, so the figure traced by the destructor is a total over all compiles.
void qscCompilator::ClearCompile()
{
    FreeNodes();
    m_TextPool.clear();
    m_FunctionsToTranslate.clear();
    m_PendingGlobals.clear();
    m_PendingTypes.clear();
    m_PendingNames.clear();
    m_NestingReported = false;
    m_Line = 1;
}

bool qscCompilator::Compile(const char* path)
{
    qkString text;
    const qkString name(path);
    // The text is read after the first steps of the compile, which the file's absence does not prevent.
    m_CurrentFile = NormalizeCompilePath(path);
    m_HasErrors = false;
    // This runs before the text is read, so the file receives the tables and words left by earlier
    // compiles.
    if (m_Options[4] == qscOPTION_ON)
    {
        qkString compiled;
        qkRemoveExtension(compiled, name);
        compiled.Append(".scb");
        WriteCompiled(compiled.c_str(), true);
    }
    m_Functions.SetAllowRedeclare(m_Options[2] == qscOPTION_ON);
    bool result = false;
    if (coReadTextFile(text, name))
        result = CompileText(path, text.c_str(), text.GetLength());
    // Options 1 and up last for one Compile unless option 0 is on. The loop starts at 1, so option
    // 0 keeps its value, and CompileText called directly resets none of them.
    if (m_Options[0] != qscOPTION_ON)
        for (int32_t i = 1; i < qscOPTION_COUNT; ++i)
            m_Options[i] = qscOPTION_OFF;
    return result;
}

bool qscCompilator::CompileText(const char* path, const char* text, uint32_t size)
{
    // The code store's words never move, so running calls and suspended processes go on across a compile:
    // they keep the code they run, and calls made after it reach the functions as compiled now.
    m_CurrentFile = NormalizeCompilePath(path);
    m_HasErrors = false;
    m_Functions.SetAllowRedeclare(m_Options[2] == qscOPTION_ON);
    m_Code.SetCurrentFile(m_CurrentFile.c_str());
    m_VoidType = m_TypeCtrl.FindType("void");
    ClearCompile();

    // The scanner reads the text up to its first zero byte, copied with two zero bytes after it.
    const void* zero = text != nullptr ? std::memchr(text, 0, size) : nullptr;
    const uint32_t length = zero != nullptr ? static_cast<uint32_t>(static_cast<const char*>(zero) - text) : size;
    std::vector<char> buffer(static_cast<size_t>(length) + 2, 0);
    if (length != 0)
        std::memcpy(buffer.data(), text, length);
    // The size passed counts both closing zero bytes: a text of 10 characters is scanned as 12.
    qscScanText(this, buffer.data(), static_cast<uint32_t>(buffer.size()));

    if (!m_HasErrors)
    {
        // Generation can report errors of its own, so the flag is tested again before the file is
        // marked as good.
        GenerateAll();
        if (m_HasErrors)
            m_BreakPoints.MarkFileFailed(m_CurrentFile.c_str());
        else
            m_BreakPoints.UnmarkFileFailed(m_CurrentFile.c_str());
    }
    else
        m_BreakPoints.MarkFileFailed(m_CurrentFile.c_str());
    // Inside a project an extern may still be defined by a later file, so the report waits for
    // EndProject. An error reported here still makes the result false, though the file's mark has
    // already been set.
    if (m_ProjectDepth == 0)
        m_Globals.ReportUndefinedExterns(*this);
    return !m_HasErrors;
}

void qscCompilator::EndProject()
{
    // Only the end of the outermost project reports; a call without an open project does nothing.
    if (m_ProjectDepth > 0 && --m_ProjectDepth == 0)
        m_Globals.ReportUndefinedExterns(*this);
}

void qscCompilator::Report(qscCompileHandler handler, const char* message, int32_t line)
{
    if (message == nullptr)
        message = "";
    // A handler replaces the output altogether: neither the debug output nor stdout gets the
    // message. It receives the path as stored, while the printed text uses qscShownPath.
    if (handler != nullptr)
    {
        handler(m_CurrentFile.c_str(), line, message);
        return;
    }
    qkString text;
    text.Sprintf("%s(%d):%s\n", qscShownPath(m_CurrentFile.c_str()).c_str(), static_cast<int>(line), message);
    pfDebugOutput(text.c_str());
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void qscCompilator::Warning(const char* message, int32_t line)
{
    Report(m_WarningHandler, message, line);
}

void qscCompilator::Error(const char* message, int32_t line)
{
    // The flag belongs to the current compile; m_ErrorCount is not cleared by Compile or
    // CompileText and goes on counting.
    m_HasErrors = true;
    ++m_ErrorCount;
    Report(m_ErrorHandler, message, line);
}

// Returns the value in force after the call. qscOPTION_ASK reads without changing, and an option
// number out of range gives 0.
int32_t qscCompilator::SetOption(int32_t option, int32_t value)
{
    if (option < 0 || option >= qscOPTION_COUNT)
        return 0;
    if (value != qscOPTION_ASK)
        m_Options[option] = value;
    return m_Options[option];
}

bool qscCompilator::WriteCompiled(const char* fileName, bool debug)
{
    qkHDFile file;
    if (fileName == nullptr || !file.Open(fileName, "wb"))
        return false;
    uint8_t flag = debug ? 1 : 0;
    // The order is the file's layout: globals, functions, the debug byte, the line records if that
    // byte is 1, then the words. The first failure stops the writing, but the file is still closed
    // and keeps what was written.
    bool good = m_Globals.Serialize(file) && m_Functions.Serialize(file) && qscSerializeU8(file, flag);
    if (good && debug)
        good = m_BreakPoints.Serialize(file);
    for (int32_t i = 0; good && i < m_Code.Size(); ++i)
    {
        uint32_t word = m_Code.GetWord(i);
        good = qscSerializeU32(file, word);
    }
    file.Close();
    return good;
}

// Makes one name for a script however its relative path was spelled. In the folder "c:\game\data",
// "../Scripts/A.txt" becomes "..\scripts\a.txt"; one step up leaves "c:\game", and the result is
// "c:\game\scripts\a.txt".
qkString qscCompilator::NormalizeCompilePath(const char* path)
{
    const qkString given(path != nullptr ? path : "");
    // A drive path stays as written; so does an absolute path of this system, which no base can lengthen,
    // in either slash (a normalized path starts with '\\'), so that normalizing twice changes nothing.
    if ((given.GetLength() >= 2 && given[1] == ':') || given[0] == '/' || given[0] == '\\')
        return given;
    auto windows = [](qkString text) {
        for (uint32_t i = 0; i < text.GetLength(); ++i)
            if (text[i] == '/')
                text[i] = '\\';
        text.MakeLower();
        return text;
    };
    qkString base = windows(qkString(pfGetCurrentFolder().c_str()));
    const qkString name = windows(given);
    const char* chars = name.c_str();
    const uint32_t length = name.GetLength();
    uint32_t ups = 0;
    uint32_t tailStart = 0;
    // Each "..\\" goes up one folder; a lone ".\\" is the folder itself and goes up nothing.
    for (uint32_t i = 0; i + 1 < length; ++i)
        if (chars[i] == '.' && chars[i + 1] == '\\')
        {
            if (i > 0 && chars[i - 1] == '.')
                ++ups;
            tailStart = i + 2;
        }
    if (ups > 0)
    {
        // Cut at the n-th backslash from the end; fewer backslashes leave nothing.
        int32_t cut = static_cast<int32_t>(base.GetLength());
        for (uint32_t n = 0; n < ups && cut >= 0; ++n)
        {
            --cut;
            while (cut >= 0 && base[static_cast<uint32_t>(cut)] != '\\')
                --cut;
        }
        qkString kept;
        for (int32_t i = 0; i < cut; ++i)
            kept.AppendChar(base[static_cast<uint32_t>(i)]);
        base = kept;
    }
    qkString result = base;
    const char* tail = chars + tailStart;
    // An empty base gets no separator, so the tail then stands alone.
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\' && tail[0] != '\\')
        result.AppendChar('\\');
    result.Append(tail);
    return result;
}

void qscCompilator::UnterminatedComment()
{
    // Goes straight to stdout: no handler is called and m_HasErrors stays as it is.
    std::printf("la fin du commentaire /* commencant a la ligne %d n'a pas ete trouvee",
                static_cast<int>(m_CommentLine));
    std::fflush(stdout);
}

void qscCompilator::UnterminatedIf(int32_t line)
{
    std::printf("le commentaire #else commencant a la ligne %d n'a pas ete suivi d'un #endif", static_cast<int>(line));
    std::fflush(stdout);
}

void qscCompilator::ScannerFailed(const char* message)
{
    // Written to stderr as well as passed to Error, which makes the compile fail.
    std::fprintf(stderr, "%s\n", message != nullptr ? message : "");
    Error(message, m_Line);
}

// Copies the text, so the scanner may reuse its buffer. The byte count includes the closing zero.
const char* qscCompilator::PoolText(const char* text, uint32_t length)
{
    std::string& pooled = m_TextPool.emplace_back(text, length);
    m_TextBytes += length + 1;
    return pooled.c_str();
}

const char* qscCompilator::PoolString(const char* text, uint32_t length)
{
    // Without the quotes; backslash-quote becomes a quote, then backslash-n a carriage return and a line feed.
    std::string value;
    value.reserve(length);
    // The text must hold both quotes, so length is at least 2. The six characters "a\nb" with
    // their quotes become four: a, carriage return, line feed, b. A backslash before any other
    // character is kept.
    const char* end = text + length - 1;
    for (const char* at = text + 1; at < end; ++at)
    {
        if (at[0] == '\\' && at + 1 < end && at[1] == '"')
        {
            value.push_back('"');
            ++at;
        }
        else
            value.push_back(*at);
    }
    std::string decoded;
    decoded.reserve(value.size() + 8);
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n')
        {
            decoded.push_back('\r');
            decoded.push_back('\n');
            ++i;
        }
        else
            decoded.push_back(value[i]);
    }
    m_TextBytes += decoded.size() + 1;
    return m_TextPool.emplace_back(std::move(decoded)).c_str();
}

void qscScannerFatal(const char* message)
{
    // Control does not return to the scanner's code after this call; the exception unwinds it.
    throw qscScannerAbort{message};
}

int qscScanInteger(const char* text)
{
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= 0x80000000LL)
            value = value * 10 + (*text - '0');
    return value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

float qscScanFloat(const char* text)
{
    return qscLeadingFloat(text);
}

const char* qscParserText(const char* text)
{
    // Only this one message is replaced; others, null included, pass through unchanged.
    if (text != nullptr && std::strcmp(text, "memory exhausted") == 0)
        return "parser stack overflow";
    return text;
}
