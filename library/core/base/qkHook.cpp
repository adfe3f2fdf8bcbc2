// qkHook: the process-wide list of hooks-table entries and the one report of an empty entry.
#include "qkHook.h"

#include "qkReportError.h"

namespace {

// The list is reached through a function so that tables made during static start-up find it ready.
struct qkHookList
{
    qkHookEntry* m_First = nullptr;
    qkHookEntry* m_Last = nullptr;
};

qkHookList& GetList()
{
    static qkHookList s_List;
    return s_List;
}

} // namespace

qkHookEntry::qkHookEntry(const char* table, const char* name) : m_Table(table), m_Name(name), m_Listed(true)
{
    qkHookList& list = GetList();
    m_Prev = list.m_Last;
    if (list.m_Last)
        list.m_Last->m_Next = this;
    else
        list.m_First = this;
    list.m_Last = this;
}

qkHookEntry::qkHookEntry(const qkHookEntry& other)
    : m_Table(other.m_Table), m_Name(other.m_Name), m_Listed(false), m_Reported(other.m_Reported)
{
}

qkHookEntry& qkHookEntry::operator=(const qkHookEntry& other)
{
    // An entry keeps its own place in the list; only what a report said is copied with the function.
    m_Reported = other.m_Reported;
    return *this;
}

qkHookEntry::~qkHookEntry()
{
    Unlist();
}

void qkHookEntry::Unlist()
{
    if (!m_Listed)
        return;
    qkHookList& list = GetList();
    if (m_Prev)
        m_Prev->m_Next = m_Next;
    else
        list.m_First = m_Next;
    if (m_Next)
        m_Next->m_Prev = m_Prev;
    else
        list.m_Last = m_Prev;
    m_Prev = m_Next = nullptr;
    m_Listed = false;
}

void qkHookEntry::ReportEmpty() const
{
    if (m_Reported)
        return;
    m_Reported = true;
    qkREPORT(qkERR_TRACE, "hook %s.%s is empty", m_Table, m_Name);
}

qkHookEntry* qkHookEntry::GetFirst()
{
    return GetList().m_First;
}

void qkHookEntry::Count(int& filled, int& total)
{
    filled = 0;
    total = 0;
    for (const qkHookEntry* entry = GetFirst(); entry; entry = entry->GetNext())
    {
        ++total;
        if (entry->IsFilled())
            ++filled;
    }
}
