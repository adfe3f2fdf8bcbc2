// qkErrorManager: the registry of error codes (a chained hash table on the C heap) and its core codes.
#include "qkErrorManager.h"

#include "qkReportError.h"

#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// Defined with the library's start-up, which builds the one manager.
extern qkErrorManager* g_qkErrorManagerInstance;

// One registered code. Nodes come from the C heap because the memory manager is built after the
// registry and reports through it.
struct qkErrorManager::Node
{
    qkErrorEntry m_Entry;
    Node* m_Next = nullptr;
};

namespace {

// The standard hash-table prime list: each bucket count is the first of these not below the entries wanted.
const uint32_t s_Primes[] = {53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
                             6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
                             786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
                             100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u};

uint32_t PrimeNotBelow(uint32_t wanted)
{
    for (uint32_t prime : s_Primes)
    {
        if (prime >= wanted)
            return prime;
    }
    return s_Primes[sizeof(s_Primes) / sizeof(s_Primes[0]) - 1];
}

const char* const s_UnregisteredName = "Unregistered error";

} // namespace

qkErrorManager::qkErrorManager()
{
    g_qkErrorManagerInstance = this;
    Rehash(100);
}

qkErrorManager::~qkErrorManager()
{
    for (uint32_t i = 0; i < m_BucketCount; ++i)
    {
        Node* node = m_Buckets[i];
        while (node != nullptr)
        {
            Node* next = node->m_Next;
            node->~Node();
            std::free(node);
            node = next;
        }
    }
    std::free(m_Buckets);
    m_Buckets = nullptr;
    m_BucketCount = 0;
    m_EntryCount = 0;
    if (g_qkErrorManagerInstance == this)
        g_qkErrorManagerInstance = nullptr;
}

qkErrorManager* qkErrorManager::Get()
{
    return g_qkErrorManagerInstance;
}

void qkErrorManager::Rehash(uint32_t wanted)
{
    uint32_t count = PrimeNotBelow(wanted);
    if (count == m_BucketCount)
        return;
    Node** buckets = static_cast<Node**>(std::calloc(count, sizeof(Node*)));
    // Without memory for a larger table the old one stays: its chains grow longer but every entry is kept.
    if (buckets == nullptr)
        return;
    for (uint32_t i = 0; i < m_BucketCount; ++i)
    {
        Node* node = m_Buckets[i];
        while (node != nullptr)
        {
            Node* next = node->m_Next;
            uint32_t index = node->m_Entry.m_Code % count;
            node->m_Next = buckets[index];
            buckets[index] = node;
            node = next;
        }
    }
    std::free(m_Buckets);
    m_Buckets = buckets;
    m_BucketCount = count;
}

qkErrorManager::Node* qkErrorManager::Find(uint32_t code) const
{
    if (m_BucketCount == 0)
        return nullptr;
    for (Node* node = m_Buckets[code % m_BucketCount]; node != nullptr; node = node->m_Next)
    {
        if (node->m_Entry.m_Code == code)
            return node;
    }
    return nullptr;
}

bool qkErrorManager::GetError(uint32_t code, qkErrorEntry& entry)
{
    qkAutoLock lock(m_Lock);
    if (Node* node = Find(code))
    {
        entry = node->m_Entry;
        return true;
    }
    entry.m_Code = code;
    entry.m_Name = s_UnregisteredName;
    entry.m_Handler = m_DefaultHandler;
    return true;
}

bool qkErrorManager::IsRegistered(uint32_t code)
{
    qkAutoLock lock(m_Lock);
    return Find(code) != nullptr;
}

qkErrorHandler qkErrorManager::SetHandler(const qkErrorEntry& entry)
{
    qkAutoLock lock(m_Lock);
    if (Node* node = Find(entry.m_Code))
    {
        qkErrorHandler previous = node->m_Entry.m_Handler;
        node->m_Entry.m_Name = entry.m_Name;
        node->m_Entry.m_Handler = entry.m_Handler;
        return previous;
    }
    if (m_EntryCount + 1 > m_BucketCount)
        Rehash(m_EntryCount + 1);
    if (m_BucketCount == 0)
        return nullptr;
    void* storage = std::malloc(sizeof(Node));
    // Out of memory: the code stays unregistered and keeps reaching the default handler.
    if (storage == nullptr)
        return nullptr;
    Node* node = new (storage) Node();
    node->m_Entry = entry;
    uint32_t index = entry.m_Code % m_BucketCount;
    node->m_Next = m_Buckets[index];
    m_Buckets[index] = node;
    ++m_EntryCount;
    return nullptr;
}

qkErrorHandler qkErrorManager::SetDefaultHandler(qkErrorHandler handler)
{
    qkErrorHandler previous = m_DefaultHandler;
    m_DefaultHandler = handler;
    return previous;
}

void qkErrorManager::SetLogToFile(bool on)
{
    m_LogToFile = on;
}

void qkErrorManager::RegisterCoreCodes()
{
    static const qkErrorEntry s_CoreCodes[] = {
        {qkERR_MEMORY_LEAK, "Memory leak", qkLimitedTraceHandler},
        {qkERR_ASSERT, "Assert", qkErrorDialogHandler},
        {qkERR_WARNING, "Warning", qkLogHandler},
        {qkERR_TRACE, "Trace", qkTraceHandler},
        {qkERR_FAILED, "Failed", qkErrorDialogHandler},
        {qkERR_WARNING_ZERO, "Warning", qkTraceHandler},
        {qkERR_FILE_21, "File Error", qkTraceHandler},
        {qkERR_FILE_22, "File Error", qkTraceHandler},
        {qkERR_FILE_WRITE, "File Error", qkTraceHandler},
        {qkERR_FILE_25, "File Error", qkTraceHandler},
        {qkERR_FILE_26, "File Error", qkTraceHandler},
    };
    for (const qkErrorEntry& entry : s_CoreCodes)
        SetHandler(entry);
}

bool qkErrorLogTrimAtStart(const char* path)
{
    if (path == nullptr)
        return false;
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (info.st_size <= static_cast<off_t>(qkERROR_LOG_MAX_BYTES))
        return false;
    return unlink(path) == 0;
}
