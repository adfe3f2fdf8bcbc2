// simEvents: the event list of a prototype: the city events its buildings can be given.
#include "simEvents.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "simEvent.h"
#include "simEventTable.h"

#include <cstdio>

// Holds a prototype's events as indices into the event table, filled from a design file or from a
// cache block. Names are resolved here, so the table must be published and loaded before LoadIni
// or a version 1 block is read; otherwise the names are dropped. GetEvent turns an index back into
// an event at each call, so no event pointer is kept.
void simEvents::AddByName(const char* name)
{
    const simEventTable* table = simEventTable::Get();
    const simEvent* event = table != nullptr ? table->Find(qkString(name)) : nullptr;
    if (event != nullptr)
        m_Events.push_back(event->m_Index);
}

bool simEvents::LoadIni(qkINI& ini)
{
    m_Events.clear();
    for (uint32_t index = 0;; ++index)
    {
        char key[32];
        std::snprintf(key, sizeof key, "event%u", index);
        // A missing key ends the list, but an unknown name does not: the keys after it are still
        // read.
        if (!ini.GetValue("EVENT", key, nullptr) || ini.GetCurrentValue().IsEmpty())
            break;
        AddByName(ini.GetCurrentValue().c_str());
    }
    return true;
}

simEvent* simEvents::GetEvent(uint32_t k) const
{
    const simEventTable* table = simEventTable::Get();
    return table != nullptr && k < m_Events.size() ? table->GetEvent(m_Events[k]) : nullptr;
}

bool simEvents::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    bool ok = true;
    if (reading)
        m_Events.clear();
    if (tag.GetVersion() >= 2)
    {
        uint32_t count = uint32_t(m_Events.size());
        // Checked before the list is sized, so a damaged count cannot cause a large allocation:
        // 200 entries need 800 bytes left in the stream.
        ok = stream.Serialize(&count, 4, 1) == 1 && count <= MAX_EVENTS &&
             (!reading || uint64_t(count) * 4u <= stream.GetRemaining());
        // Gives the list its full size, because the indices are then read straight into its
        // storage.
        if (ok && reading)
            m_Events.assign(count, -1);
        if (ok && count > 0)
            ok = stream.Serialize(m_Events.data(), 4, count) == count;
    }
    else if (tag.GetVersion() == 1 && reading)
    {
        // An older cache kept the names; they are looked up as a design file's are.
        uint32_t count = 0;
        ok = stream.Read(&count, 4, 1) == 1 && count <= MAX_EVENTS;
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            qkString name;
            ok = name.Serialize(stream);
            if (ok && !name.IsEmpty())
                AddByName(name.c_str());
        }
    }
    // The tag check stands first so that it runs even when ok is already false.
    ok = tag.CheckSectionTag() && ok;
    // A block cut short or damaged leaves no half list.
    if (reading && (!ok || stream.HasDataError()))
    {
        m_Events.clear();
        return false;
    }
    return ok;
}
