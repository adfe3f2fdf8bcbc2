// qkErrorManager: the error registry (code to name and handler), the log switch and the core handlers.
#pragma once

#include "qkCriticalSection.h"
#include "qkErrorInfo.h"

#include <cstdint>

// One entry of the registry: what GetError returns and SetHandler takes.
struct qkErrorEntry
{
    uint32_t m_Code = 0;
    const char* m_Name = nullptr;
    qkErrorHandler m_Handler = nullptr;
};

// The process-wide registry of error codes. Codes map to a name and a handler; unregistered codes are
// reported under "Unregistered error" with the default handler. The log switch decides whether the core
// handlers append to ErrorLog.txt.
class qkErrorManager
{
public:
    qkErrorManager();
    ~qkErrorManager();
    qkErrorManager(const qkErrorManager&) = delete;
    qkErrorManager& operator=(const qkErrorManager&) = delete;

    // The library's one error manager (set by the constructor), or null before the library has started.
    static qkErrorManager* Get();

    // Always true: an unregistered code gives {code, "Unregistered error", default handler}.
    bool GetError(uint32_t code, qkErrorEntry& entry);
    // Whether the code has an entry of its own (GetError cannot tell, it answers for every code).
    bool IsRegistered(uint32_t code);
    qkErrorHandler SetHandler(const qkErrorEntry& entry);
    qkErrorHandler SetDefaultHandler(qkErrorHandler handler);
    qkErrorHandler GetDefaultHandler() const { return m_DefaultHandler; }
    void SetLogToFile(bool on);
    bool IsLogToFile() const { return m_LogToFile; }

    // Registers the core library's standard codes, in their fixed order.
    void RegisterCoreCodes();

    qkCriticalSection& GetLock() { return m_Lock; }
    uint32_t GetBucketCount() const { return m_BucketCount; }
    uint32_t GetEntryCount() const { return m_EntryCount; }

private:
    struct Node;
    Node* Find(uint32_t code) const;
    void Rehash(uint32_t wanted);

    qkErrorHandler m_DefaultHandler = nullptr;
    Node** m_Buckets = nullptr;
    uint32_t m_BucketCount = 0;
    uint32_t m_EntryCount = 0;
    qkCriticalSection m_Lock;
    bool m_LogToFile = false;
};

// The log file of the core handlers, in the current folder, and the size above which start-up deletes it.
#define qkERROR_LOG_NAME "ErrorLog.txt"
enum : uint32_t
{
    qkERROR_LOG_MAX_BYTES = 204800
};

// Start-up housekeeping: deletes the log at path when it is larger than 204800 bytes, so that it restarts;
// a smaller log is kept and grows across runs. True when the file was deleted.
bool qkErrorLogTrimAtStart(const char* path);

// Writes one log line "hh:mm:ss %15.15s(%3d) : %s -> %s\n" when the log switch is on.
void qkErrorLogWrite(const char* logPath, const char* fileName, int32_t line, const char* nameText,
                     const char* message);
// Sends the report to the debugger output, as separate strings.
void qkErrorDebugOutput(const char* filePath, int32_t line, const char* nameText, const char* message);
// The part of a path after its last backslash, else after its last slash, else the whole path; null for null.
const char* qkFileNameOfPath(const char* path);

// The four handlers of the core.
bool qkLogHandler(const qkErrorInfo& info);
bool qkTraceHandler(const qkErrorInfo& info);
bool qkLimitedTraceHandler(const qkErrorInfo& info);
bool qkErrorDialogHandler(const qkErrorInfo& info);

// How many times qkLimitedTraceHandler has run in this process (only the first ten reach the debugger).
uint32_t qkLimitedTraceHandlerCalls();
