// qkErrorHandlers: the four core error handlers and the log, debugger-output and file-name helpers they share.
#include "qkErrorManager.h"

#include "pfDebugBreak.h"
#include "pfDebugOutput.h"
#include "pfLocalTime.h"
#include "pfMessageBox.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Handlers may run before the registry exists or after a test has swapped it out; then nothing is locked.
class qkRegistryLock
{
public:
    qkRegistryLock() : m_Manager(qkErrorManager::Get())
    {
        if (m_Manager != nullptr)
            m_Manager->GetLock().Enter();
    }
    ~qkRegistryLock()
    {
        if (m_Manager != nullptr)
            m_Manager->GetLock().Leave();
    }
    qkRegistryLock(const qkRegistryLock&) = delete;
    qkRegistryLock& operator=(const qkRegistryLock&) = delete;

private:
    qkErrorManager* m_Manager;
};

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The log line of a record, with the source file's name without its folders.
void LogRecord(const qkErrorInfo& info, const char* nameText)
{
    qkErrorLogWrite(qkERROR_LOG_NAME, qkFileNameOfPath(info.m_File), info.m_Line, nameText, info.m_Message);
}

std::atomic<uint32_t> s_LimitedTraceCalls{0};

const uint32_t s_LimitedTraceOutputs = 10;

} // namespace

const char* qkFileNameOfPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const char* slash = std::strrchr(path, '\\');
    if (slash == nullptr)
        slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void qkErrorLogWrite(const char* logPath, const char* fileName, int32_t line, const char* nameText, const char* message)
{
    qkErrorManager* manager = qkErrorManager::Get();
    if (manager == nullptr || !manager->IsLogToFile() || logPath == nullptr)
        return;
    std::FILE* log = std::fopen(logPath, "a");
    // A log that cannot be opened is skipped: reporting that would only report again.
    if (log == nullptr)
        return;
    pfLocalTime now = pfGetLocalTime();
    std::fprintf(log, "%02d:%02d:%02d ", now.m_Hour, now.m_Minute, now.m_Second);
    std::fprintf(log, "%15.15s(%3d) : %s -> %s\n", OrEmpty(fileName), line, OrEmpty(nameText), OrEmpty(message));
    std::fclose(log);
}

void qkErrorDebugOutput(const char* filePath, int32_t line, const char* nameText, const char* message)
{
    char lineText[32];
    std::snprintf(lineText, sizeof(lineText), "(%d) : ", line);
    pfDebugOutput(OrEmpty(filePath));
    pfDebugOutput(lineText);
    pfDebugOutput(OrEmpty(nameText));
    pfDebugOutput(" ->\n ");
    pfDebugOutput(OrEmpty(message));
    pfDebugOutput("\n");
}

bool qkLogHandler(const qkErrorInfo& info)
{
    qkRegistryLock lock;
    LogRecord(info, info.m_Name);
    return true;
}

bool qkTraceHandler(const qkErrorInfo& info)
{
    qkRegistryLock lock;
    LogRecord(info, info.m_Name);
    qkErrorDebugOutput(info.m_File, info.m_Line, info.m_Name, info.m_Message);
    return true;
}

bool qkLimitedTraceHandler(const qkErrorInfo& info)
{
    qkRegistryLock lock;
    LogRecord(info, info.m_Name);
    uint32_t call = ++s_LimitedTraceCalls;
    if (call <= s_LimitedTraceOutputs)
        qkErrorDebugOutput(info.m_File, info.m_Line, info.m_Name, info.m_Message);
    return true;
}

uint32_t qkLimitedTraceHandlerCalls()
{
    return s_LimitedTraceCalls.load();
}

bool qkErrorDialogHandler(const qkErrorInfo& info)
{
    char nameText[512];
    if (info.m_Name != nullptr)
        std::snprintf(nameText, sizeof(nameText), "%s", info.m_Name);
    else
        std::snprintf(nameText, sizeof(nameText), "%x", info.m_Code);

    const char* fileName = OrEmpty(qkFileNameOfPath(info.m_File));
    {
        qkRegistryLock lock;
        LogRecord(info, nameText);
        qkErrorDebugOutput(info.m_File, info.m_Line, nameText, info.m_Message);
    }

    // The box is shown after the lock is left, so that other threads can report while it is open.
    char text[512];
    char caption[256];
    if (info.m_Expression != nullptr)
    {
        std::snprintf(text, sizeof(text), "%s(%d):\n%s\nWould you like to debug ? (Cancel for no more)", fileName,
                      info.m_Line, info.m_Message);
        std::snprintf(caption, sizeof(caption), "Assertion failed : %s", info.m_Expression);
        switch (pfMessageBox(caption, text, pfMessageBoxButtons::YesNoCancel, pfMessageBoxIcon::Information))
        {
        case pfMessageBoxAnswer::Cancel:
            return false;
        case pfMessageBoxAnswer::Yes:
            pfDebugBreak();
            return true;
        default:
            return true;
        }
    }

    std::snprintf(text, sizeof(text), "%s(%d):\n%s\nPress Retry for Debug", fileName, info.m_Line, info.m_Message);
    // A record without a name is captioned with its code, as in its log line. The precision keeps the
    // caption within its 255 characters.
    std::snprintf(caption, sizeof(caption), "Error %.249s", nameText);
    switch (pfMessageBox(caption, text, pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxIcon::Error))
    {
    case pfMessageBoxAnswer::Abort:
        std::exit(-1);
    case pfMessageBoxAnswer::Retry:
        pfDebugBreak();
        return true;
    default:
        return true;
    }
}
