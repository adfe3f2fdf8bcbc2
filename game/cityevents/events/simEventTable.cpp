// simEventTable: the city events, read from the event files of the data folder.
#include "simEventTable.h"

#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkString.h"
#include "qkVString.h"
#include "simEvent.h"

namespace {

// Keeps the city's events in a list that owns them, beside a name map that points at the same
// objects. Loading a folder empties both, then appends an event per file and reads its effects
// into it; AddEvent appends one from text without emptying anything. Lookups go by index or by
// upper-cased name.
simEventTable* s_EventTable = nullptr;

// The file title of a path: without its folder and its extension.
qkString Title(const qkString& path)
{
    qkString title;
    qkGetFileTitle(title, path);
    return title;
}

} // namespace

simEventTable::simEventTable()
{
    s_EventTable = this;
}

simEventTable::~simEventTable()
{
    Clear();
    // Withdraws the pointer only if it is still this table's, so a table constructed later stays
    // published.
    if (s_EventTable == this)
        s_EventTable = nullptr;
}

simEventTable* simEventTable::Get()
{
    return s_EventTable;
}

void simEventTable::Clear()
{
    // The nodes hold bare pointers to the events deleted next; left in place, they would let Find
    // return freed memory.
    m_Names.Clear();
    for (simEvent* event : m_Events)
        qkDELETE(event);
    m_Events.clear();
}

simEvent* simEventTable::Append(const qkString& name)
{
    simEvent* event = qkNEW(qkMEM_CAT_DEFAULT, simEvent);
    event->m_Name = name;
    qkString key = name;
    key.MakeUpper();
    // A later event of the same name still gets its own index and is reached through GetEvent;
    // only Find keeps answering with the first.
    if (m_Names.Find(key) == nullptr)
        if (auto* node = m_Names.FindOrInsert(key))
            node->m_Value = event;
    // Taken before the push, so the index equals the position: 0 for the first event.
    event->m_Index = int32_t(m_Events.size());
    m_Events.push_back(event);
    return event;
}

uint32_t simEventTable::LoadEventFiles(const char* folder)
{
    Clear();
    qkVString files;
    qkListFiles(files, qkString(folder), qkString("*.evt"), false, true, false);
    for (const qkString& file : files)
    {
        // Appended before the load is tried, so an unreadable file still takes its index and the
        // events after it do not shift.
        simEvent* event = Append(Title(file));
        qkINI ini;
        if (ini.Load(file, false, false))
            event->ReadEffects(ini);
    }
    return GetEventCount();
}

simEvent* simEventTable::AddEvent(const qkString& name, const qkString& text)
{
    simEvent* event = Append(name);
    qkINI ini;
    ini.Parse(text, false);
    event->ReadEffects(ini);
    return event;
}

simEvent* simEventTable::Find(const qkString& name) const
{
    qkString key = name;
    key.MakeUpper();
    const auto* node = m_Names.Find(key);
    return node != nullptr ? node->m_Value : nullptr;
}

simEvent* simEventTable::GetEvent(int32_t index) const
{
    return index >= 0 && size_t(index) < m_Events.size() ? m_Events[size_t(index)] : nullptr;
}
